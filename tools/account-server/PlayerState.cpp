/*
 * Reads the config tables into one PlayerTables and applies the game's rules to a character's
 * holdings: refilling over time, paying, granting, rising in level. A grant changes the character,
 * writes records for new gear or companions, and ends in settle(), which brings levels, caps and
 * battle power back into agreement. pay(), refill(), addItem() and takeItem() change the character
 * without settling it. updatesAfter() then compares a copy taken before the change with the state
 * after it, and builds the frames that the handler's own replies have not already covered.
 */
#include "tools/account-server/PlayerState.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>

#include "Classes/framework/utils/CSVFile.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/support/CCLog.h"
#include "tools/account-server/BattleResolver.h"

namespace accountloop {

namespace {

using namespace Q7::Protocol;

// A whole decimal number of at most 18 digits, or -1.
int64_t decimal(const std::string& text) {
    // Eighteen digits is the longest length that fits int64_t whatever the digits are, so atoll
    // below can't overflow. A sign, space or point fails the digit check, so "-5" and "12 " both
    // give -1 and a caller can use -1 for "no number".
    if (text.empty() || text.size() > 18) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoll(text.c_str());
}

// Unreadable text counts as 0, so a missing cell and a written 0 look the same to callers. Large
// values are cut to kMaxFigure while still 64 bits wide, before the narrowing to int.
int figure(const std::string& text) {
    const int64_t value = decimal(text);
    return value < 0 ? 0 : static_cast<int>(std::min<int64_t>(value, kMaxFigure));
}

// The text starts empty, so a column that CSVRead leaves untouched becomes -1 through decimal()
// and 0 through figure().
std::string column(CSVFile& table, const char* name) {
    std::string value;
    table.CSVRead(name, value);
    return value;
}

// Takes 64 bits so that callers can widen one operand, add, and only then cut the sum to 0..high.
// The same sum done in int could overflow before the cut.
int bounded(int64_t value, int64_t high = kMaxFigure) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, high));
}

// Without the table the item map stays empty and item() answers null for every id; loading goes on
// with the other tables.
void readItems(PlayerTables& tables) {
    CSVFile table;
    if (!table.Open(true, "config/XItem.csv")) {
        CCLog("game player: no item table");
        return;
    }
    while (table.NextRow()) {
        PlayerTables::ItemRow row;
        row.id = decimal(column(table, "id"));
        // decimal() gives -1 for text that is no number, so this drops unreadable ids along with
        // 0.
        if (row.id <= 0) continue;
        row.name = column(table, "name");
        row.coins = figure(column(table, "price"));
        row.gold = figure(column(table, "dollar"));
        row.inShop = column(table, "inShop") == "1";
        row.giftPack = column(table, "inOffer") == "1";
        // An absent or unreadable key becomes 0, which can't be mistaken for an item since ids
        // start at 1.
        row.key = std::max<int64_t>(0, decimal(column(table, "consumeItemId")));
        row.contents = parseGrants(column(table, "awardToString"));
        // The shown award is used when the first column yields no valid grant, which includes text
        // whose pieces were all refused, not just an empty cell.
        if (row.contents.empty()) row.contents = parseGrants(column(table, "awardShowString"));
        // emplace keeps the first row of a repeated id; later ones are ignored. The tables filled
        // with [] further down keep the last row instead.
        tables.items.emplace(row.id, row);
    }
}

void readLevels(PlayerTables& tables) {
    CSVFile players;
    if (players.Open(true, "config/XPlayer.csv")) {
        // Rows are collected by level first, so their order in the table doesn't matter.
        std::map<int64_t, int64_t> needs;
        while (players.NextRow()) {
            const int64_t level = decimal(column(players, "id"));
            if (level > 0 && level <= 999)
                needs[level] = std::max<int64_t>(0, decimal(column(players, "upgradeNeed")));
        }
        // The list holds the need of level L at index L-1, so it must have no holes. It stops at
        // the first missing level: rows for 1, 2 and 4 give two entries, and level 4 is left out.
        for (int64_t level = 1; needs.count(level) != 0; ++level) tables.levelNeeds.push_back(needs[level]);
    } else {
        CCLog("game player: no level table");
    }
    CSVFile temples;
    if (temples.Open(true, "config/XTempleExp.csv")) {
        // Built like the list above, but an unreadable requirement is stored as 0, which settle()
        // takes as already met.
        std::map<int64_t, int> needs;
        while (temples.NextRow()) {
            const int64_t level = decimal(column(temples, "level"));
            if (level > 0 && level <= 999) needs[level] = figure(column(temples, "believerRequirement"));
        }
        for (int64_t level = 1; needs.count(level) != 0; ++level) tables.templeNeeds.push_back(needs[level]);
    } else {
        CCLog("game player: no temple level table");
    }
    CSVFile tasks;
    if (tasks.Open(true, "config/XLevelTemple.csv")) {
        while (tasks.NextRow()) {
            const int64_t id = decimal(column(tasks, "id"));
            // The upper bound keeps the cast to int below exact.
            if (id <= 0 || id > 1000000) continue;
            tables.templeTasks[static_cast<int>(id)] = {figure(column(tasks, "baseBelieverIncrease")),
                                                        figure(column(tasks, "baseMeritIncrease"))};
        }
    }
}

// Each of these tables is optional, and a missing one leaves its list or map empty without a log
// line. The maps are keyed by id and keep the last of repeated rows; the lists keep the table's
// row order.
void readAwards(PlayerTables& tables) {
    CSVFile scenes;
    if (scenes.Open(true, "config/XScene.csv")) {
        while (scenes.NextRow()) {
            const int64_t id = decimal(column(scenes, "id"));
            if (id > 0) tables.sceneAwards[id] = parseGrants(column(scenes, "awardStr"));
        }
    }
    CSVFile gifts;
    // Each row adds an entry, even when no grant in it is valid, so an entry's index stays the
    // row's position counted from 0.
    if (gifts.Open(true, "config/DRward.csv")) {
        while (gifts.NextRow()) tables.topUpGifts.push_back(parseGrants(column(gifts, "awardStr")));
    }
    CSVFile exchange;
    if (exchange.Open(true, "config/XRewareIntegral.csv")) {
        while (exchange.NextRow()) {
            const int64_t id = decimal(column(exchange, "id"));
            if (id > 0)
                tables.arenaExchange[id] = {figure(column(exchange, "points")),
                                            parseGrants(column(exchange, "configText"))};
        }
    }
    CSVFile levels;
    if (levels.Open(true, "config/XRewardLevel.csv")) {
        while (levels.NextRow()) {
            tables.levelAwards.push_back({figure(column(levels, "level")),
                                          std::max<int64_t>(0, decimal(column(levels, "npcId"))),
                                          figure(column(levels, "vipExp"))});
        }
    }
    CSVFile companions;
    if (companions.Open(true, "config/XNpc.csv")) {
        while (companions.NextRow()) {
            const int64_t id = decimal(column(companions, "id"));
            if (id > 0) tables.companionTemplates.push_back(id);
        }
    }
}

void readEquipment(PlayerTables& tables) {
    CSVFile table;
    if (!table.Open(true, "config/XEquip.csv")) {
        CCLog("game player: no equipment table");
        return;
    }
    while (table.NextRow()) {
        const int64_t id = decimal(column(table, "id"));
        if (id <= 0) continue;
        PlayerTables::EquipRow row;
        row.attack = figure(column(table, "baseAttack"));
        row.defence = figure(column(table, "baseDefense"));
        row.magic = figure(column(table, "baseMagic"));
        row.hp = figure(column(table, "baseHp"));
        // The one growth the client reads: the first of attack, defence and hit points given.
        for (const char* name : {"attackGrowth", "defenseGrowth", "hpGrowth"}) {
            row.growth = figure(column(table, name));
            // With growths 0, 3 and 20 the result is 3 and the hit point growth is not looked at.
            // If all three are 0, growth stays 0 and the gear keeps its base figure at every
            // level.
            if (row.growth != 0) break;
        }
        // Assignment replaces an earlier row with the same id, so the last one counts.
        tables.equips[id] = row;
    }
}

}  // namespace

// Builds the client's record of one piece of gear from the stored gear and its template row.
// heroId is needed because gear on the hero is stored with a marker instead of an id.
Equip equipRecord(const PlayerTables& tables, const GameGear& gear, int64_t heroId) {
    Equip record;
    record.set_id(gear.id);
    // kWornByHero is a marker inside the stored gear; the record carries the hero's real id in its
    // place. Other wearer ids pass through unchanged.
    record.set_equiptorid(gear.wearerId == kWornByHero ? heroId : gear.wearerId);
    record.set_typeid_(gear.templateId);
    record.set_level(gear.level);
    record.set_battlepower(50 * gear.level);
    record.set_satisfied(false);
    auto row = tables.equips.find(gear.templateId);
    // Gear whose template has no row still gets a record with its id, level and battle power, but
    // no fighting figure.
    if (row == tables.equips.end()) return record;
    const PlayerTables::EquipRow& base = row->second;
    // Growth counts the levels above the first: growth 3 at level 5 adds 3 * 4 = 12, and level 1
    // adds nothing. The max() keeps a level of 0 from subtracting, and the product is taken in 64
    // bits before the cut.
    const int grown = bounded(int64_t{base.growth} * (std::max(gear.level, 1) - 1), kMaxFigure / 2);
    // Exactly one figure is sent, the first base above 0 in this order. Gear with base attack 10
    // and base hit points 50 sends attack alone. If all four are 0, none is set.
    if (base.attack > 0) {
        record.set_attack(base.attack + grown);
    } else if (base.defence > 0) {
        record.set_defense(base.defence + grown);
    } else if (base.magic > 0) {
        record.set_magic(base.magic + grown);
    } else if (base.hp > 0) {
        record.set_hp(base.hp + grown);
    }
    return record;
}

// Reads pieces of the form type:id:count, parted by '|'. A bad piece is dropped and the rest are
// kept, so for a type t that is not a currency, "t:1001:2|t:1002" gives one grant, two of 1001.
// Empty text gives an empty list.
std::vector<Grant> parseGrants(const std::string& text) {
    std::vector<Grant> grants;
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, '|');) {
        std::istringstream fields(piece);
        std::string type, id, count;
        // The third read takes all that is left of the piece, so a fourth field ends up inside
        // count: "t:1001:2:5" has the count "2:5", which decimal() refuses.
        if (!std::getline(fields, type, ':') || !std::getline(fields, id, ':') ||
            !std::getline(fields, count))
            continue;
        const int64_t t = decimal(type), i = decimal(id), c = decimal(count);
        // All three fields must be positive, for currencies too. A coin piece needs a count above
        // 0 even though that count is not used afterwards.
        if (t <= 0 || t > 1000 || i <= 0 || c <= 0 || c > kMaxFigure) continue;
        // Coins and ingots write their amount in the second field.
        if (t == kGrantCoin || t == kGrantDollar) {
            // The id field is an amount here, so it has to meet the same upper limit as a count
            // before it is narrowed.
            if (i > kMaxFigure) continue;
            // The amount moves into count and the currency's own item becomes the template: a coin
            // piece with fields 500 and 1 becomes a grant of 500 coins.
            grants.push_back(
                {static_cast<int>(t), t == kGrantCoin ? kCoinItem : kDollarItem, static_cast<int>(i)});
            continue;
        }
        grants.push_back({static_cast<int>(t), i, static_cast<int>(c)});
    }
    return grants;
}

// Reads the files anew on each call. The readers fill separate members, so their order is free.
PlayerTables PlayerTables::fromTables() {
    PlayerTables tables;
    tables.fighters = FighterTables::fromTables();
    readItems(tables);
    readLevels(tables);
    readAwards(tables);
    readEquipment(tables);
    return tables;
}

// call_once makes threads that arrive during the first load wait until the tables are filled.
// After that they are only read through this const reference, so callers need no lock.
const PlayerTables& PlayerTables::shared() {
    static PlayerTables tables;
    static std::once_flag once;
    std::call_once(once, [] { tables = fromTables(); });
    return tables;
}

// The pointer leads into the map itself: it stays good while these tables live and the row is not
// removed. Null means an unknown id.
const PlayerTables::ItemRow* PlayerTables::item(int64_t id) const {
    auto found = items.find(id);
    return found != items.end() ? &found->second : nullptr;
}

// The experience needed to leave `level`. 0 means no further rise, and settle() stops on it. With
// three needs loaded, levels 1 to 3 have an answer and level 4 gives 0.
int64_t PlayerTables::experienceToRise(int level) const {
    if (level < 1 || static_cast<size_t>(level) >= levelNeeds.size() + 1) return 0;
    return levelNeeds[static_cast<size_t>(level) - 1];
}

// The believers needed to be at `level`, not to leave it, so settle() asks for the level after the
// present one. The answer for "no such level" is -1 because 0 is a possible requirement.
int PlayerTables::believersFor(int level) const {
    if (level < 1 || static_cast<size_t>(level) > templeNeeds.size()) return -1;
    return templeNeeds[static_cast<size_t>(level) - 1];
}

// Measures the side that characterSide builds from the character, while heroBattlePowerOf below
// measures the hero alone from sex and level.
int battlePowerOf(const FighterTables& tables, const GameCharacter& character) {
    return battlesim::powerOf(characterSide(tables, character));
}

int battlePowerOf(const FighterTables& tables, const GameCompanion& companion) {
    return battlesim::powerOf(fighterOf(tables, companion.templateId, companion.level, companion.grade));
}

int heroBattlePowerOf(const FighterTables& tables, const GameCharacter& character) {
    return battlesim::powerOf(fighterOf(tables, heroOfSex(character.sex), character.level));
}

namespace {

// One refilling figure: a point a period from its tick up to the cap; the tick follows.
void refillOne(int& value, int64_t& tick, int64_t period, int64_t now) {
    // The clock restarts at now in three cases: it was never set, the value is already full, or
    // now lies before the tick. Restarting while full means that time spent at the cap is not
    // saved up for later. A value above the cap is left as it is.
    if (tick == 0 || value >= kRefillCap || now < tick) {
        tick = now;
        return;
    }
    const int64_t points = (now - tick) / period;
    // Less than a whole period has passed. The tick stays put, so the time already waited counts
    // at the next call.
    if (points <= 0) return;
    // The value is below the cap here, so room is at least 1. Comparing in 64 bits before the cast
    // below keeps a very long absence from overflowing the int.
    const int64_t room = kRefillCap - value;
    if (points >= room) {
        value = kRefillCap;
        tick = now;
    } else {
        value += static_cast<int>(points);
        // The tick moves by whole periods only. With a period of 300 seconds, a tick of 1000 and
        // now at 1700, two points are given and the tick becomes 1600, leaving 100 seconds towards
        // the next point. Setting it to now would lose that rest at each call.
        tick += points * period;
    }
}

}  // namespace

// Each figure has its own tick and period, so one being full doesn't hold up the other. `now` must
// be in seconds on the same clock as the stored ticks.
void refill(GameCharacter& character, int64_t now) {
    refillOne(character.stamina, character.staminaTick, kStaminaRefillSeconds, now);
    refillOne(character.qi, character.qiTick, kQiRefillSeconds, now);
}

// Brings a changed character back into agreement: rises first, then the limits, then battle power.
// It can be called again without harm, since a settled character has no rise left to make.
void settle(const PlayerTables& tables, GameCharacter& character) {
    // Each pass spends the need of the present level and looks up the next. With needs of 100 and
    // 250, a level 1 character with 400 experience reaches level 3 with 50 left. A need of 0 ends
    // the loop, which happens past the end of the table.
    for (int64_t need = tables.experienceToRise(character.level);
         need > 0 && character.exp >= need && character.level < 999;
         need = tables.experienceToRise(character.level)) {
        character.exp -= need;
        ++character.level;
    }
    // Cut only after the rises, so experience above the limit is first spent on levels.
    character.exp = std::clamp<int64_t>(character.exp, 0, kMaxFigure);
    if (character.temple) {
        GameTemple& temple = *character.temple;
        // Believers are a total to be reached and are not spent, unlike experience. With
        // requirements 0, 10 and 30, a level 1 temple with 35 believers goes to level 3, where the
        // answer -1 ends the loop.
        for (int need = tables.believersFor(temple.level + 1); need >= 0 && temple.believers >= need;
             need = tables.believersFor(temple.level + 1)) {
            ++temple.level;
        }
    }
    // The temple's stamina is not among these; grant() holds it to its own limit of 999.
    for (int* value : {&character.coin, &character.dollar, &character.stamina, &character.qi,
                       &character.merit, &character.ganwu, &character.arenaPoints}) {
        *value = bounded(*value);
    }
    // Comes last because power depends on the level, which the loop above may have raised.
    character.battlePower = battlePowerOf(tables.fighters, character);
}

// Reads the figure that pay() would take from. Without a temple there is no god stamina, which
// reads as 0.
int64_t balance(const GameCharacter& character, Purse purse) {
    switch (purse) {
        case Purse::Coin:
            return character.coin;
        case Purse::Dollar:
            return character.dollar;
        case Purse::Stamina:
            return character.stamina;
        case Purse::Qi:
            return character.qi;
        case Purse::GodStamina:
            return character.temple ? character.temple->godStamina : 0;
        case Purse::Merit:
            return character.merit;
        case Purse::ArenaPoints:
            return character.arenaPoints;
    }
    // Every purse returns inside the switch, so only a value outside the enum gets here.
    return 0;
}

// All or nothing: a negative amount, which would add to the purse, or one above the balance
// returns false with nothing changed.
bool pay(GameCharacter& character, Purse purse, int64_t amount) {
    if (amount < 0 || balance(character, purse) < amount) return false;
    // The amount is no larger than a balance held in an int, so the cast loses nothing.
    const int taken = static_cast<int>(amount);
    switch (purse) {
        case Purse::Coin:
            character.coin -= taken;
            break;
        case Purse::Dollar:
            character.dollar -= taken;
            break;
        case Purse::Stamina:
            character.stamina -= taken;
            break;
        case Purse::Qi:
            character.qi -= taken;
            break;
        case Purse::GodStamina:
            character.temple->godStamina -= taken;
            break;
        case Purse::Merit:
            character.merit -= taken;
            break;
        case Purse::ArenaPoints:
            character.arenaPoints -= taken;
            break;
    }
    return true;
}

// One counter serves items, souls, gear and companions, so ids don't collide between those kinds
// either. A counter below kFirstGivenId is lifted to it first, which keeps given ids out of the
// range beneath.
int64_t newPossessionId(GameCharacter& character) {
    if (character.nextPossessionId < kFirstGivenId) character.nextPossessionId = kFirstGivenId;
    return character.nextPossessionId++;
}

// Looks up by template id, where takeItem() wants the stack's own id. The pointer leads into the
// vector, so adding or removing a stack can make it stale.
GameItem* itemOf(GameCharacter& character, int64_t templateId) {
    for (GameItem& item : character.items) {
        if (item.templateId == templateId) return &item;
    }
    return nullptr;
}

// Keeps one stack per template: an existing stack grows up to the limit and keeps its id, and only
// a new stack takes an id from the counter. The reference is good until the items vector next
// changes.
GameItem& addItem(GameCharacter& character, int64_t templateId, int count) {
    if (GameItem* held = itemOf(character, templateId)) {
        held->count = bounded(int64_t{held->count} + count);
        return *held;
    }
    GameItem item;
    item.id = newPossessionId(character);
    item.templateId = templateId;
    item.count = bounded(count);
    character.items.push_back(item);
    return character.items.back();
}

// `id` is the stack's own id, not its template. A negative count is refused, as it would add to
// the stack, and a stack that is too small is left whole.
bool takeItem(GameCharacter& character, int64_t id, int count) {
    auto held = std::find_if(character.items.begin(), character.items.end(),
                             [id](const GameItem& i) { return i.id == id; });
    if (held == character.items.end() || count < 0 || held->count < count) return false;
    held->count -= count;
    // Empty stacks are not kept. updatesAfter() sees the id vanish and reports it with count 0,
    // and a later gift of the same template starts a stack with a new id.
    if (held->count == 0) character.items.erase(held);
    return true;
}

// Describes a grant for display and changes no holdings. A type the protocol's enum lacks is sent
// as ENTITY_TYPE_NONE. Coins and ingots appear twice, as the shadow entity's count and in their
// own amount field.
void fillAward(Award* award, const Grant& grant) {
    award->set_entitytype(EntityType_IsValid(grant.type) ? static_cast<EntityType>(grant.type)
                                                         : ENTITY_TYPE_NONE);
    award->set_preview(false);
    award->set_satisfied(true);
    ShadowEntity* shadow = award->mutable_shadowentity();
    shadow->set_count(grant.count);
    if (grant.type == kGrantCoin) {
        shadow->set_typeid_(kCoinItem);
        award->set_coin(grant.count);
    } else if (grant.type == kGrantDollar) {
        shadow->set_typeid_(kDollarItem);
        award->set_dollar(grant.count);
    } else {
        shadow->set_typeid_(grant.templateId);
    }
}

// Gives one grant and settles the character. `award` and `records` may both be null: the first
// receives the description for display, the second the messages for new gear and companions. False
// means a count below 1 or an unhandled type, and then nothing has changed.
bool grant(const PlayerTables& tables, GameCharacter& character, const Grant& given, Award* award,
           std::vector<GameReply>* records) {
    const int count = given.count;
    if (count <= 0) return false;
    switch (given.type) {
        case kGrantCoin:
            character.coin = bounded(int64_t{character.coin} + count);
            break;
        case kGrantDollar:
            character.dollar = bounded(int64_t{character.dollar} + count);
            break;
        case kGrantStamina:
            character.stamina = bounded(int64_t{character.stamina} + count);
            break;
        case kGrantQi:
            character.qi = bounded(int64_t{character.qi} + count);
            break;
        case kGrantGodStamina:
            // The first god stamina brings a temple into being, since that figure is stored inside
            // it.
            if (!character.temple) character.temple = GameTemple();
            character.temple->godStamina = bounded(int64_t{character.temple->godStamina} + count, 999);
            break;
        case kGrantItem:
            // The currencies' items are the purse.
            if (given.templateId == kCoinsItem) {
                // Coins given as an item raise the same figure as a coin grant and make no stack,
                // so the client hears of them through the property update.
                character.coin = bounded(int64_t{character.coin} + count);
            } else if (given.templateId == kIngotsItem) {
                character.dollar = bounded(int64_t{character.dollar} + count);
            } else if (given.templateId == kMeritItem) {
                character.merit = bounded(int64_t{character.merit} + count);
            } else if (given.templateId == kArenaPointsItem) {
                character.arenaPoints = bounded(int64_t{character.arenaPoints} + count);
            } else {
                addItem(character, given.templateId, count);
            }
            break;
        case kGrantSoul: {
            // Souls are stacked by template like items: a held entry grows and keeps its id, and
            // only a new template takes one from the counter.
            auto held = std::find_if(character.souls.begin(), character.souls.end(),
                                     [&](const GameSoul& s) { return s.templateId == given.templateId; });
            if (held != character.souls.end()) {
                held->count = bounded(int64_t{held->count} + count);
            } else {
                character.souls.push_back({newPossessionId(character), given.templateId, count});
            }
            break;
        }
        case kGrantEquip:
        case kGrantMagic:
        case kGrantHorse:
            // Gear doesn't stack: a count of 3 makes three pieces, each with its own id and its
            // own record. One grant makes ten pieces at most.
            for (int i = 0; i < std::min(count, 10); ++i) {
                GameGear gear;
                gear.id = newPossessionId(character);
                gear.templateId = given.templateId;
                gear.level = 1;
                if (given.type == kGrantEquip) {
                    character.equips.push_back(gear);
                    GetEquip message;
                    *message.mutable_equip() = equipRecord(tables, gear, character.id);
                    // updatesAfter() doesn't compare gear, so this record is what announces the
                    // new piece. A caller that passes no list has to tell the client in another
                    // way.
                    if (records) records->push_back(makeReply("EquipGet", message));
                } else if (given.type == kGrantMagic) {
                    character.magics.push_back(gear);
                    GetMagic message;
                    Magic* record = message.mutable_magic();
                    record->set_id(gear.id);
                    record->set_typeid_(gear.templateId);
                    record->set_category(MAGIC_CATEGORY_1);
                    record->set_power(0);
                    record->set_equippart(MAGIC_PART_0);
                    record->set_level(1);
                    record->set_equiptorid(0);
                    record->set_battlepower(40);
                    record->set_exp(0);
                    record->set_nextlevelexp(100);
                    record->set_satisfied(false);
                    if (records) records->push_back(makeReply("MagicGet", message));
                } else {
                    character.horses.push_back(gear);
                    GetHorse message;
                    Horse* record = message.mutable_horse();
                    record->set_id(gear.id);
                    record->set_equiptorid(0);
                    record->set_typeid_(gear.templateId);
                    record->set_todaytrainingtimes(0);
                    record->set_level(1);
                    record->set_battlepower(60);
                    record->set_exp(0);
                    record->set_nextlevelexp(100);
                    record->set_satisfied(false);
                    if (records) records->push_back(makeReply("HorseGet", message));
                }
            }
            break;
        case kGrantCompanion: {
            // One companion joins for each grant, whatever its count, and starts at level 1 in
            // position 0.
            GameCompanion companion;
            companion.id = newPossessionId(character);
            companion.templateId = given.templateId;
            companion.level = 1;
            companion.position = 0;
            character.companions.push_back(companion);
            // updatesAfter() doesn't compare companions either, so the newcomer is announced here.
            if (records) {
                NewNpc message;
                fillCompanionRecord(message.mutable_thenpc(), companion);
                Magic* innate = message.mutable_geniusmagic();
                innate->set_id(0);
                innate->set_typeid_(0);
                innate->set_category(MAGIC_CATEGORY_1);
                innate->set_power(0);
                innate->set_equippart(MAGIC_PART_0);
                innate->set_level(1);
                // Ties the magic record to the companion by the id taken from the counter above.
                innate->set_equiptorid(companion.id);
                innate->set_battlepower(0);
                innate->set_exp(0);
                innate->set_nextlevelexp(100);
                innate->set_satisfied(false);
                records->push_back(makeReply("GetNpc", message));
            }
            break;
        }
        default:
            // Leaves before the award is filled or the character settled, so an unhandled type has
            // no effect at all.
            return false;
    }
    if (award != nullptr) {
        if (given.type == kGrantCompanion) {
            award->set_entitytype(ENTITY_TYPE_NPC);
            award->set_preview(false);
            award->set_satisfied(true);
            // back() is the companion pushed in the switch above, so nothing may add another one
            // in between. A companion's award carries its full record besides the shadow entity,
            // with a count of 1 to match the single one given.
            fillCompanionRecord(award->mutable_npc(), character.companions.back());
            award->mutable_shadowentity()->set_typeid_(given.templateId);
            award->mutable_shadowentity()->set_count(1);
        } else {
            fillAward(award, given);
        }
    }
    // Every successful grant ends here, so the caller gets back a character whose caps, levels and
    // battle power already include the gift.
    settle(tables, character);
    return true;
}

// Writes the present figures into a message, as totals and not as changes. The level is left out,
// and a caller that wants it told sets it afterwards. Experience is expected to be settled, which
// keeps it within the limit before the narrowing.
void fillFigures(CharacterInfo* info, const GameCharacter& character) {
    const PlayerTables& tables = PlayerTables::shared();
    info->set_id(character.id);
    info->set_exp(static_cast<int32_t>(character.exp));
    // The need is cut to the limit while 64 bits wide. At the last level in the table it is sent
    // as 0.
    info->set_nextlevelexp(
        static_cast<int32_t>(std::min<int64_t>(tables.experienceToRise(character.level), kMaxFigure)));
    info->set_stamina(character.stamina);
    info->set_qi(character.qi);
    info->set_coin(character.coin);
    info->set_dollar(character.dollar);
    info->set_merit(character.merit);
    info->set_ganwu(character.ganwu);
    info->set_horseinterferecount(0);
    info->set_horsegeniusinterferecount(0);
    // Without a temple its three fields stay unset, which a reader can tell apart from a temple
    // with zeros.
    if (character.temple) {
        info->set_templelevel(character.temple->level);
        info->set_believernumber(character.temple->believers);
        info->set_godstamina(character.temple->godStamina);
    }
}

// For sending the figures outside updatesAfter(). It carries no level, so after a rise
// figuresTold() won't accept this frame and updatesAfter() sends another one with the level in it.
GameReply propertyUpdate(const GameCharacter& character) {
    UpdateCharacterProperty update;
    fillFigures(update.mutable_character(), character);
    return makeReply("CharacterUpProperty", update);
}

namespace {

// The figures one property update carries.
bool sameFigures(const GameCharacter& a, const GameCharacter& b) {
    // A temple gained or lost counts as a difference. Both sides are read only when both exist:
    // the first test ends the expression when just one does.
    const bool sameTemple =
        a.temple.has_value() == b.temple.has_value() &&
        (!a.temple || (a.temple->level == b.temple->level && a.temple->believers == b.temple->believers &&
                       a.temple->godStamina == b.temple->godStamina));
    // Arena points are not compared because fillFigures() doesn't send them.
    return sameTemple && a.level == b.level && a.exp == b.exp && a.stamina == b.stamina && a.qi == b.qi &&
           a.coin == b.coin && a.dollar == b.dollar && a.merit == b.merit && a.ganwu == b.ganwu;
}

// Whether a property update the handler sent itself tells every figure that changed.
bool figuresTold(const std::vector<GameReply>& sent, const GameCharacter& before, const GameCharacter& after) {
    // A single frame has to tell every change by itself; two frames that each tell half don't
    // count. A body that can't be parsed is passed over.
    for (const GameReply& frame : sent) {
        if (frame.name != "CharacterUpProperty") continue;
        UpdateCharacterProperty update;
        if (!update.ParseFromString(frame.body)) continue;
        const CharacterInfo& info = update.character();
        // An unchanged figure passes even if the frame lacks it. A changed one must be present
        // with its final value: if coins went from 100 to 150 and a frame sent midway says 120, it
        // fails and a fresh update goes out.
        auto told = [](bool changed, bool has, int64_t value, int64_t now) { return !changed || (has && value == now); };
        // A temple that is gone counts as unchanged here, because there are no figures left to
        // compare.
        const bool templeChanged =
            after.temple && (!before.temple || before.temple->level != after.temple->level ||
                             before.temple->believers != after.temple->believers ||
                             before.temple->godStamina != after.temple->godStamina);
        if (told(before.level != after.level, info.has_level(), info.level(), after.level) &&
            told(before.exp != after.exp, info.has_exp(), info.exp(), after.exp) &&
            told(before.stamina != after.stamina, info.has_stamina(), info.stamina(), after.stamina) &&
            told(before.qi != after.qi, info.has_qi(), info.qi(), after.qi) &&
            told(before.coin != after.coin, info.has_coin(), info.coin(), after.coin) &&
            told(before.dollar != after.dollar, info.has_dollar(), info.dollar(), after.dollar) &&
            told(before.merit != after.merit, info.has_merit(), info.merit(), after.merit) &&
            told(before.ganwu != after.ganwu, info.has_ganwu(), info.ganwu(), after.ganwu) &&
            (!templeChanged || (info.has_templelevel() && info.templelevel() == after.temple->level &&
                                info.believernumber() == after.temple->believers &&
                                info.godstamina() == after.temple->godStamina))) {
            return true;
        }
    }
    return false;
}

// Compares the serialized bytes, so a frame that differs in a single field is still sent.
bool alreadySent(const std::vector<GameReply>& sent, const GameReply& frame) {
    return std::any_of(sent.begin(), sent.end(),
                       [&](const GameReply& r) { return r.name == frame.name && r.body == frame.body; });
}

}  // namespace

// `before` must be a copy made before the handler touched the character, and `sent` the replies
// the handler built itself. The result holds only the further frames, in the order figures,
// stacks, souls, battle power, and is empty when nothing changed.
std::vector<GameReply> updatesAfter(const GameCharacter& before, const GameCharacter& after,
                                    const std::vector<GameReply>& sent) {
    std::vector<GameReply> frames;
    auto add = [&](GameReply frame) {
        if (!alreadySent(sent, frame)) frames.push_back(std::move(frame));
    };
    if (!sameFigures(before, after) && !figuresTold(sent, before, after)) {
        UpdateCharacterProperty update;
        fillFigures(update.mutable_character(), after);
        // The level only when it moved: the client looks for a newly opened function at every
        // level it is told.
        if (after.level != before.level) update.mutable_character()->set_level(after.level);
        add(makeReply("CharacterUpProperty", update));
    }
    // The stacks that changed or came, in the bag's order, then the ones gone.
    for (const GameItem& item : after.items) {
        // Stacks are matched by their own id, so one that was used up and started again shows as a
        // new stack here and as a gone one in the loop below.
        auto old = std::find_if(before.items.begin(), before.items.end(),
                                [&](const GameItem& i) { return i.id == item.id; });
        if (old != before.items.end() && old->count == item.count && old->templateId == item.templateId)
            continue;
        GetItem message;
        message.mutable_item()->set_id(item.id);
        message.mutable_item()->set_typeid_(item.templateId);
        // The new total, not the difference: a stack that went from 3 to 5 is sent as 5.
        message.mutable_item()->set_count(item.count);
        add(makeReply("ItemGet", message));
    }
    for (const GameItem& item : before.items) {
        if (std::any_of(after.items.begin(), after.items.end(),
                        [&](const GameItem& i) { return i.id == item.id; }))
            continue;
        GetItem message;
        message.mutable_item()->set_id(item.id);
        message.mutable_item()->set_typeid_(item.templateId);
        // The client learns of a removed stack by a count of 0 under its old id.
        message.mutable_item()->set_count(0);
        add(makeReply("ItemGet", message));
    }
    // The set joins the templates of both sides, so souls that vanished are found too, each
    // template is handled once, and frames go out in ascending template order.
    std::set<int64_t> soulTemplates;
    for (const GameSoul& soul : after.souls) soulTemplates.insert(soul.templateId);
    for (const GameSoul& soul : before.souls) soulTemplates.insert(soul.templateId);
    for (int64_t templateId : soulTemplates) {
        auto find = [templateId](const std::vector<GameSoul>& souls) {
            return std::find_if(souls.begin(), souls.end(),
                                [templateId](const GameSoul& s) { return s.templateId == templateId; });
        };
        const auto old = find(before.souls);
        const auto now = find(after.souls);
        // An absent soul counts as 0, so an entry with count 0 and no entry at all are the same
        // and cause no frame.
        const int oldCount = old != before.souls.end() ? old->count : 0;
        const int newCount = now != after.souls.end() ? now->count : 0;
        if (oldCount == newCount) continue;
        GetSpirit message;
        // The counts differ, so at least one side holds the soul. The present entry's id is
        // preferred, and the old one serves when the soul is gone.
        message.mutable_spirit()->set_id(now != after.souls.end() ? now->id : old->id);
        message.mutable_spirit()->set_typeid_(templateId);
        message.mutable_spirit()->set_count(newCount);
        add(makeReply("DataGetSpirit", message));
    }
    // Compares the stored figures, which settle() renews. A change that was not settled before
    // this call doesn't show here.
    if (after.battlePower != before.battlePower) {
        UpdateBattlePower message;
        message.set_battlepower(after.battlePower);
        add(makeReply("DataUpdateBattlePower", message));
    }
    return frames;
}

}  // namespace accountloop
