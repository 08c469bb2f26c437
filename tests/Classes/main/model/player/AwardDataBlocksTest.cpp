// Display records reuse the blocks of freed ones, per thread: a record starts with its
// defaults whatever its block held, a thread's kept blocks are freed when it ends (the leak
// check of the sanitizer build sees any that are not), and a kept block cannot be read.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Classes/main/model/AwardData.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"

namespace {

// A record with every field away from its default.
AwardData* makeDistinct() {
    AwardData* source = new AwardData();
    AWARDDATA_FIELDS(RECORDTEST_SET_DISTINCT)
    return source;
}

void expectDefaults(AwardData* record) {
    AWARDDATA_FIELDS(RECORDTEST_EXPECT_DEFAULT)
    EXPECT_EQ(record->retainCount(), 1u);
    EXPECT_EQ(record->autoreleaseCount(), 0u);
}

// Makes `n` distinct records and releases them, last made first.
void churn(int n) {
    std::vector<AwardData*> records;
    for (int i = 0; i < n; ++i) records.push_back(makeDistinct());
    for (auto it = records.rbegin(); it != records.rend(); ++it) (*it)->release();
}

TEST(AwardDataBlocksTest, AReusedBlockStartsWithEveryDefault) {
    AwardData* first = makeDistinct();
    const unsigned int firstId = first->m_uID;
    void* block = first;
    first->release();
    // Made the way the award readers make records: no zeroing before the constructor.
    AwardData* record = new AwardData;
    EXPECT_EQ(static_cast<void*>(record), block) << "the block freed last comes back first";
    expectDefaults(record);
    EXPECT_GT(record->m_uID, firstId);
    record->release();
}

TEST(AwardDataBlocksTest, MoreRecordsThanKeptBlocksComeAndGo) {
    const int64_t before = engine::CCObject::liveObjectCount();
    for (int n : {1, AwardData::kKeptBlocks - 1, AwardData::kKeptBlocks, AwardData::kKeptBlocks + 1,
                  3 * AwardData::kKeptBlocks}) {
        churn(n);
        std::vector<AwardData*> records;
        for (int i = 0; i < n; ++i) records.push_back(new AwardData);
        EXPECT_EQ(engine::CCObject::liveObjectCount(), before + n) << n;
        for (AwardData* record : records) expectDefaults(record);
        for (AwardData* record : records) record->release();
        EXPECT_EQ(engine::CCObject::liveObjectCount(), before) << n;
    }
}

TEST(AwardDataBlocksTest, RecordsMadeAndFreedOnOtherThreads) {
    const int64_t before = engine::CCObject::liveObjectCount();
    // Made here, freed there: the blocks join the other thread's kept blocks, which it frees
    // when it ends.
    for (int n : {1, AwardData::kKeptBlocks + 5}) {
        std::vector<AwardData*> records;
        for (int i = 0; i < n; ++i) records.push_back(makeDistinct());
        std::thread releaser([&records] {
            for (AwardData* record : records) record->release();
        });
        releaser.join();
    }
    // Made and freed there, and made there again from the kept blocks.
    std::thread worker([] {
        churn(AwardData::kKeptBlocks + 5);
        AwardData* record = new AwardData;
        expectDefaults(record);
        record->release();
    });
    worker.join();
    // Made there, freed here.
    std::vector<AwardData*> records;
    std::thread maker([&records] {
        for (int i = 0; i < 10; ++i) records.push_back(makeDistinct());
    });
    maker.join();
    for (AwardData* record : records) record->release();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(AwardDataBlocksDeathTest, AKeptBlockCannotBeRead) {
    EXPECT_DEATH(
        {
            AwardData* record = new AwardData();
            record->release();
            volatile int type = record->type;
            (void)type;
        },
        "use-after-poison");
}
#endif

}  // namespace
