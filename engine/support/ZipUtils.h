#pragma once
// Decompression over zlib: a memory block in zlib or gzip wrapping (detected automatically),
// a whole gzip file, and the engine's ".ccz" container (a 16-byte header and one zlib stream).
//
// Every inflated result is capped at kMaxResourceBytes.  Ownership of returned buffers:
//  - the memory forms (inflateMemory*) allocate with new[]: free with delete[];
//  - the file and container forms (inflateGZipFile, inflateCCZFile, inflateCCZBuffer) allocate with
//    malloc: free with free().
// Failures are reported only through the return values; nothing is logged.
#include <cstddef>

#include "engine/support/Limits.h"

namespace engine {

class ZipUtils {
public:
    // The size hint of inflateMemory: 256 KiB.
    static constexpr unsigned int kDefaultInflateHint = 262144;
    // The first read of inflateGZipFile: 512 KiB.
    static constexpr unsigned int kGZipFirstRead = 524288;
    // Size of the ".ccz" header.
    static constexpr size_t kCCZHeaderSize = 16;

    // Inflates `in` (zlib or gzip) into a new[] buffer that starts at `outLengthHint` bytes
    // and doubles as needed.  Returns the inflated length with the buffer in *out, or 0 with
    // *out null on any error.
    static int inflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                     unsigned int outLengthHint);
    // inflateMemoryWithHint with the 256 KiB hint.
    static int inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

    // The worker behind the two above; returns the zlib status (Z_OK on success) and sets
    // *out and *outLength.  On an error *out is null and *outLength 0.  Input that ends
    // before its stream does is Z_DATA_ERROR; output that would grow past `maxOutLength` is
    // Z_MEM_ERROR.
    static int inflateMemoryWithHintCore(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                         unsigned int* outLength, unsigned int outLengthHint,
                                         size_t maxOutLength = kMaxResourceBytes);

    // Reads the whole gzip file at `path` (used as given, not looked up; it must be absolute
    // and a regular file).  Returns the byte count with a malloc'd buffer in *out, or -1 with
    // *out null.  Content larger than `maxOutLength` is an error.
    static int inflateGZipFile(const char* path, unsigned char** out,
                               size_t maxOutLength = kMaxResourceBytes);

    // Inflates a ".ccz" container held in memory.  Returns the header's length with a
    // malloc'd buffer in *out, or -1 with *out null: fewer than 16 bytes, a signature other
    // than "CCZ!" (the enciphered "CCZp" form included), a compression type other than 0, a
    // version above 2, a length above `maxOutLength`, or a stream that does not inflate to
    // exactly the header's length.
    // inflateCCZBuffer of the whole file `name`, read with CCFileUtils::getFileData (so the
    // name is looked up).  -1 with *out null for a missing or empty file.
    static int inflateCCZFile(const char* name, unsigned char** out);

    static int inflateCCZBuffer(const unsigned char* bytes, size_t size, unsigned char** out,
                                size_t maxOutLength = kMaxResourceBytes);
};

}  // namespace engine
