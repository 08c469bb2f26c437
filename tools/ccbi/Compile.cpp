// Reading the JSON form: a walker that follows only the expected shapes, refuses unknown and
// duplicate keys, and reads every number from its text within its field's range.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "extensions/CCBReader/format/Cursor.h"
#include "tools/ccbi/JsonTree.h"
#include "tools/ccbi/LoaderTable.h"
#include "tools/ccbi/Names.h"
#include "tools/ccbi/SceneJson.h"

namespace ccbi {
namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Walks the parsed JSON tree from the top, fills a File and adds a diagnostic for each problem
// instead of stopping at the first. The readers return false once the problem is reported, so
// callers add no message of their own. A File filled with diagnostics pending may be incomplete.
// Use one Compiler per document: the node count is not reset between runs.
class Compiler {
public:
    // `file` is the document being filled: timelines look up sequence names in it.
    Compiler(std::vector<Diagnostic>& diagnostics, bool lint, const File& file)
        : file_(&file), diagnostics_(diagnostics), lint_(lint) {}

    // The order of steps matters: the version and the deferred flag decide what later parts may
    // contain, and the sequences must be complete before "autoPlay" or a timeline in the node tree
    // looks one up by name. An unknown or duplicate top-level key ends the walk here, while a
    // wrong "format" is reported and the walk goes on.
    void run(const JValue& doc, File& file) {
        if (!object(doc, "", {"format", "version", "deferredBinding", "sequences", "autoPlay", "root"})) return;
        const JValue* format = get(doc, "format");
        if (format == nullptr) {
            error("", "\"format\" is missing");
        } else if (format->kind != JValue::kString || format->text != "ccbc-1") {
            error("format", "must be \"ccbc-1\"");
        }
        // An absent key, or a value that is refused, leaves the default that File() set; the
        // copies taken below therefore hold a usable value in either case.
        if (const JValue* v = get(doc, "version")) u32(*v, "version", file.version, kNewestVersion);
        if (const JValue* v = get(doc, "deferredBinding")) boolean(*v, "deferredBinding", file.deferred);
        deferred_ = file.deferred;
        version_ = file.version;
        if (const JValue* v = get(doc, "sequences")) sequences(*v, file);
        if (const JValue* v = get(doc, "autoPlay")) sequenceRef(*v, "autoPlay", file, file.autoPlay);
        const JValue* root = get(doc, "root");
        if (root == nullptr) {
            error("", "\"root\" is missing");
        } else {
            // The root counts as level 1, so a node at level kMaxNodeDepth is still accepted.
            node(*root, "root", 1, file.root);
        }
    }

private:
    // The path locates the problem within the JSON, as in "root.children[2].class"; an empty path
    // means the document itself.
    void error(const std::string& path, const std::string& message) { diagnostics_.push_back({path, message}); }

    // At the top level the key stands alone, so the path reads "version" and not ".version".
    static std::string member(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string item(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // An object with only the given keys, each at most once.
    bool object(const JValue& v, const std::string& path, std::initializer_list<std::string_view> keys) {
        if (v.kind != JValue::kObject) {
            error(path, "expects an object");
            return false;
        }
        // The loop goes through all members even after a fault, so each unknown key and each
        // repeat gets its own diagnostic; a key given three times is reported twice.
        std::set<std::string> seen;
        bool ok = true;
        for (const auto& m : v.members) {
            bool known = false;
            for (std::string_view k : keys) known = known || m.first == k;
            if (!known) {
                error(path, "unknown key " + quoted(m.first));
                ok = false;
            } else if (!seen.insert(m.first).second) {
                error(path, "duplicate key " + quoted(m.first));
                ok = false;
            }
        }
        return ok;
    }
    // Returns a pointer into the parsed tree, valid as long as the document is, or null when the
    // key is absent. A key whose value is JSON null is present and gives a non-null pointer. Of
    // repeated keys the first is found.
    static const JValue* get(const JValue& obj, std::string_view key) {
        for (const auto& m : obj.members) {
            if (m.first == key) return &m.second;
        }
        return nullptr;
    }
    // A missing key has no place of its own, so the message is filed under the object that should
    // hold it.
    const JValue* required(const JValue& obj, const std::string& path, const char* key) {
        const JValue* v = get(obj, key);
        if (v == nullptr) error(path, quoted(key) + " is missing");
        return v;
    }
    // Returns the value itself rather than a flag; callers use it only as a test, and null means
    // the error is already reported.
    const JValue* array(const JValue& v, const std::string& path) {
        if (v.kind != JValue::kArray) {
            error(path, "expects an array");
            return nullptr;
        }
        return &v;
    }

    // Whole numbers from their text, within [lo, hi].
    bool integer(const JValue& v, const std::string& path, int64_t lo, uint64_t hi, int64_t& out) {
        if (v.kind != JValue::kNumber) {
            error(path, "expects a whole number");
            return false;
        }
        // The notation is judged, not the value: "1.0" and "1e3" are refused although both are
        // whole numbers.
        if (v.text.find_first_of(".eE") != std::string::npos) {
            error(path, "expects a whole number, not " + v.text);
            return false;
        }
        const char* begin = v.text.data();
        const char* end = begin + v.text.size();
        bool inRange;
        // The sign picks the type for parsing, so that negative numbers are compared with `lo` as
        // signed and the rest with `hi` as unsigned. With limits 0 to 4294967295, "-1" parses as
        // signed and falls below 0, and "4294967296" parses as unsigned and exceeds the upper
        // limit. Text too long for 64 bits fails in from_chars and ends in the same message.
        if (v.text[0] == '-') {
            int64_t x = 0;
            const auto r = std::from_chars(begin, end, x);
            inRange = r.ec == std::errc() && r.ptr == end && x >= lo;
            // Written before the range is judged, so `out` means something only when true is
            // returned; u32() and s32() copy it only then.
            out = x;
        } else {
            uint64_t x = 0;
            const auto r = std::from_chars(begin, end, x);
            inRange = r.ec == std::errc() && r.ptr == end && x <= hi;
            out = static_cast<int64_t>(x);
        }
        if (!inRange) {
            error(path, v.text + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
            return false;
        }
        return true;
    }
    // `hi` narrows the range for smaller fields, such as 255 for a byte. On failure `out` keeps
    // what it had, so a field's default survives a bad value.
    bool u32(const JValue& v, const std::string& path, uint32_t& out, uint32_t hi = 0xFFFFFFFFu) {
        int64_t x;
        if (!integer(v, path, 0, hi, x)) return false;
        out = static_cast<uint32_t>(x);
        return true;
    }
    bool s32(const JValue& v, const std::string& path, int32_t& out) {
        int64_t x;
        if (!integer(v, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), x)) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    bool f32(const JValue& v, const std::string& path, float& out) {
        if (v.kind == JValue::kString) {
            if (v.text == "nan") {
                // JSON numbers cannot express NaN or infinity, hence the strings. NaN is copied in
                // as a fixed bit pattern, so each "nan" gives the same four bytes.
                const uint32_t quiet = 0x7FC00000u;
                std::memcpy(&out, &quiet, sizeof out);
                return true;
            }
            if (v.text == "inf" || v.text == "-inf") {
                out = v.text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
                return true;
            }
        }
        if (v.kind != JValue::kNumber) {
            error(path, "expects a number (or \"nan\", \"inf\", \"-inf\")");
            return false;
        }
        const char* begin = v.text.data();
        const char* end = begin + v.text.size();
        // Parses straight to float, without a detour through double and without regard to the
        // locale. The whole text must be consumed; "1e39" exceeds the largest float and is
        // reported as out of range.
        const auto r = std::from_chars(begin, end, out);
        if (r.ec != std::errc() || r.ptr != end) {
            error(path, v.text + " is out of range for a float");
            return false;
        }
        return true;
    }
    bool boolean(const JValue& v, const std::string& path, bool& out) {
        if (v.kind != JValue::kBool) {
            error(path, "expects true or false");
            return false;
        }
        out = v.boolean;
        return true;
    }
    bool str(const JValue& v, const std::string& path, std::string& out) {
        if (v.kind != JValue::kString) {
            error(path, "expects a string");
            return false;
        }
        // The limit counts bytes, not characters: 30000 characters of three UTF-8 bytes each make
        // 90000 bytes and are refused.
        if (v.text.size() > 0xFFFF) {
            error(path, "a string is at most 65535 bytes");
            return false;
        }
        if (v.text.find('\0') != std::string::npos) {
            error(path, "a string cannot hold a NUL character");
            return false;
        }
        out = v.text;
        return true;
    }
    // A name from a table, or any unsigned number.
    template <class Lookup>
    bool named(const JValue& v, const std::string& path, Lookup lookup, const char* what, uint32_t& out,
               uint32_t hi = 0xFFFFFFFFu) {
        // Only the numeric form is held to `hi`; a name gives whatever the table holds for it.
        // `what` completes the message, as in "\"x\" is not an easing".
        if (v.kind == JValue::kString) {
            const std::optional<uint32_t> n = lookup(v.text);
            if (!n) {
                error(path, quoted(v.text) + " is not " + what);
                return false;
            }
            out = *n;
            return true;
        }
        // Any kind other than a string lands here, so a boolean or an array is reported as
        // "expects a whole number".
        return u32(v, path, out, hi);
    }
    bool target(const JValue& v, const std::string& path, uint32_t& out) {
        return named(v, path, [](std::string_view s) { return targetByName(s); }, "a target (none, root, owner)", out);
    }

    bool floats(const JValue& v, const std::string& path, float* out, size_t n) {
        if (v.kind != JValue::kArray || v.items.size() != n) {
            error(path, "expects an array of " + std::to_string(n) + " numbers");
            return false;
        }
        bool ok = true;
        // f32() stands before "&& ok" so that it runs for each element and each bad one is
        // reported under its own index. The other way round, the first failure would silence the
        // rest. `out` must have room for `n` floats.
        for (size_t i = 0; i < n; ++i) ok = f32(v.items[i], item(path, i), out[i]) && ok;
        return ok;
    }

    void sequences(const JValue& v, File& file) {
        if (array(v, "sequences") == nullptr) return;
        for (size_t i = 0; i < v.items.size(); ++i) {
            const std::string path = item("sequences", i);
            const JValue& s = v.items[i];
            Sequence seq;
            // The position serves as the id unless "id" replaces it: the third sequence without
            // one gets 2.
            seq.id = static_cast<uint32_t>(i);
            if (object(s, path, {"name", "id", "duration", "chained", "callbacks", "sounds"})) {
                if (const JValue* x = required(s, path, "name")) str(*x, member(path, "name"), seq.name);
                if (const JValue* x = get(s, "id")) u32(*x, member(path, "id"), seq.id);
                if (const JValue* x = get(s, "duration")) f32(*x, member(path, "duration"), seq.duration);
                const JValue* callbacks = get(s, "callbacks");
                const JValue* sounds = get(s, "sounds");
                // One message covers both keys. The version is tested again below so that the
                // entries of a refused list are not read and do not add further messages.
                if ((callbacks != nullptr || sounds != nullptr) && version_ < 5) {
                    error(path, "\"callbacks\" and \"sounds\" need version 5");
                }
                if (callbacks != nullptr && version_ >= 5 && array(*callbacks, member(path, "callbacks"))) {
                    for (size_t k = 0; k < callbacks->items.size(); ++k) {
                        const std::string p = item(member(path, "callbacks"), k);
                        const JValue& c = callbacks->items[k];
                        CallbackKey key;
                        // An entry with a wrong shape is dropped, while one with a bad field is
                        // still added with that field's default. Either way a diagnostic is
                        // recorded, so the compile fails.
                        if (!object(c, p, {"time", "selector", "target"})) continue;
                        if (const JValue* x = required(c, p, "time")) f32(*x, member(p, "time"), key.time);
                        if (const JValue* x = required(c, p, "selector")) str(*x, member(p, "selector"), key.selector);
                        if (const JValue* x = required(c, p, "target")) target(*x, member(p, "target"), key.target);
                        seq.callbacks.push_back(key);
                    }
                }
                if (sounds != nullptr && version_ >= 5 && array(*sounds, member(path, "sounds"))) {
                    for (size_t k = 0; k < sounds->items.size(); ++k) {
                        const std::string p = item(member(path, "sounds"), k);
                        const JValue& c = sounds->items[k];
                        SoundKey key;
                        if (!object(c, p, {"time", "file", "pitch", "pan", "gain"})) continue;
                        if (const JValue* x = required(c, p, "time")) f32(*x, member(p, "time"), key.time);
                        if (const JValue* x = required(c, p, "file")) str(*x, member(p, "file"), key.file);
                        // Pitch, pan and gain are optional and keep the defaults of SoundKey when
                        // absent.
                        if (const JValue* x = get(c, "pitch")) f32(*x, member(p, "pitch"), key.pitch);
                        if (const JValue* x = get(c, "pan")) f32(*x, member(p, "pan"), key.pan);
                        if (const JValue* x = get(c, "gain")) f32(*x, member(p, "gain"), key.gain);
                        seq.sounds.push_back(key);
                    }
                }
            }
            // Added even when the entry was faulty, so that file.sequences[i] always belongs to
            // v.items[i]; the loop below relies on this index.
            file.sequences.push_back(seq);
        }
        // "chained" may name a later sequence: resolved once all are known.
        for (size_t i = 0; i < v.items.size(); ++i) {
            // An entry that is not an object was reported in the first loop and has no keys to
            // look up.
            if (v.items[i].kind != JValue::kObject) continue;
            if (const JValue* x = get(v.items[i], "chained")) {
                sequenceRef(*x, member(item("sequences", i), "chained"), file, file.sequences[i].chained);
            }
        }
    }

    // A sequence by name (the first of that name) or a signed id, -1 for none.
    void sequenceRef(const JValue& v, const std::string& path, const File& file, int32_t& out) {
        // The result is the sequence's id, not its position: with a first sequence named "idle"
        // whose id is 10, "idle" gives 10. An unknown name is reported and leaves `out` as it was.
        if (v.kind == JValue::kString) {
            for (const Sequence& s : file.sequences) {
                if (s.name == v.text) {
                    out = static_cast<int32_t>(s.id);
                    return;
                }
            }
            error(path, "no sequence is named " + quoted(v.text));
            return;
        }
        // A number is taken as given, within the signed 32-bit range, without looking for a
        // sequence that has this id.
        s32(v, path, out);
    }

    // Accepts a plain name or an object with "type" and "opt". A bare number is refused because
    // object() rejects it; an easing given by number has to be written as the object's "type".
    void easing(const JValue& v, const std::string& path, Keyframe& key) {
        if (v.kind == JValue::kString) {
            if (!named(v, path, [](std::string_view s) { return easingByName(s); }, "an easing", key.easing)) return;
            // The plain form has no place for "opt", so types 2 to 7 are refused here when linting
            // is on. With linting off they pass and key.opt keeps its default.
            if (key.easing >= 2 && key.easing <= 7 && lint_) error(path, "easing " + v.text + " needs \"opt\"");
            return;
        }
        if (!object(v, path, {"type", "opt"})) return;
        const JValue* type = required(v, path, "type");
        // Without a valid type the rule for "opt" cannot be judged, so nothing more is checked.
        if (type == nullptr ||
            !named(*type, member(path, "type"), [](std::string_view s) { return easingByName(s); }, "an easing",
                   key.easing)) {
            return;
        }
        const bool takesOpt = key.easing >= 2 && key.easing <= 7;
        const JValue* opt = get(v, "opt");
        // An "opt" on a type outside 2 to 7 is an error in both modes, whereas a missing one on
        // types 2 to 7 is an error only when linting. With type 1, giving "opt" is refused; with
        // type 2, leaving it out depends on the lint flag.
        if (opt != nullptr && !takesOpt) {
            error(path, "easing " + std::to_string(key.easing) + " takes no \"opt\"");
        } else if (opt != nullptr) {
            f32(*opt, member(path, "opt"), key.opt);
        } else if (takesOpt && lint_) {
            error(path, "easing " + std::to_string(key.easing) + " needs \"opt\"");
        }
    }

    void spriteFrame(const JValue& v, const std::string& path, StringPair& out) {
        if (!object(v, path, {"sheet", "frame", "file"})) return;
        const JValue* file = get(v, "file");
        // The two forms share one pair of strings: {"file": "a.png"} leaves the first empty and
        // stores "a.png" as the second, while a sheet and a frame fill first and second in that
        // order. Mixing the forms is refused, since the second string cannot hold both names.
        if (file != nullptr) {
            if (get(v, "sheet") != nullptr || get(v, "frame") != nullptr) {
                error(path, "give either \"file\" or \"sheet\" and \"frame\"");
                return;
            }
            out.first.clear();
            str(*file, member(path, "file"), out.second);
            return;
        }
        if (const JValue* x = required(v, path, "sheet")) str(*x, member(path, "sheet"), out.first);
        if (const JValue* x = required(v, path, "frame")) str(*x, member(path, "frame"), out.second);
    }

    // A value of the given layout; `type` tells the sprite frame from the animation pair.
    void value(const JValue& v, const std::string& path, uint32_t type, size_t layout, Value& out) {
        // makeValue() picks the variant's alternative from the layout, and the visitor then reads
        // the JSON shape that this alternative calls for. Because the alternative is set first,
        // `out` has the right layout even when the JSON value is refused.
        out = makeValue(layout);
        std::visit(
            [&](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, NoValue>) {
                    if (v.kind != JValue::kNull) error(path, "type " + std::to_string(type) + " carries no value");
                } else if constexpr (std::is_same_v<T, FloatValue> || std::is_same_v<T, FloatUnit>) {
                    f32(v, path, x.v);
                } else if constexpr (std::is_same_v<T, FloatPair> || std::is_same_v<T, FloatPairUnit>) {
                    // Read into a temporary so that x and y change together or not at all. The
                    // unit of a FloatPairUnit is not read here; property() adds it afterwards.
                    float xy[2] = {0, 0};
                    if (floats(v, path, xy, 2)) {
                        x.x = xy[0];
                        x.y = xy[1];
                    }
                } else if constexpr (std::is_same_v<T, IntValue>) {
                    s32(v, path, x.v);
                } else if constexpr (std::is_same_v<T, BoolValue>) {
                    boolean(v, path, x.v);
                } else if constexpr (std::is_same_v<T, ByteValue>) {
                    // Read at 32 bits with a limit of 255 and narrowed only after that check, so
                    // 256 is reported and does not wrap to 0.
                    uint32_t b = 0;
                    if (u32(v, path, b, 255)) x.v = static_cast<uint8_t>(b);
                } else if constexpr (std::is_same_v<T, StringValue>) {
                    str(v, path, x.v);
                } else if constexpr (std::is_same_v<T, StringPair>) {
                    if (type == kSpriteFrame) {
                        spriteFrame(v, path, x);
                    } else if (object(v, path, {"file", "name"})) {
                        if (const JValue* f = required(v, path, "file")) str(*f, member(path, "file"), x.first);
                        if (const JValue* n = required(v, path, "name")) str(*n, member(path, "name"), x.second);
                    }
                } else if constexpr (std::is_same_v<T, Color3>) {
                    if (v.kind != JValue::kArray || v.items.size() != 3) {
                        error(path, "expects [r, g, b]");
                        // Leaves only the visitor; the colour keeps the value makeValue() gave it.
                        return;
                    }
                    uint32_t c[3] = {0, 0, 0};
                    // Each channel is read whether or not the one before it was good. [255, 300,
                    // 0] gives one error, at index 1, and that channel stays 0.
                    for (size_t i = 0; i < 3; ++i) u32(v.items[i], item(path, i), c[i], 255);
                    x = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
                } else if constexpr (std::is_same_v<T, Color4FVar>) {
                    if (!object(v, path, {"color", "variance"})) return;
                    // One array holds both halves: elements 0 to 3 are the colour and 4 to 7 the
                    // variance.
                    if (const JValue* c = required(v, path, "color")) floats(*c, member(path, "color"), x.c, 4);
                    if (const JValue* c = required(v, path, "variance")) floats(*c, member(path, "variance"), x.c + 4, 4);
                } else if constexpr (std::is_same_v<T, BoolPair>) {
                    if (v.kind != JValue::kArray || v.items.size() != 2) {
                        error(path, "expects [x, y] of true or false");
                        return;
                    }
                    boolean(v.items[0], item(path, 0), x.x);
                    boolean(v.items[1], item(path, 1), x.y);
                } else if constexpr (std::is_same_v<T, UIntPair>) {
                    if (v.kind != JValue::kArray || v.items.size() != 2) {
                        error(path, "expects [source, destination]");
                        return;
                    }
                    // Each factor may be a name from the table or a plain number, and both are
                    // read even if the first is bad.
                    auto blend = [](std::string_view s) { return blendByName(s); };
                    named(v.items[0], item(path, 0), blend, "a GL blend factor", x.first);
                    named(v.items[1], item(path, 1), blend, "a GL blend factor", x.second);
                } else if constexpr (std::is_same_v<T, BlockValue>) {
                    if (!object(v, path, {"selector", "target"})) return;
                    if (const JValue* s = required(v, path, "selector")) str(*s, member(path, "selector"), x.selector);
                    if (const JValue* t = required(v, path, "target")) target(*t, member(path, "target"), x.target);
                } else if constexpr (std::is_same_v<T, ControlBlockValue>) {
                    if (!object(v, path, {"selector", "target", "events"})) return;
                    if (const JValue* s = required(v, path, "selector")) str(*s, member(path, "selector"), x.selector);
                    if (const JValue* t = required(v, path, "target")) target(*t, member(path, "target"), x.target);
                    if (const JValue* e = required(v, path, "events")) events(*e, member(path, "events"), x.events);
                }
            },
            out);
    }

    void events(const JValue& v, const std::string& path, uint32_t& out) {
        // Anything that is not an array is read as the finished bit mask.
        if (v.kind != JValue::kArray) {
            u32(v, path, out);
            return;
        }
        // Names are combined by OR: two events with bits 1 and 4 give 5, a repeated name changes
        // nothing, and an empty array gives 0.
        out = 0;
        for (size_t i = 0; i < v.items.size(); ++i) {
            uint32_t bit = 0;
            // Needed because named() would accept a number here; inside a list only names are
            // allowed.
            if (v.items[i].kind != JValue::kString) {
                error(item(path, i), "expects an event name");
                continue;
            }
            if (named(v.items[i], item(path, i), [](std::string_view s) { return eventByName(s); }, "an event", bit)) {
                out |= bit;
            }
        }
    }

    // The checks run in dependency order: the name is needed for messages and for finding the
    // type, and the type decides which keys are allowed and how the value is laid out. This is why
    // object() comes late here, with only the kind of the JSON value tested first.
    void property(const JValue& v, const std::string& at, const Node& node, Property& p) {
        if (v.kind != JValue::kObject) {
            error(at, "expects an object");
            return;
        }
        const JValue* name = required(v, at, "name");
        if (name == nullptr || !str(*name, member(at, "name"), p.name)) return;
        // From here on messages carry the name as well, as in "root.props[0] (\"position\")",
        // which is easier to find than an index.
        const std::string path = at + " (" + quoted(p.name) + ")";
        const JValue* type = get(v, "type");
        if (type != nullptr) {
            if (!named(*type, member(path, "type"), [](std::string_view s) { return typeByName(s); }, "a property type",
                       p.type, kLastPropType)) {
                return;
            }
        } else {
            // With no explicit type, the type comes from the loader chain of the node's class and
            // base, so node() must have read both before. No match means a custom property and
            // several mean an ambiguous one; both need "type" in the JSON. Exactly one match is
            // used.
            const std::vector<uint32_t> types = chainTypes(loaderChain(node.cls, node.base), p.name);
            if (types.empty()) {
                error(path, node.cls + " has no property " + quoted(p.name) +
                                "; a custom property needs an explicit type");
                return;
            }
            if (types.size() > 1) {
                std::string list;
                for (uint32_t t : types) list += (list.empty() ? "" : ", ") + std::string(typeName(t));
                error(path, node.cls + " knows " + quoted(p.name) + " as " + list + "; give its \"type\"");
                return;
            }
            p.type = types[0];
        }
        const std::string_view unit = unitKey(p.type);
        // Only some types have a unit key. For the others "name" is passed a second time, which
        // fills the slot in the list without allowing anything new.
        if (!object(v, path, {"name", "type", "value", "platform", unit.empty() ? "name" : unit})) return;
        uint32_t platform = 0;
        if (const JValue* x = get(v, "platform")) u32(*x, member(path, "platform"), platform, 255);
        p.platform = static_cast<uint8_t>(platform);
        const JValue* val = required(v, path, "value");
        if (val != nullptr) value(*val, member(path, "value"), p.type, propertyLayout(p.type), p.value);
        if (!unit.empty()) {
            // An absent or refused unit leaves 0.
            uint32_t u = 0;
            if (const JValue* x = get(v, unit)) {
                const uint32_t type = p.type;
                named(*x, member(path, std::string(unit).c_str()),
                      [type](std::string_view s) { return unitByName(type, s); }, "a unit of this type", u);
            }
            // At most one of these two matches, as the variant holds one alternative at a time;
            // get_if gives null for the other and nothing is written.
            if (auto* pu = std::get_if<FloatPairUnit>(&p.value)) pu->unit = u;
            if (auto* fu = std::get_if<FloatUnit>(&p.value)) fu->unit = u;
        }
    }

    void properties(const JValue* v, const std::string& path, const Node& node, std::vector<Property>& out) {
        // An absent list is allowed and leaves `out` empty.
        if (v == nullptr || array(*v, path) == nullptr) return;
        for (size_t i = 0; i < v->items.size(); ++i) {
            Property p;
            property(v->items[i], item(path, i), node, p);
            out.push_back(std::move(p));
        }
    }

    // Relies on run() having finished the sequences, since names are looked up in file_.
    void timelines(const JValue* v, const std::string& path, Node& node) {
        if (v == nullptr || array(*v, path) == nullptr) return;
        for (size_t i = 0; i < v->items.size(); ++i) {
            const std::string tp = item(path, i);
            const JValue& t = v->items[i];
            Timeline timeline;
            if (!object(t, tp, {"sequence", "properties"})) continue;
            if (const JValue* s = required(t, tp, "sequence")) {
                if (s->kind == JValue::kString) {
                    // The id starts at -1 and keeps that value when the name is unknown. The cast
                    // then stores 0xFFFFFFFF, but sequenceRef() has already recorded the error.
                    int32_t id = -1;
                    sequenceRef(*s, member(tp, "sequence"), *file_, id);
                    timeline.sequenceId = static_cast<uint32_t>(id);
                } else {
                    u32(*s, member(tp, "sequence"), timeline.sequenceId);
                }
            }
            const JValue* props = get(t, "properties");
            // A timeline without "properties" is valid and is kept with an empty list.
            if (props != nullptr && array(*props, member(tp, "properties")) != nullptr) {
                for (size_t j = 0; j < props->items.size(); ++j) {
                    timeline.properties.push_back(animated(props->items[j], item(member(tp, "properties"), j)));
                }
            }
            node.timelines.push_back(std::move(timeline));
        }
    }

    // Returns the property by value at whatever stage it has reached. An early return hands back a
    // partly filled one, and the caller adds it regardless; where a fault caused the return, its
    // diagnostic makes the compile fail.
    AnimatedProperty animated(const JValue& v, const std::string& at) {
        AnimatedProperty p;
        if (!object(v, at, {"name", "type", "keyframes"})) return p;
        const JValue* name = required(v, at, "name");
        if (name == nullptr || !str(*name, member(at, "name"), p.name)) return p;
        const std::string path = at + " (" + quoted(p.name) + ")";
        if (const JValue* type = get(v, "type")) {
            if (!named(*type, member(path, "type"), [](std::string_view s) { return typeByName(s); }, "a property type",
                       p.type)) {
                return p;
            }
        } else if (const std::optional<uint32_t> implied = animatableType(p.name)) {
            p.type = *implied;
        } else {
            error(path, quoted(p.name) + " is not animatable; give its \"type\"");
            return p;
        }
        const JValue* keys = get(v, "keyframes");
        // Missing "keyframes" is not an error and gives a property without any.
        if (keys == nullptr || array(*keys, member(path, "keyframes")) == nullptr) return p;
        // Keyframes take their layout from keyframeLayout(), static properties from
        // propertyLayout(), so a type has to be handled in both lookups.
        const size_t layout = keyframeLayout(p.type);
        for (size_t k = 0; k < keys->items.size(); ++k) {
            const std::string kp = item(member(path, "keyframes"), k);
            const JValue& kv = keys->items[k];
            Keyframe key;
            // Set before anything is read, so a keyframe with a missing or refused value still
            // holds the alternative its type calls for.
            key.value = makeValue(layout);
            if (object(kv, kp, {"time", "easing", "value"})) {
                if (const JValue* x = required(kv, kp, "time")) f32(*x, member(kp, "time"), key.time);
                if (const JValue* x = get(kv, "easing")) easing(*x, member(kp, "easing"), key);
                const JValue* val = get(kv, "value");
                if (val != nullptr) {
                    value(*val, member(kp, "value"), p.type, layout, key.value);
                } else if (layout != variantIndex<NoValue>()) {
                    error(kp, "\"value\" is missing");
                }
            }
            p.keyframes.push_back(std::move(key));
        }
        return p;
    }

    void node(const JValue& v, const std::string& path, int depth, Node& n) {
        // Checked before anything else, so that the recursion is bounded however deep the input
        // nests its children.
        if (depth > kMaxNodeDepth) {
            error(path, "more than 256 node levels");
            return;
        }
        // The count covers the whole tree, not one branch. Only the first node past the limit is
        // reported, when the counter equals the limit plus one; later ones return silently.
        if (++nodes_ > kMaxNodeCount) {
            if (nodes_ == kMaxNodeCount + 1) error(path, "more than 100000 nodes");
            return;
        }
        if (!object(v, path, {"class", "base", "member", "controller", "animations", "props", "extraProps", "children"})) {
            return;
        }
        // Class and base come before the property lists because property() derives missing types
        // from them.
        if (const JValue* x = required(v, path, "class")) str(*x, member(path, "class"), n.cls);
        if (const JValue* x = get(v, "base")) str(*x, member(path, "base"), n.base);
        if (const JValue* m = get(v, "member")) {
            const std::string mp = member(path, "member");
            if (object(*m, mp, {"name", "target"})) {
                if (const JValue* x = required(*m, mp, "name")) str(*x, member(mp, "name"), n.member);
                if (const JValue* x = required(*m, mp, "target")) {
                    uint32_t kind = 0;
                    // Other names, "none" among them, are refused before target() sees them, so
                    // that the message lists what a member may use.
                    if (x->kind == JValue::kString && x->text != "root" && x->text != "owner") {
                        error(member(mp, "target"), "expects \"root\", \"owner\" or a number of at least 1");
                    } else if (target(*x, member(mp, "target"), kind)) {
                        // The number 0 passes target() as a valid unsigned number and has to be
                        // refused separately.
                        if (kind == 0) {
                            error(member(mp, "target"), "expects \"root\", \"owner\" or a number of at least 1");
                        }
                        n.memberKind = kind;
                    }
                }
            }
        }
        if (const JValue* x = get(v, "controller")) {
            // Depends on the flag run() copied from the document, which is why "deferredBinding"
            // is read before the tree. A refused controller is not stored.
            if (!deferred_) {
                error(member(path, "controller"), "a controller needs \"deferredBinding\": true");
            } else {
                str(*x, member(path, "controller"), n.controller);
            }
        }
        timelines(get(v, "animations"), member(path, "animations"), n);
        properties(get(v, "props"), member(path, "props"), n, n.props);
        properties(get(v, "extraProps"), member(path, "extraProps"), n, n.extraProps);
        if (const JValue* children = get(v, "children")) {
            if (array(*children, member(path, "children")) == nullptr) return;
            for (size_t i = 0; i < children->items.size(); ++i) {
                // The child is created first and filled in place. The reference to it stays valid
                // during the call, because the recursion adds to the child's own list and not to
                // this one.
                n.children.emplace_back();
                node(children->items[i], item(member(path, "children"), i), depth + 1, n.children.back());
                // Once a limit is passed, each further sibling would fail in the same way. A node
                // on the last allowed level with 50 children therefore gives one depth message
                // instead of 50.
                if (nodes_ > kMaxNodeCount || depth + 1 > kMaxNodeDepth) return;
            }
        }
    }

    // Must be the same File that run() fills, or timelines would search for their sequence names
    // in another document.
    const File* file_;
    std::vector<Diagnostic>& diagnostics_;
    // Within this class it affects only the checks for a missing "opt" on easings.
    bool lint_;
    bool deferred_ = false;
    uint32_t version_ = 5;
    // Nodes visited so far in the whole tree, compared with kMaxNodeCount.
    size_t nodes_ = 0;
};

}  // namespace

bool fromJson(std::string_view text, File& file, std::vector<Diagnostic>& diagnostics, bool lintOn) {
    // The previous content is dropped at once, so after a failure the caller has either an empty
    // or a partly filled File, not its old one.
    file = File();
    // The list may already hold entries from the caller; only growth counts as failure. With 2
    // entries on arrival, 2 at the end mean success and 3 mean failure.
    const size_t before = diagnostics.size();
    JValue doc;
    std::string error;
    if (!parseJson(text, doc, error)) {
        // A syntax error ends the work with this single message, since there is no tree to walk.
        diagnostics.push_back({"", error});
        return false;
    }
    Compiler compiler(diagnostics, lintOn, file);
    compiler.run(doc, file);
    // The lint pass runs only on a document that compiled without a diagnostic, so it does not see
    // half-filled data. What it adds also counts as failure in the line below.
    if (diagnostics.size() == before && lintOn) lint(file, diagnostics);
    return diagnostics.size() == before;
}

}  // namespace ccbi
