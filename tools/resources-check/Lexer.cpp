// The lexer of the resource check.  It follows the translation phases far enough to see the
// literals the compiler sees: a backslash-newline joins lines (outside raw strings), comments
// vanish, and string literals that follow each other with only blanks and comments between
// them are one literal.
#include "tools/resources-check/Lexer.h"

#include <cctype>
#include <cstdint>

namespace rescheck {
namespace {

// Bytes from 0x80 up count as letters, which keeps UTF-8 names in one piece. The cast is needed
// because isalpha is undefined for negative char values.
bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentChar(char c) { return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Encodes one code point in one to four bytes. 0x20AC takes the three-byte branch and gives E2 82
// AC. The last branch keeps 21 bits, the range to which callers mask their value.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One pass over one source text. `pos_` and `line_` move forward together, and `lastWasString_`
// remembers whether the latest item was a string literal that a following one may join. The view
// is not a copy, so the source must outlive the object.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Token> run() {
        while (true) {
            skipBlanksAndComments();
            if (atEnd()) break;
            const char c = peek();
            // Taken before the item is read, since a literal may span lines and its token should
            // carry the line where it starts.
            const int line = line_;
            if (c == '"') {
                std::string text = ordinaryLiteral();
                addString(std::move(text), line);
                // Has to follow addString, which sets the flag: a literal broken off at the line's
                // end must not absorb a string from the next line.
                if (unterminated_) lastWasString_ = false;
            } else if (c == '\'') {
                // Character literals and numbers yield no token, yet they still separate strings:
                // "a" 'x' "b" gives two string tokens.
                charLiteral();
                lastWasString_ = false;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
                number();
                lastWasString_ = false;
            } else if (isIdentStart(c)) {
                identifierOrPrefixedLiteral(line);
            } else {
                advance();
                // Punctuation comes out one character at a time, so "->" is two tokens.
                tokens_.push_back(Token{TokenKind::Punct, std::string(1, c), line});
                lastWasString_ = false;
            }
        }
        return std::move(tokens_);
    }

private:
    // Asking through logicalPos means that a source ending in a backslash-newline is at its end,
    // not one character short of it.
    bool atEnd() { return logicalPos() >= s_.size(); }

    // `p` moved past any backslash-newline pairs (the newline may be CR LF); `lines` counts them.
    size_t pastSplices(size_t p, int* lines) const {
        while (p + 1 < s_.size() && s_[p] == '\\' && (s_[p + 1] == '\n' || s_[p + 1] == '\r')) {
            p += 1;
            // CR LF after the backslash is one line break, so both characters go and the line is
            // counted once.
            if (s_[p] == '\r' && p + 1 < s_.size() && s_[p + 1] == '\n') p += 1;
            p += 1;
            if (lines != nullptr) ++*lines;
        }
        return p;
    }

    // The position of the next character once backslash-newline pairs are passed.
    size_t logicalPos() {
        // Storing the new position is what counts each joined line once. Later calls start behind
        // the pair, and peek passes null when it looks further ahead.
        pos_ = pastSplices(pos_, &line_);
        return pos_;
    }

    // Looks `ahead` logical characters on without consuming them. The '\0' at the end looks the
    // same as a NUL in the source, so loops test atEnd as well.
    char peek(size_t ahead = 0) {
        size_t p = logicalPos();
        for (size_t i = 0; i < ahead && p < s_.size(); ++i) p = pastSplices(p + 1, nullptr);
        return p < s_.size() ? s_[p] : '\0';
    }

    char advance() {
        const size_t p = logicalPos();
        if (p >= s_.size()) return '\0';
        const char c = s_[p];
        pos_ = p + 1;
        // Counts plain line breaks; those behind a backslash were already counted by logicalPos.
        if (c == '\n') ++line_;
        return c;
    }

    // A line comment stops before its newline, which the next round consumes as a blank. A
    // backslash at the end of such a comment carries it on to the next line, because peek passes
    // over the pair.
    void skipBlanksAndComments() {
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n') advance();
            } else if (c == '/' && peek(1) == '*') {
                advance();
                advance();
                while (!atEnd() && !(peek() == '*' && peek(1) == '/')) advance();
                // An unclosed comment runs to the end of the source and has no closing pair to
                // consume.
                if (!atEnd()) {
                    advance();
                    advance();
                }
            } else {
                break;
            }
        }
    }

    void addString(std::string text, int line) {
        userSuffix();
        if (lastWasString_ && !tokens_.empty() && tokens_.back().kind == TokenKind::String) {
            tokens_.back().text += text;
        } else {
            tokens_.push_back(Token{TokenKind::String, std::move(text), line});
        }
        lastWasString_ = true;
    }

    // A user-defined literal suffix ("x"_s) belongs to the literal.
    void userSuffix() {
        if (!atEnd() && isIdentStart(peek())) {
            while (!atEnd() && isIdentChar(peek())) advance();
        }
    }

    // One escape sequence after the backslash, appended to `out`.
    void escape(std::string& out) {
        const char c = advance();
        switch (c) {
            case 'n': out += '\n'; return;
            case 't': out += '\t'; return;
            case 'r': out += '\r'; return;
            case 'a': out += '\a'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'v': out += '\v'; return;
            case 'x': {
                // Takes as many hex digits as follow, so "\x41" gives the single byte 0x41. Values
                // below 0x100 are written as a raw byte, larger ones as UTF-8.
                uint32_t v = 0;
                while (!atEnd() && hexValue(peek()) >= 0) v = (v << 4) | static_cast<uint32_t>(hexValue(advance()));
                if (v < 0x100) {
                    out += static_cast<char>(v);
                } else {
                    appendUtf8(out, v & 0x1FFFFF);
                }
                return;
            }
            case 'u':
            case 'U': {
                uint32_t v = 0;
                const int digits = c == 'u' ? 4 : 8;
                for (int i = 0; i < digits && !atEnd() && hexValue(peek()) >= 0; ++i) {
                    v = (v << 4) | static_cast<uint32_t>(hexValue(advance()));
                }
                appendUtf8(out, v & 0x1FFFFF);
                return;
            }
            default:
                if (c >= '0' && c <= '7') {
                    uint32_t v = static_cast<uint32_t>(c - '0');
                    // At most two more digits after the first: "\101" goes 1, 8, 65 and gives "A",
                    // and a fourth digit would be ordinary text. "\0" gives a NUL byte inside the
                    // string.
                    for (int i = 0; i < 2 && !atEnd() && peek() >= '0' && peek() <= '7'; ++i) {
                        v = v * 8 + static_cast<uint32_t>(advance() - '0');
                    }
                    out += static_cast<char>(v & 0xFF);
                    return;
                }
                out += c;  // \\ \" \' \? and anything unknown stand for themselves
        }
    }

    // "..." from its opening quote; it ends at the closing quote or, unterminated, at the line.
    std::string ordinaryLiteral() {
        std::string out;
        // Assumed until the closing quote is found, so every other way out of the loop leaves it
        // set for the caller.
        unterminated_ = true;
        advance();  // "
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                advance();
                unterminated_ = false;
                break;
            }
            // The newline is left in place for skipBlanksAndComments, which counts the line.
            if (c == '\n') break;
            advance();
            if (c == '\\') {
                if (atEnd()) break;
                // Reading the escaped character here keeps \" from ending the literal.
                escape(out);
            } else {
                out += c;
            }
        }
        return out;
    }

    // R"delim( ... )delim" from the R's quote; splices are not applied inside.
    std::string rawLiteral() {
        // Works on `s_` directly, because peek and advance would remove backslash-newline pairs
        // that belong to the text. `pos_` stays at the quote until the end is known, which lets
        // the fallback below start over from there.
        size_t p = pos_ + 1;  // after the quote (pos_ is at it)
        std::string delim;
        while (p < s_.size() && s_[p] != '(' && s_[p] != '"' && s_[p] != '\n' && delim.size() < 16) delim += s_[p++];
        if (p >= s_.size() || s_[p] != '(') {
            // Not a raw string after all: read it as an ordinary one.
            return ordinaryLiteral();
        }
        ++p;
        // The text ends at the full closing sequence, not at the first parenthesis: R"x(a)b)x" has
        // the delimiter "x" and the text "a)b". If the sequence is absent, the rest of the source
        // is taken.
        const std::string close = ")" + delim + "\"";
        const size_t end = s_.find(close, p);
        const size_t stop = end == std::string_view::npos ? s_.size() : end;
        std::string out(s_.substr(p, stop - p));
        // advance was bypassed, so the line breaks inside the literal have to be counted here to
        // keep later tokens on their right lines.
        for (size_t i = pos_; i < stop; ++i) {
            if (s_[i] == '\n') ++line_;
        }
        pos_ = end == std::string_view::npos ? s_.size() : end + close.size();
        return out;
    }

    // Discards the contents; the point of reading it is that '"' must not open a string. It gives
    // up at a newline without consuming it.
    void charLiteral() {
        advance();  // '
        while (!atEnd()) {
            const char c = peek();
            if (c == '\n') return;
            advance();
            if (c == '\'') return;
            // Skips the escaped character, so the middle quote in '\'' does not end the literal.
            if (c == '\\' && !atEnd()) advance();
        }
    }

    // A preprocessing number: digits, letters, dots, digit separators and signed exponents.
    void number() {
        advance();
        while (!atEnd()) {
            const char c = peek();
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (peek(1) == '+' || peek(1) == '-')) {
                advance();
                advance();
            } else if (c == '\'' && isIdentChar(peek(1))) {
                advance();
            } else if (isIdentChar(c) || c == '.') {
                advance();
            } else {
                break;
            }
        }
    }

    // A prefix counts as one only when the quote follows it directly. Any other name becomes a
    // token and stops joining, so "a" NAME "b" stays three tokens.
    void identifierOrPrefixedLiteral(int line) {
        std::string ident;
        while (!atEnd() && isIdentChar(peek())) ident += advance();
        const char next = atEnd() ? '\0' : peek();
        if (next == '"') {
            if (ident == "R" || ident == "u8R" || ident == "uR" || ident == "UR" || ident == "LR") {
                // Puts `pos_` exactly on the quote, behind any joined lines, as rawLiteral
                // requires.
                logicalPos();
                addString(rawLiteral(), line);
                return;
            }
            if (ident == "u8" || ident == "u" || ident == "U" || ident == "L") {
                addString(ordinaryLiteral(), line);
                if (unterminated_) lastWasString_ = false;
                return;
            }
        }
        if (next == '\'' && (ident == "u8" || ident == "u" || ident == "U" || ident == "L")) {
            charLiteral();
            lastWasString_ = false;
            return;
        }
        tokens_.push_back(Token{TokenKind::Identifier, std::move(ident), line});
        lastWasString_ = false;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    bool lastWasString_ = false;
    bool unterminated_ = false;
    std::vector<Token> tokens_;
};

}  // namespace

// A new Lexer for each call, so neither line numbers nor string joining carry over from one source
// to the next.
std::vector<Token> lex(std::string_view source) { return Lexer(source).run(); }

}  // namespace rescheck
