// gen_armature_assets FOLDER: writes the armature demo's assets into FOLDER (the build puts
// them in bin/resources/demo/):
//   rig0.png, rig0.plist   a 64 × 64 sheet (format 3) of the rig's skins: "body.png" (32 × 32,
//                          red and orange), "arm.png" (24 × 8, green), "hat.png" (8 × 8, blue)
//                          and "badge.png" (12 × 12, yellow) for the nested armature
//   sparks.plist           the particle display shown on the rig's hat, drawn with rig0.png
//   rig.ExportJson         the rig every armature test reads (armature "rig", movements
//                          "swing" and "loop", two contours on the arm) plus a bone "badge"
//                          showing the nested armature "sub" (one bone, movement "spin")
// Exit status: 0 when every file was written, 1 when one was not, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/armature/ExportWriter.h"
#include "tools/common/AssetTool.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/ParticleWriters.h"

using armaturewriters::ExportValue;
using V = ExportValue;

namespace {

spritewriters::Sheet rigSheet() {
    spritewriters::Sheet sheet;
    sheet.width = 64;
    sheet.height = 64;
    auto frame = [](const char* name, int x, int y, int w, int h, spritewriters::Rgba left,
                    spritewriters::Rgba right) { return spritewriters::sheetFrame(name, x, y, w, h, left, right); };
    sheet.frames = {frame("body.png", 0, 0, 32, 32, {220, 40, 40, 255}, {250, 140, 30, 255}),
                    frame("arm.png", 32, 0, 24, 8, {40, 200, 60, 255}, {40, 200, 60, 255}),
                    frame("hat.png", 32, 16, 8, 8, {40, 80, 230, 255}, {40, 80, 230, 255}),
                    frame("badge.png", 44, 16, 12, 12, {240, 220, 40, 255}, {240, 220, 40, 255})};
    return sheet;
}

worldwriters::ParticleSpec sparks() {
    worldwriters::ParticleSpec spec;
    spec.maxParticles = 40;
    spec.angleVariance = 40;
    spec.speed = 40;
    spec.speedVariance = 10;
    spec.gravityy = -30;
    spec.particleLifespan = 1.2;
    spec.particleLifespanVariance = 0.3;
    spec.startParticleSize = 6;
    spec.finishParticleSize = 2;
    spec.startColor[0] = 1, spec.startColor[1] = 0.9, spec.startColor[2] = 0.3, spec.startColor[3] = 1;
    spec.finishColor[0] = 1, spec.finishColor[1] = 0.3, spec.finishColor[2] = 0.1, spec.finishColor[3] = 0;
    spec.textureFileName = "rig0.png";
    return spec;
}

// A key frame turning its bone by `rotation` radians: the bone transform takes kX as the skew
// of the y axis with the opposite sense, so a turn is kX = -kY.
V keyFrame(int index, double rotation, double x = 0, double y = 0) {
    V f = armaturewriters::placement(x, y, -rotation, rotation);
    f.add("dI", V::number("0"));
    f.add("fi", V::number(index));
    f.add("twE", V::number("0"));
    f.add("tweenFrame", V::boolean(true));
    return f;
}

V track(const std::string& bone, std::vector<V> frames) {
    return V::object({{"name", V::string(bone)}, {"dl", V::number("0")}, {"frame_data", V::array(std::move(frames))}});
}

// The movement called `name` of the first animation.
ExportValue& movement(ExportValue& tree, const std::string& name) {
    for (ExportValue& m : tree["animation_data"].items.at(0)["mov_data"].items) {
        if (m["name"].text == name) return m;
    }
    return tree["animation_data"].items.at(0)["mov_data"].items.at(0);
}

// rigTree() made for showing: its key frames turn their bones instead of shearing them (kX is
// set to -kY); the hat's key frames pick its particle display; the bone "badge"
// (child of "body") shows the armature "sub", which is one bone "s" with "badge.png" turning a
// full circle in "spin" (30 frames, looping); "loop" holds body, hat and badge where "swing"
// left them (a bone without a track in the playing movement is hidden).
ExportValue demoTree() {
    ExportValue tree = armaturewriters::rigTree();
    for (ExportValue& m : tree["animation_data"].items.at(0)["mov_data"].items) {
        for (ExportValue& t : m["mov_bone_data"].items) {
            for (ExportValue& f : t["frame_data"].items) {
                f["kX"] = V::number(-std::stod(f["kY"].text));
                if (t["name"].text == "hat") f["dI"] = V::number("1");
            }
        }
    }
    V hatHold = keyFrame(0, -0.5);  // where "swing" leaves the hat
    hatHold["dI"] = V::number("1");
    movement(tree, "swing")["mov_bone_data"].push(track("badge", {keyFrame(0, 0)}));
    ExportValue& loop = movement(tree, "loop")["mov_bone_data"];
    loop.push(track("body", {keyFrame(0, 0, 0, 10)}));
    loop.push(track("hat", {hatHold}));
    loop.push(track("badge", {keyFrame(0, 0)}));
    ExportValue& rig = tree["armature_data"].items.at(0);
    V badge = armaturewriters::placement(-14, 22);
    badge["z"] = V::number("3");
    badge.add("name", V::string("badge"));
    badge.add("parent", V::string("body"));
    badge.add("display_data", V::array({V::object({{"name", V::string("sub")}, {"displayType", V::number("1")}})}));
    rig["bone_data"].push(std::move(badge));

    V sub = V::object();
    sub.add("strVersion", V::string("2.0.0"));
    sub.add("version", V::number("2"));
    sub.add("name", V::string("sub"));
    V bone = armaturewriters::placement(0, 0);
    bone.add("name", V::string("s"));
    bone.add("parent", V::null());
    V skin = V::object({{"x", V::number(0)}, {"y", V::number(0)}, {"cX", V::number(1)}, {"cY", V::number(1)},
                        {"kX", V::number(0)}, {"kY", V::number(0)}});
    bone.add("display_data", V::array({V::object({{"name", V::string("badge.png")},
                                                  {"displayType", V::number("0")},
                                                  {"skin_data", V::array({skin})}})}));
    sub.add("bone_data", V::array({bone}));
    tree["armature_data"].push(std::move(sub));

    V spin = V::object({{"name", V::string("spin")}, {"dr", V::number("30")}, {"lp", V::boolean(true)},
                        {"to", V::number("0")}, {"drTW", V::number("30")}, {"twE", V::number("0")},
                        {"sc", V::number("1")}});
    spin.add("mov_bone_data",
             V::array({V::object({{"name", V::string("s")},
                                  {"dl", V::number("0")},
                                  {"frame_data", V::array({keyFrame(0, 0), keyFrame(15, 3.1415926),
                                                           keyFrame(29, 6.2831853)})}})}));
    tree["animation_data"].push(V::object({{"name", V::string("sub")}, {"mov_data", V::array({spin})}}));
    return tree;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    if (const int status = tools::assetFolderArgument(argc, argv, "gen_armature_assets", &folder)) return status;
    spritewriters::SheetOptions sheetOptions;
    sheetOptions.withAliases = false;
    sheetOptions.textureFileName = "rig0.png";
    const struct {
        const char* name;
        bool written;
    } files[] = {
        {"rig0.png/.plist", spritewriters::writeSheet(folder, "rig0", rigSheet(), sheetOptions)},
        {"sparks.plist", worldwriters::writeParticlePlist(folder + "/sparks.plist", sparks())},
        {"rig.ExportJson", writeText(folder + "/rig.ExportJson", armaturewriters::toExportJson(demoTree()))},
    };
    int status = 0;
    for (const auto& file : files) {
        if (!file.written) {
            fprintf(stderr, "gen_armature_assets: cannot write %s in \"%s\"\n", file.name, folder.c_str());
            status = 1;
        }
    }
    return status;
}
