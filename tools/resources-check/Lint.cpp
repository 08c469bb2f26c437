/*
 * Sorts characters into writing systems and, on top of that, checks a manifest's pictures and the
 * scene files' references to them, giving the findings back as LintProblem lists. Caption text
 * runs through codePoints and scriptOf; mainScript uses the same pair to find the dominant script,
 * which a caller can hand to lintCaptions. The two scene checks index the manifest by sheet and
 * frame and look the scene's names up there. They belong together, since lintNineInsets passes
 * silently over a picture it cannot find. The functions leave the manifest unchanged and keep no
 * state between calls, so the checks can run in any order.
 */
#include "tools/resources-check/Lint.h"

#include <array>
#include <map>
#include <set>
#include <utility>

#include "tools/gen_game_assets/Art.h"
#include "tools/resources-check/Inventory.h"

namespace rescheck {

// The names go into lintOne's messages. The switch has no default, so a compiler that warns about
// unhandled enumerators can point here when Script grows; the last return covers a value outside
// the enumeration.
const char* scriptName(Script script) {
    switch (script) {
    case Script::None: return "none";
    case Script::Latin: return "Latin";
    case Script::Greek: return "Greek";
    case Script::Cyrillic: return "Cyrillic";
    case Script::Han: return "Han";
    case Script::Kana: return "Kana";
    case Script::Hangul: return "Hangul";
    case Script::Other: return "other";
    }
    return "none";
}

// Tests the ranges from the top down and the first hit decides, so the tests cannot be reordered
// freely: some rely on what the earlier ones have already taken out.
Script scriptOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Script::Latin;
    if (c < 0x80) return Script::None;
    // Latin-1 letters (not the multiplication and division signs), Latin Extended A and B, IPA,
    // Latin Extended Additional, fullwidth Latin letters.
    if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x250 && c <= 0x2AF) ||
        (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) {
        return Script::Latin;
    }
    // ASCII has returned above, so below 0xC0 only the upper half of Latin-1's signs is left; 0xD7
    // and 0xF7 are the two the Latin test leaves out.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return Script::None;  // Latin-1 signs and punctuation
    if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
    if (c >= 0x400 && c <= 0x52F) return Script::Cyrillic;
    // CJK ideographs and their extensions, compatibility ideographs, and the iteration and
    // zero marks written with them.
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x3134F) || c == 0x3005 || c == 0x3007) {
        // 0x3005 and 0x3007 also lie in the 0x3000-0x303F punctuation range below, so this test
        // has to come first.
        return Script::Han;
    }
    if ((c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9D)) return Script::Kana;
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318E)) {
        return Script::Hangul;
    }
    // Punctuation, signs, arrows, box drawing, dingbats, CJK punctuation, fullwidth digits and
    // signs, and the like: no letters.
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) ||
        (c >= 0xFFE0 && c <= 0xFFEF) || (c >= 0x1F000 && c <= 0x1FAFF)) {
        return Script::None;
    }
    // A code point in no range above counts as a letter, not as None, so Arabic or Thai text in a
    // caption is still reported as foreign.
    return Script::Other;
}

// The high bits of the lead byte give the length and the first payload bits; each following byte
// adds six more. E4 BD A0 gives 4, then 0x13D, then 0x4F60.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1Fu) : length == 3 ? (c & 0x0Fu) : (c & 0x07u);
        // The length is checked before the loop reads on, so a character cut off at the end of the
        // text is not read past it.
        bool ok = length != 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Moves on by one byte, not by `length`, so a valid character right after a broken lead
        // byte is still found: E4 41 drops E4 and yields 'A'.
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

// Letters are counted over all texts together, so a long text weighs more than a short one.
Script mainScript(const std::vector<std::string>& texts) {
    std::map<Script, size_t> counts;
    for (const std::string& text : texts) {
        for (char32_t c : codePoints(text)) {
            const Script s = scriptOf(c);
            if (s != Script::None) ++counts[s];
        }
    }
    Script best = Script::None;
    size_t most = 0;
    // The map runs in the order of the enumerators and a later script needs strictly more letters,
    // so a tie goes to the one declared first: 5 Latin and 5 Han letters give Latin.
    for (const auto& [script, count] : counts) {
        if (count > most) {
            best = script;
            most = count;
        }
    }
    return best;
}

namespace {

// Bytes outside A to Z stay as they are, so multi-byte UTF-8 characters pass through intact and
// the locale plays no part.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string where(const assetgen::Place& place) {
    return place.file + ":" + std::to_string(place.line);
}

// The rules are independent, so one caption can add several problems. With the script Han, the
// caption "START" of a picture "ui/start.png" gets three: the file name, the capitals and the
// foreign letters.
void lintOne(const assetgen::Picture& picture, Script script, std::vector<LintProblem>* out) {
    auto problem = [&](const std::string& reason) {
        out->push_back(LintProblem{"caption", picture.name, where(picture.place), reason});
    };
    const std::string& caption = picture.caption;
    if (caption.empty()) {
        if (assetgen::roleNeedsCaption(picture.role)) {
            problem(std::string("a ") + assetgen::roleName(picture.role) + " without a caption");
        }
        // The remaining rules need text, so an empty caption ends here whether or not its role
        // required one.
        return;
    }
    const std::string base = baseName(picture.name);
    const size_t dot = base.rfind('.');
    // A dot in first place starts no extension, so ".png" stays whole; "btn.start.png" loses its
    // last part and gives "btn.start".
    const std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    const std::string lowered = lowerAscii(caption);
    if (lowered == lowerAscii(stem) || lowered == lowerAscii(base)) problem("the file name \"" + caption + "\"");
    size_t letters = 0, capitals = 0;
    std::string foreign;
    // "VIP" is how the language file itself writes the rank, beside its own script.
    std::string scripted = caption;
    // The search resumes at the same position because the erase moves the following text there, so
    // "VIPVIP" loses both. "VIP3" leaves "3", which has no letter and passes both letter rules
    // below.
    for (size_t at = scripted.find("VIP"); at != std::string::npos; at = scripted.find("VIP", at)) {
        scripted.erase(at, 3);
    }
    for (char32_t c : codePoints(scripted)) {
        const Script s = scriptOf(c);
        if (s == Script::None) continue;
        ++letters;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xFF21 && c <= 0xFF3A)) ++capitals;
        // Keeps the first foreign script found, so a caption mixing several still gets one
        // message.
        if (script != Script::None && s != script && foreign.empty()) foreign = scriptName(s);
    }
    // Digits and signs are not counted: "GO!" is reported with 2 capitals of 2 letters, while "A1"
    // has a single letter and passes.
    if (letters >= 2 && capitals == letters) problem("Latin capitals \"" + caption + "\"");
    if (!foreign.empty()) {
        problem(std::string("letters of ") + foreign + ", not of the language file's " + scriptName(script) + ": \"" +
                caption + "\"");
    }
}

}  // namespace

std::vector<LintProblem> lintCaptions(const assetgen::Manifest& manifest, Script script) {
    std::vector<LintProblem> out;
    for (const assetgen::Sheet& sheet : manifest.sheets) {
        for (const assetgen::Picture& frame : sheet.frames) lintOne(frame, script, &out);
    }
    for (const assetgen::Picture& image : manifest.images) lintOne(image, script, &out);
    for (const assetgen::Armature& armature : manifest.armatures) {
        // Working on a copy lets the reported origin be the armature's own place while the
        // manifest stays const.
        assetgen::Picture frame = armature.frame;
        frame.place = armature.place;
        lintOne(frame, script, &out);
    }
    return out;
}

std::vector<LintProblem> lintSceneNames(const assetgen::Manifest& manifest, const std::vector<SceneName>& names) {
    std::set<std::pair<std::string, std::string>> frames;  // (sheet, frame)
    std::set<std::string> images;
    for (const assetgen::Sheet& sheet : manifest.sheets) {
        for (const assetgen::Picture& frame : sheet.frames) frames.emplace(sheet.path, frame.name);
    }
    // Scenes can name an armature's frame like any other frame of its sheet; without this line it
    // would be reported as missing.
    for (const assetgen::Armature& armature : manifest.armatures) frames.emplace(armature.sheetPath, armature.frame.name);
    for (const assetgen::Picture& image : manifest.images) images.insert(image.name);
    std::vector<LintProblem> out;
    std::set<std::string> reported;
    for (const SceneName& name : names) {
        const bool single = name.sheet.empty();
        bool known = single && images.count(name.frame) != 0;
        if (!single) {
            // One sheet name can stand for several sheets to search, and it is enough that one of
            // them holds the frame.
            for (const std::string& sheet : sheetsReadFor(name.sheet)) known = known || frames.count({sheet, name.frame}) != 0;
        }
        // This text is also the key for reporting once, so a frame missing from two different
        // sheets gives two lines.
        const std::string shown = single ? name.frame : name.frame + " in " + name.sheet;
        // One line per picture, at the first place that names it.
        if (known || !reported.insert(shown).second) continue;
        out.push_back(LintProblem{single ? "image" : "frame", shown, name.origin, "in no manifest"});
    }
    return out;
}

// The maps point into `manifest`, so it must not change while they are in use. Unlike
// lintSceneNames, this adds a line for each offending sprite, even when several share a picture.
std::vector<LintProblem> lintNineInsets(const assetgen::Manifest& manifest, const std::vector<SceneNine>& nines) {
    std::map<std::pair<std::string, std::string>, const assetgen::Picture*> frames;  // (sheet, frame)
    std::map<std::string, const assetgen::Picture*> images;
    for (const assetgen::Sheet& sheet : manifest.sheets) {
        for (const assetgen::Picture& frame : sheet.frames) frames[{sheet.path, frame.name}] = &frame;
    }
    for (const assetgen::Picture& image : manifest.images) images[image.name] = &image;
    // In the order of SceneNine::insets, since one index reads both.
    static const char* const kSides[4] = {"left", "top", "right", "bottom"};
    std::vector<LintProblem> out;
    for (const SceneNine& nine : nines) {
        const SceneName& name = nine.picture;
        const assetgen::Picture* picture = nullptr;
        if (name.sheet.empty()) {
            const auto found = images.find(name.frame);
            if (found != images.end()) picture = found->second;
        } else {
            for (const std::string& sheet : sheetsReadFor(name.sheet)) {
                const auto found = frames.find({sheet, name.frame});
                if (found != frames.end()) picture = found->second;
            }
        }
        // A picture no manifest makes is lintSceneNames' to report.
        if (picture == nullptr || picture->style != assetgen::Style::Nine) continue;
        const int ring = assetgen::nineRingWidth(picture->ring, picture->width, picture->height);
        std::string narrow;
        // With a ring of 12, insets of 8, 12, 0 and 20 give "left 8". The comparison keeps
        // fractions but the message cuts them, so 11.5 is reported as 11.
        for (int k = 0; k < 4; ++k) {
            // 0 leaves the sprite its picture's thirds, which hold the ring.
            if (nine.insets[k] <= 0 || nine.insets[k] >= static_cast<float>(ring)) continue;
            if (!narrow.empty()) narrow += ", ";
            narrow += std::string(kSides[k]) + " " + std::to_string(static_cast<int>(nine.insets[k]));
        }
        if (narrow.empty()) continue;
        const std::string shown = name.sheet.empty() ? name.frame : name.frame + " in " + name.sheet;
        out.push_back(LintProblem{"nine", shown, name.origin,
                                  "insets " + narrow + " narrower than its " + std::to_string(ring) + "-pixel ring (" +
                                      where(picture->place) + "): the ring stretches"});
    }
    return out;
}

}  // namespace rescheck
