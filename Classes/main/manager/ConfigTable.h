#pragma once
// The first step of every table loader.
#include "Classes/framework/utils/ConfigHelper.h"

// Opens "config/" + `fileName` through the shared reader and marks the table's number columns
// (ConfigSchema.h), so that the reader's report counts cells that are not numbers.  When it
// cannot be opened (or there is no reader) one line "config: cannot open config/<file>: ..."
// says why and it returns null: the loader then leaves its table empty.
CSVFile* openConfigTable(ConfigHelper* helper, const char* fileName);
