// The bag without a GL context: the rows by operation, the item details by operation and mode,
// the opening pop-up's costs and sends, and the records each keeps while replies change the bag.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/bag/BagCell.h"
#include "Classes/ui/panel/bag/BagOpen.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using shoptest::hold;
using shoptest::player;

constexpr const char* kChest = "40011";
constexpr const char* kKey = "40012";

class Bag : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        player()->clearItemList();
        shoptest::purse("0", "0");
    }
    BagPanel* openBag() {
        auto* bag = screenstest::switchTo<BagPanel>(PanelType_Package);
        step();
        return bag;
    }
    BagCell* row(BagPanel* bag, unsigned index) {
        return screenstest::cellAt<BagCell>(bag->getHost(), index);
    }
    // The row's icon (0) and use (1) buttons, in the menu "fun".
    static engine::CCMenuItem* iconButton(BagCell* cell) {
        return shoptest::menuItemUnder(cell->getMenu(), 0);
    }
    static engine::CCMenuItem* useButton(BagCell* cell) {
        return shoptest::menuItemUnder(cell->getMenu(), 1);
    }
    static void postBagUpdate() {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiUpdataBag");
    }
    static void dropFromBag(const std::string& id) {
        engine::CCArray* items = player()->getItemList();
        if (sClient::Item* item = player()->findItemById(id)) items->removeObject(item);
    }
    // `count` stacks of different templates (the bag holds one stack a template), instances 930
    // up; null when the tables lack templates for that many.
    static std::vector<sClient::Item*> holdStacks(int count) {
        static const char* const kTemplates[] = {
            "40001", "40002", "40003", "40004", "40005", "40006", "40007", "40008", "40012", "40013",
            "40014", "40015", "40016", "40017", "40019", "40020", "40021", "40022", "40023", "40043"};
        std::vector<sClient::Item*> held;
        for (int i = 0; i < count && i < static_cast<int>(std::size(kTemplates)); ++i) {
            held.push_back(hold(std::to_string(930 + i), kTemplates[i], "1"));
        }
        if (static_cast<int>(held.size()) < count) held.push_back(nullptr);
        return held;
    }
    BagOpen* openChest(const std::string& id) {
        sClient::Item* chest = player()->findItemById(id);
        if (chest == nullptr) return nullptr;
        return screenkit::openPopup<BagOpen>("BagOpen", BagOpenLoader::loader(),
                                             [chest](BagOpen& open) { open.setItem(chest); });
    }
};

// ---- Rows ----

TEST_F(Bag, UseCaptionsFollowTheOperationAndNineIsEmpty) {
    const std::vector<std::pair<int, int>> captions = {{1, 433}, {2, 195}, {4, 126}, {8, 173}};
    for (const auto& [operation, text] : captions) {
        EXPECT_EQ(BagCell::useCaption(operation), LangMgr::getInstance()->getText(text)) << operation;
    }
    EXPECT_EQ(BagCell::useCaption(9), "");
    EXPECT_EQ(BagCell::useCaption(-1), "");
}

TEST_F(Bag, AnOperationAboveEightShowsAnEmptyButtonThatSendsNothing) {
    sClient::Item* item = hold("901", "40016", "3");
    ASSERT_NE(item, nullptr);
    item->operation = "9";
    item->panelType = "0";
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    BagCell* cell = row(bag, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getUseNode()->isVisible());
    EXPECT_EQ(std::string(cell->getUseCaption()->getString()), "");
    commands().take();
    EXPECT_TRUE(screenstest::press(useButton(cell)));
    commands().expectNothingSent();
    EXPECT_EQ(screenstest::currentPanel<BagPanel>(), bag);
}

TEST_F(Bag, UseSendsAtUseLevelAndRefusesBelow) {
    sClient::Item* item = hold("902", "40006", "5");
    ASSERT_NE(item, nullptr);
    item->operation = "2";
    item->useLv = "20";  // the seeded player's level
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    commands().take();
    BagCell* cell = row(bag, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(screenstest::press(useButton(cell)));
    commands().expectSent({"UseItem 902"});
    screenstest::hideWaitIndicator();
    item->useLv = "21";
    boxes().clear();
    EXPECT_TRUE(screenstest::press(useButton(cell)));
    commands().expectNothingSent();
    boxes().expectToast(364);
}

TEST_F(Bag, ARowPressedAfterItsItemLeftTheBagActsOnTheRetainedRecord) {
    sClient::Item* item = hold("903", "40008", "2");
    ASSERT_NE(item, nullptr);
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    BagCell* cell = row(bag, 0);
    ASSERT_NE(cell, nullptr);
    // The item-use reply took the stack away; the list is not reloaded yet.
    dropFromBag("903");
    ASSERT_EQ(player()->findItemById("903"), nullptr);
    ASSERT_NE(cell->getItem(), nullptr);
    EXPECT_EQ(cell->getItem()->id, "903");
    EXPECT_TRUE(screenstest::press(iconButton(cell)));
    auto* info = screenstest::topPopup<ItemInfo>();
    ASSERT_NE(info, nullptr) << "the details of the retained record";
    EXPECT_EQ(std::string(info->getNameLabel()->getString()), "碧玉珠");
}

// ---- Details ----

TEST_F(Bag, OpeningATemplateNotHeldIsRefusedWithText4) {
    sClient::Item* chest = ItemManager::getInstance()->getItemData(kChest);
    ASSERT_NE(chest, nullptr);
    ItemInfo* info = screenkit::openPopup<ItemInfo>("ItemInfo", ItemInfoLoader::loader(),
                                                    [chest](ItemInfo& shown) { shown.setItem(chest, true); });
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isOwned());
    commands().take();
    boxes().clear();
    info->onOperation(nullptr);
    boxes().expectToast(4);
    commands().expectNothingSent();
    EXPECT_EQ(screenstest::topPopup<BagOpen>(), nullptr);
}

TEST_F(Bag, TheTemplateCopyAndAUsedUpRecordStayValidWhileTheDetailsAreOpen) {
    {
        sClient::Item* copy = ItemManager::getInstance()->createItem("40008");
        ASSERT_NE(copy, nullptr);
        ItemInfo* info = screenkit::openPopup<ItemInfo>(
            "ItemInfo", ItemInfoLoader::loader(), [copy](ItemInfo& shown) { shown.setTemplateItem(copy); });
        copy->retain();   // the test's look at it
        copy->release();  // the host's copy goes right after the fill
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(copy->retainCount(), 2u) << "the details keep the copy";
        EXPECT_EQ(std::string(info->getNameLabel()->getString()), "碧玉珠");
        info->onClose(nullptr);
        step(2);
        EXPECT_EQ(copy->retainCount(), 1u) << "the details released the copy when they closed";
        copy->release();
    }

    // A held item of a screen of its own, used up by another path while its details are open.
    sClient::Item* scroll = hold("904", "40014", "1");
    ASSERT_NE(scroll, nullptr);
    ItemInfo* info = screenkit::openPopup<ItemInfo>(
        "ItemInfo", ItemInfoLoader::loader(), [scroll](ItemInfo& shown) { shown.setItem(scroll, true); });
    ASSERT_NE(info, nullptr);
    dropFromBag("904");
    GameInfo::getInstance()->setXianyouPage(0);
    GameInfo::getInstance()->setOffsetRemembered(true);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    info->onOperation(nullptr);
    ASSERT_EQ(posts.entries().size(), 1u) << "the jump to the item's screen";
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 1) << "the item's page";
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered());
    step();
}

TEST_F(Bag, RenameWithTheCardAsksForTheRenameAndWithoutToasts275) {
    sClient::Item* card = ItemManager::getInstance()->getItemData("40043");
    ASSERT_NE(card, nullptr);
    ItemInfo* info = screenkit::openPopup<ItemInfo>("ItemInfo", ItemInfoLoader::loader(),
                                                    [card](ItemInfo& shown) { shown.setItem(card, true); });
    ASSERT_NE(info, nullptr);
    modeltest::NotificationRecorder posts({"UIShowChangeNameInfo"});
    boxes().clear();
    info->onOperation(nullptr);
    boxes().expectToast(275, std::string("改名卡"));
    EXPECT_TRUE(posts.entries().empty());
    hold("905", "40043", "1");
    info->onOperation(nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
}

// ---- Opening ----

struct KeyRow {
    const char* keys;  // nullptr: no key held
    const char* single;
    const char* batch;
    int singleSendsAt;  // the gold the single opening needs; 0: none
    int batchSendsAt;   // the gold the batch needs; 0: none
};

// A chest of 25 (a batch opens 10) whose key costs 20 gold.
TEST_F(Bag, KeyCostsByKeysHeld) {
    const std::vector<KeyRow> rows = {
        {"4", "1/4", "200", 0, 200},  // fewer keys than a batch: the single opening takes a key
        {"10", "1/10", "10/10", 0, 0},
        {"12", "1/12", "10/12", 0, 0},
        {nullptr, "20", "200", 20, 200},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.keys ? row.keys : "no key");
        player()->clearItemList();
        ASSERT_NE(hold("910", kChest, "25"), nullptr);
        if (row.keys != nullptr) ASSERT_NE(hold("911", kKey, row.keys), nullptr);
        BagOpen* open = openChest("910");
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->costText(0), row.single);
        EXPECT_EQ(open->costText(1), row.batch);
        commands().take();
        boxes().clear();
        shoptest::purse(std::to_string(row.singleSendsAt > 0 ? row.singleSendsAt - 1 : 0), "0");
        open->onOpenOne(nullptr);
        if (row.singleSendsAt > 0) {
            commands().expectNothingSent();
            EXPECT_EQ(boxes().boxes().size(), 1u) << "the top-up question";
            boxes().clear();
            shoptest::purse(std::to_string(row.singleSendsAt), "0");
            open->onOpenOne(nullptr);
        }
        commands().expectSent({"UseItem 910"});
        EXPECT_TRUE(boxes().boxes().empty());
        screenstest::hideWaitIndicator();
        shoptest::purse(std::to_string(row.batchSendsAt > 0 ? row.batchSendsAt - 1 : 0), "0");
        open->onOpenBatch(nullptr);
        if (row.batchSendsAt > 0) {
            commands().expectNothingSent();
            EXPECT_EQ(boxes().boxes().size(), 1u) << "the top-up question";
            shoptest::purse(std::to_string(row.batchSendsAt), "0");
            open->onOpenBatch(nullptr);
        }
        commands().expectSent({"UseItemInBatch 910 10"});
        screenstest::hideWaitIndicator();
        open->onClose(nullptr);
        step();
    }
}

// ---- Tabs and places ----

// Each sub-type text puts an item on its tab besides tab 0, which holds every item; a sub-type
// of no tab leaves it on tab 0 only.
TEST_F(Bag, EachSubTypeTextPutsTheItemOnItsTab) {
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    struct Case {
        int text;  // 0: a sub-type of no tab
        int tab;
    };
    for (const Case& c :
         {Case{456, 1}, Case{401, 2}, Case{465, 2}, Case{476, 3}, Case{308, 4}, Case{403, 4}, Case{0, 0}}) {
        SCOPED_TRACE("text " + std::to_string(c.text));
        player()->clearItemList();
        sClient::Item* item = hold("920", "40006", "1");
        ASSERT_NE(item, nullptr);
        item->subType = c.text != 0 ? LangMgr::getInstance()->getText(c.text) : std::string("杂物");
        postBagUpdate();
        for (int tab = 0; tab < BagPanel::kTabCount; ++tab) {
            EXPECT_EQ(bag->tabItems(tab)->count(), tab == 0 || tab == c.tab ? 1u : 0u) << "tab " << tab;
        }
    }
}

// The held count of a bag row and of the opening pop-up's chest stays off the icon's caption.
TEST_F(Bag, TheHeldCountsLeaveTheIconsCaptionsUncovered) {
    ASSERT_NE(hold("910", kChest, "25"), nullptr);
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    BagCell* cell = row(bag, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->getCountLabel()->getString()), "25");
    shoptest::expectCountClearOfCaption(cell->getIcon(), cell->getCountLabel());
    shoptest::expectCountClearOfCaption(cell->getIcon(), cell->getCountBackground());
    BagOpen* open = openChest("910");
    ASSERT_NE(open, nullptr);
    engine::CCNode* header = open->getIconNode();
    ASSERT_NE(header, nullptr);
    auto* count = dynamic_cast<engine::CCLabelTTF*>(header->getChildByTag(2));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::string(count->getString()), "25");
    shoptest::expectCountClearOfCaption(header->getChildByTag(1), count);
}

// After a reply that added or removed bag rows (an opened chest's awards), the bag comes back
// where it was, moved by 206 points a row the reply added.
TEST_F(Bag, TheRowsAReplyAddedMoveThePlace206PointsEach) {
    for (sClient::Item* item : holdStacks(20)) ASSERT_NE(item, nullptr);
    BagPanel* bag = openBag();
    ASSERT_NE(bag, nullptr);
    CCTableViewLayer* host = bag->getHost();
    struct Case {
        int rows;
        float moved;
    };
    for (const Case& c : {Case{0, 0}, Case{1, -206}, Case{-1, 206}, Case{2, -412}}) {
        SCOPED_TRACE(c.rows);
        engine::CCPoint place(0, -1200);
        host->setOffsetClamped(place);
        ASSERT_FLOAT_EQ(host->getContentOffset().y, -1200);
        GameInfo::getInstance()->setBagRowShift(c.rows);
        postBagUpdate();
        EXPECT_FLOAT_EQ(host->getContentOffset().y, -1200 + c.moved);
    }
    GameInfo::getInstance()->setBagRowShift(0);
    screenkit::ListOffsetKeeper::forget();
}

// A tab of fewer than 7 items shows its first row when chosen; a longer one keeps the place the
// list had (the fragments tab, which no tab choice sends back to the top itself).
TEST_F(Bag, ATabOfFewerThanSevenItemsOpensOnItsFirstRow) {
    const std::string fragments = LangMgr::getInstance()->getText(308);
    struct Case {
        int fragments;
        bool top;
    };
    for (const Case& c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.fragments);
        player()->clearItemList();
        const std::vector<sClient::Item*> stacks = holdStacks(14);
        for (size_t i = 0; i < stacks.size(); ++i) {
            ASSERT_NE(stacks[i], nullptr);
            // Fragments, or a sub-type of no tab.
            stacks[i]->subType = static_cast<int>(i) < c.fragments ? fragments : std::string("杂物");
        }
        GameInfo::getInstance()->setBagPage(0);
        BagPanel* bag = openBag();
        ASSERT_NE(bag, nullptr);
        CCTableViewLayer* host = bag->getHost();
        engine::CCPoint place(0, -200);
        host->setOffsetClamped(place);
        bag->getListHead()->selectTab(4, true);
        ASSERT_EQ(bag->tabItems(4)->count(), static_cast<unsigned>(c.fragments));
        const float top = host->getTableView()->minContainerOffset().y;
        if (c.top) {
            EXPECT_FLOAT_EQ(host->getContentOffset().y, top);
        } else {
            EXPECT_FLOAT_EQ(host->getContentOffset().y, -200);
        }
        screenstest::switchTo(PanelType_Interface);
        step();
    }
    GameInfo::getInstance()->setBagPage(0);
}

TEST_F(Bag, TheTopUpQuestionsOkPostsTheActivityTopUpAndCloses) {
    ASSERT_NE(hold("910", kChest, "25"), nullptr);
    BagOpen* open = openChest("910");
    ASSERT_NE(open, nullptr);
    open->retain();
    boxes().clear();
    open->onOpenOne(nullptr);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(open->getParent(), nullptr) << "the pop-up closed";
    open->release();
}

TEST_F(Bag, TheOpeningPopupFollowsTheBagAndClosesWhenTheStackIsGone) {
    sClient::Item* chest = hold("910", kChest, "1");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(hold("911", kKey, "12"), nullptr);
    BagOpen* open = openChest("910");
    ASSERT_NE(open, nullptr);
    open->retain();
    commands().take();
    // A press before the reply: the stored id goes out.
    open->onOpenOne(nullptr);
    commands().expectSent({"UseItem 910"});
    // The reply used the last piece: the update closes the pop-up.
    dropFromBag("910");
    postBagUpdate();
    EXPECT_EQ(open->getParent(), nullptr);
    EXPECT_EQ(open->shownItem(), nullptr);
    open->release();

    chest = hold("912", kChest, "25");
    open = openChest("912");
    ASSERT_NE(open, nullptr);
    chest->count = "15";
    postBagUpdate();
    EXPECT_EQ(screenstest::topPopup<BagOpen>(), open);
    EXPECT_EQ(open->costText(1), "10/12");

    // The batch button's "10": the tens and units digits stand at their fixed places side by
    // side, the one never over the other.
    auto* tens = dynamic_cast<engine::CCSprite*>(open->getChildByTag(BagOpen::kTensDigitTag));
    auto* units = dynamic_cast<engine::CCSprite*>(open->getChildByTag(BagOpen::kBatchDigitTag));
    ASSERT_NE(tens, nullptr);
    ASSERT_NE(units, nullptr);
    ASSERT_TRUE(tens->isVisible() && units->isVisible());
    EXPECT_GT(tens->getContentSize().width, 0);
    EXPECT_LE(tens->boundingBox().getMaxX(), units->boundingBox().getMinX())
        << "the digits of \"10\" overlap";
}

}  // namespace
