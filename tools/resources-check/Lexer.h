#pragma once
// A small C++ lexer for the resource check: it finds the string literals of a source file as
// the compiler sees them (comments and character literals skipped, escapes decoded, prefixes
// and raw strings handled, adjacent literals joined) and keeps the identifiers and punctuation
// around them, so calls with literal arguments can be recognised.
#include <string>
#include <string_view>
#include <vector>

namespace rescheck {

enum class TokenKind { Identifier, String, Punct };

struct Token {
    TokenKind kind = TokenKind::Punct;
    // Identifier: its text; String: the decoded bytes of the joined literal; Punct: one
    // character.  Numbers are skipped altogether.
    std::string text;
    int line = 0;  // the line where the token (the first literal of a joined run) starts
};

// Tokens of `source`.  Never fails: an unterminated literal or comment ends at the end of the
// text (or, for an ordinary literal, at the end of its line).
std::vector<Token> lex(std::string_view source);

}  // namespace rescheck
