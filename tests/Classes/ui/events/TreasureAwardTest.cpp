// The treasure award page and its rules: the list and its countdown, the held and needed
// counts, the take that only a rule with every cost held and takes left sends, the question
// when a cost is short (answered after the list was rebuilt), the used-up toast, and rules
// with more costs than the row has room for.
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/ui/kit/Countdown.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::AwardSpec;
using eventstest::EventsFixture;
using eventstest::Rule;

// An AwardSpec reads type, template, count: {7, 40016, 5} reaches a rule as the cost string
// "7:40016:5", which the three-cost test below checks. The counts are chosen against holdItems():
// five stones are exactly held, two pills are one too many.
const AwardSpec kTreasureSword{5, 30012, 1};
const AwardSpec kFiveStones{7, 40016, 5};
const AwardSpec kTwoPills{7, 40013, 2};
const AwardSpec kCoinCost{7, 40001, 12000};

// Text of the label under `tag`, or an empty string when there is no such child or it is no
// CCLabelTTF, so a wrong tag fails the comparison instead of crashing. `node` itself must not be
// null.
std::string labelText(engine::CCNode* node, int tag) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(tag));
    return label != nullptr ? label->getString() : "";
}

class TreasureAwards : public EventsFixture {
protected:
    ShopXianbao* openTreasure() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(13);
        step();
        return page<ShopXianbao>(13);
    }
    // Looks the page up anew at each call and returns null without it. A row pointer is good only
    // until the next deliverRules(), which rebuilds the rows, so tests fetch their cells after
    // delivering.
    ShopXianbaoCell* cell(unsigned row) {
        ShopXianbao* treasure = page<ShopXianbao>(13);
        return treasure != nullptr ? screenstest::cellAt<ShopXianbaoCell>(treasure->tableLayer(), row)
                                   : nullptr;
    }
    // Feeds the page a server reply, then steps a frame so the rows stand before cell() is called.
    // Each Rule gives index, takes allowed, takes made, the award and its costs; `remaining` is
    // the countdown in seconds.
    void deliverRules(int64_t remaining, const std::vector<Rule>& rules) {
        eventstest::deliver("DataGetTreasureAwardsList", eventstest::treasureAwards(remaining, rules));
        step();
    }
    // The player holds 5 strengthening stones (40016) and 1 pill (40013).
    void holdItems() { seed().item("910001", "40016", "5").item("910002", "40013", "1"); }
};

// Everything sits on the edge of enough: 12000 coins for a cost of 12000, five stones for five,
// one take made of three. Equality counts as held, so the row is takeable, and the command carries
// the rule's index 4, not its row number 0.
TEST_F(TreasureAwards, ARuleWithEveryCostHeldAndTakesLeftIsTakenByItsIndex) {
    holdItems();
    person()->coin = "12000";
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    deliverRules(3600, {{4, 3, 1, kTreasureSword, {kFiveStones, kCoinCost}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->canTake());
    EXPECT_TRUE(eventstest::buttonShows(row->takeButton(), "bt_normal_005.png", "bt_down_005.png"));
    EXPECT_EQ(row->takeCaption()->getColor().r, 255);
    EXPECT_STREQ(row->countLabel()->getString(), "1/3");
    EXPECT_TRUE(row->secondCost()->isVisible());
    // The held counts equal the needed ones: green.
    auto* held = static_cast<engine::CCLabelTTF*>(row->firstCost()->getChildByTag(ShopXianbaoCell::kHeldTag));
    EXPECT_EQ(held->getColor().g, 237);
    EXPECT_EQ(labelText(row->newItem(), ShopXianbaoCell::kNeededTag), "焚天剑")
        << "the new item shows its name";
    EXPECT_TRUE(screenstest::press(row->takeButton()));
    commands().expectSent({"TakeTreasureAwards 4"});
    screenstest::hideWaitIndicator();
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] {
                    EXPECT_TRUE(screenstest::press(row->takeButton()));
                }).empty());
}

// Two takes made of two allowed, so the held stones no longer matter. The button looks disabled
// yet still accepts the press, which answers with toast 427 alone, without the question a short
// cost brings.
TEST_F(TreasureAwards, AUsedUpRuleToastsEvenWithItsCostsHeld) {
    holdItems();
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    deliverRules(3600, {{1, 2, 2, kTreasureSword, {kFiveStones}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->canTake());
    EXPECT_TRUE(eventstest::buttonShows(row->takeButton(), "bt_disable_005.png", "bt_disable_005.png"));
    EXPECT_EQ(row->takeCaption()->getColor().r, 207);
    EXPECT_TRUE(screenstest::press(row->takeButton()));
    boxes().expectToast(427);
    commands().expectNothingSent();
    EXPECT_TRUE(boxes().boxes().empty());
}

// Five stones are held for five, but one pill for two, and one short cost is enough to refuse. The
// press opens a box of mode 1, with Cancel and OK, and OK turns the hub from page 13 to page 16.
TEST_F(TreasureAwards, AShortCostAsksToGoToTheTopUpAwardListEvenAfterTheListWasRebuilt) {
    holdItems();
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {kFiveStones, kTwoPills}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->canTake());
    auto* held =
        static_cast<engine::CCLabelTTF*>(row->secondCost()->getChildByTag(ShopXianbaoCell::kHeldTag));
    EXPECT_EQ(held->getColor().r, 252) << "one pill held, two needed";
    EXPECT_TRUE(screenstest::press(row->takeButton()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(325));
    EXPECT_EQ(boxes().boxes()[0].mode, 1);
    // Cancel leaves everything as it was.
    EXPECT_TRUE(boxes().answer(0, screenstest::Boxes::Answer::Cancel));
    EXPECT_EQ(hub()->shownPageKind(), 13);

    // The recorder keeps the answered box, so the second question is number 1 in its list and has
    // to be answered by that index.
    EXPECT_TRUE(screenstest::press(row->takeButton()));
    ASSERT_EQ(boxes().boxes().size(), 2u);
    // A new list rebuilds every row while the box is open; its OK still turns the hub.
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {kFiveStones}}, {2, 1, 0, kTreasureSword, {kTwoPills}}});
    step(2);
    EXPECT_TRUE(boxes().answer(1, screenstest::Boxes::Answer::Ok));
    step();
    EXPECT_EQ(hub()->shownPageKind(), 16);
}

TEST_F(TreasureAwards, ARuleShowsOneOrTwoCostsAndCutsAThirdWithOneLogLine) {
    holdItems();
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    enginetest::LogCapture log;
    // Three rules with one, two and three costs. Only the last runs past the row's two slots, and
    // the whole list must bring a single log line.
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {kFiveStones}},
                        {2, 3, 0, kTreasureSword, {kFiveStones, kTwoPills}},
                        {3, 3, 0, kTreasureSword, {kFiveStones, kFiveStones, kTwoPills}}});
    EXPECT_EQ(log.count("past their slots were cut"), 1u);
    ShopXianbaoCell* one = cell(0);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->firstCost()->isVisible());
    EXPECT_FALSE(one->secondCost()->isVisible());
    EXPECT_TRUE(one->canTake()) << "the check uses the first cost alone";
    // An icon press on the absent second cost does nothing.
    modeltest::NotificationRecorder shown(
        {"UIShowTemplateItemInfo", "UIShowTemplateEquipeInfo", "UIVIPAwardList"});
    one->onInfo(ShopXianbaoCell::iconButton(one->secondCost()));
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_TRUE(screenstest::press(ShopXianbaoCell::iconButton(one->newItem())));
    EXPECT_EQ(shown.entries().size(), 1u);
    ShopXianbaoCell* two = cell(1);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->secondCost()->isVisible());
    EXPECT_FALSE(two->canTake());
    ShopXianbaoCell* three = cell(2);
    // The third row may have no cell, so its checks run only when there is one. Its costs were
    // stones, stones, pills: the second slot still holds "7:40016:5", which shows that the cut
    // fell on the last cost and kept the order.
    if (three != nullptr) {
        EXPECT_TRUE(three->secondCost()->isVisible());
        ASSERT_NE(three->rule(), nullptr);
        EXPECT_EQ(three->rule()->costStrs[1], "7:40016:5");
    }
}

// An empty cost list must not pass as having every cost held: with nothing to check, the rule
// stays untakeable although none of its three takes is used.
TEST_F(TreasureAwards, ARuleWithoutCostsIsNeverTakeable) {
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->canTake());
    EXPECT_FALSE(row->firstCost()->isVisible());
}

struct ShortenCase {
    int64_t count;
    int64_t shown;
    int suffix;  // 0: none
};

// From 10000 up a count is divided by 10000 and gets text 377, from 1000 up it is divided by 1000
// and gets text 10, and 999 stays whole. The division cuts and does not round: 9999 shows 9 and
// 12345 shows 1.
TEST_F(TreasureAwards, CountsAreShortenedWithTheirUnits) {
    const ShortenCase cases[] = {
        {12345, 1, 377}, {1500, 1, 10}, {999, 999, 0}, {1000, 1, 10}, {10000, 1, 377}, {9999, 9, 10}};
    for (const ShortenCase& c : cases) {
        // Starts as "?" so that the case of 999 proves shorten() empties the suffix and does not
        // merely leave it alone.
        std::string suffix = "?";
        EXPECT_EQ(ShopXianbaoCell::shorten(c.count, &suffix), c.shown) << c.count;
        EXPECT_EQ(suffix, c.suffix != 0 ? LangMgr::getInstance()->getText(c.suffix) : std::string())
            << c.count;
    }
    // The held label shows the shortened count; the needed label text 480 with it.
    auto* held = engine::CCLabelTTF::create(" ", "Helvetica", 16);
    auto* needed = engine::CCLabelTTF::create(" ", "Helvetica", 16);
    ShopXianbaoCell::showOwnedAndNeeded(held, needed, nullptr, 12345, 1500);
    EXPECT_EQ(std::string(held->getString()), "1" + LangMgr::getInstance()->getText(377));
    EXPECT_EQ(
        std::string(needed->getString()),
        LangMgr::getInstance()->formatText(480, "ds", 50, 1, LangMgr::getInstance()->getText(10).c_str()));
    EXPECT_EQ(held->getColor().g, 237);
    // Exactly a thousand held of exactly ten thousand needed.
    ShopXianbaoCell::showOwnedAndNeeded(held, needed, nullptr, 1000, 10000);
    EXPECT_EQ(std::string(held->getString()), "1" + LangMgr::getInstance()->getText(10));
    EXPECT_EQ(
        std::string(needed->getString()),
        LangMgr::getInstance()->formatText(480, "ds", 50, 1, LangMgr::getInstance()->getText(377).c_str()));
}

TEST_F(TreasureAwards, TheDisplayedHeldAmountIgnoresTheAwardTypeTheTakeCheckDoesNot) {
    person()->dollar = "500";
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    // A soul cost of template "40002": the display reads the dollars, the check the souls.
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {{2, 40002, 100}}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelText(row->firstCost(), ShopXianbaoCell::kHeldTag), "500");
    EXPECT_FALSE(row->canTake());
    // The same template asked under three types: 7 counts the 500 dollars, 2 counts the souls and
    // finds none, and 99 yields 0. canTake() above follows the type of the cost, so 0 held against
    // 100 needed refuses.
    EXPECT_EQ(ShopXianbaoCell::getOwnedCount(7, "40002"), 500);
    EXPECT_EQ(ShopXianbaoCell::getOwnedCount(2, "40002"), 0);
    EXPECT_EQ(ShopXianbaoCell::getOwnedCount(99, "40002"), 0);
}

// The index is text and becomes the command's argument, so extra words in it would travel along.
// Here the press is accepted, but the command is dropped whole with one log line.
TEST_F(TreasureAwards, ARuleIndexThatIsNoNumberSendsNothing) {
    holdItems();
    ShopXianbao* treasure = openTreasure();
    ASSERT_NE(treasure, nullptr);
    deliverRules(3600, {{1, 3, 0, kTreasureSword, {kFiveStones}}});
    ShopXianbaoCell* row = cell(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->rule(), nullptr);
    row->rule()->index = "1 SellItem 9";
    enginetest::LogCapture log;
    EXPECT_TRUE(screenstest::press(row->takeButton()));
    commands().expectNothingSent();
    EXPECT_EQ(log.count("command TakeTreasureAwards not sent"), 1u);
}

TEST_F(TreasureAwards, ThePageAsksOnEntryAndAfterATopUpAndCountsDown) {
    // Only the hub is opened here, without showPage(13): the list is asked for as soon as the hub
    // opens, exactly once, and a top-up asks once more.
    const std::vector<std::string> entry = eventstest::unsequencedSentBy(
        commands(), [] { eventstest::showEventHub(eventbodies::sampleOpenFlags()); });
    EXPECT_EQ(std::count(entry.begin(), entry.end(), unsequenced("GetTreasureAwardsList")), 1);
    ShopXianbao* treasure = page<ShopXianbao>(13);
    ASSERT_NE(treasure, nullptr);
    const std::vector<std::string> topUp =
        eventstest::unsequencedSentBy(commands(), [] { EventsFixture::post("UITopUp"); });
    EXPECT_EQ(std::count(topUp.begin(), topUp.end(), unsequenced("GetTreasureAwardsList")), 1);

    deliverRules(31 * 86400, {});
    EXPECT_EQ(std::string(treasure->timeLabel()->getString()),
              screenkit::Countdown::format(31 * 86400, screenkit::Countdown::Form::Days));
    deliverRules(-5, {});
    EXPECT_EQ(std::string(treasure->timeLabel()->getString()),
              screenkit::Countdown::format(0, screenkit::Countdown::Form::Days));
    deliverRules(2, {});
    // The countdown runs on the player's record and not only in the label: 2 seconds less the one
    // passed leaves 1.
    passSeconds(1);
    EXPECT_EQ(person()->treasureRemainingSeconds, 1);
}

}  // namespace
