#pragma once
// Helpers of the hand-checked golden body tests.
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "Classes/main/protocol/ProtocolSupport.h"

namespace q7prototest {

// The body parsed into `message` through the client's parse entry point.
q7proto::ParseResult parseInto(const std::string& body, google::protobuf::MessageLite* message);
// The "0A 01 FF" form of the message's (possibly partial) encoding.
std::string serialized(const google::protobuf::MessageLite& message);
// The top-level fields of a well-formed body, each as (number, its bytes with the key).  A
// key of an unknown wire type ends the list.
std::vector<std::pair<int, std::string>> topLevelFields(const std::string& body);
// The field numbers of the top-level keys of a body, in order.
std::vector<int> keyNumbers(const std::string& body);

}  // namespace q7prototest
