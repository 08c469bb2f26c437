// The Linux edit box's text model: the UTF-16 length rule on every change, whole-character
// deletion, the password mask, and the refusal of broken or oversized input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/editbox/linux/EditBoxTextModel.h"

using engine::extension::EditBoxTextModel;

namespace {

// Each test feeds a table of rows to an EditBoxTextModel made afresh for every row, so no row can
// lean on what an earlier one left behind. A row gives a starting text or input and what the model
// must report afterwards: whether the change was taken, the resulting UTF-8 text and its length in
// UTF-16 units. Refused changes are checked as closely as accepted ones, because a refusal must
// leave the text exactly as it was. The bytes in the literals are spelled out, so the expected
// counts can be checked by hand.
const std::string kDotText = "\xE2\x97\x8F";

// Passes the size along with the pointer, so the model sees every byte of the string. The
// returnKey half of the outcome is dropped here; tests that care about it call the model's insert
// directly.
bool insert(EditBoxTextModel& model, const std::string& text) {
    return model.insert(text.data(), text.size()).accepted;
}

// A count of zero gives an empty string, which the mask test relies on for its empty row.
std::string repeat(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

TEST(EditBoxTextModelTest, TheLengthRuleCountsUtf16UnitsForEveryChange) {
    struct Row {
        const char* name;
        int maxLength;
        std::string start;
        // Returns the model's own verdict, so one loop can compare insertions, replacements and
        // deletions with the same allowed flag.
        std::function<bool(EditBoxTextModel&)> change;
        bool allowed;
        std::string after;
    };
    // One unit short of the limit of 20 used by most rows. Replacing 2 units by 3 gives 19 - 2 + 3
    // = 20 and fits, while replacing 2 by 4 gives 21 and is refused.
    const std::string nineteen = repeat("a", 19);
    const std::vector<Row> rows = {
        {"a 20th character at 20", 20, nineteen, [](EditBoxTextModel& m) { return insert(m, "b"); }, true,
         nineteen + "b"},
        {"a 21st character at 20", 20, nineteen + "b", [](EditBoxTextModel& m) { return insert(m, "c"); }, false,
         nineteen + "b"},
        {"19: 2 selected replaced by 3", 20, nineteen,
         [](EditBoxTextModel& m) { return m.replace(0, 2, "xyz", 3); }, true, "xyz" + repeat("a", 17)},
        {"19: 2 selected replaced by 4", 20, nineteen,
         [](EditBoxTextModel& m) { return m.replace(0, 2, "wxyz", 4); }, false, nineteen},
        {"a paste over the limit is refused whole", 20, nineteen,
         [](EditBoxTextModel& m) { return insert(m, "bb"); }, false, nineteen},
        {"-1 allows anything", -1, repeat("a", 500), [](EditBoxTextModel& m) { return insert(m, repeat("b", 900)); },
         true, repeat("a", 500) + repeat("b", 900)},
        {"an emoji counts 2: refused with one unit left", 20, nineteen,
         [](EditBoxTextModel& m) { return insert(m, "\xF0\x9F\x98\x80"); }, false, nineteen},
        {"an emoji counts 2: fits two units", 20, repeat("a", 18),
         [](EditBoxTextModel& m) { return insert(m, "\xF0\x9F\x98\x80"); }, true,
         repeat("a", 18) + "\xF0\x9F\x98\x80"},
        {"a Chinese character counts 1 though it has 3 bytes", 20, nineteen,
         [](EditBoxTextModel& m) { return insert(m, "\xE4\xBD\xA0"); }, true, nineteen + "\xE4\xBD\xA0"},
        {"0 allows no text at all", 0, "", [](EditBoxTextModel& m) { return insert(m, "a"); }, false, ""},
        // Deleting is a change too: a text set longer than the limit cannot shrink by one.
        {"backspace in a text set over the limit", 3, "abcde", [](EditBoxTextModel& m) { return m.deleteBackward(); },
         false, "abcde"},
        {"backspace at the limit + 1", 3, "abcd", [](EditBoxTextModel& m) { return m.deleteBackward(); }, true, "abc"},
        {"replacing 2 by 0 in a text over the limit by 1", 3, "abcd",
         [](EditBoxTextModel& m) { return m.replace(1, 2, "", 0); }, true, "ad"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBoxTextModel model;
        ASSERT_TRUE(model.setText(row.start.c_str())) << "setText ignores the limit";
        // The limit comes after the starting text so that a row can begin over it. With "abcde"
        // and a limit of 3, a backspace would leave 4 units, still too many, and is refused; from
        // "abcd" it leaves 3 and is allowed.
        model.setMaxLength(row.maxLength);
        EXPECT_EQ(row.change(model), row.allowed);
        EXPECT_EQ(model.text(), row.after);
        // Compares the model's reported length with a fresh count over the expected text, so a
        // length that drifted from the stored bytes would show even when the text itself is right.
        EXPECT_EQ(model.utf16Length(), EditBoxTextModel::countUtf16(row.after.data(), row.after.size()));
    }
}

TEST(EditBoxTextModelTest, BackspaceRemovesOneWholeCharacter) {
    struct Row {
        std::string text;
        std::string after;
        // Written as a literal rather than counted from the text, so this test does not depend on
        // countUtf16 being right.
        int unitsAfter;
    };
    const std::vector<Row> rows = {
        {"ab", "a", 1},
        {"a\xC3\xA9", "a", 1},                   // é: 2 bytes, 1 unit
        {"a\xE4\xBD\xA0", "a", 1},               // 你: 3 bytes
        {"a\xF0\x9F\x98\x80", "a", 1},           // 😀: 4 bytes, 2 units
        {"\xE4\xBD\xA0\xC3\xA9", "\xE4\xBD\xA0", 1},
        {"\xC3\xA9", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EditBoxTextModel model;
        model.setMaxLength(20);
        ASSERT_TRUE(model.setText(row.text.c_str()));
        EXPECT_TRUE(model.deleteBackward());
        EXPECT_EQ(model.text(), row.after);
        EXPECT_EQ(model.utf16Length(), row.unitsAfter);
    }
    // With nothing to delete, the call must report false and not just leave the text empty.
    EditBoxTextModel empty;
    EXPECT_FALSE(empty.deleteBackward());
    EXPECT_EQ(empty.text(), "");
}

TEST(EditBoxTextModelTest, SecureEntryShowsOneDotPerByte) {
    struct Row {
        std::string text;
        // The mask follows bytes, not characters: "a\xC3\xA9" is two characters but 1 + 2 = 3
        // bytes, so it shows three dots.
        int dots;
    };
    for (const Row& row : std::vector<Row>{{"abc", 3}, {"\xE4\xBD\xA0", 3}, {"", 0}, {"a\xC3\xA9", 3}}) {
        SCOPED_TRACE(row.text);
        EditBoxTextModel model;
        ASSERT_TRUE(model.setText(row.text.c_str()));
        EXPECT_EQ(model.displayText(), row.text) << "not secure yet";
        // Flag 0 is the one that turns secure entry on. The same text is read before and after it,
        // so the change in displayText comes from the flag alone.
        model.setInputFlag(0);
        EXPECT_TRUE(model.isSecure());
        EXPECT_EQ(model.displayText(), repeat(kDotText, row.dots));
        EXPECT_EQ(model.text(), row.text) << "the mask is only shown";
    }
    // Other flags store their value and leave secure entry as it was.
    EditBoxTextModel model;
    // One model goes through all these flags without ever having been given 0, so isSecure must
    // stay false throughout, even for the negative value.
    for (int flag : {1, 2, 3, 4, 9, -1}) {
        model.setInputFlag(flag);
        EXPECT_EQ(model.inputFlag(), flag);
        EXPECT_FALSE(model.isSecure()) << flag;
    }
    // Secure entry sticks: once 0 has switched it on, a later flag of 2 does not switch it off.
    model.setInputFlag(0);
    model.setInputFlag(2);
    EXPECT_TRUE(model.isSecure());
    model.setReturnType(1);
    model.setInputMode(3);
    EXPECT_EQ(model.returnType(), 1);
    EXPECT_EQ(model.inputMode(), 3);
}

TEST(EditBoxTextModelTest, BrokenOrOversizedInputIsRefusedAndTheTextStaysValid) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The NUL row is built with an explicit length of 3, since building it from the bare literal
    // would stop at the NUL and leave a valid "a". The row broken after a Return has a sound "ok"
    // in front, yet nothing of it may be inserted and no Return reported: the bytes behind the
    // line break count as well.
    const std::vector<Row> rows = {
        {"a lone lead byte", "x\xC3"},
        {"an overlong slash", "\xC0\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"a stray continuation byte", "\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"a NUL byte", std::string("a\0b", 3)},
        {"broken after a Return", "ok\n\xC3"},
        {"longer than 4 KiB", repeat("a", EditBoxTextModel::kMaxInsertBytes + 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBoxTextModel model;
        ASSERT_TRUE(model.setText("keep"));
        const EditBoxTextModel::InsertOutcome outcome = model.insert(row.bytes.data(), row.bytes.size());
        EXPECT_FALSE(outcome.accepted);
        EXPECT_FALSE(outcome.returnKey);
        EXPECT_FALSE(model.replace(0, 1, row.bytes.data(), row.bytes.size()));
        // Uses the overload that takes a size; the one for C strings would end at the NUL byte and
        // never meet the rest of that row.
        EXPECT_FALSE(model.setText(row.bytes.data(), row.bytes.size()));
        EXPECT_EQ(model.text(), "keep");
        EXPECT_EQ(model.utf16Length(), 4);
    }
    // Exactly 4 KiB is taken.
    EditBoxTextModel model;
    const std::string full = repeat("a", EditBoxTextModel::kMaxInsertBytes);
    EXPECT_TRUE(insert(model, full));
    // A null pointer is refused both as a C string and as a buffer with a claimed length of 3.
    EXPECT_FALSE(model.setText(nullptr));
    EXPECT_FALSE(model.insert(nullptr, 3).accepted);
}

TEST(EditBoxTextModelTest, AReturnInsideAnInsertionEndsIt) {
    // The two flags are independent: accepted says that text went in, returnKey that a line break
    // was met. For "ab\ncd" both are true and "cd" is discarded; for "\nab" nothing precedes the
    // break, so only returnKey is true and "ab" is lost.
    struct Row {
        std::string bytes;
        bool accepted;
        bool returnKey;
        std::string after;
    };
    const std::vector<Row> rows = {
        {"ab\ncd", true, true, "xab"},
        {"\n", false, true, "x"},
        {"\nab", false, true, "x"},
        {"ab\n", true, true, "xab"},
        {"ab", true, false, "xab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        EditBoxTextModel model;
        model.setText("x");
        const EditBoxTextModel::InsertOutcome outcome = model.insert(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(outcome.accepted, row.accepted);
        EXPECT_EQ(outcome.returnKey, row.returnKey);
        EXPECT_EQ(model.text(), row.after);
    }
    // The part before the Return is still under the length rule.
    EditBoxTextModel limited;
    limited.setMaxLength(2);
    // Three units come before the break and the limit is 2, so none of them is kept, not even the
    // two that would fit. The Return is reported all the same.
    const EditBoxTextModel::InsertOutcome outcome = limited.insert("abc\n", 4);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(outcome.returnKey);
    EXPECT_EQ(limited.text(), "");
    // A replacement never takes a line break.
    EXPECT_FALSE(limited.replace(0, 0, "a\n", 2));
}

TEST(EditBoxTextModelTest, ReplacementRangesMustFitTheTextAndItsCharacters) {
    struct Row {
        const char* name;
        int start, count;
        bool allowed;
        std::string after;
    };
    // "a😀b": units a=0, 😀=1..2, b=3.
    const std::string text = "a\xF0\x9F\x98\x80" "b";
    // Positions and counts are in UTF-16 units, and the text has 4. Start 4 with count 0 appends,
    // while 3 + 2 = 5 runs past the end. A range of 1, 1 would end between the emoji's two units
    // and is refused. The literal above is split before "b" because b is a hex digit and would
    // otherwise be read as part of the escape.
    const std::vector<Row> rows = {
        {"the emoji whole", 1, 2, true, "aXb"},
        {"half the pair", 1, 1, false, text},
        {"from inside the pair", 2, 1, false, text},
        {"at the end", 4, 0, true, text + "X"},
        {"past the end", 5, 0, false, text},
        {"too long", 3, 2, false, text},
        {"negative start", -1, 1, false, text},
        {"negative count", 0, -1, false, text},
        {"everything", 0, 4, true, "X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditBoxTextModel model;
        ASSERT_TRUE(model.setText(text.c_str()));
        EXPECT_EQ(model.replace(row.start, row.count, "X", 1), row.allowed);
        EXPECT_EQ(model.text(), row.after);
        EXPECT_EQ(model.utf16Length(), EditBoxTextModel::countUtf16(row.after.data(), row.after.size()));
    }
}

}  // namespace
