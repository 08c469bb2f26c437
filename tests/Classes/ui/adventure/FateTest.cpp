// The fate collection: its way in and its query, the rows' three states (and a reused row that
// can take again), the take and its refusal, the layout with the entry panel closed and open,
// the saved offset, the entry panel's companions and awards and its buttons by tag, an index
// beyond the list, and the row tap's extra reference.
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/Tianyuan/TianyuanInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using adventuretest::AdventureFixture;
using adventuretest::Fate;

bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class FateCollection : public AdventureFixture {
protected:
    TianyuanLayer* open() {
        TianyuanLayer* layer = adventuretest::openFate();
        commands().take();
        return layer;
    }
    // Keeps the first `count` sets of the table.
    static void keepSets(unsigned count) {
        engine::CCArray* list = TaskManager::getInstance()->getTianyuanList();
        while (list != nullptr && list->count() > count) list->removeObjectAtIndex(list->count() - 1);
    }
    static TianyuanCollectData* set(unsigned i) {
        return static_cast<TianyuanCollectData*>(
            TaskManager::getInstance()->getTianyuanList()->objectAtIndex(i));
    }
    static TianyuanCell* row(TianyuanLayer* layer, int i) {
        return dynamic_cast<TianyuanCell*>(layer->container()->getChildByTag(i));
    }
    // A row tap as the row posts it.
    static void tapRow(TianyuanLayer* layer, int i) {
        row(layer, i)->onRowTouched(row(layer, i)->touchArea());
    }
    // The sample's status with every set still to collect, in table order.
    void deliverPlain(unsigned count) {
        std::vector<Fate> sets;
        for (unsigned i = 0; i < count; ++i)
            sets.push_back(
                {static_cast<int64_t>(set(i)->id.empty() ? 0 : std::stoll(set(i)->id)), false, false, {}});
        adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::fateStatus(sets));
    }
};

TEST_F(FateCollection, EveryOpeningAsksForTheListAndTheFirstAnswerShowsTheTop) {
    // The companions' heads, as the login screen loads them.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "image/element/character/renwuHead.plist");
    TianyuanLayer* layer = adventuretest::openFate();
    ASSERT_NE(layer, nullptr);
    commands().expectSent({"GetTianYuanList"});
    adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::sampleFates());
    EXPECT_EQ(layer->entryCount(), 10);
    EXPECT_FLOAT_EQ(layer->scrollView()->getContentOffset().y, layer->scrollView()->minContainerOffset().y);
    // Every row pictures its set by its first companion's head, none by an empty sprite.
    for (int i = 0; i < 10; ++i) {
        TianyuanCell* cell = row(layer, i);
        ASSERT_NE(cell, nullptr);
        Character* first = PersonManager::getInstance()->getNpcData(cell->set()->Npc1);
        ASSERT_NE(first, nullptr) << cell->set()->Npc1;
        EXPECT_TRUE(adventuretest::showsFrame(cell->portrait(), (first->code + "_b.png").c_str()))
            << cell->set()->name;
    }
    layer->closeLayer(nullptr);
    ASSERT_NE(adventuretest::openFate(), nullptr);
    commands().expectSent({"GetTianYuanList"});
}

TEST_F(FateCollection, RowsShowTakenTakeableAndLockedSets) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    keepSets(3);
    // Set 1 taken, set 2 takeable with two of two, set 3 two of its eight.
    adventuretest::deliver("DataTianYuanCollectStatus",
                           adventuretest::fateStatus({{1, true, false, {10001, 10002}},
                                                      {2, false, true, {10003, 10004, 10005}},
                                                      {3, false, false, {10001, 10002}}}));
    // The sort puts the takeable first, the taken last.
    ASSERT_EQ(set(0)->id, "2");
    ASSERT_EQ(set(2)->id, "1");
    TianyuanCell* takeable = row(layer, 0);
    TianyuanCell* locked = row(layer, 1);
    TianyuanCell* taken = row(layer, 2);
    ASSERT_NE(takeable, nullptr);
    EXPECT_STREQ(takeable->countLabel()->getString(), "3/3");
    EXPECT_TRUE(sameColour(takeable->countLabel()->getColor(), {97, 237, 0}));
    EXPECT_STREQ(takeable->rowFrameFile(), "image/ui/common/disable/bg_001.png");
    EXPECT_TRUE(adventuretest::buttonShows(takeable->takeButton(), "bt_normal_005.png", "bt_down_005.png"));
    EXPECT_STREQ(locked->countLabel()->getString(), "2/8");
    EXPECT_TRUE(sameColour(locked->countLabel()->getColor(), {252, 90, 54}));
    EXPECT_STREQ(locked->rowFrameFile(), "image/ui/common/disable/bg_011.png");
    EXPECT_TRUE(adventuretest::buttonShows(locked->takeButton(), "bt_disable_005.png", "bt_disable_005.png"));
    // The caption greys with its button: "领奖" at 2/8 must not read as ready.
    EXPECT_TRUE(sameColour(takeable->caption()->getColor(), {255, 233, 155}));
    EXPECT_TRUE(sameColour(locked->caption()->getColor(), {207, 207, 207}));
    EXPECT_TRUE(taken->takenMark()->isVisible());
    EXPECT_FALSE(taken->takeButton()->isVisible());
    EXPECT_TRUE(sameColour(taken->countLabel()->getColor(), {33, 33, 33}));
    // The green and red counts lie on mid-bright plates: each wears a dark rim.
    for (TianyuanCell* cell : {takeable, locked, taken}) {
        EXPECT_TRUE(cell->countLabel()->isStrokeEnabled());
        EXPECT_TRUE(sameColour(cell->countLabel()->getStrokeColor(), {40, 24, 8}));
    }
    EXPECT_STREQ(taken->nameLabel()->getString(), set(2)->name.c_str());

    // The take and the refusal.
    ASSERT_TRUE(screenstest::press(takeable->takeButton()));
    commands().expectSent({"TakeTianYuanAward 2"});
    ASSERT_TRUE(screenstest::press(locked->takeButton()));
    commands().expectNothingSent();
    boxes().expectToast(505);

    // A row refilled with a set that can now be taken shows the look that can act again.
    locked->updateCell(set(0));
    EXPECT_TRUE(adventuretest::buttonShows(locked->takeButton(), "bt_normal_005.png", "bt_down_005.png"));
    EXPECT_TRUE(sameColour(locked->caption()->getColor(), {255, 233, 155}));
    // Full counts but the server not allowing it: the colour follows the counts, the button
    // the server.
    set(1)->ownedNpcCount = set(1)->needNpcCount;
    set(1)->canTakeAward = false;
    set(1)->hasTakenAward = false;
    locked->updateCell(set(1));
    EXPECT_TRUE(sameColour(locked->countLabel()->getColor(), {97, 237, 0}));
    EXPECT_TRUE(adventuretest::buttonShows(locked->takeButton(), "bt_disable_005.png", "bt_disable_005.png"));
    EXPECT_TRUE(sameColour(locked->caption()->getColor(), {207, 207, 207}));
}

TEST_F(FateCollection, ThreeRowsFillTheMinimumHeight) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    keepSets(3);
    deliverPlain(3);
    EXPECT_FLOAT_EQ(layer->contentHeight(), 700);
    EXPECT_FLOAT_EQ(row(layer, 0)->getPositionY(), 624);
    EXPECT_FLOAT_EQ(row(layer, 1)->getPositionY(), 472);
    EXPECT_FLOAT_EQ(row(layer, 2)->getPositionY(), 320);
}

TEST_F(FateCollection, TenRowsOpenUnderRowTwoAndTappingItAgainRestoresTheOffset) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    deliverPlain(10);
    EXPECT_FLOAT_EQ(layer->contentHeight(), 1520);
    const engine::CCPoint before = layer->scrollView()->getContentOffset();
    tapRow(layer, 2);
    EXPECT_TRUE(layer->isInfoShown());
    EXPECT_EQ(layer->getCurrentTag(), 2);
    EXPECT_FLOAT_EQ(layer->contentHeight(), 1992);
    for (int i = 0; i < 10; ++i) {
        const float expected = 1992 - i * 152 - 76 - (i > 2 ? 472 : 0);
        EXPECT_FLOAT_EQ(row(layer, i)->getPositionY(), expected) << i;
        EXPECT_EQ(row(layer, i)->selectFrame()->isVisible(), i == 2) << i;
    }
    TianyuanInfo* info = layer->infoPanel();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FLOAT_EQ(info->getPositionY(), 1310);
    EXPECT_EQ(info->entry(), set(2));
    // Row 2 at the top of the view.
    const engine::CCPoint lowest = layer->scrollView()->minContainerOffset();
    EXPECT_FLOAT_EQ(layer->scrollView()->getContentOffset().y, lowest.y + 2 * 152);

    tapRow(layer, 2);
    EXPECT_FALSE(layer->isInfoShown());
    EXPECT_FALSE(info->isVisible());
    EXPECT_FLOAT_EQ(layer->contentHeight(), 1520);
    EXPECT_FLOAT_EQ(layer->scrollView()->getContentOffset().y, before.y);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(row(layer, i)->selectFrame()->isVisible()) << i;
}

TEST_F(FateCollection, AnotherRowMovesThePanelAndAReSortShowsTheSameIndex) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    deliverPlain(10);
    tapRow(layer, 2);
    tapRow(layer, 5);
    EXPECT_TRUE(layer->isInfoShown());
    EXPECT_FLOAT_EQ(layer->infoPanel()->getPositionY(), 1992 - 5 * 152 - 152 - 236 + 10);
    EXPECT_EQ(layer->infoPanel()->entry(), set(5));
    // A take re-sorts: the panel shows whatever set is now fifth.
    TianyuanCollectData* fifth = set(5);
    adventuretest::deliver("DataTianYuanCollectStatus",
                           adventuretest::fateStatus({{std::stoll(fifth->id), false, true, {}}}));
    EXPECT_EQ(set(0), fifth) << "the takeable set sorts first";
    EXPECT_TRUE(layer->isInfoShown());
    EXPECT_EQ(layer->infoPanel()->entry(), set(5));
}

TEST_F(FateCollection, AnIndexBeyondTheListIsIgnoredWithOneLine) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    deliverPlain(10);
    tapRow(layer, 9);
    keepSets(4);
    enginetest::LogCapture log;
    adventuretest::deliver("DataTianYuanCollectStatus", adventuretest::fateStatus({}));
    EXPECT_EQ(log.count("TianyuanLayer: no entry 9 of 4, the panel stays closed"), 1u);
    EXPECT_EQ(layer->infoPanel(), nullptr) << "no panel is made for it";
    EXPECT_FLOAT_EQ(layer->contentHeight(), 700);
    // Objects that are not a text are ignored.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(TianyuanCell::kShowInfo,
                                                                               layer);
    EXPECT_EQ(layer->getCurrentTag(), 9);
}

TEST_F(FateCollection, TheRowTapsExtraReferenceIsReleasedByTheList) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    deliverPlain(10);
    engine::CCString* seen = nullptr;
    unsigned countAtPost = 0;
    struct Watch : engine::CCObject {
        engine::CCString** seen;
        unsigned* count;
        void on(engine::CCObject* object) {
            *seen = dynamic_cast<engine::CCString*>(object);
            if (*seen != nullptr) *count = (*seen)->retainCount();
        }
    } watch;
    watch.seen = &seen;
    watch.count = &countAtPost;
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &watch, callfuncO_selector(Watch::on), TianyuanCell::kShowInfo, nullptr);
    tapRow(layer, 3);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&watch);
    ASSERT_NE(seen, nullptr);
    EXPECT_STREQ(seen->getCString(), "3");
    // While posted: the pool's and the receiver's; the list releases its one.
    EXPECT_GE(countAtPost, 1u);
    EXPECT_EQ(layer->getCurrentTag(), 3);
    // With the panel made, each tap's string is gone once the frame's pool drains: the list
    // released the extra reference.
    step(2);
    const int64_t baseline = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 4; ++i) {
        tapRow(layer, 3);
        step(2);
        EXPECT_EQ(engine::CCObject::liveObjectCount(), baseline) << i;
    }
}

TEST_F(FateCollection, TheEntryPanelShowsCompanionsAwardsAndAnswersItsButtonsByTag) {
    TianyuanLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    keepSets(10);
    deliverPlain(10);
    // The set "狐族双生" has two companions and two item awards; owned: 10200.
    unsigned index = 0;
    while (set(index)->id != "4") ++index;
    set(index)->ownedNpcIds[0] = "10200";
    set(index)->award2Type = "4";  // a type without a template
    tapRow(layer, static_cast<int>(index));
    TianyuanInfo* info = layer->infoPanel();
    ASSERT_NE(info, nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(info->companionButton(i)->isVisible(), i < 2) << i;
        EXPECT_EQ(info->companionSlot(i)->isVisible(), i < 2) << i;
    }
    EXPECT_TRUE(info->companionSlot(0)->getChildByTag(5)->isVisible()) << "owned";
    EXPECT_TRUE(info->companionSlot(0)->getChildByTag(6)->isVisible());
    EXPECT_FALSE(info->companionSlot(1)->getChildByTag(5)->isVisible()) << "not owned";
    EXPECT_STREQ(static_cast<engine::CCLabelTTF*>(info->companionSlot(0)->getChildByTag(3))->getString(),
                 "胡九郎");
    EXPECT_TRUE(info->awardButton(0)->isVisible());
    EXPECT_EQ(std::string(info->awardCount(0)->getString()),
              LangMgr::getInstance()->formatText(179, "s", 49, "200"));
    EXPECT_TRUE(adventuretest::showsFrame(info->awardButton(1)->getNormalImageNode(), "ic_003.png"));

    // Buttons by tag: 0-7 companions, 1-2 awards; others nothing.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(info->companionButton(i)->getTag(), i);
    EXPECT_EQ(info->awardButton(0)->getTag(), 1);
    EXPECT_EQ(info->awardButton(1)->getTag(), 2);
    enginetest::LogCapture log;
    engine::CCMenuItemImage* stray = engine::CCMenuItemImage::create();
    stray->setTag(9);
    info->callBackNPCIconBtn(stray);
    EXPECT_EQ(log.count("TianyuanInfo: no companion button 9"), 1u);
    stray->setTag(-1);
    info->callBackNPCIconBtn(stray);
    EXPECT_EQ(log.count("TianyuanInfo: no companion button -1"), 1u);
    stray->setTag(3);
    info->callBackAwardIconBtn(stray);
    EXPECT_EQ(log.count("TianyuanInfo: no award button 3"), 1u);
    EXPECT_EQ(log.count("点击了第一个奖励图表") + log.count("点击了第二个奖励图表"), 0u);
    // Award 2 hidden entirely when its type is 0.
    set(index)->award2Type = "0";
    info->updateCell(set(index));
    EXPECT_FALSE(info->awardButton(1)->isVisible());
    EXPECT_FALSE(info->awardIcon(1)->isVisible());
    EXPECT_FALSE(info->awardCount(1)->isVisible());
    // No entry: everything stays.
    info->updateCell(nullptr);
    EXPECT_FALSE(info->awardButton(1)->isVisible());
}

}  // namespace
