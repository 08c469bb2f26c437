/*
 * Computes an MD5 digest from input given in pieces of any size. update gathers bytes into 64-byte
 * blocks and hands each full block to transform, which folds it into the four state words. finish
 * pads the input, appends its length and writes the state out as the digest, which toHex turns
 * into text. After finish the object accepts no more input, so each message needs its own object.
 */
#include "Classes/MD5.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads four bytes lowest first, whatever the byte order of the machine and the alignment of p: 01
// 02 03 04 gives 0x04030201. The casts come before the shifts because a promoted int could
// overflow at 24 bits.
uint32_t wordAt(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The inverse of wordAt: 0x67452301 is stored as the bytes 01 23 45 67.
void putWord(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

MD5::MD5() {
    init();
}

MD5::MD5(const std::string& text) {
    init();
    update(text.data(), text.size());
    finish();
}

// Sets the standard starting state. The digest bytes need no reset, because toHex returns nothing
// until finish has filled them.
void MD5::init() {
    m_finished = false;
    m_byteCount = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_state[0] = 0x67452301u;
    m_state[1] = 0xefcdab89u;
    m_state[2] = 0x98badcfeu;
    m_state[3] = 0x10325476u;
}

void MD5::update(const char* input, size_t length) {
    update(reinterpret_cast<const unsigned char*>(input), length);
}

void MD5::update(const unsigned char* input, size_t length) {
    // Input after finish is ignored, so a digest that is out cannot change.
    if (m_finished || input == nullptr) return;
    // Between calls, the first m_byteCount % 64 bytes of m_buffer are the input still waiting for
    // a full block.
    size_t used = static_cast<size_t>(m_byteCount % 64);
    m_byteCount += length;
    size_t offset = 0;
    // Completes a waiting block first. With 60 bytes waiting and 10 arriving, 4 fill the buffer,
    // transform runs, and the last 6 go to the buffer's start at the end.
    if (used > 0) {
        const size_t take = std::min(length, 64 - used);
        std::memcpy(m_buffer + used, input, take);
        offset = take;
        used += take;
        // The block is still short, and all the new input is already in the buffer.
        if (used < 64) return;
        transform(m_buffer);
    }
    // Full blocks are read straight from the caller's memory without passing through m_buffer.
    for (; offset + 64 <= length; offset += 64) transform(input + offset);
    if (offset < length) std::memcpy(m_buffer, input + offset, length - offset);
}

void MD5::finish() {
    if (m_finished) return;
    unsigned char length[8];
    // Taken before the padding, because the update calls below also raise m_byteCount.
    const uint64_t bits = m_byteCount * 8;
    putWord(length, static_cast<uint32_t>(bits));
    putWord(length + 4, static_cast<uint32_t>(bits >> 32));
    // The first byte is 0x80 and the rest are zero. The longest padding is 64 bytes, needed when
    // exactly 56 bytes are waiting.
    static const unsigned char padding[64] = {0x80};
    const size_t used = static_cast<size_t>(m_byteCount % 64);
    // Pads to 56 bytes within a block, leaving 8 for the length. With 3 bytes waiting it adds 53
    // (3 + 53 + 8 = 64); with 60 it adds 60 and spills into a second block (60 + 60 + 8 = 128).
    const size_t padLength = used < 56 ? 56 - used : 120 - used;
    update(padding, padLength);
    update(length, 8);
    for (int i = 0; i < 4; ++i) putWord(m_digest + 4 * i, m_state[i]);
    // Nothing of the input is kept once the digest is out.
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_byteCount = 0;
    // Set last, since update would otherwise drop the padding and the length.
    m_finished = true;
}

std::string MD5::toHex() const {
    if (!m_finished) return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned char byte : m_digest) {
        // The high half comes first, and a small byte keeps its leading zero: 0x0a becomes "0a".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0f]);
    }
    return hex;
}

// Mixes one block into the state. Each step changes only its first argument, so the order of the
// variables rotates from line to line; the steps depend on each other and cannot be reordered.
void MD5::transform(const unsigned char block[64]) {
    uint32_t a = m_state[0];
    uint32_t b = m_state[1];
    uint32_t c = m_state[2];
    uint32_t d = m_state[3];
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = wordAt(block + 4 * i);

    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // This round takes the words five apart, modulo 16: 1, 6, 11, 0 and so on.
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Here the words are three apart, starting at 5: 5, 8, 11, 14, 1.
    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Here they are seven apart, starting at 0: 0, 7, 14, 5, 12.
    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    // The result is added to the state from before the block, which carries the earlier blocks
    // forward.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string md5Hex(const std::string& text) {
    return MD5(text).toHex();
}
