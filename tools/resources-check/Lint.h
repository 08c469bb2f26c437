#pragma once
// The art lint: what the generated pictures say, and that the scene files name only pictures
// the manifests make.
//
// Over the manifests (resources/assets/*.txt of the source tree, read with its tables, game.cfg
// and language file):
//  - a caption is never the picture's file name (its base name, with or without the extension,
//    letter case aside);
//  - a caption is never a run of Latin capitals (two or more letters, all of them A–Z);
//  - every button, tab, title, label and digit has a caption;
//  - every letter of a caption is of the language file's script (the script most of the
//    letters of its texts are in); digits, punctuation and signs are no letters;
// over the compiled scene files of the bundle:
//  - every frame a scene file names is a frame of a manifest, of the sheet the file names, and
//    every single image it names an image of a manifest;
//  - a nine-slice sprite of a nine-style picture has no inset (other than 0, the picture's
//    default thirds) narrower than the picture's ring, which would stretch the ring.
// Each problem is one line "LINT KIND NAME  ORIGIN (what is wrong)".
#include <string>
#include <vector>

#include "tools/gen_game_assets/Manifest.h"

namespace rescheck {

// The writing system of a letter; None for anything that is no letter (digits, punctuation,
// signs, blanks, ideographic punctuation).
enum class Script { None, Latin, Greek, Cyrillic, Han, Kana, Hangul, Other };
const char* scriptName(Script script);
Script scriptOf(char32_t code);

// The code points of UTF-8 text; a byte that starts no valid character is passed over.
std::u32string codePoints(const std::string& text);

// The script of most letters of `texts` (None when they hold no letter).
Script mainScript(const std::vector<std::string>& texts);

struct LintProblem {
    std::string kind;    // "caption", "frame" or "image"
    std::string name;    // the picture, or "FRAME in SHEET"
    std::string origin;  // the manifest line, or the scene file and node
    std::string reason;
    std::string text() const { return "LINT " + kind + " " + name + "  " + origin + " (" + reason + ")"; }
};

// The caption problems of every picture of `manifest` (frames, images and armature frames);
// `script` None skips the language rule.
std::vector<LintProblem> lintCaptions(const assetgen::Manifest& manifest, Script script);

// A picture a scene file names.
struct SceneName {
    std::string frame;  // frame name, or the bundle path of a single image
    std::string sheet;  // the sheet the file names; empty for a single image
    std::string origin;
};
std::vector<LintProblem> lintSceneNames(const assetgen::Manifest& manifest, const std::vector<SceneName>& names);

// A nine-slice sprite of a scene file: its picture and its insets.
struct SceneNine {
    SceneName picture;
    float insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
};
std::vector<LintProblem> lintNineInsets(const assetgen::Manifest& manifest, const std::vector<SceneNine>& nines);

}  // namespace rescheck
