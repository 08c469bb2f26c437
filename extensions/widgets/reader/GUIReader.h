#pragma once
// The entry that turns a widget editor file, JSON or binary, into a tree of widgets.  It finds
// and reads the file, keeps its folder (every file name inside is relative to it), chooses the
// tree reader by the file's "version" and returns the root widget, autoreleased, or null.
//
// The data entries read bytes already in memory under a given file name and folder; the file
// entries resolve the name, read the file and call them.  Main thread only; one file at a time.
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {
class CCDictionary;
namespace ui {
class Widget;
}

namespace extension {

class GUIReader : public CCObject {
public:
    // A custom widget class's parser of its "customProperty" record: a member of `object`.
    typedef void (CCObject::*ParseCallBack)(const std::string& classType, CCObject* widget,
                                           const rapidjson::Value& customOptions);
    typedef std::map<std::string, ParseCallBack> ParseCallBackMap;
    typedef std::map<std::string, CCObject*> ParseObjectMap;

    static GUIReader* getInstance();
    ~GUIReader() override;

    ui::Widget* widgetFromJsonFile(const char* fileName);
    ui::Widget* widgetFromBinaryFile(const char* fileName);
    // `folder` ends in "/" (or is empty); `fileName` keys the design size and the actions.
    ui::Widget* widgetFromJsonData(const char* text, size_t size, const char* fileName, const std::string& folder);
    ui::Widget* widgetFromBinaryData(const char* bytes, size_t size, const char* fileName, const std::string& folder);

    // Why the last read gave no widget, "" after one that did: "missing (no such file)",
    // "unreadable (REASON)", "malformed (REASON)" or "of an older version (VERSION; …)".
    const std::string& lastProblem() const { return m_lastProblem; }
    // "malformed (no widget tree this reader builds)": a file that parses but holds no tree.
    static const char* const kNoTreeProblem;

    // "a.b.c.d" as a*1000 + b*100 + c*10 + d, clamped to the int range; 0 under 7 characters.
    static int getVersionInteger(const char* version);

    // Records a file's design size as the text "{w,h}" (replacing an earlier one).
    void storeFileDesignSize(const char* fileName, const CCSize& size);
    // The recorded text, or null (for tests; nothing in the engine reads design sizes).
    const char* storedDesignSize(const char* fileName);

    // The folder and the name of the file being read.
    const std::string& getFilePath() const { return m_filePath; }
    const std::string& getFileName() const { return m_fileName; }

    ParseObjectMap getParseObjectMap() const { return m_objectMap; }
    ParseCallBackMap getParseCallBackMap() const { return m_callbackMap; }
    // Sets (or with a null object or callback, removes) the parser of a custom widget class.
    void setCustomWidgetParser(const std::string& className, CCObject* object, ParseCallBack callback);

    // The folder of a full path: up to and including its last "/", or "".
    static std::string folderOf(const std::string& fullPath);

private:
    GUIReader();
    void begin(const char* fileName, const std::string& folder);
    // Why the file `fileName` (looked up as `fullPath`) gave no bytes: missing, or unreadable
    // with the reason.
    static std::string unreadFileProblem(const char* fileName, const std::string& fullPath);

    std::string m_filePath;
    std::string m_fileName;
    std::string m_lastProblem;
    CCDictionary* m_fileDesignSizes;  // retained
    ParseCallBackMap m_callbackMap;
    ParseObjectMap m_objectMap;
};

}  // namespace extension
}  // namespace engine
