#pragma once
// Small steps the table managers share: containers created on demand and kept for the run,
// and rows stored under their key.
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

// Reads the column named after a field into it, for an X-macro field list whose columns are its
// fields: expects `reader` and `record` in scope.
#define TABLE_READ_COLUMN(type, field, init) reader->CSVRead(#field, record->field);

namespace tables {

// `slot` itself when set; otherwise a new container retained for the run.
inline engine::CCDictionary* ensureDictionary(engine::CCDictionary*& slot) {
    if (slot == nullptr) {
        slot = engine::CCDictionary::create();
        slot->retain();
    }
    return slot;
}
inline engine::CCArray* ensureArray(engine::CCArray*& slot) {
    if (slot == nullptr) {
        slot = engine::CCArray::create();
        slot->retain();
    }
    return slot;
}

// Stores a new row under `key` (replacing an earlier row of the key) and gives up the
// creator's reference.
inline void storeRow(engine::CCDictionary* table, engine::CCObject* row, const std::string& key) {
    table->setObject(row, key);
    row->release();
}
inline void appendRow(engine::CCArray* list, engine::CCObject* row) {
    list->addObject(row);
    row->release();
}
inline void appendText(engine::CCArray* list, const std::string& text) {
    appendRow(list, new engine::CCString(text));
}

// The "%d" text of an int, the key of integer lookups.
inline std::string key(int value) {
    return std::to_string(value);
}

}  // namespace tables
