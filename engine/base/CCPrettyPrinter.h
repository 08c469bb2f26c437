#pragma once
// Renders a tree of containers and boxed values as indented text, for diagnostics:
//     \n<array>\n\t00: x\n\t01: 5\n</array>
// Arrays and dictionaries end without a newline, sets with one.  Integer dictionary keys
// print as an empty key.
#include <string>

#include "engine/base/CCDataVisitor.h"

namespace engine {

class CCPrettyPrinter : public CCDataVisitor {
public:
    explicit CCPrettyPrinter(int indentLevel = 0);

    // Every visit appends to the result.
    void visitObject(const CCObject* p) override;
    void visit(const CCBool* p) override;
    void visit(const CCInteger* p) override;
    void visit(const CCFloat* p) override;
    void visit(const CCDouble* p) override;
    void visit(const CCString* p) override;
    void visit(const CCArray* p) override;
    void visit(const CCDictionary* p) override;
    void visit(const CCSet* p) override;

    virtual void clear();
    virtual std::string getResult();

    // Sets the level and makes the indent text that many tabs.
    void setIndentLevel(int indentLevel);

private:
    // Appends a newline unless first, then `prefix` and the element rendered by a fresh
    // printer at the current level.
    void appendElement(bool first, const std::string& prefix, CCObject* element);

    int m_nIndentLevel = 0;
    std::string m_strIndentStr;
    std::string m_result;
};

}  // namespace engine
