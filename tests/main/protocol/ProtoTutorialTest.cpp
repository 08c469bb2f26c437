// The companion gain that the new-player guidance builds for itself: every field of the
// companion and of its magic weapon set, serialised through q7proto::serialize.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"

namespace {

namespace qp = ::Q7::Protocol;

TEST(ProtoTutorial, CompanionGainFitsAndParsesBack) {
    const int64_t companionId = 900000000123LL;
    qp::Npc* npc = new qp::Npc;
    npc->set_id(companionId);
    // Two three-byte UTF-8 sequences, escaped so that the bytes do not depend on the encoding of
    // the source.
    npc->set_name("\xE5\xB0\x8F\xE7\x99\xBD");
    npc->set_position(2);
    npc->set_typeid_(10001);
    npc->set_maxhp(1200);
    npc->set_attack(150);
    npc->set_defense(90);
    npc->set_magic(80);
    // Zeros and false values are set explicitly: IsInitialized() looks at the presence of a
    // required field, not at its value.
    npc->set_exp(0);
    npc->set_npcclass(3);
    npc->set_level(1);
    npc->set_nextlevelexp(100);
    npc->set_baseattack(140);
    npc->set_basedefense(85);
    npc->set_basehp(1100);
    npc->set_basemagic(75);
    npc->set_ismain(false);
    npc->set_relation(5);
    npc->set_battlepower(2500);
    npc->set_potential(0);
    npc->set_evolvelevel(0);
    npc->set_inxiulian(false);
    npc->set_inhufa(false);
    npc->set_activatedmifaindex(0);
    npc->set_seq(1);

    qp::Magic* magic = new qp::Magic;
    magic->set_id(900000000456LL);
    magic->set_name("sword");
    magic->set_typeid_(20008);
    magic->set_category(qp::MAGIC_CATEGORY_3);
    magic->set_power(12);
    magic->set_equippart(qp::MAGIC_PART_1);
    magic->set_level(1);
    // Ties the magic weapon to the companion by id; the two messages are siblings in NewNpc, and
    // nothing else links them.
    magic->set_equiptorid(companionId);
    magic->set_battlepower(300);
    magic->set_exp(0);
    magic->set_buffattack(10.0);
    magic->set_buffdefense(0.0);
    magic->set_buffmagic(0.0);
    magic->set_buffhp(0.0);
    magic->set_magicpower(40);
    magic->set_nextlevelexp(100);
    magic->set_seq(1);
    magic->set_satisfied(false);

    qp::NewNpc gained;
    // `gained` takes ownership of both objects and deletes them, so they must come from new and
    // must not be freed here. The raw pointers stay usable while `gained` lives, which the name
    // check at the end relies on.
    gained.set_allocated_thenpc(npc);
    gained.set_allocated_geniusmagic(magic);
    ASSERT_TRUE(gained.IsInitialized());
    EXPECT_EQ(gained.geniusmagic().equiptorid(), gained.thenpc().id());
    EXPECT_EQ(gained.thenpc().position(), 2);

    std::string bytes;
    ASSERT_TRUE(q7proto::serialize(gained, &bytes));
    EXPECT_LT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.size(), gained.ByteSizeLong());

    qp::NewNpc back;
    ASSERT_EQ(q7proto::parse(bytes.data(), bytes.size(), &back), q7proto::ParseResult::Ok);
    // Equal bytes cover every field that was set; the checks after this one read single values
    // back through the getters.
    EXPECT_EQ(back.SerializeAsString(), bytes);
    EXPECT_EQ(back.thenpc().name(), npc->name());
    // Exact comparison works because 10.0 has an exact binary form and the wire carries the
    // double's bits unchanged.
    EXPECT_EQ(back.geniusmagic().buffattack(), 10.0);
}

}  // namespace
