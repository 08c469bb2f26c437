/*
 * Checks the shared configuration store and the camera of the engine. The configuration tests feed
 * made-up graphics facts through a replaceable provider, call gatherGPUInfo, and compare the
 * stored keys with the getters that expose the same facts. The instance and the provider are
 * static state that outlives a test, so the fixture clears both before and after. The camera tests
 * put a known matrix on the model-view stack, apply the camera and compare the resulting top bit
 * by bit.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCCamera.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCString.h"
#include "engine/math/kmGLMatrix.h"
#include "tests/support/TestSupport.h"

using engine::CCConfiguration;
using engine::GPUInfo;

namespace {

// The keys that may exist only after a provider has answered. The tests walk this list to show
// that a fresh or unanswered configuration holds none of them.
const char* const kGLKeys[] = {
    "gl.vendor",          "gl.renderer",       "gl.version",
    "gl.max_texture_size", "gl.max_texture_units", "gl.max_samples_allowed",
    "gl.supports_PVRTC",  "gl.supports_NPOT",  "gl.supports_BGRA8888",
    "gl.supports_discard_framebuffer", "gl.supports_vertex_array_object"};

// Every test starts and ends with no instance and no provider.
class ConfigurationTest : public testing::Test {
protected:
    // Both are static, so a provider left by an earlier test would otherwise answer this one.
    void SetUp() override {
        CCConfiguration::purgeConfiguration();
        CCConfiguration::setGPUInfoProvider(nullptr);
    }
    // The pool is drained last, which frees autoreleased objects here and keeps them out of the
    // next test's live object count.
    void TearDown() override {
        CCConfiguration::purgeConfiguration();
        CCConfiguration::setGPUInfoProvider(nullptr);
        enginetest::drainPool();
    }

    // The lambda holds its own copy of the facts, so the caller's struct may go out of scope
    // before the configuration asks. Returning true marks the facts as valid.
    static void installProvider(const GPUInfo& facts) {
        CCConfiguration::setGPUInfoProvider([facts](GPUInfo& out) {
            out = facts;
            return true;
        });
    }

    // The extension list is mixed on purpose: it has the vertex array and discard names but
    // neither the PVRTC nor the BGRA8888 one, so a test on these facts sees flags of both values.
    static GPUInfo mesaLikeFacts() {
        GPUInfo facts;
        facts.vendor = "Mesa";
        facts.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
        facts.version = "OpenGL ES 2.0 Mesa 22.3.6";
        facts.extensions = "GL_EXT_blend_minmax GL_OES_vertex_array_object GL_EXT_discard_framebuffer";
        facts.maxTextureSize = 8192;
        facts.maxTextureUnits = 32;
        facts.maxSamples = 4;
        return facts;
    }
};

}  // namespace

TEST(EngineVersion, NamesTheRelease) {
    EXPECT_STREQ(engine::engineVersion(), "engine 2.2.6");
}

// The defaults passed here are the opposite of the expected values, or a different text, so a
// missing key cannot pass for a stored one.
TEST_F(ConfigurationTest, StartsWithTheEngineFactsOnly) {
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(config, CCConfiguration::sharedConfiguration());
    EXPECT_STREQ(config->getCString("engine.version", "none"), "engine 2.2.6");
    EXPECT_FALSE(config->getBool("engine.compiled_with_profiler", true));
    EXPECT_TRUE(config->getBool("engine.compiled_with_gl_state_cache", false));
    for (const char* key : kGLKeys) EXPECT_EQ(config->getObject(key), nullptr) << key;
    // The empty name matters because an empty string is a substring of every string: a plain
    // search would report it as found even with no extension list.
    for (const char* name : {"GL_OES_vertex_array_object", "vertex_array_object", "GL", ""}) {
        EXPECT_FALSE(config->checkForGLExtension(name)) << name;
    }
    EXPECT_EQ(config->getMaxTextureSize(), 0);
    EXPECT_FALSE(config->supportsNPOT());
    EXPECT_FALSE(config->supportsPVRTC());
    EXPECT_FALSE(config->supportsBGRA8888());
    // Director keys are never stored: their defaults apply.
    EXPECT_EQ(config->getNumber("engine.fps", 60), 60);
    EXPECT_STREQ(config->getCString("engine.gl.projection", "3d"), "3d");
    EXPECT_NE(config->dumpInfo().find("engine 2.2.6"), std::string::npos);
}

// Having no provider and having one that answers false must look the same afterwards: no keys, no
// extensions, zero and false from the getters.
TEST_F(ConfigurationTest, GatherWithoutAnAnswerStoresNothing) {
    int asked = 0;
    struct Case {
        const char* name;
        bool install;
        bool answer;
    } cases[] = {{"no provider", false, false}, {"provider answers false", true, false}};
    for (const Case& c : cases) {
        CCConfiguration::purgeConfiguration();
        CCConfiguration::setGPUInfoProvider(nullptr);
        if (c.install) {
            // The counter is captured by reference so that the test can read it later, while the
            // case is copied into the provider.
            CCConfiguration::setGPUInfoProvider([&asked, c](GPUInfo& out) {
                ++asked;
                out = mesaLikeFacts();  // filled but disowned by the answer
                return c.answer;
            });
        }
        CCConfiguration* config = CCConfiguration::sharedConfiguration();
        config->gatherGPUInfo();
        for (const char* key : kGLKeys) EXPECT_EQ(config->getObject(key), nullptr) << c.name << " " << key;
        EXPECT_FALSE(config->checkForGLExtension("vertex_array_object")) << c.name;
        EXPECT_EQ(config->getMaxTextureSize(), 0) << c.name;
        EXPECT_FALSE(config->supportsNPOT()) << c.name;
    }
    // Only the second case installs a provider and it gathers once, so a count of 1 also shows
    // that the getters do not ask the provider again.
    EXPECT_EQ(asked, 1);
}

// Every fact is visible twice, as a stored object under its key and through a getter, and the two
// must agree.
TEST_F(ConfigurationTest, GatherStoresEveryKeyAndField) {
    installProvider(mesaLikeFacts());
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    config->gatherGPUInfo();

    EXPECT_STREQ(config->getCString("gl.vendor"), "Mesa");
    EXPECT_STREQ(config->getCString("gl.renderer"), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_STREQ(config->getCString("gl.version"), "OpenGL ES 2.0 Mesa 22.3.6");
    // The type is checked on its own because getNumber also converts text, so a size stored as a
    // string would pass the next line.
    EXPECT_NE(dynamic_cast<engine::CCInteger*>(config->getObject("gl.max_texture_size")), nullptr);
    EXPECT_EQ(config->getNumber("gl.max_texture_size", -1), 8192);
    EXPECT_EQ(config->getNumber("gl.max_texture_units", -1), 32);
    EXPECT_EQ(config->getNumber("gl.max_samples_allowed", -1), 4);
    EXPECT_EQ(config->getMaxTextureSize(), 8192);
    EXPECT_EQ(config->getMaxTextureUnits(), 32);
    EXPECT_EQ(config->getMaxSamplesAllowed(), 4);

    // Pairs the stored key with the value its getter returned, so a flag that is right in one
    // place and wrong in the other is caught.
    struct Flag {
        const char* key;
        bool expected;
        bool field;
    } flags[] = {
        {"gl.supports_PVRTC", false, config->supportsPVRTC()},
        {"gl.supports_NPOT", true, config->supportsNPOT()},
        {"gl.supports_BGRA8888", false, config->supportsBGRA8888()},
        {"gl.supports_discard_framebuffer", true, config->supportsDiscardFramebuffer()},
        {"gl.supports_vertex_array_object", true, config->supportsShareableVAO()},
    };
    for (const Flag& f : flags) {
        auto* stored = dynamic_cast<engine::CCBool*>(config->getObject(f.key));
        // Must be an assertion that ends the test, since the next line dereferences the pointer.
        ASSERT_NE(stored, nullptr) << f.key;
        EXPECT_EQ(stored->getValue(), f.expected) << f.key;
        EXPECT_EQ(f.field, f.expected) << f.key;
    }
    EXPECT_TRUE(config->checkForGLExtension("GL_EXT_blend_minmax"));
    EXPECT_TRUE(config->checkForGLExtension("blend_min"));  // a substring is enough
    EXPECT_FALSE(config->checkForGLExtension("GL_IMG_texture_compression_pvrtc"));
}

// Runs one gather per extension list and checks that a name switches on its own flag and no other.
// NPOT support is expected in every row, even with an empty list, so it does not come from these
// names.
TEST_F(ConfigurationTest, ExtensionFlagsFollowTheirNames) {
    struct Case {
        const char* extensions;
        bool pvrtc, bgra, discard, vao;
    } cases[] = {
        {"", false, false, false, false},
        {"GL_IMG_texture_compression_pvrtc GL_IMG_texture_format_BGRA8888", true, true, false, false},
        {"GL_APPLE_vertex_array_object", false, false, false, true},
        {"GL_EXT_discard_framebuffer", false, false, true, false},
    };
    for (const Case& c : cases) {
        GPUInfo facts = mesaLikeFacts();
        facts.extensions = c.extensions;
        installProvider(facts);
        // The purge drops the facts of the previous row but not the provider just installed, so
        // the new instance gathers the new list.
        CCConfiguration::purgeConfiguration();
        CCConfiguration* config = CCConfiguration::sharedConfiguration();
        config->gatherGPUInfo();
        EXPECT_EQ(config->supportsPVRTC(), c.pvrtc) << c.extensions;
        EXPECT_EQ(config->supportsBGRA8888(), c.bgra) << c.extensions;
        EXPECT_EQ(config->supportsDiscardFramebuffer(), c.discard) << c.extensions;
        EXPECT_EQ(config->supportsShareableVAO(), c.vao) << c.extensions;
        // The default is the negation of the expected flag, so a missing key fails the comparison.
        EXPECT_EQ(config->getBool("gl.supports_PVRTC", !c.pvrtc), c.pvrtc) << c.extensions;
        EXPECT_TRUE(config->supportsNPOT());
    }
}

TEST_F(ConfigurationTest, TypedLookupsFallBackToTheDefault) {
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    // A new object starts with one reference, and releasing it after the store leaves the
    // configuration as owner. The value must not be used through the local pointer later.
    auto put = [config](const char* key, engine::CCObject* value) {
        config->setObject(key, value);
        value->release();
    };
    put("text.false", new engine::CCString("false"));
    put("text.yes", new engine::CCString("yes"));
    put("text.number", new engine::CCString("2.5"));
    put("int", new engine::CCInteger(7));
    put("double", new engine::CCDouble(0.25));
    put("bool", new engine::CCBool(true));

    // Text converts to a bool by content: "false" overrides a true default and "yes" overrides a
    // false one.
    EXPECT_FALSE(config->getBool("text.false", true));
    EXPECT_TRUE(config->getBool("text.yes", false));
    EXPECT_TRUE(config->getBool("int", true));  // an integer is not a bool: the default
    EXPECT_FALSE(config->getBool("int", false));
    EXPECT_TRUE(config->getBool("bool", false));
    EXPECT_TRUE(config->getBool("missing", true));

    EXPECT_EQ(config->getNumber("int", -1), 7);
    // Both 0.25 and 2.5 are exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(config->getNumber("double", -1), 0.25);
    EXPECT_EQ(config->getNumber("text.number", -1), 2.5);
    // The conversion does not run from bool to number: a stored true gives the default -1, not 1.
    EXPECT_EQ(config->getNumber("bool", -1), -1);
    EXPECT_EQ(config->getNumber("missing", 60), 60);

    EXPECT_STREQ(config->getCString("text.yes", "d"), "yes");
    EXPECT_STREQ(config->getCString("int", "d"), "d");
}

// The live object count is taken before the instance exists. Coming back to that number after the
// purge shows that the instance and everything stored in it, the marker included, were freed.
TEST_F(ConfigurationTest, PurgeReleasesTheInstanceAndKeepsTheProvider) {
    const int64_t liveBefore = engine::CCObject::liveObjectCount();
    installProvider(mesaLikeFacts());
    CCConfiguration* first = CCConfiguration::sharedConfiguration();
    first->gatherGPUInfo();
    engine::CCObject* marker = new engine::CCString("x");
    first->setObject("marker", marker);
    marker->release();

    CCConfiguration::purgeConfiguration();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), liveBefore);
    CCConfiguration::purgeConfiguration();  // nothing to purge

    CCConfiguration* second = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(second->getObject("marker"), nullptr);
    EXPECT_EQ(second->getObject("gl.vendor"), nullptr);  // fresh: nothing gathered yet
    // No provider is installed again, so the answer comes from the one set before the purge.
    second->gatherGPUInfo();
    EXPECT_STREQ(second->getCString("gl.vendor"), "Mesa");
}

namespace {

// Compares bytes, not values within a tolerance, so even 0.0 and -0.0 differ. It suits matrices
// built by the same operations in the same order, not ones that are only mathematically equal.
bool sameMatrix(const engine::kmMat4& a, const engine::kmMat4& b) {
    return memcmp(a.mat, b.mat, sizeof(a.mat)) == 0;
}

// Runs `body` with a known, non-trivial model-view top and restores the stack afterwards.
template <class Body>
void withModelView(const engine::kmMat4& start, Body body) {
    // A push copies the current top, so the identity is loaded before the multiplication. Without
    // it the start matrix would be combined with whatever was there. The body should use EXPECT
    // checks or ASSERT inside a lambda, which leaves only the lambda and still reaches the pop.
    // The matrix mode stays at model-view afterwards.
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLPushMatrix();
    engine::kmGLLoadIdentity();
    engine::kmGLMultMatrix(&start);
    body();
    engine::kmGLPopMatrix();
}

engine::kmMat4 modelViewTop() {
    engine::kmMat4 m;
    engine::kmGLGetMatrix(engine::KM_GL_MODELVIEW, &m);
    return m;
}

}  // namespace

TEST(CCCamera, StartsAtTheDefaultsAndAppliesTheIdentity) {
    engine::CCCamera* camera = new engine::CCCamera();
    float x, y, z;
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // The eye sits a hair in front of the centre. If the two were equal there would be no viewing
    // direction to normalise.
    EXPECT_EQ(z, FLT_EPSILON);
    EXPECT_EQ(z, 1.1920929e-7f);
    camera->getCenterXYZ(&x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    camera->getUpXYZ(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FALSE(camera->isDirty());

    engine::kmMat4 start;
    engine::kmMat4Translation(&start, 3, -4, 5);
    // The start matrix is a translation and not the identity, so the check can tell leaving the
    // top alone from resetting it.
    withModelView(start, [&] {
        camera->applyLookAt();
        EXPECT_TRUE(sameMatrix(modelViewTop(), start));
    });
    camera->release();
}

// Setting eye, centre or up only marks the camera dirty; applyLookAt then builds the matrix,
// multiplies it onto the stack and clears the mark.
TEST(CCCamera, ChangedCameraRebuildsItsLookAtOnce) {
    engine::CCCamera* camera = new engine::CCCamera();
    camera->setEyeXYZ(10, 20, 30);
    camera->setCenterXYZ(1, 2, 0);
    camera->setUpXYZ(0, 1, 0);
    EXPECT_TRUE(camera->isDirty());

    engine::kmVec3 eye{10, 20, 30}, center{1, 2, 0}, up{0, 1, 0};
    engine::kmMat4 lookAt;
    // The expected matrix comes from the same math functions with the same inputs, which is what
    // lets the exact comparison hold.
    engine::kmMat4LookAt(&lookAt, &eye, &center, &up);
    engine::kmMat4 start;
    engine::kmMat4Translation(&start, 3, -4, 5);
    engine::kmMat4 expected;
    // The look-at goes on the right of the existing top, as in OpenGL. Swapping the operands would
    // apply the translation in the camera's space.
    engine::kmMat4Multiply(&expected, &start, &lookAt);

    withModelView(start, [&] {
        camera->applyLookAt();
        EXPECT_TRUE(sameMatrix(modelViewTop(), expected));
    });
    EXPECT_FALSE(camera->isDirty());
    EXPECT_TRUE(sameMatrix(camera->getLookupMatrix(), lookAt));

    // Restoring also resets the stored look-at to the identity, so no rebuild is pending and the
    // camera is not dirty.
    camera->restore();
    EXPECT_FALSE(camera->isDirty());
    engine::kmMat4 identity;
    engine::kmMat4Identity(&identity);
    EXPECT_TRUE(sameMatrix(camera->getLookupMatrix(), identity));
    camera->release();
}
