// controller-replay --data DIR SCRIPT [--expect FILE] [--loopback]
//
// Replays server messages into the real controllers and prints what a player would have got:
// one line per screen notification ("post <name> <payload>"), then the final model digest
// ("key=value" lines).  SCRIPT holds one "<message name> <body file>" a line (blank lines and
// lines starting with "#" are skipped); a relative body file is looked up in
// controller-replay-bodies/ beside the program.  A line "sent <command>" counts the command as
// sent and waiting for its answer (a battle is shown only for an attack that waits) before any
// message comes.  DIR is loaded as start-up loads the bundle.
//
// Without --loopback each line goes through the real dispatcher.  With --loopback an
// in-process game server sends each line as a frame under the message's protocol number, the
// client connects to it through the game manager, and the main loop steps the dispatcher
// until every frame was posted.  Both print the same text.
//
// Exit status: 0 done (and, with --expect, the output equals FILE), 1 a failed run (missing
// file, no game data, a name without a protocol number, a time-out, a mismatch), 2 bad usage.
// Engine log lines go to standard error.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "tools/common/StderrLog.h"
#include "tools/controller-replay/ModelDigest.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/netdemo/Loopback.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLoopbackLimitMs = 10000;

int usage() {
    std::fprintf(stderr, "usage: controller-replay --data DIR SCRIPT [--expect FILE] [--loopback]\n");
    return 2;
}

struct Line {
    std::string name;
    std::string body;
};

bool readFile(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *out = bytes.str();
    return true;
}

fs::path programFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

bool readScript(const fs::path& script, const fs::path& bodies, std::vector<Line>* lines,
                std::vector<std::string>* sent) {
    std::ifstream in(script);
    if (!in) {
        std::fprintf(stderr, "controller-replay: cannot read %s\n", script.c_str());
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::istringstream words(text);
        std::string name, file, extra;
        if (!(words >> name) || name[0] == '#') continue;
        if (name == "sent") {
            std::string command;
            std::getline(words >> std::ws, command);
            if (command.empty()) {
                std::fprintf(stderr, "controller-replay: %s:%d: expected \"sent <command>\"\n",
                             script.c_str(), number);
                return false;
            }
            sent->push_back(command);
            continue;
        }
        if (!(words >> file) || (words >> extra)) {
            std::fprintf(stderr, "controller-replay: %s:%d: expected \"<message name> <body file>\"\n", script.c_str(),
                         number);
            return false;
        }
        const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : bodies / file;
        Line line{name, ""};
        if (!readFile(path, &line.body)) {
            std::fprintf(stderr, "controller-replay: %s:%d: cannot read %s\n", script.c_str(), number, path.c_str());
            return false;
        }
        lines->push_back(std::move(line));
    }
    return true;
}

// The director without a GL context that the overlays and the game manager's timer need.
class HeadlessRun {
public:
    HeadlessRun() {
        engine::CCDirector::sharedDirector()->runWithScene(engine::CCScene::create());
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    ~HeadlessRun() {
        if (engine::CCDirector* d = engine::CCDirector::existingDirector()) {
            d->end();
            d->mainLoop();
        }
        engine::CCDirectorCaller::destroy();
        engine::CCEGLView::purgeSharedOpenGLView();
        engine::EAGLView::destroySharedView();
    }
    void step() {
        m_clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }

private:
    class App : public engine::CCApplication {
    public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    engine::ManualClock m_clock;
    engine::ScopedFrameClock m_scopedClock{&m_clock};
    engine::gl::ScopedRecorder m_gl{engine::gl::ScopedRecorder::Mode::Count};
    App m_app;
};

void dispatchDirect(const std::vector<Line>& lines) {
    for (const Line& line : lines) controllerprobe::dispatch(line.name.c_str(), line.body.data(), line.body.size());
}

int protocolNumber(const std::string& name) {
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].name != nullptr && name == entries[i].name) return entries[i].number;
    }
    return 0;
}

// Counts the posts of the script's names, to know when every frame has come through.
class Arrivals : public engine::CCObject {
public:
    explicit Arrivals(const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (m_names.insert(line.name).second) {
                engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
                    this, callfuncO_selector(Arrivals::onPost), line.name.c_str(), nullptr);
            }
        }
    }
    ~Arrivals() override = default;
    void stop() { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onPost(engine::CCObject*) { ++m_count; }
    size_t count() const { return m_count; }

private:
    std::set<std::string> m_names;
    size_t m_count = 0;
};

void noteSent(const std::vector<std::string>& sent) {
    for (const std::string& command : sent) PendingRequests::noteSent(command);
}

bool dispatchLoopback(const std::vector<Line>& lines, const std::vector<std::string>& sent,
                      HeadlessRun& run) {
    std::string frames;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = protocolNumber(lines[i].name);
        if (number == 0) {
            std::fprintf(stderr, "controller-replay: \"%s\" has no protocol number\n", lines[i].name.c_str());
            return false;
        }
        frames += netloop::serverFrame(number, static_cast<int>(i + 1), lines[i].body);
    }
    netloop::FakeGameServer server;
    std::atomic<bool> loginRead{false};
    netloop::Script script;
    script.then([&](netloop::Peer& peer) {
        std::string login;
        if (!peer.readClientFrame(&login, kLoopbackLimitMs)) return;
        loginRead = true;
        peer.send(frames);
    });
    script.start(server, kLoopbackLimitMs);

    auto* arrivals = new Arrivals(lines);
    GameInfo* info = GameInfo::getInstance();
    info->setDefaultServerAddress("127.0.0.1");
    info->setDefaultServerPort(server.port());
    GameManager::getInstance()->connect("replay", "replay");
    noteSent(sent);  // after the connect, which forgets the commands of an earlier connection
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLoopbackLimitMs);
    bool done = false;
    while (std::chrono::steady_clock::now() < deadline) {
        MessageHandler::getInstance()->update(1.0f / 30);
        run.step();
        if (arrivals->count() >= lines.size()) {
            done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    arrivals->stop();
    arrivals->release();
    GameManager::getInstance()->closeSocket();
    script.finish();
    if (!done) {
        std::fprintf(stderr, "controller-replay: %s within %d ms\n",
                     loginRead ? "not every frame was posted" : "the client did not log in", kLoopbackLimitMs);
    }
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, script, expect;
    bool loopback = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc && data.empty()) {
            data = argv[++i];
        } else if (arg == "--expect" && i + 1 < argc && expect.empty()) {
            expect = argv[++i];
        } else if (arg == "--loopback" && !loopback) {
            loopback = true;
        } else if (arg.rfind("--", 0) == 0 || !script.empty()) {
            return usage();
        } else {
            script = arg;
        }
    }
    if (data.empty() || script.empty()) return usage();
    // The bundle root changes below; every file argument is taken against the working folder.
    std::error_code ec;
    const fs::path dataPath = fs::absolute(data, ec);
    const fs::path scriptPath = fs::absolute(script, ec);
    const fs::path expectPath = expect.empty() ? fs::path() : fs::absolute(expect, ec);

    std::vector<Line> lines;
    std::vector<std::string> sent;
    if (!readScript(scriptPath, programFolder(argv[0]) / "controller-replay-bodies", &lines, &sent)) return 1;
    std::string expected;
    if (!expect.empty() && !readFile(expectPath, &expected)) {
        std::fprintf(stderr, "controller-replay: cannot read %s\n", expectPath.c_str());
        return 1;
    }

    engine::markMainThread();
    engine::CCPoolManager::sharedPoolManager()->push();
    std::string problem;
    if (!controllerprobe::loadGameData(dataPath.string(), &problem)) {
        std::fprintf(stderr, "controller-replay: %s\n", problem.c_str());
        return 1;
    }
    initGoogleProtoTypeNames();
    std::string output;
    bool ran = true;
    {
        HeadlessRun run;
        GameManager::getInstance()->createControllers();
        controllerprobe::PostLog posts;
        if (loopback) {
            ran = dispatchLoopback(lines, sent, run);
        } else {
            noteSent(sent);
            dispatchDirect(lines);
        }
        output = posts.text() + controllerprobe::ModelDigest::take().text();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    if (!ran) return 1;
    if (!expect.empty() && output != expected) {
        std::fprintf(stderr, "controller-replay: the output differs from %s\n", expectPath.c_str());
        return 1;
    }
    return 0;
}
