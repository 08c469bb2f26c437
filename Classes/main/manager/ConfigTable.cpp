#include "Classes/main/manager/ConfigTable.h"

#include <string>

#include "engine/support/CCLog.h"

CSVFile* openConfigTable(ConfigHelper* helper, const char* fileName) {
    const std::string path = std::string("config/") + (fileName == nullptr ? "" : fileName);
    CSVFile* reader = helper == nullptr ? nullptr : helper->openFile(path.c_str());
    if (reader == nullptr) CCLog("config: cannot open %s", path.c_str());
    return reader;
}
