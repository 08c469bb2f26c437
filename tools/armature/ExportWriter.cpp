/*
 * Builds, edits and writes out a tree of export values, as indented JSON or as a binary file.
 * Members are kept in an ordered list, so the order of adding is the order in both outputs. The
 * binary writer walks the tree breadth first and fills a RawCsb, which joins the areas at the end.
 * A sample rig and a function that swaps numbers in a copy of a tree supply input for either
 * writer.
 */
#include "tools/armature/ExportWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/armature/CsbLayout.h"

namespace armaturewriters {

ExportValue ExportValue::boolean(bool value) {
    ExportValue v;
    v.kind = Kind::Bool;
    v.flag = value;
    return v;
}

// The text is kept as given and unchecked, so 1.50 stays 1.50; for the JSON to parse, it has to be
// a valid JSON number.
ExportValue ExportValue::number(const std::string& text) {
    ExportValue v;
    v.kind = Kind::Number;
    v.text = text;
    return v;
}

ExportValue ExportValue::number(double value) {
    char buffer[64];
    // Nine significant digits bring back any finite float exactly, and 0.1 still prints as 0.1. A
    // double with more digits is rounded: 1234567891 becomes 1.23456789e+09.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return number(std::string(buffer));
}

ExportValue ExportValue::string(const std::string& text) {
    ExportValue v;
    v.kind = Kind::String;
    v.text = text;
    return v;
}

ExportValue ExportValue::array(std::vector<ExportValue> items) {
    ExportValue v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

ExportValue ExportValue::object(std::vector<std::pair<std::string, ExportValue>> members) {
    ExportValue v;
    v.kind = Kind::Object;
    v.members = std::move(members);
    return v;
}

ExportValue& ExportValue::add(const std::string& key, ExportValue value) {
    // Does not look for the key first, so a repeated key is kept twice; operator[] and erase act
    // on the first one.
    members.emplace_back(key, std::move(value));
    return *this;
}

ExportValue& ExportValue::push(ExportValue value) {
    items.push_back(std::move(value));
    return *this;
}

// Appends a default value when the key is missing, so even a read can grow the object. The
// reference is good only until members are next added or erased, as the vector may move its
// elements.
ExportValue& ExportValue::operator[](const std::string& key) {
    for (auto& member : members) {
        if (member.first == key) return member.second;
    }
    members.emplace_back(key, ExportValue());
    return members.back().second;
}

void ExportValue::erase(const std::string& key) {
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop ends here and a later duplicate stays.
            members.erase(it);
            return;
        }
    }
}

// kind is unchanged, so the binary type letter still follows the original value while its text is
// replaced. The JSON writer does not look at raw text.
ExportValue& ExportValue::raw(const std::string& rawValue) {
    hasRaw = true;
    rawText = rawValue;
    return *this;
}

// ---- JSON text

namespace {

void writeString(const std::string& s, std::string& out) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// The caller has already written the pad or key in front of the value. indent is the column for
// the closing bracket, and items go two deeper: at indent 2, items start after four spaces and the
// bracket after two.
void writeJson(const ExportValue& v, std::string& out, int indent) {
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    const std::string closePad(static_cast<size_t>(indent), ' ');
    switch (v.kind) {
    case ExportValue::Kind::Null: out += "null"; break;
    case ExportValue::Kind::Bool: out += v.flag ? "true" : "false"; break;
    case ExportValue::Kind::Number: out += v.text; break;
    case ExportValue::Kind::String: writeString(v.text, out); break;
    case ExportValue::Kind::Array:
        if (v.items.empty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (size_t i = 0; i < v.items.size(); ++i) {
            out += pad;
            writeJson(v.items[i], out, indent + 2);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += closePad + "]";
        break;
    case ExportValue::Kind::Object:
        if (v.members.empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        for (size_t i = 0; i < v.members.size(); ++i) {
            out += pad;
            writeString(v.members[i].first, out);
            out += ": ";
            writeJson(v.members[i].second, out, indent + 2);
            out += i + 1 < v.members.size() ? ",\n" : "\n";
        }
        out += closePad + "}";
        break;
    }
}

}  // namespace

std::string toExportJson(const ExportValue& tree) {
    std::string out;
    writeJson(tree, out, 0);
    out += '\n';
    return out;
}

// ---- binary form

namespace {

// A bool's value is in its letter, so objects that differ only in a true or false get different
// descriptions. Null shares S with strings and is written as the word null.
char letterOf(const ExportValue& v) {
    switch (v.kind) {
    case ExportValue::Kind::Null: return 'S';
    case ExportValue::Kind::Bool: return v.flag ? 'P' : 'O';
    case ExportValue::Kind::Number: return 'T';
    case ExportValue::Kind::String: return 'S';
    case ExportValue::Kind::Array: return 'R';
    case ExportValue::Kind::Object: return 'Q';
    }
    return 'N';
}

// Counts from N: false is 1, true 2, object 3, array 4, string or null 5, number 6.
int elementTypeOf(const ExportValue& v) { return letterOf(v) - 'N'; }

std::string scalarText(const ExportValue& v) {
    if (v.hasRaw) return v.rawText;
    switch (v.kind) {
    case ExportValue::Kind::Null: return "null";
    case ExportValue::Kind::Bool: return v.flag ? "1" : "0";
    default: return v.text;
    }
}

bool isContainer(const ExportValue& v) {
    return v.kind == ExportValue::Kind::Array || v.kind == ExportValue::Kind::Object;
}

// Call only after isContainer: anything that is not an array is counted by its members.
size_t childCount(const ExportValue& v) {
    return v.kind == ExportValue::Kind::Array ? v.items.size() : v.members.size();
}

}  // namespace

// A node finds its children by one offset and a count, so they must lie side by side; the queue
// ensures this by writing all children of one container before going into any of them. Returns an
// empty string when a container has more than 255 children, which the one-byte count cannot hold.
std::string toCsb(const ExportValue& tree, bool compressed) {
    RawCsb f;
    std::map<std::string, int> descs;
    // Objects share a description when type name and members agree in letter, name and order. The
    // zero byte keeps joined names apart. In the rig, the hat's frame with tweenFrame false needs
    // another one than the frame before it, as its letter is O, not P.
    const auto descFor = [&](const ExportValue& object, const std::string& typeName) {
        std::string key = typeName;
        std::vector<std::pair<char, std::string>> layout;
        for (const auto& member : object.members) {
            key += '\0';
            key += letterOf(member.second);
            key += member.first;
            layout.emplace_back(letterOf(member.second), member.first);
        }
        const auto found = descs.find(key);
        if (found != descs.end()) return found->second;
        const int index = f.object(typeName, layout);
        descs.emplace(key, index);
        return index;
    };

    // A node already written whose children may still be to come. value points into the caller's
    // tree; typeName names the object's description or, for an array, that of its elements.
    struct Pending {
        int node;
        const ExportValue* value;
        std::string typeName;
    };
    std::vector<Pending> queue;
    if (tree.kind == ExportValue::Kind::Object) {
        f.node(descFor(tree, "root"), -1, 0, "");
    } else if (tree.kind == ExportValue::Kind::Array) {
        f.node(-1, -1, 0, "");
    } else {
        // A bare scalar has no description to give its type, so the type number goes into the
        // field that holds the child count in containers.
        f.node(-1, 0, elementTypeOf(tree), scalarText(tree), f.str(""));
    }
    queue.push_back({0, &tree, "root"});

    for (size_t q = 0; q < queue.size(); ++q) {
        // A copy, because push_back below may move the queue's storage; the loop goes by index for
        // the same reason.
        const Pending item = queue[q];
        const ExportValue& v = *item.value;
        if (!isContainer(v)) continue;
        const size_t count = childCount(v);
        if (count > 255) return std::string();
        f.nodes[static_cast<size_t>(item.node)].childCountOrType = static_cast<uint8_t>(count);
        if (count == 0) continue;
        // The next node appended is the first child. If the root holds two containers, it is node
        // 0, they are 1 and 2, and the first one's children start at 3.
        f.nodes[static_cast<size_t>(item.node)].childOffset = RawCsb::nodeOffset(static_cast<int>(f.nodes.size()));
        if (v.kind == ExportValue::Kind::Object) {
            // An object at the root or in an array got this description when its node was made,
            // and the same type name finds it again. The node of a member object carries its
            // parent's description, so its own is looked up here.
            const int desc = descFor(v, item.typeName);
            for (size_t i = 0; i < count; ++i) {
                const auto& member = v.members[i];
                const ExportValue& c = member.second;
                const int index = f.node(desc, static_cast<int>(i), 0, isContainer(c) ? std::string() : scalarText(c));
                // The member's name becomes the type name for what lies inside, so each object in
                // bone_data is described as bone_data.
                if (isContainer(c)) queue.push_back({index, &c, member.first});
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                const ExportValue& c = v.items[i];
                int index;
                if (c.kind == ExportValue::Kind::Object) {
                    index = f.node(descFor(c, item.typeName), -1, 0, "");
                } else if (c.kind == ExportValue::Kind::Array) {
                    index = f.node(-1, -1, 0, "");
                } else {
                    index = f.node(-1, 0, elementTypeOf(c), scalarText(c), f.str(""));
                }
                if (isContainer(c)) queue.push_back({index, &c, item.typeName});
            }
        }
    }
    return f.file(compressed);
}

// ---- builders

ExportValue placement(double x, double y, double kX, double kY, double cX, double cY) {
    // z is fixed at 0 here; bone replaces it through operator[], which keeps its third place,
    // where add would leave two z members.
    return ExportValue::object({{"x", ExportValue::number(x)},
                                {"y", ExportValue::number(y)},
                                {"z", ExportValue::number("0")},
                                {"kX", ExportValue::number(kX)},
                                {"kY", ExportValue::number(kY)},
                                {"cX", ExportValue::number(cX)},
                                {"cY", ExportValue::number(cY)}});
}

ExportValue colour(int a, int r, int g, int b) {
    return ExportValue::object({{"a", ExportValue::number(a)},
                                {"r", ExportValue::number(r)},
                                {"g", ExportValue::number(g)},
                                {"b", ExportValue::number(b)}});
}

namespace {

using V = ExportValue;

V bone(const std::string& name, const std::string& parent, double x, double y, int z, V displays) {
    V b = placement(x, y);
    b["z"] = V::number(z);
    b.add("name", V::string(name));
    b.add("parent", parent.empty() ? V::null() : V::string(parent));
    b.add("display_data", std::move(displays));
    return b;
}

V spriteDisplay(const std::string& name, double x, double y) {
    V skin = V::object({{"x", V::number(x)}, {"y", V::number(y)}, {"cX", V::number(1)}, {"cY", V::number(1)},
                        {"kX", V::number(0)}, {"kY", V::number(0)}});
    return V::object({{"name", V::string(name)}, {"displayType", V::number("0")}, {"skin_data", V::array({skin})}});
}

V frame(int fi, double x, double y, double kX, int twE, bool tween) {
    V f = placement(x, y, kX, kX);
    f.add("dI", V::number("0"));
    f.add("fi", V::number(fi));
    f.add("twE", V::number(twE));
    f.add("tweenFrame", V::boolean(tween));
    f.add("bd_src", V::number("1"));
    f.add("bd_dst", V::number("771"));
    return f;
}

V track(const std::string& name, std::vector<V> frames) {
    return V::object({{"name", V::string(name)}, {"dl", V::number("0")}, {"frame_data", V::array(std::move(frames))}});
}

}  // namespace

// Builds a new tree on each call: a body with an arm and a hat attached, two movements and two
// textures. Optional members are present in some places and absent in others, such as
// contour_data, which only the arm texture has.
ExportValue rigTree() {
    V root = V::object();
    root.add("content_scale", V::number("1"));

    V armature = V::object();
    armature.add("strVersion", V::string("2.0.0"));
    armature.add("version", V::number("2"));
    armature.add("name", V::string("rig"));
    V bones = V::array();
    bones.push(bone("body", "", 0, 0, 0, V::array({spriteDisplay("body.png", 0, 0)})));
    bones.push(bone("arm", "body", 12, 30, 1, V::array({spriteDisplay("arm.png", 2.5, -1)})));
    bones.push(bone("hat", "body", 0, 40, 2,
                    V::array({spriteDisplay("hat.png", 0, 4),
                              V::object({{"name", V::string("")},
                                         {"displayType", V::number("2")},
                                         {"plist", V::string("sparks.plist")}})})));
    armature.add("bone_data", std::move(bones));
    // The braces copy armature, so it must be complete by now; the movements and contours below
    // are copied in the same way.
    root.add("armature_data", V::array({armature}));

    V swing = V::object({{"name", V::string("swing")}, {"dr", V::number("20")}, {"lp", V::boolean(false)},
                         {"to", V::number("0")}, {"drTW", V::number("20")}, {"twE", V::number("0")},
                         {"sc", V::number("1")}});
    // fi starts at 0, so the tracks of this movement with dr 20 end on frame 19; the one with dr
    // 10 ends on 9.
    swing.add("mov_bone_data", V::array({track("body", {frame(0, 0, 0, 0, 0, true), frame(19, 0, 10, 0, 0, true)}),
                                         track("arm", {frame(0, 0, 0, 0, 0, true), frame(19, 4, 0, 1.5, 0, true)}),
                                         track("hat", {frame(0, 0, 0, 0, 0, true), frame(19, 0, 0, -0.5, 0, false)})}));

    V loopMove = V::object({{"name", V::string("loop")}, {"dr", V::number("10")}, {"lp", V::boolean(true)},
                            {"to", V::number("5")}, {"drTW", V::number("10")}, {"twE", V::number("-1")},
                            {"sc", V::number("0.5")}});
    V curved = frame(0, 0, 0, 0, -1, true);
    curved.add("twEP", V::array({V::number("0"), V::number("0"), V::number("0"), V::number("0.1"), V::number("0"),
                                 V::number("0.9"), V::number("0"), V::number("1")}));
    curved.add("color", colour(128, 255, 200, 100));
    V hit = frame(5, 3, 3, 0.25, 0, true);
    hit.add("evt", V::string("hit"));
    hit.add("color", colour(255, 255, 255, 255));
    loopMove.add("mov_bone_data", V::array({track("arm", {curved, hit, frame(9, 0, 0, 0, 0, true)})}));

    root.add("animation_data", V::array({V::object({{"name", V::string("rig")},
                                                    {"mov_data", V::array({swing, loopMove})}})}));

    V contourA = V::object({{"vertex", V::array({V::object({{"x", V::number(0)}, {"y", V::number(0)}}),
                                                 V::object({{"x", V::number(8)}, {"y", V::number(0)}}),
                                                 V::object({{"x", V::number(8)}, {"y", V::number(16)}})})}});
    V contourB = V::object({{"vertex", V::array({V::object({{"x", V::number(-1)}, {"y", V::number(-2)}}),
                                                 V::object({{"x", V::number(3)}, {"y", V::number(4)}})})}});
    V textures = V::array();
    textures.push(V::object({{"name", V::string("body")}, {"width", V::number(32)}, {"height", V::number(48)},
                             {"pX", V::number(0.5)}, {"pY", V::number(0.5)}}));
    textures.push(V::object({{"name", V::string("arm")}, {"width", V::number(8)}, {"height", V::number(16)},
                             {"pX", V::number(0.25)}, {"pY", V::number(0.75)},
                             {"contour_data", V::array({contourA, contourB})}}));
    root.add("texture_data", std::move(textures));
    root.add("config_file_path", V::array({V::string("rig0.plist")}));
    return root;
}

namespace {

// name is the member name a value sits under, and array items take their array's name: key twEP
// changes all the numbers in that list, and twEP in keep spares them. An empty key matches every
// name.
void replaceNumbers(ExportValue& value, const std::string& name, const std::string& text, const std::string& key,
                    const std::vector<std::string>& keep) {
    if (value.kind == ExportValue::Kind::Number && (key.empty() || name == key) &&
        std::find(keep.begin(), keep.end(), name) == keep.end()) {
        value.text = text;
        // Raw text would otherwise win in the binary form and hide the new number.
        value.hasRaw = false;
    }
    for (ExportValue& item : value.items) replaceNumbers(item, name, text, key, keep);
    for (auto& [member, child] : value.members) replaceNumbers(child, member, text, key, keep);
}

}  // namespace

// Works on its own copy, so the caller's tree stays as it was. With key x, each x number in the
// rig changes, vertices included, but a bare number at the root does not, as its name is empty.
ExportValue withNumbers(ExportValue tree, const std::string& text, const std::string& key,
                        const std::vector<std::string>& keep) {
    replaceNumbers(tree, "", text, key, keep);
    return tree;
}

}  // namespace armaturewriters
