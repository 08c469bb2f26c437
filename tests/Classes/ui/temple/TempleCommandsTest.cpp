// The temple's commands and notifications as one table: each row drives the screens the way the
// player does and names exactly the command texts that go out and the notifications posted.
// Every post name of the table is recorded in every row, so a post that a row does not name
// fails that row.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleGhosts.h"
#include "Classes/ui/panel/shenmiao/TempleGuardians.h"
#include "Classes/ui/panel/shenmiao/TempleRank.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleRun_wish.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/platform/linux/AccelerometerLinux.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screenstest::unsequenced;

using Answer = gametest::BoxRecorder::Answer;

// Each row of one table supplies functions that act on the fixture, which is why the fixture is
// declared ahead of the row type. The parameterized test opens the temple, runs the row's
// preparation, discards what was sent so far, starts recording and only then runs the action. What
// went out is then compared with the row as complete ordered lists. A separate test reads the same
// table without any screen and checks its coverage of command words and notifications.
class TempleCommandsCase;

// One scenario with its full expected outcome. An empty list is an expectation too: nothing of
// that kind may go out.
struct TempleCommandRow {
    const char* name;
    std::vector<std::string> sent;    // exactly these texts, in this order
    std::vector<std::string> posted;  // exactly these notifications of kPostNames, in order
    std::function<void(TempleCommandsCase&)> act;
    // What is on screen before the row's action (not recorded), if anything beyond the temple.
    std::function<void(TempleCommandsCase&)> prepare = nullptr;
};

// Every notification the temple screens post.
const std::vector<std::string> kPostNames = {"UIBuyGodStamina", "UIChangeToRecharge", "uiChangePanel",
                                             "UIShowNPCInfo",   "UIUpdateFightResult", "uiUpdataTemple"};

// Builds a ranking answer of three rows with consecutive ids, so firstId is the id shown in row 0.
// The id is 64 bits wide, which lets a caller go beyond the 32-bit range.
Q7::Protocol::TempleRanks ranksOf(int64_t firstId, int addBeliever) {
    Q7::Protocol::TempleRanks ranks;
    for (int i = 0; i < 3; ++i) {
        // The new row belongs to the message, so it is filled in place and never freed here.
        Q7::Protocol::TempleRankData* row = ranks.add_list();
        row->set_id(firstId + i);
        row->set_name("香客" + std::to_string(i + 1));
        // Falls by 100 a row, 9000, 8900 and 8800, to agree with the ranks 1 to 3 set below.
        row->set_believer(9000 - i * 100);
        row->set_rank(i + 1);
        row->set_factor(1.5);
        row->set_templelevel(5);
    }
    ranks.set_remainingseconds(3600);
    ranks.set_addbeliever(addBeliever);
    ranks.set_awardstr("7:40002:3");
    ranks.set_hastakenaward(false);
    ranks.set_awardbelievernum(120);
    ranks.set_yesterdaytemplerank(8);
    return ranks;
}

// Holds the seeded player and the helpers that bring up each temple screen. Helpers that press a
// button only to reach a screen discard the resulting request, so a row sees just the commands of
// its own action.
class TempleCommandsCase : public screenstest::ScreenFixture,
                           public ::testing::WithParamInterface<TempleCommandRow> {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The base reports a failed setup through this flag only; going on would seed data on a
        // half-built screen.
        if (HasFatalFailure()) return;
        TempleRun_action::unloadEffects();
        // The ghost lists live in a singleton and survive a test, so they are emptied both before
        // and after.
        TempleManager::getInstance()->clearGhostLists();
        templetest::currentTask("1");
        templetest::setGodStamina("5");
        Person* person = PersonManager::getInstance()->getPerson();
        person->templelevel = "6";
        person->coin = "100000";
        person->dollar = "100";
        horse_ = HorseManager::getInstance()->getHorseData("60001");
        ASSERT_NE(horse_, nullptr);
        quality_ = horse_->quality;
        // Fixes the price at 40000 coin or 80 dollar, whatever the table says. The purse above
        // covers both, and a row needs to lower the dollar only to 79 to fall short.
        horse_->quality = "1";
    }
    void TearDown() override {
        // The template is shared with every other user of the horse table; the pointer is null if
        // SetUp stopped before finding it.
        if (horse_ != nullptr) horse_->quality = quality_;
        GameInfo::getInstance()->setTempleActionPlaying(false);
        GameInfo::getInstance()->setLevelUpAward1(false);
        TempleManager::getInstance()->clearGhostLists();
        TipManager::getInstance()->removeAllTips();
        TempleRun_action::unloadEffects();
        ScreenFixture::TearDown();
    }
    // What the rows use of the fixture.
    void frames(int n = 1) { step(n); }
    screenstest::Commands& sent() { return commands(); }
    screenstest::Boxes& shown() { return boxes(); }

    // The screen with the player on it.
    TempleRun* temple() {
        // The screen is opened on first use and kept, so later calls return the same one and do
        // not repeat its entry requests. It stays null if opening failed, which callers check.
        if (screen_ == nullptr) {
            screen_ = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
            if (screen_ != nullptr) screen_->updateTempleInfo();
            step();
        }
        return screen_;
    }
    // The dialogue of the current task, turned to its second page and carried out.
    void manifestAndCarryOut() {
        // This first call opens the screen if needed, so the later calls in this function can use
        // the result directly.
        ASSERT_NE(temple(), nullptr);
        temple()->onXianLingClick(nullptr);
        // The dialogue is found by its tag among the pop-ups. A missing one stops here, for
        // instance when the click was refused.
        auto* wish = dynamic_cast<TempleRun_wish*>(TipManager::getInstance()->getTipByTag(templetag::kWish));
        ASSERT_NE(wish, nullptr);
        // The first tap turns the page, the second carries the task out. With one tap nothing
        // would be sent.
        screenstest::tapNode(wish);
        screenstest::tapNode(wish);
    }
    TempleRun_rank* rankWith(int64_t firstId, int addBeliever) {
        if (temple() == nullptr) return nullptr;
        temple()->paihang(nullptr);
        step();
        // Looked up before the answer is dispatched, because the ranking must already be open to
        // receive it. A null result is passed on for the row to assert.
        auto* rank = dynamic_cast<TempleRun_rank*>(findRank());
        gametest::dispatch("TempleRanks", ranksOf(firstId, addBeliever));
        step();
        commands().take();  // the request the button sent (a row of its own)
        screenstest::hideWaitIndicator();
        return rank;
    }
    TempleRun_protect* guardians() {
        if (temple() == nullptr) return nullptr;
        temple()->hufa(nullptr);
        commands().take();  // the request the button sent (a row of its own)
        screenstest::hideWaitIndicator();
        // The guardians' screen is a child of the temple and not a pop-up, so it is searched for
        // by type among the children instead of by tag in the TipManager.
        for (unsigned int i = 0; i < temple()->getChildrenCount(); ++i) {
            auto* found =
                dynamic_cast<TempleRun_protect*>(static_cast<engine::CCNode*>(temple()->getChildren()->objectAtIndex(i)));
            if (found != nullptr) return found;
        }
        return nullptr;
    }
    TempleCatchHorse* horseOffer() {
        auto* horse = screenkit::openPopup<TempleCatchHorse>("TempleCatchHorse", TempleCatchHorseLoader::loader(),
                                                             nullptr, templetag::kCatchHorse);
        // The price comes from the quality that SetUp wrote into the template, so this must not
        // run before it.
        if (horse != nullptr) horse->setHorseData(60001);
        return horse;
    }
    GoastLayer* waitingGhost() {
        if (temple() == nullptr) return nullptr;
        auto* ghost = new TempleGhostInMy();
        ghost->senderid = "3003";
        ghost->sendername = "王五";
        TempleManager::getInstance()->addGhostInMyTemple(ghost);
        // Gives up the creator's reference; the manager's list keeps the ghost, and a later row
        // takes it from there.
        ghost->release();
        // The count is set apart from the list and before the notification, so the temple finds
        // both in agreement when it refreshes.
        TempleManager::getInstance()->ghostsInMyTempleCount = 1;
        // This is what makes the open temple build its ghost layer, hence the check for the screen
        // at the top. Rows call this helper while preparing, so the post is not recorded.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiUpdataTemple");
        return dynamic_cast<GoastLayer*>(temple()->getChildByTag(templetag::kGhostLayer));
    }

private:
    static engine::CCNode* findRank() {
        // The ranking is searched for by type among all pop-ups. The children array may be null
        // when the layer is empty, which the loop condition covers.
        engine::CCArray* children = TipManager::getInstance()->getTipLayer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* rank = dynamic_cast<TempleRun_rank*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) {
                return rank;
            }
        }
        return nullptr;
    }

    TempleRun* screen_ = nullptr;
    HorseData* horse_ = nullptr;
    std::string quality_;
};

// Fields in order: name, commands, posts, action and optional preparation. Names become part of
// the test names, so they must be unique and made of letters and digits.
const TempleCommandRow kTempleCommands[] = {
    // ---- Commands ----
    {"RankingButton", {"GetTempleRanks"}, {}, [](TempleCommandsCase& t) {
         ASSERT_NE(t.temple(), nullptr);
         t.temple()->paihang(nullptr);
     }},
    {"GuardiansButton", {"TempleAssistants"}, {}, [](TempleCommandsCase& t) {
         ASSERT_NE(t.temple(), nullptr);
         t.temple()->hufa(nullptr);
     }},
    {"BattleTask", {"CompleteBattleTempleTask 17"}, {}, [](TempleCommandsCase& t) {
         // Kind "0" replaces the "1" from SetUp and leads to the battle command, sent as soon as
         // the dialogue has been carried out.
         templetest::currentTask("0");
         t.manifestAndCarryOut();
     }},
    {"ShakeTask", {"CompleteNormalTempleTask 17"}, {}, [](TempleCommandsCase& t) {
         templetest::currentTask("1");
         // For this kind the dialogue alone sends nothing; the task waits for the device to be
         // shaken.
         t.manifestAndCarryOut();
         engine::AccelerometerDispatcher* accelerometer = engine::AccelerometerDispatcher::sharedAccelerometerDispather();
         // Two readings with a few frames between them make the shake.
         accelerometer->didAccelerate(3, 0, 0, 0);
         t.frames(5);
         accelerometer->didAccelerate(3, 0, 0, 0);
         // Stops at the first command and gives up after 200 frames, so a shake that has no effect
         // fails the row instead of hanging it.
         for (int i = 0; i < 200 && t.sent().commands().empty(); ++i) t.frames();
         // Lets a repeated send show up: a second command in these 60 frames would make the list
         // longer than the one expected text.
         t.frames(60);  // and only once
     }},
    {"GuardianChoice", {"SetAssistant 2 10045"}, {}, [](TempleCommandsCase& t) {
         TempleRun_protect* screen = t.guardians();
         ASSERT_NE(screen, nullptr);
         // The menu's tags count from 1 and the command's places from 0, so tag 3 is sent as place
         // 2.
         auto* third = dynamic_cast<engine::CCMenuItem*>(screen->getMenu()->getChildByTag(3));
         ASSERT_NE(third, nullptr);
         EXPECT_TRUE(screenstest::press(third));
         // The second id does not appear in the command; only the place and the first id are sent.
         screen->sendSetAssistant("10045", "10005");
     }},
    {"RankAwardTaken", {"TakeBelieverRankAward"}, {}, [](TempleCommandsCase& t) {
         TempleRun_rank* rank = t.rankWith(5001, 120);
         ASSERT_NE(rank, nullptr);
         EXPECT_TRUE(screenstest::press(rank->getButton()));
     }},
    {"RankRowFriend", {"AddFriend 4294967297"}, {}, [](TempleCommandsCase& t) {
         // 2 to the power 32 plus 1 is 4294967297. Cut to 32 bits it would become 1, so the
         // expected text shows that the id keeps its full width from the answer to the command.
         TempleRun_rank* rank = t.rankWith((int64_t{1} << 32) + 1, 120);
         ASSERT_NE(rank, nullptr);
         auto* row = screenstest::cellAt<TempleRun_rankContent>(rank->getTable(), 0);
         ASSERT_NE(row, nullptr);
         EXPECT_TRUE(screenstest::press(row->getButton()));
     }},
    {"CaptureByCoin", {"CaptureDefeatedHorse false"}, {}, [](TempleCommandsCase& t) {
         TempleCatchHorse* horse = t.horseOffer();
         ASSERT_NE(horse, nullptr);
         EXPECT_TRUE(screenstest::press(horse->getLeftBtn()));
     }},
    {"CaptureByDollar", {"CaptureDefeatedHorse true"}, {}, [](TempleCommandsCase& t) {
         TempleCatchHorse* horse = t.horseOffer();
         ASSERT_NE(horse, nullptr);
         EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
         // Paying by dollar asks first, so the command goes out only with this answer; paying by
         // coin above needs none.
         EXPECT_TRUE(t.shown().answer(0, Answer::Ok));
     }},
    {"KickGhost", {"KickGhost 3003"}, {},
     [](TempleCommandsCase& t) {
         // The temple and its ghost were set up by the preparation below, so only the kick itself
         // is recorded.
         auto* ghost = dynamic_cast<GoastLayer*>(t.temple()->getChildByTag(templetag::kGhostLayer));
         ASSERT_NE(ghost, nullptr);
         ghost->kickGhost();
     },
     [](TempleCommandsCase& t) {
         ASSERT_NE(t.waitingGhost(), nullptr);
         // The layer runs for 40 frames before it is kicked, as in the other ghost row.
         t.frames(40);
     }},
    // ---- Notifications ----
    {"NoGodStamina", {}, {"UIBuyGodStamina"}, [](TempleCommandsCase& t) {
         // The temple is already open when the row runs; the click must read the stamina at that
         // moment, offer to buy more and send no command.
         templetest::setGodStamina("0");
         ASSERT_NE(t.temple(), nullptr);
         t.temple()->onXianLingClick(nullptr);
     }},
    // The top-up screen the hub switches to asks for its lists on entry: its own commands.
    {"TooLittleDollar", {unsequenced("BoughtVipGifts"), unsequenced("GetSaleList"), "TopUpGoodList"}, {"UIChangeToRecharge"}, [](TempleCommandsCase& t) {
         // One below the price of 80. The box answered below is therefore the top-up question, not
         // the purchase.
         PersonManager::getInstance()->getPerson()->dollar = "79";
         TempleCatchHorse* horse = t.horseOffer();
         ASSERT_NE(horse, nullptr);
         EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
         EXPECT_TRUE(t.shown().answer(0, Answer::Ok));
     }},
    // The shop the hub switches to asks for its lists on entry: its own commands, not the
    // temple's.
    {"NoCandidate", {unsequenced("BoughtVipGifts"), unsequenced("GetSaleList")}, {"uiChangePanel"}, [](TempleCommandsCase& t) {
         TempleRun_protect* screen = t.guardians();
         ASSERT_NE(screen, nullptr);
         engine::CCArray* companions = PersonManager::getInstance()->getPerson()->getNpcList();
         for (unsigned int i = 0; companions != nullptr && i < companions->count(); ++i) {
             // Gives every companion a place, numbered from 1, which leaves none to choose from.
             // Confirming must then send the player to the shop.
             static_cast<NPC*>(companions->objectAtIndex(i))->position = std::to_string(i + 1);
         }
         auto* panel = TempleTeamPanel::create();
         panel->initView();
         screen->addChild(panel, templetag::kTeamPanelZ);
         // Holds a reference across the call, so the panel stays alive until onConfirm has
         // returned even if it takes itself off the screen.
         panel->retain();
         panel->onConfirm(nullptr);
         panel->release();
     }},
    {"AwardClosedWithLevelUp", {}, {"UIUpdateFightResult"}, [](TempleCommandsCase&) {
         // Both flags are needed: the held-back level-up is released only by an award that closes
         // while the temple flag is up.
         GameInfo::getInstance()->setLevelUpAward1(true);
         GameInfo::getInstance()->setTempleActionPlaying(true);
         auto* one = screenkit::openPopup<TempleAwardOne>("TempleAwardOne", TempleAwardOneLoader::loader(), nullptr,
                                                          templetag::kAwardOne);
         ASSERT_NE(one, nullptr);
         one->close();
     }},
    {"GhostAnswerClosed", {}, {"uiUpdataTemple"},
     [](TempleCommandsCase& t) {
         auto* kick = new KickGhosts();
         // The ghost that the preparation put in the manager's list; the answer has to refer to
         // the same one that was kicked.
         kick->setGhost(static_cast<TempleGhostInMy*>(TempleManager::getInstance()->getGhostsInMyTemple()->objectAtIndex(0)));
         kick->merit = "15";
         kick->believer = "30";
         // The answer's box closed within two seconds, while the layer is still leaving.
         engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiKickGhost", kick);
         // The answer is released before its box is closed, so closing must not depend on the
         // reference held here.
         kick->release();
         ASSERT_EQ(t.shown().boxes().size(), 1u);
         EXPECT_TRUE(t.shown().answer(0, Answer::Close));
     },
     [](TempleCommandsCase& t) {
         GoastLayer* ghost = t.waitingGhost();
         ASSERT_NE(ghost, nullptr);
         t.frames(40);
         ghost->kickGhost();
         // Discards the kick command, which has a row of its own; this row is about the
         // notification after the answer.
         t.sent().take();
         screenstest::hideWaitIndicator();
     }},
};

TEST_P(TempleCommandsCase, SendsAndPostsExactlyItsTexts) {
    const TempleCommandRow& row = GetParam();
    // Opened before anything is recorded, so the screen's own entry requests are not charged to
    // the row.
    ASSERT_NE(temple(), nullptr);
    if (row.prepare) row.prepare(*this);
    // An ASSERT inside a row's function leaves only that function, so the failure has to be picked
    // up here, and again after the action.
    if (HasFatalFailure()) return;
    commands().take();
    // Created after the preparation, so notifications such as the refresh that brings up a ghost
    // are not counted.
    modeltest::NotificationRecorder posts(kPostNames);
    row.act(*this);
    if (HasFatalFailure()) return;
    // Compares the whole list: a missing, extra or reordered command fails the row.
    EXPECT_EQ(commands().take(), row.sent);
    std::vector<std::string> names;
    for (const modeltest::NotificationRecorder::Entry& entry : posts.entries()) names.push_back(entry.name);
    EXPECT_EQ(names, row.posted);
    // The name alone does not say where the player is sent, so the panel number carried by the
    // notification is checked as well.
    if (row.posted == std::vector<std::string>{"uiChangePanel"}) {
        auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->getValue(), 6);
    }
}

// The table covers every command word and every post of the temple screens.
TEST(TempleCommandsTable, CoversEveryCommandWordAndPost) {
    std::set<std::string> words;
    std::set<std::string> postNames;
    for (const TempleCommandRow& row : kTempleCommands) {
        for (const std::string& post : row.posted) postNames.insert(post);
        // Keeps the word before the first space: "SetAssistant 2 10045" gives "SetAssistant". For
        // a text without a space find returns npos, and substr then takes the whole text.
        for (const std::string& text : row.sent) words.insert(text.substr(0, text.find(' ')));
    }
    for (const char* word : {"GetTempleRanks", "TempleAssistants", "CompleteBattleTempleTask", "CompleteNormalTempleTask",
                             "SetAssistant", "TakeBelieverRankAward", "AddFriend", "CaptureDefeatedHorse", "KickGhost"}) {
        // Checks presence only, so words that other screens send, such as the shop's list
        // requests, may also be in the set. The notifications below are compared as equal sets
        // instead.
        EXPECT_EQ(words.count(word), 1u) << word;
    }
    // "UIShowNPCInfo" (a candidate's portrait on the guardians' choice panel) needs a companion
    // with a line-up relation, which the sample tables give none; it is recorded in every row,
    // so no row may post it.
    std::set<std::string> expected(kPostNames.begin(), kPostNames.end());
    expected.erase("UIShowNPCInfo");
    EXPECT_EQ(postNames, expected);
}

// Uses the row's name in place of a running number, so a failure names its scenario and rows can
// be reordered freely.
INSTANTIATE_TEST_SUITE_P(Temple, TempleCommandsCase, ::testing::ValuesIn(kTempleCommands),
                         [](const ::testing::TestParamInfo<TempleCommandRow>& info) { return info.param.name; });

}  // namespace
