// The treasure bowl: its status asked as an ordinary command, the view of a status, the roll
// that settles digit by digit on the win from a fixed digit source, the win's box a second
// later, the level-up and its refusals, and the touch blocker that never outlives the page.
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Countdown.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using eventstest::EventsFixture;

// The digits of `font` a holder shows (font 5 for the roll).
std::string rollDigits(engine::CCNode* position, int font = 5) {
    // The digits hang under one tagged child of the position. Each of its sprites is compared with
    // the ten frames "ft_<digit>_<font>.png" and a match adds its digit, so a position showing 12
    // reads "12", and one without digits reads as an empty string.
    engine::CCNode* digits =
        position != nullptr ? position->getChildByTag(screenkit::kDigitNodeTag) : nullptr;
    std::string shown;
    engine::CCArray* sprites = digits != nullptr ? digits->getChildren() : nullptr;
    for (unsigned i = 0; sprites != nullptr && i < sprites->count(); ++i) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            const std::string frame = std::string("ft_") + digit + "_" + std::to_string(font) + ".png";
            if (eventstest::showsFrame(static_cast<engine::CCNode*>(sprites->objectAtIndex(i)),
                                       frame.c_str())) {
                shown += digit;
            }
        }
    }
    return shown;
}

std::vector<std::string> rollShown(TreasureBowlPanel* bowl) {
    std::vector<std::string> shown;
    engine::CCArray* positions = bowl->numberNode()->getChildren();
    for (unsigned i = 0; i < positions->count(); ++i) {
        shown.push_back(rollDigits(static_cast<engine::CCNode*>(positions->objectAtIndex(i))));
    }
    return shown;
}

// The blocker belongs to a singleton and not to the page, so it can still be looked at after the
// hub is left. Having no layer yet counts as not shown.
bool blockerShown() {
    UILoadingTouchLayer* layer = Singleton<UILoadingOfLocal>::getInstance()->getLayer();
    return layer != nullptr && layer->isVisible();
}

class TreasureBowl : public EventsFixture {
protected:
    TreasureBowlPanel* openBowl() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(14);
        step();
        auto* bowl = page<TreasureBowlPanel>(14);
        // The decoration always draws 7, so a settled digit tells itself apart.
        if (bowl != nullptr)
            bowl->setDigitSource([this] {
                // Counts each digit drawn, which lets the tests work out how many positions were
                // still rolling at a step.
                ++draws;
                return 7;
            });
        return bowl;
    }
    void deliverStatus(int level, int cost, int remaining, int top) {
        eventstest::deliver("DataJubaopenStatus", eventstest::jubaopenStatus(level, cost, remaining, top));
        step();
    }
    // There is no step() here, unlike in deliverStatus(), so a test sees the roll as it begins and
    // counts its frames from zero. The status inside is always level 3 of 7, price 100, 3600
    // seconds left.
    void deliverWin(int win) {
        eventstest::deliver("DataLevelUpJubaopen",
                            eventstest::levelUpJubaopen(eventstest::jubaopenStatus(3, 100, 3600, 7), win));
    }
    // Frames until the roll has settled (at most 10 s of frames).
    bool rollUntilSettled(TreasureBowlPanel* bowl) {
        // The bound keeps a roll that never settles from hanging the test; the caller then gets
        // false.
        for (int frame = 0; frame < 300 && bowl->isRolling(); ++frame) step();
        return !bowl->isRolling();
    }
    int draws = 0;
};

// The hub is entered twice: the first visit looks only at the unsequenced commands, where the
// status must be missing, the second at the ordinary ones, where it must appear once. Taking the
// leftovers in between keeps the first visit's commands out of the second count.
TEST_F(TreasureBowl, TheStatusIsAskedAsAnOrdinaryCommandOnEntryAndNotAfterATopUp) {
    const std::vector<std::string> unsequenced = eventstest::unsequencedSentBy(
        commands(), [] { eventstest::showEventHub(eventbodies::sampleOpenFlags()); });
    EXPECT_EQ(std::count(unsequenced.begin(), unsequenced.end(), "JubaopenStatus"), 0);
    leaveHub();
    commands().take();
    eventstest::showEventHub(eventbodies::sampleOpenFlags());
    const std::vector<std::string> sent = commands().take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "JubaopenStatus"), 1);
    screenstest::hideWaitIndicator();
    post("UITopUp");
    const std::vector<std::string> topUp = commands().take();
    EXPECT_EQ(std::count(topUp.begin(), topUp.end(), "JubaopenStatus"), 0);
}

TEST_F(TreasureBowl, AStatusShowsThePriceTheLevelUpsLeftAndTheCountdownWithoutRolling) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    // Before the first win each position shows 8.
    EXPECT_EQ(rollShown(bowl), std::vector<std::string>(5, "8"));
    deliverStatus(2, 50, 31 * 86400, 7);
    EXPECT_STREQ(bowl->costLabel()->getString(), "50");
    EXPECT_EQ(rollDigits(bowl->chanceLabel(), 1), "5") << "seven levels, two reached";
    EXPECT_TRUE(bowl->buttonNode()->isVisible());
    EXPECT_FALSE(bowl->topLevelLabel()->isVisible());
    EXPECT_STREQ(bowl->timeLabel()->getString(),
                 screenkit::Countdown::format(31 * 86400, screenkit::Countdown::Form::Days).c_str());
    EXPECT_FALSE(bowl->isRolling());
    EXPECT_FALSE(blockerShown());
    deliverStatus(2, 50, 0, 7);
    EXPECT_STREQ(bowl->timeLabel()->getString(),
                 screenkit::Countdown::format(0, screenkit::Countdown::Form::Days).c_str());
    deliverStatus(2, 50, 2, 7);
    passSeconds(1);
    EXPECT_EQ(ActivityManager::getInstance()->getJubaopenSeconds(), 1);
}

TEST_F(TreasureBowl, ALevelUpRollsDigitByDigitToTheWinAndShowsItsBoxASecondLater) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    deliverWin(12345);
    EXPECT_TRUE(bowl->isRolling());
    EXPECT_TRUE(blockerShown());
    // The last digit settles first, after twenty steps of five draws.
    std::vector<int> order;
    int drawsAtFirstSettle = -1;
    for (int frame = 0; frame < 300 && bowl->isRolling(); ++frame) {
        // The index is read before the frame because a settling position moves it on: the old
        // value is the position that just stopped, from 4 for the last digit down to 0.
        const int before = bowl->rollIndex();
        step();
        if (bowl->rollIndex() != before) {
            order.push_back(before);
            if (drawsAtFirstSettle < 0) drawsAtFirstSettle = draws;
        }
    }
    ASSERT_FALSE(bowl->isRolling());
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(drawsAtFirstSettle, 20 * 5);
    // Twenty steps draw for all five positions, 100 draws in all. After that each position rolls
    // two steps more than the one that settled before it: 8 draws with four left, then 6, 4 and 2,
    // which makes 120.
    EXPECT_EQ(draws, 20 * 5 + 2 * 4 + 2 * 3 + 2 * 2 + 2 * 1);
    EXPECT_EQ(rollShown(bowl), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(bowl->isResultPending());
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_TRUE(blockerShown());
    // At 30 frames a second, 27 frames fall short of the one-second wait and 32 go past it, so the
    // two steps bracket the moment without depending on the exact frame.
    step(27);
    EXPECT_TRUE(boxes().boxes().empty()) << "the box waits a whole second";
    step(5);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->formatText(435, "d", 100, 12345));
    EXPECT_EQ(boxes().boxes()[0].mode, 0);
    EXPECT_FALSE(blockerShown());
}

// The first position takes everything above the last four digits: 123456 / 10000 is 12, followed
// by 3, 4, 5, 6. A small win is filled up with zeros instead, and its roll must also replace the
// 12 left from before.
TEST_F(TreasureBowl, AWinAboveFiveDigitsShowsItsTenThousandsInTheFirstPosition) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    deliverWin(123456);
    ASSERT_TRUE(rollUntilSettled(bowl));
    EXPECT_EQ(rollShown(bowl), (std::vector<std::string>{"12", "3", "4", "5", "6"}));
    deliverWin(7);
    ASSERT_TRUE(rollUntilSettled(bowl));
    EXPECT_EQ(rollShown(bowl), (std::vector<std::string>{"0", "0", "0", "0", "7"}));
}

// Ten steps in, no digit has settled yet, as the first stops after twenty. The new win replaces
// the targets at once, and at most five draws in the next step, not ten, show that a single roll
// is running. One roll also leaves one box, with the later amount.
TEST_F(TreasureBowl, ASecondWinDuringARollChangesTheDigitsItStopsOnAndStartsNoSecondRoll) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    deliverWin(12345);
    step(10);
    const int drawsBefore = draws;
    deliverWin(67890);
    EXPECT_EQ(bowl->targetDigits(), (std::array<int, 5>{6, 7, 8, 9, 0}));
    step();
    EXPECT_LE(draws - drawsBefore, 5) << "one roll draws five digits a step";
    ASSERT_TRUE(rollUntilSettled(bowl));
    EXPECT_EQ(rollShown(bowl), (std::vector<std::string>{"6", "7", "8", "9", "0"}));
    step(40);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->formatText(435, "d", 100, 67890));
}

// The price of 50 is met by exactly 50 dollars and missed by 49. The short case asks with text
// 270, and its OK posts for the top-up window and notes page 14 as the page to come back to.
TEST_F(TreasureBowl, TheLevelUpButtonSendsForEnoughDollarsAsksForFewerAndToastsAtTheTop) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    person()->dollar = "50";
    deliverStatus(2, 50, 3600, 7);
    EXPECT_TRUE(screenstest::press(bowl->levelUpButton()));
    commands().expectSent({"LevelUpJubaopen"});
    screenstest::hideWaitIndicator();
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] {
                    EXPECT_TRUE(screenstest::press(bowl->levelUpButton()));
                }).empty());

    person()->dollar = "49";
    EXPECT_TRUE(screenstest::press(bowl->levelUpButton()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxTexts()[0], LangMgr::getInstance()->getText(270));
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    EXPECT_TRUE(boxes().answer(0, screenstest::Boxes::Answer::Ok));
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 14);

    deliverStatus(7, 50, 3600, 7);
    EXPECT_TRUE(bowl->topLevelLabel()->isVisible());
    EXPECT_FALSE(bowl->buttonNode()->isVisible());
    // At the top level the button is hidden, so its handler is called directly; it still has to
    // refuse with toast 24 and send nothing.
    bowl->callBackBtn(nullptr);
    boxes().expectToast(24);
    commands().expectNothingSent();
}

// The player has 5000 dollars and levels left, so neither the price nor the top level can explain
// the silence: only the roll holds the press back.
TEST_F(TreasureBowl, APressWhileRollingDoesNothing) {
    TreasureBowlPanel* bowl = openBowl();
    ASSERT_NE(bowl, nullptr);
    person()->dollar = "5000";
    deliverStatus(2, 50, 3600, 7);
    deliverWin(100);
    ASSERT_TRUE(bowl->isRolling());
    bowl->callBackBtn(nullptr);
    commands().expectNothingSent();
    boxes().expectNoToast();
}

TEST_F(TreasureBowl, LeavingDuringARollOrBeforeItsBoxTakesTheBlockerDownAtOnce) {
    // 10 leaves in the middle of the roll; -1 stands for leaving after it has settled, while the
    // box is still waiting for its second.
    for (int framesIn : {10, -1}) {
        SCOPED_TRACE(framesIn);
        TreasureBowlPanel* bowl = openBowl();
        ASSERT_NE(bowl, nullptr);
        deliverWin(12345);
        if (framesIn > 0) {
            step(framesIn);
            ASSERT_TRUE(bowl->isRolling());
        } else {
            ASSERT_TRUE(rollUntilSettled(bowl));
            ASSERT_TRUE(bowl->isResultPending());
        }
        ASSERT_TRUE(blockerShown());
        leaveHub();
        EXPECT_FALSE(blockerShown());
        step(60);
        EXPECT_TRUE(boxes().boxes().empty()) << "the dropped result shows no box";
    }
}

}  // namespace
