#pragma once
// The action lists of the widget files read so far, kept for the rest of the run under the
// file's key: the part of its name after the last "/" (so ui/main.json and other/main.json
// share one key and the later file's list replaces the earlier one).
#include <string>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace engine {
class CCArray;
class CCDictionary;

namespace extension {

class ActionManager : public CCObject {
public:
    static ActionManager* getInstance();
    ~ActionManager() override;

    // Reads the JSON action data (the "animation" value, null giving an empty list).
    void initWithDictionary(const char* fileName, const rapidjson::Value& animation, CCObject* root);
    // Reads the binary "animation" node.
    void initWithBinary(const char* fileName, CCObject* root, ExportLoader* loader, const ExportNode* animation);

    // The ActionObject array stored for the file's key, or null.
    CCArray* getActionList(const char* fileName);

    static std::string fileKey(const char* fileName);

private:
    ActionManager();
    void store(const char* fileName, CCArray* list);

    CCDictionary* m_actionDic;  // retained
};

}  // namespace extension
}  // namespace engine
