#include "engine/platform/GLGPUInfo.h"

#include "engine/platform/GL.h"

namespace engine {
namespace gl {

namespace {

// GL_MAX_SAMPLES_APPLE: the multisample limit of the Apple extension.  Other drivers
// answer GL_INVALID_ENUM and leave the value alone.
constexpr GLenum kMaxSamplesApple = 0x8D57;

std::string text(const Api& table, GLenum name) {
    const GLubyte* value = table.glGetString(name);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

}  // namespace

bool queryGPUInfo(GPUInfo& info) {
    if (!hasContext()) return false;
    const Api& table = api();

    GPUInfo facts;
    facts.vendor = text(table, GL_VENDOR);
    facts.renderer = text(table, GL_RENDERER);
    facts.version = text(table, GL_VERSION);
    facts.extensions = text(table, GL_EXTENSIONS);

    GLint value = 0;
    table.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    facts.maxTextureSize = value;
    value = 0;
    table.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    facts.maxTextureUnits = value;

    // Errors left by earlier code are reported as such before the samples query, whose
    // own error is expected and swallowed.
    printPendingErrors(__FILE__, __LINE__);
    value = 0;
    table.glGetIntegerv(kMaxSamplesApple, &value);
    facts.maxSamples = value;
    for (int i = 0; i < 32 && table.glGetError() != GL_NO_ERROR; ++i) {
    }

    info = facts;
    return true;
}

void installGPUInfoProvider() {
    CCConfiguration::setGPUInfoProvider(&queryGPUInfo);
}

}  // namespace gl
}  // namespace engine
