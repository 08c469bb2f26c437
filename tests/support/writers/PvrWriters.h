#pragma once
// Test-only writers of PVR texture files, versions 2 and 3, for fixtures and fuzz seeds.  Every
// header field can be set, so malformed files are made by overriding one field of a good one.
// Wrap the bytes with CczWriter (".pvr.ccz") or GzipWriter (".pvr.gz") of CompressionWriters.h.
#include <cstdint>
#include <optional>
#include <string>

namespace enginetest {

// Version 2 pixel types (the low byte of the header's flags).
enum PvrV2Type : uint32_t {
    kPvrV2RGBA4444 = 0x10,
    kPvrV2RGBA5551 = 0x11,
    kPvrV2RGBA8888 = 0x12,
    kPvrV2RGB565 = 0x13,
    kPvrV2RGB888 = 0x15,
    kPvrV2L8 = 0x16,
    kPvrV2LA88 = 0x17,
    kPvrV2PVRTC2 = 0x18,
    kPvrV2PVRTC4 = 0x19,
    kPvrV2BGRA8888 = 0x1A,
    kPvrV2A8 = 0x1B,
};

// A version 3 pixel format made of up to four channel letters and their bit counts, e.g.
// pvrV3Channels("rgba", 4, 4, 4, 4).  Letters past the end of `letters` are 0.
uint64_t pvrV3Channels(const char* letters, uint8_t bits0, uint8_t bits1 = 0, uint8_t bits2 = 0, uint8_t bits3 = 0);
// The version 3 compressed formats are plain numbers.
enum PvrV3Compressed : uint64_t {
    kPvrV3PVRTC2RGB = 0,
    kPvrV3PVRTC2RGBA = 1,
    kPvrV3PVRTC4RGB = 2,
    kPvrV3PVRTC4RGBA = 3,
};

// How the texels of a level are laid out in the file.
enum class PvrLayout {
    Texels,  // uncompressed: width × height texels of bitsPerPixel each
    PVRTC4,  // blocks of 4 × 4 texels, 8 bytes each, at least 2 × 2 blocks
    PVRTC2,  // blocks of 8 × 4 texels, 8 bytes each, at least 2 × 2 blocks
};

// The bytes one level takes: for Texels exactly what GL reads (width × height × bpp / 8), for
// the compressed layouts whole blocks.
uint64_t pvrLevelBytes(PvrLayout layout, uint32_t width, uint32_t height, unsigned bitsPerPixel);

// The texel data of `levels` levels from width × height down (each level half the previous,
// never below 1), each at its pvrLevelBytes length.  Byte i of level L is (L * 37 + i) & 0xFF,
// so every level can be told apart by its bytes.
std::string pvrMipChain(PvrLayout layout, uint32_t width, uint32_t height, unsigned bitsPerPixel, unsigned levels);

// A version 2 file: the 52-byte header, then `data`.
struct PvrV2Writer {
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t pixelType = kPvrV2RGBA8888;  // the flags' low byte
    uint32_t otherFlags = 0;              // the flags' other bits (the byte is masked away)
    uint32_t mipmapCount = 0;             // written, never read by the loader
    uint32_t bitsPerPixel = 32;
    uint32_t redMask = 0xFF000000;
    uint32_t greenMask = 0x00FF0000;
    uint32_t blueMask = 0x0000FF00;
    uint32_t alphaMask = 0x000000FF;      // 0 means no alpha
    std::string tag = "PVR!";             // first 4 bytes used, zero-padded
    uint32_t surfaceCount = 1;
    std::string data;
    std::optional<uint32_t> headerLength;  // default 52
    std::optional<uint32_t> dataLength;    // default data.size()

    std::string bytes() const;
    bool writeFile(const std::string& path) const;
};

// A version 3 file: the 52-byte header, the metadata, then `data`.
struct PvrV3Writer {
    uint32_t version = 0x03525650;
    uint32_t flags = 0;  // bit 1 (2): premultiplied alpha
    uint64_t pixelFormat = pvrV3Channels("rgba", 8, 8, 8, 8);
    uint32_t colourSpace = 0;
    uint32_t channelType = 0;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t surfaces = 1;
    uint32_t faces = 1;
    uint32_t mipmapCount = 1;
    std::string metadata;
    std::string data;
    std::optional<uint32_t> metadataLength;  // default metadata.size()

    static constexpr uint32_t kPremultiplied = 2;

    std::string bytes() const;
    bool writeFile(const std::string& path) const;
};

}  // namespace enginetest
