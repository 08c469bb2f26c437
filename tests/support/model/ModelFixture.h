#pragma once
// A small written data set for model tests: "game.cfg", a language file and the tables a case
// names, in a temporary bundle, loaded through the real loaders in start-up order.
//
//   table("XItem.csv", {{{"id", "40001"}, {"name", "Gem"}, {"quality", "3"}}});
//   text(94, "(soul)");
//   dropFallback("XNpc.csv");
//   load();
//
// A table holds the case's rows plus, for the five tables that have one, the fallback template
// that lookups of an absent id answer (see fallbackTemplates()), unless the case drops it; it
// comes first, so a row of the case with its id replaces it in a table keyed by id.  A
// table with neither is not written, and loads empty with its one "config: cannot open" line.
// Each table's header is the union of its rows' columns, in the order they first appear; a
// row leaves the columns it does not name empty.  Table cells are read as their first word,
// so values carry no blanks.
//
// Everything a load of an earlier case of the process left behind is dropped first (texts,
// table rows; see clearLoadedTables for the tables that keep theirs), so the whole executable
// also passes in one process.  "game.cfg" is read once per process, so the fixture
// writes the one setting the loaders need ("LangFile=zh.xml") and offers no others.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "tests/support/BundleFixture.h"

namespace modeltest {

// One table row: (column, value) pairs.
using Row = std::vector<std::pair<std::string, std::string>>;

// The fallback template of each table that has one, as the fixture writes it: id, name, code,
// description and quality, named like the sample data ("元宝匣", "item40095", "精致的木匣，内藏若干元宝。").
const std::map<std::string, Row>& fallbackTemplates();

// Empties every table container the managers expose, so the next load holds only what it
// reads.  Not emptied: the lists the managers keep to themselves (the three name lists, the
// level reward list and the alchemy recipe kinds), whose rows add up over the loads of one
// process.  A case that needs their exact contents runs in a process of its own.  The item,
// task and temple managers start afresh instead (their resetForTesting): the item manager's
// magic weapon experience and strengthen levels are lists a second load would extend, the
// seven task tables are read at a manager's first load only, and the stage progress and ghost
// lists beside them are written by handlers.
void clearLoadedTables();

class ModelFixture : public enginetest::BundleFixture {
protected:
    void SetUp() override;

    // Adds rows to "config/<file>" (written at load()).  Several calls add up.  A file that no
    // loader reads fails the case.
    void table(const std::string& file, const std::vector<Row>& rows);
    // Sets language text `id` (the last call for an id wins).
    void text(int id, const std::string& value);
    // Leaves the fallback template out of `file` ("XItem.csv", …); a table without one fails
    // the case.
    void dropFallback(const std::string& file);

    // Writes the bundle and loads the language file, then every table through
    // loadAllConfigTables.  The message lines of the load are kept in loadLines().
    void load();
    const std::vector<std::string>& loadLines() const { return loadLines_; }

    // The reader the tables were loaded through (openedFiles() gives the order).
    ConfigHelper reader;

private:
    std::map<std::string, std::vector<Row>> tables_;
    std::map<int, std::string> texts_;
    std::set<std::string> dropped_;
    std::vector<std::string> loadLines_;
};

}  // namespace modeltest
