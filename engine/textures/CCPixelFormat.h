#pragma once
// Pixel formats of textures.  The numeric value is what the settings and a texture's reported
// format carry, so the order is fixed.
namespace engine {

enum class ccPixelFormat : int {
    RGBA8888 = 0,
    RGB888 = 1,
    RGB565 = 2,
    A8 = 3,
    I8 = 4,
    AI88 = 5,
    RGBA4444 = 6,
    RGB5A1 = 7,
    PVRTC4 = 8,
    PVRTC2 = 9,
};

}  // namespace engine
