// The adventure screens against a lying server: absent records, indices out of range, huge
// counts, award texts of no known kind and objects of the wrong class; never a crash, a hang
// or unbounded memory.  And their lifetime: opened and closed twenty times, nothing stays.
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/Tianyuan/TianyuanInfo.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using adventuretest::AdventureFixture;

class AdventureLyingServer : public AdventureFixture {};

TEST_F(AdventureLyingServer, HugeAndOddStatusesLeaveThePagesWhole) {
    AdventrueScrollPanel* holder = openHolder();
    ASSERT_NE(holder, nullptr);
    // Many more taken flags than award rows, and a thousand newcomer days with awards of no
    // kind the client knows and counts past any purse.
    adventuretest::deliver("LevelAchievementStatus", adventuretest::levelStatus(std::vector<bool>(5000, false)));
    std::vector<adventuretest::Day> days;
    for (int i = 0; i < 1000; ++i)
        days.push_back({i, false, i % 2 == 0, {{6, 1, 2147483647}, {7, 99999999, -5}, {110, 0, 0}}});
    adventuretest::deliver("DataGetNewcomerAwardList", adventuretest::newcomerAwards(-1, days));
    holder->showPage(21);
    step(2);
    auto* newcomer = page<NoviceWelfarePanel>(21);
    ASSERT_NE(newcomer, nullptr);
    auto* first = screenstest::cellAt<NoviceWelfareCell>(newcomer->tableLayer(), 0);
    ASSERT_NE(first, nullptr);
    // An award text that builds nothing hides its slot.
    for (int slot = 0; slot < NoviceWelfareCell::kSlots; ++slot) {
        engine::CCNode* node = first->awardNode()->getChildByTag(slot);
        ASSERT_NE(node, nullptr);
    }
    // Worship with ten thousand awards: as many as there are slots, the rest logged.
    std::vector<adventuretest::AwardSpec> awards(10000, {7, 40005, 1});
    adventuretest::deliver("GetFenbaoStatus", adventuretest::fenbaoStatus(-2147483647, 2147483647, true, awards));
    auto* worship = page<BaiShenLayer>(19);
    ASSERT_NE(worship, nullptr);
    EXPECT_TRUE(worship->isVisible());
    // A status notification without its array, or with another object.
    post("UIGetFenbaoStatus");
    post("UIGetFenbaoStatus", engine::CCString::create("x"));
    EXPECT_EQ(worship->awards(), nullptr);
    // The peach clock at the ends of its range.
    for (int64_t time : {static_cast<int64_t>(-2147483647) - 1, static_cast<int64_t>(2147483647), static_cast<int64_t>(0)}) {
        adventuretest::deliver("DataTodayPeachStatus", adventuretest::peachStatus(false, false, time));
        EXPECT_EQ(page<PeachPanel>(18)->clock(), time);
    }
    adventuretest::deliver("EatDailyPeach", adventuretest::eatPeach(adventuretest::peachStatus(true, true, 0), -1, -2147483647));
    post("UIUpdataEatPeach", engine::CCString::create("not a number"));
    step(2);
}

TEST_F(AdventureLyingServer, FateSetsTheTableLacksAndTapsOutOfRangeChangeNothing) {
    TianyuanLayer* layer = adventuretest::openFate();
    ASSERT_NE(layer, nullptr);
    std::vector<adventuretest::Fate> sets;
    for (int64_t id = 0; id < 2000; ++id) sets.push_back({id * 7919, id % 3 == 0, id % 2 == 0, std::vector<int64_t>(40, id)});
    adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::fateStatus(sets));
    const int count = layer->entryCount();
    EXPECT_EQ(count, static_cast<int>(TaskManager::getInstance()->getTianyuanList()->count()))
        << "one row per table set, whatever the server lists";
    // Row taps of indices the list has not: nothing opens, nothing breaks.
    for (const char* tag : {"-5", "99999", "2147483647"}) {
        SCOPED_TRACE(tag);
        engine::CCString* text = engine::CCString::create(tag);
        text->retain();  // the reference a row adds for the list
        post(TianyuanCell::kShowInfo, text);
        EXPECT_EQ(layer->infoPanel(), nullptr);
        EXPECT_FLOAT_EQ(layer->contentHeight(), std::max(700.0f, 152.0f * count));
    }
    // The entry panel given something that is no set keeps what it showed.
    layer->setCurrentTag(0);
    layer->setInfoShown(true);
    layer->showInfoByIndex(0);
    ASSERT_NE(layer->infoPanel(), nullptr);
    layer->infoPanel()->updateCell(engine::CCString::create("set"));
    EXPECT_EQ(layer->infoPanel()->entry(), nullptr);
}

TEST_F(AdventureLyingServer, OpenedAndClosedTwentyTimesNothingStays) {
    // One round first: the scene files read once a process, the tables and the model's lists.
    auto round = [this] {
        ASSERT_NE(openHolder(), nullptr);
        adventuretest::deliver("DataGetNewcomerAwardList", adventuretest::sampleNewcomerAwards());
        adventuretest::deliver("GetFenbaoStatus", adventuretest::sampleFenbao());
        adventuretest::deliver("DataTodayPeachStatus", adventuretest::samplePeachStatus());
        step();
        leaveHolder();
        TianyuanLayer* fate = adventuretest::openFate();
        ASSERT_NE(fate, nullptr);
        adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::sampleFates());
        fate->setCurrentTag(1);
        fate->setInfoShown(true);
        fate->showInfoByIndex(1);
        step();
        fate->closeLayer(nullptr);
        step(2);
    };
    round();
    const int64_t baseline = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        round();
    }
    EXPECT_EQ(engine::CCObject::liveObjectCount(), baseline);
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_chengjiu_001.png"), nullptr)
        << "the fate sheet goes with the pop-up";
}

}  // namespace
