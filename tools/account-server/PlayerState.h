#pragma once
// The rules by which the scripted game server keeps each account's player (GameCharacter,
// GameScript.h) honest, so that every figure a screen shows is one the server keeps:
//
//   - the tables: the same bundle files the client reads ("config/XItem.csv" for prices, keys
//     and what an item holds, "XPlayer.csv" for the experience a level needs, "XTempleExp.csv"
//     for the believers, "XLevel.csv" and "XScene.csv" for stage awards and costs, "DRward.csv"
//     for the top-up gifts, "XRewareIntegral.csv" for the arena's exchange, "XLevelTemple.csv"
//     for a temple task's pay, "XNpc.csv" for the draws and the fighters' figures);
//   - an award is granted as the protocol carries it: its kind, the shadow entity (template id
//     and count; coins as the coin item 40094 with `coin`, ingots as the ingot item 40095 with
//     `dollar`), and what it gives goes into the player (the purse, the bag, the soul stones,
//     the companions, the gear); the item table's currencies (40001 coins, 40002 ingots, 40003
//     merit, 40004 arena points) go into the purse, as the client counts them;
//   - costs are paid from the purse, never below 0 (a purse too small refuses the command);
//   - stamina and qi refill one point every kStaminaRefillSeconds / kQiRefillSeconds up to the
//     top bar's kRefillCap, counted from the last tick (awards may go above the cap, then the
//     clock waits);
//   - experience raises the level while it reaches the level table's need; believers raise the
//     temple's level while they reach the next level's need;
//   - battle power is the resolver's (BattleResolver.h powerOf) over the character's line-up as
//     the battles field it (BattleSides.h characterSide);
//   - after a command, updatesAfter compares the player with what it was and answers the
//     messages a real server sends: "CharacterUpProperty" with every figure when one changed,
//     "ItemGet" for each stack that changed (count 0 for one gone), "DataGetSpirit" for each
//     soul stone count, "DataUpdateBattlePower" when the battle power moved.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/account-server/BattleSides.h"
#include "tools/account-server/GameScript.h"

namespace Q7 {
namespace Protocol {
class Award;
class CharacterInfo;
class Equip;
}  // namespace Protocol
}  // namespace Q7

namespace accountloop {

// One entry of a table's award text: "TYPE:TEMPLATE:COUNT", entries joined by "|"; coins
// (101) and ingots (105) write "TYPE:AMOUNT:1", read as the coin or ingot item and the amount.
struct Grant {
    int type = 0;
    int64_t templateId = 0;
    int count = 0;
};
// The entries of `text`; "0", an empty text and malformed entries give none.
std::vector<Grant> parseGrants(const std::string& text);

// The award kinds the server grants (the protocol's EntityType).
constexpr int kGrantSoul = 2;
constexpr int kGrantMagic = 3;
constexpr int kGrantEquip = 5;
constexpr int kGrantItem = 7;
constexpr int kGrantHorse = 8;
constexpr int kGrantCompanion = 10;
constexpr int kGrantCoin = 101;
constexpr int kGrantStamina = 102;
constexpr int kGrantQi = 103;
constexpr int kGrantDollar = 105;
constexpr int kGrantGodStamina = 108;
// The items the protocol names for coins and ingots in an award's shadow entity.
constexpr int64_t kCoinItem = 40094;
constexpr int64_t kDollarItem = 40095;
// The item table's currencies: an item award of one of them goes into the purse, as the client
// counts them (coins, ingots, merit, arena points).
constexpr int64_t kCoinsItem = 40001;
constexpr int64_t kIngotsItem = 40002;
constexpr int64_t kMeritItem = 40003;
constexpr int64_t kArenaPointsItem = 40004;

// The refilling figures: the top bar shows them over this cap.
constexpr int kRefillCap = 30;
constexpr int64_t kStaminaRefillSeconds = 360;
constexpr int64_t kQiRefillSeconds = 1800;
// Every figure stays within this.
constexpr int kMaxFigure = 999999999;
// The first id of a possession the server gives during the run.
constexpr int64_t kFirstGivenId = 900001;

struct PlayerTables {
    struct ItemRow {
        int64_t id = 0;
        std::string name;
        int coins = 0;  // the shop's coin price ("price")
        int gold = 0;   // its ingot price ("dollar"), used when above 0
        bool inShop = false;
        bool giftPack = false;        // a VIP gift pack ("inOffer")
        int64_t key = 0;              // the item opening it takes ("consumeItemId"), 0 none
        std::vector<Grant> contents;  // what opening gives ("awardToString", else "awardShowString")
    };
    struct TempleTask {
        int believers = 0;
        int merit = 0;
    };
    FighterTables fighters;
    std::map<int64_t, ItemRow> items;
    std::map<int64_t, std::vector<Grant>> sceneAwards;
    std::vector<int64_t> levelNeeds;  // [level - 1]: the experience that level needs to rise
    std::vector<int> templeNeeds;     // [level - 1]: the believers that level needs
    std::map<int, TempleTask> templeTasks;
    std::vector<std::vector<Grant>> topUpGifts;  // the top-up gift rows, in order
    struct Exchange {
        int points = 0;
        std::vector<Grant> award;
    };
    std::map<int64_t, Exchange> arenaExchange;
    std::vector<int64_t> companionTemplates;  // in table order: the draws pick from them
    struct LevelAward {
        int level = 0;
        int64_t companion = 0;
        int vipExp = 0;
    };
    std::vector<LevelAward> levelAwards;  // the level awards ("XRewardLevel.csv"), in order
    struct EquipRow {
        int attack = 0, defence = 0, magic = 0, hp = 0;  // at level 1
        int growth = 0;                                  // what each level above the first adds
    };
    std::map<int64_t, EquipRow> equips;  // the equipment table ("XEquip.csv")

    // The bundle's tables through the file layer, read once for the process (empty parts, a
    // log line each, when a table is missing).
    static const PlayerTables& shared();
    static PlayerTables fromTables();

    const ItemRow* item(int64_t id) const;
    // The experience `level` needs to rise; 0 at the table's top (no more levels).
    int64_t experienceToRise(int level) const;
    // The believers a temple needs to stand at `level`; -1 past the table.
    int believersFor(int level) const;
};

// The line-up's battle power: the resolver's rule over the side the character fields.
int battlePowerOf(const FighterTables& tables, const GameCharacter& character);
// A companion's or the hero's own: the fighter it takes the field as.
int battlePowerOf(const FighterTables& tables, const GameCompanion& companion);
int heroBattlePowerOf(const FighterTables& tables, const GameCharacter& character);

// Refills stamina and qi up to `now` (seconds since the epoch).
void refill(GameCharacter& character, int64_t now);
// Levels from experience, the temple's level from its believers, the battle power from the
// line-up, every figure within its bounds.
void settle(const PlayerTables& tables, GameCharacter& character);

enum class Purse { Coin, Dollar, Stamina, Qi, GodStamina, Merit, ArenaPoints };
// Takes `amount` (0 or more) from the figure; false, and nothing taken, when it holds less.
bool pay(GameCharacter& character, Purse purse, int64_t amount);
int64_t balance(const GameCharacter& character, Purse purse);

// The stack of `templateId`, or null.
GameItem* itemOf(GameCharacter& character, int64_t templateId);
// Adds `count` to the stack of `templateId` (a new stack when none), answers the stack.
GameItem& addItem(GameCharacter& character, int64_t templateId, int count);
// Takes `count` from the stack `id` (gone at 0); false, and nothing taken, when it holds less.
bool takeItem(GameCharacter& character, int64_t id, int count);
int64_t newPossessionId(GameCharacter& character);

// Grants `grant` into the player and fills `award` (when given) as the protocol carries it.
// What the client learns of only by its own message (a new companion, equipment, a magic
// weapon, a mount) is appended to `records`.  A kind the server does not grant is left out
// (false, the award untouched).
bool grant(const PlayerTables& tables, GameCharacter& character, const Grant& grant,
           Q7::Protocol::Award* award, std::vector<GameReply>* records);
// The record of a piece of equipment held.  Its one figure is the first of attack, defence,
// magic and hit points its template has, grown by the template's growth for each level above
// the first, as the strengthening screen counts a level on; a template the table lacks has none.
Q7::Protocol::Equip equipRecord(const PlayerTables& tables, const GameGear& gear, int64_t heroId);

// An award as the protocol carries it, without granting it.
void fillAward(Q7::Protocol::Award* award, const Grant& grant);

// The figures of a record (the login's, the property update's).
void fillFigures(Q7::Protocol::CharacterInfo* info, const GameCharacter& character);
// "CharacterUpProperty" with every figure.
GameReply propertyUpdate(const GameCharacter& character);

// The messages that tell the client what changed from `before` to `after`, leaving out any
// frame equal to one of `sent` (the handler's own), and the property update when a property
// update of `sent` tells every figure that changed already.
std::vector<GameReply> updatesAfter(const GameCharacter& before, const GameCharacter& after,
                                    const std::vector<GameReply>& sent);

}  // namespace accountloop
