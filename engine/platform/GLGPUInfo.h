#pragma once
// The GL source of the configuration's GPU facts.  A context's table installs it as the
// configuration's provider (see installContextTable), so CCConfiguration::gatherGPUInfo
// asks the driver whenever a context is current.
#include "engine/base/CCConfiguration.h"

namespace engine {
namespace gl {

// Fills `info` from the current context through the GL call table: vendor, renderer,
// version and extension texts (a null text reads as ""), GL_MAX_TEXTURE_SIZE,
// GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS and GL_MAX_SAMPLES_APPLE (0 unless the driver
// answers; the error a driver without the query raises is drained so it never shows up
// as a later "OpenGL error").  False, leaving `info` untouched, without a context.
bool queryGPUInfo(GPUInfo& info);

// Installs queryGPUInfo as the configuration's provider.
void installGPUInfoProvider();

}  // namespace gl
}  // namespace engine
