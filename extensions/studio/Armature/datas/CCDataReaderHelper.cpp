/*
 * Passes each newly named export file to the decoder its extension selects, and holds the steps
 * the decoders share. addDataFromFile lists the path, splits it and loads the bytes; the DataInfo
 * it fills travels through the whole read and collects the count of clamped indexes. Decoders
 * build a track by calling addTrackFrame for each frame, and run makeSkewsContinuous and
 * appendClosingFrame only once the frames are in. loadSpriteSheet and setParticleList turn names
 * found in a file into paths under that file's folder.
 */
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"

#include <cmath>

#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/support/ResourceName.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/ReaderNumbers.h"

namespace engine {
namespace extension {

namespace {

// Allocated once and never deleted, so no destructor runs at exit and late callers still find a
// valid list.
std::vector<std::string>& fileList() {
    static std::vector<std::string>* list = new std::vector<std::string>();
    return *list;
}

}  // namespace

CCDataReaderHelper* CCDataReaderHelper::sharedDataReaderHelper() {
    static CCDataReaderHelper* instance = new CCDataReaderHelper();
    return instance;
}

CCDataReaderHelper::~CCDataReaderHelper() = default;

const std::vector<std::string>& CCDataReaderHelper::configFileList() { return fileList(); }

void CCDataReaderHelper::clearConfigFileListForTesting() { fileList().clear(); }

void CCDataReaderHelper::removeConfigFile(const char* configFile) {
    CC_ASSERT(engine::isMainThread(), "the armature reader is used on the main thread only");
    const std::string path = configFile ? configFile : "";
    std::vector<std::string>& list = fileList();
    // i stays one past the element looked at, so the unsigned counter can stop at 0 without
    // wrapping. Only the list entry goes; records already handed to the manager are not touched
    // here.
    for (size_t i = list.size(); i > 0; --i) {
        if (list[i - 1] == path) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
            return;
        }
    }
}

void CCDataReaderHelper::addDataFromFile(const char* filePath) {
    CC_ASSERT(engine::isMainThread(), "the armature reader is used on the main thread only");
    const std::string path = filePath ? filePath : "";
    std::vector<std::string>& list = fileList();
    // Compares the text as given: "a.xml" and "./a.xml" count as two paths and are both read.
    for (const std::string& read : list) {
        if (read == path) return;
    }
    // Listed before reading: a missing or useless file stays listed too.
    list.push_back(path);

    const size_t slash = path.rfind('/');
    const std::string basePath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // "hero/walk.json" gives the folder "hero/" and the extension ".json". With a dot only in a
    // folder, "v1.2/hero" gives ".2/hero", which matches no form below, so nothing is decoded.
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);

    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(path.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(fullPath.c_str(), extension == ".csb" ? "rb" : "r", &size);

    DataInfo dataInfo;
    dataInfo.filename = path;
    dataInfo.baseFilePath = basePath;
    // The copy lets the buffer be freed before decoding starts. A failed load gives an empty
    // string, and delete[] accepts the null pointer.
    const std::string content = bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    delete[] bytes;

    if (extension == ".xml") {
        addDataFromXml(content, &dataInfo);
    } else if (extension == ".json" || extension == ".ExportJson") {
        addDataFromJson(content, &dataInfo);
    } else if (extension == ".csb") {
        addDataFromBinary(content.data(), content.size(), &dataInfo);
    }
}

void CCDataReaderHelper::loadSpriteSheet(const char* entry, DataInfo* dataInfo) {
    const std::string name = entry ? entry : "";
    if (!engine::isSafeResourceName(name)) {
        CCLog("armature reader: %s: sprite sheet \"%s\" skipped: not a safe relative name",
              dataInfo->filename.c_str(), name.c_str());
        return;
    }
    // The stem: the entry up to its last "."; the whole entry when it has none.
    const size_t dot = name.rfind('.');
    // With the folder "hero/", the entry "body0.png" loads "hero/body0.plist" and
    // "hero/body0.png"; the entry's own extension is not used.
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string plist = dataInfo->baseFilePath + stem + ".plist";
    const std::string image = dataInfo->baseFilePath + stem + ".png";
    CCArmatureDataManager::sharedArmatureDataManager()->addSpriteFrameFromFile(plist.c_str(), image.c_str(),
                                                                               dataInfo->filename.c_str());
}

void CCDataReaderHelper::setParticleList(CCDisplayData* displayData, const char* plist, DataInfo* dataInfo) {
    if (engine::isSafeResourceName(plist)) {
        displayData->displayName = dataInfo->baseFilePath + plist;
    } else {
        CCLog("armature reader: %s: particle \"%s\" skipped: not a safe relative name", dataInfo->filename.c_str(),
              plist);
    }
}

void CCDataReaderHelper::addTrackFrame(CCMovementBoneData* movementBoneData, CCFrameData* frameData, bool summed,
                                       int64_t* total, DataInfo* dataInfo) {
    movementBoneData->addFrameData(frameData);
    // The start is taken before the total grows: durations 5, 3 and 4 give starts 0, 5 and 8 and a
    // track duration of 12. The release stays last because the frame is still used here.
    if (summed) {
        frameData->frameID = readernumbers::clampIndex(*total, &dataInfo->clampedIndexes);
        *total = readernumbers::saturateInt(*total + frameData->duration);
        movementBoneData->duration = static_cast<float>(*total);
    }
    frameData->release();
}

void CCDataReaderHelper::reportClampedIndexes(const DataInfo* dataInfo) {
    if (dataInfo->clampedIndexes == 0) return;
    CCLog("armature reader: %s: %d z orders or frame indexes clamped to %d to %d", dataInfo->filename.c_str(),
          dataInfo->clampedIndexes, -readernumbers::kMaxIndex, readernumbers::kMaxIndex);
}

void CCDataReaderHelper::appendClosingFrame(CCMovementBoneData* movementBoneData, DataInfo* dataInfo) {
    const unsigned int count = movementBoneData->frameList.count();
    if (count == 0) return;
    auto* last = static_cast<CCFrameData*>(movementBoneData->frameList.objectAtIndex(count - 1));
    auto* closing = new CCFrameData();
    closing->copy(last);
    // Replaces the start copied from the last frame with the track's end: frames at 0, 5 and 8 in
    // a track of 12 gain a fourth at 12.
    closing->frameID = readernumbers::clampIndex(engine::truncToInt(movementBoneData->duration),
                                                 &dataInfo->clampedIndexes);
    movementBoneData->addFrameData(closing);
    closing->release();
}

void CCDataReaderHelper::makeSkewsContinuous(CCMovementBoneData* movementBoneData) {
    const unsigned int count = movementBoneData->frameList.count();
    // Runs from the last pair to the first, so a shifted frame is what its predecessor is compared
    // with. Three frames give i = 2, then 1; with none or one the body never runs.
    for (unsigned int i = count; i-- > 1;) {
        auto* frame = static_cast<CCFrameData*>(movementBoneData->frameList.objectAtIndex(i));
        auto* previous = static_cast<CCFrameData*>(movementBoneData->frameList.objectAtIndex(i - 1));
        const float dX = frame->skewX - previous->skewX;
        // Beyond half a turn, the earlier frame moves by one full turn. Skews 3.0 then -3.0 differ
        // by -6.0, so 3.0 becomes about -3.28 and the step shrinks to about 0.28. The last frame
        // is never changed.
        if (static_cast<double>(dX) < -M_PI || static_cast<double>(dX) > M_PI) {
            previous->skewX = static_cast<float>(dX < 0 ? previous->skewX - 2 * M_PI : previous->skewX + 2 * M_PI);
        }
        const float dY = frame->skewY - previous->skewY;
        if (static_cast<double>(dY) < -M_PI || static_cast<double>(dY) > M_PI) {
            previous->skewY = static_cast<float>(dY < 0 ? previous->skewY - 2 * M_PI : previous->skewY + 2 * M_PI);
        }
    }
}

}  // namespace extension
}  // namespace engine
