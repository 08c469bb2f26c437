/*
 * Keeps one replaceable function pointer and calls it afresh on each read, so no time value is
 * stored.
 */
#include "engine/shaders/ShaderTime.h"

namespace engine {

namespace {
ShaderTimeSource s_source = nullptr;
}  // namespace

ShaderTimeSource setShaderTimeSource(ShaderTimeSource source) {
    ShaderTimeSource previous = s_source;
    s_source = source;
    return previous;
}

float shaderTimeSeconds() {
    return s_source != nullptr ? s_source() : 0.0f;
}

}  // namespace engine
