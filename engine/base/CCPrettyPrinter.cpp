/*
 * Builds text by double dispatch: an element's acceptVisitor calls back the visit that suits its
 * type, and that appends to the result. Containers raise the indent level, render each element
 * through appendElement and lower the level again before the closing tag. Each element gets a
 * printer of its own, so nesting recurses through acceptVisitor while the outer printer keeps its
 * level and text. Results accumulate across visits until clear, which leaves the indent alone.
 */
#include "engine/base/CCPrettyPrinter.h"

#include <cstdio>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCSet.h"
#include "engine/base/CCString.h"

namespace engine {

CCPrettyPrinter::CCPrettyPrinter(int indentLevel) {
    setIndentLevel(indentLevel);
}

void CCPrettyPrinter::clear() {
    m_result.clear();
}

std::string CCPrettyPrinter::getResult() {
    return m_result;
}

void CCPrettyPrinter::setIndentLevel(int indentLevel) {
    m_nIndentLevel = indentLevel;
    // A negative level is stored as given but yields an empty indent.
    m_strIndentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0u, '\t');
}

void CCPrettyPrinter::visitObject(const CCObject* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<const void*>(p));
    m_result += buf;
}

void CCPrettyPrinter::visit(const CCBool* p) {
    m_result += p->getValue() ? "true" : "false";
}

void CCPrettyPrinter::visit(const CCInteger* p) {
    char buf[16];
    snprintf(buf, sizeof buf, "%d", p->getValue());
    m_result += buf;
}

void CCPrettyPrinter::visit(const CCFloat* p) {
    // Wide enough for "%f" of FLT_MAX.
    char buf[64];
    snprintf(buf, sizeof buf, "%f", static_cast<double>(p->getValue()));
    m_result += buf;
}

void CCPrettyPrinter::visit(const CCDouble* p) {
    // "%f" of DBL_MAX has 316 characters.
    char buf[400];
    snprintf(buf, sizeof buf, "%lf", p->getValue());
    m_result += buf;
}

void CCPrettyPrinter::visit(const CCString* p) {
    m_result += p->getCString();
}

void CCPrettyPrinter::appendElement(bool first, const std::string& prefix, CCObject* element) {
    if (!first) m_result += "\n";
    m_result += prefix;
    // The element must not be null. A nested array inside a level 0 array gets a printer at level
    // 1: its tags are indented by one tab and its elements by two.
    CCPrettyPrinter printer(m_nIndentLevel);
    element->acceptVisitor(printer);
    m_result += printer.getResult();
}

void CCPrettyPrinter::visit(const CCArray* p) {
    m_result += "\n";
    m_result += m_strIndentStr;
    m_result += "<array>\n";
    setIndentLevel(m_nIndentLevel + 1);
    for (unsigned int i = 0; i < p->data->num; ++i) {
        char index[16];
        // Pads to two digits: 5 gives "05: " and 100 gives "100: ". The largest 32-bit index needs
        // 13 bytes with the terminator.
        snprintf(index, sizeof index, "%02u: ", i);
        appendElement(i == 0, m_strIndentStr + index, p->data->arr[i]);
    }
    setIndentLevel(m_nIndentLevel - 1);
    // Elements are separated, not ended, by newlines, so the last one needs this. An empty array
    // therefore shows a blank line between its tags.
    m_result += "\n";
    m_result += m_strIndentStr;
    m_result += "</array>";
}

void CCPrettyPrinter::visit(const CCDictionary* p) {
    m_result += "\n";
    m_result += m_strIndentStr;
    m_result += "<dict>\n";
    setIndentLevel(m_nIndentLevel + 1);
    bool first = true;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(p, element) {
        // The prefix is built after the level was raised, so keys sit one tab deeper than the
        // tags.
        appendElement(first, m_strIndentStr + element->getStrKey() + ": ", element->getObject());
        first = false;
    }
    setIndentLevel(m_nIndentLevel - 1);
    m_result += "\n";
    m_result += m_strIndentStr;
    m_result += "</dict>";
}

void CCPrettyPrinter::visit(const CCSet* p) {
    m_result += "\n";
    m_result += m_strIndentStr;
    m_result += "<set>\n";
    setIndentLevel(m_nIndentLevel + 1);
    bool first = true;
    // The set's walk is not const; reading it changes nothing.
    CCSet* set = const_cast<CCSet*>(p);
    for (CCSetIterator it = set->begin(); it != set->end(); ++it) {
        appendElement(first, m_strIndentStr, *it);
        first = false;
    }
    setIndentLevel(m_nIndentLevel - 1);
    m_result += "\n";
    m_result += m_strIndentStr;
    // Inside another container this newline is followed by the separator's or the closing tag's,
    // which leaves a blank line after a nested set.
    m_result += "</set>\n";
}

}  // namespace engine
