// Every protocol test runs after q7proto::initialise(), as the client does at start-up.
#include <gtest/gtest.h>

#include "Classes/main/protocol/ProtocolSupport.h"

namespace {

class ProtoEnvironment : public testing::Environment {
public:
    void SetUp() override { q7proto::initialise(); }
};

testing::Environment* const g_protoEnvironment = testing::AddGlobalTestEnvironment(new ProtoEnvironment);

}  // namespace
