#include "extensions/studio/Armature/CCBone.h"

#include <cstdint>

#include "engine/base/CCArray.h"
#include "engine/base/CCProtocols.h"
#include "engine/support/CCAssert.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/studio/Armature/display/CCDisplayBuilder.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"
#include "extensions/studio/Armature/utils/CCTransformMath.h"
#include "extensions/studio/Armature/utils/UpdateScope.h"

namespace engine {
namespace extension {

namespace {

// displayed x animated / 255, formed wide so no channel value from a file overflows, then cut
// to its low byte.
uint8_t modulate(uint8_t displayed, int animated) {
    const int64_t product = static_cast<int64_t>(displayed) * static_cast<int64_t>(animated) / 255;
    return static_cast<uint8_t>(static_cast<uint64_t>(product) & 0xFFu);
}

}  // namespace

CCBone* CCBone::create() { return create(nullptr); }

CCBone* CCBone::create(const char* boneName) {
    CCBone* bone = new CCBone();
    if (bone->init(boneName)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

CCBone::~CCBone() {
    // The child bones stay scene children of the armature: only the hierarchy link goes, and
    // the node base must not clear their node parent.
    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object) {
        CCBone* child = static_cast<CCBone*>(object);
        if (child->parentBone == this) child->parentBone = nullptr;
    }
    if (m_pChildren != nullptr) {
        m_pChildren->release();
        m_pChildren = nullptr;
    }
    if (displayManager != nullptr) displayManager->release();
    if (tween != nullptr) tween->release();
    if (tweenData != nullptr) tweenData->release();
    if (worldInfo != nullptr) worldInfo->release();
    if (boneData != nullptr) boneData->release();
    if (childArmature != nullptr) childArmature->release();
}

bool CCBone::init() { return init(nullptr); }

bool CCBone::init(const char* boneName) {
    CCNodeRGBA::init();
    if (boneName != nullptr) name = boneName;

    if (tweenData != nullptr) tweenData->release();
    tweenData = new CCFrameData();
    tweenDataAbsolute = false;

    if (tween != nullptr) tween->release();
    tween = new CCTween();
    tween->init(this);

    if (displayManager != nullptr) displayManager->release();
    displayShown = false;
    displayManager = new CCDisplayManager();
    displayManager->init(this);

    if (worldInfo != nullptr) worldInfo->release();
    worldInfo = new CCBaseData();

    if (boneData != nullptr) boneData->release();
    boneData = new CCBoneData();
    boneData->init();
    return true;
}

void CCBone::setBoneData(CCBoneData* data) {
    CC_REFUSE_IF(data == nullptr, "setBoneData: no bone data");
    if (data != boneData) {
        data->retain();
        if (boneData != nullptr) boneData->release();
        boneData = data;
    }
    name = boneData->name;
    // Written directly: the armature orders its children when the bone is added.
    m_nZOrder = boneData->zOrder;
    displayManager->initDisplayList(boneData);
}

void CCBone::setArmature(CCArmature* value) {
    armature = value;
    if (armature != nullptr) {
        tween->setAnimation(armature->getAnimation());
        dataVersion = armature->getArmatureData() != nullptr ? armature->getArmatureData()->dataVersion : 0.0f;
        armatureParentBone = armature->getParentBone();
    } else {
        armatureParentBone = nullptr;
    }
}

void CCBone::setChildArmature(CCArmature* value) {
    if (value == childArmature) return;
    if (value == nullptr && childArmature != nullptr) childArmature->setParentBone(nullptr);
    if (value != nullptr) value->retain();
    if (childArmature != nullptr) childArmature->release();
    childArmature = value;
}

void CCBone::update(float dt) {
    // Callers outside an armature's update get the same protection as the armature's walk.
    UpdateScope walk;
    // The child bones' records are scattered over the heap: ask for them while this bone works.
    const unsigned int childCount = m_pChildren != nullptr ? m_pChildren->count() : 0;
    for (unsigned int i = 0; i < childCount; ++i) static_cast<CCBone*>(m_pChildren->data->arr[i])->prefetchForUpdate();
    if (parentBone != nullptr) boneTransformDirty = boneTransformDirty || parentBone->isTransformDirty();
    if (armatureParentBone != nullptr && !boneTransformDirty) boneTransformDirty = armatureParentBone->isTransformDirty();

    if (boneTransformDirty) {
        if (dataVersion >= 0.3f && !tweenDataAbsolute) {
            // From here on the tween data holds the absolute pose; the tween takes the setup
            // pose out again when it starts a movement.  A bone whose tween wrote nothing since
            // (no track, paused, stopped, holding) is recomputed from that pose as it is, or
            // every move of its parent would add the setup pose once more.
            CCTransformMath::addBaseData(tweenData, boneData);
            tweenData->scaleX -= 1;
            tweenData->scaleY -= 1;
            tweenDataAbsolute = true;
        }
        worldInfo->x = tweenData->x + m_obPosition.x;
        worldInfo->y = tweenData->y + m_obPosition.y;
        worldInfo->scaleX = tweenData->scaleX * m_fScaleX;
        worldInfo->scaleY = tweenData->scaleY * m_fScaleY;
        // The node's skew and rotation (degrees) are added as they are: callers leave them 0.
        worldInfo->skewX = tweenData->skewX + m_fSkewX + m_fRotationX;
        worldInfo->skewY = tweenData->skewY + m_fSkewY - m_fRotationY;

        if (parentBone != nullptr) {
            applyParentTransform(parentBone);
        } else if (armatureParentBone != nullptr) {
            applyParentTransform(armatureParentBone);
        }
        CCTransformMath::baseDataToMatrix(worldInfo, worldTransform);
        if (armatureParentBone != nullptr && armature != nullptr) {
            worldTransform = engine::CCAffineTransformConcat(worldTransform, armature->nodeToParentTransform());
        }
    }

    // Without a render node the display has nothing to follow.
    if (displayShown) {
        CCDisplayBuilder::updateDisplay(
            this, dt, boneTransformDirty || (armature != nullptr && armature->isArmatureTransformDirty()));
    }

    // A callback of a child armature below may remove bones of this armature, this one
    // included: removed bones stay alive until the frame is over, and the count is read
    // again after each child.
    for (unsigned int i = 0; m_pChildren != nullptr && i < m_pChildren->count(); ++i) {
        if (i + 1 < m_pChildren->count()) static_cast<CCBone*>(m_pChildren->data->arr[i + 1])->prefetchRecords();
        static_cast<CCBone*>(m_pChildren->data->arr[i])->update(dt);
    }
    boneTransformDirty = false;
}

void CCBone::setDisplayManager(CCDisplayManager* value) {
    displayManager = value;
    displayShown = value != nullptr && value->getDisplayRenderNode() != nullptr;
}

void CCBone::displayNodeChanged(const CCDisplayManager* manager) {
    if (manager == displayManager) displayShown = manager->getDisplayRenderNode() != nullptr;
}

void CCBone::applyParentTransform(CCBone* parent) {
    const engine::CCAffineTransform& p = parent->worldTransform;
    const CCBaseData* w = parent->worldInfo;
    const float x = worldInfo->x;
    const float y = worldInfo->y;
    worldInfo->x = x * p.a + y * p.c + w->x;
    worldInfo->y = x * p.b + y * p.d + w->y;
    worldInfo->scaleX = worldInfo->scaleX * w->scaleX;
    worldInfo->scaleY = worldInfo->scaleY * w->scaleY;
    worldInfo->skewX = worldInfo->skewX + w->skewX;
    worldInfo->skewY = worldInfo->skewY + w->skewY;
}

engine::CCAffineTransform CCBone::nodeToWorldTransform() {
    if (armature == nullptr) return worldTransform;
    return engine::CCAffineTransformConcat(worldTransform, armature->nodeToWorldTransform());
}

void CCBone::setBlendFunc(const engine::ccBlendFunc& value) {
    if (value.src == blendFunc.src && value.dst == blendFunc.dst) return;
    blendFunc = value;
    blendDirty = true;
}

engine::CCArray* CCBone::getColliderBodyList() {
    CCDecorativeDisplay* current = displayManager->getCurrentDecorativeDisplay();
    if (current == nullptr || current->getColliderDetector() == nullptr) return nullptr;
    return current->getColliderDetector()->getColliderBodyList();
}

void CCBone::updateColor() {
    engine::CCNode* display = displayManager->getDisplayRenderNode();
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(display);
    if (rgba == nullptr) return;
    const engine::ccColor3B shown{modulate(_displayedColor.r, tweenData->r), modulate(_displayedColor.g, tweenData->g),
                                  modulate(_displayedColor.b, tweenData->b)};
    rgba->setColor(shown);
    rgba->setOpacity(modulate(_displayedOpacity, tweenData->a));
}

void CCBone::setColor(const engine::ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCBone::setOpacity(uint8_t opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCBone::updateDisplayedColor(const engine::ccColor3B& parentColor) {
    // The armature's cascaded colour replaces the bone's own.
    _realColor = engine::ccColor3B{255, 255, 255};
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCBone::updateDisplayedOpacity(uint8_t parentOpacity) {
    _realOpacity = 255;
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCBone::updateZOrder() {
    if (dataVersion >= 0.3f) {
        // Widened and saturated: the readers keep z orders small, code may store any int.
        setZOrder(engine::truncToInt(static_cast<double>(int64_t{tweenData->zOrder} + boneData->zOrder)));
    } else {
        setZOrder(tweenData->zOrder);
    }
}

void CCBone::setZOrder(int z) {
    if (z == m_nZOrder) return;
    CCNodeRGBA::setZOrder(z);
}

void CCBone::addChildBone(CCBone* child) {
    CC_REFUSE_IF(child == nullptr || child == this, "addChildBone: no bone, or the bone itself");
    if (m_pChildren == nullptr) {
        m_pChildren = engine::CCArray::createWithCapacity(4);
        m_pChildren->retain();
    }
    if (m_pChildren->containsObject(child)) return;
    m_pChildren->addObject(child);
    child->parentBone = this;
}

void CCBone::removeChildBone(CCBone* bone, bool recursion) {
    if (m_pChildren == nullptr || bone == nullptr || !m_pChildren->containsObject(bone)) return;
    if (recursion && bone->m_pChildren != nullptr) {
        // Each call takes one element out of the walked list: walk a copy.
        engine::CCArray* grandChildren = engine::CCArray::createWithCapacity(bone->m_pChildren->count());
        grandChildren->addObjectsFromArray(bone->m_pChildren);
        grandChildren->retain();
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(grandChildren, object) bone->removeChildBone(static_cast<CCBone*>(object), true);
        grandChildren->release();
    }
    bone->parentBone = nullptr;
    bone->displayManager->setCurrentDecorativeDisplay(nullptr);
    m_pChildren->removeObject(bone);
}

void CCBone::removeFromParentBone(bool recursion) {
    if (parentBone != nullptr) parentBone->removeChildBone(this, recursion);
}

engine::CCNode* CCBone::getDisplayRenderNode() { return displayManager->getDisplayRenderNode(); }

int CCBone::getDisplayRenderNodeType() { return displayManager->getDisplayRenderNodeType(); }

void CCBone::changeDisplayWithIndex(int index, bool force) { displayManager->changeDisplayWithIndex(index, force); }

}  // namespace extension
}  // namespace engine
