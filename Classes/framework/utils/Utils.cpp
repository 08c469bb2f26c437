#include "Classes/framework/utils/Utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/main/model/SortAble.h"
#include "engine/base/CCArray.h"
#include "engine/support/NumberParse.h"

uint32_t readUInt32BE(const unsigned char* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void writeUInt32LE(uint32_t value, unsigned char* bytes) {
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    bytes[2] = static_cast<unsigned char>((value >> 16) & 0xFF);
    bytes[3] = static_cast<unsigned char>((value >> 24) & 0xFF);
}

bool isBigEndian() {
    const unsigned char probe[2] = {0x00, 0xFF};
    uint16_t value;
    __builtin_memcpy(&value, probe, sizeof value);
    return value < 0x100;
}

std::string longToString(long value) {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%ld", value);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

int sortTextValue(const char* text) {
    return engine::c_atoi(text);
}

namespace {

int sortValueOf(engine::CCObject* element) {
    SortAble* sortable = dynamic_cast<SortAble*>(element);
    return sortable == nullptr ? 0 : sortTextValue(sortable->battlepower.c_str());
}

}  // namespace

engine::CCArray* sortNumericStringArray(engine::CCArray* array, int order) {
    if (array == nullptr || (order != 0 && order != 1)) return array;
    // A stable sort on keys read once gives what exchanging unequal neighbours would, without
    // two casts and two parses for each of n² comparisons (a login sorts hundreds).
    struct Entry {
        int key;
        engine::CCObject* object;
    };
    std::vector<Entry> entries;
    entries.reserve(array->count());
    for (unsigned int i = 0; i < array->count(); ++i) {
        engine::CCObject* object = array->objectAtIndex(i);
        entries.push_back({sortValueOf(object), object});
    }
    std::stable_sort(entries.begin(), entries.end(), [order](const Entry& a, const Entry& b) {
        return order == 0 ? a.key < b.key : a.key > b.key;
    });
    // The array keeps the same references; only their places change.  Each slot is written in
    // place: replaceObjectAtIndex inserts and removes, moving the tail every time, which made
    // a snapshot of 200,000 items at the body cap sort for minutes.
    for (unsigned int i = 0; i < entries.size(); ++i) array->data->arr[i] = entries[i].object;
    return array;
}
