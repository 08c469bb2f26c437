// The JSON form of the export.
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/ReaderNumbers.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"

namespace engine {
namespace extension {

namespace {

DictionaryHelper* dict() { return DictionaryHelper::getInstance(); }

const char* const kArmatureData = "armature_data";
const char* const kAnimationData = "animation_data";
const char* const kTextureData = "texture_data";
const char* const kConfigFilePath = "config_file_path";

// The callers pass null as the default for a missing text, which leaves the record's own initial
// value in place. Assigning a null pointer to a std::string would be undefined.
void setText(std::string& field, const char* value) {
    if (value != nullptr) field = value;
}

}  // namespace

void CCDataReaderHelper::addDataFromJson(const std::string& fileContent, DataInfo* dataInfo) {
    // A file that cannot be read gives no text and nothing to report.
    if (fileContent.empty()) return;
    // Lives until the function returns, so members of the wrong kind met anywhere below, the
    // sprite sheet list included, fall within this file's report.
    DictionaryHelper::TypeReport report(dataInfo->filename);
    rapidjson::Document json;
    // A failed parse is logged but does not end the call: the lookups below still run, each with a
    // default for what it does not find.
    if (!DictionaryHelper::parse(json, fileContent.data(), fileContent.size())) {
        CCLog("armature reader: %s: not a JSON document", dataInfo->filename.c_str());
    }
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    const char* fileName = dataInfo->filename.c_str();

    // Must be read before any record is decoded, because decodeNode and decodeBoneDisplay multiply
    // positions by it as they go.
    dataInfo->contentScale = dict()->getFloatValue(json, "content_scale", 1.0f);

    // Armatures come before animations because decodeArmature sets dataInfo->dataVersion, which
    // the track and frame decoders test. With several armatures in a file, the version of the last
    // one governs all of its animations.
    int length = dict()->getArrayCount(json, kArmatureData, 0);
    for (int i = 0; i < length; ++i) {
        CCArmatureData* armatureData = decodeArmature(dict()->getSubDictionaryAt(json, kArmatureData, i), dataInfo);
        // The decoder's reference is given up only after the manager has the record, since the
        // name passed here points into that record. The same order holds for animations and
        // textures.
        manager->addArmatureData(armatureData->name.c_str(), armatureData, fileName);
        armatureData->release();
    }

    length = dict()->getArrayCount(json, kAnimationData, 0);
    for (int i = 0; i < length; ++i) {
        CCAnimationData* animationData =
            decodeAnimation(dict()->getSubDictionaryAt(json, kAnimationData, i), dataInfo);
        manager->addAnimationData(animationData->name.c_str(), animationData, fileName);
        animationData->release();
    }

    length = dict()->getArrayCount(json, kTextureData, 0);
    for (int i = 0; i < length; ++i) {
        CCTextureData* textureData = decodeTexture(dict()->getSubDictionaryAt(json, kTextureData, i));
        manager->addTextureData(textureData->name.c_str(), textureData, fileName);
        textureData->release();
    }
    // Placed after the last decoder that can clamp an index and before the early return below,
    // which would otherwise skip the log line when sprite files are not loaded automatically.
    reportClampedIndexes(dataInfo);

    if (!manager->isAutoLoadSpriteFile()) return;
    length = dict()->getArrayCount(json, kConfigFilePath, 0);
    for (int i = 0; i < length; ++i) {
        // The list ends at its first null; an entry of another kind is counted and skipped.
        if (dict()->getSubDictionaryAt(json, kConfigFilePath, i).IsNull()) break;
        const char* entry = dict()->getStringValueFromArray(json, kConfigFilePath, i, nullptr);
        if (entry == nullptr) continue;
        loadSpriteSheet(entry, dataInfo);
    }
}

CCArmatureData* CCDataReaderHelper::decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* armatureData = new CCArmatureData();
    armatureData->init();
    setText(armatureData->name, dict()->getStringValue(json, "name", nullptr));
    // An armature without a version counts as 0.1, so its animations get all the old rules: starts
    // summed from durations, a closing frame and continuous skews. The version is stored before
    // the bones are decoded because decodeNode decides by it whether to read a colour.
    const float version = dict()->getFloatValue(json, "version", 0.1f);
    armatureData->dataVersion = version;
    dataInfo->dataVersion = version;

    const int length = dict()->getArrayCount(json, "bone_data", 0);
    for (int i = 0; i < length; ++i) {
        CCBoneData* boneData = decodeBone(dict()->getSubDictionaryAt(json, "bone_data", i), dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* boneData = new CCBoneData();
    boneData->init();
    // Bones and frames share decodeNode, so both have their positions scaled and their z orders
    // clamped in the same way.
    decodeNode(boneData, json, dataInfo);
    setText(boneData->name, dict()->getStringValue(json, "name", nullptr));
    setText(boneData->parentName, dict()->getStringValue(json, "parent", nullptr));

    const int length = dict()->getArrayCount(json, "display_data", 0);
    for (int i = 0; i < length; ++i) {
        CCDisplayData* displayData = decodeBoneDisplay(dict()->getSubDictionaryAt(json, "display_data", i), dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo) {
    const int displayType = dict()->getIntValue(json, "displayType", CS_DISPLAY_SPRITE);
    CCDisplayData* displayData = nullptr;
    switch (displayType) {
    case CS_DISPLAY_SPRITE: {
        auto* sprite = new CCSpriteDisplayData();
        setText(sprite->displayName, dict()->getStringValue(json, "name", nullptr));
        // The first element of "skin_data" when it is an object; otherwise the defaults.
        const rapidjson::Value& skin = dict()->getSubDictionaryAt(json, "skin_data", 0);
        if (skin.IsObject()) {
            CCBaseData& s = sprite->skinData;
            // Only the position takes the content scale: with 0.5, an x of 40 becomes 20, while
            // scales and skews are kept as read.
            s.x = dict()->getFloatValue(skin, "x", 0) * dataInfo->contentScale;
            s.y = dict()->getFloatValue(skin, "y", 0) * dataInfo->contentScale;
            s.scaleX = dict()->getFloatValue(skin, "cX", 1);
            s.scaleY = dict()->getFloatValue(skin, "cY", 1);
            s.skewX = dict()->getFloatValue(skin, "kX", 0);
            s.skewY = dict()->getFloatValue(skin, "kY", 0);
        } else if (!skin.IsNull()) {
            // A missing skin is normal and stays silent; a value that is there but is not an
            // object, such as a number, is counted.
            DictionaryHelper::noteUnexpected("skin_data");
        }
        displayData = sprite;
        break;
    }
    case CS_DISPLAY_ARMATURE: {
        displayData = new CCArmatureDisplayData();
        setText(displayData->displayName, dict()->getStringValue(json, "name", nullptr));
        break;
    }
    case CS_DISPLAY_PARTICLE: {
        displayData = new CCParticleDisplayData();
        const char* plist = dict()->getStringValue(json, "plist", nullptr);
        // Without a "plist" member the display simply has no list, and nothing is logged. The test
        // is needed because setParticleList appends the text to a string and so must not get null.
        if (plist != nullptr) setParticleList(displayData, plist, dataInfo);
        break;
    }
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    // Set after the switch so that the number from the file is kept even when no case matches it.
    // Such a display is a sprite record with default name and skin, yet it still carries the
    // unknown number.
    displayData->displayType = displayType;
    return displayData;
}

// Unlike the XML form, this does not look up an armature of the same name: the animation is
// decoded even if none is known, and the result is never null.
CCAnimationData* CCDataReaderHelper::decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* animationData = new CCAnimationData();
    setText(animationData->name, dict()->getStringValue(json, "name", nullptr));
    const int length = dict()->getArrayCount(json, "mov_data", 0);
    for (int i = 0; i < length; ++i) {
        CCMovementData* movementData = decodeMovement(dict()->getSubDictionaryAt(json, "mov_data", i), dataInfo);
        animationData->addMovement(movementData);
        movementData->release();
    }
    return animationData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* movementData = new CCMovementData();
    // A movement that does not say otherwise loops. The three durations and the easing fall back
    // to 0.
    movementData->loop = dict()->getBooleanValue(json, "lp", true);
    movementData->durationTween = dict()->getIntValue(json, "drTW", 0);
    movementData->durationTo = dict()->getIntValue(json, "to", 0);
    movementData->duration = dict()->getIntValue(json, "dr", 0);
    // The scale counts only beside a duration member.
    movementData->scale = dict()->checkObjectExist(json, "dr") ? dict()->getFloatValue(json, "sc", 1) : 1.0f;
    movementData->tweenEasing = dict()->getIntValue(json, "twE", 0);
    setText(movementData->name, dict()->getStringValue(json, "name", nullptr));

    const int length = dict()->getArrayCount(json, "mov_bone_data", 0);
    for (int i = 0; i < length; ++i) {
        CCMovementBoneData* movementBoneData =
            decodeMovementBone(dict()->getSubDictionaryAt(json, "mov_bone_data", i), dataInfo);
        movementData->addMovementBoneData(movementBoneData);
        movementBoneData->release();
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* movementBoneData = new CCMovementBoneData();
    movementBoneData->init();
    movementBoneData->delay = dict()->getFloatValue(json, "dl", 0);
    setText(movementBoneData->name, dict()->getStringValue(json, "name", nullptr));

    const bool summed = dataInfo->dataVersion < 0.3f;
    // 64 bits wide so that adding a frame's int duration to a total already at the int limit
    // cannot overflow before addTrackFrame saturates it.
    int64_t total = 0;
    const int length = dict()->getArrayCount(json, "frame_data", 0);
    for (int i = 0; i < length; ++i) {
        addTrackFrame(movementBoneData, decodeFrame(dict()->getSubDictionaryAt(json, "frame_data", i), dataInfo), summed,
                      &total, dataInfo);
    }
    // In version 0.2, durations 2 and 3 give frames at 0 and 2 plus a closing one at 5. From 0.3
    // on the frames carry their own indexes and none is added; versions from 0.3 up to but not
    // including 1.0 only have their skews adjusted.
    if (summed) appendClosingFrame(movementBoneData, dataInfo);
    if (dataInfo->dataVersion < 1.0f) makeSkewsContinuous(movementBoneData);
    return movementBoneData;
}

CCFrameData* CCDataReaderHelper::decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* frameData = new CCFrameData();
    decodeNode(frameData, json, dataInfo);
    frameData->tweenEasing = dict()->getIntValue(json, "twE", 0);
    frameData->displayIndex = dict()->getIntValue(json, "dI", 0);
    frameData->blendFunc.src = static_cast<GLenum>(dict()->getIntValue(json, "bd_src", 1));
    frameData->blendFunc.dst = static_cast<GLenum>(dict()->getIntValue(json, "bd_dst", 771));
    frameData->isTween = dict()->getBooleanValue(json, "tweenFrame", true);
    setText(frameData->eventName, dict()->getStringValue(json, "evt", nullptr));
    // Old frames store how long they last, and addTrackFrame works out where they start; a missing
    // length counts as 1. Newer frames store the start itself, and their duration keeps the
    // record's initial value.
    if (dataInfo->dataVersion < 0.3f) {
        frameData->duration = dict()->getIntValue(json, "dr", 1);
    } else {
        frameData->frameID =
            readernumbers::clampIndex(dict()->getIntValue(json, "fi", 0), &dataInfo->clampedIndexes);
    }

    const int length = dict()->getArrayCount(json, "twEP", 0);
    if (length > 0) {
        // Each element keeps its place: one of the wrong kind reads as 0 instead of being dropped,
        // so [1, "a", 3] gives 1, 0, 3. An empty or missing list leaves the easing parameters
        // unset.
        std::vector<float> params(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i) params[static_cast<size_t>(i)] = dict()->getFloatValueFromArray(json, "twEP", i, 0);
        frameData->setEasingParams(params.data(), length);
    }
    return frameData;
}

// Takes no DataInfo, so neither the content scale nor the version has a say here: sizes, pivots
// and contour points are stored as read. A missing pivot becomes 0, whereas the XML form computes
// its pivot from the size.
CCTextureData* CCDataReaderHelper::decodeTexture(const rapidjson::Value& json) {
    auto* textureData = new CCTextureData();
    textureData->init();
    setText(textureData->name, dict()->getStringValue(json, "name", nullptr));
    textureData->width = dict()->getFloatValue(json, "width", 0);
    textureData->height = dict()->getFloatValue(json, "height", 0);
    textureData->pivotX = dict()->getFloatValue(json, "pX", 0);
    textureData->pivotY = dict()->getFloatValue(json, "pY", 0);

    const int length = dict()->getArrayCount(json, "contour_data", 0);
    for (int i = 0; i < length; ++i) {
        CCContourData* contourData = decodeContour(dict()->getSubDictionaryAt(json, "contour_data", i));
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(const rapidjson::Value& json) {
    auto* contourData = new CCContourData();
    contourData->init();
    // Vertices from the last to the first.
    const int length = dict()->getArrayCount(json, "vertex", 0);
    // Three points are added as 2, 1, 0, which reverses the winding of the outline. i must be
    // signed: the loop ends at -1, and an empty list starts there and leaves the contour empty.
    for (int i = length - 1; i >= 0; --i) {
        const rapidjson::Value& point = dict()->getSubDictionaryAt(json, "vertex", i);
        auto* vertex = new CCContourVertex2(dict()->getFloatValue(point, "x", 0), dict()->getFloatValue(point, "y", 0));
        contourData->vertexList.addObject(vertex);
        vertex->release();
    }
    return contourData;
}

void CCDataReaderHelper::decodeNode(CCBaseData* node, const rapidjson::Value& json, DataInfo* dataInfo) {
    node->x = dict()->getFloatValue(json, "x", 0) * dataInfo->contentScale;
    node->y = dict()->getFloatValue(json, "y", 0) * dataInfo->contentScale;
    // A z order of 20000000 is stored as 16777216 and adds one to the file's count; values within
    // the limit pass unchanged.
    node->zOrder = readernumbers::clampIndex(dict()->getIntValue(json, "z", 0), &dataInfo->clampedIndexes);
    node->skewX = dict()->getFloatValue(json, "kX", 0);
    node->skewY = dict()->getFloatValue(json, "kY", 0);
    node->scaleX = dict()->getFloatValue(json, "cX", 1);
    node->scaleY = dict()->getFloatValue(json, "cY", 1);

    // Colour from version 1.1 on.
    if (dataInfo->dataVersion >= 1.1f) {
        // For a bone the version tested is that of its own armature; for a frame it is that of the
        // last armature read. A node without a colour object keeps its initial colour and flag.
        const rapidjson::Value& color = dict()->getSubDictionary(json, "color");
        if (color.IsObject()) {
            node->a = dict()->getIntValue(color, "a", 255);
            node->r = dict()->getIntValue(color, "r", 255);
            node->g = dict()->getIntValue(color, "g", 255);
            node->b = dict()->getIntValue(color, "b", 255);
            // Set for any object, even an empty one, which then gives 255 in all four channels.
            node->useColorInfo = true;
        } else if (!color.IsNull()) {
            DictionaryHelper::noteUnexpected("color");
        }
    }
}

}  // namespace extension
}  // namespace engine
