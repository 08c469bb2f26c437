#include "Classes/framework/utils/ConfigHelper.h"

CSVFile* ConfigHelper::openFile(const char* path) {
    m_openedFiles.emplace_back(path == nullptr ? "" : path);
    // The file layer resolves the name through the search paths, refuses unsafe names and
    // never opens anything relative to the working directory.
    return Open(true, path) ? this : nullptr;
}
