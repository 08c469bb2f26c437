#pragma once
// XML property lists in memory, read into and written from the engine's containers.
//
// Reading: a dictionary becomes a CCDictionary with text keys in document order, an array a
// CCArray, and every leaf a CCString:
//   <string>  its text;
//   <integer> the decimal text of its 64-bit value ("+007" gives "7");
//   <real>    its text without surrounding blanks, which must parse completely as a number;
//   <true/>   "1"; <false/> "0".
// <date>, <data> and unknown elements are dropped, and so is a malformed integer or real.
// The whole read fails on a binary property list ("bplist00"), a document that is not an
// XML property list, a dictionary key without a value (or a value without a key), nesting
// deeper than kMaxPlistDepth containers, more than kMaxPlistElements elements, or input larger
// than kMaxResourceBytes.
//
// Writing: a CCDictionary becomes a dictionary, a CCArray an array and a CCString a string;
// every other object (a CCInteger, say) is dropped.  The output is an XML property list 1.0
// with its DOCTYPE, indented by tabs, in UTF-8, in the dictionary's element order.
#include <cstddef>
#include <string>

namespace engine {

class CCObject;
class CCDictionary;

namespace plist {

constexpr int kMaxPlistDepth = 64;
// Elements one document may hold (the <plist> element included).  Each costs a parsed XML node
// and an engine object, a few hundred bytes together, so a file under the size cap full of
// <true/> would otherwise take gigabytes; 256 Ki elements stay under about 100 MB, and the
// largest lists a game ships (sprite sheets, particle systems) hold a few tens of thousands.
constexpr size_t kMaxPlistElements = 256 * 1024;

// The root container (a CCDictionary or a CCArray) with one reference owned by the caller,
// or null with a short reason in *error (when given).
CCObject* read(const char* data, size_t size, std::string* error = nullptr);

// The property-list text of `dict` (an empty dictionary for null).
std::string write(CCDictionary* dict);

}  // namespace plist
}  // namespace engine
