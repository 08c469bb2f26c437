/*
 * Builds a skeleton of bones from named armature data, moves it each frame and draws the bones'
 * displays in batches. Building creates a parent before its children, yet every added bone becomes
 * a direct node child of the armature; the skeleton's hierarchy lives apart, in the bones' own
 * child lists and the list of top bones. A frame update advances the animation first and then
 * walks down from the top bones. Drawing gathers quads in the current atlas and flushes it
 * whenever the texture, the blend or the kind of display changes. An armature shown inside a bone
 * shares its outer armature's atlases and leaves the last flush to it.
 */
#include "extensions/studio/Armature/CCArmature.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/Angles.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/display/CCSkin.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"
#include "extensions/studio/Armature/utils/UpdateScope.h"

namespace engine {
namespace extension {

namespace {

constexpr const char* kBlankName = "new_armature";

// The same pair that init stores in blendFunc. Draw uses this test to decide whether a skin can
// stay in the running batch.
bool isDefaultBlend(const engine::ccBlendFunc& blend) { return blend.src == 1 && blend.dst == 771; }

}  // namespace

CCArmature* CCArmature::create() { return create(nullptr); }

// A name without loaded data makes init fail; the new armature is then deleted and the caller gets
// null. On success the result is autoreleased, so a caller that keeps it must retain it.
CCArmature* CCArmature::create(const char* armatureName) {
    CCArmature* armature = new CCArmature();
    if (armature->init(armatureName)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

CCArmature* CCArmature::create(const char* armatureName, CCBone* bone) {
    CCArmature* armature = new CCArmature();
    if (armature->init(armatureName, bone)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

// Each member is tested for null because the lists, the dictionaries and the animation are created
// in init, not by the constructor, and init may have failed or never run.
CCArmature::~CCArmature() {
    if (boneDic != nullptr) {
        // A bone kept alive elsewhere must not point back at a freed armature.
        engine::CCDictElement* element = nullptr;
        CCDICT_FOREACH(boneDic, element) static_cast<CCBone*>(element->getObject())->setArmature(nullptr);
        boneDic->removeAllObjects();
        boneDic->release();
    }
    if (topBoneList != nullptr) {
        topBoneList->removeAllObjects();
        topBoneList->release();
    }
    if (animation != nullptr) animation->release();
    if (textureAtlasDic != nullptr) textureAtlasDic->release();
    if (armatureData != nullptr) armatureData->release();
}

bool CCArmature::init() { return init(nullptr); }

bool CCArmature::init(const char* armatureName, CCBone* bone) {
    // Set before the bones are built, so that an atlas asked for during building already comes
    // from the outer armature through getTextureAtlasForTexture.
    parentBone = bone;
    return init(armatureName);
}

bool CCArmature::init(const char* armatureName) {
    CCNodeRGBA::init();
    // Init may run again on a living armature: the old bones are detached here, and the animation,
    // lists and dictionaries below are replaced rather than reused.
    removeAllChildren();

    if (animation != nullptr) animation->release();
    animation = new CCArmatureAnimation();
    animation->init(this);

    // Lists replaced from inside a bone walk keep their bones until the frame is over.
    if (boneDic != nullptr) UpdateScope::releaseAfterWalk(boneDic);
    boneDic = new engine::CCDictionary();
    if (topBoneList != nullptr) UpdateScope::releaseAfterWalk(topBoneList);
    topBoneList = new engine::CCArray();
    topBoneList->initWithCapacity(4);
    if (textureAtlasDic != nullptr) textureAtlasDic->release();
    textureAtlasDic = new engine::CCDictionary();

    blendFunc = engine::ccBlendFunc{1, 771};
    // A null name and an empty one mean the same thing: a blank armature, built in the else branch
    // below.
    name = armatureName != nullptr ? armatureName : "";
    hierarchyWarned = false;

    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    if (!name.empty()) {
        CCArmatureData* data = manager->getArmatureData(name.c_str());
        if (data == nullptr) {
            CCLog("armature: no armature data named \"%s\"; load its file first", name.c_str());
            return false;
        }
        CCAnimationData* animationData = manager->getAnimationData(name.c_str());
        animation->setAnimationData(animationData);
        setArmatureData(data);

        CCMovementData* firstMovement = nullptr;
        // The first movement supplies the starting pose. Without animation data or movements the
        // bones are still created, but keep display index -1.
        if (animationData != nullptr && !animationData->movementNames.empty()) {
            firstMovement = animationData->getMovement(animationData->movementNames.front().c_str());
        }
        engine::CCDictElement* element = nullptr;
        CCDICT_FOREACH(&armatureData->boneDataDic, element) {
            CCBoneData* boneData = static_cast<CCBoneData*>(element->getObject());
            // Dictionary order does not matter. A parent met late was already created by its
            // child's recursion, and createBone then just returns it, so it still gets its own
            // first frame below.
            CCBone* bone = createBone(boneData->name, 0);
            if (bone == nullptr || firstMovement == nullptr) continue;
            CCMovementBoneData* track = firstMovement->getMovementBoneData(boneData->name.c_str());
            if (track != nullptr && track->frameList.count() > 0) {
                CCFrameData* frame = track->getFrameData(0);
                bone->getTweenData()->copy(frame);
                bone->setTweenDataAbsolute(false);
                // Replaces the index -1 that createBone set, so the bone shows what the movement's
                // first frame asks for.
                bone->changeDisplayWithIndex(frame->displayIndex, false);
            }
        }
        // A step of zero time places the bones in the starting pose. It must come before
        // updateOffsetPoint, which measures the displays where they stand.
        update(0);
        updateOffsetPoint();
    } else {
        // Every blank armature registers fresh, empty data under this one shared name. It also
        // keeps its own data object through setArmatureData.
        name = kBlankName;
        CCArmatureData* data = CCArmatureData::create();
        data->name = name;
        CCAnimationData* animationData = CCAnimationData::create();
        animationData->name = name;
        manager->addArmatureData(kBlankName, data, "");
        manager->addAnimationData(kBlankName, animationData, "");
        animation->setAnimationData(animationData);
        setArmatureData(data);
    }

    setShaderProgram(engine::CCShaderCache::sharedShaderCache()->programForKey(engine::kCCShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void CCArmature::setArmatureData(CCArmatureData* data) {
    // The same object is left alone; otherwise the new data is retained before the old is
    // released.
    if (data == armatureData) return;
    if (data != nullptr) data->retain();
    if (armatureData != nullptr) armatureData->release();
    armatureData = data;
}

void CCArmature::hierarchyWarning(const char* what, const std::string& boneName) {
    // One warning per init is enough: a broken file could otherwise log a line for nearly every
    // bone.
    if (hierarchyWarned) return;
    hierarchyWarned = true;
    CCLog("armature \"%s\": bone \"%s\" %s; made a top bone", name.c_str(), boneName.c_str(), what);
}

// Counts the bone itself, so a top bone has depth 1 and null has 0. The count stops two past the
// limit, which ends the loop on any chain and still reads as too deep.
int CCArmature::boneDepth(CCBone* bone) const {
    int depth = 0;
    for (CCBone* b = bone; b != nullptr && depth <= kMaxBoneDepth + 1; b = b->getParentBone()) ++depth;
    return depth;
}

CCBone* CCArmature::createBone(const char* boneName) { return createBone(std::string(boneName != nullptr ? boneName : ""), 0); }

// Returns the bone if it exists, else creates its missing ancestors first and then the bone. Null
// means that the armature data has no such bone. A parent that cannot be used is not fatal: its
// name is cleared and the bone becomes a top bone.
CCBone* CCArmature::createBone(const std::string& boneName, int recursion) {
    if (CCBone* existing = getBone(boneName.c_str())) return existing;
    if (armatureData == nullptr) return nullptr;
    CCBoneData* boneData = armatureData->getBoneData(boneName.c_str());
    if (boneData == nullptr) return nullptr;

    std::string parentName = boneData->parentName;
    if (!parentName.empty()) {
        // Finds cycles. If A names B as parent and B names A, creating A pushes A and goes on to
        // B; B finds A in the list and becomes a top bone, and A is then attached under B.
        const bool building = std::find(bonesUnderConstruction.begin(), bonesUnderConstruction.end(), parentName) !=
                              bonesUnderConstruction.end();
        if (parentName == boneName || building) {
            hierarchyWarning("is its own ancestor", boneName);
            parentName.clear();
        } else if (armatureData->getBoneData(parentName.c_str()) == nullptr) {
            hierarchyWarning("names a parent that is not a bone of the armature", boneName);
            parentName.clear();
        } else if (recursion >= kMaxBoneDepth) {
            hierarchyWarning("nests deeper than 64 levels", boneName);
            parentName.clear();
        } else {
            // The name is on the list only while its ancestors are being created, so the list
            // holds exactly the current chain of descendants. Push and pop must stay paired around
            // the call.
            bonesUnderConstruction.push_back(boneName);
            CCBone* parent = createBone(parentName, recursion + 1);
            bonesUnderConstruction.pop_back();
            if (parent == nullptr) {
                parentName.clear();
            } else if (boneDepth(parent) >= kMaxBoneDepth) {
                hierarchyWarning("nests deeper than 64 levels", boneName);
                parentName.clear();
            }
        }
    }

    CCBone* bone = CCBone::create(boneName.c_str());
    addBone(bone, parentName.c_str());
    bone->setBoneData(boneData);
    // Nothing is shown until a frame or a caller chooses a display.
    bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    return bone;
}

void CCArmature::addBone(CCBone* bone, const char* parentName) {
    CC_REFUSE_IF(bone == nullptr, "addBone: no bone");
    // A bone with a node parent may already be listed in some armature, and adding it again would
    // leave it in two sets of lists.
    CC_REFUSE_IF(bone->getParent() != nullptr, "addBone: the bone already belongs to a node");
    // An empty, null or unknown parent name is no error; the bone simply becomes a top bone.
    CCBone* parent = parentName != nullptr && parentName[0] != '\0' ? getBone(parentName) : nullptr;
    if (parent != nullptr) {
        parent->addChildBone(bone);
    } else {
        topBoneList->addObject(bone);
    }
    bone->setArmature(this);
    boneDic->setObject(bone, dictionaryKey(bone->getName()));
    // Whatever its place in the skeleton, the bone becomes a node child of the armature itself.
    // The drawing order therefore follows this flat, sorted list and not the hierarchy.
    addChild(bone, bone->getZOrder(), bone->getTag());
}

CCBone* CCArmature::getBone(const char* boneName) const {
    if (boneDic == nullptr || boneName == nullptr) return nullptr;
    return static_cast<CCBone*>(boneDic->objectForKey(dictionaryKey(boneName)));
}

// Moves the bone with its whole subtree. All checks run before the first change, so a refused call
// leaves the skeleton as it was. A null or unknown parent name makes the bone a top bone.
void CCArmature::changeBoneParent(CCBone* bone, const char* parentName) {
    CC_REFUSE_IF(bone == nullptr, "changeBoneParent: no bone");
    CCBone* parent = parentName != nullptr ? getBone(parentName) : nullptr;
    if (parent != nullptr) {
        // The new parent must not lie in the bone's own subtree, and the moved subtree must
        // stay within the depth bound.
        bool inSubtree = false;
        for (CCBone* b = parent; b != nullptr; b = b->getParentBone()) inSubtree = inSubtree || b == bone;
        CC_REFUSE_IF(inSubtree, "changeBoneParent: the new parent is the bone or one of its descendants");
        int height = 0;
        // Measures the height of the moved subtree with an explicit stack instead of recursion;
        // the bone itself counts as level 1. Children are not followed below the depth bound, so
        // the walk ends.
        std::vector<std::pair<CCBone*, int>> pending{{bone, 1}};
        while (!pending.empty()) {
            auto [b, level] = pending.back();
            pending.pop_back();
            height = std::max(height, level);
            engine::CCObject* object = nullptr;
            if (level <= kMaxBoneDepth) CCARRAY_FOREACH(b->getChildren(), object) pending.emplace_back(static_cast<CCBone*>(object), level + 1);
        }
        // Example with a bound of 64: under a parent at depth 62 a subtree of height 2 ends at 64
        // and is accepted, while one of height 3 would reach 65 and is refused.
        CC_REFUSE_IF(boneDepth(parent) + height > kMaxBoneDepth, "changeBoneParent: the hierarchy would nest too deep");
    }

    // Both sides of the old link are cut, the child's pointer and the parent's list entry, before
    // a new one is made; the bone would otherwise be reached twice in one update walk.
    if (CCBone* oldParent = bone->getParentBone()) {
        bone->setParentBone(nullptr);
        oldParent->getChildren()->removeObject(bone);
    }
    if (parent != nullptr) {
        parent->addChildBone(bone);
        topBoneList->removeObject(bone);
    } else if (!topBoneList->containsObject(bone)) {
        topBoneList->addObject(bone);
    }
}

void CCArmature::removeBone(CCBone* bone, bool recursion) {
    // The name lookup must give back this very bone; another armature's bone with an equal name is
    // refused.
    CC_REFUSE_IF(bone == nullptr || getBone(bone->getName().c_str()) != bone, "removeBone: not a bone of this armature");
    // The steps below drop the references held by the lists, the dictionary and the node tree.
    // This one keeps the bone usable until the last line, which gives it back.
    bone->retain();
    // The player must not go on driving the tween of a bone that may be freed below.
    bone->getTween()->stop();
    animation->getTweenList()->removeObject(bone->getTween());
    bone->setArmature(nullptr);
    bone->removeFromParentBone(recursion);

    // Children still listed under the removed bone would point at it once it is freed: with
    // recursion they are detached, otherwise they become top bones and go on being drawn.
    if (engine::CCArray* children = bone->getChildren(); children != nullptr && children->count() > 0) {
        // The loop takes entries out of the children list, so it runs over a copy.
        engine::CCArray* copy = engine::CCArray::createWithCapacity(children->count());
        copy->addObjectsFromArray(children);
        copy->retain();
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(copy, object) {
            CCBone* child = static_cast<CCBone*>(object);
            if (recursion) {
                bone->removeChildBone(child, true);
            } else {
                child->setParentBone(nullptr);
                children->removeObject(child);
                // The child is still in the dictionary and still a node child, so being listed on
                // top is all it needs to go on being updated.
                if (!topBoneList->containsObject(child)) topBoneList->addObject(child);
            }
        }
        copy->release();
    }

    topBoneList->removeObject(bone);
    boneDic->removeObjectForKey(dictionaryKey(bone->getName()));
    removeChild(bone, true);
    // A callback inside a bone walk may be removing a bone the walk is still in.
    UpdateScope::releaseAfterWalk(bone);
}

void CCArmature::setParentBone(CCBone* bone) {
    parentBone = bone;
    engine::CCDictElement* element = nullptr;
    // Each bone is handed the same armature again, so that its setArmature runs with the new
    // parentBone already in place.
    CCDICT_FOREACH(boneDic, element) static_cast<CCBone*>(element->getObject())->setArmature(this);
}

void CCArmature::update(float dt) {
    // A movement callback may drop the last other reference to this armature, and bones it
    // removes stay alive until the frame is over.
    retain();
    {
        UpdateScope walk;
        // The animation goes first, so the bones below are updated from this frame's values and
        // not the last one's.
        animation->update(dt);
        // The list and its count are read afresh on every pass, because a callback may add or
        // remove bones, or replace the list through init, during the walk.
        for (unsigned int i = 0; i < topBoneList->count(); ++i) {
            static_cast<CCBone*>(topBoneList->data->arr[i])->update(dt);
        }
        // Cleared only after the walk, so the flag stays set for every bone updated in this frame.
        armatureTransformDirty = false;
    }
    release();
}

void CCArmature::onEnter() {
    CCNodeRGBA::onEnter();
    // Updates run only while the armature is in a running scene; onExit takes it off the schedule
    // again.
    scheduleUpdate();
}

void CCArmature::onExit() {
    CCNodeRGBA::onExit();
    unscheduleUpdate();
}

// Recomputes the cached transform when the node is dirty, and marks the armature as moved for the
// next update walk.
engine::CCAffineTransform CCArmature::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_sTransform;
    armatureTransformDirty = true;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    // Adds the anchor back to the position, so that the anchor shift further down does not move
    // the node.
    if (m_bIgnoreAnchorPointForPosition) {
        x += ax;
        y += ay;
    }

    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_fRotationX != 0 || m_fRotationY != 0) {
        // Node rotation is clockwise in degrees, while sine and cosine take counterclockwise
        // radians; hence the minus sign.
        const float rx = -m_fRotationX * kDegreesToRadians;
        const float ry = -m_fRotationY * kDegreesToRadians;
        cx = cosf(rx);
        sx = sinf(rx);
        cy = cosf(ry);
        sy = sinf(ry);
    }

    // The offset puts the armature's own origin at the node position.
    x += cy * offsetPoint.x * m_fScaleX - sx * offsetPoint.y * m_fScaleY;
    y += sy * offsetPoint.x * m_fScaleX + cx * offsetPoint.y * m_fScaleY;

    const bool needsSkew = m_fSkewX != 0 || m_fSkewY != 0;
    const bool hasAnchor = !m_obAnchorPointInPoints.equals(engine::CCPoint(0, 0));
    // Without skew the anchor shift is folded into the translation. Example: position (10, 5),
    // scale 2, no rotation, offset and anchor both (20, 10): x is 10 + 40 - 40 = 10 and y is 5 +
    // 20 - 20 = 5, so the armature's origin lies on the node position.
    if (!needsSkew && hasAnchor) {
        x += cy * -ax * m_fScaleX + sx * ay * m_fScaleY;
        y += sy * -ax * m_fScaleX - cx * ay * m_fScaleY;
    }

    m_sTransform = engine::CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);
    if (needsSkew) {
        const engine::CCAffineTransform skew = engine::CCAffineTransformMake(
            1, tanf(m_fSkewY * kDegreesToRadians), tanf(m_fSkewX * kDegreesToRadians), 1, 0, 0);
        // Skew acts on the points before scale and rotation. The anchor shift has to pass through
        // the skew as well, so it is applied afterwards as a translation in local space.
        m_sTransform = engine::CCAffineTransformConcat(skew, m_sTransform);
        if (hasAnchor) m_sTransform = engine::CCAffineTransformTranslate(m_sTransform, -ax, -ay);
    }
    if (m_bAdditionalTransformDirty) {
        m_sTransform = engine::CCAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }
    m_bTransformDirty = false;
    return m_sTransform;
}

// Makes the content size and anchor fit the current pose. For a box with origin (-20, -10) and
// size 100 by 50 the offset is (20, 10) and the anchor (0.2, 0.2), the point where the bones'
// origin lies in the box.
void CCArmature::updateOffsetPoint() {
    const engine::CCRect rect = boundingBox();
    setContentSize(rect.size);
    offsetPoint = engine::CCPoint(-rect.origin.x, -rect.origin.y);
    // An empty box has no usable ratio; the anchor is left alone instead of dividing by zero.
    if (rect.size.width != 0 && rect.size.height != 0) {
        setAnchorPoint(engine::CCPoint(offsetPoint.x / rect.size.width, offsetPoint.y / rect.size.height));
    }
}

// Joins the boxes of all bone displays and converts the result to the parent's space. Boxes (0, 0,
// 10, 10) and (5, -5, 10, 10) join to (0, -5, 15, 15).
engine::CCRect CCArmature::boundingBox() {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    engine::CCRect box(0, 0, 0, 0);
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object) {
        CCBone* bone = dynamic_cast<CCBone*>(object);
        if (bone == nullptr) continue;
        const engine::CCRect r = bone->getDisplayManager()->getBoundingBox();
        // A display without area must not count, or its origin would stretch the box.
        if (r.size.width == 0 || r.size.height == 0) continue;
        // The first real box starts the union. Starting from the zero box would always pull in the
        // point (0, 0).
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
        } else {
            minX = r.getMinX() < box.getMinX() ? r.getMinX() : box.getMinX();
            minY = r.getMinY() < box.getMinY() ? r.getMinY() : box.getMinY();
            maxX = r.getMaxX() > box.getMaxX() ? r.getMaxX() : box.getMaxX();
            maxY = r.getMaxY() > box.getMaxY() ? r.getMaxY() : box.getMaxY();
        }
        box = engine::CCRect(minX, minY, maxX - minX, maxY - minY);
    }
    return engine::CCRectApplyAffineTransform(box, nodeToParentTransform());
}

void CCArmature::visit() {
    // Must return before the matrix push, which is matched by the pop at the end.
    if (!m_bVisible) return;
    kmGLPushMatrix();
    const bool gridActive = m_pGrid != nullptr && m_pGrid->isActive();
    if (gridActive) m_pGrid->beforeDraw();
    transform();
    // Draw walks the child list from front to back, so the z order has to be settled first.
    sortAllChildren();
    // The bones are never visited: draw draws their displays.
    draw();
    m_uOrderOfArrival = 0;
    if (m_pGrid != nullptr && m_pGrid->isActive()) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

// Sets the GL state that the batches rely on. Draw calls it again after visiting any foreign node,
// since that node may have left its own program or blend behind.
void CCArmature::drawSetup() {
    engine::ccGLEnable(static_cast<engine::ccGLServerState>(m_eGLServerState));
    if (m_pShaderProgram != nullptr) {
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformsForBuiltins();
    }
    engine::ccGLBlendFunc(blendFunc.src, blendFunc.dst);
}

void CCArmature::flush(engine::CCTextureAtlas* target) {
    target->drawQuads();
    // The atlas is reused for the next batch; quads left in it would be drawn a second time.
    target->removeAllQuads();
}

// Draws the children in order, collecting skins of one atlas into a single batch. The current
// atlas is a member, so an outer armature can read it after a nested draw and carry on with the
// same batch.
void CCArmature::draw() {
    // A nested or batched armature leaves this setup to its owner, as it does the final flush.
    if (parentBone == nullptr && batchNode == nullptr) drawSetup();

    for (unsigned int i = 0; m_pChildren != nullptr && i < m_pChildren->count(); ++i) {
        engine::CCNode* child = static_cast<engine::CCNode*>(m_pChildren->objectAtIndex(i));
        CCBone* bone = dynamic_cast<CCBone*>(child);
        if (bone == nullptr) {
            // Waiting quads belong to earlier children and must reach the screen before this one,
            // or the order would be wrong.
            if (atlas != nullptr) flush(atlas);
            child->visit();
            drawSetup();
            continue;
        }
        engine::CCNode* node = bone->getDisplayRenderNode();
        if (node == nullptr) continue;

        CCSkin* skin = bone->getDisplayRenderNodeType() == CS_DISPLAY_SPRITE ? dynamic_cast<CCSkin*>(node) : nullptr;
        CCArmature* childArmature =
            bone->getDisplayRenderNodeType() == CS_DISPLAY_ARMATURE ? dynamic_cast<CCArmature*>(node) : nullptr;
        if (skin != nullptr) {
            engine::CCTextureAtlas* skinAtlas = skin->getTextureAtlas();
            const engine::ccBlendFunc blend = bone->getBlendFunc();
            // Compared with the fixed default, not with the armature's own blend function.
            const bool custom = !isDefaultBlend(blend);
            // A change of texture ends the batch. So does a custom blend, because the waiting
            // quads still need the normal one.
            if ((atlas != skinAtlas || custom) && atlas != nullptr) flush(atlas);
            atlas = skinAtlas;
            if (atlas == nullptr) continue;
            // Makes room before the skin's quad arrives. An atlas starts with 4 quads here, so a
            // fifth skin in one batch doubles it to 8. If it cannot grow, drawing stops for this
            // pass.
            if (atlas->getTotalQuads() == atlas->getCapacity() && !atlas->resizeCapacity(atlas->getCapacity() * 2)) {
                return;
            }
            skin->updateTransform();
            // The quad is drawn alone under its own blend function, then the armature's is
            // restored for the skins that follow.
            if (custom) {
                engine::ccGLBlendFunc(blend.src, blend.dst);
                flush(atlas);
                engine::ccGLBlendFunc(blendFunc.src, blendFunc.dst);
            }
        } else if (childArmature != nullptr) {
            // If the nested armature last used the same atlas, the waiting quads can stay and the
            // batch runs on into it.
            if (atlas != nullptr && atlas != childArmature->getTextureAtlas()) flush(atlas);
            childArmature->draw();
            // The nested draw ends without a flush, so its atlas, perhaps with quads still
            // waiting, becomes this armature's to finish.
            atlas = childArmature->getTextureAtlas();
        } else {
            if (atlas != nullptr) flush(atlas);
            node->visit();
            drawSetup();
        }
    }
    // Only the outermost, unbatched armature empties the last atlas.
    if (atlas != nullptr && batchNode == nullptr && parentBone == nullptr) flush(atlas);
}

engine::CCTextureAtlas* CCArmature::getTextureAtlasForTexture(engine::CCTexture2D* texture) {
    CC_REFUSE_IF_RET(texture == nullptr, "getTextureAtlasForTexture: no texture", nullptr);
    // Nested armatures pass the request up to the outermost one. Sharing its atlases is what lets
    // their skins join one batch.
    if (parentBone != nullptr && parentBone->getArmature() != nullptr) {
        return parentBone->getArmature()->getTextureAtlasForTexture(texture);
    }
    // Keyed by the GL texture name, so two requests for the same texture get the same atlas.
    const intptr_t key = static_cast<intptr_t>(texture->getName());
    auto* found = static_cast<engine::CCTextureAtlas*>(textureAtlasDic->objectForKey(key));
    if (found == nullptr) {
        found = engine::CCTextureAtlas::create(texture, 4);
        if (found == nullptr) return nullptr;
        textureAtlasDic->setObject(found, key);
    }
    return found;
}

// Draws each collider body as a closed polygon through its calculated vertices. Bodies without
// vertices are skipped, and one buffer serves them all.
void CCArmature::drawColliderContours() {
    std::vector<engine::CCPoint> points;
    engine::CCDictElement* element = nullptr;
    CCDICT_FOREACH(boneDic, element) {
        engine::CCArray* bodies = static_cast<CCBone*>(element->getObject())->getColliderBodyList();
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(bodies, object) {
            engine::CCArray* vertices = static_cast<ColliderBody*>(object)->getCalculatedVertexList();
            points.clear();
            engine::CCObject* v = nullptr;
            CCARRAY_FOREACH(vertices, v) {
                auto* vertex = static_cast<CCContourVertex2*>(v);
                points.emplace_back(vertex->x, vertex->y);
            }
            if (!points.empty()) engine::ccDrawPoly(points.data(), static_cast<unsigned int>(points.size()), true);
        }
    }
}

}  // namespace extension
}  // namespace engine
