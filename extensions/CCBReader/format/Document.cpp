/*
 * Compares scene documents exactly, picks the value layout for a type code, and normalises NaNs.
 * Equality descends from File through sequences and nodes to keyframes and properties, and every
 * float on the way is compared through sameFloat. The two layout functions turn a type code into
 * an index into Value, and makeValue turns such an index into an empty value of that alternative.
 * canonicalizeNaNs edits a document in place, so it has to run before a comparison, and on both
 * sides if either may hold other NaN payloads.
 */
#include "extensions/CCBReader/format/Document.h"

#include <cstring>

namespace ccbi {

// Plain == would make a document holding a NaN unequal to itself. Here +0 (0x00000000) and -0
// (0x80000000) differ, and memcpy reads the bits without breaking the aliasing rules.
bool sameFloat(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool Color4FVar::operator==(const Color4FVar& o) const {
    for (int i = 0; i < 8; ++i) {
        if (!sameFloat(c[i], o.c[i])) return false;
    }
    return true;
}

size_t propertyLayout(uint32_t type) {
    switch (type) {
        case kPosition:
        case kSize:
        case kScaleLock: return variantIndex<FloatPairUnit>();
        case kPoint:
        case kPointLock:
        case kFloatVar:
        case kFloatXY: return variantIndex<FloatPair>();
        case kDegrees:
        case kFloat: return variantIndex<FloatValue>();
        case kInteger:
        case kIntegerLabeled: return variantIndex<IntValue>();
        case kCheck: return variantIndex<BoolValue>();
        case kSpriteFrame:
        case kAnimation: return variantIndex<StringPair>();
        case kTexture:
        case kFntFile:
        case kText:
        case kFontTTF:
        case kCCBFile:
        case kString: return variantIndex<StringValue>();
        case kByte: return variantIndex<ByteValue>();
        case kColor3: return variantIndex<Color3>();
        case kColor4FVar: return variantIndex<Color4FVar>();
        case kFlip: return variantIndex<BoolPair>();
        case kBlendFunc: return variantIndex<UIntPair>();
        case kBlock: return variantIndex<BlockValue>();
        case kBlockCCControl: return variantIndex<ControlBlockValue>();
        case kFloatScale: return variantIndex<FloatUnit>();
        default: return variantIndex<NoValue>();
    }
}

// The same type can have another layout here than in propertyLayout: kPosition gives FloatPairUnit
// (index 3) as a property but FloatPair (index 2) as a keyframe, which carries no unit.
size_t keyframeLayout(uint32_t type) {
    switch (type) {
        case kPosition:
        case kScaleLock:
        case kFloatXY: return variantIndex<FloatPair>();
        case kDegrees: return variantIndex<FloatValue>();
        case kCheck: return variantIndex<BoolValue>();
        case kSpriteFrame: return variantIndex<StringPair>();
        case kByte: return variantIndex<ByteValue>();
        case kColor3: return variantIndex<Color3>();
        default: return variantIndex<NoValue>();
    }
}

namespace {
// in_place_index needs a compile-time index, so the fold tests the runtime layout against each
// index in turn and assigns on the one match. Layout 2 yields a FloatPair of zeros; an index of 16
// or more matches nothing and leaves the initial NoValue.
template <size_t... I>
Value makeValueImpl(size_t layout, std::index_sequence<I...>) {
    Value v;
    ((layout == I ? (v = Value(std::in_place_index<I>), 0) : 0), ...);
    return v;
}
}  // namespace

Value makeValue(size_t layout) {
    return makeValueImpl(layout, std::make_index_sequence<std::variant_size_v<Value>>());
}

bool CallbackKey::operator==(const CallbackKey& o) const {
    return sameFloat(time, o.time) && selector == o.selector && target == o.target;
}

bool SoundKey::operator==(const SoundKey& o) const {
    return sameFloat(time, o.time) && file == o.file && sameFloat(pitch, o.pitch) && sameFloat(pan, o.pan) &&
           sameFloat(gain, o.gain);
}

bool Sequence::operator==(const Sequence& o) const {
    return sameFloat(duration, o.duration) && name == o.name && id == o.id && chained == o.chained &&
           callbacks == o.callbacks && sounds == o.sounds;
}

// opt counts even for easings that don't store it, so a stray opt makes two keyframes differ.
// Values of different layouts are unequal whatever they hold.
bool Keyframe::operator==(const Keyframe& o) const {
    return sameFloat(time, o.time) && easing == o.easing && sameFloat(opt, o.opt) && value == o.value;
}

bool AnimatedProperty::operator==(const AnimatedProperty& o) const {
    return name == o.name && type == o.type && keyframes == o.keyframes;
}

bool Timeline::operator==(const Timeline& o) const {
    return sequenceId == o.sequenceId && properties == o.properties;
}

bool Property::operator==(const Property& o) const {
    return type == o.type && name == o.name && platform == o.platform && value == o.value;
}

// Lists compare element by element, so the order of properties and children matters; comparing
// children recurses into this operator.
bool Node::operator==(const Node& o) const {
    return cls == o.cls && controller == o.controller && memberKind == o.memberKind && member == o.member &&
           timelines == o.timelines && props == o.props && extraProps == o.extraProps && children == o.children;
}

// stringCache is left out: files that differ only in it are equal.
bool File::operator==(const File& o) const {
    return version == o.version && deferred == o.deferred && sequences == o.sequences && autoPlay == o.autoPlay &&
           root == o.root;
}

namespace {

// Only a NaN differs from itself, so infinities and -0 pass unchanged. The sign is lost too:
// 0xFFC00001 becomes 0x7FC00000.
void canonical(float& f) {
    if (f != f) {
        const uint32_t quiet = 0x7FC00000u;
        std::memcpy(&f, &quiet, sizeof f);
    }
}

// Layouts without a branch are skipped silently, so a new alternative holding floats needs one
// here or its NaNs stay as they were.
void canonicalValue(Value& value) {
    std::visit(
        [](auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, FloatValue>) {
                canonical(v.v);
            } else if constexpr (std::is_same_v<T, FloatPair> || std::is_same_v<T, FloatPairUnit>) {
                canonical(v.x);
                canonical(v.y);
            } else if constexpr (std::is_same_v<T, FloatUnit>) {
                canonical(v.v);
            } else if constexpr (std::is_same_v<T, Color4FVar>) {
                for (float& c : v.c) canonical(c);
            }
        },
        value);
}

// Recurses once per tree level, so stack use grows with the depth of the scene.
void canonicalNode(Node& node) {
    for (Timeline& t : node.timelines) {
        for (AnimatedProperty& p : t.properties) {
            for (Keyframe& k : p.keyframes) {
                canonical(k.time);
                canonical(k.opt);
                canonicalValue(k.value);
            }
        }
    }
    for (Property& p : node.props) canonicalValue(p.value);
    for (Property& p : node.extraProps) canonicalValue(p.value);
    for (Node& child : node.children) canonicalNode(child);
}

}  // namespace

void canonicalizeNaNs(File& file) {
    for (Sequence& s : file.sequences) {
        canonical(s.duration);
        for (CallbackKey& c : s.callbacks) canonical(c.time);
        for (SoundKey& k : s.sounds) {
            canonical(k.time);
            canonical(k.pitch);
            canonical(k.pan);
            canonical(k.gain);
        }
    }
    canonicalNode(file.root);
}

}  // namespace ccbi
