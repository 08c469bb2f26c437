#pragma once
// The one reader through which every rules table is loaded at start-up.  Each open replaces
// the previous file's text, header and row.
//
// It keeps a report of each table: whether it opened (a missing file, or one that exists but
// cannot be read: a folder, no permission, over the size cap), whether it held any row, and
// what the loader's reads found wrong (CSVFile::readFaults).  A table that cannot be opened is
// logged at once ("config: cannot open config/<file>: ..."); the rest of a table's faults make
// one line when the table is done, that is when the next one opens or finishTable is called.
#include <string>
#include <vector>

#include "Classes/framework/utils/CSVFile.h"

class ConfigHelper : public CSVFile {
public:
    struct TableReport {
        enum class Opened { Yes, Missing, Unreadable };
        std::string path;
        Opened opened = Opened::Yes;
        bool empty = false;  // opened, with no row to read
        ReadFaults faults;

        bool faulty() const;
        // What is wrong with the table, as its log line says it after "config: <path>: "
        // ("" when nothing is).
        std::string describe() const;
    };

    // Finishes the report of the table opened before, then opens `path` (looked up through
    // the search paths) with its header line; returns this reader, or null when the file gives
    // no data.
    CSVFile* openFile(const char* path);
    // Finishes the report of the table opened last (once): one log line when it is faulty.
    void finishTable();

    // Every path handed to openFile, in call order (the load order of the tables).
    const std::vector<std::string>& openedFiles() const { return m_openedFiles; }
    // The reports of the finished tables, in load order.
    const std::vector<TableReport>& reports() const { return m_reports; }
    // How many finished tables are faulty.
    int faultyTables() const;

private:
    std::vector<std::string> m_openedFiles;
    std::vector<TableReport> m_reports;
    TableReport m_current;
    bool m_reading = false;  // a table is open and its report not finished
};
