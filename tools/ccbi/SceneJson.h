#pragma once
// The readable form of a scene file ("ccbc-1" JSON): the scene compiler reads it, the dumper
// prints it, and a dump compiles back to the same bytes.  docs/ccbi-format.md describes it.
#include <string>
#include <string_view>
#include <vector>

#include "extensions/CCBReader/format/Document.h"

namespace ccbi {

// One error: where in the JSON ("root.children[2].props[1] (\"opacty\")", or a line and
// column for syntax errors) and what.
struct Diagnostic {
    std::string path;
    std::string message;
};
// "path: message", or the message alone without a path.
std::string formatDiagnostic(const Diagnostic& d);

// Reads the JSON form into `file`.  Structural errors (shapes, ranges, unknown and duplicate
// keys, anything the stream cannot carry) are always reported; with `lint` the rules of the
// lint follow when the structure is sound.  True when no diagnostic was added.
bool fromJson(std::string_view text, File& file, std::vector<Diagnostic>& diagnostics, bool lint);

// The canonical JSON of `file`.  False, with the offending string in `badString` when given,
// when a string that would be printed is not valid UTF-8.
bool toJson(const File& file, std::string& out, std::string* badString = nullptr);

// The lint rules over a document read from JSON (it needs the nodes' "base").
void lint(const File& file, std::vector<Diagnostic>& diagnostics);

// One line per reference or binding, in stream order, repeats included: "subfile NAME",
// "sheet|image|fnt|font|animation|sound NAME", "member TARGET NAME CLASS",
// "menu-selector|control-selector|callfunc-selector TARGET NAME [EVENTS]",
// "custom-property root|CLASS NAME TYPE".
std::vector<std::string> references(const File& file);

// One resource a scene file names and where: "root", "root.children[2].children[0]", or
// "sequences[0].sounds[1]" for a timeline sound.
struct ResourceRef {
    std::string kind;   // "sheet", "frame", "image", "fnt", "font", "subfile", "animation", "sound"
    std::string name;   // the bundle path; for a frame, the frame's name
    std::string sheet;  // for a frame: the sheet it must come from
    std::string where;
};
// The resources of `file` in stream order, repeats included: a sprite frame from a sheet
// gives a "sheet" and a "frame" entry, one without a sheet an "image"; sub-files are named
// as the reader opens them (extension replaced by ".ccbi").
std::vector<ResourceRef> resourceReferences(const File& file);

}  // namespace ccbi
