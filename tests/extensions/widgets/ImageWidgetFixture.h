#pragma once
// GL-free set-up of the image widget tests: textures are made under a recorder standing in
// for GL, and a scratch folder holds flat images of distinct sizes; one of them is also a
// frame of the sprite-frame cache.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/extensions/widgets/WidgetFixture.h"

namespace widgetstest {

class ImageWidgetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        previousProvider_ = engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
            info.maxTextureSize = 1024;
            return true;
        });
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        image(a_, "a.png", 100, 50, 255, 0, 0);
        image(b_, "b.png", 20, 40, 0, 0, 255);
        image(c_, "c.png", 200, 20, 0, 255, 0);
        image(d_, "d.png", 30, 30, 255, 255, 0);
        image(e_, "e.png", 300, 40, 255, 0, 255);
        // A frame "f" of 40 x 10 in the cache.
        engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(c_.c_str());
        ASSERT_NE(texture, nullptr);
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, 40, 10)), "f");
    }
    void TearDown() override {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        WidgetTest::TearDown();
        engine::CCConfiguration::setGPUInfoProvider(previousProvider_);
        engine::CCConfiguration::purgeConfiguration();
    }
    void image(std::string& path, const char* name, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
        const unsigned char rgba[4] = {r, g, b, 255};
        path = dir_.file(name);
        ASSERT_TRUE(writeSolidPng(path, w, h, rgba));
    }
    static engine::CCSprite* sprite(engine::CCNode* node) { return dynamic_cast<engine::CCSprite*>(node); }

    engine::CCConfiguration::GPUInfoProvider previousProvider_;
    engine::gl::ScopedRecorder gl_{engine::gl::ScopedRecorder::Mode::Count};
    enginetest::TempDir dir_;
    // 100 x 50, 20 x 40, 200 x 20, 30 x 30, 300 x 40.
    std::string a_, b_, c_, d_, e_;
    ListenerRecorder recorder_;
};

}  // namespace widgetstest
