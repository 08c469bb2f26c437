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
//   decode_wait_ms  how long the load and the login screen waited for the worker's decodes;
//   *_cpu_ms        the main thread's processor time in the part of that name (surface,
//                   launch, load_frame, sheet, login_frame);
//   cpu_ms          the main thread's processor time up to the login frame's end (the wait
//                   frames included): machine load moves it less than the wall-clock parts.
// Then, untimed, a tap on the start button must open the account layer (tap_answered = 1).
//
// The bundle is the build's; SHELL_BENCH_RESOURCES names another folder (a candidate set of
// sheets, say) to start from instead.  SHELL_BENCH_DECODE_AHEAD=0 drops the pictures the launch
// asked the texture cache's worker to decode, for a comparison with the start that decodes
// them itself (decoded_ahead then reads 0).
//
// Each start runs in a child process of its own, as the client's start does (the managers
// outlive a start), so --benchmark_repetitions=5 gives five starts and their median.  No account
// server is contacted (the server-list request ends without a transfer); the settings go to a
// fresh folder, so the first-run defaults are written as on a new install.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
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
// A start's figures by counter name.
using Figures = std::map<std::string, double>;
using engine::CCNode;

double millis(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The main thread's processor time in milliseconds.
double threadCpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The log lines that mark the load frame's steps, timed as they come; every line is dropped.
class MarkingSink : public engine::LogSink {
public:
    struct Mark {
        const char* text;
        Clock::time_point at{};
        double cpu = 0;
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
            if (length >= kPrefix + n && std::memcmp(line + kPrefix, mark->text, n) == 0) {
                mark->at = Clock::now();
                mark->cpu = threadCpuMillis();
            }
        }
    }
};

// The client's delegate, its launch timed.
class TimedDelegate : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        launchStart = Clock::now();
        launchStartCpu = threadCpuMillis();
        const bool ok = AppDelegate::applicationDidFinishLaunching();
        // For a comparison without the worker: the cache made by the launch goes, and with it
        // the pictures it was asked to decode ahead, so the load and the login screen decode
        // their sheets themselves.
        if (!decodeAhead) engine::CCTextureCache::purgeSharedTextureCache();
        launchEnd = Clock::now();
        launchEndCpu = threadCpuMillis();
        return ok;
    }
    Clock::time_point launchStart{};
    Clock::time_point launchEnd{};
    double launchStartCpu = 0;
    double launchEndCpu = 0;
    bool decodeAhead = true;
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

// One start of the client in this process, its figures into `figures` (the figure itself under
// "figure_ms"); false with `error` set when it did not reach a login screen that takes a tap.
bool startOnce(Figures* figures, std::string* error) {
    ScratchHome home;
    if (!home.ok()) {
        *error = "no folder for the run's settings";
        return false;
    }
    const char* resources = getenv("SHELL_BENCH_RESOURCES");
    const std::string bundle = resources != nullptr && *resources != '\0' ? resources : SHELL_BENCH_BUNDLE;
    MarkingSink marks;
    engine::LogSink* previousSink = engine::setLogSink(&marks);

    // As the client's main, before its run.
    engine::markMainThread();
    q7proto::initialise();
    engine::CCFileUtilsLinux::setBundleRoot(bundle);
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    GameInfo::getInstance()->version = GameCfg::getInstance()->getValue("Version");
    wireGameServices();
    TimedDelegate app;
    const char* ahead = getenv("SHELL_BENCH_DECODE_AHEAD");
    app.decodeAhead = ahead == nullptr || std::strcmp(ahead, "0") != 0;
    ClientOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.resources = bundle;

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
    double lastFrameEndCpu = 0, loadStartCpu = 0, loadEndCpu = 0, loginStartCpu = 0;
    size_t decodedAhead = 0;
    double decodeWaitMs = 0;
    double waitFramesMs = 0;
    int waitFrames = 0;
    engine::CCDirectorCaller::setAfterFrameHook([&] {
        const Clock::time_point now = Clock::now();
        const Clock::time_point frameStart = frames == 0 ? app.launchEnd : lastFrameEnd;
        lastFrameEnd = now;
        const double cpuNow = threadCpuMillis();
        const double frameStartCpu = frames == 0 ? app.launchEndCpu : lastFrameEndCpu;
        lastFrameEndCpu = cpuNow;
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
            loadStartCpu = frameStartCpu;
            loadEndCpu = cpuNow;
        } else if (loginTakesATap()) {
            loginFrame = frames;
            loginStart = frameStart;
            loginEnd = now;
            loginCpu = cpuNow;
            loginStartCpu = frameStartCpu;
            if (const engine::ImageDecodeAhead* queue = engine::CCTextureCache::sharedTextureCache()->decodeAheadQueue()) {
                decodedAhead = queue->taken().size();
                decodeWaitMs = static_cast<double>(queue->waitedMicros()) / 1e3;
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

    {
        const double cpuStart = threadCpuMillis();
        const Clock::time_point start = Clock::now();
        const int status = runClientApplication(options, app, "shell_bench", "shell_bench", &AppDelegate::quitGame);
        engine::CCDirectorCaller::setAfterFrameHook(nullptr);
        engine::setLogSink(previousSink);
        if (status != 0 || loginFrame < 0) {
            *error = "the client did not reach a login screen that takes a tap";
            return false;
        }
        // The frames that only wait out the logo's hold and fade are left out: a paced run
        // draws them inside those waits.
        (*figures)["figure_ms"] = millis(start, loginEnd) - waitFramesMs;
        (*figures)["total_ms"] = millis(start, loginEnd);
        (*figures)["cpu_ms"] = loginCpu - cpuStart;
        (*figures)["surface_ms"] = millis(start, app.launchStart);
        (*figures)["launch_ms"] = millis(app.launchStart, app.launchEnd);
        (*figures)["wait_frames"] = waitFrames;
        (*figures)["wait_frames_ms"] = waitFramesMs;
        (*figures)["load_frame_ms"] = millis(loadStart, loadEnd);
        (*figures)["login_frame_ms"] = millis(loginStart, loginEnd);
        (*figures)["surface_cpu_ms"] = app.launchStartCpu - cpuStart;
        (*figures)["launch_cpu_ms"] = app.launchEndCpu - app.launchStartCpu;
        (*figures)["load_frame_cpu_ms"] = loadEndCpu - loadStartCpu;
        (*figures)["login_frame_cpu_ms"] = loginCpu - loginStartCpu;
        if (marks.initStart.at > loadStart && marks.sheetLoaded.at > marks.initStart.at &&
            marks.tablesRead.at > marks.sheetLoaded.at && loadEnd > marks.tablesRead.at) {
            (*figures)["lang_ms"] = millis(loadStart, marks.initStart.at);
            (*figures)["sheet_ms"] = millis(marks.initStart.at, marks.sheetLoaded.at);
            (*figures)["sheet_cpu_ms"] = marks.sheetLoaded.cpu - marks.initStart.cpu;
            (*figures)["tables_ms"] = millis(marks.sheetLoaded.at, marks.tablesRead.at);
            (*figures)["load_draw_ms"] = millis(marks.tablesRead.at, loadEnd);
        }
        (*figures)["tap_answered"] = answered ? 1 : 0;
        (*figures)["decoded_ahead"] = static_cast<double>(decodedAhead);
        (*figures)["decode_wait_ms"] = decodeWaitMs;
    }
    return true;
}

// Runs startOnce in a child process and reads its figures back: every start is a fresh
// process, as the client's is, so repetitions work.
bool startInChild(Figures* figures, std::string* error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        *error = "no pipe";
        return false;
    }
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        *error = "no child process";
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        Figures own;
        std::string problem;
        std::string text;
        if (startOnce(&own, &problem)) {
            for (const auto& [name, value] : own) text += name + " " + std::to_string(value) + "\n";
        } else {
            text = "error " + problem + "\n";
        }
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t n = write(pipeEnds[1], text.data() + sent, text.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        fflush(nullptr);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string name = line.substr(0, blank);
        if (name == "error") {
            *error = line.substr(blank + 1);
            return false;
        }
        (*figures)[name] = std::strtod(line.c_str() + blank + 1, nullptr);
    }
    if (figures->count("figure_ms") == 0) {
        *error = "the start ended without its figures (exit status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void BM_StartToLogin(benchmark::State& state) {
    if (!shellbench::claimProcess(shellbench::ProcessUse::ClientRun)) {
        state.SkipWithError("the client's start needs a process of its own: --benchmark_filter=StartToLogin");
        return;
    }
    for (auto _ : state) {
        Figures figures;
        std::string error;
        if (!startInChild(&figures, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures["figure_ms"] / 1e3);
        figures.erase("figure_ms");
        for (const auto& [name, value] : figures) state.counters[name] = value;
    }
}
BENCHMARK(BM_StartToLogin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
