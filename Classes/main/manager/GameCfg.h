#pragma once
// The build's settings: "game.cfg" in the bundle, "key=value" lines, read once on first use.
// Keys in use: "Version", "Platform", "Channel", "ChannelCode", "LangFile", "GravitySensor",
// "AccountServer" (the account server's base URL).
//
// The file's own rules: a line ends at a line feed (a carriage return before it stays in the
// value); ";" as the first byte makes a comment; the first "=" splits key and value, both
// taken as they stand (blanks included); a line without "=" is ignored; of two equal keys
// the first counts.  At most kMaxKeyLines "key=value" lines are read (the game reads fewer
// than 20 keys); the rest of a longer file is ignored with one log line.  A missing file
// leaves every value empty, silently; a file that is there but empty, a folder or otherwise
// unreadable leaves them empty with one log line naming it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameCfg {
public:
    // Created (and the file read) on the first call; never freed.
    static GameCfg* getInstance();

    // The value of `key`, or an empty text when the file lacks it.
    const std::string& getValue(const std::string& key) const;
    // Whether the leading integer of the value (atoi) is greater than 0.
    bool getBool(const std::string& key) const;

    static constexpr size_t kMaxKeyLines = 4096;
    // The pairs of a settings text (which ends at its first zero byte).
    static std::map<std::string, std::string> parse(std::string_view text);
    // Cuts `text` into `lines` at line feeds, dropping comment lines; the text after the last
    // line feed is a line unless it is empty.
    static void splitLines(std::string_view text, std::vector<std::string>& lines);

    // Tests only: forgets the instance, so the next getInstance reads the file again as the
    // first call of a process does.  Values and pointers handed out before are invalid
    // afterwards.
    static void resetForTesting();

private:
    GameCfg();
    void load();

    std::map<std::string, std::string> m_settings;
    const std::string m_empty;
};
