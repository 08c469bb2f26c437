// The messages the game copies whole (ranking rows, the treasure bowl, the achievement states,
// the award and shop lists): a copy holds every present field and every kept unknown byte of
// its source, owns its own storage, and copying a message onto itself changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/main/protocol/generated_builders.h"
#include "tests/main/protocol/support/RoundTrip.h"
#include "tests/main/protocol/support/Wire.h"

namespace {

namespace qp = ::Q7::Protocol;
namespace gen = ::q7prototest::gen;
using q7prototest::hex;

enum class CopyBy { Construction, CopyFrom };

// The bytes of a message, complete or not, in the "0A 01 FF" form.
std::string bytesOf(const google::protobuf::MessageLite& m) { return hex(m.SerializePartialAsString()); }

// An undeclared field 107 rides along, so the copy must carry the kept bytes as well.
const char* const kUnknownTail = "D8 06 2A";

template <typename M>
void checkCopy(void (*build)(M*, int), CopyBy how) {
    M built;
    build(&built, 0);
    M source;
    const std::string body = built.SerializeAsString() + q7prototest::H(kUnknownTail);
    ASSERT_TRUE(source.ParseFromString(body));
    const std::string before = source.SerializePartialAsString();
    ASSERT_EQ(hex(before), hex(body));

    std::unique_ptr<M> copy;
    if (how == CopyBy::Construction) {
        copy.reset(new M(source));
    } else {
        copy.reset(new M);
        copy->CopyFrom(source);
    }
    EXPECT_EQ(bytesOf(*copy), hex(before));
    EXPECT_EQ(copy->ByteSizeLong(), before.size());

    M assigned;
    assigned = source;
    EXPECT_EQ(bytesOf(assigned), hex(before));

    // Changing the source later leaves the copies as they were.
    source.Clear();
    EXPECT_EQ(source.ByteSizeLong(), 0u);
    EXPECT_EQ(bytesOf(*copy), hex(before));
    EXPECT_EQ(bytesOf(assigned), hex(before));

    // Copying onto itself changes nothing.
    copy->CopyFrom(*copy);
    EXPECT_EQ(bytesOf(*copy), hex(before));
}

struct CopyCase {
    const char* name;
    void (*run)();
};

const CopyCase kCopyCases[] = {
    // Temple ranking rows, the treasure bowl and the collection state, copied by construction;
    // the level-award flags by CopyFrom.
    {"TempleRankData", [] { checkCopy(&gen::build_TempleRankData, CopyBy::Construction); }},
    {"JubaopenStatus", [] { checkCopy(&gen::build_JubaopenStatus, CopyBy::Construction); }},
    {"CollectionAchievementStatus",
     [] { checkCopy(&gen::build_CollectionAchievementStatus, CopyBy::Construction); }},
    {"LevelAchievementStatus", [] { checkCopy(&gen::build_LevelAchievementStatus, CopyBy::CopyFrom); }},
    // Once-top-up state, VIP shop, treasure exchange and gem shop, copied by construction.
    {"GetAllOnceTopUpAwards", [] { checkCopy(&gen::build_GetAllOnceTopUpAwards, CopyBy::Construction); }},
    {"GetVIPShopItems", [] { checkCopy(&gen::build_GetVIPShopItems, CopyBy::Construction); }},
    {"GetTreasureAwardsList", [] { checkCopy(&gen::build_GetTreasureAwardsList, CopyBy::Construction); }},
    {"GemSaleList", [] { checkCopy(&gen::build_GemSaleList, CopyBy::Construction); }},
};

TEST(ProtoCopy, CopiesHoldEverythingAndStandAlone) {
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

}  // namespace
