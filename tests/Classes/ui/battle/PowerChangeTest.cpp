// The battle-power pop-up: which title, digits and sound a change shows, its drop and its
// 1.15 s life, the sheet it keeps, the effect layer replacing it, and changes too large for
// 32 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using engine::RefPtr;

constexpr const char* kRiseStrip = "image/ui/common/disable/ui_shuxin_shuzishangsheng.png";
constexpr const char* kFallStrip = "image/ui/common/disable/ui_shuxin_shuzixiajiang.png";
constexpr const char* kRiseTitle = "ui_shuxin_shenglishangshang.png";
constexpr const char* kFallTitle = "ui_shuxin_shenglixiajiang.png";
constexpr const char* kRiseSound = "ui/evolution.mp3";
constexpr const char* kFallSound = "ui/se_scoutrush_lose.mp3";

class PowerChange : public battletest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The pop-up's sheet and strips as the game bundle ships them.
        namespace fs = std::filesystem;
        for (const char* file : {BattlePowerChangeLayer::kSheet, BattlePowerChangeLayer::kSheetTexture, kRiseStrip,
                                 kFallStrip}) {
            const fs::path to = fs::path(bundle.path()) / file;
            fs::create_directories(to.parent_path());
            fs::copy_file(fs::path(enginetest::gameBundleDir()) / file, to);
        }
        previous = PersonManager::getInstance()->getPerson();
        person = new Person();
        PersonManager::getInstance()->setPerson(person);
        audio->clear();
    }
    void TearDown() override {
        running.reset();  // the pop-ups go with the scene
        PersonManager::getInstance()->setPerson(previous);
        person->release();
        BattleFixture::TearDown();
    }

    // A pop-up of the pair, added at the screen centre as the effect layer adds it.
    BattlePowerChangeLayer* show(const char* before, const char* after) {
        person->battlePowerBefore = before;
        person->battlePowerAfter = after;
        BattlePowerChangeLayer* layer = BattlePowerChangeLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer == nullptr) return nullptr;
        layer->setPosition(engine::CCPoint(320, 480));
        stage()->addChild(layer, 100001, 10086);
        return layer;
    }
    int sounds(const char* file) const {
        const std::vector<std::string>& calls = audio->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find("playEffect(") == 0 && call.find(file) != std::string::npos;
        }));
    }
    // The glyphs the title's digit sprites show, left to right (the sign first): the strip's
    // glyph index of each, from its texture rectangle.
    static std::vector<int> glyphs(engine::CCSprite* title, engine::CCTexture2D* strip) {
        std::vector<int> out;
        engine::CCArray* children = title->getChildren();
        const float width = strip->getContentSize().width / 11;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* glyph = dynamic_cast<engine::CCSprite*>(children->objectAtIndex(i));
            if (glyph == nullptr || glyph->getTexture() != strip) {
                out.push_back(-1);
                continue;
            }
            out.push_back(static_cast<int>(glyph->getTextureRect().origin.x / width + 0.5f));
        }
        return out;
    }
    static engine::CCTexture2D* texture(const char* path) {
        return engine::CCTextureCache::sharedTextureCache()->addImage(path);
    }
    static engine::CCSpriteFrame* frame(const char* name) {
        return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    }

    Person* person = nullptr;
    Person* previous = nullptr;
};

// Glyph d + 1 shows the digit d; glyph 0 is the sign.
std::vector<int> glyphsOf(const std::string& digits) {
    std::vector<int> out{0};
    for (char c : digits) out.push_back(c - '0' + 1);
    return out;
}

TEST_F(PowerChange, ARiseOrAFallShowsItsTitleDigitsAndSound) {
    struct Row {
        const char* before;
        const char* after;
        bool up;
        const char* title;
        const char* strip;
        const char* sound;
        const char* otherSound;
        const char* digits;
    };
    const Row rows[] = {
        {"1200", "1350", true, kRiseTitle, kRiseStrip, kRiseSound, kFallSound, "150"},
        {"1350", "1200", false, kFallTitle, kFallStrip, kFallSound, kRiseSound, "150"},
        {"0", "7", true, kRiseTitle, kRiseStrip, kRiseSound, kFallSound, "7"},
        {"1009", "9", false, kFallTitle, kFallStrip, kFallSound, kRiseSound, "1000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " -> " + row.after);
        audio->clear();
        RefPtr<BattlePowerChangeLayer> layer(show(row.before, row.after));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getChange(), std::stoi(row.digits));
        EXPECT_EQ(layer->isUp(), row.up);
        EXPECT_FALSE(layer->isTouchEnabled());
        engine::CCSprite* title = layer->getTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getParent(), layer.get());
        EXPECT_TRUE(title->isFrameDisplayed(frame(row.title)));
        EXPECT_EQ(glyphs(title, texture(row.strip)), glyphsOf(row.digits));
        EXPECT_EQ(sounds(row.sound), 1);
        EXPECT_EQ(sounds(row.otherSound), 0);
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(PowerChange, NoChangeRemovesItselfOnEnteringAndPlaysNothing) {
    for (const char* value : {"1200", "0", "abc"}) {
        SCOPED_TRACE(value);
        RefPtr<BattlePowerChangeLayer> layer(show(value, value));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getChange(), 0);
        EXPECT_EQ(layer->getParent(), nullptr);
        EXPECT_EQ(layer->getTitle(), nullptr);
        EXPECT_EQ(layer->getChildrenCount(), 0u);
    }
    EXPECT_TRUE(audio->calls().empty());
    // Without a player there is nothing to compare: the same.
    PersonManager::getInstance()->setPerson(nullptr);
    RefPtr<BattlePowerChangeLayer> layer(BattlePowerChangeLayer::create());
    stage()->addChild(layer.get());
    EXPECT_EQ(layer->getParent(), nullptr);
    PersonManager::getInstance()->setPerson(person);
}

TEST_F(PowerChange, TheTitleDropsBouncesAndTheLayerGoesAfterOneFifteen) {
    RefPtr<BattlePowerChangeLayer> layer(show("1200", "1350"));
    ASSERT_TRUE(layer);
    engine::CCSprite* title = layer->getTitle();
    frames(1, 0.025);  // an action's first frame counts no time
    EXPECT_FLOAT_EQ(title->getPositionY(), 0);
    frames(2, 0.025);  // 0.05 s: at the bottom of the drop
    EXPECT_NEAR(title->getPositionY(), -15, 0.01);
    EXPECT_FLOAT_EQ(title->getPositionX(), 0);
    frames(4, 0.025);  // 0.15 s: back
    EXPECT_NEAR(title->getPositionY(), 0, 0.01);
    frames(19, 0.05);  // 1.10 s
    EXPECT_EQ(layer->getParent(), stage());
    frames(3, 0.05);  // 1.25 s
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(stage()->getChildByTag(10086), nullptr);
}

// The size of the change of any two texts, in 64 bits, clamped to what a 32-bit amount shows
// (a plain subtraction in 32 bits overflows for the first rows).
TEST_F(PowerChange, ChangesBeyondThirtyTwoBitsAreClamped) {
    struct Row {
        const char* before;
        const char* after;
        int change;
        bool up;
    };
    const Row rows[] = {
        {"-2147483648", "2147483647", INT_MAX, true},
        {"2147483647", "-2147483648", INT_MAX, false},
        {"-9223372036854775808", "9223372036854775807", INT_MAX, true},
        {"99999999999999999999", "-99999999999999999999", INT_MAX, false},
        {"0", "2147483648", INT_MAX, true},
        {"1", "2147483647", 2147483646, true},
        {"-5", "-3", 2, true},
        {"", "12", 12, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " -> " + row.after);
        bool up = !row.up;
        EXPECT_EQ(BattlePowerChangeLayer::changeOf(row.before, row.after, &up), row.change);
        EXPECT_EQ(up, row.up);
    }
    RefPtr<BattlePowerChangeLayer> layer(show("-2147483648", "2147483647"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getChange(), INT_MAX);
    EXPECT_TRUE(layer->isUp());
    EXPECT_EQ(glyphs(layer->getTitle(), texture(kRiseStrip)), glyphsOf("2147483647"));
}

// The sheet is in the frame cache while a pop-up lives, however two of them overlap, and goes
// with its texture when the last one is destroyed.
TEST_F(PowerChange, TheSheetStaysWhileAPopupLives) {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_FALSE(cache->isLoaded(BattlePowerChangeLayer::kSheet));
    BattlePowerChangeLayer* first = show("1200", "1350");
    EXPECT_TRUE(cache->isLoaded(BattlePowerChangeLayer::kSheet));
    BattlePowerChangeLayer* second = show("1350", "1500");
    first->removeFromParentAndCleanup(true);
    frames(1);  // the first is freed
    EXPECT_EQ(BattlePowerChangeLayer::liveCount(), 1);
    EXPECT_TRUE(cache->isLoaded(BattlePowerChangeLayer::kSheet));
    EXPECT_NE(frame(kRiseTitle), nullptr);
    second->removeFromParentAndCleanup(true);
    frames(1);
    EXPECT_EQ(BattlePowerChangeLayer::liveCount(), 0);
    EXPECT_FALSE(cache->isLoaded(BattlePowerChangeLayer::kSheet));
    EXPECT_EQ(frame(kRiseTitle), nullptr);
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(BattlePowerChangeLayer::kSheetTexture),
              nullptr);
}

// Through the effect layer, as the game shows it: a second change within 1.15 s replaces the
// first pop-up at once.
TEST_F(PowerChange, TheEffectLayerReplacesAPopupStillShowing) {
    ToolkitRegistry::State* saved = ToolkitRegistry::snapshot();
    ToolkitRegistry::clearAll();
    ASSERT_TRUE(ToolkitRegistry::registerBattlePowerPopup(
        []() -> engine::CCNode* { return BattlePowerChangeLayer::create(); }, toolkit::isA<BattlePowerChangeLayer>));
    GameInfo::getInstance()->resetData();
    AllEffectLayer* effects = AllEffectLayer::create();
    stage()->addChild(effects);
    auto post = [&](const char* after) {
        person->battlePowerAfter = after;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateBattlePower");
    };
    person->battlePowerBefore = "1200";
    post("1350");
    RefPtr<BattlePowerChangeLayer> first(
        dynamic_cast<BattlePowerChangeLayer*>(effects->getChildByTag(AllEffectLayer::kPopupTag)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getChange(), 150);
    EXPECT_EQ(person->battlePowerBefore, "1350");
    frames(10, 0.05);  // 0.5 s
    post("1300");
    auto* second = dynamic_cast<BattlePowerChangeLayer*>(effects->getChildByTag(AllEffectLayer::kPopupTag));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(effects->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChange(), 50);
    EXPECT_FALSE(second->isUp());
    EXPECT_EQ(sounds(kRiseSound), 1);
    EXPECT_EQ(sounds(kFallSound), 1);
    frames(26, 0.05);  // 1.25 s after the second
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    effects->removeFromParentAndCleanup(true);
    ToolkitRegistry::restore(saved);
}

}  // namespace
