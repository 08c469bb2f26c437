#pragma once
// The fixture of the connection and lifecycle tests: a loopback server, the event pump and
// the per-test environment, with GameInfo's default server pointed at the loopback port.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/platform/CCUserDefault.h"
#include "tests/support/net/NetTestSupport.h"
#include "tools/netdemo/Loopback.h"

namespace nettest {

class NetFixture : public testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        initGoogleProtoTypeNames();
        env.reset(new NetEnvironment(adjustConfig()));
        engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
        GameInfo::getInstance()->setDefaultServerAddress("127.0.0.1");
        retireConnectionGeneration(currentConnectionGeneration());
        while (MessageHandler::getInstance()->queuedCount() > 0) pump.step();
        pump.clear();
    }
    void TearDown() override {
        socket.reset();
        env.reset();
    }
    virtual std::function<void(NetConfig&)> adjustConfig() { return nullptr; }

    // A Socket aimed at 127.0.0.1:`port`, connecting on its thread.
    Socket& connectTo(int port) {
        GameInfo::getInstance()->setDefaultServerPort(port);
        socket.reset(new Socket());
        EXPECT_TRUE(socket->startConnect());
        return *socket;
    }

    std::string receiveLog() const { return env->readLog(Socket::kReceiveLogFile); }
    std::string connectLog() const { return env->readLog(Socket::kConnectLogFile); }

    std::unique_ptr<NetEnvironment> env;
    EventPump pump;
    std::unique_ptr<Socket> socket;
};

}  // namespace nettest
