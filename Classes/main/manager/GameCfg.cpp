#include "Classes/main/manager/GameCfg.h"

#include <cstring>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/NumberParse.h"

GameCfg* GameCfg::getInstance() {
    static GameCfg* instance = nullptr;
    if (instance == nullptr) instance = new GameCfg();
    return instance;
}

GameCfg::GameCfg() {
    load();
}

void GameCfg::load() {
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData("game.cfg", "r", &size);
    if (data != nullptr && size > 0) {
        m_settings = parse(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    delete[] data;
}

const std::string& GameCfg::getValue(const std::string& key) const {
    const auto found = m_settings.find(key);
    return found == m_settings.end() ? m_empty : found->second;
}

bool GameCfg::getBool(const std::string& key) const {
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
        if (line.empty() || line[0] != ';') lines.emplace_back(line);
        start = feed + 1;
    }
}

std::map<std::string, std::string> GameCfg::parse(std::string_view text) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    std::vector<std::string> lines;
    splitLines(text, lines);
    std::map<std::string, std::string> settings;
    for (const auto& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        settings.emplace(line.substr(0, equals), line.substr(equals + 1));  // the first key wins
    }
    return settings;
}
