// Recruiting without a GL context: the three rows' free draws, countdowns, tokens and gold, the
// commands they send and the effect before them, and the ten-draw pop-up's prices and sends,
// with the shop it retains.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/PanelType.h"
#include "Classes/Singleton.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/Cards/CardsCell.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShilianchouLayer.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using shoptest::hold;
using shoptest::player;
using shoptest::purse;

// One effect as the play observer reported it. The parent is a bare, unretained pointer, used by
// the tests for an address comparison and nothing more.
struct Effect {
    int type;
    engine::CCNode* parent;
};

// Fixture for the three recruit rows and the ten-draw pop-up. It starts with an empty bag, no
// gold, no free low draws and countdowns at zero, so a test sets just the figures it is about.
// With a zero countdown the middle and high rows have their free draw ready, while the low row
// also needs a free draw left.
class Recruit : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the player is touched.
        if (HasFatalFailure()) return;
        player()->clearItemList();
        purse("0", "0");
        Person* person = player();
        person->setFreeLowRecruitsLeft(0);
        person->setnextrecruitlowtime(0);
        person->setnextrecruitmiddletime(0);
        person->setnextrecruithightime(0);
        person->sethighrecruititemcount(0);
        // The observer captures this fixture, so it must not outlive it; TearDown takes it off
        // again.
        UIEffectsManager::setPlayObserver([this](int type, engine::CCNode* parent, bool) {
            effects_.push_back({type, parent});
            // The order against the sends: an effect seen before a command is recorded first.
            order_.push_back("effect " + std::to_string(type));
        });
        // The analytics object is a singleton that outlives a test. Its pending draw is zeroed so
        // that a value seen after a press comes from that press.
        Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
        analytics->m_nPendingDraw = 0;
        analytics->m_nPendingDrawPrice = 0;
    }
    void TearDown() override {
        // Removed before the base teardown, so that nothing played while the screens go down
        // reaches the recording vectors.
        UIEffectsManager::setPlayObserver(nullptr);
        ScreenFixture::TearDown();
    }
    // Switches the hub to the shop and runs a frame. Commands sent while opening are taken away
    // here, so a later expectSent or expectNothingSent speaks about the test's own presses.
    // Figures the rows should show on opening must be set before this call.
    CardsPanel* openShop() {
        auto* shop = screenstest::switchTo<CardsPanel>(PanelType_Macket);
        step();
        commands().take();
        return shop;
    }
    // The row at an index of the shop's host: 0 is the low tier, 1 the middle and 2 the high one.
    CardsCell* tier(CardsPanel* shop, unsigned index) { return screenstest::cellAt<CardsCell>(shop->getHost(), index); }
    static engine::CCMenuItem* drawButton(CardsCell* cell) { return shoptest::menuItemUnder(cell->getButtonNode(), 0); }
    // Opens the pop-up through the shop itself, then finds it as the topmost pop-up. The result is
    // null if something of another type is on top, so callers check it.
    ShilianchouLayer* openTenDraw(CardsPanel* shop) {
        shop->showShilianchou();
        return screenstest::topPopup<ShilianchouLayer>();
    }

    // Filled by the play observer in the order of the calls. A test clears it just before its
    // press to drop effects from opening the shop.
    std::vector<Effect> effects_;
    std::vector<std::string> order_;
};

// One press on a draw button: the player's state before it, and either the command expected or,
// with sent null, the gold question.
struct DrawRow {
    const char* name;
    int tier;
    int freeLow;            // the low tier's free draws left
    int64_t countdown;      // seconds to the tier's next free draw
    const char* token;      // tokens of the tier held, nullptr for none
    const char* gold;
    const char* sent;       // nullptr: the gold question instead
    int pendingPrice;       // the analytics' pending draw price (0: none)
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping the
// struct's bytes.
void PrintTo(const DrawRow& row, std::ostream* out) {
    *out << row.name;
}

class RecruitDraws : public Recruit, public ::testing::WithParamInterface<DrawRow> {};

TEST_P(RecruitDraws, TheRowSendsOrAsksForGold) {
    // The player's state is laid down first and the shop opened after it, so the cell is built
    // from the row's figures.
    const DrawRow& row = GetParam();
    Person* person = player();
    person->setFreeLowRecruitsLeft(row.freeLow);
    if (row.tier == 0) person->setnextrecruitlowtime(row.countdown);
    if (row.tier == 1) person->setnextrecruitmiddletime(row.countdown);
    // The token differs by tier: item 40021 pays for a low draw and 40022 for a middle one. A null
    // token leaves the bag empty, as SetUp made it.
    if (row.token != nullptr) ASSERT_NE(hold("950", row.tier == 0 ? "40021" : "40022", row.token), nullptr);
    purse(row.gold, "0");
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    CardsCell* cell = tier(shop, static_cast<unsigned>(row.tier));
    ASSERT_NE(cell, nullptr);
    boxes().clear();
    effects_.clear();
    EXPECT_TRUE(screenstest::press(drawButton(cell)));
    // A shortage must have no side effect: one box with the question, no command and no draw
    // effect. The checks below are for draws that were sent, hence the return.
    if (row.sent == nullptr) {
        commands().expectNothingSent();
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(270));
        EXPECT_TRUE(effects_.empty());
        return;
    }
    commands().expectSent({row.sent});
    ASSERT_EQ(effects_.size(), 1u);
    EXPECT_EQ(effects_[0].type, CardsCell::kDrawEffect);
    EXPECT_EQ(effects_[0].parent, cell->getButtonNode());
    Kelvoran_Analytics* analytics = Singleton<Kelvoran_Analytics>::getInstance();
    // A draw paid in gold is noted as pending with its price, for example 1 and 50 for the low
    // row. Free draws and draws paid by token leave both figures at 0.
    EXPECT_EQ(analytics->m_nPendingDraw, row.pendingPrice > 0 ? 1 : 0);
    EXPECT_EQ(analytics->m_nPendingDrawPrice, row.pendingPrice);
    EXPECT_EQ(person->dollar, row.gold) << "gold changes only by the reply";
}

// The cases walk the order of payment: free draw, then token, then gold. The low row is free only
// with a draw left and no countdown, so 3 left and 600 seconds to go still costs 50. A middle draw
// with 3725 seconds to go and one token sends false with an empty purse. The pairs 50 and 49, and
// 100 and 99, fix the exact price limits. The names become parts of test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecruitDraws,
    ::testing::Values(DrawRow{"LowFree", 0, 5, 0, nullptr, "0", "RecruitNpc 0 true", 0},
                      DrawRow{"LowFreeButCountingDownPaysGold", 0, 3, 600, nullptr, "50", "RecruitNpc 0 false", 50},
                      DrawRow{"LowNoFreeDrawsGold", 0, 0, 0, nullptr, "50", "RecruitNpc 0 false", 50},
                      DrawRow{"LowOneGoldShort", 0, 0, 0, nullptr, "49", nullptr, 0},
                      DrawRow{"LowTokenHeldSaysFalse", 0, 0, 0, "2", "0", "RecruitNpc 0 false", 0},
                      DrawRow{"MiddleFree", 1, 0, 0, nullptr, "0", "RecruitNpc 1 true", 0},
                      DrawRow{"MiddleCountingDownGold", 1, 0, 3725, nullptr, "100", "RecruitNpc 1 false", 100},
                      DrawRow{"MiddleCountingDownToken", 1, 0, 3725, "1", "0", "RecruitNpc 1 false", 0},
                      DrawRow{"MiddleOneGoldShort", 1, 0, 3725, nullptr, "99", nullptr, 0}),
    [](const ::testing::TestParamInfo<DrawRow>& info) { return std::string(info.param.name); });

// The low row has its free draws ready here, so its price label still holds the text 50 but is
// hidden. That is why the loop reads the strings and visibility is checked apart.
TEST_F(Recruit, PricesAndTheLowRowsFreeDraws) {
    player()->setFreeLowRecruitsLeft(5);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const char* prices[] = {"50", "100", "300"};
    for (unsigned i = 0; i < 3; ++i) {
        CardsCell* cell = tier(shop, i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(std::string(cell->getPriceLabel()->getString()), prices[i]);
    }
    CardsCell* low = tier(shop, 0);
    EXPECT_EQ(std::string(low->getCountLabel()->getString()), screenstest::Boxes::toastText(541, 5));
    EXPECT_FALSE(low->getPriceLabel()->isVisible()) << "a free draw hides the price";
}

// Drives the tick by hand with chosen time steps instead of waiting for frames. 3725 seconds is 1
// hour, 2 minutes and 5 seconds.
TEST_F(Recruit, TheCountdownShowsHoursMinutesSecondsAndStopsAfterZero) {
    player()->setnextrecruitmiddletime(3725);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    CardsCell* middle = tier(shop, 1);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(std::string(middle->getCountLabel()->getString()), screenstest::Boxes::toastText(96, 1, 2, 5));
    // A row ticks while it has a countdown. SetUp left the low and high ones at zero, so the
    // middle row's tick is the one running.
    EXPECT_TRUE(middle->isTicking(1));
    EXPECT_FALSE(middle->isTicking(0));
    EXPECT_FALSE(middle->isTicking(2));
    middle->tickMiddle(1.0f);
    EXPECT_EQ(std::string(middle->getCountLabel()->getString()), screenstest::Boxes::toastText(96, 1, 2, 4));
    // 3725 - 1 - 3724 leaves exactly 0, and the tick must survive that call so the zero can be
    // seen.
    middle->tickMiddle(3724.0f);
    EXPECT_TRUE(middle->isTicking(1)) << "zero is still shown";
    middle->tickMiddle(1.0f);
    EXPECT_TRUE(middle->isTicking(1));
    middle->tickMiddle(1.0f);
    EXPECT_FALSE(middle->isTicking(1)) << "the first call after zero stops the tick";
    // Once the tick has stopped, the label changes from the countdown to the fixed text 134.
    EXPECT_EQ(std::string(middle->getCountLabel()->getString()), LangMgr::getInstance()->getText(134));
}

// A recruit state whose every figure lies arrives as it does after a login; the shop shows
// bounded counts and countdowns: never more free draws than a day has, and the longest
// countdown the label can show.
TEST_F(Recruit, ALyingRecruitStateShowsWithinBounds) {
    // One figure, put into every numeric field of the reply, with what the low and middle rows
    // must then show.
    struct Row {
        int32_t figure;
        int freeLeft;
        std::string middle;  // the middle row's label
    };
    const std::string noCountdown = LangMgr::getInstance()->getText(133);
    // The free draws left are 5 less today's count, held within 0 and 5: a count of -1 gives 5,
    // and INT32_MAX gives 0. A negative countdown counts as none. 2147483647 seconds is 596523
    // hours, 14 minutes and 7 seconds.
    const Row rows[] = {
        {-1, 5, noCountdown},
        {INT32_MIN, 5, noCountdown},
        // 2^31 - 1 seconds, read as a float (2^31) and clamped to the int range.
        {INT32_MAX, 0, screenstest::Boxes::toastText(96, 596523, 14, 7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.figure);
        Q7::Protocol::GetRecruitInfo info;
        info.set_donefirstrecruitmiddle(true);
        info.set_donefirstrecruithigh(true);
        info.set_nextrecruitlowtime(row.figure);
        info.set_nextrecruitmiddletime(row.figure);
        info.set_nextrecruithightime(row.figure);
        info.set_todayrecruitlowcount(row.figure);
        info.set_highrecruititemcount(row.figure);
        info.set_midrecruititemcount(row.figure);
        info.set_lowrecruititemcount(row.figure);
        info.set_recruitnpcinterferecount(row.figure);
        // The message is serialized and sent through the dispatcher under its reply name, so the
        // real parsing and the handler's bounds are run, not the player's setters.
        const std::string bytes = info.SerializeAsString();
        controllerprobe::dispatch("DataGetRecruitInfo", bytes.data(), bytes.size());
        EXPECT_EQ(player()->getFreeLowRecruitsLeft(), row.freeLeft);
        CardsPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        CardsCell* low = tier(shop, 0);
        CardsCell* middle = tier(shop, 1);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(middle, nullptr);
        // With no free draw left, the low row shows text 419 in place of the count.
        EXPECT_EQ(std::string(low->getCountLabel()->getString()),
                  row.freeLeft > 0 ? screenstest::Boxes::toastText(541, row.freeLeft)
                                   : LangMgr::getInstance()->getText(419));
        EXPECT_EQ(std::string(middle->getCountLabel()->getString()), row.middle);
        // One tick on each row, to run the countdown arithmetic from these extreme figures; no
        // label is checked afterwards.
        middle->tickMiddle(1.0f);
        low->tickLow(1.0f);
        // Leaves the shop, so the next figure is shown by a newly opened one.
        screenstest::switchTo<BagPanel>(PanelType_Package);
        step();
    }
}

TEST_F(Recruit, TheHighRowOpensTheTenDrawAndSendsNothing) {
    // Far more gold than a high draw or ten of them cost, so a missing command cannot be put down
    // to a shortage.
    purse("100000", "0");
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    CardsCell* high = tier(shop, 2);
    ASSERT_NE(high, nullptr);
    EXPECT_TRUE(screenstest::press(drawButton(high)));
    commands().expectNothingSent();
    auto* layer = screenstest::topPopup<ShilianchouLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParentPanel(), shop);
}

// ---- The ten-draw pop-up ----

struct TenRow {
    int64_t countdown;
    const char* tokens;  // nullptr: none
    int64_t price;
};

TEST_F(Recruit, TheTenDrawAsks270PerUncoveredDrawWhileShowing3000) {
    // Ten draws less the free one and less the tokens held, times 270. Nothing covered is 10 x 270
    // = 2700; the free draw alone gives 9 x 270 = 2430; three tokens give 7 x 270 = 1890; both
    // together give 6 x 270 = 1620.
    const std::vector<TenRow> rows = {
        {0, nullptr, 2430},
        {3600, nullptr, 2700},
        {3600, "3", 1890},
        {0, "3", 1620},
    };
    for (const TenRow& row : rows) {
        player()->clearItemList();
        player()->setnextrecruithightime(row.countdown);
        if (row.tokens != nullptr) ASSERT_NE(hold("960", ShilianchouLayer::kToken, row.tokens), nullptr);
        CardsPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ShilianchouLayer* layer = openTenDraw(shop);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->tenDrawPrice(), row.price) << row.countdown << " " << (row.tokens ? row.tokens : "-");
        // The label keeps its fixed 3000 whatever the price asked, so the two must be checked
        // separately.
        EXPECT_EQ(std::string(layer->getTenPriceLabel()->getString()), "3000");
        // One gold below the computed price must ask, and the exact price must send. This ties the
        // button to tenDrawPrice and not to the label.
        purse(std::to_string(row.price - 1), "0");
        boxes().clear();
        layer->callBackRightBtn(nullptr);
        commands().expectNothingSent();
        EXPECT_EQ(boxes().boxes().size(), 1u) << "the gold question";
        purse(std::to_string(row.price), "0");
        layer->callBackRightBtn(nullptr);
        commands().expectSent({"RecruitNpcInBatch 2"});
        // No reply is fed in to end the wait, so the indicator is taken down by hand before the
        // next row.
        screenstest::hideWaitIndicator();
        layer->close();
        step();
    }
}

// The draws still to go to the next sure pick: 7 - (high draws mod 7), so 1 to 7.
TEST_F(Recruit, TheTenDrawShowsTheDrawsLeftToTheNextSurePick) {
    struct Case {
        int highDraws;
        const char* shown;
    };
    // 13 leaves a remainder of 6 and shows 1, while 7 and 14 leave 0 and start again at 7. For -1
    // the shown 1 matches a remainder brought into 0 to 6; the plain C++ remainder of -1 would
    // give 8.
    for (const Case& c : {Case{0, "7"}, Case{1, "6"}, Case{6, "1"}, Case{7, "7"}, Case{13, "1"}, Case{14, "7"},
                          Case{-1, "1"}}) {
        SCOPED_TRACE(c.highDraws);
        player()->sethighrecruititemcount(c.highDraws);
        CardsPanel* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ShilianchouLayer* layer = openTenDraw(shop);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(screenstest::shownDigits(layer->getExplainLabel()), c.shown);
        layer->close();
        step();
    }
}

// With at least ten tokens no gold is needed, so the price label gives way to text 389. The token
// label still shows the full 12, not the ten that would be spent.
TEST_F(Recruit, TwelveTokensShowText389CentredOn126) {
    ASSERT_NE(hold("960", ShilianchouLayer::kToken, "12"), nullptr);
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ShilianchouLayer* layer = openTenDraw(shop);
    ASSERT_NE(layer, nullptr);
    engine::CCLabelTTF* ten = layer->getTenPriceLabel();
    EXPECT_EQ(std::string(ten->getString()), LangMgr::getInstance()->getText(389));
    // The position follows from the text's width: a label 60 wide would sit at 126 - 30 = 96.
    EXPECT_FLOAT_EQ(ten->getPositionX(), 126 - ten->getContentSize().width / 2);
    EXPECT_EQ(std::string(layer->getTokenLabel()->getString()), "12");
}

// SetUp left the high countdown at zero, so the first press goes out as free with an empty purse.
TEST_F(Recruit, TheOneHighDrawIsFreeWhenReadyElseTokenOrGold) {
    CardsPanel* shop = openShop();
    ShilianchouLayer* layer = openTenDraw(shop);
    ASSERT_NE(layer, nullptr);
    layer->callBackLeftBtn(nullptr);
    commands().expectSent({"RecruitNpc 2 true"});
    screenstest::hideWaitIndicator();
    layer->close();
    step();

    // Now the free draw is 600 seconds away and no token is held, so gold decides: 299 asks and
    // 300 sends, with false for not free. The pop-up is opened anew to pick up the changed state.
    player()->setnextrecruithightime(600);
    purse("299", "0");
    layer = openTenDraw(shop);
    ASSERT_NE(layer, nullptr);
    boxes().clear();
    layer->callBackLeftBtn(nullptr);
    commands().expectNothingSent();
    EXPECT_EQ(boxes().boxes().size(), 1u);
    purse("300", "0");
    layer->callBackLeftBtn(nullptr);
    commands().expectSent({"RecruitNpc 2 false"});
}

TEST_F(Recruit, TheTenDrawKeepsItsShopWhenTheHubReplacesIt) {
    purse("0", "0");
    CardsPanel* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ShilianchouLayer* layer = openTenDraw(shop);
    ASSERT_NE(layer, nullptr);
    // Keeps the pop-up alive for the checks below, whatever the panel switch does to it; the
    // release at the end balances this.
    layer->retain();
    ASSERT_NE(screenstest::switchTo<BagPanel>(PanelType_Package), nullptr);
    step();
    commands().take();
    boxes().clear();
    layer->callBackLeftBtn(nullptr);  // the free draw is ready: it is sent
    commands().expectSent({"RecruitNpc 2 true"});
    player()->setnextrecruithightime(600);
    // The countdown was changed behind the open pop-up, so it is refreshed before the next
    // presses.
    layer->refresh();
    // With an empty purse both the single draw and the ten-draw fall short. Their questions go
    // through the parent shop, which the hub has already replaced, so this would touch a dead
    // object if the pop-up did not hold a reference.
    layer->callBackLeftBtn(nullptr);
    layer->callBackRightBtn(nullptr);
    commands().expectNothingSent();
    EXPECT_EQ(boxes().boxes().size(), 2u) << "both shortages reach the retained shop's question";
    EXPECT_EQ(layer->getParentPanel(), shop);
    layer->release();
}

}  // namespace
