// The game connection's costs: cutting frames out of a buffer against a plain copy, the real
// receive thread on loopback against bare exact-size reads, and one dispatch.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchRatio.h"
#include "Classes/framework/net/FrameReader.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/net/Socket.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "tools/netdemo/Loopback.h"
#include "tools/netdemo/MemoryStream.h"

namespace {

std::string frames(int bodySize, size_t total) {
    std::string out;
    const std::string body(static_cast<size_t>(bodySize), 'b');
    while (out.size() < total) out += netloop::serverFrame(1, 0, body);
    return out;
}

class CountingSink : public FrameSink {
public:
    bool shouldStop() override { return false; }
    void handOver(const char*, char* data, int, int, int) override {
        delete[] data;
        ++count;
    }
    void lostConnection(const char*) override {}
    int64_t count = 0;
};

// The engine log written to a file, as a player's log is when standard output goes to one:
// every line is one buffered fwrite.  Installed for the decoding benchmark only.
class FileLogSink : public engine::LogSink {
public:
    FileLogSink() : m_file(std::tmpfile()), m_previous(engine::setLogSink(this)) {}
    ~FileLogSink() override {
        engine::setLogSink(m_previous);
        if (m_file != nullptr) std::fclose(m_file);
    }
    void write(const char* line, size_t length) override {
        if (m_file == nullptr) return;
        // Start the file over now and then, so a long run does not fill the disk.
        m_written += length;
        if (m_written > (64u << 20)) {
            std::rewind(m_file);
            m_written = length;
        }
        std::fwrite(line, 1, length, m_file);
    }

private:
    std::FILE* m_file;
    engine::LogSink* m_previous;
    size_t m_written = 0;
};

void BM_CopyBaseline(benchmark::State& state) {
    const std::string stream = frames(static_cast<int>(state.range(0)), 4 << 20);
    std::string copy(stream.size(), '\0');
    for (auto _ : state) {
        std::memcpy(&copy[0], stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_CopyBaseline)->Arg(64)->Arg(1024)->Arg(65536);

// The ratio counter is decode time over copy time, both in the same iteration.  The source
// is made once: its own copy of the stream is set-up, not decoding.
void BM_DecodeFrames(benchmark::State& state) {
    initGoogleProtoTypeNames();
    FileLogSink logToFile;
    const std::string stream = frames(static_cast<int>(state.range(0)), 4 << 20);
    std::string copy(stream.size(), '\0');
    netloop::MemoryByteSource source(stream, 0, netloop::MemoryByteSource::Ending::EndOfStream);
    runAgainstBaseline(
        state,
        [&] {
            source.rewind();
            CountingSink sink;
            runReceiveLoop(source, sink);
            benchmark::DoNotOptimize(sink.count);
        },
        [&] {
            std::memcpy(&copy[0], stream.data(), stream.size());
            benchmark::DoNotOptimize(copy.data());
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeFrames)->Arg(64)->Arg(1024)->Arg(65536)->UseManualTime();

constexpr int kLoopbackFrames = 2000;

void bareRead(const std::string& burst, int bodySize, int count) {
    {
        int pair[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
        std::thread writer([&] {
            size_t off = 0;
            while (off < burst.size()) off += static_cast<size_t>(write(pair[0], burst.data() + off, burst.size() - off));
        });
        std::string buffer(static_cast<size_t>(bodySize) + 20, '\0');
        for (int i = 0; i < count; ++i) {
            for (size_t want : {size_t(20), static_cast<size_t>(bodySize)}) {
                size_t got = 0;
                while (got < want) got += static_cast<size_t>(read(pair[1], &buffer[got], want - got));
            }
        }
        writer.join();
        close(pair[0]);
        close(pair[1]);
    }
}

void BM_LoopbackBareRead(benchmark::State& state) {
    const int bodySize = static_cast<int>(state.range(0));
    const std::string burst = frames(bodySize, static_cast<size_t>(kLoopbackFrames) * (20 + bodySize));
    const int count = static_cast<int>(burst.size() / (20 + static_cast<size_t>(bodySize)));
    for (auto _ : state) bareRead(burst, bodySize, count);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_LoopbackBareRead)->Arg(1024)->UseRealTime();

void BM_LoopbackReceive(benchmark::State& state) {
    engine::markMainThread();
    initGoogleProtoTypeNames();
    const int bodySize = static_cast<int>(state.range(0));
    const std::string burst = frames(bodySize, static_cast<size_t>(kLoopbackFrames) * (20 + bodySize));
    const int count = static_cast<int>(burst.size() / (20 + static_cast<size_t>(bodySize)));
    MessageHandler* handler = MessageHandler::getInstance();
    // Ratio: a whole session (connect, receive thread, close) over the same bytes read bare.
    netloop::FakeGameServer server;
    runAgainstBaseline(
        state,
        [&] {
            Socket socket("127.0.0.1", std::to_string(server.port()));
            socket.connectServer();
            auto peer = server.accept(5000);
            peer->send(burst);
            // The reader queues every frame; wait for all of them, then drop them unposted.
            while (handler->queuedCount() < static_cast<size_t>(count)) std::this_thread::yield();
            socket.close();
            while (handler->queuedCount() > 0) handler->update(0);
        },
        [&] { bareRead(burst, bodySize, count); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_LoopbackReceive)->Arg(1024)->UseManualTime();

// One frame's dispatch, the end-of-frame pool drain included: the post's autoreleased
// observer snapshot would otherwise pile up over the run and be measured instead.
void BM_DispatchOne(benchmark::State& state) {
    engine::markMainThread();
    initGoogleProtoTypeNames();
    MessageHandler* handler = MessageHandler::getInstance();
    engine::CCPoolManager* pools = engine::CCPoolManager::sharedPoolManager();
    for (auto _ : state) {
        Msg* msg = new Msg();
        msg->name = "ItemGet";
        handler->pushMsg(msg);
        msg->release();
        handler->update(0);
        pools->pop();
    }
}
BENCHMARK(BM_DispatchOne);

}  // namespace
