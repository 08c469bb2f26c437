#pragma once
// The text of one edit box on Linux, without engine types: what a platform text field would
// hold.  The text is UTF-8 and stays valid UTF-8 after every change.  The maximum length is
// counted in UTF-16 code units, and every change is checked as a whole against it:
// new length = current length - replaced length + inserted length, allowed when it is at
// most the maximum (a negative maximum allows anything).  Deleting is a change like any
// other, so a text set longer than the limit cannot shrink by one backspace.
//
// Inserted text is refused whole when it is not valid UTF-8, holds a NUL byte or is longer
// than kMaxInsertBytes.  There is no clipboard path.
#include <cstddef>
#include <string>

namespace engine {
namespace extension {

class EditBoxTextModel {
public:
    // The longest insertion (and the longest text setText takes), in bytes.
    static constexpr size_t kMaxInsertBytes = 4096;
    // The longest text that insertions and replacements build (with no length limit set).
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    // What an insertion did.  A "\n" is the Return key: the text before the first one is
    // inserted under the length rule and `returnKey` is set; what follows it is dropped.
    struct InsertOutcome {
        bool accepted = false;   // the text changed
        bool returnKey = false;  // a "\n" ended the insertion
    };

    const std::string& text() const { return text_; }
    // The text's length in UTF-16 code units.
    int utf16Length() const { return length16_; }

    // Replaces the whole text, ignoring the maximum length (as a program setting a text
    // field does).  Null, invalid UTF-8, a NUL byte or more than kMaxInsertBytes: refused.
    bool setText(const char* text);
    bool setText(const char* bytes, size_t length);

    // Appends at the end (the caret is always at the end of a one-line field).
    InsertOutcome insert(const char* bytes, size_t length);
    // Removes the last whole character.  False when empty or when the length rule refuses.
    bool deleteBackward();
    // Replaces `utf16Count` units from `utf16Start` by `bytes`.  The range must lie inside the
    // text and on character boundaries (not between the halves of a surrogate pair).
    bool replace(int utf16Start, int utf16Count, const char* bytes, size_t length);

    // Negative: no limit.
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int maxLength() const { return maxLength_; }

    // Input flag 0 (password) turns secure entry on; other values change nothing here.
    void setInputFlag(int flag);
    int inputFlag() const { return inputFlag_; }
    bool isSecure() const { return secure_; }
    void setSecure(bool secure) { secure_ = secure; }
    void setReturnType(int type) { returnType_ = type; }
    int returnType() const { return returnType_; }
    void setInputMode(int mode) { inputMode_ = mode; }
    int inputMode() const { return inputMode_; }

    // The text as shown: the text, or one "●" for every byte of it when secure.
    std::string displayText() const;
    static std::string mask(const std::string& text);

    // Whether the bytes are valid UTF-8 without NUL bytes.
    static bool isValidUtf8(const char* bytes, size_t length);
    // UTF-16 units of valid UTF-8 bytes (-1 when invalid).
    static int countUtf16(const char* bytes, size_t length);

private:
    bool allows(int removedUnits, int insertedUnits) const;

    std::string text_;
    int length16_ = 0;
    int maxLength_ = -1;
    int inputFlag_ = -1;
    bool secure_ = false;
    int returnType_ = 0;
    int inputMode_ = 0;
};

}  // namespace extension
}  // namespace engine
