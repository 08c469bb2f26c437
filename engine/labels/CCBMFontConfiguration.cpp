/*
 * Parses the text form of a bitmap font description into glyphs, kerning pairs, padding, line
 * height and an atlas path, and caches the results by file name. FNTConfigLoad asks the cache
 * first, then create reads the file and parseText hands each line to a reader chosen by its
 * prefix. Missing or malformed numbers become 0 and large ones are clamped, so one bad field does
 * not stop the parse; a font that ends up without glyphs is rejected.
 */
#include "engine/labels/CCBMFontConfiguration.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/CCDictionary.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/ResourceName.h"

namespace engine {

namespace {

// Null before the first load and again after FNTConfigRemoveCache; FNTConfigLoad creates it on
// demand.
CCDictionary* g_configurations = nullptr;

bool startsWith(const std::string& line, const char* prefix) { return line.compare(0, std::strlen(prefix), prefix) == 0; }

// The text after `key` (searched from the line's start), or null when the key is missing.
const char* valueOf(const std::string& line, const char* key) {
    // The first match counts, even inside a longer word, so a short key such as "x=" relies on its
    // field coming before any other text that contains it. The result points into the line and is
    // valid only while the line is unchanged.
    const size_t at = line.find(key);
    if (at == std::string::npos) return nullptr;
    return line.c_str() + at + std::strlen(key);
}

// Gives 0 for a missing key or no digits, which lies inside the range each caller here passes.
// Otherwise the value is clamped: "xoffset=40000" read with the int16_t limits gives 32767.
// strtoll itself stops at the long long limits, so a longer number is clamped as well.
long long readInteger(const std::string& line, const char* key, long long low, long long high) {
    const char* text = valueOf(line, key);
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

float readFloat(const std::string& line, const char* key) {
    const char* text = valueOf(line, key);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const double value = c_strtod(text, &end);
    // Infinity and NaN become 0 rather than the limit, while a finite 2e7 becomes 1e7.
    if (end == text || !std::isfinite(value)) return 0;
    // Keep glyph rectangles finite and far inside float range.
    const double limit = 1e7;
    return static_cast<float>(value < -limit ? -limit : (value > limit ? limit : value));
}

}  // namespace

CCBMFontConfiguration::CCBMFontConfiguration() = default;
CCBMFontConfiguration::~CCBMFontConfiguration() = default;

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    CCBMFontConfiguration* configuration = new CCBMFontConfiguration();
    if (!configuration->readFontFile(fntFile) || configuration->m_characterSet.empty()) {
        // Not yet autoreleased or shared, so it can be deleted directly.
        delete configuration;
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

// Builds a configuration from text in memory, without the cache. The file name is used only to
// resolve the page image and in log lines, and may be null.
CCBMFontConfiguration* CCBMFontConfiguration::createWithText(const char* text, size_t length, const char* fntFile) {
    if (text == nullptr || length > kMaxFontFileBytes) return nullptr;
    CCBMFontConfiguration* configuration = new CCBMFontConfiguration();
    configuration->parseText(text, length, fntFile);
    if (configuration->m_characterSet.empty()) {
        delete configuration;
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

bool CCBMFontConfiguration::readFontFile(const char* fntFile) {
    if (fntFile == nullptr) return false;
    unsigned long size = 0;
    // The buffer is owned here and freed on return; parseText copies each line out of it.
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(fntFile, "rb", &size));
    if (data == nullptr) return false;
    if (size > kMaxFontFileBytes) {
        CCLog("bitmap font: \"%s\" is larger than 4 MiB; refused", fntFile);
        return false;
    }
    parseText(reinterpret_cast<const char*>(data.get()), size, fntFile);
    // True means the file was read, not that it held a font; create checks for glyphs.
    return true;
}

void CCBMFontConfiguration::parseText(const char* text, size_t length, const char* fntFile) {
    size_t start = 0;
    while (start < length) {
        const void* feed = std::memchr(text + start, '\n', length - start);
        // A last line without a newline runs to the end of the text. For "ab\ncd" the lines are
        // [0, 2) and [3, 5), and start then becomes 6, which ends the loop.
        const size_t end = feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - text) : length;
        // A NUL inside a line ends what the key search sees.
        std::string line(text + start, end - start);
        line.resize(std::strlen(line.c_str()));
        start = end + 1;
        if (startsWith(line, "info face")) {
            readInfoLine(line);
        } else if (startsWith(line, "common lineHeight")) {
            readCommonLine(line);
        } else if (startsWith(line, "page id")) {
            readPageLine(line, fntFile);
        } else if (startsWith(line, "chars c")) {
            // The character count: the glyph lines say it all.
        } else if (startsWith(line, "char")) {
            ccBMFontDef definition;
            readCharLine(line, &definition);
            // A repeated id replaces the earlier glyph.
            m_glyphs[definition.charID] = definition;
            m_characterSet.insert(definition.charID);
        } else if (startsWith(line, "kerning first")) {
            readKerningLine(line);
        }
    }
}

// Takes up to four comma-separated numbers in the order top, right, bottom, left. "padding=1,2"
// gives top 1, right 2 and 0 for the rest; without the key the padding stays as it was.
void CCBMFontConfiguration::readInfoLine(const std::string& line) {
    const char* text = valueOf(line, "padding=");
    if (text == nullptr) return;
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end == text) break;
        values[i] = static_cast<int>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
        if (*end != ',') break;
        text = end + 1;
    }
    m_tPadding.top = values[0];
    m_tPadding.right = values[1];
    m_tPadding.bottom = values[2];
    m_tPadding.left = values[3];
}

void CCBMFontConfiguration::readCommonLine(const std::string& line) {
    // A negative height becomes 0, and the upper limit is 1048576.
    m_nCommonHeight = static_cast<int>(readInteger(line, "lineHeight=", 0, 1 << 20));
}

void CCBMFontConfiguration::readPageLine(const std::string& line, const char* fntFile) {
    // The name is the first quoted text on the line: file="font.png" gives font.png. Without a
    // closed pair of quotes the atlas name stays as it was.
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) return;
    const std::string name = line.substr(open + 1, close - open - 1);
    if (!isSafeResourceName(name)) {
        CCLog("bitmap font: the page name of \"%s\" is refused", fntFile != nullptr ? fntFile : "");
        // A refused name also drops the one from an earlier page line, but parsing goes on, so a
        // configuration can have glyphs and no atlas name.
        m_sAtlasName.clear();
        return;
    }
    // Resolved relative to the font file; with several page lines the last one decides.
    m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile != nullptr ? fntFile : "");
}

void CCBMFontConfiguration::readCharLine(const std::string& line, ccBMFontDef* definition) {
    definition->charID = static_cast<uint32_t>(readInteger(line, "id=", 0, UINT32_MAX));
    definition->rect.origin.x = readFloat(line, "x=");
    definition->rect.origin.y = readFloat(line, "y=");
    definition->rect.size.width = readFloat(line, "width=");
    definition->rect.size.height = readFloat(line, "height=");
    definition->xOffset = static_cast<int16_t>(readInteger(line, "xoffset=", INT16_MIN, INT16_MAX));
    definition->yOffset = static_cast<int16_t>(readInteger(line, "yoffset=", INT16_MIN, INT16_MAX));
    definition->xAdvance = static_cast<int16_t>(readInteger(line, "xadvance=", INT16_MIN, INT16_MAX));
}

void CCBMFontConfiguration::readKerningLine(const std::string& line) {
    // Read as signed and then converted, so −1 becomes 4294967295 in the key.
    const auto first = static_cast<uint32_t>(readInteger(line, "first=", INT32_MIN, INT32_MAX));
    const auto second = static_cast<uint32_t>(readInteger(line, "second=", INT32_MIN, INT32_MAX));
    const int amount = static_cast<int>(readInteger(line, "amount=", INT16_MIN, INT16_MAX));
    m_kerning[kerningKey(first, second)] = amount;
}

// The pointer leads into this configuration's own map and must not outlive it. Null means the font
// has no such glyph.
const ccBMFontDef* CCBMFontConfiguration::glyph(uint32_t id) const {
    auto it = m_glyphs.find(id);
    return it != m_glyphs.end() ? &it->second : nullptr;
}

// The key must be built with kerningKey, first character before second, as readKerningLine does.
// An unlisted pair gives 0.
int CCBMFontConfiguration::kerningAmount(uint32_t key) const {
    auto it = m_kerning.find(key);
    return it != m_kerning.end() ? it->second : 0;
}

CCBMFontConfiguration* FNTConfigLoad(const char* fntFile) {
    if (fntFile == nullptr) return nullptr;
    if (g_configurations == nullptr) {
        g_configurations = new CCDictionary();
        // The director's purge empties it (first of all the caches).
        registerPurge(PurgeRank::BitmapFontConfigurations, &FNTConfigRemoveCache);
    }
    // The exact string is the key, so two spellings of one path are loaded separately. The caller
    // gets no reference of its own and must retain the result to keep it past a purge.
    if (auto* cached = dynamic_cast<CCBMFontConfiguration*>(g_configurations->objectForKey(fntFile))) return cached;
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(fntFile);
    // Failures are not stored, so the next call for that name reads the file again.
    if (configuration != nullptr) g_configurations->setObject(configuration, fntFile);
    return configuration;
}

void FNTConfigRemoveCache() {
    if (g_configurations == nullptr) return;
    g_configurations->removeAllObjects();
    g_configurations->release();
    // Cleared so that a second call does nothing and the next load starts a new dictionary,
    // registering the purge again.
    g_configurations = nullptr;
}

bool FNTConfigIsCached(const char* fntFile) {
    return g_configurations != nullptr && fntFile != nullptr && g_configurations->objectForKey(fntFile) != nullptr;
}

}  // namespace engine
