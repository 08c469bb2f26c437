#pragma once
// Base64 encoding for world fixtures (tile-map layer data, embedded particle textures): the
// standard alphabet with "=" padding and no line breaks.
#include <string>
#include <vector>

namespace worldwriters {

std::string base64Encode(const std::vector<unsigned char>& bytes);

}  // namespace worldwriters
