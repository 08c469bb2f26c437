/*
 * Fills a map from the settings file when the singleton is first asked for, then answers every
 * lookup from memory. The constructor runs load, which hands the bytes to parse or, when there are
 * none, works out whether the cause deserves a log line.
 */
#include "Classes/main/manager/GameCfg.h"

#include <sys/stat.h>

#include <cstring>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {
GameCfg* s_instance = nullptr;
}  // namespace

GameCfg* GameCfg::getInstance() {
    if (s_instance == nullptr) s_instance = new GameCfg();
    return s_instance;
}

void GameCfg::resetForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

GameCfg::GameCfg() {
    load();
}

void GameCfg::load() {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    unsigned long size = 0;
    unsigned char* data = files->getFileData("game.cfg", "r", &size);
    if (data != nullptr && size > 0) {
        m_settings = parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } else {
        // A missing file is silent; one that is there and gives nothing is named with why.
        std::string path = files->fullPathForFilename("game.cfg");
        // Stays null when nothing is found under the name, which keeps a missing file silent at
        // the log line below.
        const char* why = nullptr;
        struct stat info;
        if (data != nullptr) {
            why = "empty file";
        } else if (!path.empty() && path[0] == '/') {
            why = "cannot be read";  // a regular file: too large, or not readable
        } else {
            path = files->irregularEntryFor("game.cfg");
            if (!path.empty() && ::stat(path.c_str(), &info) == 0) {
                why = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
            }
        }
        if (why != nullptr) CCLog("game.cfg: %s: %s; every setting is empty", path.c_str(), why);
    }
    // The buffer is this function's to free; the map holds its own copies of the text, so no
    // setting points into it.
    delete[] data;
}

const std::string& GameCfg::getValue(const std::string& key) const {
    const auto found = m_settings.find(key);
    // The fallback is a member, not a temporary, so the returned reference stays valid as long as
    // the instance does.
    return found == m_settings.end() ? m_empty : found->second;
}

bool GameCfg::getBool(const std::string& key) const {
    // "1" and "2x" give true; "0", "-1", "true" and a missing key give false.
    return engine::c_atoi(getValue(key).c_str()) > 0;
}

void GameCfg::splitLines(std::string_view text, std::vector<std::string>& lines) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            const std::string_view last = text.substr(start);
            if (!last.empty() && last[0] != ';') lines.emplace_back(last);
            break;
        }
        const std::string_view line = text.substr(start, feed - start);
        // Blank lines before the last line feed are kept: "a\n\n;x\nb" gives "a", "" and "b".
        if (line.empty() || line[0] != ';') lines.emplace_back(line);
        start = feed + 1;
    }
}

std::map<std::string, std::string> GameCfg::parse(std::string_view text) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    std::map<std::string, std::string> settings;
    size_t keyLines = 0;
    size_t start = 0;
    // The lines of splitLines, walked in place: a file of millions of lines is never copied.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Only the first "=" splits, so "K=a=b" stores "a=b" under "K", and "=x" is stored under
        // the empty key.
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string_view::npos) continue;
        if (++keyLines > kMaxKeyLines) {
            CCLog("game.cfg: more than %zu settings; the rest of the file is ignored", kMaxKeyLines);
            break;
        }
        settings.emplace(line.substr(0, equals), line.substr(equals + 1));  // the first key wins
    }
    return settings;
}
