#pragma once
// The GL fixture of the sprite tests: the GPU facts gathered (without them every texture is
// refused), an orthographic projection of the surface (one unit is one pixel, origin at the
// lower left), blending state reset, and textures made from pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/RefPtr.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace spritetest {

class SpriteGLTest : public enginetest::GLTest {
public:
    // A texture of `width` × `height` RGBA pixels (rows top first), nearest filtering.
    static engine::RefPtr<engine::CCTexture2D> textureFromPixels(const std::vector<uint8_t>& rgba, int width,
                                                                 int height) {
        auto texture = engine::RefPtr<engine::CCTexture2D>::adopt(new engine::CCTexture2D());
        EXPECT_TRUE(texture->initWithData(rgba.data(), engine::ccPixelFormat::RGBA8888,
                                          static_cast<unsigned>(width), static_cast<unsigned>(height),
                                          engine::CCSize(static_cast<float>(width), static_cast<float>(height))));
        texture->setAliasTexParameters();
        return texture;
    }

    // One opaque colour.
    static engine::RefPtr<engine::CCTexture2D> solidTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        return textureFromPixels(pixels, width, height);
    }

protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_GT(engine::CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 0);
        useSurfaceProjection();
    }
    void TearDown() override {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCAnimationCache::purgeSharedAnimationCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::purgeFileUtils();
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_None);
        engine::ccGLBindVAO(0);
        engine::ccGLInvalidateStateCache();
        enginetest::drainPool();
    }

    // Projection: x 0..width, y 0..height of the surface; model-view identity.
    void useSurfaceProjection() {
        const auto& s = surface();
        engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
        engine::kmGLLoadIdentity();
        engine::kmMat4 ortho;
        engine::kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(s.width()), 0,
                                             static_cast<float>(s.height()), -1024, 1024);
        engine::kmGLMultMatrix(&ortho);
        engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
        engine::kmGLLoadIdentity();
    }

};

}  // namespace spritetest
