/*
 * Keeps UTF-8 text together with its length in UTF-16 units, so a limit in units can be tested
 * without converting the stored text again. setText, insert and replace measure incoming bytes
 * with countUtf16 before they store anything, so a refused call leaves text and count as they
 * were. insert, replace and deleteBackward also ask allows, which setText skips. Text and count
 * must change together, because replace trusts the count for its range check.
 */
#include "extensions/editbox/linux/EditBoxTextModel.h"

#include <cstring>
#include <memory>

#include "engine/support/Utf8.h"

namespace engine {
namespace extension {

namespace {

const char kMaskDot[] = "\xE2\x97\x8F";  // U+25CF BLACK CIRCLE

// Bytes in the UTF-8 sequence that starts with `lead` (valid text assumed).
size_t sequenceLength(unsigned char lead) {
    // The tests after ASCII run from the highest lead byte down: 0xE2 fails the 0xF0 test and
    // gives 3, 0xC3 falls through to 2. A continuation byte would also give 2, so callers must
    // pass a lead byte.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

}  // namespace

int EditBoxTextModel::countUtf16(const char* bytes, size_t length) {
    if (bytes == nullptr && length != 0) return -1;
    if (length == 0) return 0;
    // The converter stops at the first NUL, so without this test the count would cover only part
    // of the bytes.
    if (std::memchr(bytes, '\0', length) != nullptr) return -1;
    const std::string copy(bytes, length);  // the converter wants a terminated text
    int units = 0;
    std::unique_ptr<Utf16Unit[]> wide(utf8ToUtf16(copy.c_str(), &units));
    return wide ? units : -1;
}

bool EditBoxTextModel::isValidUtf8(const char* bytes, size_t length) { return countUtf16(bytes, length) >= 0; }

bool EditBoxTextModel::allows(int removedUnits, int insertedUnits) const {
    if (maxLength_ < 0) return true;
    // Widened before the arithmetic so that the sum cannot overflow int. With a maximum of 5 and a
    // length of 4, a two-unit character gives 6 and is refused.
    const long long next = static_cast<long long>(length16_) - removedUnits + insertedUnits;
    return next <= maxLength_;
}

bool EditBoxTextModel::setText(const char* text) {
    if (text == nullptr) return false;
    return setText(text, std::strlen(text));
}

bool EditBoxTextModel::setText(const char* bytes, size_t length) {
    if (bytes == nullptr || length > kMaxInsertBytes) return false;
    const int units = countUtf16(bytes, length);
    if (units < 0) return false;
    text_.assign(bytes, length);
    length16_ = units;
    return true;
}

EditBoxTextModel::InsertOutcome EditBoxTextModel::insert(const char* bytes, size_t length) {
    InsertOutcome outcome;
    if (bytes == nullptr || length == 0 || length > kMaxInsertBytes) return outcome;
    // The whole insertion must be valid, even the part after a Return that is dropped: a
    // broken sequence means the source is broken.
    if (!isValidUtf8(bytes, length)) return outcome;
    const void* newline = std::memchr(bytes, '\n', length);
    size_t take = length;
    if (newline != nullptr) {
        take = static_cast<size_t>(static_cast<const char*>(newline) - bytes);
        outcome.returnKey = true;
    }
    // A lone "\n" ends here with returnKey set and accepted false. The flag also survives the
    // refusals below, so Return is reported even when the text before it does not fit.
    if (take == 0) return outcome;
    if (text_.size() + take > kMaxTextBytes) return outcome;  // bounded growth without a limit
    const int units = countUtf16(bytes, take);
    if (units < 0 || !allows(0, units)) return outcome;
    text_.append(bytes, take);
    length16_ += units;
    outcome.accepted = true;
    return outcome;
}

bool EditBoxTextModel::deleteBackward() {
    if (text_.empty()) return false;
    // Steps back over continuation bytes to the lead byte: for "a" followed by the two-byte
    // U+00E9, start moves from 2 to 1 and both bytes go as one unit.
    size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    const int units = sequenceLength(static_cast<unsigned char>(text_[start])) == 4 ? 2 : 1;
    if (!allows(units, 0)) return false;
    text_.erase(start);
    length16_ -= units;
    return true;
}

bool EditBoxTextModel::replace(int utf16Start, int utf16Count, const char* bytes, size_t length) {
    // The count is compared with a difference because start plus count could overflow; once this
    // passes, the sums below stay within length16_.
    if (utf16Start < 0 || utf16Count < 0 || utf16Start > length16_ || utf16Count > length16_ - utf16Start) return false;
    if (bytes == nullptr && length != 0) return false;
    if (length > kMaxInsertBytes) return false;
    const int inserted = countUtf16(bytes, length);
    if (inserted < 0) return false;
    if (length != 0 && std::memchr(bytes, '\n', length) != nullptr) return false;  // one line
    // Walk the text to the byte offsets of the two boundaries.
    size_t byteStart = std::string::npos;
    size_t byteEnd = std::string::npos;
    int unit = 0;
    size_t i = 0;
    // Offsets are recorded before the end test, so a boundary at the very end of the text is
    // found. With "a", a four-byte character and "b", unit takes the values 0, 1, 3, 4: start 1
    // and count 2 give bytes 1 to 5, while start 2 is never met.
    while (true) {
        if (unit == utf16Start) byteStart = i;
        if (unit == utf16Start + utf16Count) byteEnd = i;
        if (i >= text_.size() || unit > utf16Start + utf16Count) break;
        const size_t n = sequenceLength(static_cast<unsigned char>(text_[i]));
        unit += n == 4 ? 2 : 1;
        i += n;
    }
    if (byteStart == std::string::npos || byteEnd == std::string::npos) return false;  // inside a pair
    if (!allows(utf16Count, inserted)) return false;
    if (text_.size() - (byteEnd - byteStart) + length > kMaxTextBytes) return false;
    // A null pointer with length 0 is a plain deletion, but std::string needs a real pointer.
    text_.replace(byteStart, byteEnd - byteStart, bytes != nullptr ? bytes : "", length);
    length16_ += inserted - utf16Count;
    return true;
}

void EditBoxTextModel::setInputFlag(int flag) {
    inputFlag_ = flag;
    // Secure entry stays on when another flag follows; setSecure(false) turns it off.
    if (flag == 0) secure_ = true;
}

std::string EditBoxTextModel::mask(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) out += kMaskDot;
    return out;
}

std::string EditBoxTextModel::displayText() const { return secure_ ? mask(text_) : text_; }

}  // namespace extension
}  // namespace engine
