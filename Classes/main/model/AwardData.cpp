#include "Classes/main/model/AwardData.h"

#include <sanitizer/asan_interface.h>

#include <new>

namespace {

// Trivially destructible, so a record freed while its thread ends (or during the exit of
// the process) still finds it, closed, and goes straight back to the allocator.
struct KeptBlocks {
    void* blocks[AwardData::kKeptBlocks];
    int count;
    bool closed;
};
thread_local KeptBlocks t_kept;

// Frees the thread's kept blocks when the thread ends; made with the first kept block.
struct KeptBlocksCloser {
    bool armed = false;
    ~KeptBlocksCloser() {
        t_kept.closed = true;
        while (t_kept.count > 0) {
            void* block = t_kept.blocks[--t_kept.count];
            ASAN_UNPOISON_MEMORY_REGION(block, sizeof(AwardData));
            ::operator delete(block);
        }
    }
};
thread_local KeptBlocksCloser t_closer;

}  // namespace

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
