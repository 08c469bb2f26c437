/*
 * Parses a protobuf body field by field and writes a second body in which chosen values are
 * replaced. rewrite() looks up the message's row, lieAbout() walks the wire bytes and calls itself
 * for nested records, and the put functions encode the replacements. Output is built in a separate
 * string and handed over only when the whole body has parsed, so a malformed body comes back
 * unchanged. Growing a list comes last, from elements collected during the walk, so the added
 * copies carry the lies too.
 */
#include "tools/message-lies/MessageLies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/message-lies/MessageFields.h"

namespace messagelies {

namespace {

// The runtime refuses records nested deeper than this; so does the rewriter.
constexpr int kMaxDepth = 100;

// The low three bits of a tag. Values 3 and 4, the group markers, are left out and end in the
// default branch of lieAbout's switch.
enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

// A read position in a byte range it does not own, so the bytes must outlive it. A failed read may
// already have moved p; the callers give up on the whole body then.
struct Cursor {
    const uint8_t* p;
    const uint8_t* end;

    bool varint(uint64_t* value) {
        uint64_t result = 0;
        // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. Ten bytes
        // are the most a 64-bit value needs, which puts the last shift at 63.
        for (int shift = 0; shift < 70; shift += 7) {
            if (p == end) return false;
            const uint8_t byte = *p++;
            // The tenth byte carries one bit; anything above it is not a varint.
            if (shift == 63 && byte > 1) return false;
            result |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                *value = result;
                return true;
            }
        }
        return false;
    }

    bool skip(size_t n) {
        // Comparing with the bytes left, before moving p, avoids forming a pointer past the end of
        // the buffer.
        if (static_cast<size_t>(end - p) < n) return false;
        p += n;
        return true;
    }
};

void putVarint(uint64_t value, std::string* out) {
    // The reverse of Cursor::varint: the high bit marks that more bytes follow. 300 goes out as AC
    // 02, and 0 still takes one byte, 00.
    while (value >= 0x80) {
        out->push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out->push_back(static_cast<char>(value));
}

void putTag(int number, uint32_t wire, std::string* out) {
    // The field number sits above the three wire-type bits: field 3, length-delimited, is 3 * 8 +
    // 2 = 26, the byte 1A.
    putVarint((static_cast<uint64_t>(number) << 3) | wire, out);
}

// A whole number as the field's varint: an int32 field keeps the low 32 bits and, when that
// is negative, goes out sign-extended to ten bytes, as the runtime writes it.
uint64_t wholeOnWire(FieldKind kind, int64_t value) {
    if (kind == FieldKind::Int32) {
        // The lies for int64 change shape here: INT64_MIN becomes 0, INT64_MAX becomes -1, and
        // 10^15 becomes -1530494976, because only the low 32 bits stay.
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
        return static_cast<uint64_t>(static_cast<int64_t>(low));
    }
    return static_cast<uint64_t>(value);
}

void putDouble(double value, std::string* out) {
    uint64_t bits = 0;
    // The bits are copied as they are, so NaN and the infinities survive, and are then written
    // lowest byte first, the order of a fixed64 field.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

const MessageRow* rowOf(const std::string& type) {
    static const char kPackage[] = "Q7.Protocol.";
    // The array's size counts the closing NUL, hence the minus one. "Q7.Protocol.GetMails" is
    // looked up as "GetMails"; a name without the prefix is looked up as given, and the match is
    // case-sensitive.
    const size_t prefix = sizeof kPackage - 1;
    const std::string name = type.compare(0, prefix, kPackage) == 0 ? type.substr(prefix) : type;
    for (size_t i = 0; i < kMessageRowCount; ++i) {
        if (name == kMessageRows[i].name) return &kMessageRows[i];
    }
    return nullptr;
}

const FieldRow* fieldOf(const MessageRow& row, uint64_t number) {
    const FieldRow* first = row.fields;
    const FieldRow* last = row.fields + row.fieldCount;
    // The binary search relies on the rows being sorted by ascending number. A message without
    // fields has an empty range, so the search ends at last and the result is null.
    const FieldRow* found = std::lower_bound(
        first, last, number, [](const FieldRow& field, uint64_t n) { return static_cast<uint64_t>(field.number) < n; });
    return found != last && static_cast<uint64_t>(found->number) == number ? found : nullptr;
}

bool isNumber(FieldKind kind) { return kind == FieldKind::Int32 || kind == FieldKind::Int64; }

// A packed list of the field's elements with each replaced: false when the payload does not
// hold whole elements.
bool lieAboutPacked(const FieldRow& field, const Lie& lie, const uint8_t* data, size_t size, std::string* out) {
    // The number of elements is kept while their size may change: the int32 payload 01 02 03 with
    // the lie -1 becomes three ten-byte varints. The new length is known only after encoding, so
    // the payload is built apart and its tag and length go out first. An empty list stays empty.
    std::string payload;
    if (isNumber(field.kind)) {
        Cursor in{data, data + size};
        while (in.p != in.end) {
            uint64_t ignored = 0;
            if (!in.varint(&ignored)) return false;
            putVarint(wholeOnWire(field.kind, *lie.whole), &payload);
        }
    } else {
        if (size % 8 != 0) return false;
        for (size_t i = 0; i < size / 8; ++i) putDouble(*lie.real, &payload);
    }
    putTag(field.number, kLengthDelimited, out);
    putVarint(payload.size(), out);
    out->append(payload);
    return true;
}

// The fields of one record of `row`, rewritten onto `out`.  `lists`, when given, gets the
// whole encoded elements (tag included) of the first non-empty list of records, in order.
bool lieAbout(const MessageRow& row, const uint8_t* data, size_t size, const Lie& lie, int depth, std::string* out,
              std::vector<std::string>* lists) {
    // The outermost message is depth 0, so 100 levels of records below it pass and the next one
    // fails the whole rewrite. This also bounds the recursion.
    if (depth > kMaxDepth) return false;
    Cursor in{data, data + size};
    int listNumber = 0;
    while (in.p != in.end) {
        // Start marks the field's tag, so a field that is not replaced can be copied whole,
        // including an unusually long varint encoding.
        const uint8_t* start = in.p;
        uint64_t tag = 0;
        if (!in.varint(&tag)) return false;
        const uint64_t number = tag >> 3;
        const uint32_t wire = static_cast<uint32_t>(tag & 7);
        // Protobuf field numbers run from 1 to 2^29 - 1 = 536870911. Refusing 0 also lets
        // listNumber use 0 for "no list chosen yet".
        if (number == 0 || number > 536870911u) return false;
        const uint8_t* payload = nullptr;
        uint64_t length = 0;
        switch (wire) {
            case kVarint: {
                uint64_t ignored = 0;
                if (!in.varint(&ignored)) return false;
                break;
            }
            case kFixed64:
                if (!in.skip(8)) return false;
                break;
            case kFixed32:
                if (!in.skip(4)) return false;
                break;
            case kLengthDelimited:
                // The length is compared with the bytes left as a 64-bit number before p moves, so
                // a huge claimed length cannot wrap around.
                if (!in.varint(&length) || length > static_cast<uint64_t>(in.end - in.p)) return false;
                payload = in.p;
                in.p += length;
                break;
            default:  // groups: the schema has none
                return false;
        }
        const FieldRow* field = fieldOf(row, number);
        // Everything written after this offset belongs to the current field, which is how the list
        // collection below finds the rewritten element.
        const size_t before = out->size();
        bool kept = true;
        if (field != nullptr) {
            const FieldKind kind = field->kind;
            // This branch covers single fields and the unpacked elements of repeated ones, each
            // with its own tag. Booleans and enums are varints too, but isNumber excludes them.
            if (isNumber(kind) && lie.whole && wire == kVarint) {
                putTag(field->number, kVarint, out);
                putVarint(wholeOnWire(kind, *lie.whole), out);
                kept = false;
            } else if (kind == FieldKind::Double && lie.real && wire == kFixed64) {
                putTag(field->number, kFixed64, out);
                putDouble(*lie.real, out);
                kept = false;
            } else if (field->repeated && wire == kLengthDelimited &&
                       ((isNumber(kind) && lie.whole) || (kind == FieldKind::Double && lie.real))) {
                if (!lieAboutPacked(*field, lie, payload, static_cast<size_t>(length), out)) return false;
                kept = false;
            } else if (kind == FieldKind::String && lie.text && wire == kLengthDelimited) {
                putTag(field->number, kLengthDelimited, out);
                putVarint(lie.text->size(), out);
                out->append(*lie.text);
                kept = false;
            } else if (kind == FieldKind::Message && wire == kLengthDelimited) {
                std::string record;
                // Records are rebuilt even when nothing inside changes, since a lie at any depth
                // may alter their length, which must be written before their bytes. Passing null
                // for lists limits the collection to the top level.
                if (!lieAbout(kMessageRows[field->message], payload, static_cast<size_t>(length), lie, depth + 1,
                              &record, nullptr)) {
                    return false;
                }
                putTag(field->number, kLengthDelimited, out);
                putVarint(record.size(), out);
                out->append(record);
                kept = false;
            }
        }
        if (kept) out->append(reinterpret_cast<const char*>(start), static_cast<size_t>(in.p - start));
        // The first repeated record field met fixes listNumber, and later elements of other lists
        // are passed over. Elements of the chosen list are still collected when other fields stand
        // between them.
        if (lists != nullptr && field != nullptr && field->kind == FieldKind::Message && field->repeated &&
            wire == kLengthDelimited && (listNumber == 0 || listNumber == field->number)) {
            listNumber = field->number;
            lists->push_back(out->substr(before));
        }
    }
    return true;
}

}  // namespace

std::string lieText(TextLie kind) {
    switch (kind) {
        case TextLie::Empty:
            return std::string();
        case TextLie::Invalid: {
            // A stray continuation byte, printf conversions, a NUL, an overlong slash, a lone
            // surrogate and a sequence cut short.
            static const char kText[] = "\x80%n%s\0\xc0\xaf%x%99999999s\xed\xa0\x80 \xe4\xb8";
            // The length is given explicitly because the text holds a NUL; building from the
            // pointer alone would stop after "%s".
            return std::string(kText, sizeof kText - 1);
        }
        case TextLie::Cjk: {
            std::string text;
            for (int i = 0; i < 1000; ++i) {
                // Spread over the unified ideographs U+4E00 to U+9FA5.
                const uint32_t c = 0x4E00 + static_cast<uint32_t>(i * 7919 % 20902);
                text.push_back(static_cast<char>(0xE0 | (c >> 12)));
                text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
            return text;
        }
        case TextLie::Long64k: {
            // The phrase is repeated by index modulo its length without the NUL, and cut wherever
            // the 65,536th byte falls.
            static const char kWords[] = "a lying server repeats itself ";
            std::string text;
            text.reserve(65536);
            while (text.size() < 65536) text.push_back(kWords[text.size() % (sizeof kWords - 1)]);
            return text;
        }
    }
    return std::string();
}

Lie lieOfByte(uint8_t selector) {
    static const int64_t kWhole[] = {std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max(),
                                     std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max(),
                                     -1,
                                     0,
                                     1000000000000000};
    static const double kReal[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e300,
                                   -1e300,
                                   2147483648.0,
                                   1e19};
    static const TextLie kText[] = {TextLie::Empty, TextLie::Invalid, TextLie::Cjk};
    Lie lie;
    // Selector 0x4A is 01 001 010 in bits: whole 2 gives INT32_MAX, real 1 gives NaN, text 1 gives
    // the empty text. An index of 0 leaves the optional unset, which differs from a set 0 or a set
    // empty string.
    const unsigned whole = selector & 7;
    const unsigned real = (selector >> 3) & 7;
    const unsigned text = (selector >> 6) & 3;
    if (whole != 0) lie.whole = kWhole[whole - 1];
    if (real != 0) lie.real = kReal[real - 1];
    if (text != 0) lie.text = lieText(kText[text - 1]);
    return lie;
}

Rewrite rewrite(const std::string& type, const std::string& body, const Lie& lie, std::string* out) {
    const MessageRow* row = rowOf(type);
    if (row == nullptr) {
        *out = body;
        return Rewrite::UnknownType;
    }
    std::string lying;
    std::vector<std::string> list;
    const auto* data = reinterpret_cast<const uint8_t*>(body.data());
    if (!lieAbout(*row, data, body.size(), lie, 0, &lying, lie.fillListTo > 0 ? &list : nullptr)) {
        *out = body;
        return Rewrite::NotWireForm;
    }
    // Elements are appended in turn until the next one would pass the limit. With 100 bytes,
    // elements of 10 and 20 and a limit of 145, the sizes go 110, 130, 140 and stop, as 160 is too
    // much. Appending at the end is valid because protobuf lets a repeated field's elements stand
    // apart. Each element holds at least a tag and a length, so the loop ends.
    for (size_t next = 0; !list.empty() && lying.size() + list[next].size() <= lie.fillListTo;
         next = (next + 1) % list.size()) {
        lying += list[next];
    }
    *out = std::move(lying);
    return Rewrite::Done;
}

}  // namespace messagelies
