#pragma once
// Shared pieces of the texture tests: a GL fixture that gathers the GPU facts (without them
// the maximum texture size is 0 and every image is refused) and puts back every process-wide
// setting it may change, a lowered maximum texture size, and images made from pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace engine {

class CCTextureCacheTestAccess {
public:
    // Stores `texture` (retained) under `key` exactly as given.
    static void store(CCTextureCache* cache, CCTexture2D* texture, const std::string& key) {
        cache->m_pTextures->setObject(texture, key);
    }
};

}  // namespace engine

namespace texturetest {

class TextureTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        ASSERT_GT(engine::CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 0);
        savedFormat_ = engine::CCTexture2D::defaultAlphaPixelFormat();
        savedPVRPremultiplied_ = engine::CCTexture2D::PVRImagesHavePremultipliedAlpha();
    }
    void TearDown() override {
        engine::CCTexture2D::setDefaultAlphaPixelFormat(savedFormat_);
        engine::CCTexture2D::PVRImagesHavePremultipliedAlpha(savedPVRPremultiplied_);
        engine::CCTexture2D::setTextImageRenderer(nullptr);
        engine::CCTextureCache::purgeSharedTextureCache();
        engine::CCFileUtils::purgeFileUtils();
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_None);
        engine::ccGLInvalidateStateCache();
        enginetest::drainPool();
    }

private:
    engine::ccPixelFormat savedFormat_ = engine::ccPixelFormat::RGBA8888;
    bool savedPVRPremultiplied_ = false;
};

// Lowers the configuration's maximum texture size for the scope: the real provider answers,
// then the size is replaced.  The real facts are gathered again at the end.
class ScopedMaxTextureSize {
public:
    explicit ScopedMaxTextureSize(int maxSize) {
        previous_ = engine::CCConfiguration::setGPUInfoProvider(nullptr);
        engine::CCConfiguration::GPUInfoProvider real = previous_;
        engine::CCConfiguration::setGPUInfoProvider([real, maxSize](engine::GPUInfo& info) {
            if (!real || !real(info)) return false;
            info.maxTextureSize = maxSize;
            return true;
        });
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    ~ScopedMaxTextureSize() {
        engine::CCConfiguration::setGPUInfoProvider(previous_);
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    ScopedMaxTextureSize(const ScopedMaxTextureSize&) = delete;
    ScopedMaxTextureSize& operator=(const ScopedMaxTextureSize&) = delete;

private:
    engine::CCConfiguration::GPUInfoProvider previous_;
};

// An image of straight RGBA pixels (hasAlpha true, not premultiplied).
inline engine::RefPtr<engine::CCImage> rgbaImage(const std::vector<uint8_t>& rgba, int width, int height) {
    auto image = engine::RefPtr<engine::CCImage>::adopt(new engine::CCImage());
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height, 8));
    return image;
}

// The GL texture parameter of the texture bound on unit 0.
inline GLint boundTexParameter(GLenum name) {
    GLint value = -1;
    engine::gl::api().glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

}  // namespace texturetest
