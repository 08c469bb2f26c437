#pragma once
// The MD5 message digest of RFC 1321, used for the install report's key.  Lengths are size_t
// inside (the bit count wraps modulo 2^64 as the standard says); the digest is ready after
// finish, which is idempotent.
#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
public:
    MD5();
    // The digest of the whole text at once.
    explicit MD5(const std::string& text);

    void update(const unsigned char* input, size_t length);
    void update(const char* input, size_t length);
    // Completes the digest; calling it again does nothing.
    void finish();
    // 32 lower-case hexadecimal digits, or "" before finish.
    std::string toHex() const;

    static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
    static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
    static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
    static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
    static uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + F(b, c, d) + x + ac, s) + b;
    }
    static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + G(b, c, d) + x + ac, s) + b;
    }
    static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + H(b, c, d) + x + ac, s) + b;
    }
    static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
        a = rotate_left(a + I(b, c, d) + x + ac, s) + b;
    }

private:
    void init();
    void transform(const unsigned char block[64]);

    bool m_finished = false;
    unsigned char m_buffer[64] = {};
    uint64_t m_byteCount = 0;
    uint32_t m_state[4] = {};
    unsigned char m_digest[16] = {};
};

// The lower-case hexadecimal MD5 digest of `text`.
std::string md5Hex(const std::string& text);
