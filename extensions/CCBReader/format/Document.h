#pragma once
// The scene file as plain data: what a ".ccbi" stream holds, with no engine types.  The
// decoder fills it, the writer (tools/ccbi) turns it back into bytes, and the JSON form of
// the scene compiler maps onto it one to one.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace ccbi {

// Property types, as numbered in the file.
enum PropType : uint32_t {
    kPosition = 0,
    kSize = 1,
    kPoint = 2,
    kPointLock = 3,
    kScaleLock = 4,
    kDegrees = 5,
    kInteger = 6,
    kFloat = 7,
    kFloatVar = 8,
    kCheck = 9,
    kSpriteFrame = 10,
    kTexture = 11,
    kByte = 12,
    kColor3 = 13,
    kColor4FVar = 14,
    kFlip = 15,
    kBlendFunc = 16,
    kFntFile = 17,
    kText = 18,
    kFontTTF = 19,
    kIntegerLabeled = 20,
    kBlock = 21,
    kAnimation = 22,
    kCCBFile = 23,
    kString = 24,
    kBlockCCControl = 25,
    kFloatScale = 26,
    kFloatXY = 27,
};
constexpr uint32_t kLastPropType = 27;

// Member and selector targets.
enum Target : uint32_t { kTargetNone = 0, kTargetRoot = 1, kTargetOwner = 2 };

// Floats compare by their bits everywhere in the document model, so -0 differs from +0 and a
// NaN equals a NaN of the same payload.
bool sameFloat(float a, float b);

// Value layouts.  One alternative per layout; which one a property uses follows from its type
// (propertyLayout / keyframeLayout below).
struct NoValue {
    bool operator==(const NoValue&) const { return true; }
};
struct FloatValue {  // Degrees, Float; keyframes of Degrees
    float v = 0;
    bool operator==(const FloatValue& o) const { return sameFloat(v, o.v); }
};
struct FloatPair {  // Point, PointLock, FloatVar (value, variance), FloatXY; keyframes of Position, ScaleLock, FloatXY
    float x = 0, y = 0;
    bool operator==(const FloatPair& o) const { return sameFloat(x, o.x) && sameFloat(y, o.y); }
};
struct FloatPairUnit {  // Position, Size, ScaleLock: x, y and the position, size or scale type
    float x = 0, y = 0;
    uint32_t unit = 0;
    bool operator==(const FloatPairUnit& o) const {
        return sameFloat(x, o.x) && sameFloat(y, o.y) && unit == o.unit;
    }
};
struct FloatUnit {  // FloatScale
    float v = 0;
    uint32_t unit = 0;
    bool operator==(const FloatUnit& o) const { return sameFloat(v, o.v) && unit == o.unit; }
};
struct IntValue {  // Integer, IntegerLabeled
    int32_t v = 0;
    bool operator==(const IntValue& o) const { return v == o.v; }
};
struct BoolValue {  // Check
    bool v = false;
    bool operator==(const BoolValue& o) const { return v == o.v; }
};
struct ByteValue {  // Byte
    uint8_t v = 0;
    bool operator==(const ByteValue& o) const { return v == o.v; }
};
struct StringValue {  // Texture, FntFile, Text, FontTTF, CCBFile, String
    std::string v;
    bool operator==(const StringValue& o) const { return v == o.v; }
};
struct StringPair {  // SpriteFrame (sheet, frame or image file), Animation (file, name)
    std::string first, second;
    bool operator==(const StringPair& o) const { return first == o.first && second == o.second; }
};
struct Color3 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct Color4FVar {  // colour r, g, b, a, then variance r, g, b, a
    float c[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool operator==(const Color4FVar& o) const;
};
struct BoolPair {  // Flip
    bool x = false, y = false;
    bool operator==(const BoolPair& o) const { return x == o.x && y == o.y; }
};
struct UIntPair {  // BlendFunc: source and destination GL factors
    uint32_t first = 0, second = 0;
    bool operator==(const UIntPair& o) const { return first == o.first && second == o.second; }
};
struct BlockValue {  // Block
    std::string selector;
    uint32_t target = 0;
    bool operator==(const BlockValue& o) const { return selector == o.selector && target == o.target; }
};
struct ControlBlockValue {  // BlockCCControl
    std::string selector;
    uint32_t target = 0;
    uint32_t events = 0;
    bool operator==(const ControlBlockValue& o) const {
        return selector == o.selector && target == o.target && events == o.events;
    }
};

using Value = std::variant<NoValue, FloatValue, FloatPair, FloatPairUnit, FloatUnit, IntValue, BoolValue, ByteValue,
                           StringValue, StringPair, Color3, Color4FVar, BoolPair, UIntPair, BlockValue,
                           ControlBlockValue>;

// The index of alternative T in Value.
template <class T, size_t I = 0>
constexpr size_t variantIndex() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Value>, T>) {
        return I;
    } else {
        return variantIndex<T, I + 1>();
    }
}

// The layout (the Value alternative index) of a property of `type` in a property list; NoValue
// for a type above 27, which has none.
size_t propertyLayout(uint32_t type);
// The layout of a keyframe value of a timeline property of `type`: only Position, ScaleLock,
// FloatXY, Degrees, Check, SpriteFrame, Byte and Color3 carry one.
size_t keyframeLayout(uint32_t type);
// A default value of the given layout.
Value makeValue(size_t layout);

struct CallbackKey {
    float time = 0;
    std::string selector;
    uint32_t target = 0;
    bool operator==(const CallbackKey& o) const;
};

struct SoundKey {
    float time = 0;
    std::string file;
    float pitch = 1, pan = 0, gain = 1;
    bool operator==(const SoundKey& o) const;
};

struct Sequence {
    float duration = 0;
    std::string name;
    uint32_t id = 0;
    int32_t chained = -1;
    std::vector<CallbackKey> callbacks;  // version 5 only
    std::vector<SoundKey> sounds;        // version 5 only
    bool operator==(const Sequence& o) const;
};

struct Keyframe {
    float time = 0;
    uint32_t easing = 1;
    float opt = 0;  // stored only for easings 2 to 7
    Value value;
    bool operator==(const Keyframe& o) const;
};

struct AnimatedProperty {
    std::string name;
    uint32_t type = 0;  // any number: a type without a keyframe layout reads no value
    std::vector<Keyframe> keyframes;
    bool operator==(const AnimatedProperty& o) const;
};

struct Timeline {
    uint32_t sequenceId = 0;
    std::vector<AnimatedProperty> properties;
    bool operator==(const Timeline& o) const;
};

struct Property {
    uint32_t type = 0;  // 0 to 27
    std::string name;
    uint8_t platform = 0;  // only 0 and 1 apply; others are kept
    Value value;

    // Test-only escape hatches of the writer (never set by the decoder, not compared): a raw
    // string-cache index for the name, a raw type code, and raw bytes in place of the value.
    std::optional<uint32_t> rawNameIndex;
    std::optional<uint32_t> rawType;
    std::optional<std::vector<uint8_t>> rawValue;

    bool operator==(const Property& o) const;
};

struct Node {
    std::string cls;
    std::string controller;    // deferred-binding files only
    uint32_t memberKind = 0;   // 0 none, 1 document root, 2 owner, others kept
    std::string member;        // when memberKind is not 0
    std::vector<Timeline> timelines;
    std::vector<Property> props;
    std::vector<Property> extraProps;
    std::vector<Node> children;

    // Compile-time only, never in the file and not compared: the standard class whose loader
    // a game class's loader derives from.
    std::string base;
    // Test-only escape hatch: a child count written in place of the real one.
    std::optional<uint32_t> lieChildCount;

    bool operator==(const Node& o) const;
    bool operator!=(const Node& o) const { return !(*this == o); }
};

struct File {
    uint32_t version = 5;
    bool deferred = false;
    std::vector<Sequence> sequences;
    int32_t autoPlay = -1;
    Node root;

    // Test-only escape hatch: the string cache to write, in any order, with extra or duplicate
    // entries; every string the stream names must be in it (the first equal entry is used).
    std::optional<std::vector<std::string>> stringCache;

    bool operator==(const File& o) const;
    bool operator!=(const File& o) const { return !(*this == o); }
};

// Replaces every NaN of the document by the quiet NaN 0x7FC00000: the JSON form keeps no NaN
// payload, so documents compare after this when they went through it.
void canonicalizeNaNs(File& file);

}  // namespace ccbi
