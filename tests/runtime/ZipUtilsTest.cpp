/*
 * Checks four ways of inflating data: from memory, from memory with a starting size and cap, from
 * a gzip file, and from a CCZ container. Each test builds its compressed input with the writers or
 * damages one, passes it to ZipUtils, and compares the returned length, the output pointer and the
 * bytes with the source text. The memory form hands out new[] buffers and reports failure as 0
 * with null. The file and container forms hand out malloc buffers and report failure as -1 with
 * null. The two holder structs keep those deallocators apart, so a test has to pick the one that
 * matches the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/ZipUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/CompressionWriters.h"

using engine::ZipUtils;
using enginetest::CczWriter;
using enginetest::GzipWriter;
using enginetest::TempDir;
using enginetest::ZlibWriter;

namespace {

// The pointer is borrowed from the string and is good only while that string lives unchanged, so
// callers pass named strings. An empty string still gives a non-null pointer, which is why null
// input is tested separately.
const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Text that compresses well but is not one repeated byte.
std::string sampleText(size_t size) {
    std::string out;
    out.reserve(size);
    for (size_t i = 0; out.size() < size; ++i) out += "line " + std::to_string(i) + " of text\n";
    out.resize(size);
    return out;
}

// Bytes that barely compress, so the stream is long.
std::string noise(size_t size) {
    std::string out(size, '\0');
    // The fixed start value makes each run produce the same bytes, so a failure can be repeated.
    // The arithmetic is unsigned, so overflow simply wraps modulo 2^32.
    uint32_t state = 12345;
    for (auto& c : out) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // cycles (the lowest one just alternates) and would compress well.
        c = static_cast<char>(state >> 24);
    }
    return out;
}

// Owns a buffer from a memory form (new[]) ...
struct ArrayBuffer {
    unsigned char* p = nullptr;
    // Deleting null does nothing, so a call that failed and left null needs no special case.
    ~ArrayBuffer() { delete[] p; }
};
// ... or from a file or container form (malloc).
struct MallocBuffer {
    unsigned char* p = nullptr;
    // This memory must go back through free; mixing it with delete[] is undefined behaviour.
    ~MallocBuffer() { std::free(p); }
};

// The explicit length keeps zero bytes inside the data. A negative length would turn into a huge
// size_t, so the tests assert the returned length before they call this.
std::string asString(const unsigned char* p, int length) {
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
}

}  // namespace

// ---- memory form ----

TEST(ZipUtilsMemory, GzipAndZlibWrappingsInflateToTheSameBytes) {
    // The sizes cover nothing, one byte, output below the default hint of 262144, and output above
    // it (600000), where the first buffer cannot be enough. The noise makes the compressed input
    // long as well.
    const std::vector<std::string> inputs = {"", "x", sampleText(1000), noise(70000), sampleText(600000)};
    for (const auto& data : inputs) {
        SCOPED_TRACE(data.size());
        const std::string zlib = ZlibWriter::compress(data);
        const std::string gzip = GzipWriter::compress(data);
        ArrayBuffer a, b;
        const int na = ZipUtils::inflateMemory(bytesOf(zlib), zlib.size(), &a.p);
        const int nb = ZipUtils::inflateMemory(bytesOf(gzip), gzip.size(), &b.p);
        ASSERT_EQ(na, static_cast<int>(data.size()));
        ASSERT_EQ(nb, static_cast<int>(data.size()));
        // Empty input data returns length 0 just as a failure does, so the non-null buffer is what
        // tells success from failure.
        ASSERT_NE(a.p, nullptr);
        ASSERT_NE(b.p, nullptr);
        EXPECT_EQ(asString(a.p, na), data);
        EXPECT_EQ(asString(b.p, nb), data);
    }
}

TEST(ZipUtilsMemory, OneMebibyteGrowsFromTheDefaultHint) {
    EXPECT_EQ(ZipUtils::kDefaultInflateHint, 262144u);
    // 1048576 is four times the default hint, so the result can only be right if the output buffer
    // grows and keeps the bytes already written.
    const std::string data = sampleText(1048576);
    const std::string zlib = ZlibWriter::compress(data);
    ArrayBuffer out;
    ASSERT_EQ(ZipUtils::inflateMemory(bytesOf(zlib), zlib.size(), &out.p), 1048576);
    EXPECT_EQ(asString(out.p, 1048576), data);
}

TEST(ZipUtilsMemory, HintsFromOneByteUpInflateTheSameResult) {
    const std::string data = sampleText(5000);
    const std::string gzip = GzipWriter::compress(data);
    // Around the true size of 5000, the hints 4999, 5000 and 5001 are one short, exact and one
    // spare. Hint 0 is the odd one, since doubling 0 stays 0; it must still give the full result.
    for (unsigned int hint : {0u, 1u, 7u, 4999u, 5000u, 5001u, 1u << 20}) {
        SCOPED_TRACE(hint);
        ArrayBuffer out;
        ASSERT_EQ(ZipUtils::inflateMemoryWithHint(bytesOf(gzip), gzip.size(), &out.p, hint), 5000);
        EXPECT_EQ(asString(out.p, 5000), data);
    }
}

TEST(ZipUtilsMemory, TruncatedStreamIsADataErrorAtOnce) {
    // Cut inside the header, inside the deflate data and inside the trailer.  Growing would
    // never finish such a stream: the worker must not keep doubling up to the cap (which
    // would end as a memory error).
    const std::string data = noise(200000);
    for (const std::string& whole : {ZlibWriter::compress(data), GzipWriter::compress(data)}) {
        // One byte ends inside either header. Five bytes still lie within gzip's 10-byte header
        // but are past zlib's 2-byte one. Dropping only the last byte leaves the deflate data
        // whole and the checksum trailer incomplete.
        for (size_t keep : {size_t{1}, size_t{5}, whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(keep);
            // The pointer and length start with junk values, so the checks below prove that the
            // failing call itself wrote null and 0.
            unsigned char* out = reinterpret_cast<unsigned char*>(1);
            unsigned int outLength = 77;
            // A hint of 1 leaves the most room for repeated growth, which is where a truncated
            // stream could be mistaken for a buffer that is too small.
            EXPECT_EQ(ZipUtils::inflateMemoryWithHintCore(bytesOf(whole), keep, &out, &outLength, 1),
                      Z_DATA_ERROR);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(outLength, 0u);

            ArrayBuffer viaPublic;
            // The public form folds the zlib status into a plain 0, so callers of it cannot tell a
            // data error from a memory error.
            EXPECT_EQ(ZipUtils::inflateMemory(bytesOf(whole), keep, &viaPublic.p), 0);
            EXPECT_EQ(viaPublic.p, nullptr);
        }
    }
}

TEST(ZipUtilsMemory, BadInputGivesZeroAndNull) {
    const std::string zlib = ZlibWriter::compress(sampleText(1000));
    std::string corrupt = zlib;
    // XOR with a non-zero value is sure to change the byte, whatever it was, so the damage does
    // not depend on the compressor's output.
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    std::string badChecksum = zlib;
    // Only the last byte of the Adler-32 trailer changes. The data itself inflates fine, so this
    // input is caught only if the checksum is verified.
    badChecksum.back() ^= 0x01;
    // A zlib header asking for a preset dictionary (FDICT set, check bits kept valid).
    const std::string needsDictionary("\x78\xbb\x00\x00\x00\x01\x03\x00", 8);
    const std::vector<std::string> inputs = {"", "not compressed at all", corrupt, badChecksum,
                                             needsDictionary};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        ArrayBuffer out;
        EXPECT_EQ(ZipUtils::inflateMemory(bytesOf(input), input.size(), &out.p), 0);
        EXPECT_EQ(out.p, nullptr);
    }
    ArrayBuffer none;
    EXPECT_EQ(ZipUtils::inflateMemory(nullptr, 0, &none.p), 0);
    EXPECT_EQ(none.p, nullptr);
}

TEST(ZipUtilsMemory, OutputIsCappedAsAMemoryError) {
    const size_t cap = 100000;
    struct Case {
        size_t size;
        int status;
    };
    // The cap is inclusive: 100000 bytes pass and 100001 fail. Doubling from the hint 1024 goes
    // through 65536 to 131072 and skips 100000, so the last growth step has to stop at the cap for
    // the first two cases to succeed.
    const Case cases[] = {{cap - 1, Z_OK}, {cap, Z_OK}, {cap + 1, Z_MEM_ERROR}, {4 * cap, Z_MEM_ERROR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Zeros: a small stream that inflates far past its own size.
        const std::string bomb = GzipWriter::compress(std::string(c.size, '\0'));
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        EXPECT_EQ(
            ZipUtils::inflateMemoryWithHintCore(bytesOf(bomb), bomb.size(), &out, &outLength, 1024, cap),
            c.status);
        if (c.status == Z_OK) {
            EXPECT_EQ(outLength, c.size);
            EXPECT_NE(out, nullptr);
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(outLength, 0u);
        }
        // On the failing cases the pointer is null here and the delete does nothing.
        delete[] out;
    }
}

TEST(ZipUtilsMemory, DefaultCapRefusesA64MiBBomb) {
    // The content is one byte over the limit, and a run of one letter compresses to a small
    // stream, so it is the output size and not the input size that gets it refused.
    const std::string bomb = ZlibWriter::compress(std::string(engine::kMaxResourceBytes + 1, 'a'), 9);
    ArrayBuffer out;
    EXPECT_EQ(ZipUtils::inflateMemory(bytesOf(bomb), bomb.size(), &out.p), 0);
    EXPECT_EQ(out.p, nullptr);
}

// ---- gzip file ----

TEST(ZipUtilsGZipFile, ReadsWholeContentAcrossReadBoundaries) {
    // 524,288 bytes fill the first read exactly: a second read returns nothing and the
    // result is still 524,288.  1.5 MiB is the end of the second read.
    TempDir dir;
    // The sizes sit one below, on and one above a boundary. 1572864 is 524288 + 1048576, the end
    // of the second read, so 1572865 needs a third.
    for (size_t size : {size_t{0}, size_t{1}, size_t{524287}, size_t{524288}, size_t{524289}, size_t{1572864},
                        size_t{1572865}}) {
        SCOPED_TRACE(size);
        const std::string data = noise(size);
        // The same path is used in each round, so the writer has to replace the earlier content
        // for the length check to hold.
        const std::string path = dir.file("data.gz");
        ASSERT_TRUE(GzipWriter::writeFile(path, data));
        MallocBuffer out;
        ASSERT_EQ(ZipUtils::inflateGZipFile(path.c_str(), &out.p), static_cast<int>(size));
        ASSERT_NE(out.p, nullptr);
        EXPECT_EQ(asString(out.p, static_cast<int>(size)), data);
    }
}

TEST(ZipUtilsGZipFile, FailuresGiveMinusOneAndNull) {
    TempDir dir;
    const std::string good = dir.file("good.gz");
    ASSERT_TRUE(GzipWriter::writeFile(good, sampleText(10000)));
    const std::string whole = enginetest::readFile(good);
    const std::string truncated = dir.file("truncated.gz");
    ASSERT_TRUE(enginetest::writeFile(truncated, whole.substr(0, whole.size() / 2)));
    std::string corruptBytes = whole;
    // Bytes 20 and 21 lie beyond the 10 fixed bytes of a gzip header, so the file still starts
    // like a valid one.
    corruptBytes[20] ^= 0x5a;
    corruptBytes[21] ^= 0x5a;
    const std::string corrupt = dir.file("corrupt.gz");
    ASSERT_TRUE(enginetest::writeFile(corrupt, corruptBytes));
    const std::string fifo = dir.file("fifo.gz");
    // A plain read-only open of a FIFO blocks until somebody opens it for writing, so a mistake
    // here shows up as a hanging test and not as a failed check.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // opening it must not wait for a writer

    for (const std::string& path : {dir.file("missing.gz"), dir.path(), fifo, truncated, corrupt}) {
        SCOPED_TRACE(path);
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(ZipUtils::inflateGZipFile(path.c_str(), &out), -1);
        EXPECT_EQ(out, nullptr);
    }
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(ZipUtils::inflateGZipFile(nullptr, &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsGZipFile, RelativePathIsNeverOpenedFromTheWorkingDirectory) {
    TempDir dir;
    ASSERT_TRUE(GzipWriter::writeFile(dir.file("here.gz"), "content"));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // From inside the folder the bare name does resolve to a valid file, so the -1 below means the
    // relative path was refused and not that the file was missing.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    MallocBuffer out;
    const int result = ZipUtils::inflateGZipFile("here.gz", &out.p);
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked and before the temporary folder goes away.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out.p, nullptr);
}

TEST(ZipUtilsGZipFile, ContentAboveTheCapIsRefused) {
    TempDir dir;
    const std::string path = dir.file("big.gz");
    ASSERT_TRUE(GzipWriter::writeFile(path, std::string(1000, 'z')));
    for (size_t cap : {size_t{999}, size_t{1000}}) {
        SCOPED_TRACE(cap);
        MallocBuffer out;
        const int result = ZipUtils::inflateGZipFile(path.c_str(), &out.p, cap);
        EXPECT_EQ(result, cap >= 1000 ? 1000 : -1);
        // The buffer and the result must agree: a buffer exists exactly when the result is not
        // negative.
        EXPECT_EQ(out.p != nullptr, result >= 0);
    }
}

// ---- ".ccz" container ----

TEST(ZipUtilsCCZ, PlainContainerOfVersionsZeroToTwoInflates) {
    for (uint16_t version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        CczWriter ccz;
        ccz.data = sampleText(70000);
        ccz.version = version;
        ccz.reserved = 0xDEADBEEF;  // ignored
        const std::string bytes = ccz.bytes();
        MallocBuffer out;
        ASSERT_EQ(ZipUtils::inflateCCZBuffer(bytesOf(bytes), bytes.size(), &out.p), 70000);
        EXPECT_EQ(asString(out.p, 70000), ccz.data);
    }
}

// Failure is -1 in this form, so 0 is a real length here and comes with a buffer the caller has to
// free.
TEST(ZipUtilsCCZ, EmptyContentGivesZeroWithABuffer) {
    CczWriter ccz;
    const std::string bytes = ccz.bytes();
    MallocBuffer out;
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(bytesOf(bytes), bytes.size(), &out.p), 0);
    EXPECT_NE(out.p, nullptr);
}

TEST(ZipUtilsCCZ, BadContainersGiveMinusOne) {
    const std::string data = sampleText(5000);
    // Each case starts from a container that is valid for the same data and changes one thing, so
    // a refusal can be traced to that one change.
    auto make = [&](auto change) {
        CczWriter ccz;
        ccz.data = data;
        change(ccz);
        return ccz.bytes();
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string valid = make([](CczWriter&) {});
    const std::string body = ZlibWriter::compress(data);
    // The declared length must match the inflated size exactly, so both 5001 and 4999 are refused
    // for 5000 bytes. Ten bytes are less than the 16-byte header, and 16 bytes are a whole header
    // without a body.
    const std::vector<Case> cases = {
        {"version 3", make([](CczWriter& c) { c.version = 3; })},
        {"compression type 1", make([](CczWriter& c) { c.type = 1; })},
        {"third byte X", make([](CczWriter& c) { c.signature = "CCX!"; })},
        {"unknown form", make([](CczWriter& c) { c.signature = "CCZ?"; })},
        {"enciphered form", make([](CczWriter& c) { c.signature = "CCZp"; })},
        {"10 bytes", valid.substr(0, 10)},
        {"header only", valid.substr(0, 16)},
        {"length larger than the content", make([](CczWriter& c) { c.length = 5001; })},
        {"length smaller than the content", make([](CczWriter& c) { c.length = 4999; })},
        {"length above the cap", make([](CczWriter& c) { c.length = 0xFFFFFFFFu; })},
        {"truncated body", make([&](CczWriter& c) { c.body = body.substr(0, body.size() - 5); })},
        {"body not zlib", make([](CczWriter& c) { c.body = std::string(100, 'q'); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(ZipUtils::inflateCCZBuffer(bytesOf(c.bytes), c.bytes.size(), &out), -1);
        EXPECT_EQ(out, nullptr);
    }
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(nullptr, 0, &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsCCZ, LengthIsCheckedAgainstTheCapBeforeInflating) {
    CczWriter ccz;
    ccz.data = std::string(2000, 'c');
    const std::string bytes = ccz.bytes();
    // The declared length is 2000, and a cap equal to it is still accepted.
    for (size_t cap : {size_t{1999}, size_t{2000}}) {
        SCOPED_TRACE(cap);
        MallocBuffer out;
        EXPECT_EQ(ZipUtils::inflateCCZBuffer(bytesOf(bytes), bytes.size(), &out.p, cap),
                  cap >= 2000 ? 2000 : -1);
    }
}
