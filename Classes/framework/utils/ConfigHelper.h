#pragma once
// The one reader through which every rules table is loaded at start-up.  Each open replaces
// the previous file's text, header and row.
#include <string>
#include <vector>

#include "Classes/framework/utils/CSVFile.h"

class ConfigHelper : public CSVFile {
public:
    // Opens `path` (looked up through the search paths) with its header line; returns this
    // reader, or null when the file gives no data.
    CSVFile* openFile(const char* path);

    // Every path handed to openFile, in call order (the load order of the tables).
    const std::vector<std::string>& openedFiles() const { return m_openedFiles; }

private:
    std::vector<std::string> m_openedFiles;
};
