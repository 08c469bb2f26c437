/*
 * Reads a component's record from either its JSON value or its binary nodes into one
 * ComponentRecord, so components need not care which form a scene came in. JSON is looked up by
 * key and wins when both are present; binary is read by position, with missing children read as
 * "". The file helpers turn the names found there into full paths and contents, and report failure
 * as an empty string.
 */
#include "extensions/widgets/reader/components/SerializeData.h"

#include <cstdlib>
#include <memory>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "engine/support/ResourceName.h"

namespace engine {
namespace extension {

const char* SerializeData::childText(int index) const {
    if (node == nullptr || index < 0 || index >= childCount) return "";
    return node[index].GetValue(loader);
}

const char* SerializeData::grandchildText(int outer, int inner) const {
    if (node == nullptr || outer < 0 || outer >= childCount) return "";
    const ExportNode& parent = node[outer];
    // The outer index is checked against the record's own count, the inner one against the number
    // of children that node reports.
    if (inner < 0 || inner >= parent.GetChildNum(loader)) return "";
    return parent.GetChildArray(loader)[inner].GetValue(loader);
}

namespace components {

ComponentRecord readRecord(const SerializeData& data, int fileDataChild) {
    ComponentRecord record;
    if (data.value != nullptr) {
        DictionaryHelper& d = *DictionaryHelper::getInstance();
        const rapidjson::Value& value = *data.value;
        if (const char* className = d.getStringValue(value, "classname")) {
            record.hasClassName = true;
            record.className = className;
        }
        if (const char* name = d.getStringValue(value, "name")) {
            record.hasName = true;
            record.name = name;
        }
        const rapidjson::Value& fileData = d.getSubDictionary(value, "fileData");
        // "path", "plistFile" and "resourceType" are read only from an existing "fileData";
        // otherwise their flags stay false and the type stays -1.
        record.hasFileData = d.checkObjectExist(fileData);
        if (record.hasFileData) {
            if (const char* path = d.getStringValue(fileData, "path")) {
                record.hasPath = true;
                record.path = path;
            }
            if (const char* plist = d.getStringValue(fileData, "plistFile")) {
                record.hasPlist = true;
                record.plist = plist;
            }
            record.resourceType = d.getIntValue(fileData, "resourceType", -1);
        }
        return record;
    }
    // Binary: every text exists, possibly empty; a short record reads "" for what it lacks.
    record.hasClassName = record.hasName = record.hasFileData = record.hasPath = record.hasPlist = true;
    record.className = data.childText(1);
    record.name = data.childText(2);
    record.path = data.grandchildText(fileDataChild, 0);
    record.plist = data.grandchildText(fileDataChild, 1);
    // A missing or non-numeric text becomes 0, whereas a JSON record without the key gets -1.
    record.resourceType = std::atoi(data.grandchildText(fileDataChild, 2));
    return record;
}

const std::string& componentName(const ComponentRecord& record) {
    // The result refers into the record, so it must not outlive it. Binary records set hasName
    // even for an empty name, so the fallback to the class name serves JSON only.
    return record.hasName ? record.name : record.className;
}

std::string safeFullPath(const std::string& name, const char* component, const char* key) {
    if (!isSafeResourceName(name)) {
        CCLog("%s: the file name under \"%s\" is not a safe relative name; nothing is loaded", component, key);
        return std::string();
    }
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
}

std::string readWholeFile(const std::string& fullPath, const char* mode) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), mode, &size));
    // The size test also guards the look at the first byte below.
    if (bytes == nullptr || size == 0) return std::string();
    // A text starting with a 0 byte is empty; a binary export always starts with its zeroed
    // reserved header bytes, so the rule is for text only.
    if (bytes[0] == 0 && std::string(mode) != "rb") return std::string();
    // The explicit size keeps 0 bytes inside binary data, where a plain C string would stop at the
    // first one.
    return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

}  // namespace components
}  // namespace extension
}  // namespace engine
