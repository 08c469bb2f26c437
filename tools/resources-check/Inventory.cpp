// The bundle's inventory: files outside demo/, the sheets among its property lists, their
// textures' sizes from the PNG header, and the frames' rectangles checked against them.
#include "tools/resources-check/Inventory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Classes/framework/utils/GameSheets.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/math/CCGeometry.h"
#include "engine/platform/CCPlist.h"
#include "engine/support/Limits.h"
#include "engine/support/ResourceName.h"

namespace rescheck {
namespace fs = std::filesystem;

namespace {

// Reads a whole file into `out`, or returns false. The size is compared with `limit` before
// anything is allocated, so an oversized file costs no memory. A read that yields fewer bytes than
// the size announced counts as a failure, and then `out` may already have been changed. An empty
// file succeeds with an empty `out`.
bool readBytes(const fs::path& path, std::string& out, size_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    return static_cast<size_t>(in.gcount()) == size;
}

// The dictionary under `key`, or null when `d` is null, the key is absent or its value is of
// another type. Lookups can therefore be chained without checks between them. The result is
// borrowed from `d`, so it must not be used after the property list is released.
engine::CCDictionary* dictAt(engine::CCDictionary* d, const char* key) {
    return d == nullptr ? nullptr : dynamic_cast<engine::CCDictionary*>(d->objectForKey(std::string(key)));
}

// A null dictionary, an absent key and a value that is not a string all give "", so callers cannot
// tell these from a string that is really empty.
std::string textAt(engine::CCDictionary* d, const char* key) {
    auto* s = d == nullptr ? nullptr : dynamic_cast<engine::CCString*>(d->objectForKey(std::string(key)));
    return s == nullptr ? std::string() : std::string(s->getCString());
}

// Takes the leading number of the text, as strtod does: "12.5" gives 12.5, and text that starts
// with no number gives 0, like an absent key.
double numberAt(engine::CCDictionary* d, const char* key) {
    const std::string t = textAt(d, key);
    return t.empty() ? 0.0 : std::strtod(t.c_str(), nullptr);
}

// The comparison is exact: "1" and "true" count as set, while "True", "yes" or an absent key do
// not.
bool flagAt(engine::CCDictionary* d, const char* key) {
    const std::string t = textAt(d, key);
    return t == "1" || t == "true";
}

// Keeps the trailing slash, so a file name can be appended directly: "image/ui/a.plist" gives
// "image/ui/". A path without a slash gives "", which also works as a prefix.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rectangle a frame takes in its texture, by the sheet's format (0 to 3).
FrameRect frameRect(engine::CCDictionary* entry, int format) {
    FrameRect r;
    bool rotated = false;
    if (format == 0) {
        r = {numberAt(entry, "x"), numberAt(entry, "y"), numberAt(entry, "width"), numberAt(entry, "height")};
    } else if (format == 1 || format == 2) {
        const engine::CCRect rect = engine::CCRectFromString(textAt(entry, "frame").c_str());
        r = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
        rotated = format == 2 && flagAt(entry, "rotated");
    } else {
        // Here the position and the size come from different keys: `textureRect` supplies the
        // origin alone, and `spriteSize` the width and height.
        const engine::CCRect rect = engine::CCRectFromString(textAt(entry, "textureRect").c_str());
        const engine::CCSize size = engine::CCSizeFromString(textAt(entry, "spriteSize").c_str());
        r = {rect.origin.x, rect.origin.y, size.width, size.height};
        rotated = flagAt(entry, "textureRotated");
    }
    // The sheet gives the size of the upright picture, but a rotated frame lies on its side in the
    // texture. A rotated {{10,20},{30,40}} thus covers 40 across and 30 down, and the bounds check
    // in readSheet needs those values.
    if (rotated) std::swap(r.w, r.h);
    return r;
}

// "%g" drops trailing zeros, so 200.0 prints as "200" and 12.5 stays "12.5" in the report.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Adds one property list to the inventory if it is a sheet, which here means that it has a
// `frames` dictionary; other lists are passed over without a problem being recorded. `inv.files`
// must be complete before the call, because the texture is looked up there.
void readSheet(const fs::path& root, const std::string& path, Inventory& inv) {
    std::string bytes;
    if (!readBytes(root / path, bytes, engine::kMaxResourceBytes)) return;
    engine::CCObject* object = engine::plist::read(bytes.data(), bytes.size());
    if (object == nullptr) return;
    auto* dict = dynamic_cast<engine::CCDictionary*>(object);
    engine::CCDictionary* frames = dictAt(dict, "frames");
    if (frames == nullptr) {
        // `dict` and `frames` point into `object`, so every return after a successful read has to
        // release it, and only once they are no longer used.
        object->release();
        return;
    }
    Sheet sheet;
    sheet.path = path;
    engine::CCDictionary* metadata = dictAt(dict, "metadata");
    // Without metadata, or with metadata that has no format, this is 0, the layout with plain x,
    // y, width and height keys.
    const int format = metadata == nullptr ? 0 : std::atoi(textAt(metadata, "format").c_str());
    sheet.textureName = metadata == nullptr ? std::string() : textAt(metadata, "textureFileName");
    bool safeTexture = true;
    if (sheet.textureName.empty()) {
        // With no texture named, the sheet's own name is used: "image/ui/a.plist" gives "a.png",
        // which becomes "image/ui/a.png" below. The folder is cut off first so that a dot in a
        // folder name is not taken for the suffix.
        const std::string name = path.substr(folderOf(path).size());
        const size_t dot = name.rfind('.');
        sheet.textureName = (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
    } else if (!engine::isSafeResourceName(sheet.textureName)) {
        inv.problems.push_back({"UNSAFE", "texture", sheet.textureName, path});
        // `sheet.texture` stays empty, which skips the lookup and the bounds check, but the frames
        // are still recorded so that references to them can be resolved.
        safeTexture = false;
    }
    if (safeTexture) sheet.texture = folderOf(path) + sheet.textureName;

    unsigned width = 0, height = 0;
    bool sized = false;
    if (safeTexture) {
        if (!inv.hasFile(sheet.texture)) {
            inv.problems.push_back({"MISSING", "texture", sheet.texture, path});
        } else {
            std::string head;
            std::ifstream in(root / sheet.texture, std::ios::binary);
            head.assign(24, '\0');
            in.read(head.data(), 24);
            // Cutting the buffer to what was read makes a file shorter than 24 bytes fail the
            // length test in pngSize instead of being judged on padding zeros.
            head.resize(static_cast<size_t>(in.gcount()));
            sized = pngSize(head, width, height);
            // A texture with another suffix is not reported for lacking a PNG header; its size
            // stays unknown and its frames' rectangles go unchecked.
            const bool claimsPng = sheet.texture.size() >= 4 && sheet.texture.compare(sheet.texture.size() - 4, 4, ".png") == 0;
            if (!sized && claimsPng) inv.problems.push_back({"MISSING", "texture", sheet.texture, path + " (not a PNG)"});
        }
    }
    const bool knownFormat = format >= 0 && format <= 3;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        auto* entry = dynamic_cast<engine::CCDictionary*>(element->getObject());
        if (entry == nullptr) continue;
        const std::string name = element->getStrKey();
        // In an unknown format the frame keeps its name with an all-zero rectangle, so lookups by
        // name work while the bounds check is skipped.
        const FrameRect r = knownFormat ? frameRect(entry, format) : FrameRect{};
        sheet.frames.emplace(name, r);
        if (sized && knownFormat &&
            (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > width || r.y + r.h > height)) {
            // A frame may touch the edge but not cross it: in a texture 256 wide, x 200 with width
            // 56 ends at 256 and passes, while width 60 ends at 260 and is reported.
            inv.problems.push_back({"MISSING", "rect", name,
                                    path + " ({{" + numberText(r.x) + "," + numberText(r.y) + "},{" + numberText(r.w) +
                                        "," + numberText(r.h) + "}} outside " + std::to_string(width) + "x" +
                                        std::to_string(height) + ")"});
        }
    }
    object->release();
    // This must come before the move below, which leaves `sheet.frames` with no dependable
    // contents.
    for (const auto& f : sheet.frames) inv.frameSheets[f.first].push_back(path);
    inv.sheets.emplace(path, std::move(sheet));
}

}  // namespace

std::vector<std::string> sheetsReadFor(const std::string& sheet) {
    std::vector<std::string> out{sheet};
    // The other sheets are added for this one path alone; any other sheet stands for itself. The
    // named sheet stays first in the result.
    if (sheet == "image/ui/common/commonUI.plist") {
        for (const GameSheet* later = gameSheetsBegin(); later != gameSheetsEnd(); ++later) out.push_back(later->plist);
    }
    return out;
}

bool Inventory::sheetHasFrame(const std::string& sheet, const std::string& frame) const {
    const auto it = sheets.find(sheet);
    return it != sheets.end() && it->second.frames.count(frame) != 0;
}

bool pngSize(const std::string& bytes, unsigned& width, unsigned& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the 8-byte signature, the first chunk's length and type, then width at 16
    // and height at 20. The explicit length in the comparisons keeps them bytewise.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        // Going through unsigned char stops a byte of 0x80 or more from being sign-extended over
        // the higher bits. The bytes 00 00 01 00 give 256.
        return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return width != 0 && height != 0;
}

Inventory readInventory(const std::string& bundleDir) {
    Inventory inv;
    const fs::path root(bundleDir);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) return inv;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path rel = it->path().lexically_relative(root);
        const std::string path = rel.generic_string();
        // The depth test limits this to the top-level entry; a folder named demo further down is
        // walked like the rest. Recursion has to be switched off before the iterator is advanced.
        if (it.depth() == 0 && path == "demo") {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        inv.files.insert(path);
        // For "a/b/c.png" this records "b/c.png" and "c.png". A file at the top of the bundle adds
        // no tail.
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            inv.tails.insert(path.substr(slash + 1));
        }
    }
    // Sheets wait for a second pass because a texture may be walked after its list, and would then
    // be reported missing.
    for (const std::string& path : inv.files) {
        if (path.size() > 6 && path.compare(path.size() - 6, 6, ".plist") == 0) readSheet(root, path, inv);
    }
    for (auto& entry : inv.frameSheets) std::sort(entry.second.begin(), entry.second.end());
    return inv;
}

}  // namespace rescheck
