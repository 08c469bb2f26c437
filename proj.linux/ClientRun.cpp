#include "proj.linux/ClientRun.h"

#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/ScissorClip.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/support/CCLog.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"

using namespace engine;

namespace {

// Blocks from this size on are mapped on their own: a 256 x 256 picture and larger.
constexpr int kOwnMappingBytes = 256 * 1024;

void onSignal(int) {
    CCDirectorCaller::requestStop();
}

std::function<std::string()>& inputScriptWait() {
    static std::function<std::string()> pending;
    return pending;
}

// The wait before one script frame for the servers' replies.
struct ReplyWait {
    int boundSeconds = 20;
    int64_t frame = -1;  // the script frame waited for
    std::chrono::steady_clock::time_point since;
    bool gaveUp = false;
    std::chrono::milliseconds pause{1};  // the wall time a held frame gives the servers' threads

    // Whether the frame before script frame `next` is to be held: something has not come yet,
    // within the bound.
    bool hold(int64_t next, const std::function<std::string()>& pending) {
        const std::string missing = pending();
        if (missing.empty()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (frame != next) {
            frame = next;
            since = now;
            gaveUp = false;
        }
        if (gaveUp) return false;
        if (now - since < std::chrono::seconds(boundSeconds)) {
            // A reply is usually a matter of milliseconds; one that is late is waited for with
            // fewer frames, each still drawn, so that a long wait does not spin the processor.
            pause = now - since < std::chrono::milliseconds(50) ? std::chrono::milliseconds(1)
                                                                 : std::chrono::milliseconds(10);
            return true;
        }
        gaveUp = true;
        CCLog("input script: before frame %lld, still waiting after %d s for %s; going on",
              static_cast<long long>(next), boundSeconds, missing.c_str());
        return false;
    }
};

std::function<bool()>& frameSettle() {
    static std::function<bool()> settling;
    return settling;
}

// The short hold before any frame while the servers' answers are on their way: one bound for
// a whole stretch of settling, however many frames it spans, so that a command never answered
// costs a quarter of a second once.
struct SettleWait {
    bool inStretch = false;
    std::chrono::steady_clock::time_point since;  // the stretch's start

    bool hold(const std::function<bool()>& settling) {
        if (!settling()) {
            inStretch = false;
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!inStretch) {
            inStretch = true;
            since = now;
        }
        return now - since < std::chrono::milliseconds(250);
    }
};

void installSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void setInputScriptWait(std::function<std::string()> pending) {
    inputScriptWait() = std::move(pending);
}

void setFrameSettle(std::function<bool()> settling) {
    frameSettle() = std::move(settling);
}

bool frameIsRead(const ClientOptions& options, const ScriptPlayer* player, int64_t frame) {
    if (player != nullptr && player->hasScreenshotAt(frame)) return true;
    if (options.screenshot.empty()) return false;
    return options.frames == 0 || frame == options.frames;
}

bool readFrameRGB(int width, int height, std::vector<uint8_t>* rgb) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const gl::Api& gl = gl::api();
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb->resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        uint8_t* to = rgb->data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

int runClientApplication(const ClientOptions& options, CCApplication& app, const char* program,
                         const char* windowTitle, std::function<void()> end,
                         std::function<bool()> inputsReadable) {
    // A screen's pictures are decoded into blocks of megabytes that live until their upload.
    // Left to itself the C library raises its threshold for mapping a block of its own after
    // the first such block is freed, and keeps every later one in its heap once freed, where it
    // stays resident: from the threshold on, each block is mapped and handed back when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    std::string error;
    if (!options.resources.empty()) {
        struct stat info;
        const bool found = stat(options.resources.c_str(), &info) == 0;
        if (!found || !S_ISDIR(info.st_mode)) {
            fprintf(stderr, "%s: --resources \"%s\": %s\n", program, options.resources.c_str(),
                    found ? "not a folder" : strerror(errno));
            return 2;
        }
    }
    if (!options.screenshot.empty()) {
        // Checked before the first frame, so that a run is not spent on a picture that cannot be
        // saved.
        const std::string problem = inputscript::screenshotPathProblem(options.screenshot);
        if (!problem.empty()) {
            fprintf(stderr, "%s: the screenshot path \"%s\": %s\n", program, options.screenshot.c_str(),
                    problem.c_str());
            return 1;
        }
    }
    // The script is read and checked whole before anything is made.
    std::shared_ptr<ScriptPlayer> player;
    if (!options.inputScript.empty()) {
        inputscript::Script script;
        if (!inputscript::load(options.inputScript, options.frames, &script, &error)) {
            fprintf(stderr, "%s: %s\n", program, error.c_str());
            return 2;
        }
        player = std::make_shared<ScriptPlayer>(std::move(script), options.inputScript);
    }
    if (inputsReadable && !inputsReadable()) return 1;
    if (!options.resources.empty()) CCFileUtilsLinux::setBundleRoot(options.resources);

    const char* display = getenv("DISPLAY");
    const bool windowed = !options.headless && display != nullptr && *display != '\0';
    std::unique_ptr<platform::GLSurface> surface =
        windowed ? platform::createWindowSurface(options.width, options.height, windowTitle, &error)
                 : platform::createOffscreenSurface(options.width, options.height, &error);
    if (!surface) {
        fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    CCLog("engine: surface size: %dx%d", surface->width(), surface->height());
    gl::printPendingErrors(__FILE__, __LINE__);
    {
        // A surface larger than the context can render into draws nothing useful.
        GLint maxRenderbuffer = 0;
        gl::api().glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
        if (maxRenderbuffer > 0 && (options.width > maxRenderbuffer || options.height > maxRenderbuffer)) {
            fprintf(stderr,
                    "%s: --size %dx%d: a side is larger than this GL context's maximum render-buffer size, %d\n",
                    program, options.width, options.height, maxRenderbuffer);
            return 2;
        }
    }

    ManualClock fixedClock;
    if (options.fixedStep) setFrameClock(&fixedClock);
    installSignalHandlers();

    // Frames drawn while the script waited for the servers: zero-time frames, outside the
    // script's frame numbers and the --frames count.
    int64_t heldFrames = 0;
    const auto timedFrame = [&heldFrames](const CCDirector* director) {
        return static_cast<int64_t>(director->getTotalFrames()) - heldFrames;
    };
    ReplyWait replyWait;
    replyWait.boundSeconds = options.replyWaitSeconds;
    const std::function<std::string()> pending = options.fixedStep && player ? inputScriptWait() : nullptr;
    SettleWait settleWait;
    const std::function<bool()> settle = options.fixedStep && player ? frameSettle() : nullptr;

    // The screenshot: frame N before its present with --frames, else every presented frame
    // into one buffer written at exit.
    std::vector<uint8_t> shot;
    bool captured = false;
    const int width = surface->width();
    const int height = surface->height();
    if (!options.screenshot.empty() || (player && player->hasPresentCommands())) {
        surface->setBeforePresentHook([&]() {
            CCDirector* director = CCDirector::existingDirector();
            if (director == nullptr) return;
            if (player) {
                player->beforePresent(timedFrame(director), [&](const std::string& path) {
                    std::vector<uint8_t> rgb;
                    return readFrameRGB(width, height, &rgb) &&
                           platform::writePng(path, rgb.data(), width, height, platform::PngFormat::RGB);
                });
            }
            if (options.screenshot.empty()) return;
            if (options.frames > 0 && timedFrame(director) != options.frames) return;
            captured = readFrameRGB(width, height, &shot);
        });
    }
    EAGLView* view = EAGLView::createWithSurface(std::move(surface));
    // Typed text reaches text fields through the bridge (keyboard host and X input method).
    platform::TextInputBridge::install();
    // No accelerometer on this machine: F9 stands in for a shake.
    installShakeKey();
    if (view->surface()->isWindow()) {
        CCDirectorCaller::setWaitHook([](int64_t deadline) {
            if (EAGLView* shared = EAGLView::sharedEGLView()) shared->waitForEvents(deadline);
        });
    }
    if (!end) end = []() { CCDirector::sharedDirector()->end(); };
    CCDirectorCaller::setEndRequestHook(end);
    const uint32_t frames = static_cast<uint32_t>(options.frames);
    // Off-screen only: a window shows every frame.  Frame 1 is drawn whole; the hook after each
    // frame sets up the next one.
    const bool cull = options.cullUnread && !view->surface()->isWindow();
    if (frames > 0 || player) {
        CCDirectorCaller::setAfterFrameHook([frames, &options, &player, &end, &timedFrame, &heldFrames, &replyWait,
                                             &pending, &settleWait, &settle, cull]() {
            CCDirector* director = CCDirector::existingDirector();
            if (director == nullptr || director->isPurgePending()) return;
            const int64_t frame = timedFrame(director);
            if (frames > 0 && frame >= frames) {
                end();
                return;
            }
            const int64_t next = frame + 1;
            if (player) {
                const bool waitReply = pending && player->actsAt(next) && replyWait.hold(next, pending);
                if (waitReply || (settle && settleWait.hold(settle))) {
                    // A zero-time frame; the servers' threads get a moment of the wall clock.
                    // It keeps the number of the frame just presented, whose pictures are taken.
                    ++heldFrames;
                    CCDirectorCaller::holdNextFrame();
                    if (cull) rasteriseDrawing(false);
                    std::this_thread::sleep_for(waitReply ? replyWait.pause : std::chrono::milliseconds(1));
                    return;
                }
                // The input of the next frame, so that its update sees it.
                player->deliverUpTo(next);
            }
            if (cull) rasteriseDrawing(frameIsRead(options, player.get(), next));
        });
    }
    // The input of frame 1 arrives after the launch, before the first frame.  (A launch that
    // fails leaves the callback queued: it must not reach a player that is gone.)
    if (player) {
        std::weak_ptr<ScriptPlayer> first = player;
        CCDirectorCaller::postToNextFrame([first]() {
            if (std::shared_ptr<ScriptPlayer> live = first.lock()) live->deliverUpTo(1);
        });
    }

    int status = 0;
    app.run();
    CCDirectorCaller::setWaitHook(nullptr);
    CCDirectorCaller::setAfterFrameHook(nullptr);
    CCDirectorCaller::setEndRequestHook(nullptr);

    if (!options.screenshot.empty()) {
        if (!captured) {
            fprintf(stderr, "%s: no frame was captured for the screenshot\n", program);
            status = 1;
        } else if (!platform::writePng(options.screenshot, shot.data(), width, height, platform::PngFormat::RGB)) {
            fprintf(stderr, "%s: cannot write the screenshot \"%s\"\n", program, options.screenshot.c_str());
            status = 1;
        }
    }
    if (player) {
        for (const std::string& problem : player->problems()) {
            fprintf(stderr, "%s: %s\n", program, problem.c_str());
            status = 1;
        }
    }
    platform::TextInputBridge::uninstall();
    uninstallShakeKey();
    CCEGLView::purgeSharedOpenGLView();
    EAGLView::destroySharedView();
    setFrameClock(nullptr);
    return status;
}
