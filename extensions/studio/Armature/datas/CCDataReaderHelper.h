#pragma once
// Turns an export file, named by its path, into armature, animation and texture records in
// the data manager: JSON (".ExportJson", ".json"), XML (".xml") or the binary form (".csb"),
// chosen by the exact extension.  Each path is read once (a missing file too) until
// removeConfigFile forgets it.  Main thread only; everything runs inside the call.
//
// Damaged input gives defaults, never a stop: JSON members of the wrong kind read as missing
// (counted, one log line per file), binary files are validated before they are walked, and
// sprite-sheet and particle names from files are used only when they are safe relative names.
#include <cstddef>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {
namespace extension {

class ExportLoader;
struct ExportNode;

// The context of one file being read.
struct _DataInfo {
    // Factor applied to positions read from JSON and binary files.
    float contentScale = 1;
    // The path as the caller gave it; everything read is filed under it.
    std::string filename;
    // The folder part of the path, up to and including its last "/", or empty.
    std::string baseFilePath;
    // The version attribute of an XML export's root.
    float xmlVersion = 0;
    // The version of the armature read most recently from this file (0.1 before the first).
    float dataVersion = 0.1f;
    // Z orders and frame indexes of this file outside ±2^24, clamped while reading.
    int clampedIndexes = 0;
};
using DataInfo = _DataInfo;

class CCDataReaderHelper : engine::CCObject {
public:
    // The single reader, made on first use and never freed.
    static CCDataReaderHelper* sharedDataReaderHelper();

    ~CCDataReaderHelper() override;

    // Reads one export file unless its path was read before.
    void addDataFromFile(const char* filePath);
    // Forgets that the path was read (the last equal entry; nothing when it is not listed).
    void removeConfigFile(const char* configFile);
    // The paths read, in order.
    static const std::vector<std::string>& configFileList();
    // Tests only: forgets every path.
    static void clearConfigFileListForTesting();

    // The three forms, from the file's bytes.
    static void addDataFromJson(const std::string& fileContent, DataInfo* dataInfo);
    static void addDataFromBinary(const char* fileContent, size_t size, DataInfo* dataInfo);
    static void addDataFromXml(const std::string& fileContent, DataInfo* dataInfo);

    // JSON decoders: each returns a new record with one reference for the caller.
    static CCArmatureData* decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCBoneData* decodeBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCMovementData* decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCFrameData* decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo);
    static CCTextureData* decodeTexture(const rapidjson::Value& json);
    static CCContourData* decodeContour(const rapidjson::Value& json);
    static void decodeNode(CCBaseData* node, const rapidjson::Value& json, DataInfo* dataInfo);

    // Binary decoders: the same records from validated nodes; null where an element lacks
    // the children its record needs.
    static CCArmatureData* decodeArmature(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCBoneData* decodeBone(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCMovementData* decodeMovement(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(const ExportLoader* loader, const ExportNode* node,
                                                  DataInfo* dataInfo);
    static CCFrameData* decodeFrame(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo);
    static CCTextureData* decodeTexture(const ExportLoader* loader, const ExportNode* node);
    static CCContourData* decodeContour(const ExportLoader* loader, const ExportNode* node);
    static void decodeNode(CCBaseData* node, const ExportLoader* loader, const ExportNode* exportNode,
                           DataInfo* dataInfo);

    // XML decoders.
    static CCArmatureData* decodeArmature(const tinyxml2::XMLElement* armatureXML, DataInfo* dataInfo);
    static CCBoneData* decodeBone(const tinyxml2::XMLElement* boneXML, DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(const tinyxml2::XMLElement* displayXML, DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(const tinyxml2::XMLElement* animationXML, DataInfo* dataInfo);
    static CCMovementData* decodeMovement(const tinyxml2::XMLElement* movementXML, CCArmatureData* armatureData,
                                          DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(const tinyxml2::XMLElement* movBoneXml,
                                                  const tinyxml2::XMLElement* parentXml, CCBoneData* boneData,
                                                  DataInfo* dataInfo);
    static CCFrameData* decodeFrame(const tinyxml2::XMLElement* frameXML, const tinyxml2::XMLElement* parentFrameXml,
                                    DataInfo* dataInfo);
    static CCTextureData* decodeTexture(const tinyxml2::XMLElement* textureXML, DataInfo* dataInfo);
    static CCContourData* decodeContour(const tinyxml2::XMLElement* contourXML, DataInfo* dataInfo);

    // Shared by the forms: the stem of a sheet entry joined to the file's folder, loaded as
    // its plist and png (an unsafe name is skipped with a log line).
    static void loadSpriteSheet(const char* entry, DataInfo* dataInfo);
    // A particle display's list name joined to the file's folder (an unsafe name is skipped
    // with a log line and leaves the display without a list).
    static void setParticleList(CCDisplayData* displayData, const char* plist, DataInfo* dataInfo);
    // The version rules that close a track: below 0.3 the summed starts and the closing copy
    // of the last frame are made by the readers; below 1.0 the skews are made continuous.
    static void makeSkewsContinuous(CCMovementBoneData* movementBoneData);
    static void appendClosingFrame(CCMovementBoneData* movementBoneData, DataInfo* dataInfo);
    // Adds a decoded frame to its track and gives up the reader's reference.  With `summed`
    // (below 0.3) the frame starts where the frames before it end (`total`, saturating; the
    // start clamped as frame indexes are) and the track's duration grows to its end.
    static void addTrackFrame(CCMovementBoneData* movementBoneData, CCFrameData* frameData, bool summed,
                              int64_t* total, DataInfo* dataInfo);
    // Logs, once for the file, how many z orders and frame indexes were clamped.
    static void reportClampedIndexes(const DataInfo* dataInfo);

private:
    CCDataReaderHelper() = default;
};

}  // namespace extension
}  // namespace engine
