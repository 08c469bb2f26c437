#pragma once
// The demo scenes' bitmap font, drawn from a dot grid: demo-font.fnt and its page
// demo-font.png.
#include <string>

namespace demofont {

// Writes both files into `folder` (which must exist); false, with a message on standard
// error, when one of them could not be written.
bool writeDemoFont(const std::string& folder);

}  // namespace demofont
