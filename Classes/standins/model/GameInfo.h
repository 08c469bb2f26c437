#pragma once
// Stand-in for the player model's state record: only what the game connection uses.
// The real class replaces this header and keeps: setSequence stores nothing, serverId
// exists, the login mark is atomic.
#include <atomic>
#include <string>

#include "engine/base/CCObject.h"

namespace engine {
class CCNode;
}

class GameInfo : public engine::CCObject {
public:
    // Main thread: made on first use, never destroyed.
    static GameInfo* getInstance();

    virtual std::string getDefaultServerAddress() const { return m_defaultAddress; }
    virtual void setDefaultServerAddress(const std::string& address) { m_defaultAddress = address; }
    virtual int getDefaultServerPort() const { return m_defaultPort; }
    virtual void setDefaultServerPort(int port) { m_defaultPort = port; }

    // Always -1: the setter stores nothing.
    virtual int getSequence() const { return -1; }
    virtual void setSequence(int) {}

    // Whether the login command went out on the current connection; read on any thread.
    bool isLoginSent() const { return m_loginSent.load(std::memory_order_acquire); }
    void setLoginSent(bool sent) { m_loginSent.store(sent, std::memory_order_release); }

    const std::string& getLastCommand() const { return m_lastCommand; }
    void setLastCommand(const std::string& command) { m_lastCommand = command; }

    engine::CCNode* getRootNode() const { return m_rootNode; }
    void setRootNode(engine::CCNode* node) { m_rootNode = node; }

    // Id of the game server chosen in the server list (written on the main thread).
    std::string serverId;

private:
    GameInfo() = default;

    std::string m_defaultAddress = "127.0.0.1";
    int m_defaultPort = 2346;
    std::atomic<bool> m_loginSent{false};
    std::string m_lastCommand;
    engine::CCNode* m_rootNode = nullptr;
};
