#pragma once
// Loader of textures in the PVR container (versions 2 and 3), plain or wrapped in ".ccz" or
// ".gz", with all their mipmap levels, into one GL texture.  CCTexture2D::initWithPVRFile uses
// it and takes over the GL name (setRetainName(true) before releasing the loader).
//
// Every size in a file is outside input: the loader refuses a file whose levels or metadata
// lie outside the data before anything is uploaded.  Main (GL) thread only.
#include <cstddef>
#include <cstdint>

#include "engine/base/CCObject.h"
#include "engine/platform/GL.h"
#include "engine/textures/CCPixelFormat.h"

namespace engine {

// The most levels a file may describe.
inline constexpr unsigned CC_PVRMIPMAP_MAX = 16;

// One level: an address inside the loaded file data and its length in bytes.
struct ccPVRMipmap {
    const unsigned char* address = nullptr;
    unsigned int len = 0;
};

// One entry of the loader's pixel-format table.
struct ccPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    // Qualified: a member named like its own type must not change the name's meaning here.
    engine::ccPixelFormat ccPixelFormat;
};

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR();
    ~CCTexturePVR() override;
    CCTexturePVR(const CCTexturePVR&) = delete;
    CCTexturePVR& operator=(const CCTexturePVR&) = delete;

    // Loads the file and creates the GL texture.  On failure the loader releases itself (the
    // caller must not use it any more) and answers false.
    bool initWithContentsOfFile(const char* path);

    // When set, destroying the loader leaves the GL texture alive (its new owner deletes it).
    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    ccPixelFormat getFormat() const { return m_eFormat; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }

    // The GL-free half of the load: checks the bytes of a whole PVR file (version 2, else
    // version 3) and records its levels, which point into `data` (the caller keeps it alive
    // while it reads them).  Unlike initWithContentsOfFile it never releases the loader; on
    // failure nothing stays recorded.  The configuration's facts (PVRTC and BGRA support,
    // the maximum texture size) decide what is accepted.
    bool unpackData(const unsigned char* data, size_t length);
    // Level `index` as recorded: address and length, or an empty entry past the last level.
    // After initWithContentsOfFile the file data is gone, so only the lengths remain.
    ccPVRMipmap getMipmap(unsigned int index) const;
    // The table entry of the file's pixel format, or null before a successful unpack.
    const ccPVRTexturePixelFormatInfo* getPixelFormatInfo() const { return m_pPixelFormatInfo; }

protected:
    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bHasAlpha = false;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bForcePremultipliedAlpha = false;
    bool m_bRetainName = false;
    ccPixelFormat m_eFormat = ccPixelFormat::RGBA8888;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo = nullptr;

private:
    void resetUnpackedState();
    bool unpackPVRv2Data(const unsigned char* data, size_t length);
    bool unpackPVRv3Data(const unsigned char* data, size_t length);
    // Records one level of `levelBytes` counted bytes starting at `offset`, cut to the
    // bytes that remain before `end`; false when it cannot be (table full, or an
    // uncompressed level shorter than GL reads for w × h).
    bool recordLevel(const unsigned char* data, uint64_t offset, uint64_t end, uint32_t width, uint32_t height);
    bool createGLTexture();
};

}  // namespace engine
