// The scripted game server as the tool runs it (every word of addGameReplies, the screens'
// accounts file), played over its socket as the client plays it: a row per command word that
// changes the player checks the change in the state the server keeps and that the updates it
// sent say exactly that state; the words that only ask change nothing; a second login finds
// the figures the first session left; the accounts file's players start with figures that
// agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/tools/account-server/ServerSession.h"
#include "tools/account-server/GameReplies.h"
#include "tools/account-server/PlayerState.h"

namespace {

using namespace accountloop;
using serverstest::Frame;
using serverstest::parsed;
namespace pb = Q7::Protocol;

constexpr int64_t kNow = 1797424200;

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::vector<AccountLine>& seeds() {
    static const std::vector<AccountLine> lines = [] {
        std::vector<AccountLine> read;
        std::string error;
        EXPECT_TRUE(parseAccountLines(readAll(std::string(ENGINE_TEST_DATA_DIR) + "/screens/accounts.txt"),
                                      &read, &error))
            << error;
        return read;
    }();
    return lines;
}

const AccountLine* seedOf(const std::string& account) {
    for (const AccountLine& line : seeds()) {
        if (line.account.name == account) return &line;
    }
    return nullptr;
}

// The account server and the tool's game server, the players of the accounts file (one changed
// by `setup`), the clock held still.
class World {
public:
    explicit World(const std::string& account, const std::function<void(GameCharacter&)>& setup = nullptr) {
        Options options;
        for (const AccountLine& line : seeds()) options.accounts.push_back(line.account);
        accounts.reset(new AccountServer(options));
        GameScriptOptions gameOptions;
        gameOptions.clock = [this] { return now; };
        game.reset(new GameScript(*accounts, gameOptions));
        for (const AccountLine& line : seeds()) {
            if (!line.character) continue;
            GameCharacter character = *line.character;
            if (line.account.name == account && setup) setup(character);
            game->addCharacter(line.account.name, character);
        }
        game->setLogger([this](const std::string& line) { log.push_back(line); });
        EXPECT_TRUE(addGameReplies(*game, battlesim::Lie::None, [this](const std::string& line) { log.push_back(line); }));
        EXPECT_TRUE(game->start());
        EXPECT_TRUE(accounts->start());
        this->account = account;
        const AccountLine* seed = seedOf(account);
        EXPECT_NE(seed, nullptr) << account;
        if (seed != nullptr) token = serverstest::tokenFor(*accounts, account, seed->account.password);
        EXPECT_EQ(accounts->tokenOwner(token), account);
    }
    ~World() {
        game->stop();
        accounts->stop();
    }

    std::unique_ptr<serverstest::Session> session(std::vector<Frame>* loginFrames = nullptr) {
        auto made = std::make_unique<serverstest::Session>(*game, game->port());
        EXPECT_TRUE(made->connected());
        std::vector<Frame> frames = made->login(account, token);
        EXPECT_FALSE(frames.empty());
        if (!frames.empty()) EXPECT_EQ(frames[0].name, "CharacterLogin");
        if (loginFrames != nullptr) *loginFrames = frames;
        return made;
    }
    GameCharacter state() const { return *game->character(account); }

    int64_t now = kNow;
    std::string account;
    std::string token;
    std::unique_ptr<AccountServer> accounts;
    std::unique_ptr<GameScript> game;
    std::vector<std::string> log;
};

int stackOf(const GameCharacter& character, int64_t id) {
    for (const GameItem& item : character.items) {
        if (item.id == id) return item.count;
    }
    return 0;
}

int soulsOf(const GameCharacter& character, int64_t templateId) {
    for (const GameSoul& soul : character.souls) {
        if (soul.templateId == templateId) return soul.count;
    }
    return 0;
}

bool sameFigures(const GameCharacter& a, const GameCharacter& b) {
    return a.coin == b.coin && a.dollar == b.dollar && a.stamina == b.stamina && a.qi == b.qi && a.merit == b.merit &&
           a.exp == b.exp && a.level == b.level && a.ganwu == b.ganwu &&
           (!a.temple || (a.temple->believers == b.temple->believers && a.temple->godStamina == b.temple->godStamina));
}

std::vector<pb::Award> awardsOf(const std::vector<Frame>& frames, const std::string& name) {
    std::vector<pb::Award> awards;
    const Frame* frame = serverstest::lastNamed(frames, name);
    if (frame == nullptr) return awards;
    if (name == "DataGetAttach") {
        const pb::GetAttach message = parsed<pb::GetAttach>(*frame);
        awards.assign(message.awardlist().begin(), message.awardlist().end());
    } else if (name == "ItemUse") {
        const pb::UseItem message = parsed<pb::UseItem>(*frame);
        awards.assign(message.awardlist().begin(), message.awardlist().end());
    } else if (name == "TakeTopUpAward") {
        const pb::TakeTopUpAward message = parsed<pb::TakeTopUpAward>(*frame);
        awards.assign(message.awards().begin(), message.awards().end());
    }
    return awards;
}

// Every update the reply carries says the state the server keeps after it, and every change of
// the state has its update.
void expectUpdatesTellTheState(const GameCharacter& before, const GameCharacter& after,
                               const std::vector<Frame>& frames) {
    const Frame* property = serverstest::lastNamed(frames, "CharacterUpProperty");
    if (!sameFigures(before, after)) {
        ASSERT_NE(property, nullptr) << "a figure changed without its property update";
    }
    if (property != nullptr) {
        const pb::CharacterInfo info = parsed<pb::UpdateCharacterProperty>(*property).character();
        EXPECT_EQ(info.coin(), after.coin);
        EXPECT_EQ(info.dollar(), after.dollar);
        EXPECT_EQ(info.stamina(), after.stamina);
        EXPECT_EQ(info.qi(), after.qi);
        EXPECT_EQ(info.merit(), after.merit);
        EXPECT_EQ(info.exp(), after.exp);
        EXPECT_EQ(info.ganwu(), after.ganwu);
        if (after.temple) {
            EXPECT_EQ(info.believernumber(), after.temple->believers);
            EXPECT_EQ(info.godstamina(), after.temple->godStamina);
            EXPECT_EQ(info.templelevel(), after.temple->level);
        }
    }
    std::set<int64_t> told;
    for (const Frame& frame : frames) {
        if (frame.name != "ItemGet") continue;
        const pb::Item item = parsed<pb::GetItem>(frame).item();
        EXPECT_EQ(item.count(), stackOf(after, item.id())) << "stack " << item.id();
        told.insert(item.id());
    }
    std::set<int64_t> stacks;
    for (const GameItem& item : before.items) stacks.insert(item.id);
    for (const GameItem& item : after.items) stacks.insert(item.id);
    for (int64_t id : stacks) {
        if (stackOf(before, id) != stackOf(after, id)) EXPECT_EQ(told.count(id), 1u) << "stack " << id << " untold";
    }
    std::set<int64_t> soulsTold;
    for (const Frame& frame : frames) {
        if (frame.name != "DataGetSpirit") continue;
        const pb::Spirit spirit = parsed<pb::GetSpirit>(frame).spirit();
        EXPECT_EQ(spirit.count(), soulsOf(after, spirit.typeid_()));
        soulsTold.insert(spirit.typeid_());
    }
    for (const GameSoul& soul : after.souls) {
        if (soulsOf(before, soul.templateId) != soul.count) EXPECT_EQ(soulsTold.count(soul.templateId), 1u);
    }
    const Frame* power = serverstest::lastNamed(frames, "DataUpdateBattlePower");
    if (before.battlePower != after.battlePower) {
        ASSERT_NE(power, nullptr) << "the battle power moved without its update";
    }
    if (power != nullptr) EXPECT_EQ(parsed<pb::UpdateBattlePower>(*power).battlepower(), after.battlePower);
    // Every award a reply grants is the protocol's shadow entity: a template and a count.
    for (const Frame& frame : frames) {
        std::vector<pb::Award> awards;
        if (frame.name == "DataGetAttach" || frame.name == "ItemUse") awards = awardsOf({frame}, frame.name);
        for (const pb::Award& award : awards) {
            EXPECT_GT(award.shadowentity().typeid_(), 0);
            EXPECT_GT(award.shadowentity().count(), 0);
        }
    }
}

struct Row {
    const char* account;
    std::vector<std::string> first;  // commands before the one the row is about
    std::string command;
    std::function<void(GameCharacter&)> setup;
    std::vector<std::string> updates;  // update frames the reply must carry, among others
    std::function<void(const GameCharacter& before, const GameCharacter& after, const std::vector<Frame>& frames)> check;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"veteran", {}, "AttackLevel 50008", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             const pb::BattleResult battle = parsed<pb::BattleResult>(*serverstest::lastNamed(frames, "BattleResult"));
             ASSERT_TRUE(battle.win()) << "the veteran wins 50008";
             EXPECT_EQ(a.stamina, b.stamina - 6) << "the row's stamina cost";
             EXPECT_EQ(a.coin, b.coin + 300 + 2) << "the row's coins and its clearance award's two coins";
             EXPECT_EQ(a.exp, b.exp + 150);
             EXPECT_EQ(battle.award().coin(), 300);
             EXPECT_EQ(battle.attacker().battlepower(), a.battlePower) << "the fight shows the player's battle power";
         }},
        {"veteran", {"AttackLevel 50008"}, "SweepLevel 50008", nullptr, {"CharacterUpProperty", "DataGetSpirit"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             const pb::SweepLevel sweep = parsed<pb::SweepLevel>(*serverstest::lastNamed(frames, "SweepLevelRes"));
             // The details' button counts min(10 - 2 attacks, 24 stamina, 5 below VIP 4) rounds.
             ASSERT_EQ(sweep.resultlist_size(), 5);
             EXPECT_EQ(sweep.updatedattackcount(), 7);
             EXPECT_EQ(a.stamina, b.stamina - 5);
             for (const pb::SweepLevelResult& round : sweep.resultlist()) EXPECT_EQ(round.battleaward().coin(), 300);
             EXPECT_EQ(sweep.resultlist(0).otherawardlist(0).shadowentity().typeid_(), 40001);
             EXPECT_EQ(sweep.resultlist(2).otherawardlist(0).shadowentity().typeid_(), 10004) << "the rare award";
             EXPECT_EQ(a.coin, b.coin + 5 * 300 + 4 * 2);
             EXPECT_EQ(soulsOf(a, 10004), 1);
         }},
        {"veteran", {}, "EatPeach 1", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) { EXPECT_EQ(a.coin, b.coin + 2); }},
        {"veteran", {}, "Buy 40006 3", nullptr, {"CharacterUpProperty", "ItemGet"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.coin, b.coin - 9000) << "three times the item table's 3000";
             ASSERT_NE(itemOf(const_cast<GameCharacter&>(a), 40006), nullptr);
             EXPECT_EQ(itemOf(const_cast<GameCharacter&>(a), 40006)->count, 3);
         }},
        {"veteran", {}, "Buy 40013 2", nullptr, {"CharacterUpProperty", "ItemGet"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.dollar, b.dollar - 60) << "the ingot price when the row has one";
             EXPECT_EQ(a.coin, b.coin);
         }},
        {"veteran", {}, "UseItemInBatch 200001 10", nullptr, {"ItemGet", "CharacterUpProperty", "GetNpc"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             EXPECT_EQ(stackOf(a, 200001), 15);
             EXPECT_EQ(stackOf(a, 200002), 2) << "a key a piece";
             // Ten pieces, one entry of the chest's list each in turn: twice the pill, the
             // stones, the 2000 coins and the companion, once the rest.
             EXPECT_EQ(a.coin, b.coin + 4000);
             EXPECT_EQ(a.companions.size(), b.companions.size() + 2);
             const std::vector<pb::Award> awards = awardsOf(frames, "ItemUse");
             ASSERT_FALSE(awards.empty());
             EXPECT_EQ(awards[0].entitytype(), pb::ENTITY_TYPE_ITEM);
             EXPECT_EQ(awards[0].shadowentity().typeid_(), 40013);
             EXPECT_EQ(awards[0].shadowentity().count(), 2);
         }},
        {"veteran", {}, "RecruitNpc 0 false", nullptr, {"GetNpc", "CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.dollar, b.dollar - 50);
             ASSERT_EQ(a.companions.size(), b.companions.size() + 1);
             EXPECT_EQ(a.companions.back().position, 0);
         }},
        {"veteran", {}, "RecruitNpcInBatch 2", [](GameCharacter& c) { c.dollar = 3000; },
         {"GetNpc", "DataGetSpirit", "CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.dollar, b.dollar - 2700);
             EXPECT_EQ(a.companions.size(), b.companions.size() + 10);
         }},
        {"veteran", {}, "UseActivationCode ABC123", nullptr, {"ItemGet"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(stackOf(a, 200004), stackOf(b, 200004) + 5) << "five pills onto the stack held";
         }},
        {"veteran", {}, "GetFirstTopUpAward", nullptr, {"CharacterUpProperty", "EquipGet"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             // The gift table's first row: one coin and a sword.
             EXPECT_EQ(a.coin, b.coin + 1);
             ASSERT_EQ(a.equips.size(), b.equips.size() + 1);
             EXPECT_EQ(a.equips.back().templateId, 30012);
         }},
        {"veteran", {}, "TakeTopUpAward 1", nullptr, {"CharacterUpProperty", "ItemGet", "EquipGet"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             EXPECT_EQ(a.dollar, b.dollar + 88) << "the milestone's 88 ingots";
             EXPECT_EQ(stackOf(a, 200004), stackOf(b, 200004) + 10);
             EXPECT_EQ(awardsOf(frames, "TakeTopUpAward").size(), 3u);
         }},
        {"veteran", {}, "LevelUpJubaopen", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.dollar, b.dollar - 50 + 12345) << "the level's cost, then the win";
             EXPECT_EQ(a.bowlLevel, b.bowlLevel + 1);
         }},
        {"veteran", {}, "EatDailyPeach", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.stamina, b.stamina + 20);
         }},
        {"veteran", {}, "TakeLevelAchievementAward 2", nullptr, {"GetNpc"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             ASSERT_EQ(a.companions.size(), b.companions.size() + 1);
             EXPECT_EQ(a.companions.back().templateId, 10004) << "the level-30 row's companion";
         }},
        {"veteran", {}, "ConvertArenaPoints 1", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.arenaPoints, b.arenaPoints - 100);
             EXPECT_EQ(a.merit, b.merit + 1) << "one merit item: the merit figure";
         }},
        {"veteran", {}, "AttackArena 207007", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             EXPECT_EQ(a.qi, b.qi - 1);
             const pb::BattleResult battle = parsed<pb::BattleResult>(*serverstest::lastNamed(frames, "BattleResult"));
             EXPECT_EQ(a.exp, b.exp + battle.award().cexp());
             EXPECT_EQ(a.arenaPoints, b.arenaPoints + battle.award().arenascore());
             EXPECT_EQ(battle.attacker().battlepower(), a.battlePower);
             ASSERT_TRUE(battle.win());
             EXPECT_EQ(battle.star(), 3) << "a win without a fallen fighter, as the settlement lights it";
         }},
        {"veteran", {}, "ChangeNpcPosition 100003 4", nullptr, {"ChangeNpcPosition", "DataUpdateBattlePower"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_GT(a.battlePower, b.battlePower) << "a third companion takes the field";
         }},
        {"veteran", {}, "RearrangeNpc 100001 10001 100002 0 0 0 0 0", nullptr, {"RearrangeNpc"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             EXPECT_EQ(a.heroPosition, 2);
             EXPECT_EQ(a.battlePower, b.battlePower) << "the same members";
             EXPECT_EQ(serverstest::lastNamed(frames, "DataUpdateBattlePower"), nullptr);
         }},
        {"veteran", {}, "upgradeActorRank 100008 false", nullptr, {"ItemGet", "DataUpdateNpcList"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.companions.back().grade, b.companions.back().grade + 1);
         }},
        {"veteran", {}, "ReleaseSoul 300001:1:10", nullptr, {"DataGetSpirit", "CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(soulsOf(a, 10006), soulsOf(b, 10006) - 10);
             EXPECT_GT(a.merit, b.merit);
         }},
        {"veteran", {"GetCurrentTempleTask"}, "CompleteNormalTempleTask 2", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             // Task 2's row: 7 believers and 4 merit; one god stamina; the two coins.
             EXPECT_EQ(a.temple->believers, b.temple->believers + 7);
             EXPECT_EQ(a.merit, b.merit + 4);
             EXPECT_EQ(a.temple->godStamina, b.temple->godStamina - 1);
             EXPECT_EQ(a.coin, b.coin + 2);
         }},
        {"veteran", {}, "KickGhost 30104", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.temple->believers, b.temple->believers + 20);
             EXPECT_EQ(a.merit, b.merit + 8);
         }},
        {"elder", {}, "AdmireLundao", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.ganwu, b.ganwu + 5);
             EXPECT_TRUE(a.admiredToday);
         }},
        {"elder", {}, "BuyLiudaoReviveTime", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.dollar, b.dollar - 50);
         }},
        {"elder", {"LiudaoStatus", "AttackLiudao 1"}, "NextLiudaoLevel", nullptr, {"CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>&) {
             EXPECT_EQ(a.coin, b.coin + 300);
             EXPECT_EQ(a.merit, b.merit + 30);
         }},
        {"talker", {}, "GetAttach 9003", nullptr, {"ItemGet", "CharacterUpProperty"},
         [](const GameCharacter& b, const GameCharacter& a, const std::vector<Frame>& frames) {
             EXPECT_EQ(a.coin, b.coin + 500);
             ASSERT_NE(itemOf(const_cast<GameCharacter&>(a), 40013), nullptr);
             EXPECT_EQ(itemOf(const_cast<GameCharacter&>(a), 40013)->count, 2);
             const std::vector<pb::Award> awards = awardsOf(frames, "DataGetAttach");
             ASSERT_EQ(awards.size(), 2u);
             EXPECT_EQ(awards[0].shadowentity().typeid_(), 40013);
             EXPECT_EQ(awards[0].shadowentity().count(), 2);
             EXPECT_EQ(awards[1].entitytype(), pb::ENTITY_TYPE_COIN);
             EXPECT_EQ(awards[1].shadowentity().typeid_(), kCoinItem);
             EXPECT_EQ(awards[1].coin(), 500);
         }},
    };
    return table;
}

TEST(HonestServer, EachWordThatChangesThePlayerChangesItsStateAndSendsItsUpdate) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.command);
        World world(row.account, row.setup);
        std::unique_ptr<serverstest::Session> session = world.session();
        for (const std::string& command : row.first) session->command(command);
        const GameCharacter before = world.state();
        const std::vector<Frame> frames = session->command(row.command);
        const GameCharacter after = world.state();
        ASSERT_FALSE(frames.empty()) << "not answered";
        const std::vector<std::string> names = serverstest::namesOf(frames);
        for (const std::string& update : row.updates) {
            EXPECT_NE(std::find(names.begin(), names.end(), update), names.end()) << update;
        }
        expectUpdatesTellTheState(before, after, frames);
        row.check(before, after, frames);
    }
}

TEST(HonestServer, TheWordsThatOnlyAskChangeNothing) {
    const char* const asks[] = {"GetLevelRecords",    "BoughtVipGifts",   "GetSaleList",       "TopUpGoodList",
                                "GetRanks",           "GetLundaoStatus",  "GetAlchemistStatus", "JubaopenStatus",
                                "GetTopUpAwardList",  "GetTempleRanks",   "TempleAssistants",  "LiudaoStatus",
                                "GetLevelAchievementStatus", "TodayPeachStatus", "GetVipSalaryStatus",
                                "GetMonthVipStatus"};
    World world("veteran");
    std::unique_ptr<serverstest::Session> session = world.session();
    for (const char* ask : asks) {
        SCOPED_TRACE(ask);
        const GameCharacter before = world.state();
        const std::vector<Frame> frames = session->command(ask);
        const GameCharacter after = world.state();
        EXPECT_FALSE(frames.empty());
        EXPECT_TRUE(sameFigures(before, after));
        EXPECT_EQ(before.items.size(), after.items.size());
        for (const std::string& name : serverstest::namesOf(frames)) {
            EXPECT_NE(name, "CharacterUpProperty");
            EXPECT_NE(name, "ItemGet");
            EXPECT_NE(name, "DataUpdateBattlePower");
        }
    }
}

TEST(HonestServer, ARefusedCostChangesNothing) {
    struct Case {
        const char* command;
        std::function<void(GameCharacter&)> setup;
    };
    const Case cases[] = {
        {"AttackLevel 50008", [](GameCharacter& c) { c.stamina = 5; }},
        {"SweepLevel 50008", [](GameCharacter& c) { c.stamina = 0; }},
        {"Buy 40006 4", nullptr},
        {"RecruitNpc 2 false", nullptr},
        {"LevelUpJubaopen", [](GameCharacter& c) { c.dollar = 49; }},
        {"ConvertArenaPoints 4", nullptr},
        {"AttackArena 207007", [](GameCharacter& c) { c.qi = 0; }},
        {"CompleteNormalTempleTask 2", [](GameCharacter& c) { c.temple->godStamina = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        World world("veteran", c.setup);
        std::unique_ptr<serverstest::Session> session = world.session();
        const GameCharacter before = world.state();
        EXPECT_TRUE(session->command(c.command).empty());
        EXPECT_TRUE(sameFigures(before, world.state()));
    }
}

TEST(HonestServer, ALoginAgainFindsTheFiguresTheLastSessionLeft) {
    World world("veteran");
    std::vector<Frame> first;
    std::unique_ptr<serverstest::Session> session = world.session(&first);
    const pb::CharacterInfo fresh = parsed<pb::Login>(first[0]).character();
    session->command("AttackLevel 50008");
    session->command("Buy 40006 3");
    session->command("ChangeNpcPosition 100003 4");
    session->close();
    const GameCharacter left = world.state();
    ASSERT_EQ(left.stamina, fresh.stamina() - 6);

    // Later the same run: what the clock refilled meanwhile, and everything else as it was left.
    world.now += 2 * kStaminaRefillSeconds;
    std::vector<Frame> again;
    session = world.session(&again);
    const pb::CharacterInfo record = parsed<pb::Login>(again[0]).character();
    EXPECT_EQ(record.stamina(), left.stamina + 2);
    EXPECT_EQ(record.coin(), left.coin);
    EXPECT_EQ(record.dollar(), left.dollar);
    EXPECT_EQ(record.exp(), left.exp);
    EXPECT_EQ(record.battlepower(), left.battlePower);
    EXPECT_NE(record.battlepower(), fresh.battlepower());
    const Frame* items = serverstest::lastNamed(again, "AllItem");
    ASSERT_NE(items, nullptr);
    bool bought = false;
    const pb::AllItem held = parsed<pb::AllItem>(*items);
    for (const pb::Item& item : held.itemlist()) bought |= item.typeid_() == 40006 && item.count() == 3;
    EXPECT_TRUE(bought);
    const std::vector<Frame> records = session->command("GetLevelRecords");
    ASSERT_FALSE(records.empty());
    const pb::GetLevelRecords stages = parsed<pb::GetLevelRecords>(records[0]);
    for (const pb::LevelRecord& stage : stages.recordlist()) {
        if (stage.levelid() == 50008) {
            EXPECT_EQ(stage.attackcounttoday(), 2);
            EXPECT_EQ(stage.star(), 3);
        }
    }
}

TEST(HonestServer, TheLoginsEquipmentShowsEachPiecesFigure) {
    World world("veteran");
    std::vector<Frame> login;
    std::unique_ptr<serverstest::Session> session = world.session(&login);
    // The equipment list comes under the name the client reads it from.
    auto list = std::find_if(login.begin(), login.end(), [](const Frame& f) { return f.name == "AllMagic"; });
    ASSERT_NE(list, login.end());
    const pb::AllEquip equips = parsed<pb::AllEquip>(*list);
    ASSERT_EQ(equips.equiplist_size(), 1);
    EXPECT_EQ(equips.equiplist(0).typeid_(), 30001);
    EXPECT_EQ(equips.equiplist(0).level(), 12);
    EXPECT_EQ(equips.equiplist(0).attack(), 42) << "the sword's 20, and 2 for each of its 11 levels above the first";
}

TEST(HonestServer, TheAccountsFilesPlayersStartWithFiguresThatAgree) {
    const PlayerTables& tables = PlayerTables::shared();
    for (const AccountLine& line : seeds()) {
        if (!line.character) continue;
        SCOPED_TRACE(line.account.name);
        World world(line.account.name);
        std::vector<Frame> login;
        std::unique_ptr<serverstest::Session> session = world.session(&login);
        const pb::CharacterInfo record = parsed<pb::Login>(login[0]).character();
        const GameCharacter& seed = *line.character;
        // The temple stands at the level its believers make: below the next level's need.
        if (seed.temple) {
            EXPECT_EQ(record.templelevel(), seed.temple->level) << "the file's level is the believers' level";
            EXPECT_LT(record.believernumber(), tables.believersFor(record.templelevel() + 1));
        }
        // The battle power is the line-up's as a fight shows it.
        EXPECT_EQ(record.battlepower(), battlesim::powerOf(characterSide(tables.fighters, world.state())));
        // Every item held is one the item table (so the bag and the shop) knows.
        for (const GameItem& item : seed.items) EXPECT_NE(tables.item(item.templateId), nullptr) << item.templateId;
        EXPECT_LT(record.exp(), record.nextlevelexp());
    }
}

}  // namespace
