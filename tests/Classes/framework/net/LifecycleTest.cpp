// Connection lifecycle: close and destruction at every stage, stale attempts, thread and
// descriptor hygiene, secrets, idle cost.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/framework/net/NetFixture.h"
#include "tests/director/DirectorFixture.h"

namespace {

using netloop::Peer;
using netloop::serverFrame;

class Lifecycle : public nettest::NetFixture {};

// Waits until `check` holds, up to `ms`.
bool eventually(const std::function<bool()>& check, int ms) {
    const int64_t deadline = nettest::nowMs() + ms;
    while (!check()) {
        if (nettest::nowMs() > deadline) return false;
        netloop::sleepMs(5);
    }
    return true;
}

TEST_F(Lifecycle, CloseWhileTheReaderBlocksIsQuickAndFinal) {
    netloop::FakeGameServer server;
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    pump.pumpFor(500);  // a silent server: nothing else arrives
    EXPECT_EQ(pump.names(), std::vector<std::string>{"connected"});
    enginetest::LogCapture log;
    const int64_t start = nettest::nowMs();
    socket->close();
    // A close that waited for the silent server would never end: any time far below the
    // case's time-out is the close's own, however loaded the machine.
    EXPECT_LT(nettest::nowMs() - start, 20000);
    peer->send(serverFrame(1, 0, "late"));
    peer->closeReset();
    pump.pumpFor(100);
    EXPECT_EQ(pump.names(), std::vector<std::string>{"connected"});
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(receiveLog(), "");
}

TEST_F(Lifecycle, CloseDuringAHangingConnectIsQuick) {
    // A minute's connect time-out: a close that waited for it stands out from a close on a
    // loaded machine, which never takes the 20 s bound below.
    env->config().connectTimeoutMs = 60000;
    env->apply();
    netloop::FakeGameServer::Options options;
    options.fullBacklog = true;
    netloop::FakeGameServer server(options);
    connectTo(server.port());
    netloop::sleepMs(100);
    enginetest::LogCapture log;
    const int64_t start = nettest::nowMs();
    socket->close();
    EXPECT_LT(nettest::nowMs() - start, 20000) << "the close waited for the connect's time-out";
    pump.pumpFor(200);
    EXPECT_TRUE(pump.names().empty());
    EXPECT_FALSE(log.contains("Socket Exception"));
    EXPECT_EQ(connectLog(), "");
}

TEST_F(Lifecycle, OlderAttemptsFramesAreNeverPosted) {
    netloop::FakeGameServer server;
    GameInfo::getInstance()->setDefaultServerPort(server.port());
    Socket a;
    ASSERT_TRUE(a.startConnect());
    auto peerA = server.accept(10000);
    ASSERT_TRUE(peerA);
    ASSERT_TRUE(eventually([&] { return a.connectState() == 1; }, 10000));
    Socket b;  // the newer attempt: A is stale from here on
    ASSERT_TRUE(b.startConnect());
    auto peerB = server.accept(10000);
    ASSERT_TRUE(peerB);
    peerA->send(serverFrame(1, 0, "from A"));
    peerB->send(serverFrame(2, 0, "from B"));
    ASSERT_TRUE(pump.waitFor("CharacterInfo", 10000));
    pump.pumpFor(100);
    for (const nettest::Posted& p : pump.posted()) {
        EXPECT_EQ(p.generation, b.generation()) << p.name;
        EXPECT_NE(p.name, "CharacterLogin");
    }
    b.close();
    a.close();
}

// Checked at the queue, before the handler's drop rule could hide anything: once superseded,
// a reader neither queues frames nor reports its connection's end.
TEST_F(Lifecycle, ASupersededReaderStopsSilently) {
    netloop::FakeGameServer server;
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    ASSERT_EQ(MessageHandler::getInstance()->queuedCount(), 0u);
    Socket newer;  // a newer attempt, not connected: the first is stale from here on
    enginetest::LogCapture log;
    peer->send(serverFrame(1, 0, "late"));
    peer->closeReset();
    netloop::sleepMs(500);
    EXPECT_EQ(MessageHandler::getInstance()->queuedCount(), 0u);
    EXPECT_EQ(receiveLog(), "");
    EXPECT_FALSE(log.contains("recvDatas Error"));
    socket->close();
    EXPECT_EQ(MessageHandler::getInstance()->queuedCount(), 0u);
}

TEST_F(Lifecycle, FailureFilesAppendPrivatelyAndRotate) {
    const std::string line = "7  9:5:3 SocketException : one\n\n";
    const std::string receivePath = env->logFile(Socket::kReceiveLogFile);
    ASSERT_TRUE(enginetest::writeFile(receivePath, "earlier\n"));
    appendExceptionLine(Socket::kReceiveLogFile, "SocketException : ", "one\n");
    appendExceptionLine(Socket::kReceiveLogFile, "SocketException : ", "one\n");
    EXPECT_EQ(receiveLog(), "earlier\n" + line + line);

    // Made private; past 1 MiB the file moves to ".old" and a new one starts.
    const std::string connectPath = env->logFile(Socket::kConnectLogFile);
    appendExceptionLine(Socket::kConnectLogFile, "SocketException : ", "one\n");
    struct stat info;
    ASSERT_EQ(stat(connectPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(truncate(connectPath.c_str(), 1024 * 1024 + 1), 0);
    appendExceptionLine(Socket::kConnectLogFile, "SocketException : ", "one\n");
    EXPECT_EQ(connectLog(), line);
    ASSERT_EQ(stat((connectPath + ".old").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 1024 * 1024 + 1);

    // A link in the file's place is not followed.
    const std::string target = env->folder() + "/elsewhere";
    ASSERT_TRUE(enginetest::writeFile(target, "kept\n"));
    ASSERT_EQ(::unlink(receivePath.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), receivePath.c_str()), 0);
    appendExceptionLine(Socket::kReceiveLogFile, "SocketException : ", "one\n");
    EXPECT_EQ(enginetest::readFile(target), "kept\n");
}

class Closer : public engine::CCObject {
public:
    void onConnected(engine::CCObject*) {
        if (socket != nullptr && socket->get() != nullptr) {
            (*socket)->close();
            socket->reset();
        }
        done = true;
    }
    std::unique_ptr<Socket>* socket = nullptr;
    bool done = false;
};

TEST_F(Lifecycle, CloseAndDestroyInsideAnObserver) {
    netloop::FakeGameServer server;
    Closer closer;
    closer.socket = &socket;
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &closer, callfuncO_selector(Closer::onConnected), "CharacterLogin", nullptr);
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    peer->send(serverFrame(1, 0, "x") + serverFrame(1, 0, "y"));
    const bool done = pump.pumpUntil([&] { return closer.done; }, 10000);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&closer);
    ASSERT_TRUE(done);
    EXPECT_EQ(socket, nullptr);
    pump.pumpFor(50);
    EXPECT_EQ(pump.count("CharacterLogin"), 1u);
}

TEST_F(Lifecycle, ConnectCloseCyclesLeaveNoThreadsOrDescriptors) {
    netloop::FakeGameServer server;
    // Sanitizer run-times start a helper thread at the first thread creation: have it first.
    std::thread([] {}).join();
    const int threads = nettest::threadCount();
    const int descriptors = nettest::descriptorCount();
    for (int i = 0; i < 50; ++i) {
        connectTo(server.port());
        auto peer = server.accept(10000);
        ASSERT_TRUE(peer);
        if (i % 2 == 0) {
            ASSERT_TRUE(eventually([&] { return socket->connectState() == 1; }, 10000));
        }
        socket->close();
        socket.reset();
    }
    pump.pumpFor(10);
    EXPECT_TRUE(eventually([&] { return nettest::threadCount() == threads; }, 30000)) << nettest::threadCount() << " vs " << threads;
    EXPECT_TRUE(eventually([&] { return nettest::descriptorCount() == descriptors; }, 30000))
        << nettest::descriptorCount() << " vs " << descriptors;
}

TEST_F(Lifecycle, DestructionAndRepeatedCloseAreSafe) {
    netloop::FakeGameServer server;
    const int descriptors = nettest::descriptorCount();
    {
        connectTo(server.port());
        auto peer = server.accept(10000);
        ASSERT_TRUE(eventually([&] { return socket->connectState() == 1; }, 10000));
        socket.reset();  // no close(): the destructor closes
    }
    {
        Socket never;  // no connect at all
        never.close();
        never.close();
        EXPECT_EQ(never.connectState(), 0);
    }
    {
        netloop::FakeGameServer::Options refuse;
        refuse.refuse = true;
        netloop::FakeGameServer refusing(refuse);
        GameInfo::getInstance()->setDefaultServerPort(refusing.port());
        Socket failed;
        EXPECT_FALSE(failed.connectServer());
        EXPECT_FALSE(failed.connectServer());  // a second call is refused
        failed.close();
        failed.close();
    }
    EXPECT_TRUE(eventually([&] { return nettest::descriptorCount() == descriptors; }, 30000));
}

TEST_F(Lifecycle, ReaderThatCannotStart) {
    env->config().threadStarter = [](std::function<void()> body, std::thread* out) {
        if (out != nullptr) return false;  // the reader
        std::thread(std::move(body)).detach();
        return true;
    };
    env->apply();
    netloop::FakeGameServer server;
    const int descriptors = nettest::descriptorCount();
    enginetest::LogCapture log;
    connectTo(server.port());
    ASSERT_TRUE(pump.waitFor("connectError", 10000));
    EXPECT_EQ(pump.names(), std::vector<std::string>{"connectError"});
    EXPECT_TRUE(log.contains("创建线程失败"));
    EXPECT_EQ(socket->connectState(), -1);
    socket->close();
    auto peer = server.accept(1000);
    peer.reset();
    EXPECT_TRUE(eventually([&] { return nettest::descriptorCount() == descriptors; }, 30000));
}

TEST_F(Lifecycle, ThePasswordGoesOnlyToTheServer) {
    netloop::FakeGameServer server;
    enginetest::LogCapture log;
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    const std::string login = "{\"cmd\":\"PlatformLogin\",\"password\":\"pw-S3cret\"}";
    socket->sendCommand(login.c_str(), true, false);
    std::string body;
    ASSERT_TRUE(peer->readClientFrame(&body, 5000));
    EXPECT_EQ(body, login);
    peer->closeReset();
    ASSERT_TRUE(pump.waitFor("reconnect", 10000));
    socket->sendCommand(login.c_str(), true, false);  // fails: logged without the text
    socket->close();
    EXPECT_FALSE(log.contains("pw-S3cret"));
    EXPECT_EQ(receiveLog().find("pw-S3cret"), std::string::npos);
    EXPECT_EQ(connectLog().find("pw-S3cret"), std::string::npos);
    EXPECT_EQ(GameInfo::getInstance()->getLastCommand().find("pw-S3cret"), std::string::npos);
}

TEST_F(Lifecycle, IdleReaderCostsNoCpu) {
    netloop::FakeGameServer server;
    std::atomic<pthread_t> readerThread{};
    env->config().threadStarter = [&](std::function<void()> body, std::thread* out) {
        std::thread thread(std::move(body));
        if (out != nullptr) {
            readerThread = thread.native_handle();
            *out = std::move(thread);
        } else {
            thread.detach();
        }
        return true;
    };
    env->apply();
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    clockid_t clock;
    ASSERT_EQ(pthread_getcpuclockid(readerThread.load(), &clock), 0);
    auto cpu = [&] {
        timespec ts;
        clock_gettime(clock, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    };
    netloop::sleepMs(50);
    const int64_t before = cpu();
    netloop::sleepMs(500);
    EXPECT_LT(cpu() - before, 20 * 1000000);
    socket->close();
}

// What the director's purge saw of the connection: a purge function of a free rank records
// whether the reader had ended and how many threads the process had.
std::atomic<bool> g_readerEnded{false};
std::atomic<bool> g_purgeRan{false};
std::atomic<bool> g_readerEndedAtPurge{false};
std::atomic<int> g_threadsAtPurge{-1};

void probePurge() {
    g_purgeRan = true;
    g_readerEndedAtPurge = g_readerEnded.load();
    g_threadsAtPurge = nettest::threadCount();
}

// Holds a purge rank that nothing else registered, for the probe.
class PurgeProbe {
public:
    PurgeProbe() {
        const engine::PurgeRank ranks[] = {engine::PurgeRank::BitmapFontConfigurations,
                                           engine::PurgeRank::PrimitiveDrawing, engine::PurgeRank::AnimationCache,
                                           engine::PurgeRank::SpriteFrameCache, engine::PurgeRank::TextureCache};
        for (engine::PurgeRank rank : ranks) {
            if (engine::registerPurge(rank, &probePurge)) {
                m_rank = rank;
                m_registered = true;
                return;
            }
        }
    }
    ~PurgeProbe() {
        if (m_registered) engine::unregisterPurgeForTesting(m_rank);
    }
    bool registered() const { return m_registered; }

private:
    engine::PurgeRank m_rank = engine::PurgeRank::Count;
    bool m_registered = false;
};

// The program's shutdown with the director running frames: every Socket is closed before
// CCDirector::end, because the purge frees services that a network thread could still read.
class ShutdownOrder : public nettest::NetFixture {
protected:
    std::function<void(NetConfig&)> adjustConfig() override {
        return [](NetConfig& config) {
            config.threadStarter = [](std::function<void()> body, std::thread* out) {
                if (out == nullptr) {
                    std::thread(std::move(body)).detach();
                } else {
                    *out = std::thread([body = std::move(body)] {
                        body();
                        g_readerEnded = true;
                    });
                }
                return true;
            };
        };
    }
    void TearDown() override {
        NetFixture::TearDown();
        if (engine::CCDirector* director = engine::CCDirector::existingDirector()) {
            director->end();
            director->mainLoop();
        }
        engine::CCDirectorCaller::destroy();
    }

    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
    engine::gl::ScopedRecorder gl{engine::gl::ScopedRecorder::Mode::Count};
    directortest::TestApp app;
};

TEST_F(ShutdownOrder, SocketsCloseAndJoinBeforeTheDirectorsPurge) {
    g_readerEnded = false;
    g_purgeRan = false;
    PurgeProbe probe;
    ASSERT_TRUE(probe.registered());
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->runWithScene(engine::CCScene::create());
    director->mainLoop();

    netloop::FakeGameServer server;
    std::thread([] {}).join();  // a sanitizer's helper thread, if any, comes first
    const int baseline = nettest::threadCount();
    connectTo(server.port());
    auto peer = server.accept(10000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(pump.waitFor("connected", 10000));
    // The connect thread has gone; the reader blocks on the silent server.
    ASSERT_TRUE(eventually([&] { return nettest::threadCount() == baseline + 1; }, 30000));
    clock.advance(1.0 / 60);
    director->mainLoop();
    EXPECT_FALSE(g_readerEnded);

    enginetest::LogCapture log;
    MessageHandler* handler = MessageHandler::getInstance();
    const size_t queued = handler->queuedCount();
    socket->close();
    EXPECT_TRUE(g_readerEnded);  // joined inside close()
    EXPECT_TRUE(eventually([&] { return nettest::threadCount() == baseline; }, 30000))
        << nettest::threadCount() << " vs " << baseline;
    EXPECT_TRUE(log.lines().empty());

    director->end();
    director->mainLoop();  // the purge (which logs its objects going); the director is gone
    EXPECT_EQ(engine::CCDirector::existingDirector(), nullptr);
    EXPECT_TRUE(g_purgeRan);
    EXPECT_TRUE(g_readerEndedAtPurge);
    EXPECT_EQ(g_threadsAtPurge, baseline);

    // The server talks and resets after all: nothing of the closed connection follows.
    enginetest::LogCapture late;
    peer->send(serverFrame(1, 0, "late"));
    peer->closeReset();
    netloop::sleepMs(100);
    EXPECT_EQ(handler->queuedCount(), queued);
    EXPECT_TRUE(late.lines().empty());
    EXPECT_EQ(receiveLog(), "");
    EXPECT_EQ(connectLog(), "");
}

}  // namespace
