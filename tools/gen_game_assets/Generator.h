#pragma once
// Writes the assets of a manifest into a bundle folder.
//
// Images: ".png" and ".jpg" through ImageFiles.h (a palette PNG where the colours allow, a
// JPEG of quality kJpegQuality).  Sheets: the packed texture as a PNG beside its property list.
// Armatures: the export as JSON text (armaturewriters::toExportJson) with its one-frame sheet
// beside it, packed and drawn like any sheet.
// Sounds: a mono 22,050 Hz sine tone (audiowriters::makeToneMp3, with the encoder's info frame
// and no ID3 tag) of the entry's length, at its "hz" or else soundPitch(path).
//
// Every file is written to a temporary file in its folder first, compared with the file already
// there, and renamed over it only when the bytes differ; an unchanged file keeps its time, so
// nothing downstream rebuilds.  The same manifests and tables give byte-identical files: no
// time or text chunks, no random numbers, every order fixed by sorting.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen_game_assets/Art.h"
#include "tools/gen_game_assets/Manifest.h"

namespace assetgen {

constexpr int kSoundRate = 22050;

// 300 + (FNV-1a 32 of the path mod 1200) Hz.
int soundPitch(const std::string& path);

// Draws a whole picture (an image entry) on a canvas of its own size.
Canvas drawEntry(const Picture& picture);

struct Stats {
    int sheets = 0;
    int frames = 0;
    int images = 0;
    int sounds = 0;
    int armatures = 0;
    uint64_t bytes = 0;        // size of every file produced
    int changed = 0;           // files written because they were new or different
    std::vector<std::string> paths;  // bundle paths produced, sorted
};

// The whole file at `path`; false when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::string* out);

// The manifests of a folder: every "*.txt" in it, sorted (the order they are read in).
std::vector<std::string> manifestFilesIn(const std::string& folder);

// Every regular file below `root` (following no order of the file system), as paths relative
// to it, sorted.  A missing root gives an empty list.
std::vector<std::string> listFilesBelow(const std::string& root);

// Writes `bytes` to root/path by way of a temporary file, creating folders; false with *error.
// `changed` (when given) tells whether the file was new or different.
bool replaceIfDifferent(const std::string& root, const std::string& path, const std::string& bytes,
                        bool* changed, std::string* error);

// The export text of an armature entry (see Armature in Manifest.h).
std::string armatureExport(const Armature& armature);

// Generates everything `manifest` lists under `root`.  Every sheet is packed before anything is
// written, so a sheet that does not fit writes nothing.  False with *error at the first failure.
bool generateAssets(const Manifest& manifest, const std::string& root, Stats* stats, std::string* error);

}  // namespace assetgen
