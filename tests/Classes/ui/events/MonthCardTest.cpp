// The monthly card page: its three states and their button, the progress towards activation,
// the daily award's slots, and the status asked once at load and again after a top-up.
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::EventsFixture;

// The digits a holder shows (font 1).
std::string cardDigits(engine::CCNode* holder) {
    // Digits are sprites, not text, so they are read back by comparing each sprite with the ten
    // digit frames: one showing ft_2_1.png adds a 2. A missing holder gives an empty string, and a
    // sprite that matches no frame adds nothing.
    engine::CCNode* digits = holder != nullptr ? holder->getChildByTag(screenkit::kDigitNodeTag) : nullptr;
    std::string shown;
    engine::CCArray* sprites = digits != nullptr ? digits->getChildren() : nullptr;
    for (unsigned i = 0; sprites != nullptr && i < sprites->count(); ++i) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string frame = std::string("ft_") + digit + "_1.png";
            if (eventstest::showsFrame(static_cast<engine::CCNode*>(sprites->objectAtIndex(i)),
                                       frame.c_str())) {
                shown += digit;
            }
        }
    }
    return shown;
}

std::string textOf(engine::CCNode* node) {
    // The cast gives null for a missing node as well as for one that is no label. Both read as an
    // empty string, so a comparison with real text fails instead of crashing.
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "";
}

// Works on hub page 11. Each test delivers a status reply and reads how the card shows it; the
// button's caption frame tells the three states apart: 089 for inactive, 088 for an award to take,
// bg_006 for taken.
class MonthCard : public EventsFixture {
protected:
    VipYuekaPanel* openCard() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(11);
        step();
        return page<VipYuekaPanel>(11);
    }
    // The order is: amount needed, days the card lasts, active, amount topped up so far, days
    // left, and whether today's award can still be taken.
    void deliverCard(int needed, int days, bool active, int accumulated, int left, bool canTake) {
        eventstest::deliver("MonthVipStatus",
                            eventstest::monthVipStatus(needed, days, active, accumulated, left, canTake));
        step();
    }
    // The buttons are not children of their slots. They sit together in the node tagged 10, with
    // 10 added to the slot number, so 13 belongs to slot 3.
    static engine::CCMenuItemImage* slotButton(VipYuekaPanel* card, int tag) {
        return dynamic_cast<engine::CCMenuItemImage*>(
            card->awardsNode()->getChildByTag(10)->getChildByTag(tag));
    }
};

TEST_F(MonthCard, AnInactiveCardShowsItsProgressAndLeadsToTheTopUpAwardList) {
    VipYuekaPanel* card = openCard();
    ASSERT_NE(card, nullptr);
    // 120 of 300 is reached, so part 1 shows 120 and part 4 the missing 180.
    deliverCard(300, 30, false, 120, 0, false);
    EXPECT_TRUE(card->progressLine()->isVisible());
    EXPECT_FALSE(card->daysLabel()->isVisible());
    EXPECT_EQ(cardDigits(card->progressLine()->getChildByTag(1)), "120");
    EXPECT_EQ(cardDigits(card->progressLine()->getChildByTag(4)), "180");
    EXPECT_EQ(textOf(card->termsLine()->getChildByTag(1)), "300");
    EXPECT_EQ(textOf(card->termsLine()->getChildByTag(4)), "30");
    EXPECT_TRUE(card->button()->isVisible());
    EXPECT_TRUE(eventstest::showsFrame(card->caption(), "ft_normal_089.png"));

    // The recorder only listens alongside: the post still reaches the hub's own listeners and
    // opens the top-up screen.
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    EXPECT_TRUE(screenstest::press(card->button()));
    // The card sends nothing; the top-up screen its post opens asks for its goods.
    commands().expectSent({"TopUpGoodList"});
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 16);
}

TEST_F(MonthCard, AnAccumulationAboveTheNeedShowsNothingMissing) {
    VipYuekaPanel* card = openCard();
    ASSERT_NE(card, nullptr);
    // 300 - 450 would be -150; the missing amount is held at 0.
    deliverCard(300, 30, false, 450, 0, false);
    EXPECT_EQ(cardDigits(card->progressLine()->getChildByTag(4)), "0");
}

TEST_F(MonthCard, AnActiveCardTakesTodaysAwardThenShowsTheTakenMark) {
    VipYuekaPanel* card = openCard();
    ASSERT_NE(card, nullptr);
    // The card is active with 12 days left and today's award open, so the days label takes the
    // place of the progress line.
    deliverCard(300, 30, true, 300, 12, true);
    EXPECT_TRUE(card->daysLabel()->isVisible());
    EXPECT_FALSE(card->progressLine()->isVisible());
    EXPECT_EQ(card->daysLabel()->getString(), LangMgr::getInstance()->formatText(515, "s", 255, "12"));
    EXPECT_TRUE(eventstest::showsFrame(card->caption(), "ft_normal_088.png"));
    EXPECT_TRUE(screenstest::press(card->button()));
    commands().expectSent({"TakeDailyMonthVipAward"});
    screenstest::hideWaitIndicator();
    // Called a second time before any reply, while the award still counts as open. The empty list
    // shows that the take is not sent as an unsequenced command.
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] { card->callBackBtn(nullptr); }).empty());

    // The take's reply: the award taken today.
    Q7::Protocol::TakeDailyMonthVipAward taken;
    *taken.mutable_status() = eventstest::monthVipStatus(300, 30, true, 300, 12, false);
    eventstest::deliver("TakeDailyMonthVipAward", taken);
    step();
    EXPECT_FALSE(card->button()->isVisible());
    EXPECT_TRUE(eventstest::showsFrame(card->caption(), "bg_006.png"));
    // The button is hidden and can no longer be pressed, so the handler is called directly: it
    // must refuse by itself once the award is taken.
    card->callBackBtn(nullptr);
    commands().expectNothingSent();
}

TEST_F(MonthCard, TheStatusIsAskedOnceAtLoadAndAgainAfterATopUpNotAtEveryEntry) {
    // The capture surrounds the opening of the hub, because the query goes out while the page
    // loads; the test shows no page itself. Other queries may go out as well, so only this one is
    // counted.
    const std::vector<std::string> entry = eventstest::unsequencedSentBy(
        commands(), [] { eventstest::showEventHub(eventbodies::sampleOpenFlags()); });
    EXPECT_EQ(std::count(entry.begin(), entry.end(), unsequenced("GetMonthVipStatus")), 1);
    VipYuekaPanel* card = page<VipYuekaPanel>(11);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getListHead(), nullptr) << "no base initialisation: no list head";

    // The page leaves the scene and comes back: no query.
    card->retain();
    engine::CCNode* holder = card->getParent();
    card->removeFromParentAndCleanup(false);
    holder->addChild(card);
    card->release();
    // Unlike the milestone lists, which ask again on each return to the scene, this page relies on
    // the status it already has.
    commands().expectNothingSent();

    const std::vector<std::string> topUp =
        eventstest::unsequencedSentBy(commands(), [] { EventsFixture::post("UITopUp"); });
    EXPECT_EQ(std::count(topUp.begin(), topUp.end(), unsequenced("GetMonthVipStatus")), 1);
}

TEST_F(MonthCard, TheDailyAwardShowsAtMostFourItemsAndItsButtonsOpenThem) {
    RechargeAwardData* row = ActivityManager::getInstance()->getDRwardAwardStr(3);
    ASSERT_NE(row, nullptr);
    // Items are separated by | and each reads type:id:count. There are five for four slots, and
    // the first has count 0 to test the text without a number. The row is shared data, changed
    // before the page reads it.
    row->awardStr = "7:40016:0|5:30012:5|7:40013:2|7:40017:1|7:40019:1";
    VipYuekaPanel* card = openCard();
    ASSERT_NE(card, nullptr);
    deliverCard(300, 30, false, 0, 0, false);
    // Confirms that the page uses the row edited above; with another row, the checks below would
    // test the wrong awards.
    EXPECT_EQ(card->awardRowIndex(), 3);
    // The page keeps all five items in its array, and only the display stops at four.
    EXPECT_EQ(card->awards()->count(), 5u);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_TRUE(card->awardsNode()->getChildByTag(slot)->isVisible()) << slot;
    auto* first = dynamic_cast<AwardData*>(card->awards()->objectAtIndex(0));
    // An item with count 0 shows its name, while the second item shows text 61 followed by its 5.
    EXPECT_EQ(textOf(card->awardsNode()->getChildByTag(1)->getChildByTag(1)), first->name);
    EXPECT_EQ(textOf(card->awardsNode()->getChildByTag(2)->getChildByTag(1)),
              LangMgr::getInstance()->getText(61) + "5");

    // Two items: slots 3 and 4 go with their buttons; button 12 opens the second item.
    row->awardStr = "7:40016:3|5:30012:1";
    // The edited string takes effect with the next status, which makes the page read the row
    // again.
    deliverCard(300, 30, false, 0, 0, false);
    EXPECT_FALSE(card->awardsNode()->getChildByTag(3)->isVisible());
    EXPECT_FALSE(card->awardsNode()->getChildByTag(4)->isVisible());
    // Hiding a slot does not hide its button, which hangs in another node, so both are checked.
    EXPECT_FALSE(slotButton(card, 13)->isVisible());
    EXPECT_FALSE(slotButton(card, 14)->isVisible());
    // Listens for several information posts, so that a button opening the wrong kind of window is
    // noticed too.
    modeltest::NotificationRecorder shown(
        {"UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo", "UIVIPAwardList"});
    EXPECT_TRUE(screenstest::press(slotButton(card, 12)));
    // Asserted rather than expected, because the next line reads entry 0.
    ASSERT_EQ(shown.entries().size(), 1u);
    EXPECT_EQ(shown.entries()[0].name, "UIShowTemplateEquipeInfo");
    // A position without an item does nothing.
    card->callBackAwardIcon(slotButton(card, 14));
    EXPECT_EQ(shown.entries().size(), 1u);
}

TEST_F(MonthCard, BothLinesPlaceTheirPartsTwoPointsApart) {
    VipYuekaPanel* card = openCard();
    ASSERT_NE(card, nullptr);
    deliverCard(300, 30, false, 120, 0, false);
    engine::CCNode* terms = card->termsLine();
    // x runs along the line: each part starts where the last one ended plus 2. Widths of 50 and 30
    // give positions 0 and 52, and a total of 84, because the gap is also added after the last
    // part.
    float x = 0;
    for (int tag = 0; tag <= 5; ++tag) {
        EXPECT_FLOAT_EQ(terms->getChildByTag(tag)->getPositionX(), x) << tag;
        x += terms->getChildByTag(tag)->getContentSize().width + 2;
    }
    EXPECT_FLOAT_EQ(terms->getContentSize().width, x);
    EXPECT_FLOAT_EQ(terms->getContentSize().height, 38);
    engine::CCNode* progress = card->progressLine();
    x = 0;
    for (int tag = 0; tag <= 6; ++tag) {
        engine::CCNode* child = progress->getChildByTag(tag);
        EXPECT_FLOAT_EQ(child->getPositionX(), x) << tag;
        // Parts 1 and 4 are holders for digits, so their width is taken from the digit node inside
        // them. Measuring the holder itself would put the following parts in the wrong place.
        engine::CCNode* measured =
            tag == 1 || tag == 4 ? child->getChildByTag(screenkit::kDigitNodeTag) : child;
        x += measured->getContentSize().width + 2;
    }
    EXPECT_FLOAT_EQ(progress->getContentSize().width, x);
}

}  // namespace
