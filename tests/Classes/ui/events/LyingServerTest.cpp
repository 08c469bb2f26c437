// The event pages against replies a sound server would not send: huge and negative figures,
// bodies that do not parse, more entries than the rows they name, objects of the wrong type
// and very long lists.  Each is shown within bounds or refused; nothing crashes.
#include <climits>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/ui/kit/Countdown.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using eventstest::AwardSpec;
using eventstest::EventsFixture;

class LyingServer : public EventsFixture {
protected:
    // Passes the bytes on as they are, without a message to encode them, so a body that cannot be
    // parsed reaches the handler. The frame afterwards lets the pages act on whatever was taken
    // in.
    void deliverBytes(const char* name, const std::string& bytes) {
        controllerprobe::dispatch(name, bytes.data(), bytes.size());
        step();
    }
};

// Takes the limits of int and int64 through the three pages that compute with them: the award
// list, the treasure countdown and the bowl.
TEST_F(LyingServer, HugeAndNegativeFiguresShowWithinBounds) {
    ASSERT_NE(openHub(), nullptr);
    hub()->showPage(16);
    step();
    auto* list = page<ChongzhiAwardPanel>(16);
    ASSERT_NE(list, nullptr);
    // The time left is INT_MAX and the total INT_MIN. The first tier's target is INT_MAX, which
    // that total cannot reach; the second tier's is INT_MIN, which it just meets.
    eventstest::deliver("TopUpAwardList", eventstest::topUpAwardList(INT_MAX, INT_MIN,
                                                                     {{INT_MAX, false, {{7, 40002, INT_MAX}}},
                                                                      {INT_MIN, false, {{2, -1, -5}}}}));
    step();
    auto* first = screenstest::cellAt<ChongzhiAwardCell>(list->tableLayer(), 0);
    auto* second = screenstest::cellAt<ChongzhiAwardCell>(list->tableLayer(), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->canTake());
    EXPECT_TRUE(second->canTake()) << "any total reaches a negative target; the server decides";
    // Large counts are shown in units of ten thousand by whole division: 2147483647 becomes
    // 214748.
    EXPECT_EQ(std::string(first->awardCount(0)->getString()),
              screenstest::Boxes::toastText(455, INT_MAX / 10000));
    EXPECT_LE(std::string(list->timeLabel()->getString()).size(), 99u);

    // The treasure event's time is 64-bit: the largest days the label shows, the least zeros.
    hub()->showPage(13);
    auto* treasure = page<ShopXianbao>(13);
    ASSERT_NE(treasure, nullptr);
    eventstest::deliver("DataGetTreasureAwardsList", eventstest::treasureAwards(INT64_MAX, {}));
    EXPECT_LE(std::string(treasure->timeLabel()->getString()).size(), 99u);
    eventstest::deliver("DataGetTreasureAwardsList", eventstest::treasureAwards(INT64_MIN, {}));
    // A time below zero is shown as zero, in the same form as a countdown that has run out.
    EXPECT_EQ(std::string(treasure->timeLabel()->getString()),
              screenkit::Countdown::format(0, screenkit::Countdown::Form::Days));

    // A bowl above its top level, a negative top and win: the view draws, no roll outlives it.
    hub()->showPage(14);
    auto* bowl = page<TreasureBowlPanel>(14);
    ASSERT_NE(bowl, nullptr);
    eventstest::deliver("DataJubaopenStatus", eventstest::jubaopenStatus(INT_MAX, INT_MIN, INT_MIN, -3));
    EXPECT_TRUE(bowl->topLevelLabel()->isVisible());
    eventstest::deliver("DataLevelUpJubaopen",
                        eventstest::levelUpJubaopen(eventstest::jubaopenStatus(1, 1, 1, 2), INT_MIN));
    // The limit of 300 frames turns a roll that never ends into a failed check instead of a test
    // that hangs.
    for (int frame = 0; frame < 300 && bowl->isRolling(); ++frame) step();
    EXPECT_FALSE(bowl->isRolling());
    // The result comes some frames after the roll stops, so it gets 40 more before it must be
    // settled.
    step(40);
    EXPECT_FALSE(bowl->isResultPending());
}

TEST_F(LyingServer, BodiesThatDoNotParseChangeNothing) {
    ASSERT_NE(openHub(), nullptr);
    // A good list goes in first, so there is something to lose if a bad body were to clear it.
    eventstest::deliver("TopUpAwardList", eventstest::sampleTopUpAwards());
    step();
    const unsigned rows = person()->topUpAwardList->count();
    const char* const names[] = {"TopUpAwardList",      "TakeTopUpAward",      "GetConsumptionAwardList",
                                 "DataGetVIPShopItems", "MonthVipStatus",      "DataGetTreasureAwardsList",
                                 "DataJubaopenStatus",  "DataLevelUpJubaopen", "CollectionAchievementStatus"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The length is given because the text is not plain characters: 5 bytes, 8 more for the
        // word and its space, and the closing zero make 14.
        deliverBytes(name, std::string("\xff\xff\xff\xff\x0f garbage", 14));
        deliverBytes(name, std::string());
    }
    EXPECT_EQ(person()->topUpAwardList->count(), rows);
    // The bowl's level-up reply is among the names, and a body that was refused must not start a
    // roll.
    EXPECT_FALSE(page<TreasureBowlPanel>(14)->isRolling());
}

TEST_F(LyingServer, MoreEntriesThanRowsAreCutAndAbsentRowsNamedAreSkipped) {
    ASSERT_NE(openHub(), nullptr);
    // Forty entries meet a table of six rows, so 34 of them have no row to go to.
    std::vector<eventstest::Achievement> many(40, {1, 1, false});
    enginetest::LogCapture log;
    eventstest::deliver("CollectionAchievementStatus", eventstest::collectionStatus(3600, many));
    step();
    EXPECT_EQ(person()->collectionStatusList->count(), 6u) << "the table's rows, no more";
    // The same for a claim's reply, with 500 taken flags, far more than there are tiers to mark.
    eventstest::deliver("TakeTopUpAward", eventstest::takeTopUpAward(std::vector<bool>(500, true), {}));
    step();
    EXPECT_GE(log.count("were cut"), 1u);
}

TEST_F(LyingServer, ObjectsOfTheWrongTypeAreReadAsNothing) {
    ASSERT_NE(openHub(), nullptr);
    auto* bowl = page<TreasureBowlPanel>(14);
    ASSERT_NE(bowl, nullptr);
    // Three ways to be wrong: another type, a string, and no object at all. None may be taken as
    // the order to roll.
    post("UIUpdateTreasureBowl", engine::CCInteger::create(1));
    post("UIUpdateTreasureBowl", engine::CCString::create("roll"));
    post("UIUpdateTreasureBowl");
    EXPECT_FALSE(bowl->isRolling());
    auto* vip = page<VIPShopPanel>(12);
    ASSERT_NE(vip, nullptr);
    // A row given another record keeps no item and sends nothing.
    auto* row = VIPShopCell::create();
    // The cell must check the record's type before keeping it. Without an item, the press that
    // follows has nothing to buy and sends no command.
    row->updateCell(engine::CCString::create("item"));
    EXPECT_EQ(row->item(), nullptr);
    row->onLingqu(nullptr);
    commands().expectNothingSent();
}

TEST_F(LyingServer, AVeryLongListBuildsOnlyTheRowsInView) {
    ASSERT_NE(openHub(), nullptr);
    hub()->showPage(16);
    step();
    auto* list = page<ChongzhiAwardPanel>(16);
    ASSERT_NE(list, nullptr);
    std::vector<eventstest::Tier> tiers(5000, {100, false, {{7, 40002, 1}}});
    // The build count runs on through the whole test program, so only the difference from here on
    // says anything about this list.
    const int built = ToolkitRegistry::buildCount(41);
    eventstest::deliver("TopUpAwardList", eventstest::topUpAwardList(3600, 0, tiers));
    step();
    // The table knows all 5000 rows, while the next check allows six new cells at most; building
    // one for every tier would make the cost grow with the reply.
    EXPECT_EQ(list->tableLayer()->getCellCount(), 5000);
    EXPECT_LE(ToolkitRegistry::buildCount(41) - built, 6);
}

}  // namespace
