// A reviewed text Login, encoded by protoc at build time, equals the same Login built here.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace qp = ::Q7::Protocol;

// Compares in both directions: the built message must serialize to the fixture's bytes, and those
// bytes must parse back. A change to the text Login therefore needs the same change here.
TEST(ProtoFixture, TextLoginEqualsTheBuiltLogin) {
    const std::string encoded = enginetest::readFile(enginetest::generatedPath("proto/login.bin"));
    ASSERT_FALSE(encoded.empty());

    qp::Login built;
    built.set_label(7);
    qp::CharacterInfo* c = built.mutable_character();
    c->set_id(10001);
    c->set_name("Kelvoran");
    c->set_level(12);
    c->set_dollar(300);
    c->set_horseinterferecount(3);
    c->set_horsegeniusinterferecount(4);
    // Repeated entries are written one by one, false ones included, so their number and order
    // affect the bytes.
    c->add_activityopening(false);
    c->add_activityopening(false);
    c->add_activityopening(true);
    c->mutable_routineactivitystatus()->set_peachdoubled(true);
    // An explicit false still sets presence and is written. Dropping the call would shorten the
    // output and break the comparison.
    c->mutable_routineactivitystatus()->set_arenascoretripled(false);
    c->mutable_routineactivitystatus()->set_robberytripled(true);
    c->set_sectjob("elder");
    // The zero value is set on purpose, and has_error() below checks that its presence survives
    // the encoding.
    built.set_error(qp::LOGIN_ERROR_NONE);
    built.set_needshowguide(true);

    std::string expected;
    ASSERT_TRUE(q7proto::serialize(built, &expected));
    EXPECT_EQ(encoded, expected);

    qp::Login parsed;
    ASSERT_EQ(q7proto::parse(encoded.data(), encoded.size(), &parsed), q7proto::ParseResult::Ok);
    EXPECT_EQ(parsed.character().sectjob(), "elder");
    EXPECT_TRUE(parsed.has_error());
}

}  // namespace
