#pragma once
// Writes PNG files (screenshots, saved images, test failure reports) and provides the
// temporary-file-and-rename step that every image writer of the engine goes through.
//
// The file is written to a temporary file created with O_EXCL in the target's folder and
// renamed over the target only when complete, so a reader never sees half a file and a
// symlink at the target is replaced, never followed.  A target that is a directory is
// refused.  Every failure answers false and leaves no temporary behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
namespace platform {

enum class PngFormat { RGB, RGBA };

// 8-bit RGB or RGBA pixels, rows top first.  `stride` is the distance between rows in bytes;
// 0 means tightly packed (width × 3 or 4).
bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, PngFormat format,
              size_t stride = 0);

// The general form: any colour type and bit depth PNG allows, optionally Adam7 interlaced.
// `rows` holds `height` pointers to rows in PNG's own sample layout (16-bit samples big-endian,
// sub-byte samples packed from the high bits).
struct PngLayout {
    int width = 0;
    int height = 0;
    int bitDepth = 8;                         // 1, 2, 4, 8 or 16
    int colorType = 6;                        // PNG colour type: 0, 2, 3, 4 or 6
    bool interlaced = false;                  // Adam7
    const uint8_t* palette = nullptr;         // colour type 3: RGB triples
    int paletteEntries = 0;
    const uint8_t* transparency = nullptr;    // tRNS alpha per palette entry
    int transparencyEntries = 0;
};
bool writePngRows(const std::string& path, const PngLayout& layout, const uint8_t* const* rows);

// The temporary-file-and-rename step: creates the temporary beside `path`
// (openReplacementBeside: a new file gets 0666 filtered by the umask, a replaced one keeps its
// mode), lets `fill` write the whole content to it, flushes, closes and renames it over `path`.
// False (and nothing left behind, the target untouched) when the target is refused (a
// directory, a device node, a FIFO, a symlink to one), the temporary cannot be made, `fill`
// answers false, or a flush, close or rename fails.  `what` names the file kind in log lines
// ("PNG", "JPEG").  `fill` may leave through its own error path, but must not close the file.
using FileFiller = bool (*)(FILE* file, void* context);
bool writeFileReplacing(const std::string& path, const char* what, FileFiller fill, void* context);

}  // namespace platform
}  // namespace engine
