// The adventure screens' commands as one table: each row's action, the exact texts it sends
// and whether they leave before the login (unsequenced) or wait for it.
#include <functional>

#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "engine/base/CCArray.h"
#include "extensions/controls/CCControlButton.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"

namespace {

using screenstest::unsequenced;

using adventuretest::AdventureFixture;

// The helper is public because the table's lambdas reach it through a reference to this class,
// from inside a test class derived from it.
class AdventureCommands : public AdventureFixture {
public:
    template <class T>
    T* shown(int kind) {
        // Rows that open the fate collection go to the main interface first, so the holder may be
        // gone by the time a later row, or a second run, needs a page.
        if (holder() == nullptr) {
            screenstest::switchTo(PanelType_Adventrue);
            screenstest::hideWaitIndicator();
        }
        holder()->showPage(kind);
        // Lets a frame pass before the page is looked up. The result is null when the page of that
        // kind is not a T.
        step();
        return page<T>(kind);
    }
};

// One line of the table. The texts are compared whole and in order, so an extra, missing or
// reordered command fails the row.
struct CommandRow {
    const char* what;
    std::vector<std::string> texts;
    bool unsequenced;
    // Brings the screen to where the action is one tap (not timed).
    std::function<void(AdventureCommands&)> prepare;
    // Runs once for an unsequenced row and twice for a sequenced one: first after the login, then
    // as before it. It must therefore work again after a second prepare.
    std::function<void(AdventureCommands&)> action;
};

// For rows whose action needs nothing set up beforehand.
void nothing(AdventureCommands&) {}

TEST_F(AdventureCommands, EachCommandGoesOutAsTheTableSays) {
    person()->level = "30";
    // Both levels lie below the player's 30, and the two rows match the two flags delivered to the
    // level award page further down.
    adventuretest::seedLevelAwards({"10", "20"});
    const std::vector<CommandRow> rows = {
        {"the holder's entry: its pages' statuses, then its own two",
         {unsequenced("TodayPeachStatus"), unsequenced("GetFenbaoStatus"), unsequenced("GetNewcomerAwardList"),
          unsequenced("GetLevelAchievementStatus")},
         true,
         [](AdventureCommands& t) {
             // The first row must start without a holder, since its texts are those sent when the
             // holder is entered. Its action opens the holder again for the rows after it.
             t.leaveHolderForTest();
             // The holder left goes with the frame's pool.
             t.stepForTest();
         },
         [](AdventureCommands&) { screenstest::switchTo(PanelType_Adventrue); }},
        {"the level award request", {unsequenced("GetLevelAchievementStatus")}, true, &nothing,
         [](AdventureCommands& t) { t.post(VipLingPanel::kStatusRequest); }},
        // Through the touch dispatcher: first of the taps, before a refused send leaves a box up.
        {"the peach", {"EatDailyPeach"}, false,
         [](AdventureCommands& t) {
             t.shown<PeachPanel>(18);
             // The eat button is hidden until a period opens, so a status has to arrive before
             // there is anything to tap.
             adventuretest::deliver("DataTodayPeachStatus", adventuretest::samplePeachStatus());
         },
         [](AdventureCommands& t) { screenstest::tapNode(t.page<PeachPanel>(18)->eatButton()); }},
        {"a level award's take", {"TakeLevelAchievementAward 1"}, false,
         [](AdventureCommands& t) {
             t.shown<VipLingPanel>(20);
             adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus({true, false}));
             t.stepForTest();
         },
         [](AdventureCommands& t) {
             // The cell is looked up at action time, after the reply and a frame. A failing ASSERT
             // leaves only this lambda; the loop goes on and the text comparison then fails too.
             auto* cell = screenstest::cellAt<VipLingCell>(t.page<VipLingPanel>(20)->tableLayer(), 0);
             ASSERT_NE(cell, nullptr);
             ASSERT_TRUE(screenstest::press(cell->takeButton()));
         }},
        {"a newcomer day's take", {"TakeNewcomerAward 3"}, false,
         [](AdventureCommands& t) {
             t.shown<NoviceWelfarePanel>(21);
             // The only entry is day 3, not taken and takeable, so it lands in cell 0 while the
             // command carries the day: cell 0 sends "TakeNewcomerAward 3".
             adventuretest::deliver("DataGetNewcomerAwardList",
                                    adventuretest::newcomerAwards(3, {{3, false, true, {{7, 40001, 1}}}}));
             t.stepForTest();
         },
         [](AdventureCommands& t) {
             auto* cell = screenstest::cellAt<NoviceWelfareCell>(t.page<NoviceWelfarePanel>(21)->tableLayer(), 0);
             ASSERT_NE(cell, nullptr);
             ASSERT_TRUE(screenstest::press(cell->takeButton()));
         }},
        {"the worship", {"TryFenbao"}, false,
         [](AdventureCommands& t) {
             t.shown<BaiShenLayer>(19);
             adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(3, 1, true, {}));
         },
         [](AdventureCommands& t) { ASSERT_TRUE(screenstest::press(t.page<BaiShenLayer>(19)->worshipButton())); }},
        {"the fate collection's entry", {"GetTianYuanList"}, false, &nothing,
         [](AdventureCommands&) { adventuretest::openFate(); }},
        {"a fate set's take", {"TakeTianYuanAward 2"}, false,
         [](AdventureCommands&) {
             // Opens nothing itself: it relies on the row before having left the fate collection
             // on top, so these two rows must keep their order.
             adventuretest::deliver("DataTianYuanCollectStatus",
                                    adventuretest::fateStatus({{2, false, true, {10003, 10004, 10005}}}));
         },
         [](AdventureCommands&) {
             auto* layer = screenstest::topPopup<TianyuanLayer>();
             ASSERT_NE(layer, nullptr);
             auto* row = dynamic_cast<TianyuanCell*>(layer->container()->getChildByTag(0));
             ASSERT_NE(row, nullptr);
             ASSERT_TRUE(screenstest::press(row->takeButton()));
         }},
    };
    ASSERT_NE(openHolder(), nullptr);
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.what);
        row.prepare(*this);
        screenstest::hideWaitIndicator();
        // An unsequenced row is checked only in the state before the login, where its texts must
        // still leave.
        if (row.unsequenced) {
            EXPECT_EQ(adventuretest::unsequencedSentBy(commands(), [&] { row.action(*this); }), row.texts);
            continue;
        }
        // Preparing may itself send commands, such as a page's status query; they are dropped so
        // that only the action's texts are compared.
        commands().take();
        row.action(*this);
        EXPECT_EQ(commands().take(), row.texts);
        screenstest::hideWaitIndicator();
        // Before the login the same tap sends nothing: a sequenced command waits for it.
        row.prepare(*this);
        // Prepared afresh because the first action may have changed the screen, and a button that
        // no longer answers would also send nothing.
        screenstest::hideWaitIndicator();
        EXPECT_TRUE(adventuretest::unsequencedSentBy(commands(), [&] { row.action(*this); }).empty());
    }
}

TEST_F(AdventureCommands, ASetIdThatIsNoNumberSendsNothing) {
    TianyuanLayer* layer = adventuretest::openFate();
    ASSERT_NE(layer, nullptr);
    // The set is delivered as takeable, so a refusal for an unfinished set cannot be what keeps
    // the commands silent below.
    adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::fateStatus({{2, false, true, {}}}));
    auto* row = dynamic_cast<TianyuanCell*>(layer->container()->getChildByTag(0));
    ASSERT_NE(row, nullptr);
    TianyuanCollectData* set = row->set();
    ASSERT_NE(set, nullptr);
    // A copy, because the loop overwrites the id in the shared table row.
    const std::string id = set->id;
    // Two ids that would add to the command's text, an empty one, one whose leading digit a
    // lenient parser would read as 2, and a full-width digit that is not ASCII.
    for (const char* bad : {"2 7", "2;x", "", "2x", "２"}) {
        SCOPED_TRACE(bad);
        set->id = bad;
        commands().take();
        // The press itself must succeed, so the silence checked next comes from the handler and
        // not from a button that was never hit.
        ASSERT_TRUE(screenstest::press(row->takeButton()));
        commands().expectNothingSent();
    }
    set->id = id;
}

}  // namespace
