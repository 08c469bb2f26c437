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
    ccPixelFormat ccPixelFormat;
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
};

}  // namespace engine
