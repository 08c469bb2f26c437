// Display records reuse the blocks of freed ones, per thread: a record starts with its
// defaults whatever its block held, a thread's kept blocks are freed when it ends (the leak
// check of the sanitizer build sees any that are not), and a kept block cannot be read.  The
// same holds for the long text buffers freed records leave to their thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Classes/main/model/AwardData.h"
#include "tests/Classes/main/model/RecordFieldCheck.h"
#include "engine/support/SanitizerBuild.h"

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

// A record whose name and description are set to these texts.
AwardData* withLongTexts(const std::string& name, const std::string& description) {
    auto* record = new AwardData();
    AwardData::setLongText(record->name, name);
    AwardData::setLongText(record->description, description);
    return record;
}

TEST(AwardDataBlocksTest, LongTextBuffersOfFreedRecordsServeTheNextRecords) {
    std::thread worker([] {
        ASSERT_EQ(AwardData::spareTextCount(), 0);
        // None kept yet: the text gets a buffer of its own.
        AwardData* first = withLongTexts(std::string(40, 'n'), std::string(AwardData::kSpareTextCapacity + 1, 'd'));
        first->code = std::string(AwardData::kShortText, 'c');  // inside the string: nothing to keep
        EXPECT_EQ(first->name, std::string(40, 'n'));
        first->release();
        EXPECT_EQ(AwardData::spareTextCount(), 1) << "the name's buffer; the description's is too long to keep";

        // Shorter, then longer than the kept buffer; a text too long to keep takes none.
        auto* second = new AwardData();
        AwardData::setLongText(second->description, std::string(AwardData::kSpareTextCapacity + 1, 'x'));
        EXPECT_EQ(AwardData::spareTextCount(), 1);
        AwardData::setLongText(second->name, std::string(20, 'a'));
        EXPECT_EQ(AwardData::spareTextCount(), 0);
        AwardData::setLongText(second->code, std::string(300, 'b'));
        EXPECT_EQ(second->name, std::string(20, 'a'));
        EXPECT_EQ(second->code, std::string(300, 'b'));
        EXPECT_EQ(second->description, std::string(AwardData::kSpareTextCapacity + 1, 'x'));
        EXPECT_EQ(second->quality, "");
        second->release();
        EXPECT_EQ(AwardData::spareTextCount(), 2) << "name and code";

        // A record from the kept block starts with every default, with long and short texts
        // alike given back.
        auto* third = new AwardData();
        expectDefaults(third);
        AwardData::setLongText(third->id, std::string(300, 'i'));
        AwardData::setLongText(third->count, std::string(16, '9'));
        EXPECT_EQ(third->id, std::string(300, 'i'));
        EXPECT_EQ(third->count, std::string(16, '9'));
        EXPECT_EQ(AwardData::spareTextCount(), 0);
        third->release();
    });
    worker.join();
}

TEST(AwardDataBlocksTest, KeptTextBuffersAreCappedAndFreedWithTheirThread) {
    const int64_t before = engine::CCObject::liveObjectCount();
    std::thread worker([] {
        // Twice the kept buffers' room: the rest goes back to the allocator at once.
        std::vector<AwardData*> records;
        for (int i = 0; i < AwardData::kSpareTexts; ++i) {
            records.push_back(withLongTexts(std::string(17 + i % 100, 'n'), std::string(200, 'd')));
        }
        for (AwardData* record : records) record->release();
        EXPECT_EQ(AwardData::spareTextCount(), AwardData::kSpareTexts);
        // Emptied, and past empty: those texts get buffers of their own.
        records.clear();
        for (int i = 0; i <= AwardData::kSpareTexts / 2; ++i) {
            const std::string text(16 + i, static_cast<char>('a' + i % 26));
            records.push_back(withLongTexts(text, text + "!"));
            EXPECT_EQ(records.back()->name, text) << i;
            EXPECT_EQ(records.back()->description, text + "!") << i;
        }
        EXPECT_EQ(AwardData::spareTextCount(), 0);
        for (AwardData* record : records) record->release();
        EXPECT_EQ(AwardData::spareTextCount(), AwardData::kSpareTexts);
        // The thread ends holding full room: the leak check sees them freed.
    });
    worker.join();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), before);
}

#if defined(ENGINE_ADDRESS_SANITIZER)
TEST(AwardDataBlocksDeathTest, AKeptTextBufferCannotBeRead) {
    EXPECT_DEATH(
        {
            AwardData* record = withLongTexts(std::string(40, 'n'), std::string(40, 'd'));
            const char* name = record->name.c_str();
            record->release();
            if (AwardData::spareTextCount() == 0) std::abort();  // not kept: nothing to show
            volatile char first = name[0];
            (void)first;
        },
        "use-after-poison");
}

TEST(AwardDataBlocksDeathTest, AKeptBlockCannotBeRead) {
    EXPECT_DEATH(
        {
            AwardData* record = new AwardData();
            // The field's address is taken while the record lives: reading through it after
            // the release is a plain load, which only the block's poisoning can catch (a member
            // access on the released record stops first at UBSan's type check under clang).
            const volatile decltype(record->type)* field = &record->type;
            record->release();
            volatile int type = *field;
            (void)type;
        },
        "use-after-poison");
}
#endif

}  // namespace
