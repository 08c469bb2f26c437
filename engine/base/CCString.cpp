/*
 * Wraps a std::string as an engine object, with printf-style building and number parsing. The
 * formatting calls, apart from the checked one, meet in formatInto, which measures the output in a
 * stack buffer and formats a second time only when it does not fit. The static creators return
 * autoreleased strings, while copyWithZone returns one that has not been autoreleased.
 */
#include "engine/base/CCString.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/CCDataVisitor.h"
#include "engine/support/FormatGuard.h"
#include "engine/support/NumberParse.h"

namespace engine {

namespace {

// Formats into `out`.  Short output never touches the heap; longer output takes one buffer
// of the measured size, at most kMaxFormattedLength + 1 bytes.  False (and `out` untouched)
// only when that buffer cannot be had.  A format that vsnprintf rejects gives the empty text.
bool formatInto(std::string& out, const char* format, va_list ap) CC_FORMAT_PRINTF(2, 0);
bool formatInto(std::string& out, const char* format, va_list ap) {
    char stackBuffer[256];
    va_list second;
    // The first vsnprintf uses up ap, so the second pass for long output needs its own copy, taken
    // before that call.
    va_copy(second, ap);
    // measured leaves out the terminator: 255 characters still fit the 256-byte buffer, while 256
    // take the heap path.
    const int measured = vsnprintf(stackBuffer, sizeof stackBuffer, format, ap);
    bool ok = true;
    if (measured < 0) {
        out.clear();
    } else if (static_cast<size_t>(measured) < sizeof stackBuffer) {
        out.assign(stackBuffer, static_cast<size_t>(measured));
    } else {
        // Longer output is cut to kMaxFormattedLength characters and still counts as success.
        const size_t length = static_cast<size_t>(measured) < CCString::kMaxFormattedLength
                                  ? static_cast<size_t>(measured)
                                  : CCString::kMaxFormattedLength;
        std::unique_ptr<char[]> heap(new (std::nothrow) char[length + 1]);
        if (heap == nullptr) {
            ok = false;
        } else {
            vsnprintf(heap.get(), length + 1, format, second);
            out.assign(heap.get(), length);
        }
    }
    va_end(second);
    return ok;
}

}  // namespace

CCString::CCString() = default;

CCString::CCString(const char* str) : m_sString(str != nullptr ? str : "") {}

CCString::CCString(const std::string& str) : m_sString(str) {}

CCString::CCString(const CCString& other) : CCObject(other), m_sString(other.m_sString) {}

CCString& CCString::operator=(const CCString& other) {
    CCObject::operator=(other);
    m_sString = other.m_sString;
    return *this;
}

CCString::~CCString() = default;

bool CCString::initWithFormat(const char* format, ...) {
    // Cleared first, so a failed buffer allocation leaves an empty text here;
    // initWithFormatAndValist called directly keeps the old one.
    m_sString.clear();
    va_list ap;
    va_start(ap, format);
    const bool ok = initWithFormatAndValist(format, ap);
    va_end(ap);
    return ok;
}

bool CCString::initWithFormatAndValist(const char* format, va_list ap) {
    return formatInto(m_sString, format, ap);
}

int CCString::intValue() const {
    // atoi's reading (leading blanks, a sign, decimal digits), but saturated instead of
    // undefined on overflow.
    return c_atoi(m_sString.c_str());
}

float CCString::floatValue() const {
    if (m_sString.empty()) return 0.0f;
    return static_cast<float>(c_atof(m_sString.c_str()));
}

double CCString::doubleValue() const {
    if (m_sString.empty()) return 0.0;
    return c_atof(m_sString.c_str());
}

bool CCString::boolValue() const {
    if (m_sString.empty()) return false;
    // The match is exact, so texts such as "00", "False" and " 0" give true.
    return !(m_sString == "0" || m_sString == "false");
}

int CCString::compare(const char* str) const {
    return strcmp(getCString(), str);
}

CCObject* CCString::copyWithZone(CCZone*) {
    return new CCString(getCString());
}

bool CCString::isEqual(const CCObject* object) {
    // A null object or one of another class makes the cast null, which counts as unequal.
    const CCString* other = dynamic_cast<const CCString*>(object);
    return other != nullptr && m_sString == other->m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

CCString* CCString::create(const std::string& str) {
    CCString* result = new CCString(str);
    result->autorelease();
    return result;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    CCString* result = new CCString();
    result->autorelease();
    va_list ap;
    va_start(ap, format);
    // If the buffer for a long text cannot be had, the caller still gets a string object, with
    // empty text.
    result->initWithFormatAndValist(format, ap);
    va_end(ap);
    return result;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen) {
    if (pData == nullptr) return nullptr;
    // The text stops at the first zero byte within the given length.
    const void* zero = memchr(pData, 0, nLen);
    // The bytes a, b, 0, c with nLen 4 give length 2 and the text "ab"; without a zero byte, nLen
    // bytes are taken.
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - pData)
                                          : static_cast<size_t>(nLen);
    return create(std::string(reinterpret_cast<const char*>(pData), length));
}

CCString* CCString::createWithCheckedFormat(const char* untrustedFmt, const char* kinds, ...) {
    va_list ap;
    // va_start has to name the last parameter before the ellipsis, which is kinds here and not the
    // format.
    va_start(ap, kinds);
    std::string text = formatCheckedV(untrustedFmt, kinds, ap);
    va_end(ap);
    return create(text);
}

}  // namespace engine
