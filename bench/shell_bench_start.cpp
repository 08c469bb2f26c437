// BM_StartToLogin: the client's start, through its real start-up path (the steps of
// proj.linux/main.cpp, then runClientApplication: an off-screen surface, the frame driver on a
// fixed step, AppDelegate, the root layer's logo, load and fade), up to the end of the first
// frame whose login screen takes a tap.  The frames of the logo's hold (1 s) and fade (1.5 s)
// are paced as a real run paces them, a thirtieth of a second each at least, so the texture
// cache's worker decodes the start-up's sheets while they wait as it does in a real run; those
// frames are left out of the figure (a real run spends them inside the waits): it is the sum of
// the parts below but wait_frames_ms (total_ms has them too).  Parts, in milliseconds:
//   surface_ms      options, the surface and its GL context, the view;
//   launch_ms       applicationDidFinishLaunching: the root layer, the logo's picture;
//   wait_frames_ms  the frames of the hold and the fade (wait_frames of them), load frame not
//                   counted;
//   load_frame_ms   the load frame, in lang_ms (the language file), sheet_ms (the first-run
//                   settings and the common sheet: its decode and upload), tables_ms (the
//                   server-list request, the controllers, the notifications, the 38 tables)
//                   and load_draw_ms (the frame's drawing);
//   login_frame_ms  the login screen read with its sheet, the head pictures, the frame;
//   decoded_ahead   (a count) the start-up's pictures the worker decoded and the load and the
//                   login screen only uploaded;
//   cpu_ms          the main thread's processor time up to the login frame's end (the wait
//                   frames included): machine load moves it less than the wall-clock parts.
// Then, untimed, a tap on the start button must open the account layer (tap_answered = 1).
//
// One run a process (the managers outlive it): repeat the program for repetitions.  No account
// server is contacted (the server-list request ends without a transfer); the settings go to a
// fresh folder, so the first-run defaults are written as on a new install.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/GameLogin/LoginPanel.h"
#include "bench/ShellBenchProcess.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/textures/ImageDecodeAhead.h"
#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::CCNode;

double millis(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The log lines that mark the load frame's steps, timed as they come; every line is dropped.
class MarkingSink : public engine::LogSink {
public:
    struct Mark {
        const char* text;
        Clock::time_point at{};
    };
    Mark initStart{"开始初始化!"};
    Mark sheetLoaded{"资源初始化完毕"};
    Mark tablesRead{"成功读取所有配置文件"};

    void write(const char* line, size_t length) override {
        // The object lines ("++++++++ : N") come for every object: one byte decides.
        static constexpr size_t kPrefix = sizeof("Engine: ") - 1;
        if (length <= kPrefix || static_cast<unsigned char>(line[kPrefix]) < 0x80) return;
        for (Mark* mark : {&initStart, &sheetLoaded, &tablesRead}) {
            const size_t n = std::strlen(mark->text);
            if (length >= kPrefix + n && std::memcmp(line + kPrefix, mark->text, n) == 0) mark->at = Clock::now();
        }
    }
};

// The client's delegate, its launch timed.
class TimedDelegate : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        launchStart = Clock::now();
        const bool ok = AppDelegate::applicationDidFinishLaunching();
        launchEnd = Clock::now();
        return ok;
    }
    Clock::time_point launchStart{};
    Clock::time_point launchEnd{};
};

// The node under `root` showing `frame`, or null.
engine::CCSprite* spriteShowing(CCNode* root, engine::CCSpriteFrame* frame) {
    if (root == nullptr || frame == nullptr) return nullptr;
    auto* sprite = dynamic_cast<engine::CCSprite*>(root);
    if (sprite != nullptr && sprite->isFrameDisplayed(frame)) return sprite;
    engine::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (engine::CCSprite* found = spriteShowing(static_cast<CCNode*>(children->objectAtIndex(i)), frame)) return found;
    }
    return nullptr;
}

LoginPanel* shownLoginPanel() {
    CCNode* root = GameInfo::getInstance()->getRootNode();
    return root != nullptr ? dynamic_cast<LoginPanel*>(root->getChildByTag(UIMain::kTagLogin)) : nullptr;
}

// Whether the login screen takes a tap now: it is in the root layer, running, and neither the
// load's touch blocker nor the wait indicator lies over it.
bool loginTakesATap() {
    LoginPanel* login = shownLoginPanel();
    if (login == nullptr || !login->isRunning()) return false;
    if (Singleton<UILoading>::getInstance()->getParent() != nullptr) return false;
    UILoadingTouchLayer* blocker = Singleton<UILoadingOfLocal>::getInstance()->getLayer();
    return blocker == nullptr || !blocker->isVisible() || blocker->getParent() == nullptr;
}

void tapAt(const engine::CCPoint& design) {
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    const engine::CCRect& viewport = view->getViewPortRect();
    int id = 1;
    float x = viewport.origin.x + design.x * view->getScaleX();
    float y = view->getFrameSize().height - (viewport.origin.y + design.y * view->getScaleY());
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

// A folder of its own for the run's settings and writable files, removed at the end.
class ScratchHome {
public:
    ScratchHome() {
        char pattern[] = "/tmp/shell-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path_ = pattern;
        setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    }
    ~ScratchHome() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// The main thread's processor time in milliseconds.
double threadCpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_StartToLogin(benchmark::State& state) {
    static bool ran = false;
    if (!shellbench::claimProcess(shellbench::ProcessUse::ClientRun) || ran) {
        state.SkipWithError("the client's start needs a process of its own: --benchmark_filter=StartToLogin");
        return;
    }
    ran = true;
    ScratchHome home;
    if (!home.ok()) {
        state.SkipWithError("no folder for the run's settings");
        return;
    }
    MarkingSink marks;
    engine::LogSink* previousSink = engine::setLogSink(&marks);

    // As the client's main, before its run.
    engine::markMainThread();
    q7proto::initialise();
    engine::CCFileUtilsLinux::setBundleRoot(SHELL_BENCH_BUNDLE);
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    GameInfo::getInstance()->version = GameCfg::getInstance()->getValue("Version");
    wireGameServices();
    TimedDelegate app;
    ClientOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.resources = SHELL_BENCH_BUNDLE;

    // Frame ends, the load frame (the first after which the tables are read) and the first
    // frame whose login screen takes a tap; then one frame for the tap on the start button.
    constexpr int kMaxFrames = 600;
    constexpr auto kFramePeriod = std::chrono::microseconds(1000000 / 30);
    int frames = 0;
    int loadFrame = -1;
    int loginFrame = -1;
    bool answered = false;
    Clock::time_point loadStart{}, loadEnd{}, loginStart{}, loginEnd{};
    Clock::time_point lastFrameEnd{};
    double loginCpu = 0;
    size_t decodedAhead = 0;
    double waitFramesMs = 0;
    int waitFrames = 0;
    engine::CCDirectorCaller::setAfterFrameHook([&] {
        const Clock::time_point now = Clock::now();
        const Clock::time_point frameStart = frames == 0 ? app.launchEnd : lastFrameEnd;
        lastFrameEnd = now;
        ++frames;
        engine::CCDirector* director = engine::CCDirector::existingDirector();
        if (director == nullptr || director->isPurgePending()) return;
        if (loginFrame >= 0) {
            // The frame after the tap.
            LoginPanel* login = shownLoginPanel();
            answered = login != nullptr && login->getChildByTag(LoginPanel::kAccountLayer) != nullptr;
            AppDelegate::quitGame();
            return;
        }
        if (loadFrame < 0 && GameManager::getInstance()->getConfigHelper() != nullptr) {
            loadFrame = frames;
            loadStart = frameStart;
            loadEnd = now;
        } else if (loginTakesATap()) {
            loginFrame = frames;
            loginStart = frameStart;
            loginEnd = now;
            loginCpu = threadCpuMillis();
            if (const engine::ImageDecodeAhead* queue = engine::CCTextureCache::sharedTextureCache()->decodeAheadQueue()) {
                decodedAhead = queue->taken().size();
            }
            // Untimed from here: a tap on the start button, seen by the next frame.
            engine::CCSpriteFrame* start =
                engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bt_normal_kaishi.png");
            if (engine::CCSprite* button = spriteShowing(shownLoginPanel(), start)) {
                const engine::CCSize size = button->getContentSize();
                tapAt(button->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2)));
            }
            return;
        } else {
            // Paced: a real run draws this frame inside the wait, and the next one a thirtieth
            // of a second after the last.
            std::this_thread::sleep_until(frameStart + kFramePeriod);
            lastFrameEnd = Clock::now();
            waitFramesMs += millis(frameStart, lastFrameEnd);
            ++waitFrames;
        }
        if (frames >= kMaxFrames) AppDelegate::quitGame();
    });

    for (auto _ : state) {
        const double cpuStart = threadCpuMillis();
        const Clock::time_point start = Clock::now();
        const int status = runClientApplication(options, app, "shell_bench", "shell_bench", &AppDelegate::quitGame);
        if (status != 0 || loginFrame < 0) {
            engine::setLogSink(previousSink);
            state.SkipWithError("the client did not reach a login screen that takes a tap");
            return;
        }
        // The frames that only wait out the logo's hold and fade are left out: a paced run
        // draws them inside those waits.
        state.SetIterationTime((millis(start, loginEnd) - waitFramesMs) / 1e3);
        state.counters["total_ms"] = millis(start, loginEnd);
        state.counters["cpu_ms"] = loginCpu - cpuStart;
        state.counters["surface_ms"] = millis(start, app.launchStart);
        state.counters["launch_ms"] = millis(app.launchStart, app.launchEnd);
        state.counters["wait_frames"] = waitFrames;
        state.counters["wait_frames_ms"] = waitFramesMs;
        state.counters["load_frame_ms"] = millis(loadStart, loadEnd);
        state.counters["login_frame_ms"] = millis(loginStart, loginEnd);
        if (marks.initStart.at > loadStart && marks.sheetLoaded.at > marks.initStart.at &&
            marks.tablesRead.at > marks.sheetLoaded.at && loadEnd > marks.tablesRead.at) {
            state.counters["lang_ms"] = millis(loadStart, marks.initStart.at);
            state.counters["sheet_ms"] = millis(marks.initStart.at, marks.sheetLoaded.at);
            state.counters["tables_ms"] = millis(marks.sheetLoaded.at, marks.tablesRead.at);
            state.counters["load_draw_ms"] = millis(marks.tablesRead.at, loadEnd);
        }
        state.counters["tap_answered"] = answered ? 1 : 0;
        state.counters["decoded_ahead"] = static_cast<double>(decodedAhead);
    }
    engine::CCDirectorCaller::setAfterFrameHook(nullptr);
    engine::setLogSink(previousSink);
    engine::CCFileUtilsLinux::setBundleRoot("");
}
BENCHMARK(BM_StartToLogin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
