/*
 * Holds typed settings in a map guarded by a mutex and keeps them in an XML property list on disk.
 * Getters and setters take the lock, load the file on first use, then look for the key in the
 * older per-element XML file before touching the map, so a value still waiting there takes
 * precedence. Changes only mark the map dirty; writing happens on flush, purge, exit or right
 * after a key is migrated. The mutex is not recursive: helpers ending in Locked expect it to be
 * held and must not call a public method that takes it.
 */
#include "engine/platform/CCUserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlistText.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace engine {

namespace userdefault {

namespace {

// A 32-bit decimal integer, the whole text (blanks around allowed).
bool parseInt32(const char* text, int& out) {
    // Null arrives here for an empty <integer/> element, whose GetText() is null.
    if (text == nullptr) return false;
    // strtoll sets errno on overflow but does not reset it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // No digits leaves end at text. "2147483648" fits a long long and is stopped by the INT_MAX
    // comparison, while a number too long for 64 bits is stopped by ERANGE.
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything but blanks after the digits rejects the text: "12 " gives 12, "12x" gives nothing.
    if (*end != '\0') return false;
    out = static_cast<int>(value);
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which UTF-8 bytes can be
        // where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// For strings the words are tried first, then the number: "YES" is true, "12abc" is true through
// its leading 12, and "no" is false because it has no leading integer.
bool asBool(const Value& v) {
    switch (v.kind) {
        case Value::Bool: return v.boolValue;
        case Value::Integer: return v.intValue != 0;
        case Value::String:
            return equalsIgnoringCase(v.stringValue, "yes") || equalsIgnoringCase(v.stringValue, "true") ||
                   leadingInteger(v.stringValue.c_str()) != 0;
    }
    return false;
}

// Words are not understood here: the string "true" reads as true through asBool but as 0 through
// asInt.
int asInt(const Value& v) {
    switch (v.kind) {
        case Value::Bool: return v.boolValue ? 1 : 0;
        case Value::Integer: return v.intValue;
        case Value::String: return leadingInteger(v.stringValue.c_str());
    }
    return 0;
}

std::string asString(const Value& v) {
    switch (v.kind) {
        case Value::Bool: return v.boolValue ? "1" : "0";
        case Value::Integer: return std::to_string(v.intValue);
        case Value::String: return v.stringValue;
    }
    return std::string();
}

Value boolValue(bool b) {
    Value v;
    v.kind = Value::Bool;
    v.boolValue = b;
    return v;
}

Value intValue(int i) {
    Value v;
    v.kind = Value::Integer;
    v.intValue = i;
    return v;
}

Value stringValue(const std::string& s) {
    Value v;
    v.kind = Value::String;
    v.stringValue = s;
    return v;
}

}  // namespace

// The lenient counterpart of parseInt32: trailing text is tolerated. It serves conversions between
// kinds and text from the old file, whereas integers in the settings file must parse completely.
int leadingInteger(const char* text) {
    return engine::c_atoi(text);
}

// Walks the dictionary two elements at a time, a key and then its value. A broken structure fails
// the whole read, while a value that is merely unusable is skipped alone. An empty dictionary is a
// success with an empty store. Skipped entries vanish from the file at the next write, because
// writeSettings emits only what the store holds.
bool parseSettings(const char* data, size_t size, Store& out) {
    out.clear();
    if (data == nullptr || size == 0) return false;
    // Declared outside the block because data may point into it until Parse has run.
    std::string kept;
    if (plist::keepBlankText(data, size, kept)) {
        data = kept.data();
        size = kept.size();
    }
    // Entities are decoded and whitespace is preserved, so blanks at the ends of a string value
    // survive.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "plist") != 0) return false;
    const tinyxml2::XMLElement* dict = root->FirstChildElement();
    if (dict == nullptr || std::strcmp(dict->Name(), "dict") != 0) return false;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key != nullptr;) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // Each key needs a value right behind it. In <key>a</key><key>b</key><true/> the element
        // after "a" is another key, so the read fails, and entries already taken are cleared
        // rather than left as a partial store.
        if (std::strcmp(key->Name(), "key") != 0 || value == nullptr || std::strcmp(value->Name(), "key") == 0) {
            out.clear();
            return false;
        }
        const char* keyText = key->GetText();
        // An empty <key/> has null text, which must not reach the std::string constructor; it
        // becomes the empty key.
        const std::string name = keyText != nullptr ? keyText : "";
        const char* kind = value->Name();
        if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
            out[name] = boolValue(kind[0] == 't');
        } else if (std::strcmp(kind, "integer") == 0) {
            int i = 0;
            // An integer such as 2147483648 leaves no entry, so a getter falls back to its default
            // instead of seeing a clipped number.
            if (parseInt32(value->GetText(), i)) out[name] = intValue(i);
        } else if (std::strcmp(kind, "string") == 0) {
            const char* text = value->GetText();
            out[name] = stringValue(text != nullptr ? text : "");
        }
        key = value->NextSiblingElement();
    }
    return true;
}

// Produces the layout parseSettings reads back. The map iterates in key order, so equal stores
// give identical text whatever order the values were set in.
std::string writeSettings(const Store& store) {
    plist::TextPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    printer.OpenElement("dict");
    for (const auto& entry : store) {
        printer.OpenElement("key");
        printer.PushExactText(entry.first.c_str());
        printer.CloseElement();
        const Value& v = entry.second;
        switch (v.kind) {
            case Value::Bool:
                // A boolean is carried by the element's name, with no text inside.
                printer.OpenElement(v.boolValue ? "true" : "false");
                printer.CloseElement();
                break;
            case Value::Integer:
                printer.OpenElement("integer");
                printer.PushText(v.intValue);
                printer.CloseElement();
                break;
            case Value::String:
                printer.OpenElement("string");
                printer.PushExactText(v.stringValue.c_str());
                printer.CloseElement();
                break;
        }
    }
    printer.CloseElement();
    printer.CloseElement();
    // CStrSize() counts the terminating NUL, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

}  // namespace userdefault

using userdefault::Value;

namespace {

const char kSettingsFileName[] = "UserDefaults.plist";
const char kOldFileName[] = "UserDefault.xml";

// "/a/b.plist" gives "/a". Without a slash rfind returns npos and the whole text comes back, so an
// empty path stays empty.
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault() {
    // Never destroyed: a thread may still hold it while the process exits.
    static CCUserDefault* const instance = [] {
        auto* created = new CCUserDefault();
        // Registered once, inside the static's one-time initialisation. The handler runs after
        // that has finished, so calling sharedUserDefault() from it is not recursive.
        std::atexit([] { sharedUserDefault()->flush(); });
        return created;
    }();
    return instance;
}

void CCUserDefault::purgeSharedUserDefault() {
    CCUserDefault* self = sharedUserDefault();
    std::lock_guard<std::mutex> lock(self->m_mutex);
    if (!self->m_loaded) return;
    if (self->m_dirty) self->writeLocked();
    self->m_store.clear();
    self->m_dirty = false;
    // The next getter or setter reads the file again through loadLocked.
    self->m_loaded = false;
}

// Empty (nothing read or written) when there is no home folder to put the files in.
std::string CCUserDefault::getXMLFilePath() {
    const std::string folder = platform::userCacheDir();
    return folder.empty() ? folder : folder + "/" + kOldFileName;
}

// Empty when there is no config folder; loadLocked then leaves the store empty and the values live
// in memory only.
std::string CCUserDefault::getSettingsFilePath() {
    const std::string folder = platform::userConfigDir();
    return folder.empty() ? folder : folder + "/" + kSettingsFileName;
}

bool CCUserDefault::isXMLFileExist() {
    const std::string path = getXMLFilePath();
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void CCUserDefault::loadLocked() {
    if (m_loaded) return;
    // Set before anything can fail, so a bad file is handled and logged once, not at every access.
    // Only a purge allows another attempt.
    m_loaded = true;
    m_dirty = false;
    m_store.clear();
    m_settingsPath = getSettingsFilePath();
    m_xmlPath = getXMLFilePath();

    // Decided afresh at each load: after a purge, a file that could not be moved aside gets
    // another chance.
    m_fileHeld = false;
    if (m_settingsPath.empty()) return;

    // Only a file that is not there means "no settings yet".  One that is there and cannot be
    // read may hold the only copy of an account: it is moved aside, never written over.
    std::string unreadable;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    struct stat info;
    if (::stat(m_settingsPath.c_str(), &info) != 0) {
        // Other errors, such as a folder that may not be searched, do not prove the file absent
        // and go on to the move-aside path.
        if (errno == ENOENT || errno == ENOTDIR) return;
        unreadable = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        unreadable = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        unreadable = "it is not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxResourceBytes) {
        unreadable = "it is larger than " + std::to_string(kMaxResourceBytes) + " bytes";
    } else {
        // readRegularFile can return null without a failed system call, for instance when the file
        // has grown past the cap since the stat. Clearing errno keeps an old error out of the log,
        // and EIO stands in when none was set.
        errno = 0;
        data = platform::readRegularFile(m_settingsPath.c_str(), &size);
        if (data == nullptr) unreadable = std::strerror(errno != 0 ? errno : EIO);
    }
    if (data != nullptr) {
        // A zero-length file is read successfully but does not parse, so it is moved aside like
        // any damaged one.
        const bool ok = userdefault::parseSettings(reinterpret_cast<const char*>(data), size, m_store);
        delete[] data;
        if (ok) return;
        m_store.clear();
    }
    const std::string reason = unreadable.empty() ? "could not be parsed" : "could not be read (" + unreadable + ")";
    const std::string aside = m_settingsPath + ".corrupt";
    if (std::rename(m_settingsPath.c_str(), aside.c_str()) == 0) {
        CCLog("settings file %s: %s; moved aside to %s", reason.c_str(), m_settingsPath.c_str(), aside.c_str());
        return;
    }
    // Left where it is: the values of this run stay in memory and never replace it.
    m_fileHeld = true;
    CCLog("settings file %s: %s; it cannot be moved aside (%s), so this run's settings are not saved",
          reason.c_str(), m_settingsPath.c_str(), std::strerror(errno));
}

// Saves the whole store, not just the changed keys. The folder comes first because the temporary
// file is created beside the target.
bool CCUserDefault::writeLocked() {
    if (m_fileHeld) return false;
    const std::string folder = folderOf(m_settingsPath);
    const std::string text = userdefault::writeSettings(m_store);
    if (!platform::makeDirectories(folder, 0700) ||
        !platform::writeFileAtomically(m_settingsPath, text.data(), text.size(), 0600)) {
        CCLog("could not write the settings file: %s", m_settingsPath.c_str());
        return false;
    }
    // Reached only on success; after a failure the flag stays set and the next flush tries again.
    m_dirty = false;
    return true;
}

void CCUserDefault::storeLocked(const char* key, const Value& value) {
    m_store[key] = value;
    m_dirty = true;
}

// The pointer leads into m_store, so it may be used only while the lock is held and the entry
// exists. Getters turn it into a value of their own before returning.
const Value* CCUserDefault::findLocked(const char* pKey) {
    auto it = m_store.find(pKey);
    return it != m_store.end() ? &it->second : nullptr;
}

// In the old file the key is the element's name and the value its text. The returned node belongs
// to doc, which must outlive it. A file that cannot be opened ends the look-up silently; later
// failures are logged.
tinyxml2::XMLElement* CCUserDefault::getXMLNodeForKey(const char* pKey, tinyxml2::XMLDocument& doc) {
    if (pKey == nullptr) return nullptr;
    const int fd = ::open(m_xmlPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    ::close(fd);

    unsigned long size = 0;
    unsigned char* data = platform::readRegularFile(m_xmlPath.c_str(), &size);
    if (data == nullptr) {
        CCLog("can not read xml file");
        return nullptr;
    }
    const tinyxml2::XMLError parsed = doc.Parse(reinterpret_cast<const char*>(data), size);
    delete[] data;
    tinyxml2::XMLElement* root = parsed == tinyxml2::XML_SUCCESS ? doc.RootElement() : nullptr;
    if (root == nullptr) {
        CCLog("read root node error");
        return nullptr;
    }
    tinyxml2::XMLElement* node = root->FirstChildElement();
    // deleteXMLNode leaves an empty root after the last key, so the file goes at the following
    // look-up.
    if (node == nullptr) {
        ::unlink(m_xmlPath.c_str());
        return nullptr;
    }
    for (; node != nullptr; node = node->NextSiblingElement()) {
        if (std::strcmp(node->Name(), pKey) == 0) return node;
    }
    return nullptr;
}

void CCUserDefault::deleteXMLNode(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* node) {
    if (node == nullptr) return;
    // Frees the node together with its text, so callers must have copied what they need.
    node->Parent()->DeleteChild(node);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    if (!platform::writeFileAtomically(m_xmlPath, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1),
                                       0600)) {
        CCLog("could not save the old settings file: %s", m_xmlPath.c_str());
    }
}

// The getter that asks first fixes the stored kind: "12" fetched by getStringForKey is stored as a
// string, and a later getIntegerForKey converts it through asInt.
bool CCUserDefault::migrateLocked(const char* pKey, int kind, Value& out) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* node = getXMLNodeForKey(pKey, doc);
    if (node == nullptr) return false;
    const char* text = node->GetText();
    // An element without text carries no value: it is removed, and the caller goes on to the
    // stored value or the default.
    if (text == nullptr) {
        deleteXMLNode(doc, node);
        return false;
    }
    switch (kind) {
        // Only the exact lower-case "true" counts, which is stricter than asBool.
        case Value::Bool: out = userdefault::boolValue(std::strcmp(text, "true") == 0); break;
        case Value::Integer: out = userdefault::intValue(userdefault::leadingInteger(text)); break;
        default: out = userdefault::stringValue(text); break;
    }
    // Stored and written before the element leaves the old file: a crash in between leaves
    // the key in both places, and the next run moves it again.
    storeLocked(pKey, out);
    writeLocked();
    deleteXMLNode(doc, node);
    return true;
}

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue) {
    if (pKey == nullptr) return defaultValue;
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    Value migrated;
    // Already converted to the requested kind by migrateLocked, so asBool is not needed.
    if (migrateLocked(pKey, Value::Bool, migrated)) return migrated.boolValue;
    const Value* stored = findLocked(pKey);
    return stored != nullptr ? userdefault::asBool(*stored) : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
    if (pKey == nullptr) return defaultValue;
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    Value migrated;
    if (migrateLocked(pKey, Value::Integer, migrated)) return migrated.intValue;
    const Value* stored = findLocked(pKey);
    return stored != nullptr ? userdefault::asInt(*stored) : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
    if (pKey == nullptr) return defaultValue;
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    Value migrated;
    if (migrateLocked(pKey, Value::String, migrated)) return migrated.stringValue;
    const Value* stored = findLocked(pKey);
    // The default is returned without being stored, so a later call may pass a different one.
    return stored != nullptr ? userdefault::asString(*stored) : defaultValue;
}

void CCUserDefault::setLocked(const char* pKey, const Value& value) {
    loadLocked();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The old element has to go first: getters migrate before they look in the store, so a
    // leftover would overwrite the new value at the next read. A null node, meaning the key is not
    // there, is ignored.
    deleteXMLNode(doc, getXMLNodeForKey(pKey, doc));
    storeLocked(pKey, value);
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value) {
    // A null key must stop here, since storeLocked builds a std::string from it.
    CC_REFUSE_IF(pKey == nullptr, "user default without a key");
    std::lock_guard<std::mutex> lock(m_mutex);
    setLocked(pKey, userdefault::boolValue(value));
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value) {
    CC_REFUSE_IF(pKey == nullptr, "user default without a key");
    std::lock_guard<std::mutex> lock(m_mutex);
    setLocked(pKey, userdefault::intValue(value));
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value) {
    CC_REFUSE_IF(pKey == nullptr, "user default without a key");
    std::lock_guard<std::mutex> lock(m_mutex);
    setLocked(pKey, userdefault::stringValue(value));
}

void CCUserDefault::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Costs no disk access when nothing has changed since the last successful write.
    if (m_loaded && m_dirty) writeLocked();
}

}  // namespace engine
