/*
 * Builds the scene documents that the format tests share: fixed ones paired with their exact
 * bytes, and random ones drawn from a seed. The golden table stores builder functions rather than
 * documents, so a test gets a fresh File on each call and may change it. Random content comes from
 * one generator object whose draws are consumed in sequence, so adding, removing or moving a draw
 * changes what later draws produce for the same seed. The generator keeps to what the writer and
 * the JSON form can carry, but not to the lint's rules.
 */
#include "tests/tools/ccbi/Fixtures.h"

#include <cstdio>
#include <cstdlib>

namespace ccbitest {

using namespace ccbi;

// Collects the digits first and then converts them in pairs, so "69 62" becomes 0x69, 0x62. An
// empty text gives an empty vector, and a pair that is not hexadecimal is not reported.
std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text) {
        // Only spaces and newlines are dropped. A tab would stay in as a digit and shift every
        // pair after it.
        if (c != ' ' && c != '\n') digits += c;
    }
    // Testing i + 1 keeps substr at two digits and also holds for an empty text, where size() - 1
    // would wrap. A last unpaired digit is left out: "69 6" gives one byte.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

// Upper case with single spaces, the same form as the golden table, so a failed comparison shows
// readable bytes.
std::string toHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        // The separator goes before each byte but the first, so {0x0C, 0x00} gives "0C 00" with no
        // space at the end.
        if (i != 0) out += ' ';
        out += buf;
    }
    return out;
}

// The type and the held alternative of the value are not checked against each other here; the
// caller has to pair them, as kPosition with FloatPairUnit.
Property prop(const std::string& name, uint32_t type, Value value, uint8_t platform) {
    Property p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    p.platform = platform;
    return p;
}

// Member, timelines and extra properties keep their defaults; a test that needs them sets them on
// the result.
Node node(const std::string& cls, std::vector<Property> props, std::vector<Node> children) {
    Node n;
    n.cls = cls;
    n.props = std::move(props);
    n.children = std::move(children);
    return n;
}

namespace {

File minimal() {
    File f;
    f.root.cls = "CCNode";
    return f;
}

// Covers an owner member, two property types and one nested node.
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

// One sequence and one rotation track from 0 to 90 degrees. The keyframes at 0 and 1 and the
// callback at 1.5 lie within the duration of 2, as the lint demands.
File sequenceAndTimeline() {
    File f;
    Sequence s;
    s.name = "T";
    s.duration = 2;
    s.id = 0;
    // Refers to a sequence by id. The golden JSON is read with the lint on, which refuses an id no
    // sequence has, so -1 has to mean no chained sequence.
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
    // The fields are time, easing, option and value. Easing 2 takes an option, here 2.0, while
    // easing 1 above takes none and leaves it 0.
    rotation.keyframes.push_back({1.0f, 2, 2.0f, FloatValue{90}});
    t.properties.push_back(rotation);
    f.root.timelines.push_back(t);
    // The lint refuses an animated property that the node does not also carry as a plain property,
    // because the animation needs a value to start from.
    f.root.props.push_back(prop("rotation", kDegrees, FloatValue{0}));
    return f;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. Changing a builder means changing its bytes here and both data files of that name.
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

#include <cstring>
#include <random>

namespace ccbitest {

namespace {

class Random {
public:
    Random(uint32_t seed, bool nanPayloads) : rng_(seed), nanPayloads_(nanPayloads) {}

    // Gives 0 to n - 1. For n == 0 it returns 0 without a draw, which avoids dividing by zero.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }
    bool coin() { return below(2) == 1; }
    // Mixes very small numbers, numbers below 1000, the top three values (0xFFFFFFFD to
    // 0xFFFFFFFF) and arbitrary ones, so that both ends of the range turn up often.
    uint32_t u32() {
        switch (below(4)) {
            case 0: return below(4);
            case 1: return below(1000);
            case 2: return 0xFFFFFFFFu - below(3);
            default: return static_cast<uint32_t>(rng_());
        }
    }
    int32_t s32() {
        switch (below(4)) {
            // The cast comes before the subtraction because unsigned 0 - 2 would wrap; this way
            // the result runs from -2 to 2.
            case 0: return static_cast<int32_t>(below(5)) - 2;
            case 1: return static_cast<int32_t>(below(2001)) - 1000;
            case 2: return coin() ? INT32_MIN : INT32_MAX;
            default: return static_cast<int32_t>(rng_());
        }
    }
    float f32() {
        // Both zeros, 0.1 with no exact binary form, 2^24 where floats stop holding every whole
        // number, a subnormal (1e-40) and both infinities.
        static const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 10.0f, 640.0f, 0.1f, 16777216.0f,
                                        -16777215.0f, 1e30f, 1e-40f, INFINITY, -INFINITY};
        switch (below(4)) {
            case 0: return special[below(sizeof special / sizeof special[0])];
            // Quarter steps from -250 to 250, each exact in binary: a draw of 1001 gives 1 / 4 =
            // 0.25.
            case 1: return static_cast<float>(static_cast<int>(below(2001)) - 1000) / 4.0f;
            case 2: {
                // The OR sets all exponent bits and the lowest mantissa bit, so the pattern is a
                // NaN whatever was drawn and cannot be an infinity. The sign and the other
                // mantissa bits stay random.
                uint32_t bits = nanPayloads_ ? (0x7F800001u | static_cast<uint32_t>(rng_())) : 0x7FC00000u;
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            default: {
                const uint32_t bits = static_cast<uint32_t>(rng_());
                float f;
                std::memcpy(&f, &bits, sizeof f);
                // Random bits can also form a NaN, and only a NaN differs from itself. Without
                // payloads it is replaced, which leaves 0x7FC00000 as the only NaN pattern.
                if (f != f && !nanPayloads_) return 0.25f;
                return f;
            }
        }
    }
    // Has the empty text, non-ASCII text and characters that JSON must escape. None holds a NUL,
    // which the JSON reader refuses.
    std::string text() {
        static const char* const words[] = {"", "a", "CCNode", "m_pMenu", "ccb/CommonInfo.ccbi", "btn.png",
                                            "中文", "tab\there", "quote\"back\\slash", "\x01\x1f"};
        return words[below(sizeof words / sizeof words[0])];
    }

    // makeValue picks the alternative for the layout, and the visitor then fills whichever one is
    // held. An alternative without a branch, such as NoValue, stays as it was made.
    ccbi::Value value(size_t layout) {
        using namespace ccbi;
        Value v = makeValue(layout);
        std::visit(
            [this](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, FloatValue>) {
                    x.v = f32();
                } else if constexpr (std::is_same_v<T, FloatPair>) {
                    x = {f32(), f32()};
                } else if constexpr (std::is_same_v<T, FloatPairUnit>) {
                    x = {f32(), f32(), below(3) == 0 ? u32() : below(6)};
                } else if constexpr (std::is_same_v<T, FloatUnit>) {
                    x = {f32(), below(3)};
                } else if constexpr (std::is_same_v<T, IntValue>) {
                    x.v = s32();
                } else if constexpr (std::is_same_v<T, BoolValue>) {
                    x.v = coin();
                } else if constexpr (std::is_same_v<T, ByteValue>) {
                    x.v = static_cast<uint8_t>(below(256));
                } else if constexpr (std::is_same_v<T, StringValue>) {
                    x.v = text();
                } else if constexpr (std::is_same_v<T, StringPair>) {
                    x = {text(), text()};
                } else if constexpr (std::is_same_v<T, Color3>) {
                    x = {static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)),
                         static_cast<uint8_t>(below(256))};
                } else if constexpr (std::is_same_v<T, Color4FVar>) {
                    for (float& c : x.c) c = f32();
                } else if constexpr (std::is_same_v<T, BoolPair>) {
                    x = {coin(), coin()};
                } else if constexpr (std::is_same_v<T, UIntPair>) {
                    // 0x302 is dumped by name as GL_SRC_ALPHA, so half of the draws favour named
                    // factors and the rest are mostly plain numbers.
                    x = {coin() ? 0x302u : u32(), coin() ? 0x303u : u32()};
                } else if constexpr (std::is_same_v<T, ccbi::BlockValue>) {
                    x = {text(), below(4)};
                } else if constexpr (std::is_same_v<T, ccbi::ControlBlockValue>) {
                    // 1 + below(511) spans 1 to 511, the range the lint accepts; the other half
                    // may be any number.
                    x = {text(), below(4), coin() ? 1u + below(511) : u32()};
                }
            },
            v);
        return v;
    }

    // The budget is one counter shared by the whole recursion through the reference, so a large
    // early branch leaves less for later ones.
    ccbi::Node node(const ccbi::File& file, int depth, int& budget) {
        using namespace ccbi;
        Node n;
        n.cls = coin() ? "CCNode" : text();
        // A controller name is set only in deferred files, since the JSON reader refuses it in
        // others.
        if (file.deferred) n.controller = text();
        n.memberKind = below(4);
        if (n.memberKind != 0) n.member = text();
        const uint32_t nTimelines = below(3);
        for (uint32_t i = 0; i < nTimelines; ++i) {
            Timeline t;
            // May name a sequence that the file does not have. The lint refuses that, so random
            // files are read without it.
            t.sequenceId = below(4);
            const uint32_t nProps = below(3);
            for (uint32_t j = 0; j < nProps; ++j) {
                AnimatedProperty p;
                p.name = text();
                // Mostly 0 to 29, which goes past 27, the last property type, and at times any
                // number, so that types without a value occur too.
                p.type = below(5) == 0 ? u32() : below(30);
                const uint32_t nKeys = below(4);
                for (uint32_t k = 0; k < nKeys; ++k) {
                    Keyframe key;
                    key.time = f32();
                    key.easing = below(6) == 0 ? u32() : below(15);
                    if (key.easing >= 2 && key.easing <= 7) key.opt = f32();
                    // The layout follows from the track's type, so the keyframes of one track hold
                    // the same alternative.
                    key.value = value(keyframeLayout(p.type));
                    p.keyframes.push_back(key);
                }
                t.properties.push_back(p);
            }
            n.timelines.push_back(t);
        }
        auto props = [this](std::vector<Property>& out, uint32_t count) {
            for (uint32_t i = 0; i < count; ++i) {
                // Property types end at 27. The type is drawn first because it decides the layout
                // of the value.
                const uint32_t type = below(28);
                out.push_back(prop(text(), type, value(propertyLayout(type)), below(5) == 0 ? static_cast<uint8_t>(below(256)) : 0));
            }
        };
        props(n.props, below(8));
        props(n.extraProps, below(3));
        // The root has depth 1, so the deepest nodes have depth 6. Children already counted are
        // still made when the budget runs out, so it can drop below zero and has to be signed.
        const uint32_t nChildren = depth < 6 && budget > 0 ? below(4) : 0;
        for (uint32_t i = 0; i < nChildren; ++i) {
            --budget;
            n.children.push_back(node(file, depth + 1, budget));
        }
        return n;
    }

private:
    std::mt19937 rng_;
    bool nanPayloads_;
};

}  // namespace

ccbi::File randomFile(uint32_t seed, bool nanPayloads) {
    using namespace ccbi;
    Random r(seed, nanPayloads);
    File f;
    // Three times in four the version is 5, otherwise 0 to 4.
    f.version = r.below(4) == 0 ? r.below(5) : 5;
    f.deferred = r.below(4) == 0;
    const uint32_t nSequences = r.below(4);
    for (uint32_t i = 0; i < nSequences; ++i) {
        Sequence s;
        s.duration = r.f32();
        s.name = r.text();
        // Random ids may repeat or match nothing that refers to them; the structure allows this
        // and only the lint objects.
        s.id = r.coin() ? i : r.u32();
        s.chained = r.coin() ? -1 : r.s32();
        // Callbacks and sounds exist from version 5 on; the JSON reader refuses them in an earlier
        // version.
        if (f.version == 5) {
            const uint32_t nCallbacks = r.below(3);
            for (uint32_t k = 0; k < nCallbacks; ++k) s.callbacks.push_back({r.f32(), r.text(), r.below(4)});
            const uint32_t nSounds = r.below(3);
            for (uint32_t k = 0; k < nSounds; ++k) s.sounds.push_back({r.f32(), r.text(), r.f32(), r.f32(), r.f32()});
        }
        f.sequences.push_back(s);
    }
    f.autoPlay = r.coin() ? -1 : r.s32();
    int budget = 15;
    f.root = r.node(f, 1, budget);
    return f;
}

}  // namespace ccbitest
