/*
 * Gathers the process's memory figures from the kernel's status file and the C library's allocator
 * statistics, and logs them beside the texture cache's contents. Control runs from
 * logMemoryReport, which has readProcessMemory fill a ProcessMemory, sums the cache entries for
 * the headline line and shortens each texture's name with reportedTextureKey. No state is kept
 * here between calls.
 */
#include "proj.linux/MemoryReport.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTextureCache.h"

namespace {

double megabytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

bool readProcessMemory(ProcessMemory* memory) {
    FILE* status = fopen("/proc/self/status", "re");
    if (status == nullptr) return false;
    char line[256];
    bool resident = false, peak = false;
    // Every line is tried against both patterns; sscanf answers 1 only when the label matches and
    // a number follows, so other lines fall through.
    while (fgets(line, sizeof line, status) != nullptr) {
        unsigned long long kilobytes = 0;
        if (sscanf(line, "VmRSS: %llu kB", &kilobytes) == 1) {
            memory->residentBytes = static_cast<size_t>(kilobytes) * 1024;
            resident = true;
        } else if (sscanf(line, "VmHWM: %llu kB", &kilobytes) == 1) {
            memory->peakResidentBytes = static_cast<size_t>(kilobytes) * 1024;
            peak = true;
        }
    }
    fclose(status);
    const struct mallinfo2 heap = mallinfo2();
    // Blocks malloc maps directly are counted only in hblkhd, so it is added to both the used and
    // the held figure.
    memory->heapInUseBytes = heap.uordblks + heap.hblkhd;
    memory->heapHeldBytes = heap.arena + heap.hblkhd;
    memory->heapKnown = memory->heapHeldBytes > 0;
    // Both kernel lines must have been seen; the heap figures are filled in either way.
    return resident && peak;
}

std::string reportedTextureKey(const std::string& key, const std::string& bundle) {
    // An empty bundle, or a key that does not begin with it, gives the key back whole. With bundle
    // "/app/res", "/app/res/ui/a.png" becomes "ui/a.png".
    if (bundle.empty() || key.compare(0, bundle.size(), bundle) != 0) return key;
    size_t start = bundle.size();
    while (start < key.size() && key[start] == '/') ++start;
    return key.substr(start);
}

void logMemoryReport(int64_t frame) {
    ProcessMemory memory;
    if (!readProcessMemory(&memory)) {
        CCLog("memory: frame %lld: /proc/self/status cannot be read", static_cast<long long>(frame));
        return;
    }
    const std::vector<engine::CCTextureCache::Entry> textures = engine::CCTextureCache::sharedTextureCache()->entries();
    size_t textureBytes = 0;
    for (const auto& texture : textures) textureBytes += texture.bytes;
    char heap[64] = "heap not reported";
    if (memory.heapKnown) {
        snprintf(heap, sizeof heap, "heap in use %.1f MB of %.1f MB", megabytes(memory.heapInUseBytes),
                 megabytes(memory.heapHeldBytes));
    }
    CCLog("memory: frame %lld: resident %.1f MB, peak %.1f MB, %s; textures %.1f MB in %zu",
          static_cast<long long>(frame), megabytes(memory.residentBytes), megabytes(memory.peakResidentBytes), heap,
          megabytes(textureBytes), textures.size());
    // With another kind of file utilities the cast gives null, the bundle stays empty and full
    // keys are logged.
    auto* files = dynamic_cast<engine::CCFileUtilsLinux*>(engine::CCFileUtils::sharedFileUtils());
    const std::string bundle = files != nullptr ? files->getBundleRoot() : std::string();
    for (const auto& texture : textures) {
        // Whole kilobytes, rounded down: 1536 bytes print as 1 KB.
        CCLog("memory: texture %zu KB %ux%u %s", texture.bytes / 1024, texture.width, texture.height,
              reportedTextureKey(texture.key, bundle).c_str());
    }
}
