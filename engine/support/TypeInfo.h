#pragma once
// Class ids: classes report a 32-bit id derived from an explicit type-name constant.
#include <cstdint>

namespace engine {

// For each byte: multiply by 16777619 (mod 2^32), then XOR the byte upper-cased in ASCII.
// Bytes >= 0x80 are used unchanged.
constexpr uint32_t typeNameHash(const char* name) {
    uint32_t id = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        id = id * 16777619u;
        id ^= c;
    }
    return id;
}

}  // namespace engine

// Implemented by classes that report a class id.
class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual long getClassTypeInfo() = 0;
};
