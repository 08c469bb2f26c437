#include "Classes/main/model/AwardData.h"

#include <sanitizer/asan_interface.h>

#include <new>
#include <utility>

namespace {

// Trivially destructible, so a record freed while its thread ends (or during the exit of
// the process) still finds it, closed, and goes straight back to the allocator.  The spare
// slots hold live strings in [0, spareCount), constructed in place when a buffer is kept.
struct KeptBlocks {
    void* blocks[AwardData::kKeptBlocks];
    int count;
    bool closed;
    alignas(std::string) unsigned char spares[AwardData::kSpareTexts][sizeof(std::string)];
    int spareCount;
};
thread_local KeptBlocks t_kept;

std::string* spareSlot(int i) {
    return std::launder(reinterpret_cast<std::string*>(t_kept.spares[i]));
}

// A kept buffer belongs to no text: reading it through a pointer a freed record handed out
// is reported, as it was when the buffer was freed.
// Whole 8-byte granules only, so the allocator's own marks past the buffer stay as they are.
size_t poisonedSize(const std::string& text) {
    return (text.capacity() + 1) & ~size_t{7};
}
void poisonBuffer(std::string& text) {
    ASAN_POISON_MEMORY_REGION(text.data(), poisonedSize(text));
}
void unpoisonBuffer(std::string& text) {
    ASAN_UNPOISON_MEMORY_REGION(text.data(), poisonedSize(text));
}

// Frees the thread's kept blocks and buffers when the thread ends; made with the first kept
// block or buffer.
struct KeptBlocksCloser {
    bool armed = false;
    ~KeptBlocksCloser() {
        t_kept.closed = true;
        while (t_kept.count > 0) {
            void* block = t_kept.blocks[--t_kept.count];
            ASAN_UNPOISON_MEMORY_REGION(block, sizeof(AwardData));
            ::operator delete(block);
        }
        while (t_kept.spareCount > 0) {
            std::string* spare = spareSlot(--t_kept.spareCount);
            unpoisonBuffer(*spare);
            spare->~basic_string();
        }
    }
};
thread_local KeptBlocksCloser t_closer;

// Keeps the buffer of a dying record's text field, longer than kShortText, for a later
// record, when it is not too long and there is room.
void keepBuffer(std::string& field) {
    if (field.capacity() > AwardData::kSpareTextCapacity) return;
    if (t_kept.closed || t_kept.spareCount == AwardData::kSpareTexts) return;
    if (t_kept.spareCount == 0) t_closer.armed = true;  // registers the closer on its first use
    std::string* spare = ::new (static_cast<void*>(t_kept.spares[t_kept.spareCount++])) std::string(std::move(field));
    poisonBuffer(*spare);
}

template <typename T>
void keepField(T&) {}
inline void keepField(std::string& field) {
    if (field.capacity() > AwardData::kShortText) keepBuffer(field);
}

}  // namespace

#define AWARDDATA_KEEP_FIELD(type, name, init) keepField(name);

AwardData::~AwardData() {
    AWARDDATA_FIELDS(AWARDDATA_KEEP_FIELD)
}

#undef AWARDDATA_KEEP_FIELD

void AwardData::setLongText(std::string& field, std::string_view text) {
    if (text.size() <= kSpareTextCapacity && t_kept.spareCount > 0) {
        std::string* spare = spareSlot(--t_kept.spareCount);
        unpoisonBuffer(*spare);
        field = std::move(*spare);
        spare->~basic_string();
    }
    field.assign(text.data(), text.size());
}

int AwardData::spareTextCount() {
    return t_kept.spareCount;
}

void* AwardData::operator new(size_t size) {
    if (size == sizeof(AwardData) && t_kept.count > 0) {
        void* block = t_kept.blocks[--t_kept.count];
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(AwardData));
        return block;
    }
    return ::operator new(size);
}

void AwardData::operator delete(void* block, size_t size) {
    if (size != sizeof(AwardData) || t_kept.closed || t_kept.count == kKeptBlocks) {
        ::operator delete(block);
        return;
    }
    if (t_kept.count == 0) t_closer.armed = true;  // registers the closer on its first use
    t_kept.blocks[t_kept.count++] = block;
    // A kept block is nobody's object: reading it through a stale pointer is reported.
    ASAN_POISON_MEMORY_REGION(block, sizeof(AwardData));
}
