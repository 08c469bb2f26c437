/*
 * Looks up one key by parsing the whole bundled file afresh. An unreadable file leaves the map
 * empty, so it gives the same empty string as an absent key.
 */
#include "Classes/AppInfo.h"

#include <map>
#include <string_view>

#include "Classes/main/manager/GameCfg.h"
#include "engine/platform/CCFileUtils.h"

std::string AppInfo::value(const std::string& key) {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    unsigned long size = 0;
    unsigned char* data = files->getFileData("app-info.cfg", "r", &size);
    std::map<std::string, std::string> values;
    if (data != nullptr) values = GameCfg::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    delete[] data;
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}
