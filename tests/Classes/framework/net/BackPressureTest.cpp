// A peer that sends faster than the main thread posts: the receive thread stops reading at the
// queue's caps, nothing is lost, and closing still ends the reader promptly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/Classes/framework/net/NetFixture.h"

namespace {

using netloop::Peer;
using netloop::serverFrame;

class BackPressure : public nettest::NetFixture {
protected:
    void TearDown() override {
        handler()->setQueueCaps(0, 0);
        NetFixture::TearDown();
    }

    // Starts a server that sends `count` frames of number 1 ("CharacterLogin") whose bodies
    // are their index followed by `padding` bytes, as fast as the client takes them.
    void flood(int count, size_t padding) {
        script.then([count, padding](Peer& peer) {
            for (int i = 0; i < count; ++i) {
                if (!peer.send(serverFrame(1, i, std::to_string(i) + ":" + std::string(padding, 'x')))) return;
            }
        });
        script.start(server);
        connectTo(server.port());
        ASSERT_TRUE(pump.waitFor("connected", 10000));
    }

    // Waits (without posting) until `full` holds, then a while longer: the reader must have
    // stopped, so the queue stays where it is.
    void expectReaderStopsAt(const std::function<bool()>& full) {
        const int64_t deadline = nettest::nowMs() + 20000;
        while (!full() && nettest::nowMs() < deadline) netloop::sleepMs(5);
        ASSERT_TRUE(full());
        const size_t records = handler()->queuedCount();
        const size_t bytes = handler()->queuedBodyBytes();
        netloop::sleepMs(300);
        EXPECT_EQ(handler()->queuedCount(), records);
        EXPECT_EQ(handler()->queuedBodyBytes(), bytes);
    }

    // Posts until `count` records arrived, checking the caps after every post; then checks
    // that every record came, in order, with its whole body.
    void drainAndCheck(int count, size_t padding, size_t byteCap = MessageHandler::kMaxQueuedBodyBytes) {
        size_t mostRecords = 0;
        size_t mostBytes = 0;
        const int64_t deadline = nettest::nowMs() + 60000;
        // "connected" came first.
        while (pump.posted().size() < static_cast<size_t>(count) + 1 && nettest::nowMs() < deadline) {
            pump.step();
            mostRecords = std::max(mostRecords, handler()->queuedCount());
            mostBytes = std::max(mostBytes, handler()->queuedBodyBytes());
        }
        EXPECT_LE(mostRecords, MessageHandler::kMaxQueuedRecords + 1);
        EXPECT_LE(mostBytes, byteCap + padding + 16);
        ASSERT_EQ(pump.count("CharacterLogin"), static_cast<size_t>(count));
        int index = 0;
        for (const nettest::Posted& p : pump.posted()) {
            if (p.name != "CharacterLogin") continue;
            const std::string expected = std::to_string(index++) + ":";
            ASSERT_EQ(p.body.compare(0, expected.size(), expected), 0) << "record " << index - 1;
            ASSERT_EQ(p.body.size(), expected.size() + padding);
        }
    }

    static MessageHandler* handler() { return MessageHandler::getInstance(); }

    netloop::FakeGameServer server;
    netloop::Script script;
};

TEST_F(BackPressure, AFloodOfSmallFramesStopsAtTheRecordCapAndLosesNothing) {
    const int count = static_cast<int>(MessageHandler::kMaxQueuedRecords) + 2000;
    flood(count, 0);
    expectReaderStopsAt([] { return handler()->queuedCount() > MessageHandler::kMaxQueuedRecords; });
    EXPECT_EQ(handler()->queuedCount(), MessageHandler::kMaxQueuedRecords + 1);
    drainAndCheck(count, 0);
    script.finish();
}

TEST_F(BackPressure, AFloodOfLargeFramesStopsAtTheByteCapAndLosesNothing) {
    // The byte cap lowered to 4 MiB, so the test moves a few megabytes instead of 64.
    constexpr size_t cap = 4u << 20;
    handler()->setQueueCaps(0, cap);
    const size_t padding = 256u << 10;
    const int count = static_cast<int>(cap / padding) + 4;
    flood(count, padding);
    expectReaderStopsAt([] { return handler()->queuedBodyBytes() > cap; });
    EXPECT_LT(handler()->queuedCount(), MessageHandler::kMaxQueuedRecords);
    EXPECT_LE(handler()->queuedBodyBytes(), cap + padding + 16);
    drainAndCheck(count, padding, cap);
    script.finish();
}

TEST_F(BackPressure, CloseWhileTheReaderWaitsForRoomIsQuick) {
    flood(static_cast<int>(MessageHandler::kMaxQueuedRecords) + 2000, 0);
    expectReaderStopsAt([] { return handler()->queuedCount() > MessageHandler::kMaxQueuedRecords; });
    const int64_t start = nettest::nowMs();
    socket->close();
    // A reader left waiting for room would never end: any time far below the case's time-out
    // is the close's own, however loaded the machine.
    EXPECT_LT(nettest::nowMs() - start, 20000);
    // The records of the closed connection are dropped, not posted.
    pump.step();
    EXPECT_EQ(handler()->queuedCount(), 0u);
    EXPECT_EQ(pump.count("CharacterLogin"), 0u);
    script.finish();
}

}  // namespace
