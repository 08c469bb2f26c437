/*
 * Keeps the list of one bone's displays and shows at most one of them at a time. init builds the
 * list through CCDisplayBuilder, changeDisplayWithIndex picks an entry, and
 * setCurrentDecorativeDisplay makes the switch, covering collider detectors, render node, child
 * armature, colour, opacity and visibility. The render node is retained here, but the current
 * entry is only borrowed from the list, so it has to be cleared before the list is replaced. The
 * bone is a plain pointer that is not retained.
 */
#include "extensions/studio/Armature/display/CCDisplayManager.h"

#include "engine/base/CCProtocols.h"
#include "engine/particles/CCParticleSystem.h"
#include "engine/support/CCAssert.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/studio/Armature/display/CCDisplayBuilder.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"

namespace engine {
namespace extension {

// The point is moved into the sprite's own space first, so a plain upright rectangle from (0, 0)
// to the content size is enough even for a rotated or scaled sprite.
bool spriteContainsPoint(engine::CCNode* sprite, const engine::CCPoint& point, engine::CCPoint& outPoint) {
    outPoint = sprite->convertToNodeSpace(point);
    const engine::CCSize& size = sprite->getContentSize();
    return engine::CCRect(0, 0, size.width, size.height).containsPoint(outPoint);
}

CCDisplayManager* CCDisplayManager::create(CCBone* bone) {
    CCDisplayManager* manager = new CCDisplayManager();
    if (manager->init(bone)) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

CCDisplayManager::~CCDisplayManager() {
    if (decoDisplayList != nullptr) decoDisplayList->release();
    if (displayRenderNode != nullptr) {
        displayRenderNode->removeFromParentAndCleanup(true);
        displayRenderNode->release();
    }
}

bool CCDisplayManager::init(CCBone* owner) {
    // The bone is stored first because initDisplayList passes it to the builder for every entry.
    bone = owner;
    initDisplayList(bone->getBoneData());
    return true;
}

void CCDisplayManager::initDisplayList(CCBoneData* boneData) {
    // The current entry belongs to the list about to go: it must not outlive it.
    if (currentDecoDisplay != nullptr) {
        setCurrentDecorativeDisplay(nullptr);
        displayIndex = -1;
    }
    if (decoDisplayList != nullptr) decoDisplayList->release();
    decoDisplayList = engine::CCArray::create();
    // The new array is autoreleased, so it is retained to last until the next rebuild or the
    // destructor.
    decoDisplayList->retain();
    if (boneData == nullptr) return;

    engine::CCObject* object = nullptr;
    CCARRAY_FOREACH(&boneData->displayDataList, object) {
        CCDecorativeDisplay* entry = CCDecorativeDisplay::create();
        entry->setDisplayData(static_cast<CCDisplayData*>(object));
        // The record has to be in the entry by now, since the builder chooses by it. An entry
        // whose node could not be built is still added, which keeps list indexes equal to record
        // indexes.
        CCDisplayBuilder::createDisplay(bone, entry);
        decoDisplayList->addObject(entry);
    }
}

void CCDisplayManager::changeDisplayWithIndex(int index, bool force) {
    // The flag is stored before the early returns, so it changes even when the index stays the
    // same.
    forceChangeDisplay = force;
    // The cast to int matters for -1: compared with the unsigned count it would turn into a huge
    // number and be reported as past the list. With three entries, 2 is shown and 3 becomes -1.
    const int count = static_cast<int>(decoDisplayList->count());
    if (index >= count) {
        // No entry to show: show nothing.
        CC_REFUSE_REPORT_(index >= count, "changeDisplayWithIndex: index past the display list, showing nothing");
        index = -1;
    }
    if (index == displayIndex) return;
    displayIndex = index;

    if (index < 0) {
        if (displayRenderNode != nullptr) {
            displayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDecorativeDisplay(nullptr);
        }
        return;
    }
    setCurrentDecorativeDisplay(static_cast<CCDecorativeDisplay*>(decoDisplayList->objectAtIndex(static_cast<unsigned int>(index))));
}

void CCDisplayManager::setCurrentDecorativeDisplay(CCDecorativeDisplay* entry) {
    // The old detector is switched off before the new one is switched on, so setting the same
    // entry again leaves its detector active.
    if (currentDecoDisplay != nullptr && currentDecoDisplay->getColliderDetector() != nullptr) {
        currentDecoDisplay->getColliderDetector()->setActive(false);
    }
    currentDecoDisplay = entry;
    if (currentDecoDisplay != nullptr && currentDecoDisplay->getColliderDetector() != nullptr) {
        currentDecoDisplay->getColliderDetector()->setActive(true);
    }

    engine::CCNode* node = entry != nullptr ? entry->getDisplay() : nullptr;
    if (displayRenderNode != nullptr) {
        engine::CCNode* old = displayRenderNode;
        // The member is cleared before the old node is detached, so code that runs during the
        // removal finds no render node instead of one on its way out.
        displayRenderNode = nullptr;
        if (dynamic_cast<CCArmature*>(old) != nullptr) bone->setChildArmature(nullptr);
        old->removeFromParentAndCleanup(true);
        old->release();
    }
    displayRenderNode = node;
    // The bone is told before the early return below, so it also hears of a switch to nothing.
    if (bone != nullptr) bone->displayNodeChanged(this);

    if (node == nullptr) {
        displayRenderNodeType = CS_DISPLAY_MAX;
        return;
    }
    if (auto* armature = dynamic_cast<CCArmature*>(node)) {
        // The link goes both ways: the bone reaches its child armature, and the armature's parent
        // bone is what the builder's nesting check climbs.
        bone->setChildArmature(armature);
        armature->setParentBone(bone);
    } else if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(node)) {
        // A particle system starts over whenever it is shown instead of resuming where it was
        // left.
        particles->resetSystem();
    }
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node)) {
        // Colour and opacity are taken from the bone at the switch, because the node may have
        // missed changes made while it was not shown.
        rgba->setColor(bone->getDisplayedColor());
        rgba->setOpacity(bone->getDisplayedOpacity());
    }
    // This reference is separate from the entry's own and is dropped at the next switch or in the
    // destructor.
    node->retain();
    node->setVisible(visible);
    // The type comes from the record, not from the node's class, which is why updateDisplay still
    // casts the node before using it.
    displayRenderNodeType = entry->getDisplayData() != nullptr ? entry->getDisplayData()->displayType : CS_DISPLAY_MAX;
}

CCDecorativeDisplay* CCDisplayManager::getDecorativeDisplayByIndex(int index) {
    if (index < 0 || static_cast<unsigned int>(index) >= decoDisplayList->count()) return nullptr;
    return static_cast<CCDecorativeDisplay*>(decoDisplayList->objectAtIndex(static_cast<unsigned int>(index)));
}

void CCDisplayManager::setVisible(bool value) {
    if (displayRenderNode == nullptr) return;
    visible = value;
    displayRenderNode->setVisible(value);
}

bool CCDisplayManager::containPoint(const engine::CCPoint& point) {
    if (!visible || displayIndex < 0 || currentDecoDisplay == nullptr) return false;
    CCDisplayData* data = currentDecoDisplay->getDisplayData();
    if (data == nullptr || data->displayType != CS_DISPLAY_SPRITE || currentDecoDisplay->getDisplay() == nullptr) {
        return false;
    }
    engine::CCNode* child = currentDecoDisplay->getDisplay()->getChildByTag(0);
    if (child == nullptr) return false;
    engine::CCPoint outPoint(0, 0);
    return spriteContainsPoint(child, point, outPoint);
}

bool CCDisplayManager::containPoint(float x, float y) { return containPoint(engine::CCPoint(x, y)); }

engine::CCRect CCDisplayManager::getBoundingBox() {
    if (displayRenderNode == nullptr) return engine::CCRect(0, 0, 0, 0);
    return displayRenderNode->boundingBox();
}

}  // namespace extension
}  // namespace engine
