// The GL state cache's bookkeeping without a context: the recorder stands in for GL, so any
// name can be used.  The same cache against a real context is in tests/shaders.
#include <gtest/gtest.h>

#include "engine/platform/GLRecorder.h"
#include "engine/shaders/ccGLStateCache.h"

namespace gl = engine::gl;

namespace {

// The cache outlives a single test, so it is cleared on both sides: a name left by an earlier test
// would make a bind here look redundant and drop the call that is expected.
class GLStateCacheValues : public testing::Test {
protected:
    void SetUp() override { engine::ccGLInvalidateStateCache(); }
    void TearDown() override { engine::ccGLInvalidateStateCache(); }
};

TEST_F(GLStateCacheValues, DeletingTheCurrentProgramForgetsIt) {
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    engine::ccGLUseProgram(5);
    engine::ccGLUseProgram(5);
    EXPECT_EQ(recorder.count("glUseProgram"), 1u);
    // The deletion itself still reaches GL, which is why the count of glDeleteProgram is 2 further
    // down, but 5 stays recorded as current and using it again is filtered out.
    engine::ccGLDeleteProgram(6);  // not the current one
    engine::ccGLUseProgram(5);
    EXPECT_EQ(recorder.count("glUseProgram"), 1u);
    engine::ccGLDeleteProgram(5);
    EXPECT_EQ(recorder.count("glDeleteProgram"), 2u);
    engine::ccGLUseProgram(5);  // a new program under the reused name
    EXPECT_EQ(recorder.count("glUseProgram"), 2u);
}

// The texture is put on the first, second and last of the units used here, with a different one on
// unit 2, so both a search that stops at the first match and one that clears too much would show.
TEST_F(GLStateCacheValues, DeletingATextureForgetsItOnEveryUnitAndOnlyThere) {
    gl::ScopedRecorder recorder;
    engine::ccGLBindTexture2DN(0, 7);
    engine::ccGLBindTexture2DN(1, 7);
    engine::ccGLBindTexture2DN(15, 7);
    engine::ccGLBindTexture2DN(2, 8);
    // Drops the setup calls, so the list compared next holds only what the deletion and the
    // repeated bind produce.
    recorder.clear();
    engine::ccGLDeleteTexture(7);
    engine::ccGLBindTexture2DN(2, 8);  // still known
    EXPECT_EQ(recorder.texts(), std::vector<std::string>({"glDeleteTextures(1, ptr)"}));
    recorder.clear();
    engine::ccGLBindTexture2DN(1, 7);
    engine::ccGLBindTexture2DN(15, 7);
    engine::ccGLBindTexture2D(7);
    // Each forgotten unit costs two calls, in this order: select the unit, then bind. The bind
    // without a unit argument goes to unit 0. 3553 is GL_TEXTURE_2D.
    const std::vector<std::string> expected = {
        "glActiveTexture(" + std::to_string(GL_TEXTURE1) + ")", "glBindTexture(3553, 7)",
        "glActiveTexture(" + std::to_string(GL_TEXTURE15) + ")", "glBindTexture(3553, 7)",
        "glActiveTexture(" + std::to_string(GL_TEXTURE0) + ")", "glBindTexture(3553, 7)"};
    EXPECT_EQ(recorder.texts(), expected);
}

TEST_F(GLStateCacheValues, InvalidationForgetsEveryValue) {
    {
        // Fills the cache under a recorder of its own, which ends with the block so that these
        // calls stay out of the list checked below.
        gl::ScopedRecorder before(gl::ScopedRecorder::Mode::Count);
        engine::ccGLUseProgram(3);
        engine::ccGLBindTexture2D(4);
        engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
        engine::ccGLBindVAO(9);
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position);
    }
    engine::ccGLInvalidateStateCache();

    gl::ScopedRecorder recorder;
    engine::ccGLUseProgram(3);
    engine::ccGLBindTexture2D(4);
    engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
    engine::ccGLBindVAO(0);  // the cache says 0 is bound: nothing
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_None);  // all off already
    // Program, texture and blending are sent again although the values are the same as before.
    // Blending takes two calls, as its enable state (3042, GL_BLEND) was forgotten along with the
    // factors 770 and 1.
    const std::vector<std::string> expected = {
        "glUseProgram(3)", "glActiveTexture(" + std::to_string(GL_TEXTURE0) + ")", "glBindTexture(3553, 4)",
        "glEnable(3042)", "glBlendFunc(770, 1)"};
    EXPECT_EQ(recorder.texts(), expected);
}

}  // namespace
