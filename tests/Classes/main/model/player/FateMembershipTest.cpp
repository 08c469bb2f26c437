// A fate set's membership test: the owned companion ids are compared whole and exactly.
#include <gtest/gtest.h>

#include "Classes/main/manager/TaskRows.h"

namespace {

TEST(FateMembership, OnlyAWholeIdIsOwned) {
    TianyuanCollectData set;
    set.ownedNpcIds = {"10001", "10002", "0", "0", "0", "0", "0", "0"};
    EXPECT_TRUE(set.hasExistNpc("10001"));
    EXPECT_TRUE(set.hasExistNpc("10002"));
    EXPECT_FALSE(set.hasExistNpc("1000")) << "a prefix of an entry";
    EXPECT_FALSE(set.hasExistNpc("100011")) << "an entry is its prefix";
    EXPECT_FALSE(set.hasExistNpc(""));
    EXPECT_FALSE(set.hasExistNpc("10003"));
    set.ownedNpcIds[7] = "10934";
    EXPECT_TRUE(set.hasExistNpc("10934")) << "the eighth place counts";
}

}  // namespace
