// The GL state cache: redundant calls skipped, counted through the call table, and the GL
// state it leaves checked against the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/ccShaders.h"
#include "tests/shaders/ShaderTestSupport.h"

namespace gl = engine::gl;
using shadertest::ShaderTest;

namespace {

// Checks two things about the state cache: how many GL calls it lets through and what state the
// driver ends up in. A recorder counts the calls made while it is alive, and its totals run on
// until clear(), so an expected 1 followed by a 2 means one further call. integer() and blending()
// then ask the driver itself, because a cache that skipped too much would still give low counts.
// The cache is shared by all tests, so they rely on the base fixture's TearDown to invalidate it,
// and invalidate it themselves where setup may have left something remembered.
class GLStateCache : public ShaderTest {
protected:
    // GL leaves the output alone when it rejects a query, so -1 comes back and cannot be mistaken
    // for object name 0.
    static GLint integer(GLenum name) {
        GLint value = -1;
        gl::api().glGetIntegerv(name, &value);
        return value;
    }
    static bool blending() { return gl::api().glIsEnabled(GL_BLEND) == GL_TRUE; }
};

TEST_F(GLStateCache, UseProgramOnlyWhenItChanges) {
    auto first = shadertest::buildProgram(engine::ccPositionColor_vert, engine::ccPositionColor_frag);
    auto second = shadertest::buildProgram(engine::ccPositionColor_vert, engine::ccPositionColor_frag);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Building the programs may have left one remembered as current. Forgetting it makes the first
    // use() below reach the driver, and starting the recorder afterwards keeps the building calls
    // out of the totals.
    engine::ccGLInvalidateStateCache();
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    first->use();
    first->use();
    EXPECT_EQ(recorder.count("glUseProgram"), 1u);
    second->use();
    EXPECT_EQ(recorder.count("glUseProgram"), 2u);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(second->getProgram()));
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // GL keeps a deleted program alive while it is current, so 0 is made current before the two
    // references go out of scope.
    engine::ccGLUseProgram(0);
}

TEST_F(GLStateCache, BlendPairs) {
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(recorder.count("glEnable"), 1u);
    EXPECT_EQ(recorder.count("glBlendFunc"), 1u);
    EXPECT_TRUE(blending());
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    recorder.clear();
    engine::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The count without a name covers every recorded call, so neither glEnable nor glBlendFunc was
    // repeated.
    EXPECT_EQ(recorder.count(), 0u);

    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);  // the pair that means "no blending"
    // One times the source plus zero times the destination is just the source, so switching
    // blending off gives the same picture and no glBlendFunc is needed.
    EXPECT_EQ(recorder.count("glDisable"), 1u);
    EXPECT_EQ(recorder.count("glBlendFunc"), 0u);
    EXPECT_FALSE(blending());

    // Blending switched on behind the cache stays on: the same pair is not sent again.
    gl::api().glEnable(GL_BLEND);
    // Drops the direct glEnable from the totals, so the zero below speaks only for the cached
    // call.
    recorder.clear();
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_TRUE(blending());

    // Until the cache is invalidated.
    engine::ccGLInvalidateStateCache();
    engine::ccGLBlendFunc(GL_ONE, GL_ZERO);
    // Nothing was recorded between the last clear() and the invalidation, so this single glDisable
    // comes from the call just made.
    EXPECT_EQ(recorder.count("glDisable"), 1u);
    EXPECT_FALSE(blending());

    engine::ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(blending());
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
}

// Owns a batch of texture names for one test. The destructor deletes them straight through GL
// without telling the cache, which is left to the fixture's TearDown to invalidate. Declare it
// before the recorder so that generating the names is not counted.
class Textures {
public:
    explicit Textures(int count) : names_(static_cast<size_t>(count)) {
        gl::api().glGenTextures(count, names_.data());
    }
    ~Textures() { gl::api().glDeleteTextures(static_cast<GLsizei>(names_.size()), names_.data()); }
    GLuint operator[](size_t i) const { return names_[i]; }

private:
    std::vector<GLuint> names_;
};

TEST_F(GLStateCache, TwoBindsOfOneTextureMakeOneCall) {
    Textures textures(2);
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    engine::ccGLBindTexture2D(textures[0]);
    engine::ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(recorder.count("glBindTexture"), 1u);
    EXPECT_EQ(recorder.count("glActiveTexture"), 1u);
    engine::ccGLBindTexture2DN(1, textures[1]);
    engine::ccGLBindTexture2DN(1, textures[1]);
    // Running total: one bind for unit 0 and one for unit 1, with both repeats skipped.
    EXPECT_EQ(recorder.count("glBindTexture"), 2u);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // This query answers for the active unit only, which the check above has shown to be unit 1.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
    engine::ccGLBindTexture2D(textures[0]);  // unit 0 still has it
    // Each unit has its own remembered texture, so binding on unit 1 did not displace the one on
    // unit 0 and the total stays at 2.
    EXPECT_EQ(recorder.count("glBindTexture"), 2u);
}

TEST_F(GLStateCache, DeletedTextureIsForgottenOnEveryUnit) {
    const GLuint units[] = {0, 1, 5};
    for (GLuint unit : units) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        // GL may hand out the same names in each pass, so bindings remembered from the previous
        // unit must not carry over.
        engine::ccGLInvalidateStateCache();
        const gl::Api& api = gl::api();
        GLuint name = 0;
        api.glGenTextures(1, &name);
        GLuint other = 0;
        api.glGenTextures(1, &other);
        // The first bind turns a generated name into a real texture object. Without it glIsTexture
        // would answer GL_FALSE even before the deletion.
        engine::ccGLBindTexture2DN(unit, name);
        // A second texture sits on the neighbouring unit, 1, 2 or 6, to show that deleting one
        // name leaves the other entries alone.
        engine::ccGLBindTexture2DN(unit + 1, other);

        gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
        engine::ccGLDeleteTexture(name);
        EXPECT_EQ(recorder.count("glDeleteTextures"), 1u);
        EXPECT_EQ(api.glIsTexture(name), GL_FALSE);
        // GL hands the name out again; a texture under it must really be bound.
        engine::ccGLBindTexture2DN(unit, name);
        EXPECT_EQ(recorder.count("glBindTexture"), 1u);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), static_cast<GLint>(GL_TEXTURE0 + unit));
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        // The other unit's texture is still known.
        engine::ccGLBindTexture2DN(unit + 1, other);
        // Still 1, the rebind of name alone. A deletion that wiped the whole cache would make this
        // 2.
        EXPECT_EQ(recorder.count("glBindTexture"), 1u);

        // Binding the deleted name brought a texture back under it, so it has to be deleted a
        // second time.
        engine::ccGLDeleteTexture(name);
        engine::ccGLDeleteTexture(other);
    }
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLStateCache, EnableVertexAttribsUnbindsTheVertexArrayFirstAndSkipsUnchangedArrays) {
    const gl::Api& api = gl::api();
    ASSERT_NE(api.glGenVertexArraysOES, nullptr) << "llvmpipe has vertex array objects";
    GLuint vao = 0;
    api.glGenVertexArraysOES(1, &vao);
    {
        gl::ScopedRecorder recorder;
        engine::ccGLBindVAO(vao);
        engine::ccGLBindVAO(vao);
        EXPECT_EQ(recorder.count("glBindVertexArrayOES"), 1u);
        EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));

        recorder.clear();
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
        // The order matters: enabled arrays are stored in the bound vertex array object, so
        // enabling them before binding 0 would change vao instead of the default state.
        const std::vector<std::string> expected = {
            "glBindVertexArrayOES(0)", "glEnableVertexAttribArray(0)", "glEnableVertexAttribArray(1)",
            "glEnableVertexAttribArray(2)"};
        EXPECT_EQ(recorder.texts(), expected);
        EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);

        recorder.clear();
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_PosColorTex);
        EXPECT_EQ(recorder.count(), 0u);

        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position | engine::kCCVertexAttribFlag_TexCoords);
        // Only the difference is sent: attributes 0 and 2 stay on, and 1 is the only one to
        // change.
        const std::vector<std::string> colourOff = {"glDisableVertexAttribArray(1)"};
        EXPECT_EQ(recorder.texts(), colourOff);
        GLint enabled = -1;
        api.glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_FALSE);
        api.glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_TRUE);
    }
    api.glDeleteVertexArraysOES(1, &vao);
}

TEST_F(GLStateCache, WithoutVertexArrayObjectsBindingDoesNothingAndLogsOnce) {
    // Works on a copy of the call table, which ScopedTable installs for the inner block only. The
    // checks after the block go through the usual table again.
    gl::Api withoutVAO = gl::baseTable();
    withoutVAO.glGenVertexArraysOES = nullptr;
    withoutVAO.glBindVertexArrayOES = nullptr;
    withoutVAO.glDeleteVertexArraysOES = nullptr;
    enginetest::LogCapture log;
    {
        gl::ScopedTable table(withoutVAO);
        engine::ccGLInvalidateStateCache();
        engine::ccGLBindVAO(3);
        // A different name from the call before, so it cannot be skipped as a repeat. The message
        // must still appear only once.
        engine::ccGLBindVAO(4);
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position);
    }
    EXPECT_EQ(log.count("no vertex array objects"), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    // Names 3 and 4 were never generated here, so a bind that got through to the driver would have
    // left an error.
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
