/*
 * Translates between the numbers of the format and their JSON names, in both directions, through
 * constant tables private to this code. Where the numbers run from 0 without gaps, an entry's
 * position in its array is its number, and nameOf and indexOf serve the two directions from that
 * one array. The GL blend factors have gaps, so they are kept as pairs and searched. An unknown
 * number gives an empty view and an unknown name gives nullopt, which leaves the reporting to the
 * caller. Returned views point at string literals, so they stay valid.
 */
#include "tools/ccbi/Names.h"

#include <iterator>

#include "extensions/CCBReader/format/Document.h"

namespace ccbi {
namespace {

// The order is the type number: Check, the tenth entry, is type 9. Inserting or moving an entry
// renumbers those after it.
const char* const kTypes[] = {"Position", "Size", "Point", "PointLock", "ScaleLock", "Degrees", "Integer",
                              "Float", "FloatVar", "Check", "SpriteFrame", "Texture", "Byte", "Color3",
                              "Color4FVar", "Flip", "BlendFunc", "FntFile", "Text", "FontTTF", "IntegerLabeled",
                              "Block", "Animation", "CCBFile", "String", "BlockCCControl", "FloatScale",
                              "FloatXY"};
const char* const kPositionTypes[] = {"bottomLeft", "topLeft", "topRight", "bottomRight", "percent",
                                      "multiplyResolution"};
const char* const kSizeTypes[] = {"absolute", "percent", "relativeContainer", "horizontalPercent", "verticalPercent",
                                  "multiplyResolution"};
const char* const kScaleTypes[] = {"absolute", "multiplyResolution"};
const char* const kTargets[] = {"none", "root", "owner"};
// Writer.cpp stores an option for easings 2 to 7, here easeIn to elasticInOut, so that range
// depends on this order.
const char* const kEasings[] = {"instant",   "linear",   "easeIn",      "easeOut",  "easeInOut",
                                "elasticIn", "elasticOut", "elasticInOut", "bounceIn", "bounceOut",
                                "bounceInOut", "backIn",  "backOut",     "backInOut"};
const char* const kEvents[] = {"touchDown",   "touchDragInside", "touchDragOutside", "touchDragEnter", "touchDragExit",
                               "touchUpInside", "touchUpOutside", "touchCancel",      "valueChanged"};
struct Blend {
    const char* name;
    uint32_t value;
};
const Blend kBlends[] = {{"GL_ZERO", 0},
                         {"GL_ONE", 1},
                         {"GL_SRC_COLOR", 0x300},
                         {"GL_ONE_MINUS_SRC_COLOR", 0x301},
                         {"GL_SRC_ALPHA", 0x302},
                         {"GL_ONE_MINUS_SRC_ALPHA", 0x303},
                         {"GL_DST_ALPHA", 0x304},
                         {"GL_ONE_MINUS_DST_ALPHA", 0x305},
                         {"GL_DST_COLOR", 0x306},
                         {"GL_ONE_MINUS_DST_COLOR", 0x307},
                         {"GL_SRC_ALPHA_SATURATE", 0x308}};

// N is deduced from the array, so the bounds test follows a table that grows.
template <size_t N>
std::string_view nameOf(const char* const (&names)[N], uint32_t i) {
    return i < N ? std::string_view(names[i]) : std::string_view();
}
// Compares exactly, case included; a name missing from the table gives nullopt rather than a
// default number.
template <size_t N>
std::optional<uint32_t> indexOf(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view typeName(uint32_t type) { return nameOf(kTypes, type); }
std::optional<uint32_t> typeByName(std::string_view name) { return indexOf(kTypes, name); }

std::string_view unitKey(uint32_t type) {
    switch (type) {
        case kPosition: return "positionType";
        case kSize: return "sizeType";
        case kScaleLock:
        case kFloatScale: return "scaleType";
        default: return {};
    }
}

// The same unit means something else for each table: 1 is "topLeft" for a Position, "percent" for
// a Size and "multiplyResolution" for the two scale types.
std::string_view unitName(uint32_t type, uint32_t unit) {
    switch (type) {
        case kPosition: return nameOf(kPositionTypes, unit);
        case kSize: return nameOf(kSizeTypes, unit);
        case kScaleLock:
        case kFloatScale: return nameOf(kScaleTypes, unit);
        default: return {};
    }
}

// The type must be known first, as the tables share names: "percent" is 4 for a Position but 1 for
// a Size.
std::optional<uint32_t> unitByName(uint32_t type, std::string_view name) {
    switch (type) {
        case kPosition: return indexOf(kPositionTypes, name);
        case kSize: return indexOf(kSizeTypes, name);
        case kScaleLock:
        case kFloatScale: return indexOf(kScaleTypes, name);
        default: return std::nullopt;
    }
}

std::string_view targetName(uint32_t target) { return nameOf(kTargets, target); }
std::optional<uint32_t> targetByName(std::string_view name) { return indexOf(kTargets, name); }
std::string_view easingName(uint32_t easing) { return nameOf(kEasings, easing); }
std::optional<uint32_t> easingByName(std::string_view name) { return indexOf(kEasings, name); }

std::string_view blendName(uint32_t factor) {
    for (const Blend& b : kBlends) {
        if (b.value == factor) return b.name;
    }
    return {};
}

std::optional<uint32_t> blendByName(std::string_view name) {
    for (const Blend& b : kBlends) {
        if (name == b.name) return b.value;
    }
    return std::nullopt;
}

// Takes a bit index, not a mask: 5 gives "touchUpInside". To name a whole event mask, a caller
// tests its bits one at a time.
std::string_view eventName(int bit) { return bit >= 0 ? nameOf(kEvents, static_cast<uint32_t>(bit)) : std::string_view(); }

// Returns the mask, not the index eventName takes: "touchUpInside" is entry 5 and gives 32, so
// results can be combined with a bitwise or.
std::optional<uint32_t> eventByName(std::string_view name) {
    const std::optional<uint32_t> bit = indexOf(kEvents, name);
    if (!bit) return std::nullopt;
    return 1u << *bit;
}

// Several names share a type, as the three rotations do with Degrees, so the type alone does not
// give the name back.
std::optional<uint32_t> animatableType(std::string_view name) {
    struct Row {
        const char* name;
        uint32_t type;
    };
    static const Row rows[] = {{"position", kPosition}, {"scale", kScaleLock},   {"rotation", kDegrees},
                               {"rotationX", kDegrees}, {"rotationY", kDegrees}, {"opacity", kByte},
                               {"color", kColor3},      {"visible", kCheck},     {"displayFrame", kSpriteFrame},
                               {"skew", kFloatXY}};
    for (const Row& r : rows) {
        if (name == r.name) return r.type;
    }
    return std::nullopt;
}

}  // namespace ccbi
