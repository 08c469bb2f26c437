#pragma once
// One named rectangle of a sprite sheet with its trimming data.  Pixel values are given;
// point values are derived once with the director's content scale factor.
#include <string>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    ~CCSpriteFrame() override;

    // Rect in points: not rotated, no offset, untrimmed size = the rect's size.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    // Everything in pixels.
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);
    static CCSpriteFrame* createWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                                    const CCPoint& offset, const CCSize& originalSize);

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    // A new frame owned by the caller: same file name and pixel values, same texture.
    CCObject* copyWithZone(CCZone* zone) override;

    // The texture when set; otherwise the texture cache's texture of the file name (asked
    // every time, not stored); otherwise null.
    CCTexture2D* getTexture();
    // Retains the new texture, releases the old.
    void setTexture(CCTexture2D* texture);

    const CCRect& getRect() const { return m_obRect; }
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    bool isRotated() const { return m_bRotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

private:
    void setPixelValues(const CCRect& rect, bool rotated, const CCPoint& offset, const CCSize& originalSize);

    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};

}  // namespace engine
