// The resource check's lexer: which literals the compiler sees, joined and decoded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/resources-check/Check.h"
#include "tools/resources-check/Lexer.h"

namespace {

using rescheck::lex;
using rescheck::Token;
using rescheck::TokenKind;

// "text@line" for every string token.
std::vector<std::string> strings(const std::string& source) {
    std::vector<std::string> out;
    for (const Token& t : lex(source)) {
        // Identifiers and punctuation are dropped here, so a join that stops shows up only as two
        // entries: "a" PRId64 "b.png" gives a@1 and b.png@1.
        if (t.kind == TokenKind::String) out.push_back(t.text + "@" + std::to_string(t.line));
    }
    return out;
}

struct LexCase {
    const char* what;
    const char* source;
    std::vector<std::string> expected;
};

TEST(ResourcesCheckLexer, FindsTheLiteralsTheCompilerSees) {
    const std::vector<LexCase> cases = {
        {"plain", "f(\"a.png\");", {"a.png@1"}},
        {"line comment", "// \"gone.png\"\nx = \"b.png\";", {"b.png@2"}},
        {"line comment continued by a backslash", "// note \\\n \"gone.png\"\n\"c.png\"", {"c.png@3"}},
        {"block comment over lines", "/* \"gone.png\"\n \"gone2.png\" */ \"d.png\"", {"d.png@2"}},
        {"comment markers inside a literal", "\"a//b.png\" \"/*c*/.png\"", {"a//b.png/*c*/.png@1"}},
        {"a quote as a character literal", "c == '\"' ? \"e.png\" : \"f.png\"", {"e.png@1", "f.png@1"}},
        {"an escaped quote as a character literal", "c == '\\'' ? \"g.png\" : 0; x = '\"';", {"g.png@1"}},
        {"prefixed character literals", "u8'\"' L'\"' u'\"' U'\"' \"h.png\"", {"h.png@1"}},
        {"adjacent literals join", "x = \"mis\" \"sing.png\";", {"missing.png@1"}},
        {"joined across lines and comments", "x = \"a\" /* c */\n  // d\n  \"b.png\";", {"ab.png@1"}},
        {"a macro between literals stops the join", "\"a\" PRId64 \"b.png\"", {"a@1", "b.png@1"}},
        {"raw string", "R\"(raw \"x\".png)\"", {"raw \"x\".png@1"}},
        {"raw string with a delimiter", "R\"d(a)\"b.png)d\" \"c\"", {"a)\"b.pngc@1"}},
        {"raw string over lines keeps its backslashes", "u8R\"(a\\\nb)\" \"x.png\"", {"a\\\nbx.png@1"}},
        {"line counted after a raw string", "R\"(\n\n)\";\n\"y.png\"", {"\n\n@1", "y.png@4"}},
        {"prefixes", "u8\"a\" L\"b\" u\"c\" U\"d.png\"", {"abcd.png@1"}},
        {"escapes", "\"\\x41\\101\\n\\\"\\\\\\u00e9.png\"", {"AA\n\"\\\xC3\xA9.png@1"}},
        {"backslash-newline inside a literal", "\"ab\\\nc.png\" \"d\"", {"abc.pngd@1"}},
        {"backslash-CR-LF joins lines too", "/\\\r\n/ \"gone.png\"\r\n\"a\\\r\nb.png\"", {"ab.png@3"}},
        {"digit separators are not character literals", "int n = 1'000'000; f(\"i.png\"); g('x');", {"i.png@1"}},
        {"unterminated literal ends at its line", "\"open.png\n\"j.png\"", {"open.png@1", "j.png@2"}},
        {"user-defined suffix", "\"k.png\"_s \"l\"", {"k.pngl@1"}},
        {"identifier ending in R is no raw prefix", "FOR\"(m.png)\"", {"(m.png)@1"}},
    };
    for (const LexCase& c : cases) {
        // EXPECT lets the remaining cases run after a mismatch, and the label tells which one
        // failed.
        EXPECT_EQ(strings(c.source), c.expected) << c.what;
    }
}

TEST(ResourcesCheckLexer, KeepsIdentifiersAndPunctuationAroundLiterals) {
    std::vector<std::string> out;
    for (const Token& t : lex("createNodeFromCCB(\"ccb/\", \"Box\", 3.5e+2, x);")) {
        // Whatever is neither identifier nor string gets "p:". The parentheses are needed because
        // + binds tighter than ?:.
        out.push_back((t.kind == TokenKind::Identifier ? "id:" : t.kind == TokenKind::String ? "s:" : "p:") + t.text);
    }
    // The two commas in a row are where 3.5e+2 stood: a number yields no token, not even for its e
    // or its plus sign.
    EXPECT_THAT(out, ::testing::ElementsAre("id:createNodeFromCCB", "p:(", "s:ccb/", "p:,", "s:Box", "p:,", "p:,",
                                            "id:x", "p:)", "p:;"));
}

// Any text lexes to an end, with lines that never go back and never pass the text's last line.
TEST(ResourcesCheckLexer, AnyTextEndsWithOrderedLines) {
    // These characters open, close or splice literals, comments, raw strings and numbers, so short
    // random mixes often leave one unfinished.
    const std::string alphabet = "\"'\\/*\nR(u8)xL _.0e+d";
    // A fixed seed, with plain remainders instead of library distributions, gives the same texts
    // on every run, so a failure can be repeated.
    std::mt19937 random(27);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 63, so empty text can occur too.
        const size_t length = random() % 64;
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        // A text with n newlines has n + 1 lines, so a token after a final newline is still within
        // the limit.
        int lines = 1;
        for (char c : text) lines += c == '\n' ? 1 : 0;
        int last = 1;
        for (const Token& t : lex(text)) {
            // Equal lines are allowed, as several tokens may share one. ASSERT stops at the first
            // bad text and prints it.
            ASSERT_GE(t.line, last) << text;
            ASSERT_LE(t.line, lines) << text;
            last = t.line;
        }
    }
}

TEST(ResourcesCheckNames, SuffixesAndConversions) {
    struct Row {
        const char* text;
        bool suffix;
        bool conversion;
    };
    // Suffixes match by case and only at the very end, so a.PNG and "a.png " fail, and .ccz counts
    // only after .pvr. A doubled %% or a % that ends the text is no conversion.
    const std::vector<Row> rows = {
        {"a.png", true, false},        {"a.jpg", true, false},       {"a.plist", true, false},
        {"ccb/a.ccbi", true, false},   {"a.mp3", true, false},       {"a.wav", true, false},
        {"a.fnt", true, false},        {"a.ExportJson", true, false}, {"a.tmx", true, false},
        {"XNpc.csv", true, false},     {"zh.xml", true, false},      {"game.cfg", true, false},
        {"a.pvr.ccz", true, false},    {"a.ccz", false, false},      {"a.PNG", false, false},
        {"a.png ", false, false},      {"a.exportjson", false, false}, {"%s_c.png", true, true},
        {"100%% done.png", true, false}, {"ft_%c_%d.png", true, true}, {"rate 5%", false, false},
        {"", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(rescheck::hasResourceSuffix(r.text), r.suffix) << r.text;
        EXPECT_EQ(rescheck::hasConversion(r.text), r.conversion) << r.text;
    }
}

}  // namespace
