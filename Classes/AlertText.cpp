/*
 * Gives out each confirmed text at most once: take zeroes the pending id only after both type and
 * id match, so taking the same text again returns null.
 */
#include "Classes/AlertText.h"

AlertText::AlertText(int requestId, const std::string& text)
    : engine::CCString(text), m_requestId(requestId) {}

AlertText* AlertText::create(int requestId, const std::string& text) {
    AlertText* made = new AlertText(requestId, text);
    made->autorelease();
    return made;
}

AlertText* AlertText::take(engine::CCObject* object, int* pendingId) {
    if (pendingId == nullptr || *pendingId == 0) return nullptr;
    auto* text = dynamic_cast<AlertText*>(object);
    if (text == nullptr || text->m_requestId != *pendingId) return nullptr;
    *pendingId = 0;
    return text;
}
