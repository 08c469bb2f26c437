/*
 * Holds the three parts of one display entry and changes each through a single helper, so the
 * entry owns one reference to whatever is set and gives back all of them when it is destroyed.
 */
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"

#include "extensions/studio/Armature/physics/CCColliderDetector.h"

namespace engine {
namespace extension {

namespace {

template <typename T>
void replace(T*& slot, T* value) {
    if (value == slot) return;
    // Retaining before releasing keeps the new value alive even when the old one held the last
    // other reference to it.
    if (value != nullptr) value->retain();
    if (slot != nullptr) slot->release();
    slot = value;
}

}  // namespace

CCDecorativeDisplay* CCDecorativeDisplay::create() {
    CCDecorativeDisplay* entry = new CCDecorativeDisplay();
    entry->init();
    entry->autorelease();
    return entry;
}

CCDecorativeDisplay::~CCDecorativeDisplay() {
    if (displayData != nullptr) displayData->release();
    if (display != nullptr) display->release();
    if (colliderDetector != nullptr) colliderDetector->release();
}

void CCDecorativeDisplay::setDisplay(engine::CCNode* value) { replace(display, value); }

void CCDecorativeDisplay::setDisplayData(CCDisplayData* value) { replace(displayData, value); }

void CCDecorativeDisplay::setColliderDetector(CCColliderDetector* value) { replace(colliderDetector, value); }

}  // namespace extension
}  // namespace engine
