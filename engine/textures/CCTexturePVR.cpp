/*
 * Turns the bytes of a PVR container into one GL texture with its mipmap levels.
 * initWithContentsOfFile runs three steps in order: FileBytes reads or inflates the file,
 * unpackData checks the header and records where each level lies, and createGLTexture uploads what
 * was recorded. The steps share the member fields, and the recorded levels are pointers into the
 * file buffer, so that buffer must outlive the upload. kFormatTable joins both header versions to
 * GL: a version's code list leads to a row, and the row decides the byte counts and which upload
 * call is used.
 */
#include "engine/textures/CCTexturePVR.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/CCConfiguration.h"
#include "engine/math/CCPointExtension.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/ZipUtils.h"

namespace engine {

namespace {

// Both container versions start with a 52-byte header.
constexpr size_t kHeaderSize = 52;

// Version 2 header offsets.
constexpr size_t kV2Height = 4;
constexpr size_t kV2Width = 8;
constexpr size_t kV2Flags = 16;
// Counts the bytes of all levels together, without the header.
constexpr size_t kV2DataLength = 20;
constexpr size_t kV2AlphaMask = 40;
constexpr size_t kV2Tag = 44;

// Version 3 header offsets and values.
constexpr size_t kV3Version = 0;
constexpr size_t kV3Flags = 4;
constexpr size_t kV3PixelFormat = 8;
constexpr size_t kV3Height = 24;
constexpr size_t kV3Width = 28;
constexpr size_t kV3MipmapCount = 44;
// Metadata sits between the header and the first level, so this length moves the start of the
// pixel data.
constexpr size_t kV3MetadataLength = 48;
constexpr uint32_t kV3Magic = 0x03525650;  // 'P', 'V', 'R', 3 read little-endian
constexpr uint32_t kV3FlagPremultiplied = 2;

// Rows of the pixel-format table.
enum FormatEntry {
    kBGRA8888,
    kRGBA8888,
    kRGBA4444,
    kRGBA5551,
    kRGB565,
    kRGB888,
    kA8,
    kL8,
    kLA88,
    // The compressed rows start here and must stay last: isCompressedEntry tests with a single
    // comparison against this value.
    kPVRTC2RGB,
    kPVRTC2RGBA,
    kPVRTC4RGB,
    kPVRTC4RGBA,
};

// Indexed by FormatEntry, so rows and enumerators must keep the same order. Compressed rows leave
// format and type 0 because glCompressedTexImage2D takes neither. The first two rows share one
// ccPixelFormat, so only the row's address tells BGRA data from RGBA data.
const ccPVRTexturePixelFormatInfo kFormatTable[] = {
    {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, ccPixelFormat::RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, ccPixelFormat::RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, ccPixelFormat::RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, ccPixelFormat::RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, ccPixelFormat::RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, ccPixelFormat::RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, ccPixelFormat::A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, ccPixelFormat::I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, ccPixelFormat::AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 2, true, false, ccPixelFormat::PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, true, ccPixelFormat::PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 4, true, false, ccPixelFormat::PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, true, ccPixelFormat::PVRTC4},
};

// A file's format code and the table row it names.  Both lists are searched in order; the
// compressed rows at their ends count only when the GPU decodes PVRTC.
struct FormatCode {
    uint64_t code;
    FormatEntry entry;
};

// Version 2 codes lead only to the RGBA rows of PVRTC; whether such a file has alpha is read from
// its alpha mask, not from the row.
const FormatCode kV2Types[] = {
    {0x1A, kBGRA8888}, {0x12, kRGBA8888}, {0x10, kRGBA4444}, {0x11, kRGBA5551},
    {0x13, kRGB565},   {0x15, kRGB888},   {0x1B, kA8},       {0x16, kL8},
    {0x17, kLA88},     {0x18, kPVRTC2RGBA}, {0x19, kPVRTC4RGBA},
};

// Version 3 names an uncompressed layout by up to four channel letters (low four bytes) and
// their bit counts (high four bytes); small plain numbers name the compressed formats.
constexpr uint64_t channelLayout(const char (&letters)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    // Each byte is widened to 64 bits before its shift, since shifting an int by 32 or more is
    // undefined. Example: "rgb" with 5, 6, 5, 0 gives 0x0005060500626772, the letters 0x72, 0x67,
    // 0x62 lowest and the counts above them.
    return static_cast<uint64_t>(static_cast<uint8_t>(letters[0])) |
           static_cast<uint64_t>(static_cast<uint8_t>(letters[1])) << 8 |
           static_cast<uint64_t>(static_cast<uint8_t>(letters[2])) << 16 |
           static_cast<uint64_t>(static_cast<uint8_t>(letters[3])) << 24 | static_cast<uint64_t>(b0) << 32 |
           static_cast<uint64_t>(b1) << 40 | static_cast<uint64_t>(b2) << 48 | static_cast<uint64_t>(b3) << 56;
}

// The plain codes 0 to 3 cannot collide with a channel layout, because a layout has at least one
// letter in its low byte.
const FormatCode kV3Formats[] = {
    {channelLayout("bgra", 8, 8, 8, 8), kBGRA8888},
    {channelLayout("rgba", 8, 8, 8, 8), kRGBA8888},
    {channelLayout("rgba", 4, 4, 4, 4), kRGBA4444},
    {channelLayout("rgba", 5, 5, 5, 1), kRGBA5551},
    {channelLayout("rgb\0", 5, 6, 5, 0), kRGB565},
    {channelLayout("rgb\0", 8, 8, 8, 0), kRGB888},
    {channelLayout("a\0\0\0", 8, 0, 0, 0), kA8},
    {channelLayout("l\0\0\0", 8, 0, 0, 0), kL8},
    {channelLayout("la\0\0", 8, 8, 0, 0), kLA88},
    {0, kPVRTC2RGB},
    {1, kPVRTC2RGBA},
    {2, kPVRTC4RGB},
    {3, kPVRTC4RGBA},
};

bool isCompressedEntry(FormatEntry entry) {
    return entry >= kPVRTC2RGB;
}

// Returns a pointer into kFormatTable, not a copy, so callers may compare it with a row's address.
// Without PVRTC support a compressed code ends as null, just like an unknown one.
template <size_t N>
const ccPVRTexturePixelFormatInfo* findFormat(const FormatCode (&codes)[N], uint64_t code, bool pvrtc) {
    for (const FormatCode& candidate : codes) {
        if (isCompressedEntry(candidate.entry) && !pvrtc) continue;
        if (candidate.code == code) return &kFormatTable[candidate.entry];
    }
    return nullptr;
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The caller
// guarantees four readable bytes.
uint32_t readLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The low word comes first, which puts the channel letters in the low four bytes as channelLayout
// does.
uint64_t readLE64(const unsigned char* p) {
    return static_cast<uint64_t>(readLE32(p)) | static_cast<uint64_t>(readLE32(p + 4)) << 32;
}

// The bytes the container stores for a level: PVRTC in blocks of 4 × 4 texels (4 bpp) or
// 8 × 4 (2 bpp), everything else texel by texel, never fewer than 2 blocks across and down.
// 64-bit: a header's width and height reach 2^32 before they are checked.
uint64_t countedLevelBytes(const ccPVRTexturePixelFormatInfo& info, uint32_t width, uint32_t height) {
    uint64_t blockSize = 1;
    uint64_t across = width;
    uint64_t down = height;
    if (info.ccPixelFormat == ccPixelFormat::PVRTC4) {
        blockSize = 16;
        across = width / 4;
        down = height / 4;
    } else if (info.ccPixelFormat == ccPixelFormat::PVRTC2) {
        blockSize = 32;
        across = width / 8;
        down = height / 4;
    }
    across = std::max<uint64_t>(across, 2);
    down = std::max<uint64_t>(down, 2);
    // A PVRTC block comes to 8 bytes either way: 16 texels × 4 bits or 32 texels × 2 bits. An 8 ×
    // 8 level at 4 bpp is 2 × 2 blocks, 32 bytes, and a 1 × 1 level is raised to the same 32. For
    // a 1 × 1 RGBA8888 level the minimum gives 2 × 2 × 4 = 16 bytes.
    return across * down * (blockSize * info.bpp / 8);
}

// What glTexImage2D reads for an uncompressed level with unpack alignment 1.
uint64_t uploadedLevelBytes(const ccPVRTexturePixelFormatInfo& info, uint32_t width, uint32_t height) {
    return static_cast<uint64_t>(width) * height * info.bpp / 8;
}

// Stops at 1, so a long chain never reaches a zero size: 5, 2, 1, 1. Unpacking and upload both
// step with it and so agree on every level's size.
uint32_t halved(uint32_t size) {
    return std::max<uint32_t>(size / 2, 1);
}

// A level-0 size the GPU can take: neither 0 nor above its maximum texture size.
bool acceptableSize(uint32_t width, uint32_t height) {
    const int maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // A limit that is not positive refuses every texture; it would also turn into a huge number in
    // the unsigned cast below.
    if (maxSize <= 0) return false;
    const uint32_t limit = static_cast<uint32_t>(maxSize);
    return width != 0 && height != 0 && width <= limit && height <= limit;
}

// The whole file, from whichever allocator produced it.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        // Memory must go back to the allocator it came from; mixing free and delete[] is
        // undefined. Both accept null, so a failed read needs no special case.
        if (fromMalloc_) {
            free(data_);
        } else {
            delete[] data_;
        }
    }

    // ".ccz" and ".gz" anywhere in the lower-cased path pick the container; anything else is
    // read as it is.
    bool read(const char* path) {
        std::string lower(path);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // Tested before ".gz", so a path containing both is inflated as ccz. The lowered copy
        // serves only this choice; the file is opened under the path as given.
        if (lower.find(".ccz") != std::string::npos) {
            return takeMalloced(ZipUtils::inflateCCZFile(path, &data_));
        }
        if (lower.find(".gz") != std::string::npos) {
            return takeMalloced(ZipUtils::inflateGZipFile(path, &data_));
        }
        unsigned long size = 0;
        data_ = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        size_ = size;
        return data_ != nullptr;
    }

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    bool takeMalloced(int length) {
        // Set before the checks, so that a buffer left behind by a failed inflate is still freed
        // with free. A length of 0 passes here and is refused later by unpackData's header check.
        fromMalloc_ = true;
        if (length < 0 || data_ == nullptr) return false;
        size_ = static_cast<size_t>(length);
        return true;
    }

    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool fromMalloc_ = false;
};

}  // namespace

CCTexturePVR::CCTexturePVR() = default;

CCTexturePVR::~CCTexturePVR() {
    // A retained name belongs to its new owner, and deleting it here would pull the texture from
    // under that owner.
    if (m_uName != 0 && !m_bRetainName) ccGLDeleteTexture(m_uName);
}

bool CCTexturePVR::initWithContentsOfFile(const char* path) {
    bool loaded = false;
    if (path != nullptr) {
        FileBytes file;
        // The order matters: each step needs the one before it, and && stops at the first failure.
        // The inner scope keeps the buffer alive through the upload and frees it right after.
        loaded = file.read(path) && unpackData(file.data(), file.size()) && createGLTexture();
    }
    // The levels pointed into the file data, which is gone now.
    for (ccPVRMipmap& level : m_asMipmaps) level.address = nullptr;
    if (!loaded) {
        // May destroy this object, so no member is touched after it. A null path ends here too.
        release();
        return false;
    }
    return true;
}

ccPVRMipmap CCTexturePVR::getMipmap(unsigned int index) const {
    return index < m_uNumberOfMipmaps ? m_asMipmaps[index] : ccPVRMipmap();
}

// Leaves m_uName and m_bRetainName alone: unpacking makes no GL call, and an earlier texture stays
// until createGLTexture replaces it.
void CCTexturePVR::resetUnpackedState() {
    for (ccPVRMipmap& level : m_asMipmaps) level = ccPVRMipmap();
    m_uNumberOfMipmaps = 0;
    m_uWidth = 0;
    m_uHeight = 0;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_eFormat = ccPixelFormat::RGBA8888;
    m_pPixelFormatInfo = nullptr;
}

bool CCTexturePVR::unpackData(const unsigned char* data, size_t length) {
    resetUnpackedState();
    // Both headers are 52 bytes: nothing shorter is read at all.
    if (data == nullptr || length < kHeaderSize) return false;
    if (unpackPVRv2Data(data, length)) return true;
    // The version 2 attempt may have set the format or recorded levels before it refused, and none
    // of that may leak into the version 3 attempt.
    resetUnpackedState();
    if (unpackPVRv3Data(data, length)) return true;
    resetUnpackedState();
    return false;
}

// Stores a pointer and a length without copying pixels. Needs m_pPixelFormatInfo set and a size
// that acceptableSize has passed, which keeps the 64-bit products from overflowing.
bool CCTexturePVR::recordLevel(const unsigned char* data, uint64_t offset, uint64_t end, uint32_t width,
                               uint32_t height) {
    if (m_uNumberOfMipmaps >= CC_PVRMIPMAP_MAX) return false;
    // Tests before subtracting, because an offset past the end would wrap to a huge unsigned
    // count.
    const uint64_t left = end > offset ? end - offset : 0;
    // The cut lets a small last level through: a 1 × 1 RGBA8888 level counts as 16 bytes, but with
    // 4 left it is recorded with 4, just what GL reads.
    const uint64_t size = std::min(countedLevelBytes(*m_pPixelFormatInfo, width, height), left);
    // A compressed upload names its own length; an uncompressed one reads w × h texels.
    if (!m_pPixelFormatInfo->compressed && size < uploadedLevelBytes(*m_pPixelFormatInfo, width, height)) {
        return false;
    }
    m_asMipmaps[m_uNumberOfMipmaps].address = data + offset;
    m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(size);
    ++m_uNumberOfMipmaps;
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(const unsigned char* data, size_t length) {
    // Reading at offset 44 relies on unpackData having checked for 52 bytes. A version 3 file has
    // its level count there, and these letters would be far above the allowed 16.
    if (memcmp(data + kV2Tag, "PVR!", 4) != 0) return false;
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    const uint32_t width = readLE32(data + kV2Width);
    const uint32_t height = readLE32(data + kV2Height);
    // Without support for other sizes, a width or height that is not its own next power of two is
    // refused.
    if (!configuration->supportsNPOT() && (width != ccNextPowerOfTwo(width) || height != ccNextPowerOfTwo(height))) {
        return false;
    }
    // Only the low byte of the flags names the pixel type; the other bits are ignored here.
    const uint32_t pixelType = readLE32(data + kV2Flags) & 0xFF;
    m_pPixelFormatInfo = findFormat(kV2Types, pixelType, configuration->supportsPVRTC());
    if (m_pPixelFormatInfo == nullptr) return false;
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;
    m_bHasAlpha = readLE32(data + kV2AlphaMask) != 0;
    if (!acceptableSize(width, height)) return false;
    m_uWidth = width;
    m_uHeight = height;

    const uint64_t dataLength = readLE32(data + kV2DataLength);
    // The subtraction cannot wrap, since length is at least 52. Bytes beyond the stated data
    // length are tolerated and never read.
    if (dataLength > length - kHeaderSize) return false;
    // Compares rows, because m_eFormat is RGBA8888 for both channel orders.
    if (m_pPixelFormatInfo == &kFormatTable[kBGRA8888] && !configuration->supportsBGRA8888()) return false;
    const uint64_t end = kHeaderSize + dataLength;
    uint64_t offset = kHeaderSize;
    uint32_t w = width;
    uint32_t h = height;
    // The levels follow one another until the data is used up; data left over after the
    // last level the table holds is refused by recordLevel.
    while (offset < end) {
        if (!recordLevel(data, offset, end, w, h)) return false;
        // Advances by the recorded length, already cut to what remains, so offset never passes
        // end. A 4 × 4 RGBA8888 file with 84 data bytes gives levels of 64, 16 and 4 bytes, then
        // stops.
        offset += m_asMipmaps[m_uNumberOfMipmaps - 1].len;
        w = halved(w);
        h = halved(h);
    }
    // A data length of 0 skips the loop and is refused here.
    return m_uNumberOfMipmaps > 0;
}

bool CCTexturePVR::unpackPVRv3Data(const unsigned char* data, size_t length) {
    if (readLE32(data + kV3Version) != kV3Magic) return false;
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    m_pPixelFormatInfo = findFormat(kV3Formats, readLE64(data + kV3PixelFormat), configuration->supportsPVRTC());
    if (m_pPixelFormatInfo == nullptr) return false;
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;
    m_bHasAlpha = m_pPixelFormatInfo->alpha;
    // Set for version 3 only: its header states whether colours are premultiplied, while version 2
    // leaves both flags false.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (readLE32(data + kV3Flags) & kV3FlagPremultiplied) != 0;

    const uint32_t width = readLE32(data + kV3Width);
    const uint32_t height = readLE32(data + kV3Height);
    if (!acceptableSize(width, height)) return false;
    m_uWidth = width;
    m_uHeight = height;

    const uint32_t levels = readLE32(data + kV3MipmapCount);
    if (levels == 0 || levels > CC_PVRMIPMAP_MAX) return false;
    // Widened before adding, so a metadata length near 2^32 cannot wrap round to a small offset.
    const uint64_t dataOffset = kHeaderSize + static_cast<uint64_t>(readLE32(data + kV3MetadataLength));
    if (dataOffset > length) return false;
    if (m_pPixelFormatInfo == &kFormatTable[kBGRA8888] && !configuration->supportsBGRA8888()) return false;

    uint64_t offset = dataOffset;
    uint32_t w = width;
    uint32_t h = height;
    // Version 3 gives a level count but no data length, so levels are bounded by the end of the
    // file, and bytes after the last one are ignored.
    for (uint32_t i = 0; i < levels; ++i) {
        if (!recordLevel(data, offset, length, w, h)) return false;
        offset += m_asMipmaps[m_uNumberOfMipmaps - 1].len;
        w = halved(w);
        h = halved(h);
    }
    return true;
}

bool CCTexturePVR::createGLTexture() {
    if (m_uNumberOfMipmaps == 0 || m_pPixelFormatInfo == nullptr) return false;
    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    if (info.compressed && !CCConfiguration::sharedConfiguration()->supportsPVRTC()) return false;

    const gl::Api& api = gl::api();
    // Loading again with the same object replaces its earlier texture instead of leaking the name.
    if (m_uName != 0) {
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    // Errors left behind by earlier code are reported as theirs, not taken for ours.
    gl::printPendingErrors(__FILE__, __LINE__);

    // Rows in the file are packed without padding. With GL's default alignment of 4, an RGB888 row
    // 3 texels wide would be read as 12 bytes instead of 9.
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.glGenTextures(1, &m_uName);
    if (m_uName == 0) return false;
    ccGLBindTexture2D(m_uName);
    // A filter that uses mipmaps would leave a texture with a single level incomplete, so that
    // case gets plain GL_LINEAR.
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Level sizes are not stored; they are worked out again from level 0 with the same halving as
    // during unpacking.
    uint32_t w = m_uWidth;
    uint32_t h = m_uHeight;
    for (unsigned int level = 0; level < m_uNumberOfMipmaps; ++level) {
        const ccPVRMipmap& mipmap = m_asMipmaps[level];
        const GLint glLevel = static_cast<GLint>(level);
        const GLsizei glWidth = static_cast<GLsizei>(w);
        const GLsizei glHeight = static_cast<GLsizei>(h);
        if (info.compressed) {
            api.glCompressedTexImage2D(GL_TEXTURE_2D, glLevel, info.internalFormat, glWidth, glHeight, 0,
                                       static_cast<GLsizei>(mipmap.len), mipmap.address);
        } else {
            api.glTexImage2D(GL_TEXTURE_2D, glLevel, static_cast<GLint>(info.internalFormat), glWidth, glHeight, 0,
                             info.format, info.type, mipmap.address);
        }
        // The first check also catches errors raised by the setup calls above. On failure m_uName
        // stays set, so the destructor can delete the half-filled texture.
        if (api.glGetError() != GL_NO_ERROR) return false;
        w = halved(w);
        h = halved(h);
    }
    return true;
}

}  // namespace engine
