// The stage details under an open row, on the sample stage 50001 (its figures set by each
// case): what it shows, when its sweep button shows, the sweep count, the cool-down's
// countdown and price, and what each press answers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/task/TaskInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;
using stagetest::isGrey;
using stagetest::shows;
using stagetest::labelText;

class StageDetails : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        stagetest::loadTaskSheet();
        level = stagetest::stage(50001);
        ASSERT_NE(level, nullptr);
        level->star = "3";
        level->attackCountToday = "0";
        level->dailyLimit = "10";
        level->clearanceAwardString = "5:30012:1";
        level->rareAwardString = "2:10004:1";
        seed().figures("2", "30");
        TaskManager::getInstance()->setSweepCoolDown(0);
    }
    void TearDown() override {
        if (info != nullptr) {
            info->removeFromParentAndCleanup(true);
            info->release();
        }
        ScreenFixture::TearDown();
    }

    // The details of the stage, read from their scene file and put on the running scene.
    TaskInfo* show() {
        if (info == nullptr) {
            info = stagetest::readScene<TaskInfo, TaskInfoLoader>("TaskInfo");
            EXPECT_NE(info, nullptr);
            if (info == nullptr) return nullptr;
            info->retain();
            running.scene()->addChild(info);
        }
        info->updateCell(level);
        return info;
    }
    CCNode* caption() { return info->getBtnNode()->getChildByTag(1); }
    CCNode* countdown() { return info->getBtnNode()->getChildByTag(2); }
    CCNode* indicator() { return info->getBtnNode()->getChildByTag(3); }
    engine::CCMenuItemImage* sweepButton() {
        engine::CCArray* items = info->getBtnNode()->getChildByTag(0)->getChildren();
        return dynamic_cast<engine::CCMenuItemImage*>(items->objectAtIndex(0));
    }
    CCNode* slot(int index) { return info->getAwardNode()->getChildByTag(2)->getChildByTag(index); }
    engine::CCMenuItem* iconOf(int index) {
        return dynamic_cast<engine::CCMenuItem*>(slot(index)->getChildByTag(1)->getChildren()->objectAtIndex(0));
    }
    // The digits of the sweep count, as read from their frames ("ft_<d>_8.png").
    std::string sweepDigits() {
        CCNode* digits = caption()->getChildByTag(1);
        if (digits == nullptr) return "(none)";
        std::string read;
        engine::CCArray* glyphs = digits->getChildren();
        for (unsigned i = 0; glyphs != nullptr && i < glyphs->count(); ++i) {
            for (char d = '0'; d <= '9'; ++d) {
                const std::string frame = std::string("ft_") + d + "_8.png";
                if (shows(static_cast<CCNode*>(glyphs->objectAtIndex(i)), frame.c_str())) read += d;
            }
        }
        return read;
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }

    TaskLevel* level = nullptr;
    TaskInfo* info = nullptr;
};

TEST_F(StageDetails, BindsItsSceneFile) { screenstest::expectBindsContract<TaskInfoLoader>("TaskInfo"); }

TEST_F(StageDetails, ShowsTheStageAndTodaysAttacks) {
    level->attackCountToday = "2";
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(labelText(info->getTitleLabel()), level->description);
    EXPECT_EQ(labelText(info->getUseNode()->getChildByTag(0)), level->staminaCost);
    EXPECT_EQ(labelText(info->getUseNode()->getChildByTag(1)), "2/10");
    EXPECT_EQ(labelText(info->getUseNode()->getChildByTag(2)), level->monsterNum);
    EXPECT_EQ(labelText(info->getAwardNode()->getChildByTag(0)), level->expAward);
    EXPECT_EQ(labelText(info->getAwardNode()->getChildByTag(1)), level->coinAward);
    EXPECT_FALSE(countdown()->isVisible()) << "no cool-down";
    // An empty count reads 0.
    level->attackCountToday = "";
    show();
    EXPECT_EQ(labelText(info->getUseNode()->getChildByTag(1)), "0/10");
}

// The sweep area shows for a won stage with attempts left, from VIP level 1.
TEST_F(StageDetails, TheSweepButtonShowsForAWonStageWithAttemptsLeft) {
    struct Case {
        const char* attacks;
        const char* limit;
        const char* star;
        const char* vip;
        bool shown;
    };
    const Case cases[] = {
        {"5", "5", "3", "2", false}, {"4", "5", "1", "1", true},  {"4", "5", "0", "2", false},
        {"4", "5", "3", "0", false}, {"05", "5", "3", "2", true}, {"", "5", "2", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacks) + "/" + c.limit + " star " + c.star + " vip " + c.vip);
        level->attackCountToday = c.attacks;
        level->dailyLimit = c.limit;
        level->star = c.star;
        person()->vip = c.vip;
        show();
        EXPECT_EQ(info->getBtnNode()->isVisible(), c.shown);
    }
}

TEST_F(StageDetails, TheSweepCountIsTheLeastOfAttemptsStaminaAndTheVipCap) {
    struct Case {
        const char* vip;
        const char* stamina;
        const char* limit;
        const char* attacks;
        const char* count;
    };
    const Case cases[] = {
        {"3", "7", "10", "0", "5"}, {"4", "7", "10", "0", "7"}, {"4", "20", "10", "0", "10"}, {"4", "7", "10", "8", "2"},
        // Table figures at the 64-bit limits: the attempts left saturate instead of wrapping.
        {"4", "7", "9223372036854775807", "-9223372036854775808", "7"},
        {"4", "20", "9223372036854775807", "-1", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("vip ") + c.vip + " stamina " + c.stamina + " " + c.attacks + "/" + c.limit);
        person()->vip = c.vip;
        person()->stamina = c.stamina;
        level->dailyLimit = c.limit;
        level->attackCountToday = c.attacks;
        show();
        EXPECT_EQ(sweepDigits(), c.count);
        EXPECT_TRUE(shows(caption()->getChildByTag(0), "ft_normal_039.png"));
        EXPECT_FALSE(info->isGreyed());
        EXPECT_TRUE(shows(sweepButton()->getNormalImageNode(), "bt_normal_020.png"));
        EXPECT_TRUE(shows(sweepButton()->getSelectedImageNode(), "bt_down_020.png"));
        EXPECT_FLOAT_EQ(caption()->getPositionX(), 0);
    }
}

// No stamina: the "no sweep" caption and the waiting look, but the button still answers.
TEST_F(StageDetails, WithoutStaminaAPressOffersStamina) {
    person()->stamina = "0";
    show();
    ASSERT_NE(caption()->getChildren(), nullptr);
    ASSERT_EQ(caption()->getChildren()->count(), 1u);
    EXPECT_TRUE(shows(static_cast<CCNode*>(caption()->getChildren()->objectAtIndex(0)), "ft_normal_126.png"));
    EXPECT_TRUE(info->isGreyed());
    EXPECT_TRUE(shows(sweepButton()->getNormalImageNode(), "bt_disable_020.png"));
    EXPECT_TRUE(sweepButton()->isEnabled());
    modeltest::NotificationRecorder posts({"UIBuyStamina", "UI_Task_MessageBox"});
    EXPECT_TRUE(screenstest::press(sweepButton()));
    EXPECT_EQ(stagetest::names(posts), std::vector<std::string>{"UIBuyStamina"});
    commands().expectNothingSent();
}

// A running cool-down counts down once a second on the label, greys the caption and the
// count, and when it ends the button looks ready again.
TEST_F(StageDetails, TheCoolDownCountsDownToTheReadyLook) {
    TaskManager::getInstance()->setSweepCoolDown(300);
    show();
    EXPECT_TRUE(countdown()->isVisible());
    EXPECT_EQ(labelText(countdown()), "00:04:59");
    EXPECT_TRUE(indicator()->isVisible());
    EXPECT_FLOAT_EQ(caption()->getPositionX(), -20);
    EXPECT_TRUE(isGrey(caption()->getChildByTag(0)));
    engine::CCArray* glyphs = caption()->getChildByTag(1)->getChildren();
    ASSERT_NE(glyphs, nullptr);
    for (unsigned i = 0; i < glyphs->count(); ++i) EXPECT_TRUE(isGrey(static_cast<CCNode*>(glyphs->objectAtIndex(i))));
    EXPECT_TRUE(info->isGreyed());
    EXPECT_TRUE(shows(sweepButton()->getNormalImageNode(), "bt_disable_020.png"));
    EXPECT_TRUE(shows(sweepButton()->getSelectedImageNode(), "bt_disable_020.png"));

    // A refill while counting keeps the one tick and the label.
    show();
    EXPECT_TRUE(info->isCounting());

    for (int second = 1; second <= 10; ++second) {
        clock().advance(1);
        running.step(1.0);
    }
    // Once a second the label shows what is left.
    EXPECT_LE(info->getCoolDownTime(), 291);
    EXPECT_GE(info->getCoolDownTime(), 289);
    EXPECT_EQ(labelText(countdown()), TaskInfo::formatTime(info->getCoolDownTime()));
    for (int second = 11; second <= 320 && info->isCounting(); ++second) {
        clock().advance(1);
        running.step(1.0);
    }
    EXPECT_FALSE(info->isCounting());
    EXPECT_FALSE(countdown()->isVisible());
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_FALSE(info->isGreyed());
    EXPECT_FLOAT_EQ(caption()->getPositionX(), 0);
    EXPECT_FALSE(isGrey(caption()->getChildByTag(0)));
    EXPECT_TRUE(shows(sweepButton()->getNormalImageNode(), "bt_normal_020.png"));
}

TEST_F(StageDetails, LeavingTheSceneStopsTheTick) {
    TaskManager::getInstance()->setSweepCoolDown(300);
    show();
    ASSERT_TRUE(info->isCounting());
    info->removeFromParentAndCleanup(true);
    EXPECT_FALSE(info->isCounting());
    running.step(2.0);
    EXPECT_EQ(labelText(countdown()), "00:04:59");
}

TEST_F(StageDetails, PricesOfEndingTheCoolDown) {
    const std::pair<float, int> cases[] = {{301, 2}, {540, 3}, {59, 1}, {3660, 1}, {3600, 0}, {299.6f, 2}, {0, 0}, {-5, 0}};
    for (const auto& [seconds, price] : cases) EXPECT_EQ(TaskInfo::coolDownPrice(seconds), price) << seconds;
    EXPECT_EQ(TaskInfo::formatTime(299.6f), "00:04:59");
    EXPECT_EQ(TaskInfo::formatTime(86405), "00:00:05") << "a day wraps";
    // Past the 64-bit range the time is read as its bound; NaN as none.
    const float huge = 1e30f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TaskInfo::coolDownPrice(huge), 10);
    EXPECT_EQ(TaskInfo::coolDownPrice(inf), 10);
    EXPECT_EQ(TaskInfo::coolDownPrice(nan), 0);
    EXPECT_EQ(TaskInfo::formatTime(huge), "15:30:07");
    EXPECT_EQ(TaskInfo::formatTime(nan), "00:00:00");
}

// A press: with the cool-down over, the sweep; during it, the toast below VIP 2, else the
// purchase prompt of type 7 with the price and the stage.
TEST_F(StageDetails, APressSweepsOrOffersToEndTheCoolDown) {
    show();
    EXPECT_TRUE(screenstest::press(sweepButton()));
    commands().expectSent({"SweepLevel 50001"});
    screenstest::hideWaitIndicator();

    TaskManager::getInstance()->setSweepCoolDown(300);
    person()->vip = "1";
    show();
    modeltest::NotificationRecorder posts({"UIBuyStamina", "UI_Task_MessageBox"});
    EXPECT_TRUE(screenstest::press(sweepButton()));
    boxes().expectToast(312);
    EXPECT_EQ(stagetest::names(posts), std::vector<std::string>{});

    person()->vip = "2";
    EXPECT_TRUE(screenstest::press(sweepButton()));
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* request = dynamic_cast<DT_MessageEx*>(posts.entries()[0].object);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getType(), 7);
    int price = 0;
    ASSERT_TRUE(request->intArg(DT_MessageEx::kPriceKey, &price));
    EXPECT_EQ(price, 2) << "300 s: five minutes";
    auto* id = dynamic_cast<engine::CCString*>(request->getData()->objectForKey(DT_MessageEx::kStageKey));
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->getCString(), "50001");
    commands().expectNothingSent();
    boxes().expectNoToast();
}

// A stage id that is not decimal sends nothing.
TEST_F(StageDetails, AMalformedIdSendsNoSweep) {
    show();
    enginetest::LogCapture log;
    const std::string id = level->id;
    level->id = "50001 BuyStamina";
    EXPECT_TRUE(screenstest::press(sweepButton()));
    level->id = id;
    commands().expectNothingSent();
    EXPECT_TRUE(log.contains("command SweepLevel not sent: argument 1 refused"));
}

// The two award slots: the companion's badge, the three-star marks, a missing award's slot
// hidden, and its icon then opening nothing.
TEST_F(StageDetails, TheAwardSlots) {
    show();
    EXPECT_TRUE(slot(0)->isVisible());
    EXPECT_TRUE(slot(1)->isVisible());
    CCNode* badges0 = slot(0)->getChildByTag(5);
    CCNode* badges1 = slot(1)->getChildByTag(5);
    EXPECT_EQ(badges0->getChildrenCount(), 0u) << "equipment: no badge";
    ASSERT_EQ(badges1->getChildrenCount(), 1u) << "a companion's soul: the badge";
    CCNode* badge = static_cast<CCNode*>(badges1->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(shows(badge, "bg_080.png"));
    const engine::CCSize size = badge->getContentSize();
    EXPECT_FLOAT_EQ(badge->getPositionX(), size.width / 2 + 18);
    EXPECT_FLOAT_EQ(badge->getPositionY(), badges1->getContentSize().height - size.height / 2 - 18);
    EXPECT_TRUE(slot(0)->getChildByTag(3)->isVisible()) << "three stars";
    EXPECT_TRUE(slot(1)->getChildByTag(3)->isVisible());
    // The bare count, unlike the "×N" of the other award slots.
    for (const char* count : {"1", "5", "12000"}) {
        level->rareAwardString = std::string("2:10004:") + count;
        show();
        EXPECT_EQ(labelText(slot(1)->getChildByTag(2)), count);
        EXPECT_TRUE(slot(1)->getChildByTag(2)->isVisible());
    }

    modeltest::NotificationRecorder opened({"UIShowNPCInfo", "UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo",
                                            "UIShowTemplateMagicInfo", "UIShowTemplateHorseInfo", "UIVIPAwardList"});
    EXPECT_TRUE(screenstest::press(iconOf(0)));
    EXPECT_EQ(stagetest::names(opened), std::vector<std::string>{"UIShowTemplateEquipeInfo"});
    EXPECT_TRUE(screenstest::press(iconOf(1)));
    EXPECT_EQ(stagetest::names(opened), std::vector<std::string>{"UIShowNPCInfo"});

    // Two stars, no rare award: the marks go, the rare slot hides and its icon opens nothing.
    level->star = "2";
    level->rareAwardString = "0";
    show();
    EXPECT_FALSE(slot(0)->getChildByTag(3)->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    info->onIcon(iconOf(1));
    EXPECT_EQ(stagetest::names(opened), std::vector<std::string>{});
    // An award whose id reads 0 is no award either.
    level->rareAwardString = "5:0:1";
    show();
    EXPECT_FALSE(slot(1)->isVisible());
    level->clearanceAwardString = "";
    show();
    EXPECT_FALSE(slot(0)->isVisible());
    info->onIcon(iconOf(0));
    EXPECT_EQ(stagetest::names(opened), std::vector<std::string>{});
}

}  // namespace
