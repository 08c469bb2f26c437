/*
 * Turns a parsed manifest into files below an output root: sheets with their property lists,
 * single pictures, tones, and one-frame armatures with their export JSON. generateAssets packs
 * every sheet first, then draws and writes one group after another, stopping at the first failure.
 * Each output goes through a temporary beside its target and then through settle, which replaces
 * the target only when the bytes differ, so a second run over an unchanged manifest leaves
 * up-to-date files untouched. The Output class carries the root and the shared Stats, and each
 * file that succeeds is noted there. Packings hold pointers to pictures, so the manifest and the
 * local armature frames must stay alive and in place until the last sheet is drawn.
 */
#include "tools/gen_game_assets/Generator.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/armature/ExportWriter.h"
#include "tools/audio/AudioWriters.h"
#include "tools/gen_game_assets/ImageFiles.h"
#include "tools/gen_game_assets/Sheet.h"

namespace assetgen {

// The pitch depends on the path alone, so a sound keeps its tone from run to run. The remainder is
// 0 to 1199, which gives 300 to 1499 Hz; a hash of 2500 would give 300 + 100 = 400.
int soundPitch(const std::string& path) {
    return 300 + static_cast<int>(fnv1a32(path) % 1200u);
}

Canvas drawEntry(const Picture& picture) {
    Canvas canvas(picture.width, picture.height);
    drawPicture(canvas, 0, 0, picture);
    return canvas;
}

// False when the file cannot be opened or a read fails. An empty file gives true and an empty
// string: streaming nothing sets the fail bit on the buffer, not on `in`, so only `in` is tested.
bool readFileBytes(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *out = buffer.str();
    return !in.bad();
}

// Gives `folder`/name for entries ending in exactly ".txt" with something before it, sorted
// because readdir promises no order. A folder that cannot be opened gives an empty list, not an
// error.
std::vector<std::string> manifestFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) out.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Walks depth first; `prefix` is the folder's path relative to `root`, empty for the root itself,
// so results never contain the root. A folder that cannot be opened adds nothing.
void collectFiles(const std::string& root, const std::string& prefix, std::vector<std::string>* out) {
    DIR* dir = opendir(prefix.empty() ? root.c_str() : (root + "/" + prefix).c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string relative = prefix.empty() ? name : prefix + "/" + name;
        struct stat info;
        // lstat does not follow symbolic links, so a link is neither a folder nor a regular file
        // here: it is left out, and a link back to a parent cannot cause endless recursion.
        if (lstat((root + "/" + relative).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            collectFiles(root, relative, out);
        } else if (S_ISREG(info.st_mode)) {
            out->push_back(relative);
        }
    }
    closedir(dir);
}

}  // namespace

std::vector<std::string> listFilesBelow(const std::string& root) {
    std::vector<std::string> out;
    collectFiles(root, "", &out);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Creates every folder of `path` below `root` (the last component being the file).
bool makeFolders(const std::string& root, const std::string& path, std::string* error) {
    // For "a/b/c.png" this makes root/a, then root/a/b, and stops as no slash is left. The root
    // itself is not created, so it must exist.
    size_t at = 0;
    while ((at = path.find('/', at)) != std::string::npos) {
        std::string folder = root + "/" + path.substr(0, at);
        // A folder left by an earlier file or run is the normal case, hence EEXIST is no failure.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            *error = "cannot create " + folder + ": " + strerror(errno);
            return false;
        }
        // Steps past the slash just handled; without it find would return the same position
        // forever.
        ++at;
    }
    return true;
}

// Being in the target's own folder keeps the later rename within one file system, and the process
// id keeps two concurrent runs from sharing a temporary.
std::string temporaryBeside(const std::string& target) {
    return target + ".tmp" + std::to_string(getpid());
}

// Moves the finished temporary `temp` over `target` when their bytes differ; removes it
// otherwise.
bool settle(const std::string& temp, const std::string& target, bool* changed, uint64_t* size, std::string* error) {
    // Whatever the outcome, `temp` is renamed or an unlink is attempted. `size` is the new
    // content's length, set even when nothing changed; `changed` may be null and is set only on
    // success.
    std::string fresh;
    if (!readFileBytes(temp, &fresh)) {
        unlink(temp.c_str());
        *error = "cannot read back " + temp;
        return false;
    }
    *size = fresh.size();
    std::string old;
    // A missing or unreadable target counts as different, so a new file is put in place even when
    // its content is empty.
    if (readFileBytes(target, &old) && old == fresh) {
        unlink(temp.c_str());
        if (changed != nullptr) *changed = false;
        return true;
    }
    // rename replaces an existing target in one step, so a reader sees the old file or the new
    // one, not half of either. The message is built before unlink, which could overwrite errno.
    if (rename(temp.c_str(), target.c_str()) != 0) {
        *error = "cannot rename " + temp + " to " + target + ": " + strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    if (changed != nullptr) *changed = true;
    return true;
}

// Writes files below one root and keeps the tally. The Stats object is borrowed and must outlive
// this one. Pictures go through prepare, an encoder writing to the temporary, then finish; raw
// bytes take the same route inside replaceIfDifferent.
class Output {
public:
    Output(const std::string& root, Stats* stats) : root_(root), stats_(stats) {}

    bool bytes(const std::string& path, const std::string& data, std::string* error) {
        bool changed = false;
        if (!replaceIfDifferent(root_, path, data, &changed, error)) return false;
        note(path, data.size(), changed);
        return true;
    }

    bool png(const std::string& path, const Canvas& canvas, std::string* error) {
        std::string target;
        if (!prepare(path, &target, error)) return false;
        std::string temp = temporaryBeside(target);
        if (!writePngFile(temp, canvas, error)) return false;
        return finish(path, temp, target, error);
    }

    bool jpeg(const std::string& path, const Canvas& canvas, std::string* error) {
        std::string target;
        if (!prepare(path, &target, error)) return false;
        std::string temp = temporaryBeside(target);
        if (!writeJpegFile(temp, canvas, kJpegQuality, error)) return false;
        return finish(path, temp, target, error);
    }

private:
    bool prepare(const std::string& path, std::string* target, std::string* error) {
        if (!makeFolders(root_, path, error)) return false;
        *target = root_ + "/" + path;
        return true;
    }

    bool finish(const std::string& path, const std::string& temp, const std::string& target, std::string* error) {
        bool changed = false;
        uint64_t size = 0;
        if (!settle(temp, target, &changed, &size, error)) return false;
        note(path, size, changed);
        return true;
    }

    // Size and path are recorded for unchanged files too, so the totals describe the whole output
    // and only `changed` tells what this run replaced.
    void note(const std::string& path, uint64_t size, bool changed) {
        stats_->bytes += size;
        if (changed) ++stats_->changed;
        stats_->paths.push_back(path);
    }

    std::string root_;
    Stats* stats_;
};

std::string fileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Draws a packed sheet and writes its texture and property list.
bool writeSheet(Output& output, const Packing& packing, const std::string& texturePath, const std::string& plistPath,
                std::string* error) {
    Canvas canvas(packing.width, packing.height);
    for (const PlacedFrame& f : packing.frames) {
        drawPicture(canvas, f.x, f.y, *f.picture);
    }
    return output.png(texturePath, canvas, error) &&
           output.bytes(plistPath, sheetPlist(packing, fileNameOf(texturePath)), error);
}

}  // namespace

// Builds the export for a rig of one bone showing one picture. Names tie the parts together:
// "layer" must match between the bone and its movement data, the armature's name between rig and
// animation, and the frame's name between display and texture entries.
std::string armatureExport(const Armature& armature) {
    using V = armaturewriters::ExportValue;
    V root = V::object();
    root.add("content_scale", V::number("1"));

    V skin = V::object({{"x", V::number(armature.offsetX)}, {"y", V::number(armature.offsetY)},
                        {"cX", V::number(1)}, {"cY", V::number(1)},
                        {"kX", V::number(0)}, {"kY", V::number(0)}});
    V bone = armaturewriters::placement(0, 0);
    bone.add("name", V::string("layer"));
    bone.add("parent", V::null());
    bone.add("display_data", V::array({V::object({{"name", V::string(armature.frame.name)},
                                                  {"displayType", V::number("0")},
                                                  {"skin_data", V::array({skin})}})}));
    V rig = V::object();
    rig.add("strVersion", V::string("2.0.0"));
    rig.add("version", V::number("2"));
    rig.add("name", V::string(armature.name));
    rig.add("bone_data", V::array({bone}));
    root.add("armature_data", V::array({rig}));

    // Two key frames holding the bone still, at the movement's first and last frame.
    auto key = [](int index) {
        V f = armaturewriters::placement(0, 0);
        f.add("dI", V::number("0"));
        f.add("fi", V::number(index));
        f.add("twE", V::number("0"));
        f.add("tweenFrame", V::boolean(true));
        return f;
    };
    std::vector<V> keys{key(0)};
    // With 30 frames the keys sit at 0 and 29. A single-frame movement keeps just the first key,
    // as a second would repeat index 0.
    if (armature.frames > 1) keys.push_back(key(armature.frames - 1));
    char speed[32];
    // The speed is relative to 60 frames a second: 24 fps gives "0.4", 25 fps gives "0.416667".
    // Dividing by 60.0 keeps the fraction even for a whole-number rate.
    snprintf(speed, sizeof speed, "%.6g", armature.fps / 60.0);
    V play = V::object({{"name", V::string("play")}, {"dr", V::number(armature.frames)},
                        {"lp", V::boolean(armature.loop)}, {"to", V::number("0")},
                        {"drTW", V::number(armature.frames)}, {"twE", V::number("0")},
                        {"sc", V::number(speed)}});
    play.add("mov_bone_data", V::array({V::object({{"name", V::string("layer")},
                                                   {"dl", V::number("0")},
                                                   {"frame_data", V::array(std::move(keys))}})}));
    root.add("animation_data",
             V::array({V::object({{"name", V::string(armature.name)}, {"mov_data", V::array({play})}})}));
    root.add("texture_data",
             V::array({V::object({{"name", V::string(armature.name)},
                                   {"width", V::number(armature.frame.width)},
                                   {"height", V::number(armature.frame.height)},
                                   {"pX", V::number(0.5)},
                                   {"pY", V::number(0.5)}})}));
    root.add("config_file_path", V::array({V::string(fileNameOf(armature.sheetPath))}));
    return armaturewriters::toExportJson(root);
}

// Puts `bytes` at `path` below `root`, creating folders as needed. `changed` may be null; settle
// decides whether the target is touched.
bool replaceIfDifferent(const std::string& root, const std::string& path, const std::string& bytes, bool* changed,
                        std::string* error) {
    if (!makeFolders(root, path, error)) return false;
    std::string target = root + "/" + path;
    std::string temp = temporaryBeside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing explicitly flushes the buffer, so a late write error such as a full disk shows
        // in the stream state tested next; the destructor would swallow it.
        out.close();
        if (!out) {
            unlink(temp.c_str());
            *error = "cannot write " + temp;
            return false;
        }
    }
    uint64_t size = 0;
    return settle(temp, target, changed, &size, error);
}

// On failure `error` is set, files already written stay, and `stats` holds what was done so far
// with its paths unsorted. The counters are added to, not reset, so the caller passes a fresh
// Stats for one run's figures.
bool generateAssets(const Manifest& manifest, const std::string& root, Stats* stats, std::string* error) {
    // Packing all sheets before any output means one that cannot be packed fails the run before a
    // file is written.
    std::vector<Packing> packings(manifest.sheets.size());
    for (size_t i = 0; i < manifest.sheets.size(); ++i) {
        const Sheet& sheet = manifest.sheets[i];
        if (!packSheet(sheet.path, sheet.frames, &packings[i], error)) return false;
    }
    // An armature's one frame is packed like a sheet of its own; the packings point into these.
    std::vector<std::vector<Picture>> armatureFrames;
    for (const Armature& armature : manifest.armatures) armatureFrames.push_back({armature.frame});
    std::vector<Packing> armatureSheets(manifest.armatures.size());
    for (size_t i = 0; i < manifest.armatures.size(); ++i) {
        if (!packSheet(manifest.armatures[i].sheetPath, armatureFrames[i], &armatureSheets[i], error)) return false;
    }
    Output output(root, stats);
    for (size_t i = 0; i < manifest.sheets.size(); ++i) {
        const Sheet& sheet = manifest.sheets[i];
        if (!writeSheet(output, packings[i], sheet.texturePath, sheet.path, error)) return false;
        ++stats->sheets;
        stats->frames += static_cast<int>(sheet.frames.size());
    }
    for (const Picture& image : manifest.images) {
        Canvas canvas = drawEntry(image);
        // Just the lower-case ending ".jpg" selects JPEG; every other name is written as PNG.
        bool jpeg = image.name.size() > 4 && image.name.compare(image.name.size() - 4, 4, ".jpg") == 0;
        if (!(jpeg ? output.jpeg(image.name, canvas, error) : output.png(image.name, canvas, error))) return false;
        ++stats->images;
    }
    for (const Sound& sound : manifest.sounds) {
        // A pitch of zero or less in the manifest means none was given, and the path decides it.
        int hz = sound.hz > 0 ? sound.hz : soundPitch(sound.path);
        std::vector<unsigned char> mp3 = audiowriters::makeToneMp3(hz, sound.ms, kSoundRate, 1);
        // An empty result is how the encoder's failure is recognised.
        if (mp3.empty()) {
            *error = "cannot encode " + sound.path;
            return false;
        }
        if (!output.bytes(sound.path, std::string(mp3.begin(), mp3.end()), error)) return false;
        ++stats->sounds;
    }
    // The sheet's texture and property list come before the export that names the list. These
    // sheets count under `armatures`, not under `sheets` or `frames`.
    for (size_t i = 0; i < manifest.armatures.size(); ++i) {
        const Armature& armature = manifest.armatures[i];
        if (!writeSheet(output, armatureSheets[i], armature.texturePath, armature.sheetPath, error) ||
            !output.bytes(armature.path, armatureExport(armature), error)) {
            return false;
        }
        ++stats->armatures;
    }
    // Files were noted group by group; sorting gives the same order as listFilesBelow, so the two
    // lists can be compared directly.
    std::sort(stats->paths.begin(), stats->paths.end());
    return true;
}

}  // namespace assetgen
