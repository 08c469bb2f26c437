#pragma once
// Shared EGL plumbing of the Linux surfaces (surfaceless pbuffer and X11 window).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <functional>
#include <string>

#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"

namespace engine {
namespace platform {
namespace egl {

// "EGL_BAD_MATCH (0x3009)"-style text for the last EGL error.
std::string lastError();

// The initialised display of a platform (EGL_PLATFORM_SURFACELESS_MESA with
// EGL_DEFAULT_DISPLAY, or EGL_PLATFORM_X11_KHR with an X Display*), shared by reference count:
// EGL terminates a display for everyone at once, so only the last release terminates it; the
// surfaceless display is never terminated (see releaseDisplay).
EGLDisplay acquireDisplay(EGLenum platform, void* nativeDisplay, std::string* error);
void releaseDisplay(EGLDisplay display);

// Walks the configurations EGL offers for an ES 2 surface of `surfaceBit` and takes one with
// exactly R=G=B=A=8, depth 24, stencil 8 and no samples (eglChooseConfig sorts deeper colour
// first, so the first match is not enough).  Among exact ones the first for which
// `preferred` answers true wins, else the first.  False with a reason when there is none.
bool chooseExactConfig(EGLDisplay display, EGLint surfaceBit,
                       const std::function<bool(EGLConfig)>& preferred, EGLConfig* config,
                       std::string* error);
GLConfigInfo describeConfig(EGLDisplay display, EGLConfig config);

// An OpenGL ES context asking for client version 2.
EGLContext createContext(EGLDisplay display, EGLConfig config, std::string* error);

// Fills the call table from eglGetProcAddress; the context must be current.  Every ES 2.0
// entry point must resolve; an extension entry stays null unless the context advertises the
// extension.
bool loadTable(gl::Api* table, std::string* error);

// Makes the context current on the surface, fills the call table and installs it as the
// process's context table.  False with a reason on any failure.
bool makeCurrentAndInstallTable(EGLDisplay display, EGLSurface surface, EGLContext context,
                                std::string* error);

// Whether a space-separated extension list holds `name` as a whole word.
bool hasExtension(const char* list, const char* name);

}  // namespace egl
}  // namespace platform
}  // namespace engine
