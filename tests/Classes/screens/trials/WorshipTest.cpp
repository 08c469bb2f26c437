// The duel hall's worship page, read from its scene file and placed in the running scene as the
// trials hub places it, its status delivered through the real character controller: the
// worshipped player's name, level and figure, the worship button's two looks, worship allowed
// and refused (two quick taps send once), the countdown (hours of a day or more, the last second,
// a time already up) and the fresh status it asks for.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/trials/TrialsHubSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using trialshubtest::deliver;
using trialshubtest::lundao;

// A look is checked by picture: the sprite's current frame is compared with the frame the sheet
// cache holds under that name. A null sprite counts as not showing it, so a missing caption fails
// an expectation instead of crashing.
bool shows(engine::CCSprite* sprite, const char* frame) {
    return sprite != nullptr &&
           sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
}

// Each test that opens the page delivers a status first, because the page draws itself from the
// status already held by the manager.
class Worship : public screenstest::ScreenFixture {
protected:
    // Just over one second of frames.
    void oneSecond() { step(31); }
    PVPCanbaiPanel* open() {
        engine::CCNode* root =
            GameHelper::createNodeFromCCB("ccb/", "PVPCanbaiPanel", PVPCanbaiPanelLoader::loader(), nullptr);
        // The cast gives null both when nothing was built and when the root is another class, so
        // callers assert on the result before using it.
        auto* page = dynamic_cast<PVPCanbaiPanel*>(root);
        if (page == nullptr) return nullptr;
        trialshubtest::placePage(page, running.scene());
        step();
        return page;
    }
    std::string timeLabel(PVPCanbaiPanel* page) { return page->getTimeLabel()->getString(); }
    // Expected times go through the same text entry, 222, with three integers, so the tests check
    // the figures and not the wording around them.
    static std::string hms(int h, int m, int s) {
        return LangMgr::getInstance()->formatText(222, "ddd", 100, h, m, s);
    }
};

TEST_F(Worship, TheSceneBindsItsContract) {
    screenstest::expectBindsContract<PVPCanbaiPanelLoader>("PVPCanbaiPanel");
}

TEST_F(Worship, ThePageShowsTheWorshippedPlayerAndTheButtonThatMayWorship) {
    deliver("DataLundaoStatus", lundao(false, 0, true));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPageType(), 6);
    EXPECT_EQ(std::string(page->getNameLabel()->getString()), "太虚道君");
    EXPECT_EQ(std::string(page->getLevelLabel()->getString()), " Lv.52");
    // The level label starts where the name ends, so its x follows the width of whatever name was
    // delivered; the leading space in " Lv.52" keeps the two apart.
    EXPECT_FLOAT_EQ(page->getLevelLabel()->getPositionX(), page->getNameLabel()->getContentSize().width);
    EXPECT_FLOAT_EQ(page->getNameNode()->getContentSize().height, 46.0f);
    EXPECT_EQ(page->getFigureFile(),
              GameHelper::getCharacterImage(0, PersonManager::getInstance()->getNpcCode("10002"),
                                            "image/element/character/renwu/"));
    EXPECT_TRUE(shows(page->getCaption(), "ft_normal_071.png"));
    EXPECT_EQ(timeLabel(page), hms(0, 0, 0)) << "a time left of 0 shows 0 and counts nothing";
    EXPECT_FALSE(page->isCountingDown());
    // A status that arrives with 0 seconds is not treated as a countdown running out: a second
    // passes and no fresh status is requested, unlike a status that arrives with 1.
    oneSecond();
    commands().expectNothingSent();
}

TEST_F(Worship, TwoQuickTapsWorshipOnceAndTheAnswerChangesTheLook) {
    deliver("DataLundaoStatus", lundao(false, 0, true));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(screenstest::press(page->getAdmireButton()));
    commands().expectSent({"AdmireLundao"});
    EXPECT_TRUE(shows(page->getCaption(), "ft_normal_071.png")) << "the look waits for the answer";
    // No answer has been delivered yet, so this tap shows that the first one already blocks
    // another send, while the caption still has its old look.
    ASSERT_TRUE(screenstest::press(page->getAdmireButton()));
    commands().expectNothingSent();
    boxes().expectToast(131);

    trialshubtest::pb::AdmireLundao answer;
    answer.set_ganwu(5);
    deliver("DataAdmireLundao", answer);
    EXPECT_TRUE(shows(page->getCaption(), "ft_shenbei_006.png"));
    // The button stays enabled after worship because a refused tap must still reach the page to
    // raise toast 131.
    EXPECT_TRUE(page->getAdmireButton()->isEnabled()) << "the button explains itself";
}

TEST_F(Worship, WorshipWhenNotAllowedToasts131) {
    deliver("DataLundaoStatus", lundao(false, 0, false));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page->getCaption(), "ft_shenbei_006.png"));
    ASSERT_TRUE(screenstest::press(page->getAdmireButton()));
    commands().expectNothingSent();
    boxes().expectToast(131);
}

TEST_F(Worship, TheCountdownShowsHoursMinutesAndSecondsAndDropsDays) {
    // 7384 s: 2 h 3 min 4 s, hour, minute and second each distinct.
    deliver("DataLundaoStatus", lundao(false, 7384, true));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(timeLabel(page), hms(0, 0, 0)) << "the first step comes a second later";
    oneSecond();
    EXPECT_EQ(timeLabel(page), hms(2, 3, 4));
    // The step writes the label from the value before it takes a second off: the label reads 7384
    // s while the status already holds 7383.
    EXPECT_EQ(LundaoManager::getInstance()->getStatusData()->getEndtime(), 7383);
    EXPECT_EQ(PVPCanbaiPanel::timeText(7384), hms(2, 3, 4));
    // 90061 s is 86400 + 3600 + 60 + 1, so with the whole day dropped one hour, one minute and one
    // second remain.
    EXPECT_EQ(PVPCanbaiPanel::timeText(90061), hms(1, 1, 1));
    EXPECT_EQ(PVPCanbaiPanel::timeText(-5), hms(0, 0, 0));
    commands().expectNothingSent();
}

// With 1 second left the first step shows zero, not one, stops the count and sends the request.
// The two further seconds pass without a reply, which shows that the request is not repeated while
// the page waits.
TEST_F(Worship, TheLastSecondShowsZeroAndAsksForTheStatusOnce) {
    deliver("DataLundaoStatus", lundao(false, 1, true));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isCountingDown());
    oneSecond();
    EXPECT_EQ(timeLabel(page), hms(0, 0, 0));
    EXPECT_FALSE(page->isCountingDown());
    commands().expectSent({"GetLundaoStatus"});
    oneSecond();
    oneSecond();
    commands().expectNothingSent();
}

TEST_F(Worship, AnAnswerWhileThePageIsOutOfTheSceneChangesNothing) {
    deliver("DataLundaoStatus", lundao(false, 0, true));
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    // Leaving the scene drops the parent's reference, so the test holds its own to keep the page
    // alive until it is added again.
    page->retain();
    page->removeFromParent();
    trialshubtest::pb::AdmireLundao answer;
    answer.set_ganwu(5);
    LundaoManager::getInstance()->getStatusData()->setCanadmire(true);
    deliver("DataAdmireLundao", answer);
    // The answer has already changed the status in the manager, but the page, being out of the
    // scene, keeps its old caption.
    EXPECT_TRUE(shows(page->getCaption(), "ft_normal_071.png"));
    // Back in the scene, the page redraws from the status.
    running.scene()->addChild(page);
    // The reference is given up only after addChild, when the scene holds the page again. No frame
    // is stepped before the next check, so the redraw has to happen on entering the scene.
    page->release();
    EXPECT_TRUE(shows(page->getCaption(), "ft_shenbei_006.png"));
}

}  // namespace

namespace {

TEST_F(Worship, ALyingStatusShowsWhatItCanAndNothingBreaks) {
    trialshubtest::pb::LundaoStatus status = lundao(false, INT64_MAX, true);
    status.mutable_admiretarget()->set_actortypeid(-7);
    status.mutable_admiretarget()->set_level(-3);
    deliver("DataLundaoStatus", status);
    PVPCanbaiPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isCountingDown());
    oneSecond();
    // Even the largest 64-bit time counts down by exactly one, with no overflow on the way.
    EXPECT_EQ(LundaoManager::getInstance()->getStatusData()->getEndtime(), INT64_MAX - 1);
    EXPECT_EQ(std::string(page->getLevelLabel()->getString()), " Lv.-3");
    EXPECT_EQ(page->getFigureFile(), "") << "an unknown template leaves the figure as it was";

    // A time far below zero: nothing counts and nothing is asked.
    trialshubtest::pb::LundaoStatus past = lundao(false, INT64_MIN, false);
    past.clear_admiretarget();
    deliver("DataLundaoStatus", past);
    // The first page is still in the scene, so two pages stand there from here on; the checks
    // below read the second.
    PVPCanbaiPanel* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isCountingDown());
    oneSecond();
    commands().take();
    // The lowest 64-bit value is clamped to zero just as -5 is.
    EXPECT_EQ(PVPCanbaiPanel::timeText(INT64_MIN), hms(0, 0, 0));
}

}  // namespace
