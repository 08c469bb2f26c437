/*
 * Turns XML property lists into trees of CCDictionary, CCArray and CCString, and writes such trees
 * back as XML. Reading checks size and element count first, then lets keepBlankText protect blank
 * strings, parses with tinyxml2 and walks the elements recursively with Reader. Writing mirrors
 * this with writeDict and writeValue calling each other over one printer. Numbers and booleans
 * become strings when read, so a list that is read and written again holds them as string
 * elements. Blank text and carriage returns survive the round trip because the writer emits them
 * as numeric references, which the parser decodes.
 */
#include "engine/platform/CCPlist.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/PlistText.h"
#include "engine/support/Limits.h"
#include "engine/support/NumberParse.h"

namespace engine {
namespace plist {

namespace {

using tinyxml2::XMLElement;

// Narrower than isXmlSpace: vertical tab and form feed are not trimmed, so a number next to one is
// rejected.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Null, as given by an element without text, becomes an empty view. The view points into `text`
// and is valid only as long as that is.
std::string_view trimmed(const char* text) {
    std::string_view s = text != nullptr ? text : "";
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The decimal text of a 64-bit integer (signed, or unsigned up to 2^64-1); false when `s` is
// not an optional sign followed by digits, or out of range.
bool integerText(std::string_view s, std::string& out) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying. With value 1844674407370955161, digit 5 passes
        // and gives 2^64-1, while digit 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (negative) {
        // Down to INT64_MIN, whose magnitude is 2^63.
        if (value > static_cast<uint64_t>(INT64_MAX) + 1) return false;
        // The text is rebuilt from the value, so signs and zeros are normalised: "+007" becomes
        // "7" and "-0" becomes "0".
        out = value == 0 ? "0" : "-" + std::to_string(value);
    } else {
        out = std::to_string(value);
    }
    return true;
}

// Accepts text only when c_strtod stops exactly at its end, so "1.5x" fails. The original spelling
// is kept, and "1.50" stays "1.50". The copy into a string supplies the terminator that a view
// does not have.
bool realText(std::string_view s, std::string& out) {
    if (s.empty()) return false;
    const std::string text(s);
    char* end = nullptr;
    c_strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    out = text;
    return true;
}

// Dropped loses one value and lets the container go on; Failed abandons the whole tree.
enum class Outcome { Value, Dropped, Failed };

// Walks the element tree by mutual recursion: convert hands containers to readDict or readArray,
// which call convert for their children. On failure each level releases its own half-built
// container and passes Failed upwards.
class Reader {
public:
    // Set where a failure arises and meaningful only after Failed; a Dropped value leaves it
    // alone.
    std::string error;

    // Converts one value element: a new object in *out (one reference), nothing for a
    // dropped kind, or a failure of the whole read.
    Outcome convert(const XMLElement* element, int depth, CCObject** out) {
        *out = nullptr;
        const char* name = element->Name();
        // The depth grows only on entering a container, so the outermost one, converted at depth
        // 0, counts as level 1.
        if (std::strcmp(name, "dict") == 0) return readDict(element, depth + 1, out);
        if (std::strcmp(name, "array") == 0) return readArray(element, depth + 1, out);
        std::string text;
        if (std::strcmp(name, "string") == 0) {
            // An element without text gives null here and is read as an empty string, not dropped.
            const char* t = element->GetText();
            text = t != nullptr ? t : "";
        } else if (std::strcmp(name, "integer") == 0) {
            if (!integerText(trimmed(element->GetText()), text)) return Outcome::Dropped;
        } else if (std::strcmp(name, "real") == 0) {
            if (!realText(trimmed(element->GetText()), text)) return Outcome::Dropped;
        } else if (std::strcmp(name, "true") == 0) {
            text = "1";
        } else if (std::strcmp(name, "false") == 0) {
            text = "0";
        } else {
            return Outcome::Dropped;  // date, data, anything unknown
        }
        *out = new CCString(text);
        return Outcome::Value;
    }

private:
    // Checked before a container is allocated, so the callers have nothing to release. It also
    // bounds the recursion and thus the stack used.
    bool tooDeep(int depth) {
        if (depth <= kMaxPlistDepth) return false;
        error = "nesting deeper than " + std::to_string(kMaxPlistDepth);
        return true;
    }

    // Takes the children in pairs, a key followed by its value, and fails the whole read when the
    // pattern breaks.
    Outcome readDict(const XMLElement* element, int depth, CCObject** out) {
        if (tooDeep(depth)) return Outcome::Failed;
        CCDictionary* dict = new CCDictionary();
        for (const XMLElement* key = element->FirstChildElement(); key != nullptr;) {
            if (std::strcmp(key->Name(), "key") != 0) {
                error = std::string("dictionary value without a key: <") + key->Name() + ">";
                dict->release();
                return Outcome::Failed;
            }
            const XMLElement* value = key->NextSiblingElement();
            // Two keys in a row are an error: the second is not taken as the value of the first.
            if (value == nullptr || std::strcmp(value->Name(), "key") == 0) {
                error = "dictionary key without a value";
                dict->release();
                return Outcome::Failed;
            }
            CCObject* object = nullptr;
            const Outcome outcome = convert(value, depth, &object);
            if (outcome == Outcome::Failed) {
                dict->release();
                return Outcome::Failed;
            }
            // A dropped value leaves `object` null, and its key disappears with it.
            if (object != nullptr) {
                const char* keyText = key->GetText();
                dict->setObject(object, std::string(keyText != nullptr ? keyText : ""));
                // Gives up the reference received from convert; it must come after setObject, or
                // the object could be gone before the dictionary has it.
                object->release();
            }
            key = value->NextSiblingElement();
        }
        *out = dict;
        return Outcome::Value;
    }

    // Dropped items leave no gap, so later indexes shift: a string, a date and a string give an
    // array of two.
    Outcome readArray(const XMLElement* element, int depth, CCObject** out) {
        if (tooDeep(depth)) return Outcome::Failed;
        CCArray* array = new CCArray();
        for (const XMLElement* item = element->FirstChildElement(); item != nullptr;
             item = item->NextSiblingElement()) {
            CCObject* object = nullptr;
            if (convert(item, depth, &object) == Outcome::Failed) {
                array->release();
                return Outcome::Failed;
            }
            if (object != nullptr) {
                array->addObject(object);
                object->release();
            }
        }
        *out = array;
        return Outcome::Value;
    }
};

// An upper bound on the elements in `data`: every start or empty-element tag begins with '<'
// followed by a name (closing tags, comments, declarations and processing instructions do not).
size_t elementStartsAtMost(const char* data, size_t size, size_t stopAfter) {
    size_t count = 0;
    const char* end = data + size;
    // Stops once the count passes `stopAfter`, since the caller only needs to know that the limit
    // is exceeded. A '<' inside a comment or CDATA section may be counted too, which keeps the
    // result an upper bound.
    for (const char* p = data; p < end && count <= stopAfter;) {
        const void* found = std::memchr(p, '<', static_cast<size_t>(end - p));
        if (found == nullptr) break;
        p = static_cast<const char*>(found) + 1;
        if (p < end && *p != '/' && *p != '!' && *p != '?') ++count;
    }
    return count;
}

CCObject* fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return nullptr;
}

// Indents by tabs, one per level.
class TabPrinter : public TextPrinter {
protected:
    void PrintSpace(int depth) override {
        for (int i = 0; i < depth; ++i) Write("\t", 1);
    }
};

void writeValue(TabPrinter& printer, CCObject* object);

// Values without a written form are skipped before their key is opened, so the output keeps the
// strict key and value pairs that readDict demands.
void writeDict(TabPrinter& printer, CCDictionary* dict) {
    printer.OpenElement("dict");
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        CCObject* value = element->getObject();
        // Only the kinds that have a form in the file are written, key included.
        if (dynamic_cast<CCString*>(value) == nullptr && dynamic_cast<CCArray*>(value) == nullptr &&
            dynamic_cast<CCDictionary*>(value) == nullptr)
            continue;
        printer.OpenElement("key");
        if (dict->getDictType() == CCDictionary::kCCDictInt) {
            // Integer keys are written as decimal text and come back from read() as string keys: 7
            // becomes "7".
            printer.PushText(std::to_string(element->getIntKey()).c_str());
        } else {
            printer.PushExactText(element->getStrKey());
        }
        printer.CloseElement();
        writeValue(printer, value);
    }
    printer.CloseElement();
}

void writeValue(TabPrinter& printer, CCObject* object) {
    if (auto* text = dynamic_cast<CCString*>(object)) {
        printer.OpenElement("string");
        printer.PushExactText(text->getCString());
        printer.CloseElement();
    } else if (auto* array = dynamic_cast<CCArray*>(object)) {
        printer.OpenElement("array");
        CCObject* item = nullptr;
        // Unsupported items are left out, so the written array can be shorter than the one in
        // memory.
        CCARRAY_FOREACH(array, item) {
            if (dynamic_cast<CCString*>(item) != nullptr || dynamic_cast<CCArray*>(item) != nullptr ||
                dynamic_cast<CCDictionary*>(item) != nullptr)
                writeValue(printer, item);
        }
        printer.CloseElement();
    } else if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        writeDict(printer, dict);
    }
}

// The characters tinyxml2 takes for white space (isspace in the C locale).
bool isXmlSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Writes one byte as a decimal reference, a tab as "&#9;". The cast keeps bytes above 127 from
// giving a negative number.
void appendReference(std::string& out, char c) {
    out += "&#";
    out += std::to_string(static_cast<unsigned char>(c));
    out += ';';
}

// The end of the comment or CDATA section that opens at data[i], which the scan steps over
// (its text is not markup); npos when neither opens there.
size_t skipUnparsed(std::string_view data, size_t i) {
    struct Section {
        std::string_view open, close;
    };
    static constexpr Section kSections[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};
    for (const Section& section : kSections) {
        if (data.compare(i, section.open.size(), section.open) != 0) continue;
        const size_t end = data.find(section.close, i + section.open.size());
        // An unterminated section reaches to the end of the data, which ends the caller's scan.
        return end == std::string_view::npos ? data.size() : end + section.close.size();
    }
    return std::string_view::npos;
}

}  // namespace

// Writes text so that parsing returns the same characters. Plain PushText is enough unless the
// text is all white space, which tinyxml2 discards, or has a carriage return, which XML parsing
// turns into a newline. Empty text also takes the longer path and simply gives an empty element.
void TextPrinter::PushExactText(const char* text) {
    if (text == nullptr) text = "";
    bool allBlank = true;
    for (const char* p = text; *p != '\0' && allBlank; ++p) allBlank = isXmlSpace(*p);
    if (!allBlank && std::strchr(text, '\r') == nullptr) {
        PushText(text);
        return;
    }
    // Marks the element as holding text, so its closing tag follows on the same line.
    PushText("");
    std::string plain;
    for (const char* p = text;; ++p) {
        // In wholly blank text each character becomes a reference; otherwise only carriage returns
        // do, so "a\rb" is written as "a&#13;b".
        const bool reference = *p == '\r' || (allBlank && *p != '\0');
        if ((reference || *p == '\0') && !plain.empty()) {
            // Pending plain text has to go out before the reference to keep the order.
            PushText(plain.c_str());
            plain.clear();
        }
        if (*p == '\0') break;
        if (!reference) {
            plain += *p;
            continue;
        }
        std::string ref;
        appendReference(ref, *p);
        // Written raw, because PushText would escape the ampersand and the reference would be read
        // back as literal text.
        Write(ref.c_str(), ref.size());
    }
}

// Replaces blank content of string and key elements by references before parsing, so "<key>
// </key>" becomes "<key>&#32;</key>". Only tags spelled exactly as in kTags match. False means
// nothing was replaced and `out` is untouched, so the caller goes on with its own data.
bool keepBlankText(const char* data, size_t size, std::string& out) {
    static constexpr std::string_view kTags[] = {"<string>", "<key>"};
    const std::string_view in(data != nullptr ? data : "", data != nullptr ? size : 0);
    std::string result;
    size_t copied = 0;  // in[0, copied) is in `result`
    for (size_t i = in.find('<'); i != std::string_view::npos; i = in.find('<', i)) {
        const size_t skipped = skipUnparsed(in, i);
        if (skipped != std::string_view::npos) {
            i = skipped;
            continue;
        }
        size_t start = std::string_view::npos;
        for (std::string_view tag : kTags)
            if (in.compare(i, tag.size(), tag) == 0) start = i + tag.size();
        if (start == std::string_view::npos) {
            // Steps past this '<'; otherwise the next find would return it again.
            ++i;
            continue;
        }
        size_t end = start;
        while (end < in.size() && isXmlSpace(in[end])) ++end;
        // Only white space running right up to a closing tag is replaced; text such as "  a"
        // survives parsing unaided.
        if (end > start && in.compare(end, 2, "</") == 0) {
            // Copies the untouched input since the last replacement, including the opening tag,
            // before the references are added.
            result.append(in.data() + copied, start - copied);
            for (size_t k = start; k < end; ++k) appendReference(result, in[k]);
            copied = end;
        }
        i = end;
    }
    // A replacement ends beyond its opening tag, so `copied` is above 0 as soon as one was made.
    if (copied == 0) return false;
    result.append(in.data() + copied, in.size() - copied);
    out = std::move(result);
    return true;
}

// Returns the top container with one reference, which the caller must release, or null with the
// reason in `error` when that is given. The cheap checks on the raw bytes come before the parse.
CCObject* read(const char* data, size_t size, std::string* error) {
    if (data == nullptr || size == 0) return fail(error, "empty file");
    if (size > kMaxResourceBytes) return fail(error, "larger than the resource size cap");
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
        return fail(error, "binary property list (only the XML form is read)");
    }

    // Counted before parsing: the parsed document is the larger share of the memory.
    if (elementStartsAtMost(data, size, kMaxPlistElements) > kMaxPlistElements) {
        return fail(error, "more than " + std::to_string(kMaxPlistElements) + " elements (the cap on values in one list)");
    }

    // Predefined and numeric entities only: tinyxml2 has no DTD processing.
    std::string kept;
    // `kept` is declared outside this block because `data` points into it until parsing is done.
    if (keepBlankText(data, size, kept)) {
        data = kept.data();
        size = kept.size();
    }
    // Entity processing must be on for the references from keepBlankText and PushExactText to
    // become characters again.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        return fail(error, std::string("not an XML property list: ") + document.ErrorStr());
    }
    const XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "plist") != 0) {
        return fail(error, "not an XML property list: the root element is not <plist>");
    }
    const XMLElement* top = root->FirstChildElement();
    if (top == nullptr || (std::strcmp(top->Name(), "dict") != 0 && std::strcmp(top->Name(), "array") != 0)) {
        return fail(error, "the property list holds no dictionary or array");
    }

    Reader reader;
    CCObject* result = nullptr;
    // The top element is known to be a dict or an array, so convert cannot answer Dropped here,
    // and a failure has always set reader.error.
    if (reader.convert(top, 0, &result) != Outcome::Value) return fail(error, reader.error);
    return result;
}

// A null dictionary gives a valid list with an empty dict, which read() accepts.
std::string write(CCDictionary* dict) {
    TabPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    if (dict != nullptr) {
        writeDict(printer, dict);
    } else {
        printer.OpenElement("dict");
        printer.CloseElement();
    }
    printer.CloseElement();
    // CStrSize counts the terminating zero, which must not end up in the string.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

}  // namespace plist
}  // namespace engine
