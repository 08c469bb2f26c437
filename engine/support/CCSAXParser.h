#pragma once
// An event-style XML reader: a document is parsed with tinyxml2 and replayed, element by
// element, as start, end and text events to a CCSAXDelegator.
#include <cstddef>

namespace engine {

// Receives the events of a parse.  `ctx` is the CCSAXParser doing the parse.
class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;
    // `atts` is name, value, name, value, ..., null; only the null entry when the element has
    // no attributes.  The array and its strings are valid during the call only.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // `s` is the text after entity processing, `len` its length in bytes.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser();
    ~CCSAXParser();
    CCSAXParser(const CCSAXParser&) = delete;
    CCSAXParser& operator=(const CCSAXParser&) = delete;

    // Any encoding is accepted; documents are read as UTF-8.
    bool init(const char* encoding);
    // The delegator is not owned.
    void setDelegator(CCSAXDelegator* delegator);

    // Parses `length` bytes of XML and delivers its events.  A document that fails to parse
    // delivers no events and answers false; so does one longer than kMaxResourceBytes.
    bool parse(const char* xmlData, size_t length);
    // Parses the whole file `file`, read with CCFileUtils::getFileData (mode "rt", so the
    // name is looked up).  A missing or empty file answers false and logs nothing.
    bool parse(const char* file);

private:
    friend class XmlSaxHander;
    CCSAXDelegator* delegator_ = nullptr;
};

}  // namespace engine
