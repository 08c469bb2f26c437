/*
 * Builds GL shader programs and feeds them uniforms, skipping uploads of values a program already
 * holds. The order of calls matters: initialise with the sources, bind attributes, link, then
 * updateUniforms() to look up the built-in locations. Before drawing, use() makes the program
 * current and setUniformsForBuiltins() sends matrices, time and random numbers. The setters pass
 * through updateUniformLocation(), which keeps a byte copy per location and decides whether GL is
 * called. That copy is only right while uniforms change through these setters.
 */
#include "engine/shaders/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/shaders/BuiltinMatrices.h"
#include "engine/shaders/ShaderTime.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/CCLog.h"

namespace engine {

namespace {

// Declared in front of every shader, vertex and fragment alike.
const char kBuiltinUniforms[] =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Indexed by the kCCUniform constants: updateUniforms() stores the location of entry i in
// m_uUniforms[i], so the order here must match theirs.
const char* const kBuiltinNames[kCCUniform_MAX] = {
    kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
    kCCUniformSinTime_s, kCCUniformCosTime_s, kCCUniformRandom01_s, kCCUniformSampler_s};

// The length GL reports includes the terminating zero, while `written` leaves it out: for "bad"
// they are 4 and 3, and the string is cut to 3. If `written` is not usable, the text ends at the
// first zero byte.
std::string shaderInfoLog(const gl::Api& api, GLuint shader) {
    GLint length = 0;
    api.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    api.glGetShaderInfoLog(shader, length, &written, &log[0]);
    log.resize(written > 0 && written < length ? static_cast<size_t>(written) : strnlen(log.data(), log.size()));
    return log;
}

std::string programInfoLog(const gl::Api& api, GLuint program) {
    GLint length = 0;
    api.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    api.glGetProgramInfoLog(program, length, &written, &log[0]);
    log.resize(written > 0 && written < length ? static_cast<size_t>(written) : strnlen(log.data(), log.size()));
    return log;
}

}  // namespace

CCGLProgram::CCGLProgram() = default;

CCGLProgram::~CCGLProgram() {
    deleteShaders();
    if (m_uProgram != 0) ccGLDeleteProgram(m_uProgram);
}

// Zeroing the names makes repeated calls harmless. A shader still attached to a program is only
// marked by GL and goes away once it is detached or the program is deleted.
void CCGLProgram::deleteShaders() {
    const gl::Api& api = gl::api();
    if (m_uVertShader != 0) api.glDeleteShader(m_uVertShader);
    if (m_uFragShader != 0) api.glDeleteShader(m_uFragShader);
    m_uVertShader = 0;
    m_uFragShader = 0;
}

void CCGLProgram::logFailure(const char* what, const std::string& log) {
    m_sLastErrorLog = log;
    CCLog("CCGLProgram: %s failed: %s", what, log.empty() ? "(no info log)" : log.c_str());
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    // A second initialisation starts from scratch.
    deleteShaders();
    if (m_uProgram != 0) ccGLDeleteProgram(m_uProgram);
    // Locations and remembered values belong to the old program. Keeping them could suppress the
    // first upload to the new one.
    m_uniformValues.clear();
    m_sLastErrorLog.clear();

    const gl::Api& api = gl::api();
    m_uProgram = api.glCreateProgram();

    // Both shaders are compiled even if the first fails, so both failures reach the log;
    // m_sLastErrorLog keeps the later one. A null source is skipped and does not count as a
    // failure.
    bool ok = true;
    if (vShaderByteArray != nullptr && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        ok = false;
    }
    if (fShaderByteArray != nullptr && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        ok = false;
    }
    if (m_uVertShader != 0) api.glAttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader != 0) api.glAttachShader(m_uProgram, m_uFragShader);
    return ok;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    if (source == nullptr) return false;
    const gl::Api& api = gl::api();
    // GL joins the three strings in order. The precision line leads because the uniforms after it
    // use floats, and fragment shaders in GLSL ES have no default float precision. Since text
    // precedes the source, a #version line inside it would not come first, as GLSL requires.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kBuiltinUniforms,
        source,
    };
    *shader = api.glCreateShader(type);
    api.glShaderSource(*shader, 3, sources, nullptr);
    api.glCompileShader(*shader);

    GLint status = 0;
    api.glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return true;

    logFailure(type == GL_VERTEX_SHADER ? "vertex shader compile" : "fragment shader compile",
               shaderInfoLog(api, *shader));
    // The name is reset to 0 after deletion, so the failed shader is neither attached nor deleted
    // again.
    api.glDeleteShader(*shader);
    *shader = 0;
    return false;
}

// A binding takes effect at the next link, so this has to be called before link().
void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
    gl::api().glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link() {
    const gl::Api& api = gl::api();
    api.glLinkProgram(m_uProgram);
    // The shaders are released whether or not linking succeeded; another attempt needs a new
    // initialisation.
    deleteShaders();

    GLint status = 0;
    api.glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return true;
    logFailure("program link", programInfoLog(api, m_uProgram));
    return false;
}

// Needs a linked program. Uniforms the shaders do not use get location -1, which the setters
// ignore.
void CCGLProgram::updateUniforms() {
    const gl::Api& api = gl::api();
    for (int i = 0; i < kCCUniform_MAX; ++i) {
        m_uUniforms[i] = api.glGetUniformLocation(m_uProgram, kBuiltinNames[i]);
    }
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;
    // glUniform calls act on the current program, so it is made current before the sampler is
    // pointed at texture unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() {
    ccGLUseProgram(m_uProgram);
}

GLint CCGLProgram::getUniformLocationForName(const char* name) const {
    if (name == nullptr || m_uProgram == 0) return -1;
    return gl::api().glGetUniformLocation(m_uProgram, name);
}

GLint CCGLProgram::getUniformLocation(int builtin) const {
    if (builtin < 0 || builtin >= kCCUniform_MAX) return -1;
    return m_uUniforms[builtin];
}

bool CCGLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes) {
    if (location < 0) return false;
    const unsigned char* first = static_cast<const unsigned char*>(data);
    auto found = m_uniformValues.find(location);
    if (found != m_uniformValues.end()) {
        std::vector<unsigned char>& stored = found->second;
        // A value of another length (a longer array, say) is a change and replaces the copy.
        if (stored.size() == bytes && (bytes == 0 || memcmp(stored.data(), first, bytes) == 0)) return false;
        stored.assign(first, first + bytes);
        return true;
    }
    m_uniformValues.emplace(location, std::vector<unsigned char>(first, first + bytes));
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof i1)) gl::api().glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof f1)) gl::api().glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof floats)) gl::api().glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * static_cast<size_t>(numberOfArrays))) {
        gl::api().glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices) {
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * static_cast<size_t>(numberOfMatrices))) {
        gl::api().glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

BuiltinMatrices currentBuiltinMatrices() {
    BuiltinMatrices m;
    // An emptied stack leaves its matrix alone: identity then.
    kmMat4Identity(&m.projection);
    kmMat4Identity(&m.modelView);
    kmGLGetMatrix(KM_GL_PROJECTION, &m.projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &m.modelView);
    // Projection times model-view: a vertex is transformed by the model-view matrix first.
    kmMat4Multiply(&m.mvp, &m.projection, &m.modelView);
    return m;
}

// The program must already be in use, because changed values go straight to glUniform calls.
void CCGLProgram::setUniformsForBuiltins() {
    const BuiltinMatrices m = currentBuiltinMatrices();
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], m.projection.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], m.modelView.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], m.mvp.mat, 1);

    if (m_bUsesTime) {
        const float t = shaderTimeSeconds();
        // At t = 2 this sends (0.2, 2, 4, 8). The sine and cosine vectors carry 0.25, 0.5, 1 and
        // then sin(2) or cos(2): only their last component is a wave.
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
    }

    // rand() is called only for programs that use the uniform, so drawing with others does not
    // advance the shared sequence.
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        // rand() × 2^-31: a number in [0, 1) where RAND_MAX is 2^31 - 1.
        const float scale = 1.0f / 2147483648.0f;
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], static_cast<float>(rand()) * scale,
                                 static_cast<float>(rand()) * scale, static_cast<float>(rand()) * scale,
                                 static_cast<float>(rand()) * scale);
    }
}

}  // namespace engine
