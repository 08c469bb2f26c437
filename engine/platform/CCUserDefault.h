#pragma once
// The persistent key-value store for settings and account choices: booleans, 32-bit integers
// and strings under string keys.
//
// The store is userConfigDir()/UserDefaults.plist (folder 0700, file 0600), a typed XML
// property list loaded at first use.  It reaches the disk on flush(), on
// purgeSharedUserDefault() and at exit, each time through a temporary file that is fsynced and
// renamed.  A settings file that is there but cannot be read (a folder, a FIFO, over the 64 MiB
// read cap, not readable) or cannot be parsed is logged once with the reason, moved aside to
// "UserDefaults.plist.corrupt", and the store starts empty.  When it cannot be moved it stays
// as it is: the run's values are kept in memory and never written over it.
//
// Older installations kept their values in userCacheDir()/UserDefault.xml: every read and write
// first moves its key out of that file, one key at a time, and the file is deleted at the
// look-up after its last element has gone.
//
// One mutex covers every operation, so any thread may call any of them (the connect thread
// reads "s1").  The object lives for the whole process: purgeSharedUserDefault writes and
// unloads the values, and the next call loads them again.  Values are never logged.
#include <map>
#include <mutex>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace engine {

namespace userdefault {

// One stored value.
struct Value {
    enum Kind { Bool, Integer, String };
    Kind kind = String;
    bool boolValue = false;
    int intValue = 0;
    std::string stringValue;
};
using Store = std::map<std::string, Value>;

// Reads the settings file's text; false when it is not a settings property list (the store is
// then empty).  Entries of unknown kinds and integers outside the 32-bit range are skipped.
bool parseSettings(const char* data, size_t size, Store& out);
// The settings file's text for `store`.
std::string writeSettings(const Store& store);

// The leading decimal integer of `text` (after blanks, with an optional sign), saturated at
// the int limits; 0 when there is none.
int leadingInteger(const char* text);

}  // namespace userdefault

class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    // Writes the values if they changed and unloads them; the object stays.
    static void purgeSharedUserDefault();

    // Reading a key stored as another kind converts it:
    //   as bool:    integer != 0; string "yes"/"true" (any case) or a non-zero leading integer;
    //   as integer: bool 1 or 0; string its leading integer, else 0;
    //   as string:  bool "1" or "0"; integer its decimal text.
    // A null key, or a key stored nowhere, gives the default.
    bool getBoolForKey(const char* pKey, bool defaultValue = false);
    int getIntegerForKey(const char* pKey, int defaultValue = 0);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue = std::string());

    // Stored at once (readable at once) and written by the next flush.  A null key is refused.
    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setStringForKey(const char* pKey, const std::string& value);

    // Writes the values to disk now when they changed.
    void flush();

    // Whether the old file can be opened for reading.
    static bool isXMLFileExist();
    // userCacheDir() + "/UserDefault.xml".
    static std::string getXMLFilePath();
    // userConfigDir() + "/UserDefaults.plist".
    static std::string getSettingsFilePath();

private:
    CCUserDefault() = default;
    CCUserDefault(const CCUserDefault&) = delete;
    CCUserDefault& operator=(const CCUserDefault&) = delete;

    // All below run under m_mutex.
    void loadLocked();
    bool writeLocked();
    void storeLocked(const char* key, const userdefault::Value& value);
    // The old file's element for `pKey` (parsed into `doc`), or null; deletes the file when its
    // root has no elements left.
    tinyxml2::XMLElement* getXMLNodeForKey(const char* pKey, tinyxml2::XMLDocument& doc);
    // Removes the element and saves the document back.
    void deleteXMLNode(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* node);
    // Moves `pKey` out of the old file: when its element has text, the text converted to
    // `kind` is stored, written and returned in `out` (true).
    bool migrateLocked(const char* pKey, int kind, userdefault::Value& out);
    void setLocked(const char* pKey, const userdefault::Value& value);
    const userdefault::Value* findLocked(const char* pKey);

    std::mutex m_mutex;
    bool m_loaded = false;
    bool m_dirty = false;
    // The settings file is there, unreadable and could not be moved aside: never written.
    bool m_fileHeld = false;
    userdefault::Store m_store;
    std::string m_settingsPath;
    std::string m_xmlPath;
};

}  // namespace engine
