#pragma once
// A parsed bitmap-font description (".fnt" text): the line height, the page image's full
// path, one glyph per character, the kerning pairs and the character set.  Configurations
// are loaded once per file name (exactly as passed) into a process-wide cache that the
// director's purge empties.
//
// The parser is strict about sizes and lenient about content: a file above 4 MiB is refused;
// a missing key reads 0; numbers out of range are clamped (offsets and advance to int16);
// a page line without two double quotes, or whose name is not a safe relative name, leaves
// the page without an image; a later char or kerning line with the same key replaces the
// earlier one.  Main thread only.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {

struct ccBMFontDef {
    uint32_t charID = 0;
    CCRect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct ccBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CCBMFontConfiguration : public CCObject {
public:
    static constexpr size_t kMaxFontFileBytes = 4u * 1024u * 1024u;

    CCBMFontConfiguration();
    ~CCBMFontConfiguration() override;

    // Autoreleased; null when the file cannot be read or defines no character.
    static CCBMFontConfiguration* create(const char* fntFile);
    // The same from text in memory; the page image is looked up beside `fntFile`.
    static CCBMFontConfiguration* createWithText(const char* text, size_t length, const char* fntFile);

    // Reads and parses the file; false when it cannot be read (or is too large).
    bool readFontFile(const char* fntFile);
    // Parses a whole description; `fntFile` names the folder of the page image.
    void parseText(const char* text, size_t length, const char* fntFile);

    void readInfoLine(const std::string& line);
    void readCommonLine(const std::string& line);
    void readPageLine(const std::string& line, const char* fntFile);
    void readCharLine(const std::string& line, ccBMFontDef* definition);
    void readKerningLine(const std::string& line);
    void freeGlyphTable() { m_glyphs.clear(); }
    void freeKerningTable() { m_kerning.clear(); }

    // (first << 16) | (second & 0xFFFF) in unsigned 32-bit arithmetic.
    static uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFFu); }

    const ccBMFontDef* glyph(uint32_t id) const;
    // 0 when the pair has no entry.
    int kerningAmount(uint32_t key) const;
    bool hasKerning() const { return !m_kerning.empty(); }

    int getCommonHeight() const { return m_nCommonHeight; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    const char* getAtlasName() const { return m_sAtlasName.c_str(); }
    void setAtlasName(const char* name) { m_sAtlasName = name != nullptr ? name : ""; }
    const std::set<uint32_t>& getCharacterSet() const { return m_characterSet; }
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    std::unordered_map<uint32_t, ccBMFontDef> m_glyphs;
    int m_nCommonHeight = 0;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    std::unordered_map<uint32_t, int> m_kerning;
    std::set<uint32_t> m_characterSet;
};

// The cached configuration of the file name, loading it on first use; null when it cannot be
// loaded (nothing is cached then).  The first cache registers its purge with the director.
CCBMFontConfiguration* FNTConfigLoad(const char* fntFile);
// Empties and forgets the cache.
void FNTConfigRemoveCache();
// Whether a configuration is cached under the name (tests of the purge).
bool FNTConfigIsCached(const char* fntFile);

}  // namespace engine
