// Bytes drive the edit box's text model: insertions (Return included), backspaces,
// replacements, whole-text sets, maximum-length and secure changes.  After every step the
// text is valid UTF-8 without NUL bytes, its counted length matches, an accepted change keeps
// a text that was within the limit within it, and the shown text is the text or one dot per
// byte.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "extensions/editbox/linux/EditBoxTextModel.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace editbox_text_fuzz {

namespace {

using engine::extension::EditBoxTextModel;

constexpr int kMaxSteps = 120;

class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Up to `limit` raw bytes (fewer at the end of the input).
    std::string bytes(size_t limit) {
        const size_t n = std::min<size_t>(limit, size_ - pos_);
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

[[noreturn]] void fail(const char* what, int step) {
    std::fprintf(stderr, "editbox_text_fuzz: %s after step %d\n", what, step);
    std::abort();
}

// A piece of text: raw bytes, or one of a few characters repeated (long runs reach the
// 4 KiB and 64 KiB bounds).
std::string piece(Cursor& in) {
    static const char* const kChars[] = {"a", "\xC3\xA9", "\xE4\xBD\xA0", "\xF0\x9F\x98\x80", "\n", "\xC3", "\xED\xA0\x80"};
    const uint8_t kind = in.byte();
    if (kind < 160) return in.bytes(kind % 24);
    std::string out;
    const size_t count = static_cast<size_t>(in.byte()) * 24 + 1;
    const char* c = kChars[kind % 7];
    for (size_t i = 0; i < count; ++i) out += c;
    return out;
}

}  // namespace

ENGINE_FUZZ_TARGET(editbox_text_fuzz)(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    EditBoxTextModel model;
    for (int step = 0; step < kMaxSteps && in.more(); ++step) {
        const int before = model.utf16Length();
        const int limit = model.maxLength();
        const std::string previous = model.text();
        const bool wasSecure = model.isSecure();
        bool changed = false;
        bool replacedWhole = false;
        switch (in.byte() % 7) {
            case 0: {
                const std::string text = piece(in);
                changed = model.insert(text.data(), text.size()).accepted;
                break;
            }
            case 1:
                changed = model.deleteBackward();
                break;
            case 2: {
                const int start = in.byte() % 40;
                const int count = in.byte() % 8;
                const std::string text = piece(in);
                changed = model.replace(start, count, text.data(), text.size());
                break;
            }
            case 3: {
                const std::string text = piece(in);
                replacedWhole = model.setText(text.data(), text.size());  // ignores the limit by design
                break;
            }
            case 4:
                model.setMaxLength(static_cast<int>(in.byte()) - 10);
                break;
            case 5:
                model.setInputFlag(in.byte() % 6);
                break;
            default:
                model.setSecure((in.byte() & 1) != 0);
                break;
        }
        const std::string& text = model.text();
        if (!changed && !replacedWhole && text != previous) fail("changed without saying so", step);
        if (changed && limit >= 0 && before <= limit && model.utf16Length() > limit) fail("limit broken", step);
        // The full checks walk the whole text: only after it (or the mask) changed.
        if (text == previous && model.isSecure() == wasSecure) continue;
        if (!EditBoxTextModel::isValidUtf8(text.data(), text.size())) fail("invalid UTF-8", step);
        if (model.utf16Length() != EditBoxTextModel::countUtf16(text.data(), text.size())) fail("length", step);
        if (text.size() > EditBoxTextModel::kMaxTextBytes) fail("text too long", step);
        const std::string shown = model.displayText();
        if (model.isSecure()) {
            if (shown != EditBoxTextModel::mask(text) || shown.size() != text.size() * 3) fail("mask", step);
        } else if (shown != text) {
            fail("shown text", step);
        }
    }
    return 0;
}

}  // namespace editbox_text_fuzz
