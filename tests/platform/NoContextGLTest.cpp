// The GL call table without a context, and the recorder in front of it.  No EGL is used here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/linux/EGLPlatform.h"
#include "tests/support/TestSupport.h"

namespace gl = engine::gl;
using ::testing::ElementsAre;

namespace {

// Calls the table straight through gl::api(). The opening ASSERT ends the test when a context
// exists, since a real driver's answers would make the zeros below meaningless. Output buffers are
// filled with 7 beforehand, which tells a zero that was written from a slot that was left alone.
TEST(NoContextGL, AnswersZeroAndEmptyAndWritesOnlyWhatTheQueryHolds) {
    ASSERT_FALSE(gl::hasContext());
    const gl::Api& api = gl::api();
    EXPECT_STREQ(reinterpret_cast<const char*>(api.glGetString(GL_VERSION)), "");
    EXPECT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(api.glCreateProgram(), 0u);
    // Zero is not GL_FRAMEBUFFER_COMPLETE, so code that checks completeness sees an incomplete
    // framebuffer here.
    EXPECT_EQ(api.glCheckFramebufferStatus(GL_FRAMEBUFFER), 0u);
    EXPECT_EQ(api.glIsEnabled(GL_BLEND), GL_FALSE);
    // Zero, not the -1 that GL gives for an unknown name, so a caller takes this as a found
    // uniform location.
    EXPECT_EQ(api.glGetUniformLocation(1, "u"), 0);
    EXPECT_EQ(api.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES), nullptr);

    // Each query writes exactly as many values as it has: the sentinel after them survives.
    GLint viewport[5] = {7, 7, 7, 7, 7};
    api.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ElementsAre(0, 0, 0, 0, 7));
    GLint one[2] = {7, 7};
    // The number of values depends on the enum: four for GL_VIEWPORT, one here, two for
    // GL_DEPTH_RANGE. A table that wrote a fixed four would overrun callers that pass a single
    // GLint.
    api.glGetIntegerv(GL_MAX_TEXTURE_SIZE, one);
    EXPECT_THAT(one, ElementsAre(0, 7));
    GLfloat range[3] = {7, 7, 7};
    api.glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_THAT(range, ElementsAre(0.0f, 0.0f, 7.0f));
    GLuint names[4] = {7, 7, 7, 7};
    api.glGenTextures(3, names);
    EXPECT_THAT(names, ElementsAre(0u, 0u, 0u, 7u));
    GLint status = 7;
    api.glGetShaderiv(1, GL_COMPILE_STATUS, &status);
    EXPECT_EQ(status, 0);
    char log[4] = {'x', 'x', 'x', 'x'};
    GLsizei length = 7;
    // The empty log still has to be terminated: the reported length leaves the terminator out, so
    // only log[0] shows that the buffer can be read as a string.
    api.glGetShaderInfoLog(1, sizeof log, &length, log);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(log[0], '\0');
    api.glGetProgramInfoLog(1, 0, nullptr, nullptr);  // null outputs are fine

    // Copied after all the queries above, so the difference of one belongs to glClear alone.
    gl::NoContextCalls before = gl::noContextCalls();
    api.glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl::noContextCalls().unexpected, before.unexpected + 1);
    EXPECT_EQ(gl::noContextCalls().lateRelease, before.lateRelease);
    // The calls here are deliberate. Without this the listener that follows every test would fail
    // this one for them.
    enginetest::acceptNoContextGLCalls();
}

// Leaving the inner scope must not end the outer one. The first delete runs two scopes deep and
// the second after the inner scope has closed, so a total of 2 shows both were counted as late; a
// scope that simply switched a flag off would give 1 late and 1 unexpected.
TEST(NoContextGL, CallsInsideALateReleaseScopeAreCountedApart) {
    gl::NoContextCalls before = gl::noContextCalls();
    {
        gl::LateReleaseScope outer;
        {
            gl::LateReleaseScope inner;
            // Deleting zero names still counts, because calls are counted and not the objects they
            // name.
            gl::api().glDeleteTextures(0, nullptr);
        }
        GLuint name = 3;
        gl::api().glDeleteBuffers(1, &name);
    }
    gl::NoContextCalls after = gl::noContextCalls();
    EXPECT_EQ(after.lateRelease, before.lateRelease + 2);
    EXPECT_EQ(after.unexpected, before.unexpected);  // the listener has nothing to report
}

TEST(NoContextGL, PendingErrorsOfTheNoContextTableAreNone) {
    // Installed before the query so the call can be counted. An answer of 0 means no error is
    // pending, so one glGetError is enough.
    gl::ScopedRecorder recorder;  // glGetError answered 0 without counting
    EXPECT_EQ(gl::printPendingErrors(__FILE__, __LINE__), 0);
    EXPECT_EQ(recorder.count("glGetError"), 1u);
}

// The inner block ends the recorder's life before the last two checks, which need the table that
// is active once it is gone. The counters are read before it is installed, so a call that leaked
// through would show.
TEST(GLRecorder, RecordsCallsWithArgumentsAndAnswersLikeTheNoContextTable) {
    gl::NoContextCalls before = gl::noContextCalls();
    {
        gl::ScopedRecorder recorder;
        const gl::Api& api = gl::api();
        api.glViewport(88, 0, 960, 640);
        api.glClearColor(0.25f, 0.5f, 1.0f, 0.1f);
        api.glEnable(GL_SCISSOR_TEST);
        api.glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
        GLint box[4] = {9, 9, 9, 9};
        api.glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_THAT(box, ElementsAre(0, 0, 0, 0));
        // Repeated so that one name has a count of 2 while the total is 7, which separates
        // counting by name from counting everything.
        api.glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_STREQ(reinterpret_cast<const char*>(api.glGetString(GL_EXTENSIONS)), "");

        // Enums are printed as decimal numbers, so GL_SCISSOR_TEST reads 3089. A null pointer
        // prints as null and the others as ptr, which keeps addresses, different on each run, out
        // of the texts.
        EXPECT_THAT(recorder.texts(),
                    ElementsAre("glViewport(88, 0, 960, 640)", "glClearColor(0.25, 0.5, 1, 0.1)", "glEnable(3089)",
                                "glBufferData(34962, 16, null, 35044)", "glGetIntegerv(3088, ptr)",
                                "glGetIntegerv(3088, ptr)", "glGetString(7939)"));
        ASSERT_EQ(recorder.calls().size(), 7u);
        EXPECT_EQ(recorder.calls()[2].args[0], static_cast<double>(GL_SCISSOR_TEST));
        // Arguments are kept as double. 0.1f widened to double is not equal to 0.1, so it is
        // narrowed back before comparing.
        EXPECT_FLOAT_EQ(static_cast<float>(recorder.calls()[1].args[3]), 0.1f);
        EXPECT_EQ(recorder.count(), 7u);
        EXPECT_EQ(recorder.count("glGetIntegerv"), 2u);
        EXPECT_EQ(recorder.count("glDrawArrays"), 0u);
        recorder.clear();
        EXPECT_EQ(recorder.count(), 0u);
        EXPECT_TRUE(recorder.calls().empty());
    }
    // The recorder stood in for GL: nothing reached the no-context table.
    EXPECT_EQ(gl::noContextCalls().unexpected, before.unexpected);
    EXPECT_EQ(&gl::api(), &gl::noContextTable());
}

// Only the innermost recorder sees a call, and destroying it hands calls back to the one outside.
// The outer count goes to 1, stays there during the inner block and reaches 2 with the last
// glFlush.
TEST(GLRecorder, CountModeKeepsCountsOnlyAndRecordersNest) {
    gl::ScopedRecorder outer(gl::ScopedRecorder::Mode::Count);
    gl::api().glFlush();
    {
        gl::ScopedRecorder inner;
        gl::api().glFlush();
        gl::api().glFinish();
        EXPECT_THAT(inner.texts(), ElementsAre("glFlush()", "glFinish()"));
    }
    gl::api().glFlush();
    // The list is empty although two calls were counted: Count mode stores no call records.
    EXPECT_TRUE(outer.calls().empty());
    EXPECT_EQ(outer.count("glFlush"), 2u);  // the inner recorder had the calls made inside it
    EXPECT_EQ(outer.count(), 2u);
}

TEST(GLTable, ExtensionNamesMatchWholeWordsOnly) {
    namespace egl = engine::platform::egl;
    struct Case {
        const char* list;
        const char* name;
        bool expected;
    };
    // A match needs a space or an end of the list on both sides. In the row with
    // GL_OES_mapbuffer_x the first hit is only a prefix of a longer name, so the search has to go
    // on to the later whole word instead of giving up. A null list answers false.
    const Case cases[] = {
        {"GL_OES_mapbuffer GL_OES_vertex_array_object", "GL_OES_vertex_array_object", true},
        {"GL_OES_mapbuffer GL_OES_vertex_array_object", "GL_OES_mapbuffer", true},
        {"GL_OES_mapbuffer_extra GL_X", "GL_OES_mapbuffer", false},
        {"GL_X_GL_OES_mapbuffer GL_Y", "GL_OES_mapbuffer", false},
        {"GL_A GL_OES_mapbuffer_x GL_OES_mapbuffer", "GL_OES_mapbuffer", true},
        {"GL_OES_mapbuffer ", "GL_OES_mapbuffer", true},
        {"", "GL_OES_mapbuffer", false},
        {nullptr, "GL_OES_mapbuffer", false},
        {"GL_A", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(egl::hasExtension(c.list, c.name), c.expected)
            << (c.list ? c.list : "(null)") << " / " << c.name;
    }
}

// Run only by the probe platform.listener_fails_a_call_without_context: the listener that
// follows every test must fail this one.
TEST(NoContextGLProbe, DISABLED_CallWithoutContext) {
    // There is no expectation and no acceptNoContextGLCalls() here, so the failure can only come
    // from the listener. The DISABLED_ prefix keeps the test out of ordinary runs.
    gl::api().glClear(GL_COLOR_BUFFER_BIT);
    gl::api().glFlush();
}

}  // namespace
