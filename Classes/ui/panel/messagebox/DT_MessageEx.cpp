/*
 * Holds a prompt's argument dictionary through manual reference counting and reads single integers
 * out of it by key.
 */
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"

#include "engine/base/CCBoxedValues.h"

DT_MessageEx* DT_MessageEx::create() {
    auto* record = new DT_MessageEx();
    record->autorelease();
    return record;
}

DT_MessageEx::~DT_MessageEx() {
    if (m_data != nullptr) m_data->release();
}

void DT_MessageEx::setData(engine::CCDictionary* data) {
    // Retaining first keeps the dictionary alive when the one already held is set again.
    if (data != nullptr) data->retain();
    if (m_data != nullptr) m_data->release();
    m_data = data;
}

bool DT_MessageEx::intArg(int key, int* value) {
    if (m_data == nullptr) return false;
    auto* number = dynamic_cast<engine::CCInteger*>(m_data->objectForKey(key));
    if (number == nullptr) return false;
    *value = number->getValue();
    return true;
}
