#pragma once
// What the director's purge saw of the game connection: whether its reader thread had ended
// (the thread says so itself, through the connection's thread starter) and whether the
// manager's socket was gone.  A purge function of a rank nothing else in the process
// registered records it.
#include <atomic>
#include <functional>
#include <thread>

#include "Classes/framework/net/NetConfig.h"
#include "Classes/main/manager/GameManager.h"
#include "engine/base/PurgeRegistry.h"

namespace shelltest {

class ShutdownWatch {
public:
    // Installs `config` with the thread starter (before any Socket exists) and the purge probe.
    explicit ShutdownWatch(NetConfig config = NetConfig()) {
        readerEnded() = false;
        purgeRan() = false;
        config.threadStarter = [](std::function<void()> body, std::thread* out) {
            if (out == nullptr) {
                std::thread(std::move(body)).detach();
            } else {
                *out = std::thread([body = std::move(body)] {
                    body();
                    readerEnded() = true;
                });
            }
            return true;
        };
        setNetConfig(config);
        const engine::PurgeRank ranks[] = {engine::PurgeRank::BitmapFontConfigurations,
                                           engine::PurgeRank::PrimitiveDrawing, engine::PurgeRank::AnimationCache,
                                           engine::PurgeRank::SpriteFrameCache, engine::PurgeRank::TextureCache};
        for (engine::PurgeRank rank : ranks) {
            if (engine::registerPurge(rank, &probe)) {
                rank_ = rank;
                registered_ = true;
                return;
            }
        }
    }
    ~ShutdownWatch() {
        if (registered_) engine::unregisterPurgeForTesting(rank_);
        setNetConfig(NetConfig());
    }
    ShutdownWatch(const ShutdownWatch&) = delete;
    ShutdownWatch& operator=(const ShutdownWatch&) = delete;

    bool registered() const { return registered_; }
    static bool readerHasEnded() { return readerEnded(); }
    // Forgets the readers that ended so far (a run with several connections watches its last).
    static void forgetEndedReaders() { readerEnded() = false; }
    static bool purgeHasRun() { return purgeRan(); }
    static bool readerEndedAtPurge() { return readerEndedAtPurgeFlag(); }
    static bool socketGoneAtPurge() { return socketGoneAtPurgeFlag(); }

private:
    static std::atomic<bool>& readerEnded() {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static bool& purgeRan() {
        static bool flag = false;
        return flag;
    }
    static bool& readerEndedAtPurgeFlag() {
        static bool flag = false;
        return flag;
    }
    static bool& socketGoneAtPurgeFlag() {
        static bool flag = false;
        return flag;
    }
    static void probe() {
        purgeRan() = true;
        readerEndedAtPurgeFlag() = readerEnded().load();
        socketGoneAtPurgeFlag() = GameManager::getInstance()->getSocket() == nullptr;
    }

    engine::PurgeRank rank_ = engine::PurgeRank::Count;
    bool registered_ = false;
};

}  // namespace shelltest
