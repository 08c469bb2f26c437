// The shop screen and its item, gift and sale rows without a GL context: the tab strip, the
// sale countdown, the lists, the observers, the top-up, the details and award-list routes, the
// rows' prices, VIP gates and sends, and what the sale notice's payload belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/model/GameInfo.h"
#include "Classes/AppWiring.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/GiftsCell.h"
#include "Classes/ui/panel/Cards/SaleItemCell.h"
#include "Classes/ui/panel/Cards/ShopCell.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "Classes/ui/panel/bag/ItemInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screenstest::unsequenced;

using shoptest::hold;
using shoptest::player;
using shoptest::purse;

// A null array gives an empty list, so a panel without its list shows up as a failed comparison
// instead of a crash. The order of the array is kept, which makes the equality checks on the gifts
// check their order too.
std::vector<std::string> idsOf(engine::CCArray* items) {
    std::vector<std::string> ids;
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        ids.push_back(static_cast<sClient::Item*>(items->objectAtIndex(i))->typeID);
    }
    return ids;
}

class Shop : public screenstest::ScreenFixture {
protected:
    // The player, GameInfo and ItemManager are reached through shared accessors, so what one case
    // leaves there would be read by the next. The base must run first. A fatal failure inside it
    // only leaves the base's own SetUp, so it is asked for here before anything else is touched.
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        player()->clearItemList();
        purse("0", "0");
        GameInfo::getInstance()->setShopPage(0);
        GameInfo::getInstance()->setRechargeOpen(false);
        ItemManager::getInstance()->clearSaleItems();
        ItemManager::getInstance()->setSaleRefreshTime(0);
    }
    // Whatever the panel reads on entry (the remembered page, a pending top-up, the purse, the
    // sale time) has to be set before this call. The frame after the switch lets the panel settle
    // before a case looks at it. Callers check the result for null.
    CardsPanel* openShop() {
        auto* shop = screenstest::switchTo<CardsPanel>(PanelType_Macket);
        step();
        return shop;
    }
    // The flag is the notice's whole message: "1" brings the sale tab, "0" takes it away. The
    // string comes from create and belongs to the frame's pool, so nothing is released here.
    static void postSale(const char* flag) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateSaleList",
                                                                                    engine::CCString::create(flag));
    }
    // The remembered page is set along with the panel's tab so that the two agree. The frame
    // afterwards gives the table time to build the rows that row() looks up.
    void showTab(CardsPanel* shop, int tab) {
        GameInfo::getInstance()->setShopPage(tab);
        shop->showTab(tab);
        step();
    }
    // The result can be null when no cell of that index exists at the moment, so each caller tests
    // it before use.
    template <class T>
    T* row(CardsPanel* shop, unsigned index) {
        return screenstest::cellAt<T>(shop->getHost(), index);
    }
};

TEST_F(Shop, EnteringAsksForTheBoughtGiftsAndTheSaleUnsequenced) {
    // Commands sent while the fixture started are dropped, so the check below sees what entering
    // the shop sent.
    commands().take();
    ASSERT_NE(openShop(), nullptr);
    commands().expectSent({unsequenced("BoughtVipGifts"), unsequenced("GetSaleList")});
}

TEST_F(Shop, ARememberedTabAboveTwoOpensTabZero) {
    // Page 3 is out of range for a remembered tab and falls back to the recruit tab, while page 2
    // is the highest one that is kept and opens the gifts.
    GameInfo::getInstance()->setShopPage(3);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentTab(), CardsPanel::kRecruitTab);
    GameInfo::getInstance()->setShopPage(2);
    // Going to the bag first makes the second openShop a real entry, which is when the remembered
    // page is read.
    ASSERT_NE(screenstest::switchTo<BagPanel>(PanelType_Package), nullptr);
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentTab(), CardsPanel::kGiftTab);
}

TEST_F(Shop, TheListsComeFromTheTablesFlags) {
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const std::vector<std::string> shopIds = idsOf(shop->getShopItems());
    for (const char* id : {"40006", "40007", "40008"}) {
        EXPECT_NE(std::find(shopIds.begin(), shopIds.end(), id), shopIds.end()) << id;
    }
    // The loop above proves that three known items are in the list; this one proves the other
    // direction, that nothing without the shop flag got in.
    for (const std::string& id : shopIds) {
        EXPECT_TRUE(ItemManager::getInstance()->getItemData(id)->inShop) << id;
    }
    EXPECT_EQ(idsOf(shop->getGifts()), (std::vector<std::string>{"40009", "40010"}));
    // Recording the purchase is not enough by itself for the panel; the notice that follows makes
    // it build the gift list again, now without 40009.
    player()->addBoughtVipGift(40009);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdataBoughtVIPGift");
    EXPECT_EQ(idsOf(shop->getGifts()), (std::vector<std::string>{"40010"}));
}

// Four more templates offered as gift packs for a case (the table offers two), put back when it
// ends.
class ExtraOffers {
public:
    // The count is used up from the front of the id list: 2 marks 40006 and 40007 and then stops.
    // A count above four marks no more than the four ids there are.
    explicit ExtraOffers(int count) {
        for (const char* id : {"40006", "40007", "40008", "40011"}) {
            if (count-- <= 0) break;
            sClient::Item* item = ItemManager::getInstance()->getItemData(id);
            // An item that is already on offer is left out of marked_, because the destructor
            // would otherwise clear a flag that the table itself had set. The failure is added
            // without leaving, since a constructor cannot use the ASSERT macros.
            if (item == nullptr || item->inOffer) {
                ADD_FAILURE() << id << " is no template of the shop's own";
                continue;
            }
            item->inOffer = true;
            marked_.push_back(item);
        }
    }
    // The templates are shared by the whole run. Restoring them in a destructor also covers a case
    // that leaves early through a failed ASSERT, so later cases still find two gifts.
    ~ExtraOffers() {
        for (sClient::Item* item : marked_) item->inOffer = false;
    }

private:
    std::vector<sClient::Item*> marked_;
};

// The gift tab of 4 gifts (just longer than its view) keeps the place it had across a redraw.
TEST_F(Shop, TheGiftTabOfFourGiftsKeepsItsPlace) {
    // Two gifts from the table and two extra make the four. The marks have to be set before the
    // shop opens and must outlive every redraw in the case.
    ExtraOffers offers(2);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    showTab(shop, CardsPanel::kGiftTab);
    ASSERT_EQ(shop->getGifts()->count(), 4u);
    CCTableViewLayer* host = shop->getHost();
    // With rows taller than the view the smallest offset is negative and shows the first row,
    // while 0 shows the last one.
    const float top = host->getTableView()->minContainerOffset().y;
    ASSERT_LT(top, 0) << "the four rows scroll";
    engine::CCPoint end(0, 0);
    // Scrolled to the far end, the tab would visibly jump to the negative offset if the redraw
    // started it over at the first row.
    host->setOffsetClamped(end);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UICardsUpdate");
    EXPECT_FLOAT_EQ(host->getContentOffset().y, 0);
}

// A bought gift pack leaves the list: with fewer than 5 left the tab starts at its first row,
// with more it keeps its place.
TEST_F(Shop, ABoughtGiftWithFewerThanFiveLeftShowsTheFirstRow) {
    // The two cases sit on either side of the limit. Three extra gifts make five, and four are
    // left after the purchase, so the tab goes to its top; four extra make six, and the five left
    // keep their place.
    struct Case {
        int extra;  // the gifts before the purchase: 2 + extra
        bool top;
    };
    for (const Case& c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.extra + 1);
        ExtraOffers offers(c.extra);
        CardsPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        showTab(shop, CardsPanel::kGiftTab);
        CCTableViewLayer* host = shop->getHost();
        engine::CCPoint end(0, 0);
        host->setOffsetClamped(end);
        player()->addBoughtVipGift(40009);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdataBoughtVIPGift");
        ASSERT_EQ(shop->getGifts()->count(), static_cast<unsigned>(c.extra + 1));
        const float top = host->getTableView()->minContainerOffset().y;
        // If the remaining rows fitted the view, the top and the end would both be 0 and the
        // comparison below could not tell them apart.
        ASSERT_LT(top, 0);
        EXPECT_FLOAT_EQ(host->getContentOffset().y, c.top ? top : 0);
        // The purchase is taken back so that the next round has 40009 on offer again, and leaving
        // the shop makes that round enter it afresh before the extra offers change.
        player()->boughtVipGiftList->removeAllObjects();
        screenstest::switchTo(PanelType_Interface);
        step();
    }
}

TEST_F(Shop, TheSaleTabComesOnOneAndGoesOnZeroWithTabZeroSelected) {
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTabImages().size(), 3u);
    // The sale tab is added behind the three fixed ones, so their indices stay the same whether a
    // sale is on or not.
    postSale("1");
    EXPECT_EQ(shop->getTabImages().size(), 4u);
    EXPECT_EQ(shop->getTabImages().back(), "ft_shangcheng_017.png");
    showTab(shop, CardsPanel::kSaleTab);
    EXPECT_EQ(shop->getCurrentTab(), CardsPanel::kSaleTab);
    // The notice arrives while the sale tab is the selected one. The panel has to move to a tab
    // that still exists, and the remembered page has to follow, or it would go on naming the tab
    // just removed.
    postSale("0");
    EXPECT_EQ(shop->getTabImages().size(), 3u);
    EXPECT_EQ(shop->getCurrentTab(), CardsPanel::kRecruitTab);
    EXPECT_EQ(GameInfo::getInstance()->getShopPage(), 0);
}

TEST_F(Shop, TheSaleCountdownRunsOnTabThreeOnlyAndAsksAgainAtZero) {
    // The seconds split into hours, minutes and seconds: 3725 is 3600 + 2 * 60 + 5, shown as
    // 01:02:05.
    ItemManager::getInstance()->setSaleRefreshTime(3725);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    postSale("1");
    showTab(shop, CardsPanel::kItemTab);
    EXPECT_EQ(shop->getSaleTimeLabel(), nullptr) << "no countdown off the sale tab";
    // The requests made on entry are dropped here, so the single GetSaleList expected further down
    // can only come from the countdown.
    commands().take();
    showTab(shop, CardsPanel::kSaleTab);
    engine::CCLabelTTF* label = shop->getSaleTimeLabel();
    ASSERT_NE(label, nullptr);
    const std::string head = LangMgr::getInstance()->getText(641) + " ";
    EXPECT_EQ(std::string(label->getString()), head + "01:02:05");
    // The hyphen in this font name is the full-width character, not the ASCII one. The comparison
    // is by bytes, so typing the name again with a plain hyphen fails.
    EXPECT_STREQ(label->getFontName(), "Helvetica－Bold");
    // The tick is called directly, which takes exactly one second off without depending on how
    // long a frame lasts.
    shop->updateSaleTime(1);
    EXPECT_EQ(std::string(label->getString()), head + "01:02:04");
    // The next tick finds no time left. The label then shows the bare zero time without the
    // leading text, and the list is asked for again.
    ItemManager::getInstance()->setSaleRefreshTime(0);
    shop->updateSaleTime(1);
    EXPECT_EQ(std::string(label->getString()), "00:00:00");
    commands().expectSent({unsequenced("GetSaleList")});
    // Leaving the sale tab drops the countdown label, so the pointer taken above must not be read
    // after this line.
    showTab(shop, CardsPanel::kItemTab);
    EXPECT_EQ(shop->getSaleTimeLabel(), nullptr);
}

// The countdown that reached zero asked for the list; the next period's list arriving while the
// sale tab shows starts its countdown, which asks again when that period ends.
TEST_F(Shop, TheNextSalePeriodsListStartsItsCountdownOnTheSaleTab) {
    // A second of frames: the first frame after scheduling starts the timer's clock.
    const auto oneSecond = [this] { step(32); };
    // A period of one second lets the real timer reach zero within the first batch of frames, in
    // contrast to the case above, which calls the tick by hand.
    ItemManager::getInstance()->setSaleRefreshTime(1);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    postSale("1");
    showTab(shop, CardsPanel::kSaleTab);
    engine::CCLabelTTF* label = shop->getSaleTimeLabel();
    ASSERT_NE(label, nullptr);
    const std::string head = LangMgr::getInstance()->getText(641) + " ";
    EXPECT_EQ(std::string(label->getString()), head + "00:00:01");
    commands().take();
    oneSecond();
    EXPECT_EQ(std::string(label->getString()), "00:00:00");
    commands().expectSent({unsequenced("GetSaleList")});
    // The timer stops itself at zero. If it went on running, it would ask for the list again on
    // every further tick.
    EXPECT_FALSE(shop->isSaleCountdownRunning());

    // The answer: a new period of two seconds.
    ItemManager::getInstance()->setSaleRefreshTime(2);
    // The new time is stored before the notice goes out, because the panel takes it from
    // ItemManager when the notice arrives.
    postSale("1");
    EXPECT_TRUE(shop->isSaleCountdownRunning());
    // The label is used again, not replaced, so reading through the pointer from the first period
    // stays valid for the rest of the case.
    ASSERT_EQ(shop->getSaleTimeLabel(), label);
    EXPECT_EQ(std::string(label->getString()), head + "00:00:02");
    oneSecond();
    EXPECT_EQ(std::string(label->getString()), head + "00:00:01");
    // One second of the two is still left, so no request may go out yet; it comes with the tick
    // that reaches zero.
    commands().expectNothingSent();
    oneSecond();
    EXPECT_EQ(std::string(label->getString()), "00:00:00");
    commands().expectSent({unsequenced("GetSaleList")});

    // A list arriving while the countdown runs leaves the one countdown.
    ItemManager::getInstance()->setSaleRefreshTime(10);
    // The first notice starts the countdown and the second finds it running. If each one scheduled
    // its own timer, a second would take off two and the label would show 00:00:08.
    postSale("1");
    postSale("1");
    oneSecond();
    EXPECT_EQ(std::string(label->getString()), head + "00:00:09") << "one tick a second";
}

TEST_F(Shop, TheSaleNoticesPayloadBelongsToItsPoster) {
    // The poster keeps one reference; after the observers (a recording one beside the shop,
    // then none at all) and the frame's pool, exactly that one is left.
    for (bool withShop : {true, false}) {
        if (withShop) {
            ASSERT_NE(openShop(), nullptr);
        } else {
            // With the bag open there is no shop panel to take the notice, so the payload's count
            // is checked without the shop's handling as well.
            ASSERT_NE(screenstest::switchTo<BagPanel>(PanelType_Package), nullptr);
            step();
        }
        engine::CCString* payload = engine::CCString::create(withShop ? "1" : "0");
        // The string starts with the one reference that the pool will give back, and this adds the
        // poster's own. Two references now become one after the pool is emptied.
        payload->retain();
        {
            // The recorder goes out of scope before the frames run, so the count below is taken
            // without it.
            modeltest::NotificationRecorder beside({"UIUpdateSaleList"});
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateSaleList", payload);
            EXPECT_EQ(beside.entries().size(), 1u);
        }
        step(2);
        // A higher count would mean that an observer kept the payload. A lower one would mean that
        // someone released a reference that was not theirs, and the release below would then be
        // one too many.
        EXPECT_EQ(payload->retainCount(), 1u) << (withShop ? "beside the shop" : "without a shop");
        payload->release();
    }
}

TEST_F(Shop, ThePendingTopUpAndTheTopUpButtonOpenTheTopUpPopup) {
    // The top-up screen the client registers, which asks for its goods each time it opens.
    GameInfo::getInstance()->setRechargeOpen(true);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(screenstest::popupByTag(CardsPanel::kRechargeTag), nullptr) << "a pending top-up opens on entry";
    commands().expectSent({unsequenced("BoughtVipGifts"), unsequenced("GetSaleList"), "TopUpGoodList"});
    // The popup opened on entry is removed and the flag is cleared, so the popup and the flag
    // found after the press can only come from the button.
    TipManager::getInstance()->removeTipByTag(CardsPanel::kRechargeTag);
    GameInfo::getInstance()->setRechargeOpen(false);
    ASSERT_NE(shop->getRechargeButton(), nullptr);
    EXPECT_TRUE(screenstest::press(shop->getRechargeButton()));
    EXPECT_NE(screenstest::popupByTag(CardsPanel::kRechargeTag), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    commands().expectSent({"TopUpGoodList"});
}

TEST_F(Shop, TheGoldQuestionsOkOpensTheTopUp) {
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    boxes().clear();
    // Kind 0 is a lack of gold and raises a question whose Ok leads to the top-up. Kind 1, further
    // down, only shows a toast.
    shop->showLackOfMoney(0);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    // Clearing the flag first makes the Ok answer the one thing that can set it.
    GameInfo::getInstance()->setRechargeOpen(false);
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    shop->showLackOfMoney(1);
    boxes().expectToast(556);
}

TEST_F(Shop, AnAwardListGoesToTheHubAndAnItemToItsDetails) {
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    modeltest::NotificationRecorder posts({"UIVIPAwardList"});
    sClient::Item* pack = ItemManager::getInstance()->getItemData("40009");
    // Both calls pass the same kind, 2, so the item alone decides the route: an award list is
    // posted as text for the hub, and an item without one opens its details.
    shop->cellCallBack(2, static_cast<engine::CCObject*>(pack));
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* text = dynamic_cast<engine::CCString*>(posts.entries()[0].object);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getCString(), pack->awardToString);
    sClient::Item* pill = ItemManager::getInstance()->getItemData("40006");
    // A text of at most one character counts as no award list. The assertion makes sure that the
    // sample item really takes the second route.
    ASSERT_LE(pill->awardToString.size(), 1u);
    shop->cellCallBack(2, static_cast<engine::CCObject*>(pill));
    // The count is still the one from the gift pack, so the pill posted no notice.
    EXPECT_EQ(posts.entries().size(), 1u);
    auto* info = screenstest::topPopup<ItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isOwned());
}

// ---- Rows ----

TEST_F(Shop, ItemRowsShowThePriceByCurrencyAndTheHeldCount) {
    // The arguments are the item's own id, its template and the count. The stack is in the bag
    // before the shop opens, so the rows are filled with it.
    ASSERT_NE(hold("970", "40008", "12"), nullptr);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    showTab(shop, CardsPanel::kItemTab);
    bool sawHeld = false;
    for (unsigned i = 0; i < 5; ++i) {
        ShopCell* cell = row<ShopCell>(shop, i);
        // A row without a cell ends the loop quietly. That is why sawHeld is checked at the end:
        // without it the case could pass having never reached the held item.
        if (cell == nullptr) break;
        sClient::Item* item = cell->getItem();
        ASSERT_NE(item, nullptr);
        // Gold when the item has a gold price, else coins, else nothing.
        const std::string expected = std::stoll(item->dollar) > 0 ? item->dollar
                                     : std::stoll(item->price) > 0 ? item->price
                                                                   : std::string();
        EXPECT_EQ(std::string(cell->getPriceLabel()->getString()), expected) << item->typeID;
        if (item->typeID == "40008") {
            sawHeld = true;
            EXPECT_TRUE(cell->getCountLabel()->isVisible());
            EXPECT_EQ(std::string(cell->getCountLabel()->getString()), "12");
            // The badge behind the count stretches with the text, 13 wider than the label, and
            // keeps a fixed height of 21.
            EXPECT_FLOAT_EQ(cell->getCountBackground()->getPreferredSize().width,
                            cell->getCountLabel()->getContentSize().width + 13);
            EXPECT_FLOAT_EQ(cell->getCountBackground()->getPreferredSize().height, 21);
            shoptest::expectCountClearOfCaption(cell->getIcon(), cell->getCountLabel());
            shoptest::expectCountClearOfCaption(cell->getIcon(), cell->getCountBackground());
        } else {
            EXPECT_FALSE(cell->getCountLabel()->isVisible()) << item->typeID;
        }
    }
    EXPECT_TRUE(sawHeld) << "the held item is among the first rows";
}

TEST_F(Shop, AnItemRowHandsItsRecordToThePurchase) {
    // The first amount is gold and the second is coins.
    purse("0", "100000");
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    showTab(shop, CardsPanel::kItemTab);
    ShopCell* cell = row<ShopCell>(shop, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getBuyButton(), nullptr);
    EXPECT_TRUE(screenstest::press(cell->getBuyButton()));
    auto* buy = screenstest::topPopup<BuyItemInfo>();
    ASSERT_NE(buy, nullptr);
    // The pointers are compared, so the popup must hold the very record of the row and not another
    // one with the same id.
    EXPECT_EQ(buy->getItem(), cell->getItem());
    EXPECT_EQ(buy->getOpener(), shop);
}

TEST_F(Shop, AGiftPackAsksForItsVipLevelAndSendsWithExactlyEnoughGold) {
    sClient::Item* vipPack = ItemManager::getInstance()->getItemData("40010");
    ASSERT_EQ(vipPack->vipLevel, "3");
    player()->vip = "2";
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    showTab(shop, CardsPanel::kGiftTab);
    GiftsCell* cell = nullptr;
    // The pack is looked for by its record, so the case does not depend on which of the two rows
    // shows it.
    for (unsigned i = 0; i < 2 && cell == nullptr; ++i) {
        GiftsCell* candidate = row<GiftsCell>(shop, i);
        if (candidate != nullptr && candidate->getItem() == vipPack) cell = candidate;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isBuyAllowed());
    commands().take();
    boxes().clear();
    EXPECT_TRUE(screenstest::press(cell->getBuyButton())) << "a greyed button still explains";
    // The toast's text is filled with the level the pack asks for, 3, and not with the player's
    // own level of 2.
    boxes().expectToast(572, 3);
    commands().expectNothingSent();

    player()->vip = "3";
    purse("299", "0");
    // The VIP level is weighed when the row is filled, so the row has to be filled again before it
    // allows the purchase.
    cell->updateCell(vipPack);
    EXPECT_TRUE(cell->isBuyAllowed());
    boxes().clear();
    EXPECT_TRUE(screenstest::press(cell->getBuyButton()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u) << "one gold short: the question";
    // This time the row is not filled again: the gold is looked at on the press. The pack costs
    // 300, and having exactly that much is enough.
    purse("300", "0");
    EXPECT_TRUE(screenstest::press(cell->getBuyButton()));
    commands().expectSent({"Buy 40010 1"});
}

TEST_F(Shop, AShopRowGivenAGiftPackShowsTheWrongTabBoxAtEveryFill) {
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    showTab(shop, CardsPanel::kItemTab);
    ShopCell* cell = row<ShopCell>(shop, 0);
    ASSERT_NE(cell, nullptr);
    boxes().clear();
    sClient::Item* pack = ItemManager::getInstance()->getItemData("40009");
    cell->updateCell(pack);
    // The second fill with the same pack must raise a box of its own, so the row may not skip an
    // item it already shows.
    cell->updateCell(pack);
    ASSERT_EQ(boxes().boxes().size(), 2u);
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(40));
}

// A sale row shows its price in the currency it is priced in: gold first, else coins, each
// with its icon.
TEST_F(Shop, ASaleRowShowsItsPriceAndIconByCurrency) {
    // The third case is priced in both currencies and proves the order: gold wins, and the 3000
    // coins are not shown.
    struct Case {
        const char* gold;
        const char* coins;
        const char* price;
        const char* icon;
    };
    for (const Case& c : {Case{"15", "0", "15", "bg_016.png"}, Case{"0", "3000", "3000", "bg_017.png"},
                          Case{"15", "3000", "15", "bg_016.png"}}) {
        SCOPED_TRACE(std::string(c.gold) + " gold, " + c.coins + " coins");
        ItemManager* items = ItemManager::getInstance();
        // Offers left from the round before are removed, so row 0 is the one made in this round.
        items->clearSaleItems();
        sClient::SaleItemData* sale = items->createSaleItem("40017");
        ASSERT_NE(sale, nullptr);
        sale->saleId = "52";
        sale->saleDollar = c.gold;
        sale->coin = c.coins;
        sale->remainingcount = "8";
        sale->remainingquota = "2";
        items->addSaleItem(sale);
        items->setSaleRefreshTime(100);
        CardsPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        postSale("1");
        showTab(shop, CardsPanel::kSaleTab);
        SaleItemCell* cell = row<SaleItemCell>(shop, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::string(cell->getPriceLabel()->getString()), c.price);
        EXPECT_TRUE(screenstest::showsFrame(cell->getCurrencyIcon(), c.icon));
        screenstest::switchTo(PanelType_Interface);
        step();
    }
}

TEST_F(Shop, SaleRowsShowTheOfferAndOpenTheBoundedPurchase) {
    ItemManager* items = ItemManager::getInstance();
    sClient::SaleItemData* sale = items->createSaleItem("40017");
    ASSERT_NE(sale, nullptr);
    sale->saleId = "52";
    sale->saleDollar = "15";
    // Eight pieces are left in the sale, but this player may take only two. The row shows the 8,
    // while the purchase popup is bounded by the 2.
    sale->remainingcount = "8";
    sale->remainingquota = "2";
    items->addSaleItem(sale);
    items->setSaleRefreshTime(100);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    postSale("1");
    showTab(shop, CardsPanel::kSaleTab);
    SaleItemCell* cell = row<SaleItemCell>(shop, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->getPriceLabel()->getString()), "15");
    EXPECT_EQ(std::string(cell->getSaleCountLabel()->getString()), LangMgr::getInstance()->getText(642) + "8");
    EXPECT_TRUE(screenstest::press(cell->getBuyButton()));
    auto* buy = screenstest::topPopup<BuyItemInfo>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getMaximum(), 2);
    EXPECT_EQ(buy->getMode(), 1);
    EXPECT_EQ(buy->getUnitPrice(), 15);
}

}  // namespace
