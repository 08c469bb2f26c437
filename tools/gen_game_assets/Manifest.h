#pragma once
// The line syntax and the name expansion shared by the asset manifests (resources/assets/*.txt)
// and the name rules of resources-check, and the manifest model the generator builds from.
//
// Line syntax:
//  - "#" at the start of a word (outside quotes) starts a comment running to the line's end;
//  - words are separated by blanks or tabs; a double quote inside a word starts a quoted run
//    that may hold blanks, "#" and "=", with \" and \\ as escapes; the quotes are not part of
//    the word's text;
//  - the first word is the keyword; a line that starts with a blank or tab is indented;
//  - "NAME = SOURCE" (the "=" a word of its own) binds a variable, SOURCE being
//      A..B                 an integer range, zero-padded to the width of A when A has a
//                           leading zero ("04..06" gives 04, 05, 06);
//      X,Y,Z                a list (one word, no blanks);
//      table FILE:COLUMN    the distinct non-empty values of a column of a rules table
//                           (first word of each cell, as the table reader reads it), sorted;
//      lang ID              one text of the language file;
//      cfg KEY              one "game.cfg" value;
//  - "KEY=VALUE" (an unquoted "=" inside one word) is an option;
//  - every other word is positional, in order.
//
// Expansion: "{NAME}" in a template is replaced by each value of the variable NAME; with
// several variables every combination is produced, the first variable varying slowest.  Each
// name carries the origin of the values it was built from, e.g. "XNpc.csv row 7 code" (row N
// is line N of the table file, its header being line 1), "lang 565" or "game.cfg LangFile";
// ranges and lists add nothing to the origin.  A variable that yields no value, a "{NAME}"
// with no such variable and a variable the template does not use are errors.
//
// Data sources: rules tables are read from the tables folder; "game.cfg" and the language file
// ("lang/" + its "LangFile" value) from that folder's parent, the data root.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assetgen {

// A place in a manifest or rules file; text() is "file:line: message".
struct Error {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;
};

struct Token {
    std::string text;
    bool quoted = false;  // some part of the word was quoted
};

enum class SourceKind { Range, List, Table, Lang, Cfg };

struct Variable {
    std::string name;
    SourceKind kind = SourceKind::List;
    // The source's argument: "04..06", "huo,du,lei", "XNpc.csv:code", "565", "LangFile".
    std::string argument;
};

struct Line {
    int number = 0;
    bool indented = false;
    std::string keyword;  // empty for a blank or comment-only line
    std::vector<Token> words;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<Variable> variables;
};

// Cuts one line of text (without its line feed; a trailing carriage return is dropped).  False
// with *error set for an unterminated quote, a "=" without a variable name or source, an
// unknown source kind or a malformed source argument.
bool splitLine(std::string_view text, int number, Line* line, std::string* error);

// One value of a variable, with where it came from ("" for ranges and lists).
struct Value {
    std::string text;
    std::string origin;
};

// The tables, settings and language texts that variables read, loaded once each.
class DataSources {
public:
    explicit DataSources(std::string tablesDir);
    ~DataSources();
    DataSources(const DataSources&) = delete;
    DataSources& operator=(const DataSources&) = delete;

    const std::string& tablesDir() const { return tablesDir_; }
    // The folder holding game.cfg and lang/: the parent of the tables folder.
    const std::string& dataRoot() const { return dataRoot_; }

    // The values of `variable` in order; false with *error when the source cannot be read or
    // yields no value.
    bool values(const Variable& variable, std::vector<Value>* out, std::string* error);

    // The cell of `column` in the first row of the table of `argument` ("FILE:COLUMN") whose
    // COLUMN holds `value`; false with *error when there is no such table, column or row.
    bool rowCell(const std::string& argument, const std::string& value, const std::string& column, std::string* out,
                 std::string* error);

private:
    struct Table;
    const Table* table(const std::string& file, std::string* error);
    bool tableValues(const std::string& argument, std::vector<Value>* out, std::string* error);
    bool loadSettings(std::string* error);
    bool loadLanguage(std::string* error);

    std::string tablesDir_;
    std::string dataRoot_;
    std::map<std::string, std::unique_ptr<Table>> tables_;
    bool settingsLoaded_ = false;
    std::map<std::string, std::string> settings_;
    bool languageLoaded_ = false;
    std::map<int, std::string> texts_;
};

// A name produced by a template.
struct Expanded {
    std::string name;
    std::string origin;                              // the values' origins joined by ", "
    std::vector<std::pair<std::string, std::string>> bindings;  // variable -> value
};

// Expands `pattern` over `variables`.  False with *error (and `out` unchanged) on an error of
// the template or a source.  At most kMaxExpansion names come from one template.
constexpr size_t kMaxExpansion = 100000;
bool expand(const std::string& pattern, const std::vector<Variable>& variables, DataSources& data,
            std::vector<Expanded>* out, std::string* error);
// `pattern` with each "{NAME}" replaced from `bindings`; unknown names stay as they are.
std::string substitute(const std::string& pattern,
                       const std::vector<std::pair<std::string, std::string>>& bindings);

// ---- The manifest model ----------------------------------------------------------------------

enum class Style { Plain, Edge, Spinner, Nine, Strip, Disc, Pointer, Cutout };
// "plain", "edge", "spinner", "nine", "strip", "disc", "pointer", "cutout" (figures only).
const char* styleName(Style style);

// What the game uses a picture for, which decides how it is drawn (Art.h):
//   background  a screen's or page's ground;        plate   a panel, row or field behind content;
//   bar         a strip or progress bar;             frame   a quality or selection border;
//   effect      a glow or ring over other pictures;  figure  a portrait or full figure;
//   icon        a small picture of a thing;          button  a button with its own caption;
//   tab         a tab's caption;                     title   a pop-up's or page's title;
//   label       a caption the code lays over a button look, tab or plate;
//   digit       one glyph of a number (a digit, sign or unit), or a strip of them.
// Backgrounds, plates, bars, frames, effects and figures draw no text.
enum class Role { None, Background, Plate, Bar, Frame, Effect, Figure, Icon, Button, Tab, Title, Label, Digit };
// "background", "plate", …, "digit"; "" for None.
const char* roleName(Role role);
// Whether the role draws a caption at all (icon, button, tab, title, label, digit).
bool roleDrawsText(Role role);
// Whether a picture of the role needs a caption (button, tab, title, label, digit).
bool roleNeedsCaption(Role role);

// The shape of an icon a player knows without words.
enum class Glyph { None, Coin, Ingot, Stamina, Qi, Merit, Star, StarOff, Key, Dot, Check, Lock };
// "coin", "ingot", "stamina", "qi", "merit", "star", "star-off", "key", "dot", "check", "lock";
// "" for None.
const char* glyphName(Glyph glyph);

struct Place {
    std::string file;
    int line = 0;
};

struct Picture {
    std::string name;     // frame name, or bundle path of an image
    int width = 64;
    int height = 64;
    Style style = Style::Plain;
    Role role = Role::None;
    Glyph glyph = Glyph::None;  // icons only
    std::string colour;   // the name whose colours the picture takes; "" for its own
    int ring = 0;         // style nine: the ring's width in pixels ("ring="); 0 for the default
    std::string caption;  // UTF-8, in the game's language; empty for none
    std::string origin;
    Place place;
};

// Limits of a caption: bytes, and no control characters.
constexpr size_t kMaxCaptionBytes = 64;
// Whether `text` is valid UTF-8 without control characters and at most kMaxCaptionBytes long.
bool isCaptionText(const std::string& text);

struct Sheet {
    std::string path;         // the plist's bundle path, "….plist"
    std::string texturePath;  // the PNG beside it: the plist path with ".png"
    std::vector<Picture> frames;  // in name order once the manifests are read
    Place place;              // its first "sheet" line
};

struct Sound {
    std::string path;
    int ms = 250;
    int hz = 0;  // 0: from the name's hash (soundPitch)
    std::string origin;
    Place place;
};

// A skeletal-animation export ("armature PATH [WxH] role=… [frames=N] [fps=N] [loop=0|1]
// [offset=X,Y] [caption=…] [style=…] [glyph=…] [colour=…]", PATH ending in ".ExportJson"): one
// armature named like the file without its extension, one bone "layer" showing one frame
// "NAME.png" of its own sheet NAME0.plist / NAME0.png beside the export, its centre `offset`
// points from the armature's origin (a banner an effect's caller places high, drawn lower), and
// one movement "play" (index 0) of `frames` frames at `fps`, looping when `loop`.  The animation
// clock counts 60 frames a second, so the movement's speed is fps / 60.  Defaults: 128x128,
// frames=6, fps=30, loop=0, offset=0,0, no caption.
struct Armature {
    std::string path;         // the export's bundle path
    std::string name;         // the armature (and animation) name
    std::string sheetPath;    // NAME0.plist beside the export
    std::string texturePath;  // NAME0.png beside it
    Picture frame;            // the one display frame, named NAME.png
    int frames = 6;
    int fps = 30;
    bool loop = false;
    int offsetX = 0;  // the frame's centre from the armature's origin, in points (y upwards)
    int offsetY = 0;
    std::string origin;
    Place place;
};

struct Manifest {
    std::vector<Sheet> sheets;     // by plist path
    std::vector<Picture> images;   // by path
    std::vector<Sound> sounds;     // by path
    std::vector<Armature> armatures;  // by path
};

// Limits of one entry.
constexpr int kMaxPictureSide = 2048;
constexpr int kMaxSoundMs = 60000;
constexpr int kMaxArmatureFrames = 600;
constexpr int kMaxArmatureFps = 60;

// Reads manifest files in sorted file-name order into `manifest`.  A "sheet PATH" line met a
// second time (in the same or another file) continues that sheet.  Names are checked as they
// are read: every name must pass engine::isSafeResourceName; frame names are unique across all
// sheets and bundle paths (plists, textures, images, sounds) unique across everything.
//
// Picture lines ("frame NAME [WxH] …", "image PATH [WxH] …" and armatures) take the options
//   role=ROLE      required: background, plate, bar, frame, effect, figure, icon, button, tab,
//                  title, label or digit;
//   caption=TEXT   the caption ({NAME} substituted; {NAME.COLUMN}, for a variable NAME read
//                  from a table, is COLUMN of the first row holding NAME's value), UTF-8,
//                  kMaxCaptionBytes at most, no control characters; only roles that draw text
//                  take one; none by default;
//   glyph=GLYPH    icons only: the glyph drawn in place of a tile; "TEXT:GLYPH,…" takes the
//                  glyph of the first pair whose text the caption holds, none when no pair's;
//   colour=NAME    the name whose colours the picture takes ({NAME} substituted);
//   style=STYLE    the mark pixel tests read (plain by default).
// False with *error at the first problem.
bool readManifestFiles(const std::vector<std::string>& paths, DataSources& data, Manifest* manifest,
                       Error* error);

// The same over texts already in memory: (label used in errors, text) pairs, read in the given
// order into the same manifest.  Used by readManifestFiles and by tests.
bool readManifestTexts(const std::vector<std::pair<std::string, std::string>>& texts, DataSources& data,
                       Manifest* manifest, Error* error);

}  // namespace assetgen
