#pragma once
// A contact sheet: many PNG pictures shrunk onto one PNG, each with its label under it, in rows
// of `columns`, so every screen of a run can be looked at at once.
//
// Layout: each picture is scaled (keeping its proportions, never enlarged) to at most
// `thumbWidth` wide and twice that high, and centred at the top of a cell `thumbWidth` + 2 × 8
// pixels wide; under it its label in 14-pixel text (Pango and Cairo, DejaVu Sans then
// WenQuanYi Micro Hei), cut to the cell.  A cell's height is the tallest picture of its row
// plus 8 above, the label's line and 8 below.  The ground is dark grey (40, 40, 46); a picture
// that cannot be read leaves its cell's picture area dark red (120, 30, 30) and keeps its label.
#include <string>
#include <vector>

namespace contactsheet {

constexpr int kMargin = 8;
constexpr int kLabelSize = 14;
constexpr int kMaxPictures = 1000;
constexpr int kMaxSide = 32000;

struct Entry {
    std::string path;   // the PNG file
    std::string label;  // shown under it
};

struct Result {
    int width = 0;
    int height = 0;
    std::vector<std::string> unreadable;  // paths of pictures that could not be read
};

// Writes the sheet of `entries` to `out`.  False with *error for no entries, more than
// kMaxPictures, columns or thumbWidth out of 1–64 and 16–1024, a sheet past kMaxSide, or a
// sheet that cannot be written; a picture that cannot be read is listed, not an error.
bool writeSheet(const std::vector<Entry>& entries, int columns, int thumbWidth, const std::string& out,
                Result* result, std::string* error);

}  // namespace contactsheet
