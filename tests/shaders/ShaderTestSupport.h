#pragma once
// Shared pieces of the shader tests: a fixture that leaves no shader cache, program or
// state-cache value behind, and a program built from sources.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

namespace shadertest {

class ShaderTest : public enginetest::GLTest {
protected:
    void TearDown() override {
        engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_None);
        engine::CCShaderCache::purgeSharedShaderCache();
        engine::ccGLInvalidateStateCache();
        enginetest::drainPool();
    }
};

struct Binding {
    const char* name;
    GLuint index;
};

// Compiles, binds and links; null (with a test failure) when a step fails.
inline engine::RefPtr<engine::CCGLProgram> buildProgram(const char* vertex, const char* fragment,
                                                        std::initializer_list<Binding> bindings = {}) {
    auto program = engine::RefPtr<engine::CCGLProgram>::adopt(new engine::CCGLProgram());
    if (!program->initWithVertexShaderByteArray(vertex, fragment)) {
        ADD_FAILURE() << "compile: " << program->getLastErrorLog();
        return nullptr;
    }
    for (const Binding& b : bindings) program->addAttribute(b.name, b.index);
    if (!program->link()) {
        ADD_FAILURE() << "link: " << program->getLastErrorLog();
        return nullptr;
    }
    program->updateUniforms();
    return program;
}

}  // namespace shadertest
