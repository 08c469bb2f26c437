// The uniform value cache on its own, and the shader cache without a context.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"

namespace gl = engine::gl;
using engine::CCGLProgram;
using engine::CCShaderCache;

namespace {

// Each call both asks and stores: true means the value differed from what the location held and is
// now the stored one, so an identical repeat gives false. Location -1, GL's answer for a missing
// uniform, gives false even on the first call.
TEST(GLProgramValues, UpdateUniformLocationComparesLengthAndBytes) {
    CCGLProgram program;
    const unsigned char a[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned char b[32] = {};
    memcpy(b, a, sizeof b);
    EXPECT_FALSE(program.updateUniformLocation(-1, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(0, a, 16));
    EXPECT_FALSE(program.updateUniformLocation(0, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(0, a, 32));  // longer: changed
    EXPECT_FALSE(program.updateUniformLocation(0, b, 32));
    // Only the last of 32 bytes differs, so a comparison that stopped early would miss it.
    b[31] = 1;
    EXPECT_TRUE(program.updateUniformLocation(0, b, 32));
    EXPECT_TRUE(program.updateUniformLocation(0, b, 16));  // shorter: changed
    // The 16 bytes just stored from b equal the first 16 of a, since the arrays differ only at
    // index 31.
    EXPECT_FALSE(program.updateUniformLocation(0, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(7, a, 16));  // locations are apart
}

TEST(ShaderCacheWithoutContext, GivesUnbuiltProgramsWithoutCallingGL) {
    // Installed before the shared cache is fetched, so GL calls made while creating it would be
    // counted too.
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* program = cache->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getProgram(), 0u);
    EXPECT_NE(cache->programForKey("Shader_ControlSwitch"), nullptr);
    EXPECT_EQ(recorder.count(), 0u);
    CCShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(recorder.count(), 0u);
}

}  // namespace
