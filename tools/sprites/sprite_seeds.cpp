// sprite-seeds: writes the seed corpora of sprite_sheet_fuzz and animation_plist_fuzz (small
// plist texts from the sheet and animation writers).
// usage: sprite-seeds CORPUS_DIR   (writes CORPUS_DIR/sprite_sheet_fuzz/ and
//                                   CORPUS_DIR/animation_plist_fuzz/)
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tools/sprites/SpriteWriters.h"

using namespace spritewriters;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprite-seeds CORPUS_DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string sheets = root + "/sprite_sheet_fuzz";
    const std::string animations = root + "/animation_plist_fuzz";
    // The mkdir results go unread, since a folder that already exists makes the call fail too; a
    // folder that is really missing shows up as a failed writeText below. mkdir makes one level
    // only, so CORPUS_DIR itself must exist.
    mkdir(sheets.c_str(), 0755);
    mkdir(animations.c_str(), 0755);
    bool ok = true;
    Sheet small = standardSheet();
    // Two frames keep the seeds small. The extremes below index frames[0] and frames[1], so two is
    // also the least that works.
    small.frames.resize(2);
    for (int format = 0; format <= 3; ++format) {
        SheetOptions o;
        o.format = format;
        o.negativeOriginalWidth = format == 0;
        o.textureFileName = format == 2 ? "sheet.png" : "";
        // &= does not short-circuit, so one failed write still lets the remaining seeds be
        // written.
        ok &= writeText(sheets + "/format" + std::to_string(format) + ".plist", sheetPlist(small, o));
    }
    SheetOptions bare;
    bare.withMetadata = false;
    ok &= writeText(sheets + "/no_metadata.plist", sheetPlist(small, bare));
    // Format 0 with original sizes at the integer extremes, and a format no reader knows.
    Sheet extremes = small;
    // extremes is a copy, so small keeps its ordinary sizes for the seed after it.
    extremes.frames[0].originalWidth = INT_MIN;
    extremes.frames[0].originalHeight = -1;
    extremes.frames[1].originalWidth = INT_MAX;
    ok &= writeText(sheets + "/format0_extremes.plist", sheetPlist(extremes, SheetOptions()));
    SheetOptions unknown;
    unknown.format = INT_MIN;
    ok &= writeText(sheets + "/format_unknown.plist", sheetPlist(small, unknown));

    AnimationSpec walk;
    walk.name = "walk";
    // One frame name, one alias and one name the standard sheet does not hold, with one delay unit
    // for each.
    walk.frames = {"plain.png", "p", "missing.png"};
    walk.delayUnits = {1, 2, 1};
    AnimationSpec once = walk;
    once.name = "once";
    // loops is written when it is 0 or more, so once states it while walk, left at -1, does not.
    once.loops = 0;
    once.restoreOriginalFrame = true;
    ok &= writeText(animations + "/version1.plist", animationPlist(1, {walk}, {}));
    ok &= writeText(animations + "/version2.plist", animationPlist(2, {walk, once}, {"sheet.plist"}));
    ok &= writeText(animations + "/format0.plist",
                    PlistText().beginDict().key("animations").beginDict().endDict().key("properties")
                        .beginDict().endDict().endDict().document());
    if (!ok) {
        std::fprintf(stderr, "sprite-seeds: cannot write into %s\n", root.c_str());
        return 1;
    }
    return 0;
}
