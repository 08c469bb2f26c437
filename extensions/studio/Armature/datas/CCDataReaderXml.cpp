// The XML form of the export.  Numbers are read from the attribute texts in the C locale: a
// leading number parses, trailing text is ignored, and an attribute that does not parse
// leaves its field as it was.  tinyxml2 processes no DTD and bounds element nesting.
#include <tinyxml2.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/math/Angles.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/ReaderNumbers.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace engine {
namespace extension {

namespace {

// Animations and tracks of the file being read that name no known armature or bone.
struct SkipReport {
    int count = 0;
    std::string first;
};
// Points to the report of the running addDataFromXml call, which spares the decoders an extra
// parameter. It is null outside such a call, and noteSkip then does nothing.
SkipReport* g_skips = nullptr;

void noteSkip(const std::string& what) {
    if (g_skips == nullptr) return;
    // Only the first name is kept, as an example for the single log line; the later ones are just
    // counted.
    if (g_skips->count == 0) g_skips->first = what;
    ++g_skips->count;
}

bool attrFloat(const XMLElement* element, const char* name, float* out) {
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    char* end = nullptr;
    const double value = engine::c_strtod(text, &end);
    // end stays at the start of the text when no number was found, so "" and "px" fail here while
    // "12px" gives 12. Callers preload *out with the value a missing attribute should have.
    if (end == text) return false;
    *out = readernumbers::clampFloat(value);
    return true;
}

bool attrInt(const XMLElement* element, const char* name, int* out) {
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    // The text is checked by hand because an atoi-style conversion gives 0 both for "0" and for
    // text without a number. After blanks and at most one sign a digit must follow: " -7" passes,
    // "+-3" and ".5" do not.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+' || *p == '-') ++p;
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    *out = engine::c_atoi(text);
    return true;
}

void attrText(const XMLElement* element, const char* name, std::string* out) {
    const char* text = element->Attribute(name);
    if (text != nullptr) *out = text;
}

// "twE": the text "NaN" is linear; an integer is the easing type, 2 read as 3.
void attrEasing(const XMLElement* element, int* out) {
    const char* text = element->Attribute("twE");
    if (text == nullptr) return;
    // Tested before attrInt, which would reject "NaN" and so leave the old easing in place instead
    // of setting it to 0.
    if (std::strcmp(text, "NaN") == 0) {
        *out = 0;
        return;
    }
    int value = 0;
    if (attrInt(element, "twE", &value)) *out = value == 2 ? 3 : value;
}

// The export's y axis points down and its angles turn the other way: negated, without
// making a missing value -0.
float negated(float value) { return value == 0 ? 0.0f : -value; }

// The position attributes of a frame, by the file's version.
void framePosition(const XMLElement* frame, const DataInfo* dataInfo, float* x, float* y) {
    // The two sets of names do not stand in for each other: in a file of version 2.0 or later, a
    // frame with only "x" and "y" keeps the values the caller put in. A root without a version
    // leaves 0 and so selects the plain names.
    const bool engineNames = dataInfo->xmlVersion >= 2.0f;
    attrFloat(frame, engineNames ? "engine_x" : "x", x);
    attrFloat(frame, engineNames ? "engine_y" : "y", y);
}

}  // namespace

void CCDataReaderHelper::addDataFromXml(const std::string& fileContent, DataInfo* dataInfo) {
    SkipReport skips;
    // The old pointer is put back before the function returns, because skips is a local variable
    // and g_skips must not outlive it.
    SkipReport* previous = g_skips;
    g_skips = &skips;

    // The element pointers used below belong to this document and die with it; the decoders copy
    // the texts they keep into the records.
    XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* root = nullptr;
    if (document.Parse(fileContent.data(), fileContent.size()) == tinyxml2::XML_SUCCESS) {
        root = document.RootElement();
    } else if (!fileContent.empty()) {
        // A file that cannot be read gives no text and nothing to report.
        CCLog("armature reader: %s: not an XML document: %s", dataInfo->filename.c_str(), document.ErrorStr());
    }
    // A failed parse leaves root null instead of returning early, so that g_skips is still
    // restored below.
    if (root != nullptr) {
        CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
        const char* fileName = dataInfo->filename.c_str();
        // Read before any child element, since framePosition and decodeTexture pick their
        // attribute names by it.
        attrFloat(root, "version", &dataInfo->xmlVersion);

        // Armatures must reach the manager before the animations are decoded, because
        // decodeAnimation looks its armature up there by name. That search is not tied to this
        // file's path.
        if (const XMLElement* armatures = root->FirstChildElement("armatures")) {
            for (const XMLElement* e = armatures->FirstChildElement("armature"); e; e = e->NextSiblingElement("armature")) {
                CCArmatureData* armatureData = decodeArmature(e, dataInfo);
                manager->addArmatureData(armatureData->name.c_str(), armatureData, fileName);
                armatureData->release();
            }
        }
        if (const XMLElement* animations = root->FirstChildElement("animations")) {
            for (const XMLElement* e = animations->FirstChildElement("animation"); e;
                 e = e->NextSiblingElement("animation")) {
                CCAnimationData* animationData = decodeAnimation(e, dataInfo);
                // Null means that no armature has this name. The skip is already noted and there
                // is no record to release.
                if (animationData == nullptr) continue;
                manager->addAnimationData(animationData->name.c_str(), animationData, fileName);
                animationData->release();
            }
        }
        if (const XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
            for (const XMLElement* e = atlas->FirstChildElement("SubTexture"); e; e = e->NextSiblingElement("SubTexture")) {
                CCTextureData* textureData = decodeTexture(e, dataInfo);
                manager->addTextureData(textureData->name.c_str(), textureData, fileName);
                textureData->release();
            }
        }
    }

    g_skips = previous;
    reportClampedIndexes(dataInfo);
    if (skips.count > 0) {
        CCLog("armature reader: %s: %d animations or tracks skipped, first \"%s\": no such armature or bone",
              dataInfo->filename.c_str(), skips.count, skips.first.c_str());
    }
}

// No version is read from the armature element, and none is needed: tracks of this form have their
// starts summed, their skews made continuous and a closing frame added whatever the version.
CCArmatureData* CCDataReaderHelper::decodeArmature(const XMLElement* armatureXML, DataInfo* dataInfo) {
    auto* armatureData = new CCArmatureData();
    armatureData->init();
    attrText(armatureXML, "name", &armatureData->name);
    for (const XMLElement* e = armatureXML->FirstChildElement("b"); e; e = e->NextSiblingElement("b")) {
        CCBoneData* boneData = decodeBone(e, dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(const XMLElement* boneXML, DataInfo* dataInfo) {
    auto* boneData = new CCBoneData();
    boneData->init();
    attrText(boneXML, "name", &boneData->name);
    attrText(boneXML, "parent", &boneData->parentName);
    attrInt(boneXML, "z", &boneData->zOrder);
    // Clamped after the read, so a missing "z" sends the record's initial value through the same
    // check. Unlike in the JSON form, a bone has no position, scale or skew read here.
    boneData->zOrder = readernumbers::clampIndex(boneData->zOrder, &dataInfo->clampedIndexes);
    for (const XMLElement* e = boneXML->FirstChildElement("d"); e; e = e->NextSiblingElement("d")) {
        CCDisplayData* displayData = decodeBoneDisplay(e, dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(const XMLElement* displayXML, DataInfo*) {
    int isArmature = 0;
    CCDisplayData* displayData = nullptr;
    // A missing, unreadable or zero "isArmature" makes a sprite. Neither skin nor particle data is
    // read from this form, so a sprite keeps its default skin.
    if (attrInt(displayXML, "isArmature", &isArmature) && isArmature != 0) {
        displayData = new CCArmatureDisplayData();
    } else {
        displayData = new CCSpriteDisplayData();
    }
    attrText(displayXML, "name", &displayData->displayName);
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(const XMLElement* animationXML, DataInfo* dataInfo) {
    std::string name;
    attrText(animationXML, "name", &name);
    // Borrowed from the manager and not released here. It is passed on so that decodeMovement can
    // match tracks with bones and find each bone's parent name.
    CCArmatureData* armatureData = CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData(name.c_str());
    if (armatureData == nullptr) {
        noteSkip(name);
        return nullptr;
    }
    auto* animationData = new CCAnimationData();
    animationData->name = name;
    for (const XMLElement* e = animationXML->FirstChildElement("mov"); e; e = e->NextSiblingElement("mov")) {
        CCMovementData* movementData = decodeMovement(e, armatureData, dataInfo);
        animationData->addMovement(movementData);
        movementData->release();
    }
    return animationData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(const XMLElement* movementXML, CCArmatureData* armatureData,
                                                   DataInfo* dataInfo) {
    auto* movementData = new CCMovementData();
    attrText(movementXML, "name", &movementData->name);
    attrInt(movementXML, "dr", &movementData->duration);
    attrInt(movementXML, "to", &movementData->durationTo);
    attrInt(movementXML, "drTW", &movementData->durationTween);
    int loop = 0;
    // Goes through an int so that any non-zero number means looping; without a readable "lp" the
    // record's own default stays.
    if (attrInt(movementXML, "lp", &loop)) movementData->loop = loop != 0;
    attrEasing(movementXML, &movementData->tweenEasing);

    for (const XMLElement* e = movementXML->FirstChildElement("b"); e; e = e->NextSiblingElement("b")) {
        std::string boneName;
        attrText(e, "name", &boneName);
        // The first track of a bone wins. A repeated one is passed over silently and does not
        // count as a skip.
        if (movementData->getMovementBoneData(boneName.c_str()) != nullptr) continue;
        CCBoneData* boneData = armatureData->getBoneData(boneName.c_str());
        if (boneData == nullptr) {
            noteSkip(boneName);
            continue;
        }
        const XMLElement* parentXml = nullptr;
        if (!boneData->parentName.empty()) {
            // Searches the whole movement, because the parent's track may come after the child's.
            // The first match is taken, in line with the rule that the first track wins. A parent
            // without a track here leaves parentXml null, and the child's frames are then not
            // converted.
            for (const XMLElement* p = movementXML->FirstChildElement("b"); p; p = p->NextSiblingElement("b")) {
                const char* parentName = p->Attribute("name");
                if (parentName != nullptr && boneData->parentName == parentName) {
                    parentXml = p;
                    break;
                }
            }
        }
        CCMovementBoneData* movementBoneData = decodeMovementBone(e, parentXml, boneData, dataInfo);
        movementData->addMovementBoneData(movementBoneData);
        movementBoneData->release();
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(const XMLElement* movBoneXml, const XMLElement* parentXml,
                                                           CCBoneData*, DataInfo* dataInfo) {
    auto* movementBoneData = new CCMovementBoneData();
    movementBoneData->init();
    attrFloat(movBoneXml, "sc", &movementBoneData->scale);
    float delay = 0;
    // A positive delay moves down by one, so 0.25 is stored as -0.75 and 1 as 0; zero and negative
    // delays are kept. Without the attribute the record's default stays.
    if (attrFloat(movBoneXml, "dl", &delay)) movementBoneData->delay = delay > 0 ? delay - 1 : delay;
    attrText(movBoneXml, "name", &movementBoneData->name);

    int64_t total = 0;
    int64_t parentStart = 0;
    int parentDuration = 0;
    bool parentTaken = false;
    const XMLElement* parentFrame = nullptr;
    const XMLElement* nextParent = parentXml ? parentXml->FirstChildElement("f") : nullptr;

    // total is the start of the child frame at hand. With parent durations 5 and 5 and child
    // durations 3, 4 and 3, the children start at 0, 3 and 7: the first two use the first parent
    // frame and the third uses the second, which covers 5 to 10. When the parent's frames run out,
    // its last one stays in force.
    for (const XMLElement* e = movBoneXml->FirstChildElement("f"); e; e = e->NextSiblingElement("f")) {
        // The parent frame in force at the running total.
        while (nextParent != nullptr &&
               (!parentTaken || total < parentStart || total >= parentStart + parentDuration)) {
            parentFrame = nextParent;
            nextParent = nextParent->NextSiblingElement("f");
            // Must come before the new duration is read, since parentDuration still holds the
            // length of the frame being left. A parent frame without a readable "dr" keeps that
            // previous length.
            parentStart = readernumbers::saturateInt(parentStart + parentDuration);
            attrInt(parentFrame, "dr", &parentDuration);
            parentTaken = true;
        }
        // decodeFrame runs before the total grows, and it uses the parent frame as stored, without
        // blending between two parent frames.
        addTrackFrame(movementBoneData, decodeFrame(e, parentFrame, dataInfo), true, &total, dataInfo);
    }
    // The last frame is the fixed end of this pass, so the closing copy made afterwards has the
    // same skew as its neighbour and needs no pass of its own.
    makeSkewsContinuous(movementBoneData);
    appendClosingFrame(movementBoneData, dataInfo);
    return movementBoneData;
}

CCFrameData* CCDataReaderHelper::decodeFrame(const XMLElement* frameXML, const XMLElement* parentFrameXml,
                                             DataInfo* dataInfo) {
    auto* frameData = new CCFrameData();
    attrText(frameXML, "mov", &frameData->movementName);
    attrText(frameXML, "evt", &frameData->eventName);
    attrText(frameXML, "sd", &frameData->soundName);
    attrText(frameXML, "sdE", &frameData->soundEffectName);
    bool tween = frameData->isTween;
    if (frameXML->QueryBoolAttribute("tweenFrame", &tween) == tinyxml2::XML_SUCCESS) frameData->isTween = tween;

    float x = 0;
    float y = 0;
    framePosition(frameXML, dataInfo, &x, &y);
    frameData->x = x;
    // A y of 12 is stored as -12. The parent's position goes through the same change below, so
    // both are in the same axes when they are combined.
    frameData->y = negated(y);
    attrFloat(frameXML, "cX", &frameData->scaleX);
    attrFloat(frameXML, "cY", &frameData->scaleY);
    float kX = 0;
    float kY = 0;
    attrFloat(frameXML, "kX", &kX);
    attrFloat(frameXML, "kY", &kY);
    // Degrees become radians, and only skewY changes sign: 90 in both attributes gives about 1.571
    // for skewX and -1.571 for skewY. makeSkewsContinuous depends on radians.
    frameData->skewX = kX * kDegreesToRadians;
    frameData->skewY = negated(kY * kDegreesToRadians);
    attrInt(frameXML, "dr", &frameData->duration);
    attrInt(frameXML, "dI", &frameData->displayIndex);
    attrInt(frameXML, "z", &frameData->zOrder);
    frameData->zOrder = readernumbers::clampIndex(frameData->zOrder, &dataInfo->clampedIndexes);
    attrFloat(frameXML, "twR", &frameData->tweenRotate);

    int blend = 0;
    // Without a readable "bd" the record keeps its own blend pair; a number with no case of its
    // own gets the default pair.
    if (attrInt(frameXML, "bd", &blend)) {
        switch (blend) {
        case 3: frameData->blendFunc = {774, 771}; break;
        case 5: frameData->blendFunc = {1, 769}; break;
        case 8: frameData->blendFunc = {770, 1}; break;
        default: frameData->blendFunc = {1, 771}; break;
        }
    }

    if (const XMLElement* colour = frameXML->FirstChildElement("colorTransform")) {
        // A missing plain value counts as 100, a missing multiplier as 0.
        int a = 100, r = 100, g = 100, b = 100;
        int aM = 0, rM = 0, gM = 0, bM = 0;
        attrInt(colour, "a", &a);
        attrInt(colour, "r", &r);
        attrInt(colour, "g", &g);
        attrInt(colour, "b", &b);
        attrInt(colour, "aM", &aM);
        attrInt(colour, "rM", &rM);
        attrInt(colour, "gM", &gM);
        attrInt(colour, "bM", &bM);
        // Multipliers are percentages of 255, and the plain value is added on top: aM 50 with a 10
        // gives 137.5, stored as 137. With "a" missing, the same multiplier gives 227.
        frameData->a = engine::truncToInt(2.55 * aM + a);
        frameData->r = engine::truncToInt(2.55 * rM + r);
        frameData->g = engine::truncToInt(2.55 * gM + g);
        frameData->b = engine::truncToInt(2.55 * bM + b);
        frameData->useColorInfo = true;
    }

    attrEasing(frameXML, &frameData->tweenEasing);

    if (parentFrameXml != nullptr) {
        // Only the parent's position and skews are filled in; its scale stays at the record's
        // default and is not taken from the file.
        CCBaseData parent;
        float px = 0;
        float py = 0;
        framePosition(parentFrameXml, dataInfo, &px, &py);
        float pkX = 0;
        float pkY = 0;
        attrFloat(parentFrameXml, "kX", &pkX);
        attrFloat(parentFrameXml, "kY", &pkY);
        parent.x = px;
        parent.y = negated(py);
        parent.skewX = pkX * kDegreesToRadians;
        parent.skewY = negated(pkY * kDegreesToRadians);
        // Rewrites the frame relative to its parent, so it has to come after the frame's own
        // position and skews are set, with both sides already in radians and with y and skewY
        // negated.
        CCTransformMath::transformFromParent(frameData, &parent);
    }
    return frameData;
}

CCTextureData* CCDataReaderHelper::decodeTexture(const XMLElement* textureXML, DataInfo* dataInfo) {
    auto* textureData = new CCTextureData();
    textureData->init();
    attrText(textureXML, "name", &textureData->name);
    const bool engineNames = dataInfo->xmlVersion >= 2.0f;
    float px = 0;
    float py = 0;
    float width = 0;
    float height = 0;
    attrFloat(textureXML, engineNames ? "engine_pX" : "pX", &px);
    attrFloat(textureXML, engineNames ? "engine_pY" : "pY", &py);
    attrFloat(textureXML, "width", &width);
    attrFloat(textureXML, "height", &height);
    // A missing or zero size keeps the centred pivot instead of dividing by zero.
    if (width != 0) textureData->pivotX = px / width;
    // The pivot is a fraction of the size, measured from the opposite edge in y: with a height of
    // 50, a pY of 10 gives (50 - 10) / 50 = 0.8, while a pX of 25 in a width of 100 gives 0.25.
    if (height != 0) textureData->pivotY = (height - py) / height;

    for (const XMLElement* e = textureXML->FirstChildElement("con"); e; e = e->NextSiblingElement("con")) {
        CCContourData* contourData = decodeContour(e, dataInfo);
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(const XMLElement* contourXML, DataInfo*) {
    auto* contourData = new CCContourData();
    contourData->init();
    // Points keep the file's order, but the negated y mirrors the outline and so reverses its
    // winding, which the JSON form does by reading backwards. A point at (1, 2) is stored as (1,
    // -2), and a missing coordinate is 0.
    for (const XMLElement* e = contourXML->FirstChildElement("con_vt"); e; e = e->NextSiblingElement("con_vt")) {
        float x = 0;
        float y = 0;
        attrFloat(e, "x", &x);
        attrFloat(e, "y", &y);
        auto* vertex = new CCContourVertex2(x, negated(y));
        contourData->vertexList.addObject(vertex);
        vertex->release();
    }
    return contourData;
}

}  // namespace extension
}  // namespace engine
