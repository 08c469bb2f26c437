// Programs: the nine built-ins, compile and link failures, the uniform value cache and the
// built-in uniforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/kmGLMatrix.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/ShaderTime.h"
#include "engine/shaders/ccShaders.h"
#include "tests/shaders/ShaderTestSupport.h"

namespace gl = engine::gl;
using engine::CCGLProgram;
using engine::CCShaderCache;
using engine::RefPtr;
using shadertest::buildProgram;
using shadertest::ShaderTest;

namespace {

// Exercises shader programs against a live GL context, from compiling and linking to the uniform
// values they send. Programs come from the shared cache under their string keys, or are made in
// the test from source text. Scoped recorders count the GL calls a step makes, and glGetUniformfv
// then shows what GL really holds, so both the skipped and the sent values are proven. Tests that
// set live uniforms call use() first, because glUniform calls write to the current program. The
// time tests share one global read counter, which each of them resets.
class GLProgram : public ShaderTest {};

struct BuiltinRow {
    const char* key;
    // The attributes the program must expose, each with the slot it must be bound to.
    std::vector<shadertest::Binding> attributes;
};

TEST_F(GLProgram, TheNineBuiltinsCompileLinkAndBindTheirAttributes) {
    // Position is in slot 0, colour in 1 and texture coordinates in 2 wherever they occur, so one
    // vertex setup serves them all. Attribute names are case-sensitive in GLSL:
    // ShaderPositionLengthTextureColor spells its attribute a_texcoord, and a_texCoord would be
    // answered with -1 there.
    const BuiltinRow rows[] = {
        {"ShaderPositionTextureColor", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPositionTextureColorAlphaTest", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPositionColor", {{"a_position", 0}, {"a_color", 1}}},
        {"ShaderPositionTexture", {{"a_position", 0}, {"a_texCoord", 2}}},
        {"ShaderPositionTexture_uColor", {{"a_position", 0}, {"a_texCoord", 2}}},
        {"ShaderPositionTextureA8Color", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
        {"ShaderPosition_uColor", {{"a_position", 0}}},
        {"ShaderPositionLengthTextureColor", {{"a_position", 0}, {"a_texcoord", 2}, {"a_color", 1}}},
        {"Shader_ControlSwitch", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}},
    };
    // The capture opens before the cache is fetched, so a failure logged while the cache builds
    // its programs reaches the check at the end.
    enginetest::LogCapture log;
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(CCShaderCache::sharedShaderCache(), cache);
    const gl::Api& api = gl::api();
    for (const BuiltinRow& row : rows) {
        SCOPED_TRACE(row.key);
        CCGLProgram* program = cache->programForKey(row.key);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->getProgram(), 0u);
        // Starts as GL_FALSE, so a query that writes nothing fails the check.
        GLint linked = GL_FALSE;
        api.glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // link deleted the shader objects.
        EXPECT_EQ(program->getVertShader(), 0u);
        EXPECT_EQ(program->getFragShader(), 0u);
        for (const auto& attribute : row.attributes) {
            EXPECT_EQ(api.glGetAttribLocation(program->getProgram(), attribute.name),
                      static_cast<GLint>(attribute.index))
                << attribute.name;
        }
        EXPECT_NE(program->getUniformLocation(engine::kCCUniformMVPMatrix), -1);
        // None of the built-ins uses a time uniform; the test that counts clock reads relies on
        // this.
        EXPECT_FALSE(program->usesTime());
    }
    // Keys match exactly. One extra letter, or an empty key, gives null and not some default
    // program.
    EXPECT_EQ(cache->programForKey("ShaderPositionTextureColour"), nullptr);
    EXPECT_EQ(cache->programForKey(""), nullptr);
    EXPECT_EQ(api.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(log.contains("failed")) << "a built-in logged a failure";
}

TEST_F(GLProgram, PurgeReleasesTheProgramsAndTheNextCacheBuildsNewOnes) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // The extra reference keeps the old program alive through the purge, so its retain count can
    // still be read afterwards.
    RefPtr<CCGLProgram> kept = cache->programForKey("ShaderPositionColor");
    CCShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(kept->retainCount(), 1u);  // only ours is left
    CCGLProgram* fresh = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionColor");
    ASSERT_NE(fresh, nullptr);
    // While the old program is alive its address cannot be reused, so a different pointer proves
    // that a new object was built.
    EXPECT_NE(fresh, kept.get());
}

TEST_F(GLProgram, UColorProgramHasItsUniformsButNoSampler) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPosition_uColor");
    ASSERT_NE(program, nullptr);
    EXPECT_GE(program->getUniformLocationForName("u_color"), 0);
    EXPECT_GE(program->getUniformLocationForName("u_pointSize"), 0);
    EXPECT_EQ(program->getUniformLocation(engine::kCCUniformSampler), -1);

    gl::ScopedRecorder recorder;
    // A location of -1 stands for a uniform the program does not have. The setter drops it before
    // any GL call, so callers may set the sampler without first asking whether it exists. The zero
    // count also shows that looking up a built-in location by its index makes no GL call.
    program->setUniformLocationWith1i(program->getUniformLocation(engine::kCCUniformSampler), 0);
    EXPECT_EQ(recorder.count(), 0u) << ::testing::PrintToString(recorder.texts());
}

TEST_F(GLProgram, TypeAboveEightLoadsNothing) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    auto program = RefPtr<CCGLProgram>::adopt(new CCGLProgram());
    // Opened after the cache is fetched, because building the built-ins makes GL calls of its own
    // that would spoil the zero count.
    gl::ScopedRecorder recorder;
    cache->loadDefaultShader(program.get(), 9);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(program->getProgram(), 0u);
}

TEST_F(GLProgram, AddedProgramIsFoundUnderItsKey) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // The sources are those of a built-in, so only the key tells this program apart in the cache.
    RefPtr<CCGLProgram> grey = buildProgram(engine::ccPositionTextureColor_vert, engine::ccPositionTextureColor_frag,
                                            {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}});
    ASSERT_TRUE(grey);
    cache->addProgram(grey.get(), "GameGrey");
    EXPECT_EQ(cache->programForKey("GameGrey"), grey.get());
    // One reference is the test's RefPtr and the other is the cache's, so the program outlives the
    // test's own handle.
    EXPECT_EQ(grey->retainCount(), 2u);
}

struct BrokenRow {
    // Names the broken stage. It is both the trace label and the value that the handle checks
    // compare with.
    const char* what;
    const char* vertex;
    const char* fragment;
    const char* logged;
};

TEST_F(GLProgram, ShaderThatDoesNotCompileAnswersFalseWithItsInfoLog) {
    // Each row breaks one stage and pairs it with a valid built-in source for the other, so the
    // failure can come from one place only.
    const BrokenRow rows[] = {
        {"vertex", "void main() { gl_Position = undeclaredThing; }", engine::ccPositionColor_frag,
         "vertex shader compile failed"},
        {"fragment", engine::ccPositionColor_vert, "void main() { gl_FragColor = vec4(1.0) +; }",
         "fragment shader compile failed"},
    };
    for (const BrokenRow& row : rows) {
        SCOPED_TRACE(row.what);
        enginetest::LogCapture log;
        // A new program for each row, so that no shader handle or log from the row before can
        // satisfy the checks.
        auto program = RefPtr<CCGLProgram>::adopt(new CCGLProgram());
        EXPECT_FALSE(program->initWithVertexShaderByteArray(row.vertex, row.fragment));
        // An empty log would leave the prefix check below with nothing to look for, so the test
        // stops here.
        ASSERT_FALSE(program->getLastErrorLog().empty());
        EXPECT_TRUE(log.contains(row.logged)) << ::testing::PrintToString(log.lines());
        // The driver's own words are in the log line.
        EXPECT_TRUE(log.contains(program->getLastErrorLog().substr(0, 20))) << program->getLastErrorLog();
        // Only the shader that compiled is kept.
        EXPECT_EQ(program->getVertShader() == 0, std::string(row.what) == "vertex");
        // In the vertex row both sides are false: the fragment shader has a handle although the
        // vertex shader failed. So both stages are compiled even when one of them is broken.
        EXPECT_EQ(program->getFragShader() == 0, std::string(row.what) == "fragment");
    }
    // Source that does not compile is reported through the compile status, not as a GL error, so
    // the error flag must stay clear.
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLProgram, ProgramThatDoesNotLinkAnswersFalseWithItsInfoLog) {
    // Each stage compiles; the varying's types disagree between them.
    const char* vertex = "attribute vec4 a_position; varying vec4 v_value;\n"
                         "void main() { v_value = a_position; gl_Position = CC_MVPMatrix * a_position; }";
    // A vec3 here against the vec4 written by the vertex stage. Each is valid alone, and the
    // mismatch shows only when the stages are linked.
    const char* fragment = "varying vec3 v_value;\n"
                           "void main() { gl_FragColor = vec4(v_value, 1.0); }";
    enginetest::LogCapture log;
    auto program = RefPtr<CCGLProgram>::adopt(new CCGLProgram());
    ASSERT_TRUE(program->initWithVertexShaderByteArray(vertex, fragment)) << program->getLastErrorLog();
    // Attribute slots take effect at the next link, so they are given between the compile and
    // link().
    program->addAttribute("a_position", 0);
    EXPECT_FALSE(program->link());
    EXPECT_TRUE(log.contains("program link failed")) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(program->getLastErrorLog().empty());
    // A failed link lets go of both shader objects just as a successful one does.
    EXPECT_EQ(program->getVertShader(), 0u);
    EXPECT_EQ(program->getFragShader(), 0u);
}

// A program whose uniforms are all live, so every location is real.
const char* const kUniformVertex =
    "attribute vec4 a_position;\n"
    "uniform vec4 u_colors[2];\n"
    "uniform mat4 u_mats[2];\n"
    "uniform float u_scale;\n"
    "uniform int u_count;\n"
    "void main() {\n"
    "  gl_Position = CC_MVPMatrix * u_mats[0] * u_mats[1] * a_position * u_scale\n"
    "              + u_colors[0] + u_colors[1] + vec4(float(u_count));\n"
    "}\n";
const char* const kUniformFragment = "void main() { gl_FragColor = vec4(1.0); }";

TEST_F(GLProgram, UniformCacheSendsOnlyChangedValues) {
    RefPtr<CCGLProgram> program = buildProgram(kUniformVertex, kUniformFragment, {{"a_position", 0}});
    ASSERT_TRUE(program);
    program->use();
    const GLint colors = program->getUniformLocationForName("u_colors");
    const GLint scale = program->getUniformLocationForName("u_scale");
    const GLint count = program->getUniformLocationForName("u_count");
    // These checks must stop the test: setters ignore -1, so a missing uniform would only show up
    // later as a wrong call count.
    ASSERT_GE(colors, 0);
    ASSERT_GE(scale, 0);
    ASSERT_GE(count, 0);

    // Opened after the lookups, so the counts cover the setters alone. The recorded calls still
    // reach GL, as the value read back at the end shows.
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    program->setUniformLocationWith4f(colors, 1, 2, 3, 4);
    program->setUniformLocationWith4f(colors, 1, 2, 3, 4);
    EXPECT_EQ(recorder.count("glUniform4f"), 1u);
    // Only the last component differs, 5 for 4, so the cache has to compare all four floats.
    program->setUniformLocationWith4f(colors, 1, 2, 3, 5);
    EXPECT_EQ(recorder.count("glUniform4f"), 2u);

    program->setUniformLocationWith1f(scale, 0.5f);
    program->setUniformLocationWith1f(scale, 0.5f);
    program->setUniformLocationWith1i(count, 3);
    program->setUniformLocationWith1i(count, 3);
    EXPECT_EQ(recorder.count("glUniform1f"), 1u);
    EXPECT_EQ(recorder.count("glUniform1i"), 1u);

    // Location -1 is neither sent nor counted: the totals stay at 1 and 2.
    program->setUniformLocationWith1i(-1, 3);
    program->setUniformLocationWith4f(-1, 9, 9, 9, 9);
    EXPECT_EQ(recorder.count("glUniform1i"), 1u);
    EXPECT_EQ(recorder.count("glUniform4f"), 2u);

    GLfloat value = 0;
    gl::api().glGetUniformfv(program->getProgram(), scale, &value);
    EXPECT_EQ(value, 0.5f);
}

TEST_F(GLProgram, LongerArrayOfTheSameUniformIsSentAndKeptWhole) {
    RefPtr<CCGLProgram> program = buildProgram(kUniformVertex, kUniformFragment, {{"a_position", 0}});
    ASSERT_TRUE(program);
    program->use();
    const GLint colors = program->getUniformLocationForName("u_colors");
    // An array element has a location of its own, which is used below to read back the second
    // element by itself.
    const GLint secondColor = program->getUniformLocationForName("u_colors[1]");
    const GLint mats = program->getUniformLocationForName("u_mats");
    const GLint secondMat = program->getUniformLocationForName("u_mats[1]");
    ASSERT_GE(colors, 0);
    ASSERT_GE(secondColor, 0);
    ASSERT_GE(mats, 0);
    ASSERT_GE(secondMat, 0);

    // Two vec4 values in a row: a count of 1 takes 1 to 4, a count of 2 takes all eight.
    const GLfloat four[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GLfloat sixteen[32];
    // Two 4 × 4 matrices holding 1 to 32, so the second one starts at 17.
    for (int i = 0; i < 32; ++i) sixteen[i] = static_cast<GLfloat>(i + 1);

    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    program->setUniformLocationWith4fv(colors, four, 1);
    // If the cache compared only the 16 bytes it had stored, this call would look unchanged and
    // the second colour would never reach GL.
    program->setUniformLocationWith4fv(colors, four, 2);  // same first 16 bytes, 32 in all
    EXPECT_EQ(recorder.count("glUniform4fv"), 2u);
    program->setUniformLocationWith4fv(colors, four, 2);
    EXPECT_EQ(recorder.count("glUniform4fv"), 2u);
    // The values equal the start of what is cached, but the length is part of the comparison, so
    // this is sent.
    program->setUniformLocationWith4fv(colors, four, 1);  // shorter again: a change
    EXPECT_EQ(recorder.count("glUniform4fv"), 3u);

    program->setUniformLocationWithMatrix4fv(mats, sixteen, 1);
    program->setUniformLocationWithMatrix4fv(mats, sixteen, 2);
    program->setUniformLocationWithMatrix4fv(mats, sixteen, 2);
    EXPECT_EQ(recorder.count("glUniformMatrix4fv"), 2u);

    // GL holds the second element of the longer array.
    GLfloat got[16] = {};
    // The last colour call sent one element only. glUniform4fv writes just the elements it is
    // given, so the second still holds 5 to 8 from the longer call.
    gl::api().glGetUniformfv(program->getProgram(), secondColor, got);
    EXPECT_EQ(got[0], 5.0f);
    EXPECT_EQ(got[3], 8.0f);
    gl::api().glGetUniformfv(program->getProgram(), secondMat, got);
    EXPECT_EQ(got[0], 17.0f);
    EXPECT_EQ(got[15], 32.0f);
}

// A driver whose every compile fails with the same words.
void GL_APIENTRY failingShaderiv(GLuint, GLenum pname, GLint* out) {
    *out = pname == GL_INFO_LOG_LENGTH ? 64 : GL_FALSE;
}
// The text has 37 characters and fits with its terminator in the 64 that failingShaderiv reports,
// so nothing is cut. The length given back leaves out the terminator, as GL's own function does.
void GL_APIENTRY failingShaderInfoLog(GLuint, GLsizei size, GLsizei* length, GLchar* log) {
    const int written = snprintf(log, static_cast<size_t>(size), "0:3(7): error: `v_nothing' undeclared");
    if (length != nullptr) *length = written;
}

// The DeathTest suffix makes googletest run this suite ahead of the ordinary ones.
class GLProgramDeathTest : public ShaderTest {};

TEST_F(GLProgramDeathTest, BuiltinProgramThatDoesNotCompileStopsWithItsInfoLog) {
    // The statement runs in a child process, so neither the replaced table nor the abort touches
    // later tests. Only the two status queries are replaced; the other entries are the base
    // table's. The cache must not exist yet at this point, or the call would build nothing and the
    // child would survive. The expected text is a regular expression, hence the escaped
    // parentheses.
    EXPECT_DEATH(
        {
            gl::Api failing = gl::baseTable();
            failing.glGetShaderiv = &failingShaderiv;
            failing.glGetShaderInfoLog = &failingShaderInfoLog;
            gl::ScopedTable table(failing);
            engine::CCShaderCache::sharedShaderCache();
        },
        "built-in shader \"ShaderPositionTextureColor\" failed to compile: 0:3\\(7\\): error: `v_nothing' undeclared");
}

// The time source is a plain function and cannot carry state of its own, so the count is global.
// Set it to zero before each measurement.
int g_timeReads = 0;
float countedTime() {
    ++g_timeReads;
    return 2.0f;
}

// Puts the shader time source back after the test.
class ScopedTimeSource {
public:
    // Setting a source returns the one it replaces, so nested guards unwind in the right order.
    // Keep the guard in a named local: a temporary would put the old source back at once.
    explicit ScopedTimeSource(engine::ShaderTimeSource source) : previous_(engine::setShaderTimeSource(source)) {}
    ~ScopedTimeSource() { engine::setShaderTimeSource(previous_); }

private:
    engine::ShaderTimeSource previous_;
};

// Fills both matrices for the caller and loads the same values on the two matrix stacks.
// Multiplying onto the identity leaves exactly the given matrix on top. The model-view stack is
// the current one on return.
void loadMatrices(engine::kmMat4* projection, engine::kmMat4* modelView) {
    engine::kmMat4OrthographicProjection(projection, 0, 64, 0, 96, -1024, 1024);
    engine::kmMat4Translation(modelView, 10, 20, 0);
    engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
    engine::kmGLLoadIdentity();
    engine::kmGLMultMatrix(projection);
    engine::kmGLMatrixMode(engine::KM_GL_MODELVIEW);
    engine::kmGLLoadIdentity();
    engine::kmGLMultMatrix(modelView);
}

TEST_F(GLProgram, BuiltinsSendProjectionTimesModelViewOnceAndNeverReadTimeWithoutTimeUniforms) {
    engine::kmMat4 projection;
    engine::kmMat4 modelView;
    engine::kmMat4 expected;
    loadMatrices(&projection, &modelView);
    // The order matters. Element 12 is -1 + 10 × 2/64 = -0.6875 here; the other way round it would
    // be -1 + 10 = 9.
    engine::kmMat4Multiply(&expected, &projection, &modelView);

    ScopedTimeSource time(&countedTime);
    g_timeReads = 0;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(program, nullptr);
    program->use();
    {
        // The inner scope ends the recording before the matrix is read back.
        gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
        program->setUniformsForBuiltins();
        EXPECT_GE(recorder.count("glUniformMatrix4fv"), 1u);
        // Drops the calls of the first send, so the next count stands for the second send alone.
        recorder.clear();
        program->setUniformsForBuiltins();  // nothing changed: nothing sent
        EXPECT_EQ(recorder.count(), 0u);
    }
    EXPECT_EQ(g_timeReads, 0);

    GLfloat mvp[16] = {};
    gl::api().glGetUniformfv(program->getProgram(), program->getUniformLocation(engine::kCCUniformMVPMatrix), mvp);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(mvp[i], expected.mat[i]) << "element " << i;
}

TEST_F(GLProgram, TimeUniformsComeFromTheDirectorsTime) {
    // The sum uses every time uniform, because a compiler may remove an unused one and its
    // location would then be -1.
    const char* vertex = "attribute vec4 a_position;\n"
                         "void main() { gl_Position = CC_MVPMatrix * a_position + CC_Time + CC_SinTime\n"
                         "                            + CC_CosTime + CC_Random01; }";
    RefPtr<CCGLProgram> program = buildProgram(vertex, "void main() { gl_FragColor = vec4(1.0); }",
                                               {{"a_position", 0}});
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->usesTime());
    ScopedTimeSource time(&countedTime);
    g_timeReads = 0;
    program->use();
    program->setUniformsForBuiltins();
    // One reading feeds all the time uniforms, so they agree with each other within a draw.
    EXPECT_EQ(g_timeReads, 1);

    const gl::Api& api = gl::api();
    GLfloat v[4] = {};
    api.glGetUniformfv(program->getProgram(), program->getUniformLocation(engine::kCCUniformTime), v);
    // With the time fixed at 2 the four values are 2/10, 2, 2 × 2 and 2 × 4.
    EXPECT_FLOAT_EQ(v[0], 0.2f);
    EXPECT_FLOAT_EQ(v[1], 2.0f);
    EXPECT_FLOAT_EQ(v[2], 4.0f);
    EXPECT_FLOAT_EQ(v[3], 8.0f);
    api.glGetUniformfv(program->getProgram(), program->getUniformLocation(engine::kCCUniformSinTime), v);
    // The first three values are 2/8, 2/4 and 2/2 themselves; only the fourth is a sine. The sine
    // of 0.25 is about 0.247 and would fail here.
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    EXPECT_FLOAT_EQ(v[3], std::sin(2.0f));
    api.glGetUniformfv(program->getProgram(), program->getUniformLocation(engine::kCCUniformCosTime), v);
    EXPECT_FLOAT_EQ(v[3], std::cos(2.0f));
    api.glGetUniformfv(program->getProgram(), program->getUniformLocation(engine::kCCUniformRandom01), v);
    // The values are random, so only their range is checked, with both ends allowed.
    for (float r : v) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
    }
}

}  // namespace
