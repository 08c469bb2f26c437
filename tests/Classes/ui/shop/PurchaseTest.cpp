// The purchase pop-up without a GL context: the count by steps and by typed text, the total's
// text and colour, the send by currency and mode, the money shortage handed to the opener, the
// routed quantity input, and the records it keeps while replies rebuild the lists.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/AlertText.h"
#include "Classes/Kelvoran_Analytics.h"
#include "Classes/PanelType.h"
#include "Classes/Singleton.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using shoptest::purse;
using shoptest::record;

// Tags of the pop-up's menu items, by which pressStep finds the button to press; the rows of
// CountRow list their presses with them.
constexpr int kPlus1 = 0, kPlus10 = 1, kMinus1 = 2, kMinus10 = 3, kCountButton = 4;

// Compares with the pop-up's own constant, so a changed shade of red needs no change here.
bool isRed(engine::CCLabelTTF* label) {
    const engine::ccColor3B c = label->getColor();
    return c.r == BuyItemInfo::kShortRed[0] && c.g == BuyItemInfo::kShortRed[1] && c.b == BuyItemInfo::kShortRed[2];
}

bool isWhite(engine::CCLabelTTF* label) {
    const engine::ccColor3B c = label->getColor();
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// Each test starts with an empty purse in a freshly opened shop and opens its pop-up through that
// shop, so the shop is the opener that gets a money shortage. Tests set the purse they need before
// they open the pop-up or change the count, because the colour is worked out at those moments.
class Purchase : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        purse("0", "0");
        shop_ = screenstest::switchTo<CardsPanel>(PanelType_Macket);
        ASSERT_NE(shop_, nullptr);
        step();
        // Drops whatever opening the shop sent, so that later expectations see the purchase
        // commands alone.
        commands().take();
    }
    // The shop's purchase pop-up for `item`, as its item row opens it.
    BuyItemInfo* open(sClient::Item* item) {
        // Goes through the shop's own row callback instead of building the pop-up directly; the
        // result is null when no purchase pop-up came up, which callers must check.
        shop_->cellCallBack(0, static_cast<engine::CCObject*>(item));
        return screenstest::topPopup<BuyItemInfo>();
    }
    BuyItemInfo* openSale(sClient::SaleItemData* sale) {
        shop_->showBuySaleItem(sale);
        return screenstest::topPopup<BuyItemInfo>();
    }
    void pressStep(BuyItemInfo* buy, int tag) {
        engine::CCMenuItem* item = shoptest::itemByTag(buy->getMenu(), tag);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_NE(item, nullptr) << "step " << tag;
        EXPECT_TRUE(screenstest::press(item)) << "step " << tag;
    }
    // Types `text` into the quantity alert the count button opens, and confirms it.
    void type(BuyItemInfo* buy, const std::string& text) {
        // Alerts stay in the recorder after they are answered, so a new one shows as a count one
        // higher and is the last entry. With one earlier alert, before is 1, the size must become
        // 2 and index 1 is answered.
        const size_t before = dialogs_.alerts.size();
        pressStep(buy, kCountButton);
        ASSERT_EQ(dialogs_.alerts.size(), before + 1) << "the count button opens the quantity alert";
        EXPECT_TRUE(dialogs_.alerts.back().input);
        // Button 1 is the confirming one; the text goes with it as the typed input.
        dialogs_.press(dialogs_.alerts.size() - 1, 1, text);
    }
    std::string total(BuyItemInfo* buy) { return buy->getTotalLabel()->getString(); }

    CardsPanel* shop_ = nullptr;
    gametest::RecordingDialogs dialogs_;
};

// ---- Counts ----

struct CountRow {
    const char* name;
    // 1 or more opens a sale record with this remaining quota; -1 opens a plain item, where the
    // only upper limit is 999.
    int maximum;
    std::vector<int> presses;  // step tags
    const char* typed;         // nullptr: nothing typed (typed before the presses)
    int count;
    int toast;      // 0: none
    int toastArg;   // -1: the text without arguments
};

void PrintTo(const CountRow& row, std::ostream* out) {
    *out << row.name;
}

class PurchaseCounts : public Purchase, public ::testing::WithParamInterface<CountRow> {};

TEST_P(PurchaseCounts, StepsAndTypedTextsGiveTheCount) {
    const CountRow& row = GetParam();
    // Enough for the largest count of the plain item, 999 x 30 = 29970 coins, so no row runs short
    // of money.
    purse("100000", "100000");
    sClient::Item* item = record("40006", "聚气丹", "0", "30");
    BuyItemInfo* buy = nullptr;
    if (row.maximum >= 1) {
        auto* sale = new sClient::SaleItemData();
        // The pool takes over the test's reference, so nothing has to be released here and the
        // pop-up must hold its own.
        sale->autorelease();
        sale->typeID = "40006";
        sale->name = "聚气丹";
        sale->saleDollar = "5";
        sale->saleId = "77";
        sale->remainingquota = std::to_string(row.maximum);
        buy = openSale(sale);
    } else {
        buy = open(item);
    }
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getCount(), 1);
    // Drops boxes from opening, so the toast checks cover the typing and the presses only.
    boxes().clear();
    // Typing replaces the count and the presses then work from it: "40" followed by minus one
    // gives 39.
    if (row.typed != nullptr) type(buy, row.typed);
    for (int tag : row.presses) pressStep(buy, tag);
    EXPECT_EQ(buy->getCount(), row.count);
    EXPECT_EQ(std::string(buy->getCountLabel()->getString()), std::to_string(row.count));
    if (row.toast == 0) {
        boxes().expectNoToast();
    } else if (row.toastArg < 0) {
        boxes().expectToast(row.toast);
    } else {
        boxes().expectToast(row.toast, row.toastArg);
    }
    commands().expectNothingSent();
}

// CountRow keeps only a pointer to the typed text, so this string needs to live as long as the
// rows do, not as a temporary inside one.
const std::string kNines(255, '9');

// The count starts at 1, so plus one and plus ten give 12, and minus ten stops at 0. Passing 999
// is cut with toast 406 (995 + 10 = 1005). With a maximum of 3, plus ten goes to 3 silently; only
// a plus pressed at the maximum, or a typed number above it, brings toast 540 with the maximum as
// its argument.
INSTANTIATE_TEST_SUITE_P(
    Rows, PurchaseCounts,
    ::testing::Values(
        CountRow{"PlusOneAndTen", -1, {kPlus1, kPlus10}, nullptr, 12, 0, 0},
        CountRow{"MinusBelowZeroStopsAtZero", -1, {kMinus10}, nullptr, 0, 0, 0},
        CountRow{"MinusOneReachesZero", -1, {kMinus1}, nullptr, 0, 0, 0},
        CountRow{"TenAt995Gives999AndToast406", -1, {kPlus10}, "995", 999, 406, -1},
        CountRow{"MaximumThreeFromOnePlusTenGivesThree", 3, {kPlus10}, nullptr, 3, 0, 0},
        CountRow{"PlusOneAtTheMaximumToasts540", 3, {kPlus10, kPlus1}, nullptr, 3, 540, 3},
        CountRow{"TypedLetterRefusedWith651", -1, {}, "12a", 1, 651, -1},
        CountRow{"TypedEmptyReadsZero", -1, {}, "", 0, 0, 0},
        CountRow{"TypedAboveTheMaximum", 5, {}, "7", 5, 540, 5},
        CountRow{"Typed5000Gives999", -1, {}, "5000", 999, 406, -1},
        CountRow{"Typed255NinesGives999", -1, {}, kNines.c_str(), 999, 406, -1},
        CountRow{"TypedLeadingZeros", -1, {}, "0001", 1, 0, 0},
        CountRow{"TypedThenStepped", -1, {kMinus1}, "40", 39, 0, 0}),
    [](const ::testing::TestParamInfo<CountRow>& info) { return std::string(info.param.name); });

// The reader returns 1000 for anything above 999, so the caller can tell "too many" from a valid
// 999 without overflow, and -1 for text holding anything but digits. Empty text is 0, not an
// error.
TEST(PurchaseTypedCount, ReadsDigitsOnlyAndSaturates) {
    EXPECT_EQ(BuyItemInfo::readTypedCount("0001"), 1);
    EXPECT_EQ(BuyItemInfo::readTypedCount("999"), 999);
    EXPECT_EQ(BuyItemInfo::readTypedCount("1000"), 1000);
    EXPECT_EQ(BuyItemInfo::readTypedCount(std::string(300, '9')), 1000);
    // Leading zeros do not count towards the limit: the value decides, not the length.
    EXPECT_EQ(BuyItemInfo::readTypedCount("00000000000000000000000000000000000007"), 7);
    EXPECT_EQ(BuyItemInfo::readTypedCount(""), 0);
    EXPECT_EQ(BuyItemInfo::readTypedCount("-3"), -1);
    EXPECT_EQ(BuyItemInfo::readTypedCount(" 3"), -1);
    // The length is given explicitly so that the zero byte is part of the string; it is refused
    // like any other non-digit.
    EXPECT_EQ(BuyItemInfo::readTypedCount(std::string("3\0", 2)), -1);
    EXPECT_EQ(BuyItemInfo::readTypedCount("\xef\xbc\x93"), -1) << "a full-width digit is not a digit";
    // 999 times this price does not fit in 64 bits, so the total stops at the largest value
    // instead of wrapping to a small or negative one that would pass the money test.
    EXPECT_EQ(BuyItemInfo::totalOf(999, INT64_MAX / 2), INT64_MAX);
    EXPECT_EQ(BuyItemInfo::totalOf(3, 3000), 9000);
    EXPECT_EQ(BuyItemInfo::totalOf(0, 3000), 0);
    // A negative price counts as no cost, so a total is never below 0.
    EXPECT_EQ(BuyItemInfo::totalOf(2, -5), 0);
}

// ---- Totals and colour ----

struct TotalRow {
    const char* gold;
    int count;  // reached by typing
    int textId;   // 0: the number itself
    int textArg;
    const char* plain;
};

TEST_F(Purchase, TotalsAreShownInTenThousandsAndHundredMillions) {
    purse("1000000000", "0");
    // From 10000 on the total is divided and the remainder dropped: 2500 x 10 = 25000 gives text
    // 86 with 2, and 99999999 gives 9999. At 100000000 the unit changes to text 503, with 1.
    const std::vector<TotalRow> rows = {
        {"9999", 1, 0, 0, "9999"},
        {"2500", 10, 86, 2, nullptr},
        {"100000000", 1, 503, 1, nullptr},
        {"99999999", 1, 86, 9999, nullptr},
    };
    for (const TotalRow& row : rows) {
        BuyItemInfo* buy = open(record("40006", "聚气丹", row.gold, "0"));
        ASSERT_NE(buy, nullptr) << row.gold;
        // The pop-up opens with a count of 1, so only other counts are typed.
        if (row.count != 1) type(buy, std::to_string(row.count));
        const std::string expected = row.textId == 0 ? std::string(row.plain)
                                                     : screenstest::Boxes::toastText(row.textId, row.textArg);
        EXPECT_EQ(total(buy), expected) << row.gold << " x " << row.count;
        // Closed and stepped before the next row, so that the next topPopup finds the new pop-up
        // and not this one.
        buy->callBackClose(nullptr);
        step();
    }
}

TEST_F(Purchase, TheTotalTurnsRedByTheBalanceAtTheLastChange) {
    purse("0", "10000");
    BuyItemInfo* buy = open(record("40006", "聚气丹", "0", "3000"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getCurrency(), 1) << "coins when the item has no gold price";
    // 4 x 3000 = 12000 is above the 10000 coins held; 3 x 3000 = 9000 is below.
    type(buy, "4");
    EXPECT_EQ(total(buy), screenstest::Boxes::toastText(86, 1)) << "12000 in ten-thousands";
    EXPECT_TRUE(isRed(buy->getCountLabel()));
    type(buy, "3");
    EXPECT_EQ(total(buy), "9000");
    EXPECT_TRUE(isWhite(buy->getCountLabel()));
    // A total equal to the balance is covered: not red.
    purse("0", "9000");
    // One down and one up return to 3 and the same total, but make the pop-up compare it with the
    // new balance.
    pressStep(buy, kMinus1);
    pressStep(buy, kPlus1);
    EXPECT_TRUE(isWhite(buy->getCountLabel()));
    // The balance falls while the pop-up is open: the colour changes at the next change only.
    purse("0", "8000");
    EXPECT_TRUE(isWhite(buy->getCountLabel()));
    pressStep(buy, kMinus1);
    pressStep(buy, kPlus1);
    EXPECT_TRUE(isRed(buy->getCountLabel()));
}

// ---- Sends ----

TEST_F(Purchase, CoinsShortToastsAndSendsNothingThenTheCoveredCountIsSent) {
    purse("100", "10000");
    BuyItemInfo* buy = open(record("40006", "聚气丹", "0", "3000"));
    ASSERT_NE(buy, nullptr);
    // 12000 against 10000 coins: too much by one piece, so the purchase is refused until the count
    // is 3.
    type(buy, "4");
    boxes().clear();
    buy->callBackBuy(nullptr);
    boxes().expectToast(556);
    commands().expectNothingSent();
    EXPECT_EQ(screenstest::topPopup<BuyItemInfo>(), buy) << "the pop-up stays";
    type(buy, "3");
    buy->callBackBuy(nullptr);
    commands().expectSent({"Buy 40006 3"});
    EXPECT_EQ(shoptest::player()->coin, "10000") << "money changes only by the server's reply";
    // The sent purchase is followed by a step before the pop-up is looked for.
    step();
    EXPECT_EQ(screenstest::topPopup<BuyItemInfo>(), nullptr) << "a sent purchase closes the pop-up";
}

TEST_F(Purchase, TheMoneyTestIsStrictAndGoldGoesFirst) {
    // Equal to the balance buys; one more asks for gold.
    purse("200", "0");
    BuyItemInfo* buy = open(record("40008", "碧玉珠", "100", "800"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getCurrency(), 0) << "gold when the item has a gold price";
    // Two at 100 gold cost exactly the 200 held.
    pressStep(buy, kPlus1);
    buy->callBackBuy(nullptr);
    commands().expectSent({"Buy 40008 2"});
    step();

    // One gold short of 200. The coins would cover 2 x 800 = 1600, yet they are not taken instead:
    // the gold price fixes the currency.
    purse("199", "100000");
    buy = open(record("40008", "碧玉珠", "100", "800"));
    ASSERT_NE(buy, nullptr);
    pressStep(buy, kPlus1);
    boxes().clear();
    buy->callBackBuy(nullptr);
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u) << "the shop's gold question";
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(270));
}

// The purchase event reports a gold purchase only: the item name the opening row stored, the
// count and the unit price.  A coin purchase reports nothing.
TEST_F(Purchase, OnlyAGoldPurchaseReachesTheAnalyticsPurchaseEvent) {
    gametest::AnalyticsRecorder analytics;
    purse("1000", "100000");
    struct Case {
        const char* gold;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{"100", {"onPurchase(碧玉珠,2,100)"}}, Case{"0", {}}}) {
        SCOPED_TRACE(std::string("gold price ") + c.gold);
        // This helper opens the pop-up without a row having named the item, so the name is set
        // here for each case.
        Singleton<Kelvoran_Analytics>::getInstance()->setPurchaseItem("碧玉珠");
        BuyItemInfo* buy = open(record("40008", "碧玉珠", c.gold, "800"));
        ASSERT_NE(buy, nullptr);
        pressStep(buy, kPlus1);
        buy->callBackBuy(nullptr);
        commands().expectSent({"Buy 40008 2"});
        // The event carries the unit price 100, not the total of 200. With a gold price of 0 the
        // same purchase is paid in coins and the list must stay empty.
        EXPECT_EQ(analytics.texts(), c.events);
        analytics.clear();
        step();
    }
}

TEST_F(Purchase, ACountOfZeroToasts91AndAFreeItemIsSent) {
    purse("0", "0");
    BuyItemInfo* buy = open(record("40015", "仙魂碎片", "0", "0"));
    ASSERT_NE(buy, nullptr);
    // At a price of 0 the total is covered at every count, so only the count itself can refuse the
    // purchase: 0 is refused, and 1 goes out with an empty purse.
    pressStep(buy, kMinus1);
    boxes().clear();
    buy->callBackBuy(nullptr);
    boxes().expectToast(91);
    commands().expectNothingSent();
    pressStep(buy, kPlus1);
    buy->callBackBuy(nullptr);
    commands().expectSent({"Buy 40015 1"});
}

TEST_F(Purchase, ANonDecimalIdSendsNothing) {
    purse("1000", "1000");
    // The command's fields are split by spaces, so this id would read as an id and a count of 9.
    // The 1000 gold covers the price of 1, which leaves the id as the only reason to send nothing.
    BuyItemInfo* buy = open(record("40006 9", "聚气丹", "1", "0"));
    ASSERT_NE(buy, nullptr);
    buy->callBackBuy(nullptr);
    commands().expectNothingSent();
}

// ---- The routed quantity input ----

TEST_F(Purchase, OnlyItsOwnAlertReplySetsTheCountAndOnlyOnce) {
    purse("100000", "100000");
    BuyItemInfo* buy = open(record("40006", "聚气丹", "0", "30"));
    ASSERT_NE(buy, nullptr);
    pressStep(buy, kCountButton);
    const int request = buy->getPendingRequest();
    // 0 stands for no pending request, so a real one must differ from it.
    ASSERT_NE(request, 0);
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // Another dialog's confirmed text, and a plain text under the same name.
    centre->postNotification("Data_FromUIAlertView", AlertText::create(request + 100, "7"));
    centre->postNotification("Data_FromUIAlertView", engine::CCString::create("8"));
    EXPECT_EQ(buy->getCount(), 1);
    centre->postNotification("Data_FromUIAlertView", AlertText::create(request, "9"));
    EXPECT_EQ(buy->getCount(), 9);
    // The request was used up by the reply above, so repeating its number changes nothing.
    centre->postNotification("Data_FromUIAlertView", AlertText::create(request, "5"));
    EXPECT_EQ(buy->getCount(), 9) << "one request gives one count";
}

// ---- Records kept ----

TEST_F(Purchase, ASalePurchaseOutlivesItsListAndItsShop) {
    purse("0", "0");
    ItemManager* items = ItemManager::getInstance();
    sClient::SaleItemData* sale = items->createSaleItem("40008");
    ASSERT_NE(sale, nullptr);
    sale->saleId = "31";
    sale->saleDollar = "40";
    sale->remainingquota = "5";
    items->addSaleItem(sale);
    BuyItemInfo* buy = openSale(sale);
    ASSERT_NE(buy, nullptr);
    // The test calls the pop-up after the shop has been replaced, so it holds a reference of its
    // own until the release at the end.
    buy->retain();
    pressStep(buy, kPlus1);
    // A new sale list drops the old records; the hub replaces the shop.
    items->clearSaleItems();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateSaleList",
                                                                                engine::CCString::create("0"));
    ASSERT_NE(screenstest::switchTo<BagPanel>(PanelType_Package), nullptr);
    step();
    // Clears what the change of screen sent and showed before the purchase is pressed.
    commands().take();
    boxes().clear();
    buy->callBackBuy(nullptr);
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u) << "the shortage reaches the retained shop's gold question";
    // Two pieces at 40 gold: 80 covers them exactly, and the command still carries the sale id 31
    // from the dropped record.
    purse("80", "0");
    buy->callBackBuy(nullptr);
    commands().expectSent({"BuySaleItem 31 2"});
    buy->release();
}

}  // namespace
