// The VIP shop: the header's levels and missing experience (with a missing table row), the
// item rows' looks and prices, the purchase that the server's word alone allows, and the
// explanations of a refused one.
#include <cstdint>
#include <string>
#include <utility>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::AwardSpec;
using eventstest::EventsFixture;
using eventstest::ShopItem;

const AwardSpec kShopSword{5, 30012, 1};
const AwardSpec kShopStones{7, 40016, 12};

using screenstest::shownDigits;

// The table holds the experience as text, so it is converted here; a level without a row gives -1
// instead of a null access.
int vipExpOf(int level) {
    VIPData* row = PersonManager::getInstance()->findVipData(std::to_string(level));
    return row != nullptr ? std::atoi(row->exp.c_str()) : -1;
}

class VipShop : public EventsFixture {
protected:
    // Null when the hub did not open or page 12 is not there, so each caller asserts the result
    // first. The header is drawn from the player's values on opening, so tests set vip and vipexp
    // before calling this.
    VIPShopPanel* openShop() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(12);
        step();
        return page<VIPShopPanel>(12);
    }
    VIPShopCell* cell(unsigned row) {
        VIPShopPanel* shop = page<VIPShopPanel>(12);
        return shop != nullptr ? screenstest::cellAt<VIPShopCell>(shop->tableLayer(), row) : nullptr;
    }
    // Each ShopItem gives the level needed, whether it is bought, whether the server allows the
    // purchase, the price and the award. Dropping the follow-up commands leaves only what a test's
    // own press sends.
    void deliverItems(const std::vector<ShopItem>& items) {
        eventstest::deliver("DataGetVIPShopItems", eventstest::vipShopItems(items));
        step();
        // The reply also posts a dollar change, on which the consumption list asks again.
        commands().take();
        screenstest::hideWaitIndicator();
    }
};

struct HeaderCase {
    const char* vip;
    const char* vipExp;
    int next;
};

TEST_F(VipShop, TheHeaderShowsTheLevelTheNextLevelAndTheExperienceStillMissing) {
    const int top = PersonManager::getInstance()->getVipMaxLevel();
    ASSERT_EQ(top, 15);
    // Below the top, the missing amount is the next level's table value less the experience held.
    // Level 15 has no level above it, so the next level stays 15 and the amount is taken from that
    // level's own row.
    const HeaderCase cases[] = {{"0", "40", 1}, {"5", "2000", 6}, {"15", "30000", 15}, {"15", "22500", 15}};
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.vip);
        person()->vip = c.vip;
        person()->vipexp = c.vipExp;
        VIPShopPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shownDigits(shop->levelHolder()), c.vip);
        EXPECT_EQ(shownDigits(shop->nextLevelHolder()), std::to_string(c.next));
        // Shown as computed, 0 or negative past the top level's need.
        EXPECT_EQ(shop->costLabel()->getString(), std::to_string(vipExpOf(c.next) - std::atoi(c.vipExp)));
        leaveHub();
    }
}

// Experience at the 64-bit limit (or past it, read as the limit): the missing amount saturates
// instead of wrapping.
TEST_F(VipShop, ExperienceAtTheLimitsShowsASaturatedMissingAmount) {
    // Subtracting the smallest 64-bit value would pass the largest one, so the first two cases
    // stop at 9223372036854775807. The second text lies below the 64-bit range and is read as its
    // lower limit before the subtraction. In the last case the true difference fits, and nothing
    // is cut.
    const std::pair<const char*, std::string> cases[] = {
        {"-9223372036854775808", "9223372036854775807"},
        {"-99999999999999999999", "9223372036854775807"},
        {"9223372036854775807", std::to_string(int64_t{vipExpOf(1)} - INT64_MAX)},
    };
    for (const auto& [vipExp, missing] : cases) {
        SCOPED_TRACE(vipExp);
        person()->vip = "0";
        person()->vipexp = vipExp;
        VIPShopPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->costLabel()->getString(), missing);
        leaveHub();
    }
}

TEST_F(VipShop, TheHeaderLaysItsLinesOutFromTheirPartsWidths) {
    person()->vip = "12";
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto width = [](engine::CCNode* node) { return node->getContentSize().width; };
    // The digits are a tagged child of their holder, and it is that child's width, not the
    // holder's, that the layout builds on.
    auto digits = [](engine::CCNode* holder) { return holder->getChildByTag(screenkit::kDigitNodeTag); };
    ASSERT_NE(digits(shop->levelHolder()), nullptr);
    ASSERT_NE(digits(shop->nextLevelHolder()), nullptr);
    // Each step cut to a whole point; the pictures are measured, not moved.
    const engine::CCPoint first = shop->firstLineStart()->getPosition();
    // The cut after each addition is part of the expected result: a start at 10.4 with widths 20.4
    // and 5.4 gives 30, 35 and then 40, where one cut at the end would give 41. The fixed 5 is the
    // gap before the digits.
    float x = std::trunc(
        std::trunc(std::trunc(first.x + width(shop->firstLineStart())) + width(shop->firstLinePicture())) +
        5);
    EXPECT_FLOAT_EQ(shop->levelHolder()->getPositionX(), x);
    // No gap follows the digits: the middle part starts right at their end, while the mark and the
    // cost after it each keep 5 points of distance.
    x = std::trunc(x + width(digits(shop->levelHolder())));
    EXPECT_FLOAT_EQ(shop->firstLineMiddle()->getPositionX(), x);
    EXPECT_FLOAT_EQ(shop->firstLineMiddle()->getPositionY(), first.y);
    x = std::trunc(std::trunc(x + width(shop->firstLineMiddle())) + 5);
    EXPECT_FLOAT_EQ(shop->costMark()->getPositionX(), x);
    EXPECT_FLOAT_EQ(shop->costMark()->getPositionY(), first.y - 2);
    x = std::trunc(std::trunc(x + width(shop->costMark())) + 5);
    EXPECT_FLOAT_EQ(shop->costLabel()->getPositionX(), x);

    const engine::CCPoint second = shop->secondLineStart()->getPosition();
    x = std::trunc(
        std::trunc(std::trunc(second.x + width(shop->secondLineStart())) + width(shop->secondLinePicture())) +
        5);
    EXPECT_FLOAT_EQ(shop->nextLevelHolder()->getPositionX(), x);
    x = std::trunc(x + width(digits(shop->nextLevelHolder())));
    EXPECT_FLOAT_EQ(shop->secondLineEnd()->getPositionX(), x);
    EXPECT_FLOAT_EQ(shop->secondLineEnd()->getPositionY(), second.y);
}

TEST_F(VipShop, WithoutTheNextLevelsRowTheCostStaysBlankAndTheLevelsAreDrawn) {
    // Level 5 makes 6 the next level, and its row is taken out before the page opens. The amount
    // then has nothing to be computed from and shows a single space, while drawing the level's
    // digits needs no row.
    PersonManager::getInstance()->getVipDict()->removeObjectForKey(std::string("6"));
    person()->vip = "5";
    enginetest::LogCapture log;
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->costLabel()->getString(), " ");
    EXPECT_EQ(shownDigits(shop->nextLevelHolder()), "6");
    EXPECT_GE(log.count("no VIP row for level 6"), 1u);
}

TEST_F(VipShop, ATopUpRedrawsTheHeaderThenAsksForTheItemsAgain) {
    person()->vip = "2";
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The player's level changes here without any notice, so the 3 can only reach the header
    // through the redraw that UITopUp starts.
    person()->vip = "3";
    const std::vector<std::string> sent =
        eventstest::unsequencedSentBy(commands(), [] { EventsFixture::post("UITopUp"); });
    EXPECT_EQ(shownDigits(shop->levelHolder()), "3");
    EXPECT_NE(std::find(sent.begin(), sent.end(), unsequenced("GetVIPShopItemList")), sent.end());
}

// 100 dollars and level 3 meet the first item's price and level exactly, which is enough; the
// second item misses both. Prices below 10000 are written out with text 5, and from 10000 up they
// are cut to ten thousands with text 36: 25000 shows 2 and 10000 shows 1.
TEST_F(VipShop, RowsShowTheirPriceNeededLevelAndBuyLook) {
    person()->dollar = "100";
    person()->vip = "3";
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    deliverItems({{3, false, true, 100, kShopSword},
                  {4, false, false, 9999, kShopStones},
                  {2, true, false, 25000, kShopStones}});
    VIPShopCell* buyable = cell(0);
    VIPShopCell* greyed = cell(1);
    VIPShopCell* bought = cell(2);
    ASSERT_NE(buyable, nullptr);
    ASSERT_NE(greyed, nullptr);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(buyable->isBuyable());
    EXPECT_TRUE(eventstest::buttonShows(buyable->buyButton(), "bt_normal_005.png", "bt_down_005.png"));
    EXPECT_EQ(buyable->buyCaption()->getColor().r, 255);
    EXPECT_FALSE(buyable->boughtMark()->isVisible());
    EXPECT_EQ(buyable->priceLabel()->getString(), screenstest::Boxes::toastText(5, 100));
    EXPECT_EQ(buyable->countLabel()->getString(), LangMgr::getInstance()->getText(187) + "1");

    EXPECT_FALSE(greyed->isBuyable());
    EXPECT_TRUE(eventstest::buttonShows(greyed->buyButton(), "bt_disable_005.png", "bt_disable_005.png"));
    EXPECT_EQ(greyed->buyCaption()->getColor().r, 207);
    EXPECT_EQ(greyed->priceLabel()->getString(), screenstest::Boxes::toastText(5, 9999));
    EXPECT_EQ(shownDigits(greyed->levelLine()->getChildByTag(1)), "4");

    EXPECT_TRUE(bought->boughtMark()->isVisible());
    EXPECT_FALSE(bought->buyButton()->isVisible());
    EXPECT_FALSE(bought->buyCaption()->isVisible());
    EXPECT_EQ(bought->priceLabel()->getString(), screenstest::Boxes::toastText(36, 2));

    // The same row filled again with an item for sale shows the button again.
    auto* forSale = new VIPShopItemData();
    forSale->vipLevel = 1;
    forSale->cost = 10000;
    forSale->isBought = false;
    forSale->itemStr = "7:40016:3";
    // Refilling a row that showed a bought item has to undo both the hidden button and the mark,
    // or the look of the old item would stay on the new one.
    bought->updateCell(forSale);
    forSale->release();
    EXPECT_TRUE(bought->buyButton()->isVisible());
    EXPECT_FALSE(bought->boughtMark()->isVisible());
    EXPECT_EQ(bought->priceLabel()->getString(), screenstest::Boxes::toastText(36, 1));
}

TEST_F(VipShop, TheNeededLevelLineIsLaidOutFromItsPartsWidths) {
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    deliverItems({{12, false, false, 10, kShopSword}});
    VIPShopCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    engine::CCNode* line = row->levelLine();
    const float before = std::trunc(line->getChildByTag(0)->getContentSize().width);
    const float digits =
        line->getChildByTag(1)->getChildByTag(screenkit::kDigitNodeTag)->getContentSize().width;
    EXPECT_FLOAT_EQ(line->getChildByTag(0)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(line->getChildByTag(1)->getPositionX(), before);
    EXPECT_FLOAT_EQ(line->getChildByTag(2)->getPositionX(), std::trunc(before + digits));
    EXPECT_FLOAT_EQ(line->getContentSize().width,
                    std::trunc(std::trunc(before + digits) + line->getChildByTag(2)->getContentSize().width));
    EXPECT_EQ(shownDigits(line->getChildByTag(1)), "12");
}

// Two separate judgements meet here. isBuyable() also looks at the player's own dollars and level
// and gives the greyed look; the press goes by the server's flag alone. With 0 dollars and level 0
// the purchase is still sent, with the needed level 7 as its argument.
TEST_F(VipShop, TheServersWordAloneSendsThePurchaseEvenUnderTheGreyedLook) {
    person()->dollar = "0";
    person()->vip = "0";
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    deliverItems({{7, false, true, 500, kShopSword}});
    VIPShopCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isBuyable());
    EXPECT_TRUE(screenstest::press(row->buyButton()));
    commands().expectSent({"BuyVIPShopItem 7"});
    boxes().expectNoToast();
    EXPECT_TRUE(boxes().boxes().empty());
    screenstest::hideWaitIndicator();
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] {
                    EXPECT_TRUE(screenstest::press(row->buyButton()));
                }).empty());
}

// The item in each case needs level 3 and 100 dollars; a case gives the player's side and whether
// it was bought. A toast of -1 means that neither a toast nor a box appears.
struct RefusalCase {
    const char* dollar;
    const char* vip;
    bool bought;
    int toast;  // 0: the top-up question
};

TEST_F(VipShop, ARefusedPurchaseExplainsTheFirstReasonThatHolds) {
    const RefusalCase cases[] = {
        {"10", "0", true, 0},     // too few dollars, whatever else holds
        {"500", "1", true, 481},  // the level too low before the purchase made
        {"500", "5", true, 411},
        {"500", "5", false, -1},  // nothing holds: nothing happens
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(c.dollar) + " " + c.vip);
        person()->dollar = c.dollar;
        person()->vip = c.vip;
        VIPShopPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        deliverItems({{3, c.bought, false, 100, kShopSword}});
        VIPShopCell* row = cell(0);
        ASSERT_NE(row, nullptr);
        boxes().clear();
        // A bought item hides its button, as the row test above shows, so it is made visible again
        // to let the press through to the handler.
        row->buyButton()->setVisible(true);
        EXPECT_TRUE(screenstest::press(row->buyButton()));
        commands().expectNothingSent();
        if (c.toast > 0) {
            boxes().expectToast(c.toast);
        } else {
            boxes().expectNoToast();
        }
        EXPECT_EQ(boxes().boxes().size(), c.toast == 0 ? 1u : 0u);
        if (c.toast == 0) {
            EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(270));
            // Cancel does nothing; OK opens the top-up window and comes back to the shop.
            modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
            EXPECT_TRUE(boxes().answer(0, screenstest::Boxes::Answer::Cancel));
            EXPECT_TRUE(posts.entries().empty());
            row->buyButton()->setVisible(true);
            EXPECT_TRUE(screenstest::press(row->buyButton()));
            // Cleared first, so that the 12 read below can only come from this OK. The cancelled
            // box stays in the recorder's list, which is why the OK answers number 1.
            GameInfo::getInstance()->setPendingActivityPage(0);
            EXPECT_TRUE(boxes().answer(1, screenstest::Boxes::Answer::Ok));
            EXPECT_EQ(posts.entries().size(), 1u);
            EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 12);
        }
        leaveHub();
    }
}

TEST_F(VipShop, TheAwardIconOpensItsInformationAndTheItemTaggedOneOpensNothing) {
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    deliverItems({{1, false, false, 10, kShopSword}});
    VIPShopCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    modeltest::NotificationRecorder shown({"UIShowTemplateEquipeInfo"});
    // Two buttons belong to the award: a press on the plain one posts nothing, while the award
    // button posts for the equipment window with the template "30012" as a string object.
    EXPECT_TRUE(screenstest::press(row->plainButton()));
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_TRUE(screenstest::press(row->awardButton()));
    ASSERT_EQ(shown.entries().size(), 1u);
    EXPECT_STREQ(static_cast<engine::CCString*>(shown.entries()[0].object)->getCString(), "30012");
}

TEST_F(VipShop, TheTopUpButtonComesBackToTheShop) {
    VIPShopPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    // A finger on the page, the page view still: a tap.
    shop->beginTouchAt(engine::CCPoint(320, 480));
    // Posts the same notification as the OK of the shop's top-up question, with page 12 noted for
    // the way back.
    shop->onChongzhi(nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 12);
}

}  // namespace
