#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/OrderedHashMap.h"

namespace {

using IntMap = engine::OrderedHashMap<intptr_t, int>;
using TextMap = engine::OrderedHashMap<std::string, int>;

template <typename Map>
std::vector<typename Map::Entry const*> entries(const Map& map) {
    std::vector<typename Map::Entry const*> out;
    for (const auto& e : map) out.push_back(&e);
    return out;
}

std::vector<intptr_t> keys(const IntMap& map) {
    std::vector<intptr_t> out;
    for (const auto& e : map) out.push_back(e.key);
    return out;
}

TEST(OrderedHashMap, InsertFindEraseKeepInsertionOrder) {
    IntMap map;
    const intptr_t order[] = {42, 0, -7, 1000, 3};
    for (intptr_t k : order) EXPECT_TRUE(map.insert(k, static_cast<int>(k * 2)).second);
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(keys(map), (std::vector<intptr_t>{42, 0, -7, 1000, 3}));

    ASSERT_NE(map.find(0), nullptr);
    EXPECT_EQ(*map.find(-7), -14);
    EXPECT_EQ(map.find(5), nullptr);

    // A second insert of a key keeps the first value and position.
    auto again = map.insert(0, 99);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->value, 0);

    EXPECT_TRUE(map.erase(-7));
    EXPECT_FALSE(map.erase(-7));
    EXPECT_EQ(keys(map), (std::vector<intptr_t>{42, 0, 1000, 3}));

    // Re-inserting a key (how a replaced value moves its key to the end).
    EXPECT_TRUE(map.erase(42));
    map.insert(42, 1);
    EXPECT_EQ(keys(map), (std::vector<intptr_t>{0, 1000, 3, 42}));
    EXPECT_EQ(map.first()->key, 0);
    EXPECT_EQ(map.last()->key, 42);

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.first(), nullptr);
    EXPECT_EQ(map.find(0), nullptr);
    map.insert(5, 5);
    EXPECT_EQ(keys(map), (std::vector<intptr_t>{5}));
}

TEST(OrderedHashMap, AddressesStayStableAcrossGrowth) {
    TextMap map;
    std::vector<const int*> addresses;
    for (int i = 0; i < 5000; ++i) {
        addresses.push_back(&map.insert("table_" + std::to_string(i), i).first->value);
    }
    for (int i = 0; i < 5000; i += 2) map.erase("table_" + std::to_string(i));
    ASSERT_EQ(map.size(), 2500u);
    for (int i = 1; i < 5000; i += 2) {
        const int* found = map.find("table_" + std::to_string(i));
        ASSERT_EQ(found, addresses[i]) << i;
        EXPECT_EQ(*found, i);
    }
    int expected = 1;
    for (const auto& e : map) {
        EXPECT_EQ(e.value, expected);
        expected += 2;
    }
}

// Pointer keys share their low bits; the bucket mixing must still spread them.
TEST(OrderedHashMap, AlignedPointerKeysAllFound) {
    engine::OrderedHashMap<const void*, int> map;
    std::vector<std::unique_ptr<int64_t[]>> blocks;
    for (int i = 0; i < 2000; ++i) {
        blocks.emplace_back(new int64_t[4]);
        map.insert(blocks.back().get(), i);
    }
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(*map.find(blocks[i].get()), i);
    EXPECT_EQ(map.find(static_cast<const void*>(&map)), nullptr);
}

// Every key lands in one bucket: lookups, erasure from the middle of a chain and growth
// still work.
struct CollidingHash {
    size_t operator()(intptr_t) const { return 7; }
};

TEST(OrderedHashMap, CustomHashWithCollisions) {
    engine::OrderedHashMap<intptr_t, int, CollidingHash> map;
    for (intptr_t k = 0; k < 100; ++k) map.insert(k, static_cast<int>(k));
    for (intptr_t k = 0; k < 100; k += 3) EXPECT_TRUE(map.erase(k));
    for (intptr_t k = 0; k < 100; ++k) {
        const int* v = map.find(k);
        if (k % 3 == 0) {
            EXPECT_EQ(v, nullptr) << k;
        } else {
            ASSERT_NE(v, nullptr) << k;
            EXPECT_EQ(*v, k);
        }
    }
}

// What the body of a walk does to the map, keyed by the key being visited.
struct WalkCase {
    const char* name;
    std::vector<intptr_t> start;
    // Run on each visited key; returns nothing, changes the map.
    void (*body)(IntMap& map, intptr_t visited);
    std::vector<intptr_t> visited;
    std::vector<intptr_t> after;
};

std::ostream& operator<<(std::ostream& os, const WalkCase& c) { return os << c.name; }

class OrderedHashMapWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(OrderedHashMapWalk, ToleratesChanges) {
    const WalkCase& c = GetParam();
    IntMap map;
    for (intptr_t k : c.start) map.insert(k, 0);
    std::vector<intptr_t> visited;
    for (auto w = map.walk(); auto* e = w.next();) {
        visited.push_back(e->key);
        c.body(map, e->key);
    }
    EXPECT_EQ(visited, c.visited);
    EXPECT_EQ(keys(map), c.after);
    EXPECT_EQ(map.size(), c.after.size());
    for (intptr_t k : c.after) EXPECT_NE(map.find(k), nullptr) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrderedHashMapWalk,
    ::testing::Values(
        WalkCase{"erase_current", {1, 2, 3, 4},
                 [](IntMap& m, intptr_t k) { m.erase(k); },
                 {1, 2, 3, 4}, {}},
        WalkCase{"erase_next", {1, 2, 3, 4},
                 [](IntMap& m, intptr_t k) { m.erase(k + 1); },
                 {1, 3}, {1, 3}},
        WalkCase{"erase_previous", {1, 2, 3},
                 [](IntMap& m, intptr_t k) { m.erase(k - 1); },
                 {1, 2, 3}, {3}},
        WalkCase{"erase_last_from_first", {1, 2, 3},
                 [](IntMap& m, intptr_t k) {
                     if (k == 1) m.erase(3);
                 },
                 {1, 2}, {1, 2}},
        WalkCase{"clear_at_first", {1, 2, 3},
                 [](IntMap& m, intptr_t k) {
                     if (k == 1) m.clear();
                 },
                 {1}, {}},
        WalkCase{"replace_moves_to_end", {1, 2, 3},
                 [](IntMap& m, intptr_t k) {
                     if (k == 1 && *m.find(1) == 0) {  // once: the moved entry comes again
                         m.erase(1);
                         m.insert(1, 5);
                     }
                 },
                 {1, 2, 3, 1}, {2, 3, 1}},
        WalkCase{"insert_is_visited", {1, 2},
                 [](IntMap& m, intptr_t k) {
                     if (k < 3) m.insert(k + 10, 0);
                 },
                 {1, 2, 11, 12}, {1, 2, 11, 12}},
        WalkCase{"erase_then_reinsert_current", {1, 2},
                 [](IntMap& m, intptr_t k) {
                     if (k == 2) {
                         m.erase(2);
                         m.insert(3, 0);
                     }
                 },
                 {1, 2, 3}, {1, 3}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(OrderedHashMap, ErasedEntryStaysReadableUntilTheWalkEnds) {
    TextMap map;
    map.insert("a", 1);
    map.insert("b", 2);
    {
        auto w = map.walk();
        auto* a = w.next();
        ASSERT_NE(a, nullptr);
        map.erase("a");
        EXPECT_EQ(a->key, "a");  // still allocated: ASan would flag a freed entry
        EXPECT_EQ(map.size(), 1u);
        EXPECT_EQ(map.find("a"), nullptr);
        {
            // A nested walk sees only live entries and does not free the outer's current.
            auto inner = map.walk();
            auto* b = inner.next();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->key, "b");
            EXPECT_EQ(inner.next(), nullptr);
        }
        EXPECT_EQ(a->value, 1);
        map.eraseEntry(a);  // already erased: nothing happens
        EXPECT_EQ(map.size(), 1u);
        EXPECT_EQ(w.next()->key, "b");
        EXPECT_EQ(w.next(), nullptr);
        EXPECT_EQ(w.next(), nullptr) << "a finished walk stays finished";
    }
    EXPECT_EQ(entries(map).size(), 1u);
}

TEST(OrderedHashMap, BreakingOutOfAWalkEndsIt) {
    IntMap map;
    for (intptr_t k = 0; k < 4; ++k) map.insert(k, 0);
    for (auto w = map.walk(); auto* e = w.next();) {
        map.erase(e->key);
        if (e->key == 1) break;
    }
    EXPECT_EQ(keys(map), (std::vector<intptr_t>{2, 3}));
    // The walk is closed: erasing now frees at once, and a new walk starts from the front.
    map.erase(2);
    std::vector<intptr_t> seen;
    for (auto w = map.walk(); auto* e = w.next();) seen.push_back(e->key);
    EXPECT_EQ(seen, (std::vector<intptr_t>{3}));
}

TEST(OrderedHashMap, ValuesAreDestroyedOnEraseClearAndDestruction) {
    auto counter = std::make_shared<int>(0);
    {
        engine::OrderedHashMap<int, std::shared_ptr<int>> map;
        for (int i = 0; i < 5; ++i) map.insert(i, counter);
        EXPECT_EQ(counter.use_count(), 6);
        map.erase(0);
        EXPECT_EQ(counter.use_count(), 5);
        {
            auto w = map.walk();
            w.next();
            map.erase(1);
            EXPECT_EQ(counter.use_count(), 5) << "kept until the walk ends";
        }
        EXPECT_EQ(counter.use_count(), 4);
        map.clear();
        EXPECT_EQ(counter.use_count(), 1);
        map.insert(9, counter);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

// Keys in small runs share a hash, so slots collide, runs meet and wrap past the end of the
// table, and removal has to close gaps in the middle of a run.
struct ClusteringHash {
    size_t operator()(intptr_t k) const { return static_cast<size_t>(k / 3); }
};

// A long random mix of inserts and erases (with the table growing in between), checked after
// every step against a plain list of the live keys in order.
TEST(OrderedHashMap, RandomInsertsAndErasesMatchAPlainList) {
    for (int hashKind = 0; hashKind < 2; ++hashKind) {
        engine::OrderedHashMap<intptr_t, int, ClusteringHash> clustered;
        IntMap plain;
        std::vector<intptr_t> model;
        uint32_t state = 12345;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        auto check = [&](auto& map, int step) {
            ASSERT_EQ(map.size(), model.size()) << step;
            size_t i = 0;
            for (const auto& e : map) {
                ASSERT_LT(i, model.size()) << step;
                ASSERT_EQ(e.key, model[i]) << step;
                ASSERT_EQ(e.value, static_cast<int>(e.key) * 7) << step;
                ++i;
            }
            for (intptr_t k : model) ASSERT_NE(map.find(k), nullptr) << step << " key " << k;
        };
        auto run = [&](auto& map) {
            for (int step = 0; step < 6000; ++step) {
                // The key range grows over time so the table grows while erasing goes on.
                const intptr_t k = static_cast<intptr_t>(next() % (60 + step / 10));
                const bool present = std::find(model.begin(), model.end(), k) != model.end();
                if (next() % 3 != 0) {
                    EXPECT_EQ(map.insert(k, static_cast<int>(k) * 7).second, !present) << step;
                    if (!present) model.push_back(k);
                } else {
                    EXPECT_EQ(map.erase(k), present) << step;
                    if (present) model.erase(std::find(model.begin(), model.end(), k));
                }
                if (map.find(k + 1000000) != nullptr) ADD_FAILURE() << "absent key found";
                if (step % 97 == 0) check(map, step);
            }
            check(map, -1);
        };
        if (hashKind == 0) {
            run(clustered);
        } else {
            run(plain);
        }
        model.clear();
    }
}

}  // namespace
