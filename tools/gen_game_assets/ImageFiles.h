#pragma once
// The generated pictures' files, made as small as their flat content allows.
//
// PNG: a canvas of at most 256 distinct RGBA values is written with a palette (colour type 3,
// entries in order of first appearance, rows top first, left to right), alpha in a tRNS chunk
// cut after the last entry that is not opaque but never empty (so a decoder sees a picture with
// alpha, as an RGBA one is), the bit depth the smallest of 1, 2, 4 and 8 that holds the
// entries; any other canvas as 8-bit RGBA.  zlib level 9, no interlace, no
// text, time or gamma chunk.
// JPEG: RGB (the canvas's alpha dropped), baseline, the quality given, Huffman tables
// optimised for the picture.
// Both are deterministic: the same canvas gives the same bytes.
#include <string>

#include "tools/gen_game_assets/Art.h"

namespace assetgen {

constexpr int kJpegQuality = 90;

// Writes `canvas` to `path` (the folder must exist); false with *error.
bool writePngFile(const std::string& path, const Canvas& canvas, std::string* error);
bool writeJpegFile(const std::string& path, const Canvas& canvas, int quality, std::string* error);

}  // namespace assetgen
