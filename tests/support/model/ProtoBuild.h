#pragma once
// Builds protocol messages for model tests and passes them through the wire, so a fill reads
// what a handler would: serialise with the checking writer, parse back into a fresh message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"

namespace modeltest {

// `built` as a handler receives it.  A message the writer refuses fails the test and comes
// back empty.
template <typename M>
M received(const M& built) {
    std::string bytes;
    M parsed;
    EXPECT_TRUE(q7proto::serialize(built, &bytes)) << "incomplete " << built.GetTypeName();
    EXPECT_EQ(q7proto::parse(bytes.data(), bytes.size(), &parsed), q7proto::ParseResult::Ok);
    return parsed;
}

// One award of entity type `type` carrying `typeId` × `count` as its shadow entity.
inline Q7::Protocol::Award award(int type, int64_t typeId, int count) {
    Q7::Protocol::Award out;
    out.set_entitytype(static_cast<Q7::Protocol::EntityType>(type));
    out.mutable_shadowentity()->set_typeid_(typeId);
    out.mutable_shadowentity()->set_count(count);
    out.set_preview(false);
    out.set_satisfied(false);
    return out;
}

inline Q7::Protocol::OtherPlayer otherPlayer(int64_t typeId, const std::string& name, int power, int level,
                                             int64_t actorId) {
    Q7::Protocol::OtherPlayer out;
    out.set_actortypeid(typeId);
    out.set_name(name);
    out.set_battlepower(power);
    out.set_level(level);
    out.set_actorid(actorId);
    return out;
}

}  // namespace modeltest
