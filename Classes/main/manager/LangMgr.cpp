/*
 * Loads the game's texts from an XML file into a map by id and hands them out raw, as strings or
 * as checked printf formats. loadLangFile reads the bytes, parse turns them into a map, and the
 * result is merged into the held one. The lookups build on each other: formatText passes its
 * arguments to formatTextV, which asks getString and falls back to getText when the id is absent.
 * The texts must be loaded before a lookup can find one.
 */
#include "Classes/main/manager/LangMgr.h"

#include <tinyxml2.h>

#include <cstdarg>

#include "Classes/main/manager/GameCfg.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "engine/support/FormatGuard.h"
#include "engine/support/NumberParse.h"

namespace {

// The longest prefix of `text` of at most `limit` bytes that does not end inside a UTF-8
// character.
void cutAtCharacter(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    // The byte at the limit is the first one dropped, so while it is a continuation byte
    // (10xxxxxx) the cut moves back to the character's lead byte. With "a€" (61 E2 82 AC) and
    // limit 3, end goes from 3 to 1 and "a" is left.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace

LangMgr* LangMgr::getInstance() {
    static LangMgr* instance = nullptr;
    if (instance == nullptr) instance = new LangMgr();
    return instance;
}

void LangMgr::loadLangFile() {
    const std::string path = "lang/" + GameCfg::getInstance()->getValue("LangFile");
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (data == nullptr) {
        CCLog("lang: cannot read %s", path.c_str());
        return;
    }
    // The entries hold their own copies of the text, so the file buffer can be freed right after
    // parsing.
    std::map<int, std::string> texts = parse(reinterpret_cast<const char*>(data), size);
    delete[] data;
    // emplace leaves an id already present untouched and map nodes do not move, so pointers given
    // out by getString survive a second load.
    for (auto& entry : texts) m_texts.emplace(entry.first, std::move(entry.second));
}

std::map<int, std::string> LangMgr::parse(const char* data, size_t size) {
    std::map<int, std::string> texts;
    if (data == nullptr || size == 0) {
        CCLog("lang: the language file is empty");
        return texts;
    }
    // Entities such as &amp; are decoded, and leading spaces and line breaks in a text are kept.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        CCLog("lang: the language file is not well-formed XML: %s", document.ErrorStr());
        return texts;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        CCLog("lang: the language file has no root element");
        return texts;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        const char* key = entry->Attribute("key");
        const tinyxml2::XMLElement* inner = entry->FirstChildElement();
        if (key == nullptr || inner == nullptr) continue;
        // The first child node counts, whatever it is: an element yields its name.
        const tinyxml2::XMLNode* first = inner->FirstChild();
        const char* value = first == nullptr ? nullptr : first->Value();
        // An inner element without content stores "", so its id counts as present and getText does
        // not report it.
        texts.emplace(engine::c_atoi(key), value == nullptr ? "" : value);  // the first id wins
    }
    return texts;
}

void LangMgr::resetForTesting() {
    *this = LangMgr();  // every member as the constructor gives it
}

const char* LangMgr::getString(int id) const {
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? nullptr : found->second.c_str();
}

std::string LangMgr::getText(int id) {
    const char* text = getString(id);
    if (text != nullptr) return text;
    // insert yields true only for an id not yet in the set, which keeps a text asked for
    // repeatedly from flooding the log.
    if (m_reportedMissing.insert(id).second) CCLog("lang: no text for id %d", id);
    return std::string();
}

std::string LangMgr::formatText(int id, const char* kinds, size_t maxBytes, ...) {
    va_list args;
    va_start(args, maxBytes);
    std::string result = formatTextV(id, kinds, maxBytes, args);
    va_end(args);
    return result;
}

std::string LangMgr::formatTextV(int id, const char* kinds, size_t maxBytes, va_list args) {
    const char* text = getString(id);
    // getText is called here for its one-time log line and its empty result; the arguments stay
    // unread.
    if (text == nullptr) return getText(id);
    std::string result = engine::formatCheckedV(text, kinds, args);
    // maxBytes counts a terminating zero, as a char buffer would: 16 keeps 15 bytes. Zero is
    // handled apart because 0 - 1 would wrap to the largest size_t and cut nothing.
    cutAtCharacter(result, maxBytes == 0 ? 0 : maxBytes - 1);
    return result;
}
