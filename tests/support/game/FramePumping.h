#pragma once
// Waiting for the loopback game server while frames keep running: the client connects, sends
// and delivers on the frames it is given, so a test steps zero-time frames while it waits.
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/FrameHarness.h"
#include "tools/netdemo/Loopback.h"

namespace gametest {

// Zero-time frames until `done` holds.  What it waits for comes from another thread or process
// after however long the machine's load makes it: the minute's bound only catches what never
// comes.
inline bool pumpUntil(enginetest::FrameHarness& harness, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.step(0);
        netloop::sleepMs(5);
    }
    return true;
}

// The next client frame of `peer`, pumping frames until its first byte is there; then the
// whole frame with a generous deadline, so a slow machine never splits one.
inline bool readFramePumping(enginetest::FrameHarness& harness, netloop::Peer& peer, std::string* body) {
    const bool arrived = pumpUntil(harness, [&] {
        pollfd p{peer.fd(), POLLIN, 0};
        return ::poll(&p, 1, 5) > 0;
    });
    return arrived && peer.readClientFrame(body, 10000);
}

// The next connection, pumping frames while the client makes it.
inline std::unique_ptr<netloop::Peer> acceptPumping(enginetest::FrameHarness& harness,
                                                    netloop::FakeGameServer& server) {
    std::unique_ptr<netloop::Peer> peer;
    pumpUntil(harness, [&] {
        peer = server.accept(5);
        return peer != nullptr;
    });
    return peer;
}

}  // namespace gametest
