// The start-up's one-step load and the send operation of every screen, each beside a plain
// baseline in the same run (ratio = case / baseline):
//  - LangMgr::loadLangFile, GameManager::init and GameManager::loadAllConfig on the built game
//    bundle, against reading the same 39 files (the language file and the 38 tables) into
//    memory ("ratio"; "ratio_files" leaves init, which is mostly the common sheet, out).  The managers are never freed and a second load appends rows, so the case runs
//    once per process.  GL calls go to the counting recorder (no context needed).
//  - GameManager::sendCommand of an ordinary command on a loopback connection, against
//    Socket::sendCommand of the same text on the same connection.
// BM_StartToLogin, the client's own start up to its login screen, is in shell_bench_start.cpp.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "bench/BenchRatio.h"
#include "bench/ShellBenchProcess.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/MainThread.h"
#include "tools/netdemo/Loopback.h"

namespace {

class ShellBenchApp : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A director without a context and an empty running scene (the overlays need one), made once
// for the process: the director's purge would also drop the notification centre, and with it
// the observers of the controllers, which are made once.
struct HeadlessWorld {
    HeadlessWorld() {
        engine::CCDirector::sharedDirector()->runWithScene(engine::CCScene::create());
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    ShellBenchApp app;
    engine::gl::ScopedRecorder gl{engine::gl::ScopedRecorder::Mode::Count};
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
};

void ensureHeadlessScene() {
    static HeadlessWorld* world = new HeadlessWorld();
    (void)world;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool claimHeadless(benchmark::State& state) {
    if (shellbench::claimProcess(shellbench::ProcessUse::Headless)) return true;
    state.SkipWithError("the client's run took this process: run the headless cases on their own");
    return false;
}

void BM_StartupLoad(benchmark::State& state) {
    if (!claimHeadless(state)) return;
    engine::markMainThread();
    engine::CCFileUtilsLinux::setBundleRoot(SHELL_BENCH_BUNDLE);
    engine::CCFileUtils::purgeFileUtils();
    ensureHeadlessScene();
    // No account server: the server-list request of init ends without a transfer, so nothing
    // on this machine is contacted.
    accountproto::setSettingReader([](const std::string&) { return std::string(); });
    const std::string bundle = SHELL_BENCH_BUNDLE;
    std::vector<std::string> files = {bundle + "/lang/zh.xml"};
    for (const LoadedTable& table : loadedTables()) files.push_back(bundle + "/config/" + table.file);
    size_t bytes = 0;
    // init is mostly the common sheet (a 1024 x 1024 picture decoded), which is not among the
    // 39 files: its share is reported apart, with the ratio of the rest.
    std::chrono::steady_clock::duration initTime{};
    std::chrono::steady_clock::duration filesTime{};
    runAgainstBaseline(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            LangMgr::getInstance()->loadLangFile();
            const auto t1 = std::chrono::steady_clock::now();
            GameManager::getInstance()->init();
            const auto t2 = std::chrono::steady_clock::now();
            GameManager::getInstance()->loadAllConfig();
            const auto t3 = std::chrono::steady_clock::now();
            initTime += t2 - t1;
            filesTime += (t1 - t0) + (t3 - t2);
        },
        [&] {
            for (const std::string& file : files) {
                const std::string data = readWhole(file);
                bytes += data.size();
                benchmark::DoNotOptimize(data.data());
            }
        });
    const double baselineUs = state.counters["baseline_us"];
    state.counters["init_us"] = std::chrono::duration<double, std::micro>(initTime).count();
    if (baselineUs > 0) {
        state.counters["ratio_files"] = std::chrono::duration<double, std::micro>(filesTime).count() / baselineUs;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtilsLinux::setBundleRoot("");
}
BENCHMARK(BM_StartupLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SendCommand(benchmark::State& state) {
    if (!claimHeadless(state)) return;
    engine::markMainThread();
    ensureHeadlessScene();
    initGoogleProtoTypeNames();
    netloop::FakeGameServer server;
    GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    GameManager* manager = GameManager::getInstance();
    if (manager->getUserController() == nullptr) manager->createControllers();
    manager->connect("bench", "token");
    std::unique_ptr<netloop::Peer> peer = server.accept(10000);
    if (!peer) {
        state.SkipWithError("no connection");
        return;
    }
    // The login goes out once "connected" is posted.
    while (!GameInfo::getInstance()->isLoginSent()) {
        MessageHandler::getInstance()->update(1.0f / 30);
        std::this_thread::yield();
    }
    // The server reads everything, so the send buffer never fills.
    std::atomic<bool> reading{true};
    std::atomic<long> frames{0};
    std::thread reader([&] {
        std::string body;
        while (reading.load()) {
            if (peer->readClientFrame(&body, 100)) ++frames;
        }
    });
    const char* const command = "AttackLevel 50001";
    runAgainstBaseline(
        state, [&] { manager->sendCommand(command, false); },
        [&] { manager->getSocket()->sendCommand(command, false, false); });
    manager->closeSocket();
    reading = false;
    reader.join();
    state.counters["frames_read"] = static_cast<double>(frames.load());
}
BENCHMARK(BM_SendCommand)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
