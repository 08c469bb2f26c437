/*
 * Joins the table's name to its folder, opens it through the caller's reader and gives that reader
 * the schema's number columns before the loader gets it back.
 */
#include "Classes/main/manager/ConfigTable.h"

#include <string>

#include "Classes/main/manager/ConfigSchema.h"
#include "engine/support/CCLog.h"

CSVFile* openConfigTable(ConfigHelper* helper, const char* fileName) {
    // Null becomes an empty text, since building a std::string from null is undefined.
    const std::string path = std::string("config/") + (fileName == nullptr ? "" : fileName);
    if (helper == nullptr) {
        CCLog("config: cannot open %s: no reader", path.c_str());
        return nullptr;
    }
    // The reader logs a table it cannot open.
    CSVFile* reader = helper->openFile(path.c_str());
    if (reader != nullptr)
        reader->setNumberColumns(configschema::numberColumns(fileName == nullptr ? "" : fileName));
    return reader;
}
