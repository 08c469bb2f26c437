// The binary form of the export: the same tree as the JSON form, addressed by node.  The
// loader has validated the structure; elements without the children a record needs give no
// record.
#include <cstring>
#include <vector>

#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/ReaderNumbers.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace engine {
namespace extension {

namespace {

using readernumbers::textFloat;
using readernumbers::textInt;

// These values are compared with the raw codes GetType returns, so they cannot be renumbered
// freely. Only kNull and kObject are tested in this reader.
enum NodeType { kNull = 0, kFalse = 1, kTrue = 2, kObject = 3, kArray = 4, kString = 5, kNumber = 6 };

// The children of a node, addressed by position or by name.
class Children {
public:
    // The child array and its length are fetched once, and the children lie side by side, so at()
    // is plain pointer arithmetic. The view owns nothing: it is valid only as long as the loader
    // and its nodes are.
    Children(const ExportLoader* loader, const ExportNode* node)
        : loader_(loader), first_(node->GetChildArray(loader)), count_(node->GetChildNum(loader)) {}
    // A node without a child array counts as empty whatever number it reports, so loops over it do
    // not run. at(), name() and value() check no bounds; callers must stay below this count.
    int count() const { return first_ ? count_ : 0; }
    const ExportNode* at(int i) const { return first_ + i; }
    const char* name(int i) const { return at(i)->GetName(loader_); }
    const char* value(int i) const { return at(i)->GetValue(loader_); }
    bool named(int i, const char* key) const { return std::strcmp(name(i), key) == 0; }

private:
    const ExportLoader* loader_;
    const ExportNode* first_;
    int count_;
};

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

// Walks the root's members twice, first for the records and then for the sprite sheets. Each
// decode function returns a record carrying the reference from its new; the manager takes its own
// on storing, and the release that follows leaves the manager as the holder.
void CCDataReaderHelper::addDataFromBinary(const char* fileContent, size_t size, DataInfo* dataInfo) {
    // Every node, name and value below is reached through this local loader, so no Children view
    // or text pointer may be kept beyond this call.
    ExportLoader loader;
    // A file that cannot be read gives no bytes and nothing to report.
    if (!loader.ReadBinaryBuffer(fileContent, size) && size > 0) {
        CCLog("armature reader: %s: not a binary export: %s", dataInfo->filename.c_str(), loader.refusal().c_str());
    }
    const ExportNode* root = loader.GetRootExportNode();
    // A refused file has a null root and reads nothing.
    if (root->GetType(&loader) != kObject) return;

    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    const char* fileName = dataInfo->filename.c_str();
    // The default for exports without a content_scale member; it also replaces any scale left in
    // dataInfo.
    dataInfo->contentScale = 1.0f;

    const Children top(&loader, root);
    // Members are handled in file order, and that order matters: content_scale affects only
    // positions decoded after it, and the version that animation decoding branches on is written
    // to dataInfo while armature_data is decoded.
    for (int i = 0; i < top.count(); ++i) {
        const char* key = top.name(i);
        if (same(key, "content_scale")) {
            dataInfo->contentScale = textFloat(top.value(i));
        } else if (same(key, "armature_data")) {
            const Children items(&loader, top.at(i));
            for (int k = 0; k < items.count(); ++k) {
                CCArmatureData* armatureData = decodeArmature(&loader, items.at(k), dataInfo);
                // Only an armature can come back null, when its element has too few children; the
                // animation and texture decoders return a record for every element.
                if (armatureData == nullptr) continue;
                manager->addArmatureData(armatureData->name.c_str(), armatureData, fileName);
                armatureData->release();
            }
        } else if (same(key, "animation_data")) {
            const Children items(&loader, top.at(i));
            for (int k = 0; k < items.count(); ++k) {
                CCAnimationData* animationData = decodeAnimation(&loader, items.at(k), dataInfo);
                manager->addAnimationData(animationData->name.c_str(), animationData, fileName);
                animationData->release();
            }
        } else if (same(key, "texture_data")) {
            const Children items(&loader, top.at(i));
            for (int k = 0; k < items.count(); ++k) {
                CCTextureData* textureData = decodeTexture(&loader, items.at(k));
                manager->addTextureData(textureData->name.c_str(), textureData, fileName);
                textureData->release();
            }
        }
    }
    // Comes after the whole walk because the node and frame decoders add to the clamped-index
    // counter in dataInfo as they go.
    reportClampedIndexes(dataInfo);

    if (!manager->isAutoLoadSpriteFile()) return;
    // A separate pass, so sheets are loaded after all records are stored and with the final
    // contentScale in dataInfo, wherever config_file_path stands among the members.
    for (int i = 0; i < top.count(); ++i) {
        if (!top.named(i, "config_file_path")) continue;
        const Children entries(&loader, top.at(i));
        for (int k = 0; k < entries.count(); ++k) {
            // As in the JSON form the list ends at a null entry (a null is stored as the text
            // "null", which reads as empty).
            if (entries.at(k)->GetType(&loader) == kNull || entries.value(k)[0] == '\0') break;
            loadSpriteSheet(entries.value(k), dataInfo);
        }
    }
}

// Reads by position, not by name: child 1 is the version, child 2 the name and child 3 the bone
// list, while child 0 is not looked at. With fewer than four children there is no record. The
// caller owns the returned reference.
CCArmatureData* CCDataReaderHelper::decodeArmature(const ExportLoader* loader, const ExportNode* node,
                                                   DataInfo* dataInfo) {
    const Children children(loader, node);
    if (children.count() < 4) return nullptr;
    auto* armatureData = new CCArmatureData();
    armatureData->init();
    const float version = textFloat(children.value(1));
    armatureData->dataVersion = version;
    // The version is shared through dataInfo because bones, tracks and frames are laid out
    // differently by version. It has to be set before the bones below are decoded, and with
    // several armatures the last one read decides for the animations that follow.
    dataInfo->dataVersion = version;
    armatureData->name = children.value(2);

    const Children bones(loader, children.at(3));
    for (int i = 0; i < bones.count(); ++i) {
        CCBoneData* boneData = decodeBone(loader, bones.at(i), dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo) {
    auto* boneData = new CCBoneData();
    boneData->init();
    // The members a bone shares with a key frame (placement, z order, colour) are filled by
    // decodeNode; the loop below walks the same children again for those only a bone has.
    decodeNode(boneData, loader, node, dataInfo);

    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        if (same(key, "name")) {
            boneData->name = children.value(i);
        } else if (same(key, "parent")) {
            boneData->parentName = children.value(i);
        } else if (same(key, "display_data")) {
            const Children displays(loader, children.at(i));
            for (int k = 0; k < displays.count(); ++k) {
                CCDisplayData* displayData = decodeBoneDisplay(loader, displays.at(k), dataInfo);
                // An element that is not a usable display adds nothing to the bone, and there is
                // no reference to release.
                if (displayData == nullptr) continue;
                boneData->addDisplayData(displayData);
                displayData->release();
            }
        }
    }
    return boneData;
}

// Partly positional: child 0 holds the display name, child 1 must be named displayType, and for a
// sprite child 2 is the skin list. If the second child is missing or has another name, the result
// is null.
CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(const ExportLoader* loader, const ExportNode* node,
                                                     DataInfo* dataInfo) {
    const Children children(loader, node);
    if (children.count() < 2 || !children.named(1, "displayType")) return nullptr;
    const int displayType = textInt(children.value(1));

    CCDisplayData* displayData = nullptr;
    switch (displayType) {
    case CS_DISPLAY_SPRITE: {
        auto* sprite = new CCSpriteDisplayData();
        sprite->displayName = children.value(0);
        if (children.count() > 2) {
            const Children skins(loader, children.at(2));
            // Only the first skin of the list is read. Without one, skinData keeps the values it
            // was constructed with.
            if (skins.count() > 0) {
                const Children skin(loader, skins.at(0));
                CCBaseData& s = sprite->skinData;
                for (int i = 0; i < skin.count(); ++i) {
                    const char* key = skin.name(i);
                    const char* value = skin.value(i);
                    if (same(key, "x")) {
                        // Only the offsets are multiplied by the content scale; scale and skew are
                        // taken as written. With a contentScale of 0.5, an x of 40 becomes 20
                        // while a cX of 2 stays 2.
                        s.x = textFloat(value) * dataInfo->contentScale;
                    } else if (same(key, "y")) {
                        s.y = textFloat(value) * dataInfo->contentScale;
                    } else if (same(key, "cX")) {
                        s.scaleX = textFloat(value);
                    } else if (same(key, "cY")) {
                        s.scaleY = textFloat(value);
                    } else if (same(key, "kX")) {
                        s.skewX = textFloat(value);
                    } else if (same(key, "kY")) {
                        s.skewY = textFloat(value);
                    }
                }
            }
        }
        displayData = sprite;
        break;
    }
    case CS_DISPLAY_ARMATURE:
        displayData = new CCArmatureDisplayData();
        displayData->displayName = children.value(0);
        break;
    case CS_DISPLAY_PARTICLE:
        displayData = new CCParticleDisplayData();
        // The plist is looked up by name among all children, unlike the display name of the other
        // kinds, which is taken from child 0.
        for (int i = 0; i < children.count(); ++i) {
            if (!children.named(i, "plist")) continue;
            setParticleList(displayData, children.value(i), dataInfo);
        }
        break;
    // An unknown type still yields a record, a sprite one without a name or skin, so the bone's
    // display list keeps an entry for it.
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    // Set last for every kind, so the record carries the number from the file even when the
    // default branch chose its class.
    displayData->displayType = displayType;
    return displayData;
}

// Members are matched by name in any order and unknown ones are ignored. The caller owns the
// returned record; each movement is released once the animation has it.
CCAnimationData* CCDataReaderHelper::decodeAnimation(const ExportLoader* loader, const ExportNode* node,
                                                     DataInfo* dataInfo) {
    auto* animationData = new CCAnimationData();
    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        if (same(key, "name")) {
            animationData->name = children.value(i);
        } else if (same(key, "mov_data")) {
            const Children movements(loader, children.at(i));
            for (int k = 0; k < movements.count(); ++k) {
                CCMovementData* movementData = decodeMovement(loader, movements.at(k), dataInfo);
                animationData->addMovement(movementData);
                movementData->release();
            }
        }
    }
    return animationData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(const ExportLoader* loader, const ExportNode* node,
                                                   DataInfo* dataInfo) {
    auto* movementData = new CCMovementData();
    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        const char* value = children.value(i);
        if (same(key, "name")) {
            movementData->name = value;
        } else if (same(key, "lp")) {
            // Values arrive as text, and only exactly "1" means looping; any other text, "true"
            // included, gives false.
            movementData->loop = same(value, "1");
        } else if (same(key, "drTW")) {
            movementData->durationTween = textInt(value);
        } else if (same(key, "to")) {
            movementData->durationTo = textInt(value);
        } else if (same(key, "dr")) {
            movementData->duration = textInt(value);
        } else if (same(key, "sc")) {
            movementData->scale = textFloat(value);
        } else if (same(key, "twE")) {
            movementData->tweenEasing = textInt(value);
        } else if (same(key, "mov_bone_data")) {
            const Children tracks(loader, children.at(i));
            for (int k = 0; k < tracks.count(); ++k) {
                CCMovementBoneData* movementBoneData = decodeMovementBone(loader, tracks.at(k), dataInfo);
                movementData->addMovementBoneData(movementBoneData);
                movementBoneData->release();
            }
        }
    }
    return movementData;
}

// Builds one bone's track in one of two layouts. Before version 0.3 the frames carry durations
// that are added up along the track; from 0.3 on each frame carries its own index.
CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(const ExportLoader* loader, const ExportNode* node,
                                                           DataInfo* dataInfo) {
    auto* movementBoneData = new CCMovementBoneData();
    movementBoneData->init();
    const bool summed = dataInfo->dataVersion < 0.3f;
    // Declared outside the loops so that the running sum carries over from frame to frame; 64 bits
    // leave room for adding up many int durations.
    int64_t total = 0;

    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        if (same(key, "name")) {
            movementBoneData->name = children.value(i);
        } else if (same(key, "dl")) {
            movementBoneData->delay = textFloat(children.value(i));
        } else if (same(key, "frame_data")) {
            const Children frames(loader, children.at(i));
            for (int k = 0; k < frames.count(); ++k) {
                addTrackFrame(movementBoneData, decodeFrame(loader, frames.at(k), dataInfo), summed, &total,
                              dataInfo);
            }
        }
    }
    // Both steps need the complete track, and the skews come second so that they also cover the
    // closing frame. A version 0.2 track gets both steps, a 0.5 track only the skew step, and a
    // 1.0 track neither.
    if (summed) appendClosingFrame(movementBoneData, dataInfo);
    if (dataInfo->dataVersion < 1.0f) makeSkewsContinuous(movementBoneData);
    return movementBoneData;
}

// decodeNode fills placement, z order and colour first, then the loop adds what only a key frame
// has. A member missing from the file leaves the field at its constructed value.
CCFrameData* CCDataReaderHelper::decodeFrame(const ExportLoader* loader, const ExportNode* node, DataInfo* dataInfo) {
    auto* frameData = new CCFrameData();
    decodeNode(frameData, loader, node, dataInfo);

    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        const char* value = children.value(i);
        if (same(key, "twE")) {
            frameData->tweenEasing = textInt(value);
        } else if (same(key, "dI")) {
            frameData->displayIndex = textInt(value);
        } else if (same(key, "bd_src")) {
            // The blend factors are stored as plain numbers and cast straight to GLenum, with no
            // check that the value is one OpenGL knows.
            frameData->blendFunc.src = static_cast<GLenum>(textInt(value));
        } else if (same(key, "bd_dst")) {
            frameData->blendFunc.dst = static_cast<GLenum>(textInt(value));
        } else if (same(key, "tweenFrame")) {
            frameData->isTween = same(value, "1");
        } else if (same(key, "evt")) {
            frameData->eventName = value;
        } else if (same(key, "dr")) {
            // Exactly one of dr and fi counts for a given version: at 0.2 the duration is kept and
            // fi ignored, at 0.3 or later the index is kept and dr ignored. This must agree with
            // the summed test in decodeMovementBone.
            if (dataInfo->dataVersion < 0.3f) frameData->duration = textInt(value);
        } else if (same(key, "fi")) {
            if (dataInfo->dataVersion >= 0.3f) {
                frameData->frameID = readernumbers::clampIndex(textInt(value), &dataInfo->clampedIndexes);
            }
        } else if (same(key, "twEP")) {
            const Children params(loader, children.at(i));
            // An empty list leaves the frame's easing parameters untouched. The buffer is local to
            // this block, so the pointer handed over is good only during the call.
            if (params.count() > 0) {
                std::vector<float> values(static_cast<size_t>(params.count()));
                for (int k = 0; k < params.count(); ++k) values[static_cast<size_t>(k)] = textFloat(params.value(k));
                frameData->setEasingParams(values.data(), params.count());
            }
        }
    }
    return frameData;
}

// No DataInfo is passed in, so size, pivot and contour points are stored as written, without the
// content scale that node positions get.
CCTextureData* CCDataReaderHelper::decodeTexture(const ExportLoader* loader, const ExportNode* node) {
    auto* textureData = new CCTextureData();
    textureData->init();
    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        const char* value = children.value(i);
        if (same(key, "name")) {
            textureData->name = value;
        } else if (same(key, "width")) {
            textureData->width = textFloat(value);
        } else if (same(key, "height")) {
            textureData->height = textFloat(value);
        } else if (same(key, "pX")) {
            textureData->pivotX = textFloat(value);
        } else if (same(key, "pY")) {
            textureData->pivotY = textFloat(value);
        } else if (same(key, "contour_data")) {
            const Children contours(loader, children.at(i));
            for (int k = 0; k < contours.count(); ++k) {
                CCContourData* contourData = decodeContour(loader, contours.at(k));
                textureData->addContourData(contourData);
                contourData->release();
            }
        }
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(const ExportLoader* loader, const ExportNode* node) {
    auto* contourData = new CCContourData();
    contourData->init();
    const Children children(loader, node);
    for (int i = 0; i < children.count(); ++i) {
        if (!children.named(i, "vertex")) continue;
        // Vertices from the last to the first; members after the first "vertex" are not read.
        const Children vertices(loader, children.at(i));
        // Four vertices are taken as 3, 2, 1, 0. The index has to be signed: with an empty list it
        // starts at -1 and the loop does not run.
        for (int k = vertices.count() - 1; k >= 0; --k) {
            const Children point(loader, vertices.at(k));
            // A point is read by position, x then y, so an element with fewer than two children is
            // left out and the contour is one vertex shorter.
            if (point.count() < 2) continue;
            auto* vertex = new CCContourVertex2(textFloat(point.value(0)), textFloat(point.value(1)));
            contourData->vertexList.addObject(vertex);
            vertex->release();
        }
        break;
    }
    return contourData;
}

// Shared by bones and key frames. It depends on contentScale and dataVersion already being in
// dataInfo, since both change how the same members are read.
void CCDataReaderHelper::decodeNode(CCBaseData* node, const ExportLoader* loader, const ExportNode* exportNode,
                                    DataInfo* dataInfo) {
    const auto readColour = [&](const ExportNode* colour) {
        const Children parts(loader, colour);
        // Only an object with exactly four members is accepted, read by position as alpha, red,
        // green, blue: 255, 10, 20, 30 gives a=255, r=10, g=20, b=30. Anything else leaves the
        // four channels as they were.
        if (colour->GetType(loader) == kObject && parts.count() == 4) {
            node->a = textInt(parts.value(0));
            node->r = textInt(parts.value(1));
            node->g = textInt(parts.value(2));
            node->b = textInt(parts.value(3));
        }
    };

    const Children children(loader, exportNode);
    for (int i = 0; i < children.count(); ++i) {
        const char* key = children.name(i);
        const char* value = children.value(i);
        if (same(key, "x")) {
            node->x = textFloat(value) * dataInfo->contentScale;
        } else if (same(key, "y")) {
            node->y = textFloat(value) * dataInfo->contentScale;
        } else if (same(key, "z")) {
            // Unlike x and y, the z order is not scaled; it goes through clampIndex, which is
            // given the shared counter that reportClampedIndexes is called for at the end.
            node->zOrder = readernumbers::clampIndex(textInt(value), &dataInfo->clampedIndexes);
        } else if (same(key, "kX")) {
            node->skewX = textFloat(value);
        } else if (same(key, "kY")) {
            node->skewY = textFloat(value);
        } else if (same(key, "cX")) {
            node->scaleX = textFloat(value);
        } else if (same(key, "cY")) {
            // The version test keeps this branch and the positional one below from both applying:
            // an older export that has a member named color is read only through its first child.
            node->scaleY = textFloat(value);
        } else if (same(key, "color") && dataInfo->dataVersion >= 1.1f) {
            node->useColorInfo = true;
            readColour(children.at(i));
        }
    }
    // Before 1.1 the colour is the node's first member, when that has members.
    if (dataInfo->dataVersion < 1.1f && children.count() > 0) {
        const Children first(loader, children.at(0));
        if (first.count() > 0) {
            // The flag is set before the colour is checked, so a first member with, say, three
            // children marks the node as coloured but leaves its channels unchanged. A first
            // member with no children leaves the flag alone.
            node->useColorInfo = true;
            readColour(children.at(0));
        }
    }
}

}  // namespace extension
}  // namespace engine
