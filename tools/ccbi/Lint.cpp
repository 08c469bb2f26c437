// The lint of the scene compiler: what the game's reader would log or drop, caught when the
// file is compiled.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/support/ResourceName.h"
#include "tools/ccbi/LoaderTable.h"
#include "tools/ccbi/Names.h"
#include "tools/ccbi/SceneJson.h"

namespace ccbi {
namespace {

std::string lintQuoted(const std::string& s) { return "\"" + s + "\""; }

// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Walks the sequences and then the node tree, appending a path and a message for each finding. A
// finding never ends the walk, so one run gathers them all, and later checks must cope with data
// that an earlier one has already reported.
class Linter {
public:
    Linter(const File& file, std::vector<Diagnostic>& diagnostics) : file_(file), diagnostics_(diagnostics) {}

    void run() {
        if (file_.deferred) error("deferredBinding", "deferred binding is not used by the game; leave it false");
        sequences();
        node(file_.root, "root", true);
    }

private:
    void error(const std::string& path, const std::string& message) { diagnostics_.push_back({path, message}); }

    // Returns the first sequence with the id, or null. The 64-bit parameter holds the whole
    // uint32_t range as well as negative values, so an id never wraps into a false match.
    const Sequence* sequence(int64_t id) const {
        for (const Sequence& s : file_.sequences) {
            if (s.id == id) return &s;
        }
        return nullptr;
    }

    // An empty name is passed on like any other, so callers for which empty means "no resource"
    // must test for that first. `what` opens the message, as in "the sound file".
    void resource(const std::string& path, const std::string& name, const char* what) {
        if (!engine::isSafeResourceName(name)) {
            error(path,
                  what + std::string(" ") + lintQuoted(name) +
                      " must be a relative name inside the resources (no leading \"/\", \"..\" or \"\\\")");
        }
    }

    void bindingTarget(const std::string& path, uint32_t target) {
        if (target != kTargetRoot && target != kTargetOwner) error(path, "the target must be \"root\" or \"owner\"");
    }

    void sequences() {
        std::set<std::string> names;
        std::set<uint32_t> ids;
        for (size_t i = 0; i < file_.sequences.size(); ++i) {
            const Sequence& s = file_.sequences[i];
            const std::string path = "sequences[" + std::to_string(i) + "]";
            // insert reports false for a name already in the set, so the first holder passes and
            // each later one is reported: with names a, b, a only sequences[2] is.
            if (!names.insert(s.name).second) error(path, "another sequence is named " + lintQuoted(s.name));
            if (!ids.insert(s.id).second) error(path, "another sequence has id " + std::to_string(s.id));
            // -1 stands for no chained sequence. The search covers the whole list, so a sequence
            // may chain to one that comes later.
            if (s.chained != -1 && sequence(s.chained) == nullptr) {
                error(path + ".chained", "no sequence has id " + std::to_string(s.chained));
            }
            for (size_t k = 0; k < s.callbacks.size(); ++k) {
                const std::string cp = path + ".callbacks[" + std::to_string(k) + "]";
                if (s.callbacks[k].selector.empty()) error(cp, "a callback needs a selector");
                bindingTarget(cp, s.callbacks[k].target);
            }
            for (size_t k = 0; k < s.sounds.size(); ++k) {
                resource(path + ".sounds[" + std::to_string(k) + "]", s.sounds[k].file, "the sound file");
            }
        }
        // autoPlay follows the same rule as chained: -1 for none, otherwise the id of a listed
        // sequence.
        if (file_.autoPlay != -1 && sequence(file_.autoPlay) == nullptr) {
            error("autoPlay", "no sequence has id " + std::to_string(file_.autoPlay));
        }
    }

    // Serves both plain properties and keyframes. The stored alternative is tested before the type
    // because several types share one alternative, and the type then decides which string is a
    // resource name. Values of other alternatives pass unchecked.
    void value(const std::string& path, uint32_t type, const Value& v) {
        if (const auto* x = std::get_if<StringPair>(&v)) {
            // With a sheet given, only the sheet is a file and the second string is left alone;
            // without one, the second string is itself the image file. So ("ui.plist", "a.png")
            // checks "ui.plist", ("", "a.png") checks "a.png", and two empty strings pass.
            if (type == kSpriteFrame) {
                if (!x->first.empty()) {
                    resource(path, x->first, "the sprite sheet");
                } else if (!x->second.empty()) {
                    resource(path, x->second, "the image file");
                }
            } else if (type == kAnimation && !x->first.empty()) {
                resource(path, x->first, "the animation file");
            }
        } else if (const auto* x = std::get_if<StringValue>(&v)) {
            // A scene file name is checked even when empty, while a texture or a bitmap font may
            // be left empty.
            if (type == kCCBFile) {
                resource(path, x->v, "the scene file");
            } else if ((type == kTexture || type == kFntFile) && !x->v.empty()) {
                resource(path, x->v, type == kTexture ? "the texture" : "the font file");
            } else if (type == kFontTTF && (x->v.find('/') != std::string::npos || endsWith(x->v, ".ttf"))) {
                resource(path, x->v, "the font file");
            }
        } else if (const auto* x = std::get_if<BlockValue>(&v)) {
            if (x->selector.empty()) error(path, "a block needs a selector");
            bindingTarget(path, x->target);
        } else if (const auto* x = std::get_if<ControlBlockValue>(&v)) {
            if (x->selector.empty()) error(path, "a block needs a selector");
            bindingTarget(path, x->target);
            if (x->events < 1 || x->events > 511) error(path, "control events must lie within 1 to 511");
        }
    }

    std::string display(const Node& n) const { return n.cls; }

    // `key` names the property list in the reported path. Turning checkNames off skips only the
    // match against the loader table; the values are still checked.
    void properties(const Node& n, const std::string& path, const char* key, const std::vector<Property>& props,
                    bool checkNames) {
        const std::vector<std::string_view> chain = loaderChain(n.cls, n.base);
        for (size_t i = 0; i < props.size(); ++i) {
            const Property& p = props[i];
            const std::string pp =
                path + "." + key + "[" + std::to_string(i) + "] (" + lintQuoted(p.name) + ")";
            value(pp, p.type, p.value);
            if (!checkNames) continue;
            // A name can have more than one type along the chain, and a match with one is enough.
            // For CCScrollView, "scale" gives kFloat from its own loader and kScaleLock from
            // CCNodeLoader, so both pass and another type is reported with both names joined by
            // "or".
            const std::vector<uint32_t> types = chainTypes(chain, p.name);
            if (std::find(types.begin(), types.end(), p.type) != types.end()) continue;
            if (!types.empty()) {
                std::string list;
                for (uint32_t t : types) list += (list.empty() ? "" : " or ") + std::string(typeName(t));
                error(pp, display(n) + " property " + lintQuoted(p.name) + " is " + list + ", not " +
                              std::string(typeName(p.type)));
            } else if (!isCustomType(p.type)) {
                // Reached only when no loader in the chain knows the name. A Float with an unknown
                // name is accepted as a custom property and raises nothing.
                error(pp, display(n) + " has no property " + lintQuoted(p.name) +
                              "; a custom property is Float, Integer, "
                              "Check or String, not " +
                              std::string(typeName(p.type)));
            }
        }
    }

    // Setters of the controls that undo earlier ones: an empty nine-slice sprite drops colour,
    // opacity, preferred size and insets, and a new title font makes a new label at size 12.
    void controlOrder(const Node& n, const std::string& path) {
        // A game class is held to the order rules of its standard base. If the base is not
        // standard either, neither branch below applies.
        const std::string& cls = isStandardClass(n.cls) ? n.cls : n.base;
        // Gives the index as a signed long so that -1 can mean absent; the comparison with a
        // size_t index therefore needs the cast.
        auto firstIndex = [&](const std::string& name) {
            for (size_t i = 0; i < n.props.size(); ++i) {
                if (n.props[i].name == name) return static_cast<long>(i);
            }
            return -1L;
        };
        auto at = [&](size_t i) {
            return path + ".props[" + std::to_string(i) + "] (" + lintQuoted(n.props[i].name) + ")";
        };
        if (cls == "CCScale9Sprite") {
            static const std::set<std::string> needFrame = {"color",    "opacity",    "preferedSize", "insetLeft",
                                                            "insetTop", "insetRight", "insetBottom"};
            const long frame = firstIndex("spriteFrame");
            for (size_t i = 0; i < n.props.size(); ++i) {
                // A property passes if it is not in the set or follows the first "spriteFrame".
                // With color, spriteFrame, opacity in that order only color is reported; with no
                // "spriteFrame" at all, each listed property is.
                if (needFrame.count(n.props[i].name) == 0 || (frame >= 0 && static_cast<long>(i) > frame)) continue;
                error(at(i), display(n) + " property " + lintQuoted(n.props[i].name) +
                                 " must come after \"spriteFrame\" (an empty nine-slice sprite drops it)");
            }
            insetsFit(n, path);
        } else if (cls == "CCControlButton") {
            for (size_t i = 0; i < n.props.size(); ++i) {
                const std::string& name = n.props[i].name;
                // rfind with position 0 can match only at the start, which makes it a prefix test.
                // The rest of the name is carried over, so "titleTTFSize|2" is paired with
                // "titleTTF|2" and not with the font of another suffix.
                if (name.rfind("titleTTFSize|", 0) != 0) continue;
                const std::string font = "titleTTF|" + name.substr(std::string("titleTTFSize|").size());
                // Only fonts after the size matter: one set earlier, or not at all, cannot replace
                // the label that got the size. The break keeps it to one report per size.
                for (size_t j = i + 1; j < n.props.size(); ++j) {
                    if (n.props[j].name != font) continue;
                    error(at(i), display(n) + " property " + lintQuoted(name) + " must come after " +
                                     lintQuoted(font) + " (a new title font makes a new label at size 12)");
                    break;
                }
            }
        }
    }

    // A nine-slice sprite drawn at a preferred size its insets fill or overrun has no middle
    // left: the edges meet or cross and the picture's borders smear across the plate.  Only a
    // size in points is checked (the other size types depend on the parent).
    void insetsFit(const Node& n, const std::string& path) {
        const FloatPairUnit* size = nullptr;
        float inset[4] = {0, 0, 0, 0};  // left, top, right, bottom
        static const char* const kInsets[4] = {"insetLeft", "insetTop", "insetRight", "insetBottom"};
        // If a name is repeated, the last "preferedSize" and the last inset holding a FloatValue
        // count. Insets that are not given stay 0, and size stays null when the property is absent
        // or holds another alternative, which skips the check.
        for (const Property& p : n.props) {
            if (p.name == "preferedSize") size = std::get_if<FloatPairUnit>(&p.value);
            for (int k = 0; k < 4; ++k) {
                if (p.name != kInsets[k]) continue;
                if (const auto* f = std::get_if<FloatValue>(&p.value)) inset[k] = f->v;
            }
        }
        if (size == nullptr || size->unit != 0) return;
        // std::to_string writes six decimals, so the trailing zeros and a bare point are cut:
        // 12.500000 becomes 12.5 and 40.000000 becomes 40. The point stops the trimming before it
        // reaches the zeros of the whole part.
        auto fmt = [](float v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        // An exact fill counts as no middle: insets of 20 and 20 are reported at width 40 and pass
        // at 41. Width and height are tested apart, so one node can get both messages.
        if (inset[0] + inset[2] >= size->x) {
            error(path, display(n) + " insets left " + fmt(inset[0]) + " and right " + fmt(inset[2]) +
                            " leave no middle in the preferred width " + fmt(size->x));
        }
        if (inset[1] + inset[3] >= size->y) {
            error(path, display(n) + " insets top " + fmt(inset[1]) + " and bottom " + fmt(inset[3]) +
                            " leave no middle in the preferred height " + fmt(size->y));
        }
    }

    // Checks each animated property against three things: the sequence its timeline names, the
    // type its name implies, and the node's own property list.
    void timelines(const Node& n, const std::string& path) {
        for (size_t i = 0; i < n.timelines.size(); ++i) {
            const Timeline& t = n.timelines[i];
            const std::string tp = path + ".animations[" + std::to_string(i) + "]";
            const Sequence* seq = sequence(t.sequenceId);
            if (seq == nullptr) error(tp, "no sequence has id " + std::to_string(t.sequenceId));
            for (size_t j = 0; j < t.properties.size(); ++j) {
                const AnimatedProperty& p = t.properties[j];
                const std::string pp =
                    tp + ".properties[" + std::to_string(j) + "] (" + lintQuoted(p.name) + ")";
                // An empty result means the name cannot be animated. It is tested before the
                // dereference, and a type other than the implied one is reported in the same way.
                const std::optional<uint32_t> implied = animatableType(p.name);
                if (!implied || *implied != p.type) {
                    error(pp,
                          lintQuoted(p.name) + " of type " + std::to_string(p.type) + " cannot be animated");
                }
                const bool hasBase = std::any_of(n.props.begin(), n.props.end(),
                                                 [&](const Property& b) { return b.name == p.name; });
                if (!hasBase) error(pp, "the node has no property " + lintQuoted(p.name) + " to start from");
                // Starts afresh for each property, so keyframes are ordered within one property
                // and not across the timeline.
                float last = 0;
                for (size_t k = 0; k < p.keyframes.size(); ++k) {
                    const Keyframe& key = p.keyframes[k];
                    const std::string kp = pp + ".keyframes[" + std::to_string(k) + "]";
                    // With an unknown sequence the allowed range shrinks to 0, so a keyframe at
                    // 0.5 is reported in addition to the missing sequence.
                    const float end = seq != nullptr ? seq->duration : 0;
                    // The conditions are written as negated ranges because a comparison with NaN
                    // is false, so a NaN time is reported too. Equal times pass: 0, 0.5, 0.5 is
                    // accepted, while in 0, 0.5, 0.3 the third is reported.
                    if (!(key.time >= 0 && key.time <= end) || (k > 0 && !(key.time >= last))) {
                        error(kp, "keyframe times must not decrease and must lie within 0 to the sequence's duration");
                    }
                    last = key.time;
                    value(kp, p.type, key.value);
                }
            }
        }
    }

    // Checks one node and then its children, depth first. The path grows on the way down, for
    // example root.children[0].children[2], so a message points to its node.
    void node(const Node& n, const std::string& path, bool isRoot) {
        // A standard class must leave "base" empty; any other class must name a standard one
        // there. The later property checks rely on this pair to find the loader chain.
        if (isStandardClass(n.cls)) {
            if (!n.base.empty())
                error(path, lintQuoted(n.cls) + " is a standard class; \"base\" is for game classes only");
        } else if (n.base.empty()) {
            error(
                path,
                lintQuoted(n.cls) +
                    " is not a standard class; name the standard class its loader derives from in \"base\"");
        } else if (!isStandardClass(n.base)) {
            error(path, "\"base\" " + lintQuoted(n.base) + " is not a standard class");
        }
        if (n.cls == "CCBFile") {
            // Counting catches both a missing "ccbFile" and a repeated one.
            const auto count = std::count_if(n.props.begin(), n.props.end(),
                                             [](const Property& p) { return p.name == "ccbFile"; });
            if (count != 1) error(path, "a CCBFile node needs exactly one \"ccbFile\" property");
        } else if (!isRoot && !n.extraProps.empty()) {
            error(path, "\"extraProps\" belong on a file's root or on a CCBFile node");
        }
        timelines(n, path);
        properties(n, path, "props", n.props, true);
        controlOrder(n, path);
        // A placed file's overrides are checked against the placed file, not here.
        properties(n, path, "extraProps", n.extraProps, n.cls != "CCBFile");
        // Children are passed as non-root, so below the root only CCBFile nodes may carry
        // "extraProps".
        for (size_t i = 0; i < n.children.size(); ++i) {
            node(n.children[i], path + ".children[" + std::to_string(i) + "]", false);
        }
    }

    // Both members are references: the linter copies nothing, and the file and the list must
    // outlive it.
    const File& file_;
    std::vector<Diagnostic>& diagnostics_;
};

}  // namespace

// Findings are added to what the list already holds; it is not cleared, so a caller that reuses a
// list must tell old entries from new ones.
void lint(const File& file, std::vector<Diagnostic>& diagnostics) {
    Linter linter(file, diagnostics);
    linter.run();
}

}  // namespace ccbi
