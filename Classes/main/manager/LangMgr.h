#pragma once
// The texts the game shows, by integer id, from the language file "lang/" + the "LangFile"
// setting: a root element whose child elements carry a "key" attribute (the id, read as atoi)
// and an inner element holding the text.  The first entry of an id wins.
//
// A language text is data: it reaches a printf format only through formatText, which checks
// its conversions against the arguments.
#include <cstdarg>
#include <cstddef>
#include <map>
#include <set>
#include <string>

class LangMgr {
public:
    // Created empty on the first call; never freed.
    static LangMgr* getInstance();

    // Reads the language file named by "game.cfg".  A missing, unreadable, not well-formed or
    // rootless file loads nothing and logs one line; entries without a "key" attribute or an
    // inner element are skipped.  A second load only adds ids still missing.
    void loadLangFile();

    // The text of `id`, or null when there is none.  Valid for the rest of the run.
    const char* getString(int id) const;
    // The text of `id`; "" and one log line (the first time for each id) when there is none.
    std::string getText(int id);
    // The text of `id` used as a printf format with the arguments, whose kinds `kinds` names
    // (letters as engine::formatMatches defines them).  A text whose conversions do not match
    // is returned unformatted (the format guard logs it); a missing id gives "" as getText
    // does.  The result keeps at most maxBytes - 1 bytes, cut before a UTF-8 character that
    // would not fit whole.
    std::string formatText(int id, const char* kinds, size_t maxBytes, ...);
    // The same with the arguments as a va_list (for callers that take their own "...").
    std::string formatTextV(int id, const char* kinds, size_t maxBytes, va_list args);

    // The entries of a language file's bytes (logging what makes it unusable).
    static std::map<int, std::string> parse(const char* data, size_t size);

    // Tests only: forgets every text and every id reported missing, as at the first
    // getInstance, so a test process can load a different language file.  Pointers that
    // getString handed out before are invalid afterwards.
    void resetForTesting();

private:
    LangMgr() = default;

    std::map<int, std::string> m_texts;
    std::set<int> m_reportedMissing;
};
