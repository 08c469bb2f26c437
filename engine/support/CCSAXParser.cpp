#include "engine/support/CCSAXParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCAssert.h"
#include "engine/support/Limits.h"

namespace engine {

// Walks a parsed document and turns its elements and texts into delegator events.
// Declarations, comments and unknown nodes give none.  Every step answers true, so the walk
// always covers the whole document.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(CCSAXParser* parser) : parser_(parser) {}
    ~XmlSaxHander() override = default;

    bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
    bool VisitExit(const tinyxml2::XMLDocument&) override { return true; }

    bool VisitEnter(const tinyxml2::XMLElement& element,
                    const tinyxml2::XMLAttribute* firstAttribute) override {
        attributes_.clear();
        for (const tinyxml2::XMLAttribute* a = firstAttribute; a != nullptr; a = a->Next()) {
            attributes_.push_back(a->Name());
            attributes_.push_back(a->Value());
        }
        attributes_.push_back(nullptr);
        parser_->delegator_->startElement(parser_, element.Name(), attributes_.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        parser_->delegator_->endElement(parser_, element.Name());
        return true;
    }

    bool Visit(const tinyxml2::XMLDeclaration&) override { return true; }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        parser_->delegator_->textHandler(parser_, value, static_cast<int>(std::strlen(value)));
        return true;
    }

    bool Visit(const tinyxml2::XMLComment&) override { return true; }
    bool Visit(const tinyxml2::XMLUnknown&) override { return true; }

private:
    CCSAXParser* parser_;
    // Reused for every element; the delegator sees it during its call only.
    std::vector<const char*> attributes_;
};

CCSAXParser::CCSAXParser() = default;
CCSAXParser::~CCSAXParser() = default;

bool CCSAXParser::init(const char* /*encoding*/) { return true; }

void CCSAXParser::setDelegator(CCSAXDelegator* delegator) { delegator_ = delegator; }

bool CCSAXParser::parse(const char* xmlData, size_t length) {
    CC_REFUSE_IF_RET(delegator_ == nullptr, "SAX parse without a delegator", false);
    if (xmlData == nullptr || length == 0 || length > kMaxResourceBytes) return false;

    // Predefined and numeric entities only (tinyxml2 has no DTD processing); white space is
    // kept as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // A document with errors delivers nothing: callers never see half a document.
    if (document.Parse(xmlData, length) != tinyxml2::XML_SUCCESS) return false;

    XmlSaxHander handler(this);
    return document.Accept(&handler);
}

}  // namespace engine

namespace engine {

bool CCSAXParser::parse(const char* file) {
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(file, "rt", &size);
    const bool ok = data != nullptr && size > 0 && parse(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return ok;
}

}  // namespace engine
