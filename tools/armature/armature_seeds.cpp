// armature-seeds DIR: writes the seeds of the skeletal-animation fuzz targets into
// DIR/<target>/: the rig and its variants as JSON text (armature_json_fuzz), in the binary
// form stored and compressed (armature_csb_fuzz, export_loader_fuzz), and a small XML export
// (armature_xml_fuzz); for armature_runtime_fuzz 32 operation bytes followed by the rig and the
// trees that stress the runtime (a parent cycle, an armature showing itself, a chain deeper
// than the bone bound, key frames whose starts do not increase, integer extremes).  The reviewed exports under tests/data/armature/ reach the corpora
// through fuzz/corpus/<target>.seeds.
// armature-seeds --rig FILE: rewrites the rig's JSON text (tests/data/armature/rig.ExportJson).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/armature/ExportWriter.h"

namespace {

using armaturewriters::ExportValue;
using V = armaturewriters::ExportValue;

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// Variants that reach the readers' version and shape rules.
std::vector<std::pair<std::string, V>> variants() {
    std::vector<std::pair<std::string, V>> out;
    out.emplace_back("rig", armaturewriters::rigTree());
    V old = armaturewriters::rigTree();
    old["armature_data"].items[0]["version"] = V::number("0.25");
    for (V& track : old["animation_data"].items[0]["mov_data"].items[0]["mov_bone_data"].items) {
        for (V& frame : track["frame_data"].items) {
            frame.erase("fi");
            frame.add("dr", V::number("4"));
        }
    }
    out.emplace_back("old025", old);
    V skew = armaturewriters::rigTree();
    skew["armature_data"].items[0]["version"] = V::number("0.9");
    out.emplace_back("old09", skew);
    V scaled = armaturewriters::rigTree();
    scaled["content_scale"] = V::number("0.5");
    out.emplace_back("scaled", scaled);
    return out;
}

// Trees for the runtime: each is the rig with one hostile change.
std::vector<std::pair<std::string, V>> runtimeVariants() {
    std::vector<std::pair<std::string, V>> out;
    out.emplace_back("rig", armaturewriters::rigTree());
    V cycle = armaturewriters::rigTree();
    cycle["armature_data"].items[0]["bone_data"].items[0]["parent"] = V::string("arm");
    out.emplace_back("cycle", cycle);
    V nesting = armaturewriters::rigTree();
    nesting["armature_data"].items[0]["bone_data"].items[1]["display_data"] =
        V::array({V::object({{"name", V::string("rig")}, {"displayType", V::number("1")}})});
    out.emplace_back("self-nesting", nesting);
    V deep = armaturewriters::rigTree();
    V& bones = deep["armature_data"].items[0]["bone_data"];
    for (int i = 0; i < 70; ++i) {
        V bone = armaturewriters::placement(1, 0);
        bone.add("name", V::string("c" + std::to_string(i)));
        bone.add("parent", V::string(i == 0 ? "hat" : "c" + std::to_string(i - 1)));
        bone.add("display_data", V::array({V::object({{"name", V::string("")}, {"displayType", V::number("0")}})}));
        bones.push(bone);
    }
    out.emplace_back("deep-chain", deep);
    V shuffled = armaturewriters::rigTree();
    for (V& track : shuffled["animation_data"].items[0]["mov_data"].items[0]["mov_bone_data"].items) {
        std::vector<V>& frames = track["frame_data"].items;
        if (frames.size() >= 2) {
            V first = frames[0]["fi"];
            frames[0]["fi"] = frames[1]["fi"];
            frames[1]["fi"] = first;
        }
    }
    out.emplace_back("shuffled-fi", shuffled);
    // Integer extremes: every number the most negative integer (the version too, which
    // selects summed durations, and with the version kept), and z orders the largest.
    const V rig = armaturewriters::rigTree();
    out.emplace_back("int-min", armaturewriters::withNumbers(rig, "-2147483648"));
    out.emplace_back("int-min-v2", armaturewriters::withNumbers(rig, "-2147483648", "", {"version"}));
    out.emplace_back("z-max", armaturewriters::withNumbers(rig, "2147483647", "z"));
    return out;
}

const char kXml[] =
    "<skeleton version=\"2.0\"><armatures><armature name=\"a\"><b name=\"body\" z=\"0\"><d name=\"body.png\"/></b>"
    "<b name=\"arm\" parent=\"body\" z=\"1\"><d name=\"arm.png\"/><d name=\"nested\" isArmature=\"1\"/></b>"
    "</armature></armatures><animations><animation name=\"a\"><mov name=\"swing\" dr=\"9\" to=\"2\" drTW=\"9\" "
    "lp=\"1\" twE=\"2\"><b name=\"body\" sc=\"1\" dl=\"0\"><f engine_x=\"10\" engine_y=\"5\" kX=\"30\" kY=\"30\" "
    "dr=\"4\"/><f engine_x=\"0\" dr=\"5\" bd=\"8\"/></b><b name=\"arm\" dl=\"2\"><f engine_x=\"11\" dr=\"9\" "
    "evt=\"hit\"><colorTransform a=\"0\" aM=\"50\" r=\"10\" rM=\"0\"/></f></b></mov></animation></animations>"
    "<TextureAtlas><SubTexture name=\"arm\" engine_pX=\"2\" engine_pY=\"8\" width=\"8\" height=\"16\"><con>"
    "<con_vt x=\"0\" y=\"0\"/><con_vt x=\"8\" y=\"0\"/><con_vt x=\"8\" y=\"16\"/></con></SubTexture></TextureAtlas>"
    "</skeleton>\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--rig") {
        if (!writeFile(argv[2], armaturewriters::toExportJson(armaturewriters::rigTree()))) {
            std::fprintf(stderr, "armature-seeds: %s: cannot write\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: armature-seeds DIR | armature-seeds --rig FILE\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    const std::string json = root + "/armature_json_fuzz";
    const std::string csb = root + "/armature_csb_fuzz";
    const std::string loader = root + "/export_loader_fuzz";
    const std::string xml = root + "/armature_xml_fuzz";
    std::error_code ec;
    for (const std::string& dir : {json, csb, loader, xml}) std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const auto& [name, tree] : variants()) {
        ok &= writeFile(json + "/" + name + ".ExportJson", armaturewriters::toExportJson(tree));
        const std::string stored = armaturewriters::toCsb(tree, false);
        const std::string compressed = armaturewriters::toCsb(tree, true);
        ok &= writeFile(csb + "/" + name + "-stored.csb", stored);
        ok &= writeFile(csb + "/" + name + ".csb", compressed);
        ok &= writeFile(loader + "/" + name + "-stored.csb", stored);
        ok &= writeFile(loader + "/" + name + ".csb", compressed);
    }
    ok &= writeFile(xml + "/skeleton.xml", kXml);
    const std::string runtime = root + "/armature_runtime_fuzz";
    std::filesystem::create_directories(runtime, ec);
    int seed = 0;
    for (const auto& [name, tree] : runtimeVariants()) {
        std::string ops(32, '\0');
        for (size_t i = 0; i < ops.size(); ++i) ops[i] = static_cast<char>((seed * 37 + i * 11 + 200) & 0xFF);
        ok &= writeFile(runtime + "/" + name + ".ops.ExportJson", ops + armaturewriters::toExportJson(tree));
        ++seed;
    }
    if (!ok) {
        std::fprintf(stderr, "armature-seeds: cannot write under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
