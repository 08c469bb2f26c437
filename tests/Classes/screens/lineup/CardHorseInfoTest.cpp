// The drawn mount pop-up, made directly and by the hub after the draw effect of
// "UIShowGetHorse": the card effect each quality plays and the sheets it drops when it goes, the
// mount's picture and its fallback, the touches it takes, and its two buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/panel/horse/CardHorseInfo.h"
#include "Classes/ui/panel/horse/HorsePanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCSpriteFrameCache;

class CardHorseInfoTest : public screenstest::ScreenFixture {
protected:
    // A mount record of a sample template with the quality and code given.
    HorseData* mount(const std::string& quality, const std::string& code) {
        auto* horse = new HorseData();
        horse->autorelease();
        horse->name = "踏雪麒麟";
        horse->quality = quality;
        horse->code = code;
        return horse;
    }
    // The pop-up, shown over the hub as the draw screen would add it.
    CardHorseInfo* show(HorseData* horse) {
        CardHorseInfo* popup = CardHorseInfo::create();
        if (popup == nullptr) return nullptr;
        popup->setPosition(engine::CCPoint(320, 480));
        popup->setHorse(horse);
        hub()->addChild(popup, 800);
        step();
        return popup;
    }
    static bool cached(const std::string& frame) {
        return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()) != nullptr;
    }
};

// Each quality's effect file and, after the pop-up goes, its sheets dropped; a quality outside
// 0 to 5 plays the quality-1 effect and drops nothing.
TEST_F(CardHorseInfoTest, EachQualityPlaysItsEffectAndDropsItsSheetsWhenItGoes) {
    struct Row {
        const char* quality;
        const char* file;
        const char* frame;  // a frame of the effect's sheets
        bool dropped;
    };
    const Row rows[] = {
        {"0", "ccb/uiEffect/chouka/chouDing.ccbi", "eft_chouka_DingF.png", true},
        {"1", "ccb/uiEffect/chouka/chouBing.ccbi", "eft_chouka_BingUp.png", true},
        {"2", "ccb/uiEffect/chouka/chouYi.ccbi", "eft_chouka_YiUp.png", true},
        {"3", "ccb/uiEffect/chouka/chouJia.ccbi", "eft_chouka_JiaDown.png", true},
        {"4", "ccb/uiEffect/chouka/chouJiPin.ccbi", "eft_chouka_JiUp.png", true},
        {"5", "ccb/uiEffect/chouka/chouShen.ccbi", "eft_chouka_ShenF.png", true},
        {"9", "ccb/uiEffect/chouka/chouBing.ccbi", "eft_chouka_BingF.png", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("quality ") + row.quality);
        EXPECT_STREQ(CardHorseInfo::effectFile(std::stoi(row.quality)), row.file);
        CardHorseInfo* popup = show(mount(row.quality, "horse60009"));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getEffect(), nullptr);
        EXPECT_TRUE(cached(row.frame));
        EXPECT_EQ(popup->getQuality(), std::stoi(row.quality));
        popup->callBackContinue(nullptr);
        step();
        EXPECT_EQ(cached(row.frame), !row.dropped);
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(
            "image/uiEffect/Bing/BingF/BingF.plist");
    }
}

TEST_F(CardHorseInfoTest, TheMountsPictureGoesIntoTheEffectAndAMissingOneFallsBack) {
    const struct {
        const char* code;
        const char* path;
    } rows[] = {
        {"horse60009", "image/element/equip/equip/horse60009_a.png"},
        {"horse99999", "image/element/equip/equip/pet020_a.png"},
        {"../horse60009", "image/element/equip/equip/pet020_a.png"},
        {"", "image/element/equip/equip/pet020_a.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        CardHorseInfo* popup = show(mount("2", row.code));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getHorseImagePath(), row.path);
        auto* picture = dynamic_cast<engine::CCSprite*>(popup->getEffect()->getChildByTag(CardHorseInfo::kHorseSpriteTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getPositionX(), 320);
        EXPECT_FLOAT_EQ(picture->getPositionY(), 405);
        EXPECT_EQ(std::string(popup->getTitleLabel()->getString()), "踏雪麒麟");
        popup->removeFromParentAndCleanup(true);
        step();
    }
}

// "UIShowGetHorse" with a mount: the hub blocks touches, plays the draw effect and, when it
// ends, shows the real mount's card above its panel; the record is let go.  (Its place at the
// window centre is checked on the hub's own GL suite, which has a window.)
TEST_F(CardHorseInfoTest, TheHubShowsAWonMountsCardAfterTheDrawEffect) {
    HorseData* horse = mount("3", "horse60009");
    horse->retain();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowGetHorse", horse);
    EXPECT_NE(TipManager::getInstance()->getTipByTag(UIEffectsManager::kBlockLayerTag), nullptr);
    EXPECT_EQ(hub()->getShowObject(), horse);
    CardHorseInfo* card = nullptr;
    for (int frame = 0; frame < 120 && card == nullptr; ++frame) {
        step();
        for (unsigned i = 0; i < hub()->getChildrenCount() && card == nullptr; ++i) {
            card = dynamic_cast<CardHorseInfo*>(hub()->getChildren()->objectAtIndex(i));
        }
    }
    ASSERT_NE(card, nullptr) << "no card after four seconds";
    EXPECT_EQ(card->getZOrder(), HelpPage::kCardZ);
    EXPECT_EQ(std::string(card->getTitleLabel()->getString()), "踏雪麒麟");
    EXPECT_EQ(card->getQuality(), 3);
    EXPECT_EQ(TipManager::getInstance()->getTipByTag(UIEffectsManager::kBlockLayerTag), nullptr);
    EXPECT_EQ(hub()->getShowObject(), nullptr);
    EXPECT_EQ(horse->retainCount(), 1u) << "the hub let the record go";
    horse->release();

    // Anything but a mount shows nothing.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowGetHorse",
                                                                                engine::CCString::create("x"));
    EXPECT_EQ(TipManager::getInstance()->getTipByTag(UIEffectsManager::kBlockLayerTag), nullptr);
}

// Records whether the pop-up was still shown when the hub was asked for the mount list.
class SwitchWatcher : public engine::CCObject {
public:
    void onSwitch(engine::CCObject* type) {
        auto* value = dynamic_cast<engine::CCInteger*>(type);
        types.push_back(value != nullptr ? value->getValue() : -1);
        popupShown.push_back(popup != nullptr && popup->getParent() != nullptr);
    }
    engine::CCNode* popup = nullptr;
    std::vector<int> types;
    std::vector<bool> popupShown;
};

TEST_F(CardHorseInfoTest, TheLeftButtonOpensTheMountListBeforeThePopupGoesAndTheRightOneOnlyCloses) {
    CardHorseInfo* popup = show(mount("1", "horse60001"));
    ASSERT_NE(popup, nullptr);
    SwitchWatcher watcher;
    watcher.popup = popup;
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(&watcher, callfuncO_selector(SwitchWatcher::onSwitch), "uiChangePanel", nullptr);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), CardHorseInfo::kTouchPriority);
    ASSERT_EQ(popup->getMenu()->getChildrenCount(), 2u);
    auto* left = dynamic_cast<engine::CCMenuItem*>(popup->getMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(left, nullptr);
    popup->retain();
    EXPECT_TRUE(screenstest::press(left));
    step();
    EXPECT_EQ(watcher.types, (std::vector<int>{PanelType_Horse}));
    EXPECT_EQ(watcher.popupShown, (std::vector<bool>{true}));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_NE(screenstest::currentPanel<HorsePanel>(), nullptr);
    popup->release();

    CardHorseInfo* second = show(mount("1", "horse60001"));
    ASSERT_NE(second, nullptr);
    watcher.popup = second;
    auto* right = dynamic_cast<engine::CCMenuItem*>(second->getMenu()->getChildren()->objectAtIndex(1));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(screenstest::press(right));
    step();
    EXPECT_EQ(watcher.types.size(), 1u);
    centre->removeAllObservers(&watcher);
}

// The pop-up takes every touch that reaches it, ahead of the screen under it.
TEST_F(CardHorseInfoTest, TouchesOutsideTheButtonsAreTakenByThePopup) {
    CardHorseInfo* popup = show(mount("0", "horse60001"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ccTouchBegan(nullptr, nullptr));
    // A tap over the panel under the pop-up reaches nothing below it (a panel logs each touch
    // it is offered).
    ASSERT_NE(screenstest::currentPanel(), nullptr);
    enginetest::LogCapture log;
    screenstest::tapNode(popup->getTitleLabel());
    EXPECT_EQ(log.count("CCPanel touch"), 0u) << "a panel below was offered the touch";
}

}  // namespace
