#pragma once
// Start-up loading of every rules table.
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"

// Runs every table loader once, in the fixed start-up order, through the one shared reader.
// Later tables refer to earlier ones (companions before the tables that name them, scenes
// before stages), and tools and tests read the order back from reader->openedFiles().
// A table that cannot be opened stays empty with one log line; the rest still load.  A table
// that is empty, lacks a column its loader reads or holds words in a number column gets one
// line too; the reader's reports() and faultyTables() tell the whole load.
void loadAllConfigTables(ConfigHelper* reader);

// One table that loadAllConfigTables loads: its file under "config/", the manager that owns
// it and the number of rows that manager holds from it (keys of a keyed table, entries of a
// list).
struct LoadedTable {
    const char* file;
    const char* manager;
    int (*rows)();
};

// The tables in load order.
const std::vector<LoadedTable>& loadedTables();
