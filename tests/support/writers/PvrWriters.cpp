/*
 * Assembles PVR texture files in memory, header fields first and payload last, and writes them to
 * disk whole. The fields are emitted one by one in file order, so the order of the put calls is
 * the format itself. The channel and mip chain helpers produce values to place in a writer's
 * fields.
 */
#include "tests/support/writers/PvrWriters.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace enginetest {

namespace {

void putLE32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putLE64(std::string& out, uint64_t value) {
    // The low half goes first, keeping all eight bytes little-endian.
    putLE32(out, static_cast<uint32_t>(value));
    putLE32(out, static_cast<uint32_t>(value >> 32));
}

bool writePvrWhole(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

// Letters fill the low four bytes and bit counts the high four, first channel lowest. "rgba" with
// 8, 8, 8, 8 gives 0x0808080861626772.
uint64_t pvrV3Channels(const char* letters, uint8_t bits0, uint8_t bits1, uint8_t bits2, uint8_t bits3) {
    uint64_t value = 0;
    const size_t count = std::min<size_t>(strlen(letters), 4);
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
    const uint8_t bits[4] = {bits0, bits1, bits2, bits3};
    for (int i = 0; i < 4; ++i) value |= static_cast<uint64_t>(bits[i]) << (32 + 8 * i);
    return value;
}

uint64_t pvrLevelBytes(PvrLayout layout, uint32_t width, uint32_t height, unsigned bitsPerPixel) {
    switch (layout) {
        case PvrLayout::PVRTC4:
            // The block minimum makes small levels cost the same: 8 x 8 and 4 x 4 both take 2 * 2
            // * 8 = 32 bytes.
            return std::max<uint64_t>(width / 4, 2) * std::max<uint64_t>(height / 4, 2) * 8;
        case PvrLayout::PVRTC2:
            return std::max<uint64_t>(width / 8, 2) * std::max<uint64_t>(height / 4, 2) * 8;
        case PvrLayout::Texels:
            break;
    }
    // Widening first keeps the product in 64 bits. 3 x 1 at 16 bits gives 6 bytes.
    return static_cast<uint64_t>(width) * height * bitsPerPixel / 8;
}

std::string pvrMipChain(PvrLayout layout, uint32_t width, uint32_t height, unsigned bitsPerPixel, unsigned levels) {
    std::string out;
    for (unsigned level = 0; level < levels; ++level) {
        const uint64_t size = pvrLevelBytes(layout, width, height, bitsPerPixel);
        // Level 0 starts at byte 0, level 1 at 37, level 2 at 74, and values wrap after 255.
        for (uint64_t i = 0; i < size; ++i) out.push_back(static_cast<char>((level * 37 + i) & 0xFF));
        // A 4 x 2 texture continues as 2 x 1, then 1 x 1.
        width = std::max<uint32_t>(width / 2, 1);
        height = std::max<uint32_t>(height / 2, 1);
    }
    return out;
}

// Thirteen 4-byte fields make up the 52-byte header. Height comes before width.
std::string PvrV2Writer::bytes() const {
    std::string out;
    putLE32(out, headerLength.value_or(52));
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, mipmapCount);
    // Only the low byte of pixelType is kept, so neither part can overwrite the other.
    putLE32(out, (otherFlags & ~0xFFu) | (pixelType & 0xFFu));
    putLE32(out, dataLength.value_or(static_cast<uint32_t>(data.size())));
    putLE32(out, bitsPerPixel);
    putLE32(out, redMask);
    putLE32(out, greenMask);
    putLE32(out, blueMask);
    putLE32(out, alphaMask);
    // Cut or padded to 4 bytes so surfaceCount keeps its offset.
    std::string fourCC = tag.substr(0, 4);
    fourCC.resize(4, '\0');
    out += fourCC;
    putLE32(out, surfaceCount);
    out += data;
    return out;
}

bool PvrV2Writer::writeFile(const std::string& path) const { return writePvrWhole(path, bytes()); }

// Eleven 4-byte fields and the 8-byte pixel format add up to 52 bytes. Overriding metadataLength
// changes only the recorded number; the metadata is still written in full.
std::string PvrV3Writer::bytes() const {
    std::string out;
    putLE32(out, version);
    putLE32(out, flags);
    putLE64(out, pixelFormat);
    putLE32(out, colourSpace);
    putLE32(out, channelType);
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, depth);
    putLE32(out, surfaces);
    putLE32(out, faces);
    putLE32(out, mipmapCount);
    putLE32(out, metadataLength.value_or(static_cast<uint32_t>(metadata.size())));
    out += metadata;
    out += data;
    return out;
}

bool PvrV3Writer::writeFile(const std::string& path) const { return writePvrWhole(path, bytes()); }

}  // namespace enginetest
