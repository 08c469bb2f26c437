#pragma once
// Lies about a game-server message: a body rewritten so that every whole number, every
// floating-point figure or every text it carries is one a hostile or broken server might
// send, and lists grown to the client's body cap.  The controllers' and the temple's fuzz
// targets and `account-server serve --lie KIND` tell their lies through this one rewriter.
//
// The rewriting works on the wire form with the schema's field table (MessageFields.h): each
// field keeps its number and wire type, so the result parses as the same message.  Fields
// that lie:
//   - int32 and int64 (single, repeated and packed): the whole-number lie; an int32 field gets
//     the value's low 32 bits, as an int32 field on the wire would carry it;
//   - double: the floating-point lie;
//   - string: the text lie;
//   - records: their own fields, at any depth.
// Booleans and enums keep their values (an enum outside its enum would only make the client
// refuse the whole message, which is tested elsewhere); undeclared numbers, fields of a wire
// type their declaration does not have and the order of fields are kept byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace messagelies {

// The texts a lie can put in every string field.
enum class TextLie {
    Empty,    // ""
    Invalid,  // invalid UTF-8 holding printf conversions ("%n%s") and a NUL
    Cjk,      // 1,000 CJK characters
    Long64k,  // 65,536 bytes of words and blanks
};
std::string lieText(TextLie kind);

struct Lie {
    std::optional<int64_t> whole;     // every int32 and int64 field
    std::optional<double> real;       // every double field
    std::optional<std::string> text;  // every string field
    // When above 0, the first list of records the message holds (at its top level, in the
    // order of the body) is grown, its elements repeated in turn, while the whole body stays
    // within this many bytes.  A body without a non-empty list of records is not grown.
    size_t fillListTo = 0;

    bool empty() const { return !whole && !real && !text && fillListTo == 0; }
};

// The fuzz targets' lie from one byte (0: no lie).  Bits 0-2 pick the whole number (none,
// INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX, -1, 0, 10^15), bits 3-5 the floating-point
// figure (none, NaN, +inf, -inf, 1e300, -1e300, 2^31, 1e19: the last two just past the int32
// and int64 ranges), bits 6-7 the text (none, empty, invalid, CJK).
Lie lieOfByte(uint8_t selector);

enum class Rewrite {
    Done,         // `*out` holds the lying body
    UnknownType,  // no message of that name in the schema; `*out` is the body unchanged
    NotWireForm,  // the body is not a well-formed message (truncated, a tag 0, a group,
                  // nested deeper than 100 records); `*out` is the body unchanged
};

// Rewrites `body`, a message of type `type` ("Q7.Protocol.GetMails", as a class's
// GetTypeName() tells it, or "GetMails"), as `lie` says.
Rewrite rewrite(const std::string& type, const std::string& body, const Lie& lie, std::string* out);

}  // namespace messagelies
