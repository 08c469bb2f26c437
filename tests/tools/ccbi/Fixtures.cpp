#include "tests/tools/ccbi/Fixtures.h"

#include <cstdio>
#include <cstdlib>

namespace ccbitest {

using namespace ccbi;

std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '\n') digits += c;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

std::string toHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i != 0) out += ' ';
        out += buf;
    }
    return out;
}

Property prop(const std::string& name, uint32_t type, Value value, uint8_t platform) {
    Property p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    p.platform = platform;
    return p;
}

namespace {

File minimal() {
    File f;
    f.root.cls = "CCNode";
    return f;
}

File memberAndChild() {
    File f;
    f.root.cls = "CCNode";
    f.root.memberKind = kTargetOwner;
    f.root.member = "m_p";
    f.root.props.push_back(prop("position", kPosition, FloatPairUnit{10, 20, 0}));
    f.root.props.push_back(prop("tag", kInteger, IntValue{7}));
    f.root.children.emplace_back();
    f.root.children.back().cls = "CCNode";
    return f;
}

File sequenceAndTimeline() {
    File f;
    Sequence s;
    s.name = "T";
    s.duration = 2;
    s.id = 0;
    s.chained = -1;
    s.callbacks.push_back({1.5f, "onEnd", kTargetOwner});
    s.sounds.push_back({0.0f, "s.wav", 1.0f, 0.0f, 1.0f});
    f.sequences.push_back(s);
    f.autoPlay = 0;
    f.root.cls = "CCNode";
    Timeline t;
    t.sequenceId = 0;
    AnimatedProperty rotation;
    rotation.name = "rotation";
    rotation.type = kDegrees;
    rotation.keyframes.push_back({0.0f, 1, 0.0f, FloatValue{0}});
    rotation.keyframes.push_back({1.0f, 2, 2.0f, FloatValue{90}});
    t.properties.push_back(rotation);
    f.root.timelines.push_back(t);
    f.root.props.push_back(prop("rotation", kDegrees, FloatValue{0}));
    return f;
}

}  // namespace

const std::vector<Golden>& goldenFiles() {
    static const std::vector<Golden> files = {
        {"minimal", "69 62 63 63 0C 00 02 00 06 43 43 4E 6F 64 65 01 02 01 01 01 01 01 01", minimal},
        {"member",
         "69 62 63 63 0C 00 14 00 06 43 43 4E 6F 64 65 00 03 6D 5F 70 00 08 70 6F 73 69 74 69 6F 6E 00 03 74 61 67 "
         "01 02 01 06 02 01 06 01 01 06 00 04 50 01 04 A0 04 01 1C 04 00 78 02 01 01 01 01 01 01",
         memberAndChild},
        {"sequence",
         "69 62 63 63 0C 00 0C 00 01 54 00 05 6F 6E 45 6E 64 00 05 73 2E 77 61 76 00 06 43 43 4E 6F 64 65 00 08 72 "
         "6F 74 61 74 69 6F 6E 02 04 14 01 01 02 02 05 00 00 C0 3F 02 06 02 00 06 01 00 01 01 04 01 02 01 02 14 0C "
         "06 00 02 00 01 06 04 14 04 80 56 02 01 0C 14 00 00 01",
         sequenceAndTimeline},
    };
    return files;
}

}  // namespace ccbitest
