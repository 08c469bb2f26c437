/*
 * Opens EGL displays, picks an exact framebuffer configuration, creates OpenGL ES 2 contexts and
 * loads the GL function table for the surfaces built on top. A surface acquires a display first,
 * then chooses a configuration, creates a context and makes it current, which also loads and
 * installs the table; it releases the display last. Displays are shared through a list counted by
 * users and guarded by a mutex, so initialising and terminating happen once per display and not
 * once per surface. Failures come back as a false or empty result, with the reason in an optional
 * error string.
 */
#include "engine/platform/linux/EGLPlatform.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace platform {
namespace egl {
namespace {

// One initialised display and the number of acquires not yet released. EGL hands out the same
// handle for the same native display, which is why entries are found by handle.
struct DisplayRef {
    EGLDisplay display;
    EGLenum platform;
    int users;
};

// Guards g_displays and also spans eglInitialize and eglTerminate, so no thread can pick up a
// display that another is just shutting down.
std::mutex g_displayMutex;
std::vector<DisplayRef> g_displays;

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

EGLint attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    // Returns -1 on failure, a value that equals none of the sizes chooseExactConfig wants (8, 24
    // or 0), so an unreadable attribute rules the configuration out.
    if (eglGetConfigAttrib(display, config, name, &value) != EGL_TRUE) return -1;
    return value;
}

// Terminating an X11 display unloads Mesa's driver. What the driver still holds then, reachable
// only from its own globals, goes unfreed, and the sanitizer builds report it as leaked from
// frames in code no longer mapped (misattributed, so no suppression can name the library).
// Marked not to be unloaded, the drivers and what they hold stay in place until the process
// ends; a later display reuses them.
void keepDriversLoaded() {
    std::vector<std::string> drivers;
    // Only collects the paths here; the libraries are reopened after the walk, so the loader is
    // not re-entered from its own callback. Returning 0 continues the walk, any other value would
    // end it.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr) {
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& path : drivers) {
        // RTLD_NOLOAD finds the library only if it is already in memory, and RTLD_NODELETE pins
        // it. The dlclose then gives back just the reference taken here; the pin remains.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        if (handle != nullptr) dlclose(handle);
    }
}

}  // namespace

std::string lastError() {
    // eglGetError also resets the error to EGL_SUCCESS, so call this once, directly after the
    // failing call and before any other EGL call. Codes not in the switch still show their number.
    EGLint code = eglGetError();
    const char* name = "unknown EGL error";
    switch (code) {
    case EGL_SUCCESS: name = "EGL_SUCCESS"; break;
    case EGL_NOT_INITIALIZED: name = "EGL_NOT_INITIALIZED"; break;
    case EGL_BAD_ACCESS: name = "EGL_BAD_ACCESS"; break;
    case EGL_BAD_ALLOC: name = "EGL_BAD_ALLOC"; break;
    case EGL_BAD_ATTRIBUTE: name = "EGL_BAD_ATTRIBUTE"; break;
    case EGL_BAD_CONFIG: name = "EGL_BAD_CONFIG"; break;
    case EGL_BAD_CONTEXT: name = "EGL_BAD_CONTEXT"; break;
    case EGL_BAD_CURRENT_SURFACE: name = "EGL_BAD_CURRENT_SURFACE"; break;
    case EGL_BAD_DISPLAY: name = "EGL_BAD_DISPLAY"; break;
    case EGL_BAD_MATCH: name = "EGL_BAD_MATCH"; break;
    case EGL_BAD_NATIVE_PIXMAP: name = "EGL_BAD_NATIVE_PIXMAP"; break;
    case EGL_BAD_NATIVE_WINDOW: name = "EGL_BAD_NATIVE_WINDOW"; break;
    case EGL_BAD_PARAMETER: name = "EGL_BAD_PARAMETER"; break;
    case EGL_BAD_SURFACE: name = "EGL_BAD_SURFACE"; break;
    case EGL_CONTEXT_LOST: name = "EGL_CONTEXT_LOST"; break;
    default: break;
    }
    char buf[80];
    snprintf(buf, sizeof buf, "%s (0x%04X)", name, static_cast<unsigned>(code));
    return buf;
}

bool hasExtension(const char* list, const char* name) {
    // An empty name must be refused: its length of 0 would keep the loop below from advancing.
    if (list == nullptr || name == nullptr || *name == '\0') return false;
    size_t length = strlen(name);
    // A hit counts only with a space or the string's edge on both sides. Looking for EGL_KHR_image
    // in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by an underscore and
    // rejected; the search moves on 13 characters and accepts the second.
    for (const char* p = list; (p = strstr(p, name)) != nullptr; p += length) {
        bool startsWord = p == list || p[-1] == ' ';
        bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

EGLDisplay acquireDisplay(EGLenum platform, void* nativeDisplay, std::string* error) {
    // Client extensions are queried without a display. An EGL that does not support such a query
    // returns null, which hasExtension treats as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        setError(error, "EGL has no EGL_EXT_platform_base (is libegl-mesa0 installed?)");
        return EGL_NO_DISPLAY;
    }
    const char* platformExtension =
        platform == EGL_PLATFORM_SURFACELESS_MESA ? "EGL_MESA_platform_surfaceless" : "EGL_KHR_platform_x11";
    // X11 support may be advertised under the KHR or the EXT name and either will do; the
    // surfaceless platform has only the one name.
    if (!hasExtension(clientExtensions, platformExtension) &&
        !(platform == EGL_PLATFORM_X11_KHR && hasExtension(clientExtensions, "EGL_EXT_platform_x11"))) {
        setError(error, std::string("EGL has no ") + platformExtension);
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        setError(error, "eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY) {
        setError(error, "eglGetPlatformDisplayEXT failed: " + lastError());
        return EGL_NO_DISPLAY;
    }

    // Search, initialisation and insertion share one lock, so two threads acquiring the same
    // display end up with one entry and two users instead of two entries.
    std::lock_guard<std::mutex> lock(g_displayMutex);
    for (auto& ref : g_displays) {
        if (ref.display == display) {
            ++ref.users;
            return display;
        }
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        setError(error, "eglInitialize failed: " + lastError());
        return EGL_NO_DISPLAY;
    }
    // Has to follow eglInitialize, since a driver can only be pinned once it is loaded, and it
    // must be done before the display can be terminated.
    keepDriversLoaded();
    g_displays.push_back(DisplayRef{display, platform, 1});
    return display;
}

void releaseDisplay(EGLDisplay display) {
    std::lock_guard<std::mutex> lock(g_displayMutex);
    for (size_t i = 0; i < g_displays.size(); ++i) {
        if (g_displays[i].display != display) continue;
        // Only the release that brings the count to 0 goes on. A display that is not in the list
        // falls through the loop and is ignored.
        if (--g_displays[i].users > 0) return;
        // Drops the calling thread's EGL state, including its current context. Other threads are
        // not affected, so they must have let go of their contexts themselves.
        eglReleaseThread();
        // The surfaceless display stays initialised for the rest of the process: terminating
        // it unloads the driver, after which Mesa's leftovers are unattributable leaks, and
        // the next surface (the test harness makes one again) would load everything anew.
        // An X11 display is terminated before its connection closes.
        if (g_displays[i].platform == EGL_PLATFORM_SURFACELESS_MESA) {
            ++g_displays[i].users;  // kept: the next acquire finds it initialised
            return;
        }
        eglTerminate(display);
        // With the entry gone, a later acquire of the same display initialises it again.
        g_displays.erase(g_displays.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

GLConfigInfo describeConfig(EGLDisplay display, EGLConfig config) {
    GLConfigInfo info;
    info.red = attribute(display, config, EGL_RED_SIZE);
    info.green = attribute(display, config, EGL_GREEN_SIZE);
    info.blue = attribute(display, config, EGL_BLUE_SIZE);
    info.alpha = attribute(display, config, EGL_ALPHA_SIZE);
    info.depth = attribute(display, config, EGL_DEPTH_SIZE);
    info.stencil = attribute(display, config, EGL_STENCIL_SIZE);
    info.samples = attribute(display, config, EGL_SAMPLES);
    return info;
}

bool chooseExactConfig(EGLDisplay display, EGLint surfaceBit,
                       const std::function<bool(EGLConfig)>& preferred, EGLConfig* config,
                       std::string* error) {
    // The bound API is per thread and decides what eglCreateContext makes, so createContext
    // belongs on the same thread after this call.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        setError(error, "eglBindAPI(EGL_OPENGL_ES_API) failed: " + lastError());
        return false;
    }
    // The sizes are lower bounds for EGL, and samples are not restricted at all. A configuration
    // with depth 32 or 4 samples can therefore be offered and has to be filtered out below.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, surfaceBit,
                             EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8,
                             EGL_GREEN_SIZE, 8,
                             EGL_BLUE_SIZE, 8,
                             EGL_ALPHA_SIZE, 8,
                             EGL_DEPTH_SIZE, 24,
                             EGL_STENCIL_SIZE, 8,
                             EGL_NONE};
    EGLint count = 0;
    // The first call only asks for the number of matches, the second fills the array. The second
    // also rewrites count, and the resize below drops any slots it left unfilled.
    if (eglChooseConfig(display, wanted, nullptr, 0, &count) != EGL_TRUE) {
        setError(error, "eglChooseConfig failed: " + lastError());
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0 && eglChooseConfig(display, wanted, configs.data(), count, &count) != EGL_TRUE) {
        setError(error, "eglChooseConfig failed: " + lastError());
        return false;
    }
    configs.resize(static_cast<size_t>(count > 0 ? count : 0));
    bool found = false;
    for (EGLConfig candidate : configs) {
        GLConfigInfo info = describeConfig(display, candidate);
        bool exact = info.red == 8 && info.green == 8 && info.blue == 8 && info.alpha == 8 &&
                     info.depth == 24 && info.stencil == 8 && info.samples == 0 &&
                     attribute(display, candidate, EGL_SAMPLE_BUFFERS) == 0;
        if (!exact) continue;
        // The first exact match is stored at once as the fallback. With a preference the walk
        // continues: if A, B and C are exact and only C is preferred, A is stored and then
        // replaced by C. If nothing is exact, *config is left untouched.
        if (!found) {
            *config = candidate;
            found = true;
            if (!preferred) break;
        }
        if (preferred && preferred(candidate)) {
            *config = candidate;
            break;
        }
    }
    if (!found) {
        setError(error, "no EGL configuration with exactly RGBA 8/8/8/8, depth 24, stencil 8 and no "
                        "samples (" + std::to_string(configs.size()) + " candidates)");
    }
    return found;
}

EGLContext createContext(EGLDisplay display, EGLConfig config, std::string* error) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // Shares no objects with another context. The caller owns the result and has to destroy it
    // before releasing the display.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) setError(error, "eglCreateContext failed: " + lastError());
    return context;
}

bool makeCurrentAndInstallTable(EGLDisplay display, EGLSurface surface, EGLContext context,
                                std::string* error) {
    // The context must be current before loadTable, which calls glGetString. If loading fails, the
    // context stays current and the table installed earlier stays in place.
    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
        setError(error, "eglMakeCurrent failed: " + lastError());
        return false;
    }
    gl::Api table;
    if (!loadTable(&table, error)) return false;
    gl::installContextTable(table);
    return true;
}

bool loadTable(gl::Api* table, std::string* error) {
    // Everything is loaded into a local table and copied out only when complete, so a failure
    // leaves the caller's table unchanged.
    gl::Api loaded;
    std::string missing;
#define ENGINE_GL_LOAD_(ret, name, params, args)                                         \
    loaded.name = reinterpret_cast<ret(GL_APIENTRY*) params>(eglGetProcAddress(#name)); \
    if (loaded.name == nullptr) missing += " " #name;
    // Names are gathered rather than stopping at the first gap, so one error message lists every
    // missing function.
    ENGINE_GL_CORE_FUNCTIONS(ENGINE_GL_LOAD_)
#undef ENGINE_GL_LOAD_
    if (!missing.empty()) {
        setError(error, "missing OpenGL ES 2.0 entry points:" + missing);
        return false;
    }
    // Goes through the table just loaded, so the check for missing core functions has to come
    // first.
    const char* extensions = reinterpret_cast<const char*>(loaded.glGetString(GL_EXTENSIONS));
#define ENGINE_GL_LOAD_EXT_(ext, ret, name, params, args)                                    \
    if (hasExtension(extensions, #ext)) {                                                    \
        loaded.name = reinterpret_cast<ret(GL_APIENTRY*) params>(eglGetProcAddress(#name)); \
    }
    // eglGetProcAddress may return a non-null pointer for a function the context does not support,
    // so the extension list decides and not the pointer.
    ENGINE_GL_EXTENSION_FUNCTIONS(ENGINE_GL_LOAD_EXT_)
#undef ENGINE_GL_LOAD_EXT_
    *table = loaded;
    return true;
}

}  // namespace egl
}  // namespace platform
}  // namespace engine
