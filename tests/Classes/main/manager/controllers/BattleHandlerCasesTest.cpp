// The battle controller's handlers as HandlerCase rows, one test per topic: each row from the
// standard player and fresh arena, level-run and ghost-lord holders, through the real
// dispatcher, with its posts, the digest keys it changes and its log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "tests/Classes/main/manager/controllers/BattleMessages.h"
#include "tests/Classes/main/manager/controllers/HolderCases.h"

namespace {

namespace pb = Q7::Protocol;
using gametest::HandlerCase;
using holdercases::given;
using holdercases::with;

// Every row runs through runEach of the base fixture: an optional given step prepares the model,
// the message body goes in, and the posts, changed digest keys, model checks and log line are
// compared. The rows list all the keys that change, so expectChanged({}) states that the handler
// must leave the model as it was.
class BattleHandlerCases : public holdercases::HolderCaseTest {};

// All three star fields are filled whatever the type, so a field that reads 0 in the posted record
// was dropped because of the battle type and not because it was missing. Best star is 2 and level
// star 3, so the two cannot be mistaken for each other.
pb::BattleResult battle(int type) {
    pb::BattleResult message = battlemessages::battle(type);
    message.set_star(2);
    message.set_liudaolevelstar(3);
    message.set_beststar(2);
    return message;
}

// Matches a UI_Battle_Start post by running the check on the DT_BattleResult it carries; the text
// in what describes the values wanted. The check is taken by value and moved on, so a caller can
// pass a lambda directly.
gametest::PostMatch battleStart(std::function<bool(const DT_BattleResult&)> check, const char* what) {
    return gametest::postedRecord<DT_BattleResult>("UI_Battle_Start", what, std::move(check));
}

// The award notice is expected with an empty array, even for battles whose award holds 500 coins.
// The battle rows list it before UI_Battle_Start, and the arena rows after their own post.
const gametest::PostMatch kNoAwards = gametest::postedArray("UIGetAwardRemind", {});

// The player's stage attack waits for its battle.
const auto kAttackSent =
    given([](controllerprobe::ModelSeed&) { PendingRequests::noteSent("AttackLevel 40001"); });

// A battle is shown only when an attack was noted beforehand or the tutorial is on. The rows with
// kAttackSent vary the battle type and the level id; the others cover the unasked reply, the
// incomplete one and the tutorial call.
TEST_F(BattleHandlerCases, Battle) {
    // Of the messages here only this one carries a level id. The rows that call battle(0),
    // battle(2) or battle(5) directly send none.
    pb::BattleResult stage = battle(0);
    stage.set_levelid(40001);
    // Without its attacker the message is incomplete, so its row uses partialBody and expects "not
    // applied". That row sets the in-battle mark to true first: a handler that cleared the mark
    // before finding the message incomplete would show up as a changed key.
    pb::BattleResult failed = battle(0);
    failed.clear_attacker();
    runEach({
        HandlerCase("type 0 with its level: the award notice, then the battle", "BattleResult", "battle",
                    gametest::body(stage))
            .withGiven(kAttackSent)
            .expectPosts({kNoAwards, battleStart([](const DT_BattleResult& r) {
                              // Level star 3 was sent as well, but a battle of type 0 keeps only
                              // the best star, so the record must read 0 there.
                              return r.getLevelId() == 40001 && r.getBestStar() == 2 && r.getLiudaoLevelStar() == 0;
                          }, "level 40001, best star 2, no level star")})
            .expectChanged({"gameinfo.inBattle"}),
        HandlerCase("type 0 without a level: -1", "BattleResult", "battle", gametest::body(battle(0)))
            .withGiven(kAttackSent)
            .expectPosts({kNoAwards, battleStart([](const DT_BattleResult& r) { return r.getLevelId() == -1; },
                                                 "level -1")})
            .expectChanged({"gameinfo.inBattle"}),
        HandlerCase("type 2 keeps the level star only", "BattleResult", "battle", gametest::body(battle(2)))
            .withGiven(kAttackSent)
            .expectPosts({kNoAwards, battleStart([](const DT_BattleResult& r) {
                              // The mirror of type 0: level star 3 stays and best star 2 is
                              // dropped. The level id is -1 here simply because none was sent;
                              // that type 2 drops a level id which was sent is checked by the
                              // record tests.
                              return r.getLiudaoLevelStar() == 3 && r.getBestStar() == 0 && r.getLevelId() == -1;
                          }, "level star 3, no best star, level -1")})
            .expectChanged({"gameinfo.inBattle"}),
        HandlerCase("type 5 keeps neither", "BattleResult", "battle", gametest::body(battle(5)))
            .withGiven(kAttackSent)
            .expectPosts({kNoAwards, battleStart([](const DT_BattleResult& r) {
                              // The type itself is checked too, which shows that the zeros belong
                              // to a battle of type 5 that did arrive, although both star fields
                              // were sent.
                              return r.getBattleType() == 5 && r.getLiudaoLevelStar() == 0 && r.getBestStar() == 0;
                          }, "type 5, no stars")})
            .expectChanged({"gameinfo.inBattle"}),
        HandlerCase("unasked: nothing shown, nothing changed", "BattleResult", "battle", gametest::body(stage))
            .expectChanged({})
            .expectLog("BattleResult: no attack or sweep waits for it; the battle is not shown"),
        HandlerCase("a battle without a side leaves the in-battle mark as it was", "BattleResult", "battle",
                    gametest::partialBody(failed))
            .withGiven(given([](controllerprobe::ModelSeed&) { GameInfo::getInstance()->setInBattle(true); }))
            .expectChanged({})
            .expectLog("not applied"),
        // Last: the tutorial's mode outlives the row's reset.
        HandlerCase("the tutorial's name-less call, in the tutorial with nothing sent", "BattleResult", "battle",
                    gametest::body(stage))
            .withGiven(given([](controllerprobe::ModelSeed&) { GameInfo::getInstance()->setGuideMode(true); }))
            .directCall()
            .expectPosts({kNoAwards, battleStart([](const DT_BattleResult& r) { return r.getLevelId() == 40001; },
                                                 "level 40001")})
            .expectChanged({"gameinfo.inBattle"}),
    });
    // GameInfo is a singleton shared by all tests in the process. If the mode stayed on, a later
    // unasked battle could be shown instead of being refused.
    GameInfo::getInstance()->setGuideMode(false);
}

using battlemessages::arenaData;
using battlemessages::opponent;

// Only the total differs between the rows: 6 becomes the held item's count, while 0 leaves that
// count alone. The remaining points of 120 go to arena.arenapoints in each row.
pb::ConvertPoints points(int total) {
    pb::ConvertPoints message;
    message.set_newdrugs(1);
    message.set_remainingpoints(120);
    message.set_totaldrugs(total);
    return message;
}

// The digest keys of the seven figures that arenaData() fills. Rows add the list entries they
// expect using with(), so a figure added to arenaData() that the digest shows needs its key here
// too.
const std::vector<std::string> kArenaFigures = {"arena.myrank",       "arena.buytimes",
                                                "arena.lefttimes",    "arena.arenapoints",
                                                "arena.arenaawardactivated", "arena.arenaawardtookstatus",
                                                "arena.yesterdayarenarank"};

// The arena list is put together as opponents, then the player, then losers. The player's own row
// is not in the message, so the expected count is one more than the entries sent: 0 + 1 + 1 = 2 in
// the first row and 2 + 1 + 1 = 4 in the second.
TEST_F(BattleHandlerCases, Arena) {
    pb::MyArenaData alone = arenaData();
    opponent(alone.mutable_losers(), 9, 18);
    pb::MyArenaData full = arenaData();
    opponent(full.mutable_canchallenge(), 7, 15);
    opponent(full.mutable_canchallenge(), 8, 16);
    opponent(full.mutable_losers(), 9, 18);
    pb::MyArenaData noRank = arenaData();
    // One opponent lacking its rank is enough to refuse the whole reply: even the player's own
    // figures, which are complete, must not change.
    opponent(noRank.mutable_canchallenge(), 7, 15)->clear_rank();
    runEach({
        HandlerCase("no opponents: the player's row, then the losers", "ArenaDataGet", "arena", gametest::body(alone))
            .expectPosts({gametest::posted("uiArenaData"), kNoAwards})
            .expectChanged(with(kArenaFigures, {"arena[0]", "arena[1]"}))
            .expectModel([] {
                // With no opponents ahead of it the player's row takes index 0, and loser 9
                // follows at index 1.
                engine::CCArray* list = ArenaManager::getInstance()->getArenaList();
                return list->count() == 2 && static_cast<ArenaData*>(list->objectAtIndex(0))->isMe &&
                       static_cast<ArenaData*>(list->objectAtIndex(1))->id == "9";
            }),
        HandlerCase("opponents, the player, losers", "ArenaDataGet", "arena", gametest::body(full))
            .expectPosts({gametest::posted("uiArenaData"), kNoAwards})
            .expectChanged(with(kArenaFigures, {"arena[0]", "arena[1]", "arena[2]", "arena[3]"}))
            .expectModel([] {
                // The order wanted is 7, 8, the player, 9. Finding 8 at index 1 and the player at
                // index 2 shows that opponents keep the order they were sent in and that the
                // player comes right after them.
                engine::CCArray* list = ArenaManager::getInstance()->getArenaList();
                return list->count() == 4 && static_cast<ArenaData*>(list->objectAtIndex(1))->id == "8" &&
                       static_cast<ArenaData*>(list->objectAtIndex(2))->isMe;
            }),
        HandlerCase("an opponent without its rank changes nothing", "ArenaDataGet", "arena",
                    gametest::partialBody(noRank))
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("points with the arena item (40013) held set its count", "ArenaDataPointsGet", "arena",
                    gametest::body(points(6)))
            .expectPosts({gametest::posted("UIUpdataArenna_Points"), kNoAwards})
            .expectChanged({"item[1]", "arena.arenapoints"})
            .expectModel([] { return PersonManager::getInstance()->getPerson()->findItemById("42")->count == "6"; }),
        HandlerCase("points with 0 in total keep the held count", "ArenaDataPointsGet", "arena",
                    gametest::body(points(0)))
            .expectPosts({gametest::posted("UIUpdataArenna_Points"), kNoAwards})
            .expectChanged({"arena.arenapoints"}),
        HandlerCase("points without the item held set the points only", "ArenaDataPointsGet", "arena",
                    gametest::body(points(6)))
            .withGiven(given([](controllerprobe::ModelSeed& seed) {
                // Takes out the item whose count the first points row checks. The message is again
                // points(6), so the missing item is the only reason that no item key changes here,
                // while the points are still set.
                engine::CCArray* items = seed.person()->getItemList();
                items->removeObject(seed.person()->findItemById("42"));
            }))
            .expectPosts({gametest::posted("UIUpdataArenna_Points"), kNoAwards})
            .expectChanged({"arena.arenapoints"}),
    });
}

// The level id also selects the level row behind the level counts; 9999 is used below because it
// has no such row.
pb::LiudaoStatus status(int64_t levelId) { return battlemessages::liudaoStatus(levelId); }

// Keys that change with any status, even one whose level row is missing. The current rank that
// liudaoStatus() sends has no key among them.
const std::vector<std::string> kStatusFigures = {"liudao.levelid",   "liudao.allstars",  "liudao.remainingstars",
                                                 "liudao.buffattack", "liudao.buffdefense", "liudao.buffhp",
                                                 "liudao.buffmagic", "liudao.revivetime", "liudao.starsforaward"};
// Kept apart from the status figures because these come from the level row: for level 9999 the
// figures change and these three stay as they were.
const std::vector<std::string> kLevelCounts = {"liudao.levelIndex", "liudao.levelsLeftInFive",
                                               "liudao.levelsLeftInThree"};

// The content of the status decides which screen is posted: merit leads to uiUpdataMerit, a buff
// choice without merit to uiLiudaoPlayBuf, and neither of them to uiLiudaoPlay. Each row expects
// exactly one of these posts.
TEST_F(BattleHandlerCases, Liudao) {
    pb::LiudaoStatus merit = status(5);
    merit.set_merit(40);
    merit.set_coin(500);
    pb::LiudaoStatus buff = status(1);
    buff.mutable_choosebuff()->set_three(pb::BUFF_TYPE_1);
    buff.mutable_choosebuff()->set_fifteen(pb::BUFF_TYPE_2);
    buff.mutable_choosebuff()->set_thirty(pb::BUFF_TYPE_3);
    pb::LiudaoStatus five = status(7);
    // Sends 1 to 5, more than the three places of historystars. The values differ, so the check
    // can tell that the first three are kept and not the last three.
    for (int i = 1; i <= 5; ++i) five.add_historystars(i);
    runEach({
        HandlerCase("level 5 with merit: the settlement first", "GetLiudaoStatus", "liudao", gametest::body(merit))
            .expectPosts({gametest::posted("uiUpdataMerit")})
            .expectChanged(with(with(kStatusFigures, kLevelCounts), {"liudao.merit", "liudao.coin", "liudao.gainedMerit"}))
            .expectModel([] {
                LiudaoManager* run = LiudaoManager::getInstance();
                // Both counts include the current level. Level 5 is the last of 1 to 5, which
                // leaves 1, and the second of 4 to 6, which leaves 2.
                return run->levelIndex == 5 && run->levelsLeftInFive == 1 && run->levelsLeftInThree == 2;
            }),
        HandlerCase("level 1 with a buff choice and no merit: the buff screen", "GetLiudaoStatus", "liudao",
                    gametest::body(buff))
            .expectPosts({gametest::posted("uiLiudaoPlayBuf")})
            .expectChanged(with(with(kStatusFigures, kLevelCounts), {"liudao.three", "liudao.fifteen", "liudao.thirty"}))
            .expectModel([] {
                LiudaoManager* run = LiudaoManager::getInstance();
                // Level 1 opens both groups, so the counts are at their full 5 and 3.
                return run->levelIndex == 1 && run->levelsLeftInFive == 5 && run->levelsLeftInThree == 3;
            }),
        HandlerCase("level 7 with five history stars: three kept", "GetLiudaoStatus", "liudao", gametest::body(five))
            .expectPosts({gametest::posted("uiLiudaoPlay")})
            .expectChanged(with(with(kStatusFigures, kLevelCounts), {"liudao.historystars"}))
            .expectModel([] {
                LiudaoManager* run = LiudaoManager::getInstance();
                // Level 7 is the second of 6 to 10, leaving 4, and the first of 7 to 9, leaving 3.
                return run->historystars == std::array<int, 3>{1, 2, 3} && run->levelsLeftInFive == 4 &&
                       run->levelsLeftInThree == 3;
            }),
        HandlerCase("a level without its row keeps the level counts, logged", "GetLiudaoStatus", "liudao",
                    gametest::body(status(9999)))
            .expectPosts({gametest::posted("uiLiudaoPlay")})
            .expectChanged(kStatusFigures)
            .expectLog("liudao: no level row 9999"),
    });
}

// Builds three entries ranked 1 to 3 with the given id in the middle, so a player who is found has
// rank 2. Every field but the ids and the level id follows from the position.
pb::LiudaoRankList ranks(int64_t playerEntry) {
    pb::LiudaoRankList message;
    int rank = 1;
    for (int64_t id : {int64_t{3001}, playerEntry, int64_t{3002}}) {
        pb::LiudaoRankData* entry = message.add_list();
        entry->set_id(id);
        // The name is set before rank++ below, so entry and name agree: "R1" has rank 1.
        entry->set_name("R" + std::to_string(rank));
        // Entry 3002 is sent with level id 0 and the others with 5. Three entries go in, yet the
        // rows expect only current[0] and current[1] to change.
        entry->set_levelid(id == 3002 ? 0 : 5);
        entry->set_rank(rank++);
        entry->set_level(20);
    }
    return message;
}

TEST_F(BattleHandlerCases, LiudaoRanks) {
    // This is 2147483653, just above the largest signed 32-bit value of 2147483647. Cut to 32 bits
    // it would turn negative and the player would not be found.
    const int64_t high = (int64_t{1} << 31) + 5;
    // This is 4294967297, whose low 32 bits are 1. A comparison of cut ids would take it for
    // player 1 and set yesterdayrank, a key that the second row does not list.
    const int64_t wide = (int64_t{1} << 32) + 1;
    runEach({
        HandlerCase("the player at 2^31+5 is found by the whole id", "GetLiudaoRankList", "liudao",
                    gametest::body(ranks(high)))
            .withGiven(given([](controllerprobe::ModelSeed& seed) { seed.person()->id = "2147483653"; }))
            .expectPosts({gametest::posted("uiUpdataLiudaoRank")})
            .expectChanged({"liudao.yesterdayrank", "liudao.current[0]", "liudao.current[1]"})
            .expectModel([] { return LiudaoManager::getInstance()->yesterdayrank == 2; }),
        HandlerCase("2^32+1 is not the player 1", "GetLiudaoRankList", "liudao", gametest::body(ranks(wide)))
            .withGiven(given([](controllerprobe::ModelSeed& seed) { seed.person()->id = "1"; }))
            .expectPosts({gametest::posted("uiUpdataLiudaoRank")})
            .expectChanged({"liudao.current[0]", "liudao.current[1]"}),
        HandlerCase("an empty list still posts", "GetLiudaoRankList", "liudao", gametest::body(pb::LiudaoRankList()))
            .expectPosts({gametest::posted("uiUpdataLiudaoRank")})
            .expectChanged({}),
    });
}

// Entries differ only in what follows from the id: lord 9 has finder 90 named "F9". The finder id
// differs from the lord id, so the two cannot be swapped unnoticed.
pb::GhostLord* lord(google::protobuf::RepeatedPtrField<pb::GhostLord>* list, int64_t id) {
    pb::GhostLord* entry = list->Add();
    entry->set_lordid(id);
    entry->set_timeremaining(60);
    entry->set_numberremaining(1);
    entry->set_finderid(id * 10);
    entry->set_findername("F" + std::to_string(id));
    entry->set_findertypeid(10001);
    entry->set_totalremaininghp(10);
    entry->set_totalhp(20);
    entry->set_level(3);
    entry->set_lordtypeid(11270);
    entry->set_lordnumber(1);
    return entry;
}

// The friend's lord is added to the message first and has the highest id, but it must come last in
// the units: the order is the player's list, then the friends' list.
TEST_F(BattleHandlerCases, GhostLords) {
    pb::GetGhostLordList list;
    lord(list.mutable_friendlordlist(), 9);
    lord(list.mutable_mylordlist(), 1);
    lord(list.mutable_mylordlist(), 2);
    list.set_todaysummonlordremainingcount(2);
    list.set_cooldowntime(120);
    runEach({
        HandlerCase("the player's two first, then the friend's", "GetGhostLordList", "ghostlord",
                    gametest::body(list))
            .expectPosts({gametest::posted("UIGetGhostLordList")})
            .expectChanged({"zhumo.summonRemaining", "zhumo.coolDown", "zhumo[0]", "zhumo[1]", "zhumo[2]"})
            .expectModel([] {
                engine::CCArray* units = PersonManager::getInstance()->getPerson()->getZhumoData()->getUnits();
                // The ends of the list settle the order of the groups: lord 1 of the player at
                // index 0 and lord 9 of the friend at index 2.
                return units->count() == 3 && static_cast<ZhumoUnit*>(units->objectAtIndex(0))->lordId == "1" &&
                       static_cast<ZhumoUnit*>(units->objectAtIndex(2))->lordId == "9";
            }),
    });
}

}  // namespace
