#pragma once
// A label drawn with a bitmap font: one glyph sprite per shown character (tag and z order =
// the character's index in the laid-out text), all drawn by the batch node in one call.  It
// lays characters out with the font's offsets, advances and kerning, can wrap at a width
// (between words, or anywhere) and align lines left, centre or right.
//
// Glyph sprites stay children and are reused: a new string hides them all and shows again
// those it uses.  A font that cannot be loaded leaves a label as it was; a label whose page
// image gives no texture lays out over an empty texture and draws nothing.
#include <string>
#include <vector>

#include "engine/base/CCProtocols.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/support/Utf8.h"

namespace engine {

class CCBMFontConfiguration;
class CCSprite;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    CCLabelBMFont();
    ~CCLabelBMFont() override;

    // No text, no font, left aligned.
    static CCLabelBMFont* createEmpty();
    // Left aligned, no wrapping.  Null when the font cannot be loaded.
    static CCLabelBMFont* create(const char* text, const char* fntFile);
    static CCLabelBMFont* createWithLayout(const char* text, const char* fntFile, float width, int alignment,
                                           const CCPoint& imageOffset);

    bool init() override;
    CCRGBAProtocol* getRGBAProtocol() override { return this; }
    // On an initialised label a font that fails leaves it exactly as it was; a loaded font
    // replaces the texture, the atlas and the glyph sprites.
    bool initWithString(const char* text, const char* fntFile, float width, int alignment,
                        const CCPoint& imageOffset);

    // The label protocol: setStringUpdating(text, true); getString answers the text as set.
    void setString(const char* text) override;
    virtual void setStringUpdating(const char* text, bool needUpdateLabel);
    const char* getString() override;
    virtual void setText(const char* text) { setString(text); }
    virtual void wrapAndAlign();
    virtual void setTextAlignment(int alignment);
    virtual void setWrapWidth(float width);
    // Thin forwarder under the older name.
    void setWidth(float width) { setWrapWidth(width); }
    virtual void setBreakAnywhere(bool breakAnywhere);
    virtual void setUnicodeString(const Utf16Unit* text, bool needUpdateLabel);

    bool isOpacityModifyRGB() override;
    void setOpacityModifyRGB(bool value) override;
    uint8_t getOpacity() override;
    uint8_t getDisplayedOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    // Answers false whatever is stored; the label's own setters consult the stored flag.
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool enabled) override;
    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool enabled) override;

    // Each re-runs wrapping and alignment.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setAnchorPoint(const CCPoint& point) override;

    // A font that cannot be loaded changes nothing.  Lays out again without wrapping.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    int getAlignment() const { return m_pAlignment; }
    float getWrapWidth() const { return m_fWidth; }
    bool isBreakAnywhere() const { return m_bLineBreakWithoutSpaces; }
    // The laid-out text (after wrapping), as UTF-16 units.
    const std::vector<Utf16Unit>& getDisplayString() const { return m_sString; }

    // Empties the configuration cache.
    static void purgeCachedData();

    // The glyph sprite of a display-string index, or null.  Constant time.
    CCSprite* glyphSprite(int tag) const;

protected:
    // setUnicodeString's body: the text becomes the display string (and, with the flag, the
    // initial string).
    void setDisplayUnits(std::vector<Utf16Unit> text, bool needUpdateLabel);
    void layoutGlyphs();
    int kerningBetween(uint32_t first, uint32_t second) const;
    void wordWrap();
    void alignLines();

    std::vector<Utf16Unit> m_sString;         // as laid out
    std::string m_sFntFile;
    std::string m_sInitialStringUTF8;
    std::vector<Utf16Unit> m_sInitialString;  // as set
    int m_pAlignment = 1;
    float m_fWidth = -1.0f;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    bool m_bLineBreakWithoutSpaces = false;
    CCPoint m_tImageOffset;
    uint8_t m_cDisplayedOpacity = 255;
    uint8_t m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor{255, 255, 255};
    ccColor3B m_tRealColor{255, 255, 255};
    bool m_bCascadeColorEnabled = true;
    bool m_bCascadeOpacityEnabled = true;
    bool m_bIsOpacityModifyRGB = false;
    // Glyph sprites by tag (they are also children); a sprite removed from the label by
    // someone else no longer counts.
    std::vector<RefPtr<CCSprite>> m_glyphSprites;
};

}  // namespace engine
