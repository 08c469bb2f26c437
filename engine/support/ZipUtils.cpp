#include "engine/support/ZipUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCAssert.h"

namespace engine {

namespace {

// Results travel as int, so no cap may exceed INT_MAX; a cap of 0 still allows one byte.
size_t effectiveCap(size_t maxOutLength) {
    return std::max<size_t>(1, std::min<size_t>(maxOutLength, INT_MAX));
}

uint16_t readBigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint32_t readBigEndian32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Replaces a new[] buffer of `oldSize` bytes by one of `newSize` bytes holding the same
// prefix.  Null (the old buffer untouched) when the allocation fails.
unsigned char* growArray(unsigned char* buffer, size_t oldSize, size_t newSize) {
    unsigned char* bigger = new (std::nothrow) unsigned char[newSize];
    if (bigger == nullptr) return nullptr;
    std::memcpy(bigger, buffer, oldSize);
    delete[] buffer;
    return bigger;
}

}  // namespace

int ZipUtils::inflateMemoryWithHintCore(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                        unsigned int* outLength, unsigned int outLengthHint,
                                        size_t maxOutLength) {
    CC_REFUSE_IF_RET(out == nullptr || outLength == nullptr, "inflate needs its out parameters",
                     Z_STREAM_ERROR);
    *out = nullptr;
    *outLength = 0;

    const size_t cap = effectiveCap(maxOutLength);
    size_t bufferSize = std::min<size_t>(std::max<size_t>(outLengthHint, 1), cap);
    unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize];
    if (buffer == nullptr) return Z_MEM_ERROR;

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(bufferSize);

    // 15 + 32: a 32 KiB window, and a zlib or gzip header recognised automatically.
    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK) {
        delete[] buffer;
        return err;
    }

    for (;;) {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) {
            *out = buffer;
            *outLength = static_cast<unsigned int>(bufferSize - stream.avail_out);
            return inflateEnd(&stream);
        }
        if (err == Z_NEED_DICT) {
            err = Z_DATA_ERROR;
            break;
        }
        if (err != Z_OK && err != Z_BUF_ERROR) break;  // data, memory or stream error

        // inflate stops short of the end only when the input or the output space runs out.
        // Output space left over means the input ended inside the stream: truncated data,
        // which no amount of growing would finish.
        if (stream.avail_out > 0) {
            err = Z_DATA_ERROR;
            break;
        }
        if (bufferSize >= cap) {
            err = Z_MEM_ERROR;
            break;
        }
        const size_t newSize = std::min(bufferSize * 2, cap);
        unsigned char* bigger = growArray(buffer, bufferSize, newSize);
        if (bigger == nullptr) {
            err = Z_MEM_ERROR;
            break;
        }
        buffer = bigger;
        stream.next_out = buffer + bufferSize;
        stream.avail_out = static_cast<uInt>(newSize - bufferSize);
        bufferSize = newSize;
    }

    inflateEnd(&stream);
    delete[] buffer;
    return err;
}

int ZipUtils::inflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                    unsigned int outLengthHint) {
    CC_REFUSE_IF_RET(out == nullptr, "inflate needs its out parameter", 0);
    unsigned int outLength = 0;
    const int err = inflateMemoryWithHintCore(in, inLength, out, &outLength, outLengthHint);
    if (err != Z_OK) {
        delete[] * out;  // already null: the worker frees its buffer on every error
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

int ZipUtils::inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

int ZipUtils::inflateGZipFile(const char* path, unsigned char** out, size_t maxOutLength) {
    CC_REFUSE_IF_RET(out == nullptr, "inflateGZipFile needs its out parameter", -1);
    *out = nullptr;
    // The path is used as given, never relative to the working directory.
    if (path == nullptr || path[0] != '/') return -1;

    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it changes nothing for
    // the regular files accepted below.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    gzFile file = gzdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return -1;
    }

    const size_t cap = effectiveCap(maxOutLength);
    // Each read may ask for one byte beyond the cap, so too-large content shows itself.
    size_t ask = std::min<size_t>(kGZipFirstRead, cap + 1);
    size_t total = 0;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(ask));
    bool failed = buffer == nullptr;
    while (!failed) {
        const int got = gzread(file, buffer + total, static_cast<unsigned>(ask));
        if (got < 0) {
            failed = true;
            break;
        }
        total += static_cast<size_t>(got);
        if (total > cap) {
            failed = true;
            break;
        }
        if (static_cast<size_t>(got) < ask) {
            // The end of the content, or of the file before the stream's end: zlib hands
            // over a truncated stream's bytes and only records the error.
            int status = Z_OK;
            gzerror(file, &status);
            failed = status != Z_OK;
            break;
        }

        // A full read: the next one asks for twice as much, and the buffer grows by that.
        ask = std::min(ask * 2, cap + 1 - total);
        unsigned char* bigger = static_cast<unsigned char*>(std::realloc(buffer, total + ask));
        if (bigger == nullptr) {
            failed = true;
            break;
        }
        buffer = bigger;
    }
    gzclose(file);
    if (failed) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(total);
}

int ZipUtils::inflateCCZBuffer(const unsigned char* bytes, size_t size, unsigned char** out,
                               size_t maxOutLength) {
    CC_REFUSE_IF_RET(out == nullptr, "inflateCCZBuffer needs its out parameter", -1);
    *out = nullptr;
    if (bytes == nullptr || size < kCCZHeaderSize) return -1;

    if (bytes[0] != 'C' || bytes[1] != 'C' || bytes[2] != 'Z') return -1;
    // '!' is the plain form.  'p' marks the enciphered form, which this program never
    // produces and has no key for; it fails like any unknown form.
    if (bytes[3] != '!') return -1;

    const uint16_t compressionType = readBigEndian16(bytes + 4);
    const uint16_t version = readBigEndian16(bytes + 6);
    const uint32_t length = readBigEndian32(bytes + 12);
    if (version > 2 || compressionType != 0) return -1;
    if (length > effectiveCap(maxOutLength)) return -1;

    // One spare byte keeps a zero length from being a zero-sized allocation.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size_t{length} + 1));
    if (buffer == nullptr) return -1;
    uLongf inflated = length;
    const int err =
        uncompress(buffer, &inflated, bytes + kCCZHeaderSize, static_cast<uLong>(size - kCCZHeaderSize));
    // The header's length is only a claim: the stream must end and fill it exactly.
    if (err != Z_OK || inflated != length) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(length);
}

}  // namespace engine

namespace engine {

int ZipUtils::inflateCCZFile(const char* name, unsigned char** out) {
    CC_REFUSE_IF_RET(out == nullptr, "inflateCCZFile needs its out parameter", -1);
    *out = nullptr;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &size);
    const int result = (data != nullptr && size > 0) ? inflateCCZBuffer(data, size, out) : -1;
    delete[] data;
    return result;
}

}  // namespace engine
