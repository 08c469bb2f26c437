// The references and bindings of a scene file, in stream order: what `ccbc --list` prints
// so that the game's screens and assets can be checked against their files.
#include <algorithm>

#include "tools/ccbi/LoaderTable.h"
#include "tools/ccbi/Names.h"
#include "tools/ccbi/SceneJson.h"

namespace ccbi {
namespace {

// A target without a name is printed as its number, so 3 becomes "3" and the output line keeps its
// field.
std::string targetText(uint32_t target) {
    const std::string_view name = targetName(target);
    return name.empty() ? std::to_string(target) : std::string(name);
}

// The name the reader opens for a sub-file: the extension replaced by ".ccbi".
std::string subFileName(const std::string& name) {
    // Only the text after the last dot is replaced: "menu.ccb" gives "menu.ccbi" and "menu.v2.ccb"
    // gives "menu.v2.ccbi". A name without a dot just gains the extension.
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".ccbi";
}

// Tells a font file from a plain font name: "fonts/Title" and "Title.ttf" count as files, "Arial"
// does not. The suffix test is case-sensitive.
bool namesFontFile(const std::string& s) {
    return s.find('/') != std::string::npos || (s.size() >= 4 && s.compare(s.size() - 4, 4, ".ttf") == 0);
}

// Builds the text lines of references(), bindings included. It walks the document in the order
// Writer.cpp writes it, which is what makes the output stream order.
class Lister {
public:
    explicit Lister(std::vector<std::string>& out) : out_(out) {}

    // Each sequence gives its callbacks before its sounds, and the node tree comes last. Callbacks
    // without a target and sounds without a file bind nothing and are left out.
    void file(const File& f) {
        for (const Sequence& s : f.sequences) {
            for (const CallbackKey& k : s.callbacks) {
                if (k.target != kTargetNone) out_.push_back("callfunc-selector " + targetText(k.target) + " " + k.selector);
            }
            for (const SoundKey& k : s.sounds) {
                if (!k.file.empty()) out_.push_back("sound " + k.file);
            }
        }
        node(f.root, true);
    }

private:
    // With a sheet, only the sheet is listed, since the second string is then a frame inside it;
    // without one, the second string is itself the image.
    void spriteFrame(const StringPair& v) {
        if (!v.first.empty()) {
            out_.push_back("sheet " + v.first);
        } else if (!v.second.empty()) {
            out_.push_back("image " + v.second);
        }
    }

    // The value's variant alternative picks the branch, and the type then settles what a shared
    // alternative means: a StringPair is a sprite frame or an animation, a StringValue may be a
    // file or ordinary text.
    void property(const Node& n, bool isRoot, const std::vector<std::string_view>& chain, const Property& p) {
        if (const auto* v = std::get_if<StringPair>(&p.value)) {
            if (p.type == kSpriteFrame) {
                spriteFrame(*v);
            } else if (!v->first.empty()) {
                out_.push_back("animation " + v->first);
            }
        } else if (const auto* v = std::get_if<StringValue>(&p.value)) {
            if (p.type == kCCBFile && !v->v.empty()) out_.push_back("subfile " + subFileName(v->v));
            if (p.type == kTexture && !v->v.empty()) out_.push_back("image " + v->v);
            if (p.type == kFntFile && !v->v.empty()) out_.push_back("fnt " + v->v);
            if (p.type == kFontTTF && namesFontFile(v->v)) out_.push_back("font " + v->v);
        } else if (const auto* v = std::get_if<BlockValue>(&p.value)) {
            if (v->target != kTargetNone) out_.push_back("menu-selector " + targetText(v->target) + " " + v->selector);
        } else if (const auto* v = std::get_if<ControlBlockValue>(&p.value)) {
            if (v->target != kTargetNone) {
                out_.push_back("control-selector " + targetText(v->target) + " " + v->selector + " " +
                               std::to_string(v->events));
            }
        }
        // Both name and type have to match the loaders. A name they handle only under another type
        // is still listed as a custom property.
        if (isCustomType(p.type)) {
            const std::vector<uint32_t> types = chainTypes(chain, p.name);
            if (std::find(types.begin(), types.end(), p.type) == types.end()) {
                out_.push_back("custom-property " + (isRoot ? std::string("root") : n.cls) + " " + p.name + " " +
                               std::string(typeName(p.type)));
            }
        }
    }

    // Emits the node's own lines before its children's: member, animated sprite frames, then
    // properties.
    void node(const Node& n, bool isRoot) {
        if (n.memberKind != 0) out_.push_back("member " + targetText(n.memberKind) + " " + n.member + " " + n.cls);
        for (const Timeline& t : n.timelines) {
            for (const AnimatedProperty& p : t.properties) {
                for (const Keyframe& k : p.keyframes) {
                    if (const auto* v = std::get_if<StringPair>(&k.value)) spriteFrame(*v);
                }
            }
        }
        // Computed once per node, because it depends on the class and base alone, and shared by
        // both property lists.
        const std::vector<std::string_view> chain = loaderChain(n.cls, n.base);
        for (const Property& p : n.props) property(n, isRoot, chain, p);
        for (const Property& p : n.extraProps) property(n, isRoot, chain, p);
        for (const Node& child : n.children) node(child, false);
    }

    std::vector<std::string>& out_;
};

// Collects resources only, without selectors, members or custom properties, and records where each
// one was found. The path is built up on the way down the tree.
class ResourceLister {
public:
    explicit ResourceLister(std::vector<ResourceRef>& out) : out_(out) {}

    void file(const File& f) {
        for (size_t i = 0; i < f.sequences.size(); ++i) {
            const Sequence& s = f.sequences[i];
            for (size_t j = 0; j < s.sounds.size(); ++j) {
                if (!s.sounds[j].file.empty()) {
                    // The index is the position in the sequence's own list, so skipped empty
                    // sounds still count: if sounds[0] has no file, the next one is reported as
                    // sounds[1].
                    add("sound", s.sounds[j].file, "",
                        "sequences[" + std::to_string(i) + "].sounds[" + std::to_string(j) + "]");
                }
            }
        }
        node(f.root, "root");
    }

private:
    void add(const char* kind, const std::string& name, const std::string& sheet, const std::string& where) {
        out_.push_back(ResourceRef{kind, name, sheet, where});
    }

    // Unlike the text listing, this also reports the frame: ("ui.plist", "ok.png") gives sheet
    // "ui.plist", then frame "ok.png" with "ui.plist" as its sheet. A sheet without a frame name
    // gives the sheet entry alone.
    void spriteFrame(const StringPair& v, const std::string& where) {
        if (!v.first.empty()) {
            add("sheet", v.first, "", where);
            if (!v.second.empty()) add("frame", v.second, v.first, where);
        } else if (!v.second.empty()) {
            add("image", v.second, "", where);
        }
    }

    void property(const Property& p, const std::string& where) {
        if (const auto* v = std::get_if<StringPair>(&p.value)) {
            if (p.type == kSpriteFrame) {
                spriteFrame(*v, where);
            } else if (!v->first.empty()) {
                add("animation", v->first, "", where);
            }
        } else if (const auto* v = std::get_if<StringValue>(&p.value)) {
            // The animation and sprite-frame cases do their own empty checks above; this one
            // covers the four string types below.
            if (v->v.empty()) return;
            if (p.type == kCCBFile) add("subfile", subFileName(v->v), "", where);
            if (p.type == kTexture) add("image", v->v, "", where);
            if (p.type == kFntFile) add("fnt", v->v, "", where);
            if (p.type == kFontTTF && namesFontFile(v->v)) add("font", v->v, "", where);
        }
    }

    // Every resource of a node, from keyframes or properties, carries the node's path and not the
    // property's. A child's path extends it, as in "root.children[2]".
    void node(const Node& n, const std::string& where) {
        for (const Timeline& t : n.timelines) {
            for (const AnimatedProperty& p : t.properties) {
                for (const Keyframe& k : p.keyframes) {
                    if (const auto* v = std::get_if<StringPair>(&k.value)) spriteFrame(*v, where);
                }
            }
        }
        for (const Property& p : n.props) property(p, where);
        for (const Property& p : n.extraProps) property(p, where);
        for (size_t i = 0; i < n.children.size(); ++i) {
            node(n.children[i], where + ".children[" + std::to_string(i) + "]");
        }
    }

    std::vector<ResourceRef>& out_;
};

}  // namespace

std::vector<ResourceRef> resourceReferences(const File& file) {
    std::vector<ResourceRef> out;
    ResourceLister lister(out);
    lister.file(file);
    return out;
}

std::vector<std::string> references(const File& file) {
    std::vector<std::string> out;
    Lister lister(out);
    lister.file(file);
    return out;
}

}  // namespace ccbi
