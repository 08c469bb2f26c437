#pragma once
// A compiled and linked OpenGL ES 2.0 program that knows the locations of the engine's
// built-in uniforms and skips uniform uploads whose value has not changed.
//
// A program is ready after initWithVertexShaderByteArray, the attribute bindings (addAttribute),
// link and updateUniforms, in that order.  Main (GL) thread only.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/platform/GL.h"

namespace engine {

// The built-in uniforms, in the order of CCGLProgram's location table.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

inline constexpr const char* kCCUniformPMatrix_s = "CC_PMatrix";
inline constexpr const char* kCCUniformMVMatrix_s = "CC_MVMatrix";
inline constexpr const char* kCCUniformMVPMatrix_s = "CC_MVPMatrix";
inline constexpr const char* kCCUniformTime_s = "CC_Time";
inline constexpr const char* kCCUniformSinTime_s = "CC_SinTime";
inline constexpr const char* kCCUniformCosTime_s = "CC_CosTime";
inline constexpr const char* kCCUniformRandom01_s = "CC_Random01";
inline constexpr const char* kCCUniformSampler_s = "CC_Texture0";
inline constexpr const char* kCCUniformAlphaTestValue = "CC_alpha_value";

// Attribute names of the built-in shaders.
inline constexpr const char* kCCAttributeNameColor = "a_color";
inline constexpr const char* kCCAttributeNamePosition = "a_position";
inline constexpr const char* kCCAttributeNameTexCoord = "a_texCoord";

class CCGLProgram : public CCObject {
public:
    // No GL program yet: every name and location 0, an empty value cache.
    CCGLProgram();
    // Deletes the GL program (through the state cache) and any shader still held.
    ~CCGLProgram() override;
    CCGLProgram(const CCGLProgram&) = delete;
    CCGLProgram& operator=(const CCGLProgram&) = delete;

    // Creates the GL program, compiles each source that is not null and attaches the
    // shaders that compiled; empties the value cache.  A source that does not compile logs
    // its info log and makes the answer false (the caller decides what that means).
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // Binds an attribute name to an index; call before link.
    void addAttribute(const char* attributeName, GLuint index);
    // Links, then deletes both shader objects.  False, with the info log logged, when the
    // link fails.
    bool link();
    // Looks up the eight built-in uniform locations, makes the program current and points
    // CC_Texture0 at texture unit 0.
    void updateUniforms();
    // Makes the program current through the state cache.
    void use();

    // The location of a uniform of this program (-1 when it has none).
    GLint getUniformLocationForName(const char* name) const;
    // The location of a built-in uniform (kCCUniformPMatrix ...): 0 before updateUniforms,
    // -1 when the program lacks it.
    GLint getUniformLocation(int builtin) const;
    GLuint getProgram() const { return m_uProgram; }
    GLuint getVertShader() const { return m_uVertShader; }
    GLuint getFragShader() const { return m_uFragShader; }
    bool usesTime() const { return m_bUsesTime; }
    // The info log of the last failed compile or link ("" when none failed).
    const std::string& getLastErrorLog() const { return m_sLastErrorLog; }

    // Records `bytes` for the location and answers whether they must be sent: false for a
    // negative location or the same bytes (same length and contents) as last time.
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);

    // Each sends its value only when updateUniformLocation says it changed.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // Sends the projection, model-view and projection × model-view matrices of the matrix
    // stacks, the time uniforms when the program uses them and CC_Random01 when it has it.
    void setUniformsForBuiltins();

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    void deleteShaders();
    void logFailure(const char* what, const std::string& log);

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX] = {};
    // Location → the bytes last sent there (their length is the vector's).
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformValues;
    bool m_bUsesTime = false;
    std::string m_sLastErrorLog;
};

}  // namespace engine
