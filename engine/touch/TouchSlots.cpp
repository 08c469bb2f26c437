/*
 * Keeps three pieces of shared state in step: the touch each slot owns, a bit mask of used slots
 * and a dictionary from platform id to slot index. Beginning a touch fills all three, moving one
 * only looks it up, and ending or cancelling clears all three before the delegate hears of it.
 * Touches are translated to design coordinates and gathered into a set, which is released here
 * once the delegate has returned.
 */
#include "engine/touch/TouchSlots.h"

#include <cstdint>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCSet.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace engine {

namespace {

CCTouch* s_pTouchSlots[TouchSlots::kMaxTouches] = {};
unsigned int s_uUsedSlotBits = 0;
// Built at program start, destroyed at exit (each with its object log line).
CCDictionary s_TouchIdToSlot;

enum class Phase { kEnd, kCancel };

// With origin (100, 50) and a scale of 2 on both axes, the frame position (300, 250) becomes the
// design point (100, 100). Neither scale may be zero.
CCPoint toDesign(float x, float y, const TouchMapping& mapping) {
    return CCPoint((x - mapping.origin.x) / mapping.scaleX, (y - mapping.origin.y) / mapping.scaleY);
}

// The slot index stored for `id`: -1 for an unknown id, kMaxTouches for a stored value that
// names no slot (treated as an empty slot).
int slotOf(int id) {
    CCObject* value = s_TouchIdToSlot.objectForKey(static_cast<intptr_t>(id));
    if (value == nullptr) return -1;
    CCInteger* index = dynamic_cast<CCInteger*>(value);
    if (index == nullptr || index->getValue() < 0 || index->getValue() >= TouchSlots::kMaxTouches) {
        return TouchSlots::kMaxTouches;
    }
    return index->getValue();
}

// A batch with entries but without its arrays is refused: it counts as empty.
int checkedCount(int n, const int ids[], const float xs[], const float ys[]) {
    if (n <= 0) return 0;
    CC_REFUSE_IF_RET(ids == nullptr || xs == nullptr || ys == nullptr,
                     "touch batch without its arrays", 0);
    return n;
}

// Shared by end and cancel, which differ in the callback alone. An id that appears twice in a
// batch is handled once, because its first entry removes it from the dictionary.
void finish(int n, const int ids[], const float xs[], const float ys[],
            const TouchMapping& mapping, EGLTouchDelegate* delegate, Phase phase) {
    const int count = checkedCount(n, ids, xs, ys);
    CCSet* touches = new CCSet();
    for (int i = 0; i < count; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0) continue;
        CCTouch* touch = slot < TouchSlots::kMaxTouches ? s_pTouchSlots[slot] : nullptr;
        // Touches gathered before the empty slot are still delivered; the rest of the batch is
        // left as it was.
        if (touch == nullptr) break;
        const CCPoint point = toDesign(xs[i], ys[i], mapping);
        touch->setTouchInfo(slot, point.x, point.y);
        touches->addObject(touch);
        // The set now holds the touch; the slot lets go of it.
        touch->release();
        s_pTouchSlots[slot] = nullptr;
        // Freeing slot 1 while slots 0 and 1 are in use turns the mask from 3 into 1.
        s_uUsedSlotBits &= ~(1u << slot);
        s_TouchIdToSlot.removeObjectForKey(static_cast<intptr_t>(ids[i]));
    }
    if (delegate != nullptr) {
        if (phase == Phase::kEnd) {
            delegate->touchesEnded(touches, nullptr);
        } else {
            delegate->touchesCancelled(touches, nullptr);
        }
    }
    touches->release();
}

}  // namespace

void TouchSlots::begin(int n, const int ids[], const float xs[], const float ys[],
                       const TouchMapping& mapping, EGLTouchDelegate* delegate) {
    const int count = checkedCount(n, ids, xs, ys);
    CCSet* touches = new CCSet();
    for (int i = 0; i < count; ++i) {
        if (slotOf(ids[i]) >= 0) continue;  // began already
        // The search takes the lowest clear bit: with slots 0 and 2 in use the mask is 5, so the
        // new touch gets slot 1.
        int slot = 0;
        while (slot < kMaxTouches && (s_uUsedSlotBits & (1u << slot)) != 0) ++slot;
        // The id is not recorded, so its later moves and its end find nothing and are skipped.
        if (slot == kMaxTouches) continue;  // all five in use: ignored for its whole life
        s_uUsedSlotBits |= 1u << slot;
        CCTouch* touch = new CCTouch();
        s_pTouchSlots[slot] = touch;
        const CCPoint point = toDesign(xs[i], ys[i], mapping);
        touch->setTouchInfo(slot, point.x, point.y);
        CCInteger* index = new CCInteger(slot);
        s_TouchIdToSlot.setObject(index, static_cast<intptr_t>(ids[i]));
        // The dictionary holds the index from here on, so the local reference is given back.
        index->release();
        touches->addObject(touch);
    }
    if (touches->count() > 0 && delegate != nullptr) delegate->touchesBegan(touches, nullptr);
    touches->release();
}

void TouchSlots::move(int n, const int ids[], const float xs[], const float ys[],
                      const TouchMapping& mapping, EGLTouchDelegate* delegate) {
    const int count = checkedCount(n, ids, xs, ys);
    CCSet* touches = new CCSet();
    for (int i = 0; i < count; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot < 0) continue;
        CCTouch* touch = slot < kMaxTouches ? s_pTouchSlots[slot] : nullptr;
        // Leaving early must still release the set, which was created with a reference of its own.
        if (touch == nullptr) {
            touches->release();
            return;
        }
        const CCPoint point = toDesign(xs[i], ys[i], mapping);
        touch->setTouchInfo(slot, point.x, point.y);
        touches->addObject(touch);
    }
    if (touches->count() > 0 && delegate != nullptr) delegate->touchesMoved(touches, nullptr);
    touches->release();
}

void TouchSlots::end(int n, const int ids[], const float xs[], const float ys[],
                     const TouchMapping& mapping, EGLTouchDelegate* delegate) {
    finish(n, ids, xs, ys, mapping, delegate, Phase::kEnd);
}

void TouchSlots::cancel(int n, const int ids[], const float xs[], const float ys[],
                        const TouchMapping& mapping, EGLTouchDelegate* delegate) {
    finish(n, ids, xs, ys, mapping, delegate, Phase::kCancel);
}

CCTouch* TouchSlots::touchInSlot(int slot) {
    if (slot < 0 || slot >= kMaxTouches) return nullptr;
    return s_pTouchSlots[slot];
}

unsigned int TouchSlots::usedSlotBits() {
    return s_uUsedSlotBits;
}

CCDictionary* TouchSlots::idToSlot() {
    return &s_TouchIdToSlot;
}

// The loop variable is a reference to the pointer, so setting it to null clears the slot itself.
void TouchSlots::resetForTesting() {
    for (CCTouch*& touch : s_pTouchSlots) {
        if (touch != nullptr) touch->release();
        touch = nullptr;
    }
    s_uUsedSlotBits = 0;
    s_TouchIdToSlot.removeAllObjects();
}

}  // namespace engine
