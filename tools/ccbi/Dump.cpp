// The canonical JSON of a document: every key in a fixed order, defaults included, numbers
// as the shortest text that reads back exactly.
#include <charconv>
#include <cmath>

#include "tools/ccbi/JsonTree.h"
#include "tools/ccbi/Names.h"
#include "tools/ccbi/SceneJson.h"

namespace ccbi {

// Turns a parsed File into JSON text in two stages: Dumper walks the sequences and the node tree
// to build a JValue tree, and toJson prints that tree. Strings taken from the document pass
// through one check that remembers the first one that is not valid UTF-8. The walk does not stop
// there, so toJson asks for the outcome once the tree is built and drops the tree if a string was
// bad. Dumper also carries the deferred flag, which must be set before the first node is visited.
// Separately, formatDiagnostic puts the path and a colon before a message, or gives the message
// alone when the path is empty.
std::string formatDiagnostic(const Diagnostic& d) {
    return d.path.empty() ? d.message : d.path + ": " + d.message;
}

namespace {

// Holds state for one conversion: the flag and the bad string are not reset by file(), so each
// document needs a fresh Dumper.
class Dumper {
public:
    // Tells the final result only after file() has returned, since any later string could still
    // turn it false.
    bool ok() const { return bad_.empty() && !badSeen_; }
    const std::string& bad() const { return bad_; }

    JValue file(const File& f) {
        JValue out = JValue::object();
        out.add("format", JValue::string("ccbc-1"));
        out.add("version", unsignedNumber(f.version));
        out.add("deferredBinding", JValue::of(f.deferred));
        // The reference returned by add is filled before anything else is added to the same
        // parent, because another add may move the members. The nested arrays below keep to the
        // same order.
        JValue& seqs = out.add("sequences", JValue::array());
        for (const Sequence& s : f.sequences) seqs.push(sequence(s, f.version));
        out.add("autoPlay", signedNumber(f.autoPlay));
        // Must come before the call to node, which reads the flag to decide whether to write
        // "controller".
        deferred_ = f.deferred;
        out.add("root", node(f.root));
        return out;
    }

private:
    // Integers are kept as decimal text, so a 64-bit value is not rounded through a double on its
    // way into the tree.
    static JValue unsignedNumber(uint64_t v) { return JValue::number(std::to_string(v)); }
    static JValue signedNumber(int64_t v) { return JValue::number(std::to_string(v)); }

    // JSON has no literal for NaN or the infinities, so they become the strings "nan", "inf" and
    // "-inf". The to_chars overload for float gives the shortest digits that read back as the same
    // float: 0.1f becomes 0.1, whereas widening it to double first would give 0.10000000149011612.
    static JValue number(float f) {
        if (std::isnan(f)) return JValue::string("nan");
        if (std::isinf(f)) return JValue::string(f > 0 ? "inf" : "-inf");
        char buf[64];
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, f);
        // to_chars writes no terminating NUL, so the end of the text has to come from r.ptr.
        return JValue::number(std::string(buf, r.ptr));
    }

    // Strings from the document must go through here rather than straight to JValue::string, or
    // invalid UTF-8 would reach the output unnoticed. Only the first bad string is kept. The value
    // is still returned, so callers need no error path of their own.
    JValue text(const std::string& s) {
        if (!badSeen_ && !isValidUtf8(s)) {
            badSeen_ = true;
            bad_ = s;
        }
        return JValue::string(s);
    }

    // Falls back to the plain number when the lookup gave an empty name, so a value without a name
    // is still written and not lost.
    static JValue named(std::string_view name, uint64_t number) {
        return name.empty() ? unsignedNumber(number) : JValue::string(std::string(name));
    }

    static JValue pair(float x, float y) {
        JValue a = JValue::array();
        a.push(number(x));
        a.push(number(y));
        return a;
    }

    JValue sequence(const Sequence& s, uint32_t version) {
        JValue out = JValue::object();
        out.add("name", text(s.name));
        out.add("id", unsignedNumber(s.id));
        out.add("duration", number(s.duration));
        out.add("chained", signedNumber(s.chained));
        // Below version 5 both keys are left out altogether; from 5 on they are written even when
        // their arrays are empty.
        if (version >= 5) {
            JValue& callbacks = out.add("callbacks", JValue::array());
            for (const CallbackKey& k : s.callbacks) {
                JValue c = JValue::object();
                c.add("time", number(k.time));
                c.add("selector", text(k.selector));
                c.add("target", named(targetName(k.target), k.target));
                callbacks.push(std::move(c));
            }
            JValue& sounds = out.add("sounds", JValue::array());
            for (const SoundKey& k : s.sounds) {
                JValue c = JValue::object();
                c.add("time", number(k.time));
                c.add("file", text(k.file));
                c.add("pitch", number(k.pitch));
                c.add("pan", number(k.pan));
                c.add("gain", number(k.gain));
                sounds.push(std::move(c));
            }
        }
        return out;
    }

    // An empty first string means the frame stands alone, and the second string is written as
    // "file". Otherwise the pair is a sheet and a frame within it: ("a.plist", "b.png") gives
    // {"sheet": "a.plist", "frame": "b.png"}.
    JValue spriteFrame(const StringPair& v) {
        JValue out = JValue::object();
        if (v.first.empty()) {
            out.add("file", text(v.second));
        } else {
            out.add("sheet", text(v.first));
            out.add("frame", text(v.second));
        }
        return out;
    }

    // Writes a keyframe's value by the alternative it holds, without looking at the property type,
    // so a StringPair here is always treated as a sprite frame. Alternatives not tested below
    // become null.
    JValue keyValue(const Value& value) {
        if (const auto* v = std::get_if<FloatPair>(&value)) return pair(v->x, v->y);
        if (const auto* v = std::get_if<FloatValue>(&value)) return number(v->v);
        if (const auto* v = std::get_if<BoolValue>(&value)) return JValue::of(v->v);
        if (const auto* v = std::get_if<StringPair>(&value)) return spriteFrame(*v);
        if (const auto* v = std::get_if<ByteValue>(&value)) return unsignedNumber(v->v);
        if (const auto* v = std::get_if<Color3>(&value)) {
            JValue a = JValue::array();
            a.push(unsignedNumber(v->r));
            a.push(unsignedNumber(v->g));
            a.push(unsignedNumber(v->b));
            return a;
        }
        return JValue::null();
    }

    // Types 2 to 7 carry a parameter and become an object with "type" and "opt". Other named types
    // become a bare string, and a type with no name becomes an object holding just its number; opt
    // is not written in either case.
    JValue easing(uint32_t type, float opt) {
        const std::string_view name = easingName(type);
        if (type >= 2 && type <= 7) {
            JValue out = JValue::object();
            out.add("type", JValue::string(std::string(name)));
            out.add("opt", number(opt));
            return out;
        }
        if (!name.empty()) return JValue::string(std::string(name));
        JValue out = JValue::object();
        out.add("type", unsignedNumber(type));
        return out;
    }

    JValue events(uint32_t mask) {
        // 511 is the nine low bits all set. Zero and anything larger stay a number, so zero does
        // not turn into an empty list and higher bits are not silently dropped. A mask of 5 has
        // bits 0 and 2 set and lists those two event names in that order.
        if (mask < 1 || mask > 511) return unsignedNumber(mask);
        JValue list = JValue::array();
        for (int bit = 0; bit < kEventCount; ++bit) {
            if (mask & (1u << bit)) list.push(JValue::string(std::string(eventName(bit))));
        }
        return list;
    }

    // Picks the JSON shape at compile time from the alternative held in the value. The type
    // argument matters only for StringPair, which several property types can share. A unit is not
    // written here; property adds it beside the value.
    JValue propValue(uint32_t type, const Value& value) {
        return std::visit(
            [&](const auto& x) -> JValue {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, FloatPairUnit>) {
                    return pair(x.x, x.y);
                } else if constexpr (std::is_same_v<T, FloatPair>) {
                    return pair(x.x, x.y);
                } else if constexpr (std::is_same_v<T, FloatValue> || std::is_same_v<T, FloatUnit>) {
                    return number(x.v);
                } else if constexpr (std::is_same_v<T, IntValue>) {
                    return signedNumber(x.v);
                } else if constexpr (std::is_same_v<T, BoolValue>) {
                    return JValue::of(x.v);
                } else if constexpr (std::is_same_v<T, ByteValue>) {
                    return unsignedNumber(x.v);
                } else if constexpr (std::is_same_v<T, StringValue>) {
                    return text(x.v);
                } else if constexpr (std::is_same_v<T, StringPair>) {
                    if (type == kSpriteFrame) return spriteFrame(x);
                    JValue out = JValue::object();
                    out.add("file", text(x.first));
                    out.add("name", text(x.second));
                    return out;
                } else if constexpr (std::is_same_v<T, Color3>) {
                    return keyValue(x);
                } else if constexpr (std::is_same_v<T, Color4FVar>) {
                    JValue out = JValue::object();
                    JValue& color = out.add("color", JValue::array());
                    // The eight floats are stored in one run: indices 0 to 3 are the colour, 4 to
                    // 7 its variance.
                    for (int i = 0; i < 4; ++i) color.push(number(x.c[i]));
                    JValue& variance = out.add("variance", JValue::array());
                    for (int i = 4; i < 8; ++i) variance.push(number(x.c[i]));
                    return out;
                } else if constexpr (std::is_same_v<T, BoolPair>) {
                    JValue a = JValue::array();
                    a.push(JValue::of(x.x));
                    a.push(JValue::of(x.y));
                    return a;
                } else if constexpr (std::is_same_v<T, UIntPair>) {
                    JValue a = JValue::array();
                    a.push(named(blendName(x.first), x.first));
                    a.push(named(blendName(x.second), x.second));
                    return a;
                } else if constexpr (std::is_same_v<T, BlockValue>) {
                    JValue out = JValue::object();
                    out.add("selector", text(x.selector));
                    out.add("target", named(targetName(x.target), x.target));
                    return out;
                } else if constexpr (std::is_same_v<T, ControlBlockValue>) {
                    JValue out = JValue::object();
                    out.add("selector", text(x.selector));
                    out.add("target", named(targetName(x.target), x.target));
                    out.add("events", events(x.events));
                    return out;
                } else {
                    return JValue::null();
                }
            },
            value);
    }

    JValue property(const Property& p) {
        JValue out = JValue::object();
        out.add("name", text(p.name));
        out.add("type", named(typeName(p.type), p.type));
        out.add("value", propValue(p.type, p.value));
        // Platform 0 is the one default left out here, so a missing key stands for 0.
        if (p.platform != 0) out.add("platform", unsignedNumber(p.platform));
        const std::string_view key = unitKey(p.type);
        // The property type decides whether a unit is written and under which key, while the
        // number comes from the value. If the value holds neither unit-bearing alternative, the
        // unit stays 0.
        if (!key.empty()) {
            uint32_t unit = 0;
            if (const auto* v = std::get_if<FloatPairUnit>(&p.value)) unit = v->unit;
            if (const auto* v = std::get_if<FloatUnit>(&p.value)) unit = v->unit;
            out.add(std::string(key), named(unitName(p.type, unit), unit));
        }
        return out;
    }

    // Calls itself for each child, so stack use grows with the depth of the node tree. Children
    // keep their stored order, and the four arrays are written even when empty.
    JValue node(const Node& n) {
        JValue out = JValue::object();
        out.add("class", text(n.cls));
        if (n.memberKind != 0) {
            JValue& member = out.add("member", JValue::object());
            member.add("name", text(n.member));
            // Only kinds 1 and 2 are looked up as targets; kind 3, for example, gets an empty name
            // and is written as the number 3.
            member.add("target", named(n.memberKind <= 2 ? targetName(n.memberKind) : "", n.memberKind));
        }
        if (deferred_) out.add("controller", text(n.controller));
        JValue& animations = out.add("animations", JValue::array());
        for (const Timeline& t : n.timelines) {
            JValue timeline = JValue::object();
            timeline.add("sequence", unsignedNumber(t.sequenceId));
            JValue& properties = timeline.add("properties", JValue::array());
            for (const AnimatedProperty& p : t.properties) {
                JValue ap = JValue::object();
                ap.add("name", text(p.name));
                ap.add("type", named(typeName(p.type), p.type));
                JValue& keys = ap.add("keyframes", JValue::array());
                for (const Keyframe& k : p.keyframes) {
                    JValue key = JValue::object();
                    key.add("time", number(k.time));
                    key.add("easing", easing(k.easing, k.opt));
                    key.add("value", keyValue(k.value));
                    keys.push(std::move(key));
                }
                properties.push(std::move(ap));
            }
            animations.push(std::move(timeline));
        }
        JValue& props = out.add("props", JValue::array());
        for (const Property& p : n.props) props.push(property(p));
        JValue& extra = out.add("extraProps", JValue::array());
        for (const Property& p : n.extraProps) extra.push(property(p));
        JValue& children = out.add("children", JValue::array());
        for (const Node& child : n.children) children.push(node(child));
        return out;
    }

    // Copied from the File by file() and read by node at every level of the recursion.
    bool deferred_ = false;
    // Kept apart from bad_ so that later bad strings do not replace the first.
    bool badSeen_ = false;
    std::string bad_;
};

}  // namespace

// On failure out is emptied and, if badString is not null, it receives the first offending string
// with its invalid bytes unchanged. On success badString is left untouched.
bool toJson(const File& file, std::string& out, std::string* badString) {
    Dumper dumper;
    const JValue tree = dumper.file(file);
    // Has to be checked before printing, because the tree is complete even when it contains
    // invalid text.
    if (!dumper.ok()) {
        if (badString != nullptr) *badString = dumper.bad();
        out.clear();
        return false;
    }
    out = printJson(tree);
    return true;
}

}  // namespace ccbi
