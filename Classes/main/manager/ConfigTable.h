#pragma once
// The first step of every table loader.
#include "Classes/framework/utils/ConfigHelper.h"

// Opens "config/" + `fileName` through the shared reader.  When it cannot be opened (or there
// is no reader) logs "config: cannot open config/<file>" and returns null: the loader then
// leaves its table empty.
CSVFile* openConfigTable(ConfigHelper* helper, const char* fileName);
