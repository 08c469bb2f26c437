#pragma once
// The process's memory as the kernel and the C library count it, and what the texture cache
// holds: for measuring a run (the input script's "memory" command).  Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

struct ProcessMemory {
    size_t residentBytes = 0;      // resident now (VmRSS)
    size_t peakResidentBytes = 0;  // resident at most so far (VmHWM)
    size_t heapInUseBytes = 0;     // handed out by malloc and not freed, mapped blocks included
    size_t heapHeldBytes = 0;      // taken from the system by malloc (arena and mapped blocks)
    // False when the allocator in use does not report to malloc's statistics (a sanitizer's):
    // the two heap figures are then 0.
    bool heapKnown = false;
};

// Reads the figures of this process; false when /proc/self/status cannot be read.
bool readProcessMemory(ProcessMemory* memory);

// "KEY" with the bundle folder's part taken off, for the report's lines.
std::string reportedTextureKey(const std::string& key, const std::string& bundle);

// Logs the report of frame `frame`: one line with the figures above and the texture cache's
// total ("memory: frame F: resident R MB, peak P MB, heap in use H MB of M MB; textures T MB
// in N", the heap part "heap not reported" when unknown), then one line a texture, largest
// first ("memory: texture K KB WxH NAME").
void logMemoryReport(int64_t frame);
