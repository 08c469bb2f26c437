// The GameHelper operations that build no node: image names, colours, line-up tables, bits,
// time, big numbers, file tests and sorting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "Classes/main/helper/CellScenes.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/Limits.h"
#include "engine/support/NumberParse.h"

namespace {

// Answers questions for the interface that need no nodes: which image name or colour fits a kind,
// quality or level, how a large number is shortened, whether a file can be read, how an array is
// ordered and how much text a label can show. The quality pickers parse a text, bound or offset
// the value, then build a frame name or index a table. Nothing is cached here; results come from
// the arguments plus the shared frame cache, language texts, game clock and file layer.
int64_t number(const std::string& text) { return engine::c_atoi(text.c_str()); }

std::string frameName(int64_t n) { return "bg_0" + std::to_string(n) + ".png"; }

// Whether a resolved path names a regular file that a whole-file read would accept: only
// absolute paths are ever opened (a name the file layer refused or did not find stays relative).
bool readableRegularFile(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    struct stat info;
    // Checking the type before opening means a pipe or device found at the path is not opened at
    // all.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<uint64_t>(info.st_size) > engine::kMaxResourceBytes) return false;
    // O_NONBLOCK keeps the open from hanging should the path turn into a pipe after the check
    // above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened;
    // The second check looks at the object really opened, since the path may name something else
    // by now.
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    ::close(fd);
    return regular;
}


}  // namespace

// The directory counts only for kind 0; the other kinds use a fixed folder, a bare frame name or
// the plain code. An empty code or "0" becomes friend160 first, so kind 4 then gives
// "friend160_e.png".
std::string GameHelper::getCharacterImage(int kind, const std::string& code, const std::string& directory) {
    const std::string base = (code.empty() || code == "0") ? std::string("friend160") : code;
    switch (kind) {
        case 0: return directory + base + "_a.png";
        case 1:
        case 3: {
            std::string name = base + "_b.png";
            // Kinds 1 and 3 name a frame of the shared cache, so the answer depends on what is
            // loaded at the time of the call.
            if (!engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
                name = "friend001_b.png";
            }
            return name;
        }
        case 2: return "image/element/character/renwu/" + base + "_c.png";
        case 4: return base + "_e.png";
        default: return base;
    }
}

std::string GameHelper::getQualityBg20(const std::string& quality) { return getQualityBg(engine::c_atoi(quality.c_str())); }

std::string GameHelper::getQualityBgFromString(const std::string& quality) {
    return getQualityBg(engine::c_atoi(quality.c_str()));
}

// Only the top is capped: 3 gives "bg_023.png", while 5 and 9 both give "bg_025.png".
std::string GameHelper::getQualityBg(int quality) { return frameName(std::min<int64_t>(quality, 5) + 20); }

std::string GameHelper::getQualityBg27(const std::string& quality) {
    return frameName(std::min<int64_t>(number(quality), 6) + 27);
}

std::string GameHelper::getQualityBg47(const std::string& quality) {
    return frameName(std::min<int64_t>(number(quality), 5) + 47);
}

// No cap here, so a quality without a matching picture yields a name that no frame has; "3" gives
// "bg_044.png".
std::string GameHelper::getStrengthenBg(const std::string& quality) { return frameName(number(quality) + 41); }

engine::ccColor3B GameHelper::getQualityColor(const std::string& quality) {
    static const engine::ccColor3B kColors[] = {
        {40, 36, 35}, {97, 238, 0}, {57, 215, 254}, {245, 48, 241}, {253, 174, 45}, {252, 90, 54},
    };
    const int64_t q = number(quality);
    // The bounds match the six table entries; any other value gets the dark grey instead of
    // reading past the table.
    if (q < 0 || q > 5) return engine::ccColor3B{37, 37, 37};
    return kColors[q];
}

engine::ccColor3B GameHelper::makeColor3B(int red, int green, int blue) {
    // Only the low eight bits survive: 256 turns into 0 and -1 into 255, with no clamping.
    return engine::ccColor3B{static_cast<uint8_t>(red & 0xff), static_cast<uint8_t>(green & 0xff),
                             static_cast<uint8_t>(blue & 0xff)};
}

int GameHelper::getStarCount(const std::string& quality) {
    // "3" gives 5 stars; from "5" upwards the result stays at 7.
    return static_cast<int>(std::min<int64_t>(number(quality) + 2, 7));
}

// These steps must stay in line with getNextPositionLevel: level 14 has 4 positions open, and the
// next opens at 15.
int GameHelper::getOpenPositionCount(int level) {
    if (level < 5) return 2;
    if (level < 10) return 3;
    if (level < 15) return 4;
    if (level < 25) return 5;
    if (level < 35) return 6;
    if (level < 45) return 7;
    return 8;
}

int GameHelper::getNextPositionLevel(int level) {
    if (level < 5) return 5;
    if (level < 10) return 10;
    if (level < 15) return 15;
    if (level < 25) return 25;
    if (level < 35) return 35;
    // Also the answer at level 45 and above, where all 8 positions are open.
    return 45;
}

const char* GameHelper::getEquipAttrImage(int type) {
    switch (type) {
        case 1: return "ft_003.png";
        case 2: return "ft_005.png";
        case 3: return "ft_006.png";
        case 4: return "ft_001.png";
        // Unknown types give null here but an empty string or a default picture in some of the
        // sibling lookups, so callers can't treat them alike.
        default: return nullptr;
    }
}

const char* GameHelper::getEquipTypeImage(const std::string& type) {
    switch (number(type)) {
        case 1: return "ft_003.png";
        case 2: return "ft_005.png";
        default: return "ft_006.png";
    }
}

const char* GameHelper::getMagicCategoryImage(const std::string& category) {
    switch (number(category)) {
        case 4: return "ft_007.png";
        case 6: return "ft_009.png";
        case 7: return "ft_008.png";
        default: return "";
    }
}

const char* GameHelper::getMagicScopeImage(const std::string& scope) {
    switch (number(scope)) {
        case 0: return "ft_015.png";
        case 1: return "ft_010.png";
        case 2: return "ft_014.png";
        default: return nullptr;
    }
}

// Codes 3 and 4 map the other way round from getEquipAttrImage, so the two tables can't be merged.
const char* GameHelper::getMagicBufferCode(int type) {
    switch (type) {
        case 1: return "ft_003.png";
        case 2: return "ft_005.png";
        case 3: return "ft_001.png";
        case 4: return "ft_006.png";
        default:
            CCLog("getMagicBufferCode type error,type==%d", type);
            return "";
    }
}

bool GameHelper::isBitSet(const std::string& value, int bit) {
    // Shifting by 31 or more, or by a negative count, has no meaning for these flag values.
    if (bit < 0 || bit > 30) return false;
    // Bits count from 0: "6" is binary 110, so bits 1 and 2 are set and bit 0 is not.
    return (engine::c_atoi(value.c_str()) & (1 << bit)) != 0;
}

int64_t GameHelper::getCurrentTime() { return gameclock::now(); }

// Division drops the remainder. 123456 shows 12 with text 377 in either mode; 12345 stays whole in
// mode 0 but shows 1 with that text in mode 1. Negative input shows 0.
std::string GameHelper::formatBigNumber(const std::string& text, int mode) {
    int64_t n = engine::c_atol(text.c_str());
    if (n < 0) n = 0;
    LangMgr* lang = LangMgr::getInstance();
    if (n >= 100000000) return std::to_string(n / 100000000) + lang->getText(442);
    if (n >= 100000) return std::to_string(n / 10000) + lang->getText(377);
    if (mode == 1 && n >= 10000) return std::to_string(n / 10000) + lang->getText(377);
    if (mode == 1 && n >= 1000) return std::to_string(n / 1000) + lang->getText(656);
    return std::to_string(n);
}

bool GameHelper::isFileExist(const std::string& path) {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    files->setPopupNotify(false);
    const bool exists = readableRegularFile(files->fullPathForFilename(path.c_str()));
    // The switch is turned on whatever it was before, so a caller that had it off must turn it off
    // again.
    files->setPopupNotify(true);
    return exists;
}

// Reorders the object pointers inside the array's own storage, so no reference count changes.
void GameHelper::sortArray(engine::CCArray* array, Compare compare) {
    if (array == nullptr || compare == nullptr || array->count() < 2) return;
    engine::CCObject** begin = array->data->arr;
    // A stable merge sort: it never reads outside the range, even under a comparison that is
    // not a strict weak order, and equal objects keep their order.
    std::stable_sort(begin, begin + array->count(), compare);
}

bool GameHelper::isSpecialDate() {
    const std::time_t now = static_cast<std::time_t>(gameclock::now());
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr) return false;
    // tm_mon counts from 0, so this covers January to March. With the day test, 27 March in UTC
    // passes and 8 March does not.
    const bool earlyYear = utc.tm_mon <= 2;
    return earlyYear && (utc.tm_mday <= 7 || utc.tm_mday >= 27);
}

std::string GameHelper::cellScenePath(const std::string& name) { return game::cellScenePath(name); }

std::string GameHelper::utf8Prefix(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t taken = 0; taken < count && at < text.size(); ++taken) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        size_t length = 1;
        if (lead >= 0x80) {
            length = 0;
            // The leading one bits give the sequence length: 0xE4 is 11100100, so 3 bytes. A stray
            // continuation byte counts as 1, so the loop still moves on.
            for (unsigned char bit = 0x80; (lead & bit) != 0 && bit != 0; bit >>= 1) ++length;
        }
        at += length;
    }
    // A sequence broken off at the end can push the offset past the text, hence the clamp.
    return text.substr(0, at < text.size() ? at : text.size());
}

// Estimates generously, taking a character as a quarter of the font size wide and adding a spare
// line. Size 20 in a 100 x 40 box gives 20 per line and 3 lines, so 60 characters are kept.
std::string GameHelper::cutToLabel(const std::string& text, float fontSize, float boxWidth, float boxHeight) {
    // The longest side of the screens the game lays out for (640 x 1136).
    constexpr double kScreenSide = 1136.0;
    constexpr double kMostCharacters = 65536.0;
    const double size = fontSize >= 1.0f ? fontSize : 1.0;
    auto count = [&](double characters) {
        // The cap comes before the cast because converting an oversized double to an integer is
        // undefined.
        if (!(characters < kMostCharacters)) return static_cast<size_t>(kMostCharacters);  // NaN too
        return characters >= 1.0 ? static_cast<size_t>(characters) : size_t{1};
    };
    const bool wraps = boxWidth > 0.0f;
    const double perLine = std::ceil((wraps ? boxWidth : kScreenSide) / (size / 4.0));
    const double lines = std::ceil((boxHeight > 0.0f ? boxHeight : kScreenSide) / size) + 1.0;
    if (wraps) return utf8Prefix(text, count(perLine * lines));
    std::string shown;
    size_t start = 0;
    // The <= lets a text ending in a newline keep its last, empty line.
    for (size_t line = 0; line < count(lines) && start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (line > 0) shown += '\n';
        // Without wrapping, each line is cut on its own, so one very long line does not use up the
        // share of those after it.
        shown += utf8Prefix(text.substr(start, end - start), count(perLine));
        if (shown.size() >= static_cast<size_t>(kMostCharacters)) break;
        start = end + 1;
    }
    return shown;
}
