#pragma once
// What a bundle holds: its files, and for every sprite sheet its frames and texture.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rescheck {

struct FrameRect {
    double x = 0, y = 0, w = 0, h = 0;  // in the texture, rotation already applied
};

struct Sheet {
    std::string path;     // bundle path of the plist
    std::string texture;  // bundle path of its texture ("" when the name is unsafe)
    std::string textureName;  // the name the plist gives (or the default one)
    std::map<std::string, FrameRect> frames;
};

// One problem the inventory itself finds (a texture that is missing or not a PNG, a frame
// outside its texture): kind, name and origin as the check prints them.
struct InventoryProblem {
    std::string status;  // MISSING or UNSAFE
    std::string kind;
    std::string name;
    std::string origin;
};

struct Inventory {
    std::set<std::string> files;            // bundle paths of regular files outside demo/
    std::set<std::string> tails;            // every part of a bundle path after one of its "/"
    std::map<std::string, Sheet> sheets;    // by plist path
    std::map<std::string, std::vector<std::string>> frameSheets;  // frame name -> sheets
    std::vector<InventoryProblem> problems;

    bool hasFile(const std::string& path) const { return files.count(path) != 0; }
    bool hasFrame(const std::string& frame) const { return frameSheets.count(frame) != 0; }
    bool sheetHasFrame(const std::string& sheet, const std::string& frame) const;
};

// The sheets a frame that a scene file or code names in `sheet` may come from at run time: the
// sheet itself and, for the common sheet the start-up reads, the later screens' sheets that
// continue it (read when the game is entered; the frame cache finds a frame by its name).
std::vector<std::string> sheetsReadFor(const std::string& sheet);

// Walks `bundleDir` (absolute); a folder that cannot be read yields an empty inventory.
Inventory readInventory(const std::string& bundleDir);

// Width and height from a PNG's header, or false when the bytes do not start a PNG.
bool pngSize(const std::string& bytes, unsigned& width, unsigned& height);

}  // namespace rescheck
