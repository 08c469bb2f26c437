// The top-up gift page: its kind from the gift flags, its figure, title and awards, and the
// button that claims a paid gift or opens the top-up window.
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using eventstest::EventsFixture;

class GiftPage : public EventsFixture {
protected:
    // The page after the player's gift flags are set and the hub is built.
    RechargeActivityPanel* openGift(int kind) {
        // The page takes its kind when it is built, so the taken flags must be set on the person
        // before this call; a later change does not turn one kind into another.
        if (openHub() == nullptr) return nullptr;
        auto* gift = page<RechargeActivityPanel>(kind);
        EXPECT_NE(gift, nullptr) << "no gift page of kind " << kind;
        return gift;
    }
    static engine::CCNode* slot(RechargeActivityPanel* gift, int tag) {
        return gift->awardsNode()->getChildByTag(tag);
    }
    // The buttons hang under the node with tag 10, and the button of slot n has tag 10 + n, so
    // slot 3 is pressed through tag 13.
    static engine::CCMenuItemImage* slotButton(RechargeActivityPanel* gift, int tag) {
        return dynamic_cast<engine::CCMenuItemImage*>(
            gift->awardsNode()->getChildByTag(10)->getChildByTag(tag));
    }
    // The casts are unchecked, so this may only be asked of a slot that exists and has its label
    // at tag 1.
    static std::string caption(RechargeActivityPanel* gift, int slotTag) {
        return static_cast<engine::CCLabelTTF*>(slot(gift, slotTag)->getChildByTag(1))->getString();
    }
};

// The second flag counts only once the first is set: with the first gift untaken the kind is 8
// either way, then 9, and 10 when both are taken.
struct KindCase {
    bool takenFirst;
    bool takenSecond;
    int kind;
    const char* title;
    const char* figure;
    // Tag of the one child that shows in both the top and the middle variant nodes.
    int variant;
    int fixedText;  // the fixed first award's name, -1 for none
};

TEST_F(GiftPage, TakesItsKindFigureTitleAndFixedAwardFromTheGiftFlags) {
    const KindCase cases[] = {
        {false, false, 8, "ft_yunying_05.png", "3888", 0, 530},
        {false, true, 8, "ft_yunying_05.png", "3888", 0, 530},
        {true, false, 9, "ft_yunying_09.png", "8888", 1, 301},
        {true, true, 10, "ft_yunying_21.png", "888", 2, -1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both flags are written for each row, because the person is shared and would otherwise
        // carry over the values of the row before.
        person()->hastakenfirsttopupaward = c.takenFirst;
        person()->hastakensecondtopupaward = c.takenSecond;
        RechargeActivityPanel* gift = openGift(c.kind);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(RechargeActivityPanel::choosePageKind(), c.kind);
        EXPECT_EQ(gift->figureLabel()->getString(), std::string(c.figure));
        EXPECT_TRUE(eventstest::showsFrame(gift->awardsNode()->getChildByTag(5), c.title));
        // All three children are checked, so a variant left visible beneath the right one fails
        // too.
        for (int variant = 0; variant <= 2; ++variant) {
            EXPECT_EQ(gift->topVariants()->getChildByTag(variant)->isVisible(), variant == c.variant);
            EXPECT_EQ(gift->middleVariants()->getChildByTag(variant)->isVisible(), variant == c.variant);
        }
        auto* first = dynamic_cast<AwardData*>(gift->awards()->objectAtIndex(0));
        ASSERT_NE(first, nullptr);
        // Kinds 8 and 9 put an award of type 105 in front of the table's awards; kind 10 has none,
        // so its first award must be of another type.
        if (c.fixedText >= 0) {
            EXPECT_EQ(first->type, 105);
            EXPECT_EQ(first->name, LangMgr::getInstance()->getText(c.fixedText));
            // The fixed award: its name alone, in the frame of quality 3.
            EXPECT_EQ(caption(gift, 1), first->name);
            EXPECT_TRUE(eventstest::showsFrame(slot(gift, 1)->getChildByTag(0), "bg_023.png"));
        } else {
            EXPECT_NE(first->type, 105);
        }
        // The next row needs a page built anew, since the kind of this one is settled.
        leaveHub();
    }
}

TEST_F(GiftPage, AGiftOfTwoAwardsFillsThreeSlotsAndHidesTheFourthWithItsButton) {
    // "DRward.csv" row "2026": two awards after the fixed one.
    RechargeActivityPanel* gift = openGift(8);
    ASSERT_NE(gift, nullptr);
    // One fixed award and two from the table make three, which leaves slot 4 empty.
    ASSERT_EQ(gift->awards()->count(), 3u);
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_TRUE(slot(gift, tag)->isVisible()) << tag;
        EXPECT_TRUE(slotButton(gift, 10 + tag)->isVisible()) << tag;
    }
    // The slot and its button hang under different nodes, so hiding one does not hide the other
    // and both are checked.
    EXPECT_FALSE(slot(gift, 4)->isVisible());
    EXPECT_FALSE(slotButton(gift, 14)->isVisible());
    // A count of 1 or more follows the name after an "X".
    auto* coin = dynamic_cast<AwardData*>(gift->awards()->objectAtIndex(1));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(caption(gift, 2), coin->name + "X" + coin->count);
}

TEST_F(GiftPage, TheDailyGiftShowsAtMostItsFirstFourAwardsAndACountOfZeroShowsTheNameAlone) {
    // This is the row the daily gift reads. It is shared by the whole run, so its text is kept
    // here and put back below.
    RechargeAwardData* row = ActivityManager::getInstance()->getDRwardAwardStr(2);
    ASSERT_NE(row, nullptr);
    const std::string kept = row->awardStr;
    // Awards are split by "|" and each reads type, id and count. Five are given for four slots,
    // and the first has a count of 0.
    row->awardStr = "7:40002:0|7:40001:5|5:30012:1|7:40016:2|7:40013:9";
    person()->hastakenfirsttopupaward = true;
    person()->hastakensecondtopupaward = true;
    RechargeActivityPanel* gift = openGift(10);
    // Restored before the first assertion after the build, because a fatal one returns from the
    // test and would leave the altered row to later tests.
    row->awardStr = kept;
    ASSERT_NE(gift, nullptr);
    // The page keeps all five awards; the limit of four applies to what is drawn.
    EXPECT_EQ(gift->awards()->count(), 5u);
    for (int tag = 1; tag <= 4; ++tag) EXPECT_TRUE(slot(gift, tag)->isVisible()) << tag;
    auto* first = dynamic_cast<AwardData*>(gift->awards()->objectAtIndex(0));
    // A count of 0 adds no "X0" to the name.
    EXPECT_EQ(caption(gift, 1), first->name);
}

TEST_F(GiftPage, AnUnpaidGiftOpensTheTopUpWindowAndComesBackToItsKind) {
    RechargeActivityPanel* gift = openGift(8);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(eventstest::showsFrame(gift->caption(), "ft_normal_089.png"));
    modeltest::NotificationRecorder posts({"UIShowRechargeInActivity"});
    // Cleared first, so the 8 read at the end can only come from the press.
    GameInfo::getInstance()->setPendingActivityPage(0);
    // The press posts one notification and sends no command; paying is left to the window.
    EXPECT_TRUE(screenstest::press(gift->button()));
    commands().expectNothingSent();
    EXPECT_EQ(posts.entries().size(), 1u);
    // Taking the value also empties it. The kind stored here is what brings the hub back to this
    // page when it is entered again.
    EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 8);
}

// Each row sets only the paid flag that belongs to its own kind, so a page that looked at another
// kind's flag would show the wrong caption and claim nothing.
struct ClaimCase {
    bool takenFirst;
    bool takenSecond;
    bool paidFirst;
    bool paidSecond;
    bool paidToday;
    int kind;
    const char* claim;
};

TEST_F(GiftPage, APaidGiftIsClaimedWithItsKindsCommandAsAnOrdinaryCommand) {
    const ClaimCase cases[] = {
        {false, false, true, false, false, 8, "GetFirstTopUpAward"},
        {true, false, false, true, false, 9, "GetSecondTopUpAward"},
        {true, true, false, false, true, 10, "GetDailyTopUpAward"},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.claim);
        Person* player = person();
        // All five flags are written on every pass, so no paid or taken mark survives from the row
        // before.
        player->hastakenfirsttopupaward = c.takenFirst;
        player->hastakensecondtopupaward = c.takenSecond;
        player->hastoppedup = c.paidFirst;
        player->secondtoppedup = c.paidSecond;
        player->sethastoppeduptoday(c.paidToday);
        RechargeActivityPanel* gift = openGift(c.kind);
        ASSERT_NE(gift, nullptr);
        EXPECT_TRUE(eventstest::showsFrame(gift->caption(), "ft_normal_088.png"));
        EXPECT_TRUE(screenstest::press(gift->button()));
        commands().expectSent({c.claim});
        // The claim raises the wait indicator; it is taken down before the callback is called
        // again.
        screenstest::hideWaitIndicator();
        // With the login not yet sent, the same claim must not leave at all. A command sent
        // unsequenced would go out here.
        EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] { gift->callBackBtn(nullptr); }).empty());
        leaveHub();
    }
}

TEST_F(GiftPage, ATopUpRedrawsTheCaptionAndTheReplyShowsTheTakenMark) {
    RechargeActivityPanel* gift = openGift(8);
    ASSERT_NE(gift, nullptr);
    // The notification carries no data: the page reads the person again, so the flag has to change
    // before the post.
    person()->hastoppedup = true;
    post("UITopUp");
    EXPECT_TRUE(eventstest::showsFrame(gift->caption(), "ft_normal_088.png"));
    // The other pages ask again; the gift page only redraws.
    for (const std::string& sent : commands().take()) EXPECT_NE(sent, "GetFirstTopUpAward");

    // The claim's reply: the taken flag arrives with the next snapshot update.
    person()->hastakenfirsttopupaward = true;
    post("UIGetFirstTopUpAward");
    EXPECT_FALSE(gift->button()->isVisible());
    EXPECT_TRUE(eventstest::showsFrame(gift->caption(), "bg_006.png"));
    EXPECT_EQ(gift->getPageType(), 8) << "the kind stays for the page's life";
    // A taken gift does nothing.
    gift->callBackBtn(nullptr);
    commands().expectNothingSent();
    // The other kinds' replies are not this page's.
    person()->hastakenfirsttopupaward = false;
    // Shown by hand, so the last check would notice if the second gift's reply hid it.
    gift->button()->setVisible(true);
    post("UIGetSecondTopUpAward");
    EXPECT_TRUE(gift->button()->isVisible());
}

TEST_F(GiftPage, AnAwardButtonOpensItsTemplateInformationAndTheFixedAwardOpensNothing) {
    RechargeActivityPanel* gift = openGift(8);
    ASSERT_NE(gift, nullptr);
    modeltest::NotificationRecorder shown({"UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo",
                                           "UIShowNPCInfo", "UIShowTemplateMagicInfo",
                                           "UIShowTemplateHorseInfo"});
    // Slot 1 holds the fixed award, which has no template to show, so none of the five
    // notifications may appear.
    EXPECT_TRUE(screenstest::press(slotButton(gift, 11)));
    EXPECT_TRUE(shown.entries().empty());
    // Slot 3 holds the equipment 30012 of row "2026".
    EXPECT_TRUE(screenstest::press(slotButton(gift, 13)));
    ASSERT_EQ(shown.entries().size(), 1u);
    EXPECT_EQ(shown.entries()[0].name, "UIShowTemplateEquipeInfo");
    // The template id travels as text in a CCString, not as a boxed number.
    auto* id = dynamic_cast<engine::CCString*>(shown.entries()[0].object);
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->getCString(), "30012");
}

TEST_F(GiftPage, APressThatBeganOutsideThePageIsIgnored) {
    person()->hastoppedup = true;
    RechargeActivityPanel* gift = openGift(8);
    ASSERT_NE(gift, nullptr);
    modeltest::NotificationRecorder shown({"UIShowTemplateEquipeInfo", "UIShowRechargeInActivity"});
    // The callbacks are called directly, so the stored touch point is the only thing that can stop
    // them. The gift is paid and slot 13 holds equipment, so without that check both calls would
    // have an effect.
    gift->setTouchPoint(engine::CCPoint(-40, 2000));
    gift->callBackBtn(nullptr);
    gift->callBackAwardIcon(slotButton(gift, 13));
    commands().expectNothingSent();
    EXPECT_TRUE(shown.entries().empty());
}

}  // namespace
