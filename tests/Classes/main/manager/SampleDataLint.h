#pragma once
// The format rules of the shipped rules tables, checked byte by byte.  Each problem names the
// file and the line ("XNpc.csv:3: ...").
#include <map>
#include <string>
#include <vector>

#include "Classes/main/manager/ConfigSchema.h"

namespace configtest {

// The tables, their columns and the kinds of their cells are the loaders' own (ConfigSchema.h).
using configschema::CellKind;
using configschema::cellKindOf;
using TableColumns = configschema::TableColumns;
inline const std::vector<TableColumns>& sampleTableColumns() { return configschema::tableColumns(); }

// The problems of one table file's bytes; `expectedColumns` is its header.
std::vector<std::string> lintTable(const std::string& file, const std::string& bytes,
                                   const std::vector<std::string>& expectedColumns);

// Whether `bytes` is well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
bool isUtf8(const std::string& bytes);

// Whether a text or a table cell is one of the numbered stand-ins that sample data once held
// in place of real words: "文本" followed by digits anywhere, "道具" or "描述" followed by
// digits at the start, or a whole cell of a table's own stem and its number ("伙伴10001",
// "缘10001_1", "命述甲3" ...).
bool isPlaceholder(const std::string& text);

// Whether a language text says something: at least one character that is neither a digit, a
// printf conversion, a blank nor punctuation (ASCII, Latin-1, general or CJK and full-width);
// a sign such as "×" counts as a word.
bool hasWords(const std::string& text);

// The problems of the language file's texts, by id ("zh.xml: text 63: ...").
std::vector<std::string> lintLanguageTexts(const std::map<int, std::string>& texts);

}  // namespace configtest
