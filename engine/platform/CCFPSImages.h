#pragma once
// The statistics display's digit strip: a PNG of ".", "/" and "0" to "9" in 12 × 32 cells,
// white on transparent, compiled into the engine (generated at build time).

namespace engine {

// The PNG bytes and their length.
const unsigned char* cc_fps_images_png();
unsigned int cc_fps_images_len();

}  // namespace engine
