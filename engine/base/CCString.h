#pragma once
// The engine's text object.  Dictionary values read from property lists, notification
// payloads and label texts travel as CCString.
//
// Formatting runs vsnprintf into a 256-byte stack buffer first; longer output takes one heap
// buffer of the measured size.  Output is cut at kMaxFormattedLength bytes.
#include <cstdarg>
#include <cstddef>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/support/CCFormat.h"

namespace engine {

class CCString : public CCObject {
public:
    // The longest text a formatting call produces, in bytes; longer output is cut.
    static constexpr size_t kMaxFormattedLength = 102399;

    CCString();
    // Copies the text up to its terminating zero (null gives the empty text).
    CCString(const char* str);
    CCString(const std::string& str);
    // A new object (id, one reference) holding the same text.
    CCString(const CCString& other);
    // Copies the text only; both objects keep their own counts.
    CCString& operator=(const CCString& other);
    ~CCString() override;

    // Empties the text, then formats into it.  False only when the heap buffer of a long
    // output cannot be had (the text is then empty).
    bool initWithFormat(const char* format, ...) CC_FORMAT_PRINTF(2, 3);
    // Replaces the text with the formatted output.  False only when the heap buffer of a
    // long output cannot be had; the text is then unchanged.
    bool initWithFormatAndValist(const char* format, va_list ap) CC_FORMAT_PRINTF(2, 0);

    // Zero-terminated text.
    const char* getCString() const { return m_sString.c_str(); }
    // Length in bytes.
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }

    // C atoi of the text, saturated at the int limits; 0 when empty or not a number.
    int intValue() const;
    // The C-locale atof of the text narrowed to float; 0 when empty.
    float floatValue() const;
    // The C-locale atof of the text; 0 when empty.
    double doubleValue() const;
    // False for the empty text, "0" and "false" (exactly); true for anything else.
    bool boolValue() const;
    // strcmp of the text with `str`.
    int compare(const char* str) const;

    // A new string (owned by the caller) built from getCString(): bytes after an embedded
    // zero byte are not copied.
    CCObject* copyWithZone(CCZone* zone) override;
    // True for a CCString with the same bytes and length.
    bool isEqual(const CCObject* object) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    // Autoreleased copy of `str`.
    static CCString* create(const std::string& str);
    // Autoreleased formatted string.
    static CCString* createWithFormat(const char* format, ...) CC_FORMAT_PRINTF(1, 2);
    // Autoreleased string of the bytes up to the first zero byte (or `nLen`); null for null
    // bytes.
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    // Autoreleased string of the whole file (read with CCFileUtils::getFileData, mode "rb",
    // so the name is looked up), cut at its first zero byte; null when the file cannot be
    // read.
    static CCString* createWithContentsOfFile(const char* pszFileName);
    // For formats that come from outside the program (language files, the server): formats
    // when the conversions of `untrustedFmt` are exactly `kinds` (see engine::formatMatches),
    // otherwise holds the text itself, unformatted, and logs one line.  Autoreleased.
    static CCString* createWithCheckedFormat(const char* untrustedFmt, const char* kinds, ...);

    // The text.
    std::string m_sString;
};

}  // namespace engine
