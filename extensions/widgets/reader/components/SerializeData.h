#pragma once
// The record an editor scene hands to a component's serialize: the component's JSON value, or
// the first of its child nodes in the binary form (read by position) with their number and the
// loader that owns them.
#include <string>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace engine {
namespace extension {

struct SerializeData {
    const rapidjson::Value* value = nullptr;
    const ExportNode* node = nullptr;
    ExportLoader* loader = nullptr;
    // How many nodes from `node` on belong to the record: a child past them reads as "".
    int childCount = 0;

    // Whether the record carries either form.
    bool empty() const { return value == nullptr && node == nullptr; }
    // The value text of binary child `index`, "" when the record has no such child.
    const char* childText(int index) const;
    // The text of child `inner` of binary child `outer`, "" when either is missing.
    const char* grandchildText(int outer, int inner) const;
};

namespace components {

// The record's "classname", "name" and "fileData" ("path", "plistFile", "resourceType") in
// either form, and the full path of the file when its name is safe.
struct ComponentRecord {
    bool hasClassName = false;
    std::string className;
    bool hasName = false;
    std::string name;
    bool hasFileData = false;
    bool hasPath = false;
    std::string path;
    bool hasPlist = false;
    std::string plist;
    int resourceType = -1;
};

// Reads the JSON form.  `fileDataChild` is the binary position of the file data.
ComponentRecord readRecord(const SerializeData& data, int fileDataChild);
// The name the component takes: the record's name when given, else the class name.
const std::string& componentName(const ComponentRecord& record);
// The full path of a record's file name, or "" (with one log line naming `component` and
// `key`) when the name is not a safe relative one.
std::string safeFullPath(const std::string& name, const char* component, const char* key);
// The whole file in mode `mode`, "" when it cannot be read or is empty; in text mode also when
// it starts with a 0 byte.
std::string readWholeFile(const std::string& fullPath, const char* mode);

}  // namespace components
}  // namespace extension
}  // namespace engine
