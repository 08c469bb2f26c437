/*
 * Assembles the value trees of widget files from small records and turns a finished tree into text
 * or bytes on disk. The builders nest from the inside out: frames go into action nodes, those into
 * actions and then the animation value, while widget nodes nest through their children, and
 * widgetFile joins both halves under one root. The encoding itself is left to the armature
 * writers; this code adds an explanation when the binary form fails. Member order matters
 * throughout, because the binary readers depend on it, so members are added in a fixed sequence.
 */
#include "tools/widgets/WidgetWriter.h"

#include <filesystem>
#include <fstream>

namespace widgetwriters {

using armaturewriters::ExportValue;

ExportValue widgetFile(const std::string& version, double designW, double designH,
                       const std::vector<std::string>& textures, ExportValue tree, ExportValue animation) {
    ExportValue sheets = ExportValue::array();
    for (const std::string& name : textures) sheets.push(ExportValue::string(name));
    ExportValue file = ExportValue::object();
    file.add("version", ExportValue::string(version));
    file.add("designWidth", ExportValue::number(designW));
    file.add("designHeight", ExportValue::number(designH));
    file.add("textures", std::move(sheets));
    file.add("widgetTree", std::move(tree));
    if (animation.kind != ExportValue::Kind::Null) file.add("animation", std::move(animation));
    return file;
}

// "children" is written even for a leaf, as an empty array, so a node has the same three members
// at any depth.
ExportValue widget(const std::string& classname, ExportValue options, std::vector<ExportValue> children) {
    ExportValue node = ExportValue::object();
    node.add("classname", ExportValue::string(classname));
    node.add("options", std::move(options));
    node.add("children", ExportValue::array(std::move(children)));
    return node;
}

// "plistFile" stays in the record although it is empty: the binary reader goes by position, and
// without it "resourceType" would move from third place to second.
ExportValue resource(int type, const std::string& path) {
    return ExportValue::object({{"path", ExportValue::string(path)},
                                {"plistFile", ExportValue::string("")},
                                {"resourceType", ExportValue::number(type)}});
}

ExportValue layoutParameter(const LayoutParameterSpec& spec) {
    ExportValue record = ExportValue::object({{"type", ExportValue::number(spec.type)}});
    // Only type 2 takes the relative members. Any other value, 0 included, is written with
    // "gravity", and the spec's relative names and align are then dropped.
    if (spec.type == 2) {
        record.add("relativeName", ExportValue::string(spec.relativeName));
        record.add("relativeToName", ExportValue::string(spec.relativeToName));
        record.add("align", ExportValue::number(spec.align));
    } else {
        record.add("gravity", ExportValue::number(spec.gravity));
    }
    record.add("marginLeft", ExportValue::number(spec.marginLeft));
    record.add("marginTop", ExportValue::number(spec.marginTop));
    record.add("marginRight", ExportValue::number(spec.marginRight));
    record.add("marginDown", ExportValue::number(spec.marginDown));
    return record;
}

// The flags decide which members exist, not the values: opacity 0 with fade set is written, while
// a rotation of 90 without rotate is left out. A default spec gives just "frameid" 0, "tweenType"
// 0 and an empty "tweenParameter".
ExportValue frame(const FrameSpec& spec) {
    ExportValue record = ExportValue::object();
    record.add("frameid", ExportValue::number(spec.frameid));
    record.add("tweenType", ExportValue::number(spec.tweenType));
    ExportValue parameters = ExportValue::array();
    for (double p : spec.tweenParameter) parameters.push(ExportValue::number(p));
    record.add("tweenParameter", std::move(parameters));
    if (spec.move) {
        record.add("positionx", ExportValue::number(spec.x));
        record.add("positiony", ExportValue::number(spec.y));
    }
    if (spec.scale) {
        record.add("scalex", ExportValue::number(spec.scaleX));
        record.add("scaley", ExportValue::number(spec.scaleY));
    }
    if (spec.rotate) record.add("rotation", ExportValue::number(spec.rotation));
    if (spec.fade) record.add("opacity", ExportValue::number(spec.opacity));
    if (spec.tint) {
        record.add("colorb", ExportValue::number(spec.blue));
        record.add("colorg", ExportValue::number(spec.green));
        record.add("colorr", ExportValue::number(spec.red));
    }
    return record;
}

ExportValue actionNode(int tag, std::vector<ExportValue> frames) {
    return ExportValue::object({{"ActionTag", ExportValue::number(tag)},
                                {"actionframelist", ExportValue::array(std::move(frames))}});
}

ExportValue action(const std::string& name, bool loop, double unitTime, std::vector<ExportValue> nodes) {
    return ExportValue::object({{"name", ExportValue::string(name)},
                                {"loop", ExportValue::boolean(loop)},
                                {"unittime", ExportValue::number(unitTime)},
                                {"actionnodelist", ExportValue::array(std::move(nodes))}});
}

ExportValue animation(std::vector<ExportValue> actions) {
    return ExportValue::object({{"actionlist", ExportValue::array(std::move(actions))}});
}

std::string toWidgetJson(const ExportValue& file) { return armaturewriters::toExportJson(file); }

namespace {

// The first node with more than 255 children, as a path of member names.
bool findWideNode(const ExportValue& value, const std::string& path, std::string* where) {
    // Arrays are counted by items, other kinds by members. The limit is inclusive: 255 children
    // pass, 256 are reported.
    const size_t count = value.kind == ExportValue::Kind::Array ? value.items.size() : value.members.size();
    if (count > 255) {
        *where = path.empty() ? "the root" : path;
        return true;
    }
    // The search goes depth first and stops at the first hit, so `where` is set only when true is
    // returned. Array steps add "[]" without an index: an oversized options object of some child
    // reads "widgetTree.children[].options".
    for (const ExportValue& item : value.items) {
        if (findWideNode(item, path + "[]", where)) return true;
    }
    for (const auto& member : value.members) {
        if (findWideNode(member.second, path.empty() ? member.first : path + "." + member.first, where)) return true;
    }
    return false;
}

}  // namespace

std::string toWidgetCsb(const ExportValue& file, bool compressed, std::string* error) {
    std::string bytes = armaturewriters::toCsb(file, compressed);
    // Empty bytes are the failure signal. The reason is found by a second walk over the tree, made
    // only when the caller asked for it; on success `error` keeps its old content, so test the
    // returned bytes and not the text.
    if (bytes.empty() && error != nullptr) {
        std::string where;
        *error = findWideNode(file, "", &where) ? "more than 255 children under " + where
                                                 : "the binary form could not be laid out";
    }
    return bytes;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and needs no folder. The error code keeps create_directories
    // from throwing; it is not looked at, since a folder that could not be made shows up as a
    // failed open below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Binary mode keeps newline bytes from being translated on Windows, which would damage the
    // binary form. Truncation drops the old content at once, so a write that fails later does not
    // leave the previous file behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors of buffered data, such as a full disk, while they can still
    // be returned; the destructor would swallow them.
    return static_cast<bool>(out.flush());
}

}  // namespace widgetwriters
