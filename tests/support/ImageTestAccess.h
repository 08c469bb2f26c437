#pragma once
// Test-only construction of images production code never makes.
#include <cstdint>
#include <cstring>

#include "engine/platform/CCImage.h"

namespace engine {

class CCImageTestAccess {
public:
    // An image with hasAlpha false and 3-byte pixels (R, G, B), for the texture branches that
    // take such images (`bitsPerComponent` below 8 picks RGB565).  False for an empty size.
    static bool initWithRgb(CCImage* image, const uint8_t* rgb, int width, int height, int bitsPerComponent = 8) {
        if (image == nullptr || rgb == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
            return false;
        }
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
        unsigned char* copy = new unsigned char[bytes];
        memcpy(copy, rgb, bytes);
        image->clear();
        image->m_pData = copy;
        image->m_nWidth = static_cast<unsigned short>(width);
        image->m_nHeight = static_cast<unsigned short>(height);
        image->m_nBitsPerComponent = bitsPerComponent;
        image->m_bHasAlpha = false;
        image->m_bPreMulti = false;
        return true;
    }
};

}  // namespace engine
