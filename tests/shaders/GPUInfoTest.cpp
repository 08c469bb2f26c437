// The configuration's GPU facts from the harness's Mesa context.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLGPUInfo.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace gl = engine::gl;
using engine::CCConfiguration;

namespace {

// Has the shared configuration gather its GPU facts and compares them with what the driver answers
// when asked directly. Further tests gather with a GL error already pending and with no GL surface
// at all. The configuration outlives a single test, so the fixture purges it before and after each
// one; otherwise facts gathered earlier would break the checks that start from an empty
// configuration. These keys must be absent before gathering and present after it.
const char* const kGLKeys[] = {
    "gl.vendor",          "gl.renderer",          "gl.version",
    "gl.max_texture_size", "gl.max_texture_units", "gl.max_samples_allowed",
    "gl.supports_PVRTC",  "gl.supports_NPOT",     "gl.supports_BGRA8888",
    "gl.supports_discard_framebuffer", "gl.supports_vertex_array_object"};

class GPUFacts : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        CCConfiguration::purgeConfiguration();
    }
    void TearDown() override {
        CCConfiguration::purgeConfiguration();
        enginetest::drainPool();
    }
};

std::string glText(GLenum name) {
    const GLubyte* text = gl::api().glGetString(name);
    // glGetString returns null on failure, and building a std::string from null is undefined,
    // hence the empty text.
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

TEST_F(GPUFacts, TheContextFillsEveryKeyWithMesasAnswers) {
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    for (const char* key : kGLKeys) EXPECT_EQ(config->getObject(key), nullptr) << key;
    EXPECT_EQ(config->getMaxTextureSize(), 0);

    enginetest::LogCapture log;
    config->gatherGPUInfo();
    for (const char* key : kGLKeys) EXPECT_NE(config->getObject(key), nullptr) << key;
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // An empty default would equal a failed glText(), but the loop above has already shown that
    // the key exists.
    EXPECT_EQ(std::string(config->getCString("gl.vendor", "")), glText(GL_VENDOR));
    EXPECT_EQ(std::string(config->getCString("gl.renderer", "")), glText(GL_RENDERER));
    EXPECT_EQ(std::string(config->getCString("gl.version", "")), glText(GL_VERSION));
    GLint maxSize = 0;
    gl::api().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_GT(config->getMaxTextureSize(), 0);
    EXPECT_EQ(config->getMaxTextureSize(), maxSize);
    EXPECT_EQ(config->getNumber("gl.max_texture_size", -1), maxSize);
    EXPECT_GT(config->getMaxTextureUnits(), 0);
    // The Apple query shares its number with the ES 3 sample limit: an ES 2 driver answers
    // GL_INVALID_ENUM (drained, the limit stays 0), a newer one its limit.
    GLint samples = 0;
    gl::api().glGetIntegerv(0x8D57, &samples);
    // Takes the error an older driver raises for the query above, so that the glGetError check
    // below does not trip over it.
    while (gl::api().glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(config->getMaxSamplesAllowed(), samples);
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The gathering may provoke such an error itself, and that one must not be logged as if it had
    // been left by earlier code.
    EXPECT_FALSE(log.contains("OpenGL error")) << ::testing::PrintToString(log.lines());

    EXPECT_TRUE(config->supportsNPOT());
    // The default is the opposite of the expected value, here and in the getBool checks below, so
    // a missing key fails instead of passing by accident.
    EXPECT_TRUE(config->getBool("gl.supports_NPOT", false));
    // Neither the PVRTC extension nor the misspelt BGRA one exists on Mesa.
    EXPECT_FALSE(config->supportsPVRTC());
    EXPECT_FALSE(config->getBool("gl.supports_PVRTC", true));
    EXPECT_FALSE(config->supportsBGRA8888());
    EXPECT_FALSE(config->getBool("gl.supports_BGRA8888", true));
    // Substring matches against the driver's own list.
    const std::string extensions = glText(GL_EXTENSIONS);
    EXPECT_EQ(config->supportsShareableVAO(), extensions.find("vertex_array_object") != std::string::npos);
    EXPECT_EQ(config->supportsDiscardFramebuffer(),
              extensions.find("GL_EXT_discard_framebuffer") != std::string::npos);
    // A bare prefix is no complete extension name, so this passes only if parts of names match.
    EXPECT_TRUE(config->checkForGLExtension("GL_OES_"));
    EXPECT_FALSE(config->checkForGLExtension("GL_IMG_texture_format_BGRA888"));
}

TEST_F(GPUFacts, ErrorsLeftBeforeTheQueryAreReportedNotSwallowed) {
    gl::api().glEnable(0x1234);  // GL_INVALID_ENUM, left pending by "earlier code"
    enginetest::LogCapture log;
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    // 0x0500 is GL_INVALID_ENUM, the error raised above. Gathering both logs it and clears it, as
    // the next check shows.
    EXPECT_TRUE(log.contains("OpenGL error 0x0500")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GPUFacts, WithoutAContextTheProviderAnswersNothing) {
    enginetest::withoutGLSurface([] {
        engine::GPUInfo info;
        // A marker value: a query that fails must leave the caller's structure as it was, so 77
        // has to survive.
        info.maxTextureSize = 77;
        EXPECT_FALSE(gl::queryGPUInfo(info));
        EXPECT_EQ(info.maxTextureSize, 77);
        CCConfiguration* config = CCConfiguration::sharedConfiguration();
        config->gatherGPUInfo();
        EXPECT_EQ(config->getObject("gl.vendor"), nullptr);
        EXPECT_EQ(config->getMaxTextureSize(), 0);
    });
}

}  // namespace
