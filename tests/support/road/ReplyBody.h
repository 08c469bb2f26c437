#pragma once
// A scripted game server's reply read back as the client reads it: its name, whether it was
// complete, and its body parsed into `Message` (each a test failure when not as expected).
#include <gtest/gtest.h>

#include "tools/account-server/GameScript.h"

namespace roadtest {

template <class Message>
Message parsed(const accountloop::GameReply& reply, const char* name) {
    Message message;
    EXPECT_EQ(reply.name, name);
    EXPECT_TRUE(reply.complete) << name;
    EXPECT_TRUE(message.ParseFromString(reply.body)) << name;
    return message;
}

}  // namespace roadtest
