#pragma once
// An owned copy of a byte range: the whole scene file while it is read.
#include <cstddef>
#include <vector>

#include "engine/base/CCObject.h"

namespace engine {

class CCData : public CCObject {
public:
    // Copies `size` bytes from `bytes` (nothing for 0 bytes).
    CCData(const unsigned char* bytes, unsigned long size);
    // Takes the bytes of `bytes` without copying them again.
    explicit CCData(std::vector<unsigned char>&& bytes);
    ~CCData() override;

    unsigned char* getBytes() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const unsigned char* getBytes() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    unsigned long getSize() const { return static_cast<unsigned long>(m_bytes.size()); }

private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace engine
