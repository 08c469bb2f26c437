#pragma once
// The time the shaders' time uniforms show: the director's total frame count times its
// animation interval, in seconds.  The director installs its source; until then (and in
// tests without a director) the time reads 0.
namespace engine {

using ShaderTimeSource = float (*)();

// Installs the source (null: none) and returns the previous one.  Main thread only.
ShaderTimeSource setShaderTimeSource(ShaderTimeSource source);

// The source's answer, or 0 without a source.
float shaderTimeSeconds();

}  // namespace engine
