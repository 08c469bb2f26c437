#pragma once
// The process-wide touch slots: the platform's touches mapped onto five engine touches.
//
// The view hands each batch of platform touches (ids and frame-pixel positions in three
// parallel arrays) to begin/move/end/cancel.  A new platform id takes the lowest free slot
// and gets a CCTouch in design coordinates, x' = (x - origin.x) / scaleX and likewise for y;
// the touches of the batch go to the delegate as one CCSet, made for the call and released
// after the delegate returns.  A sixth simultaneous touch gets no slot and is ignored for
// its whole life.
//
// This lives in its own object file: the id-to-slot dictionary is built before main and
// destroyed at exit, and only programs that use the slots carry it.  Main thread only.
#include "engine/math/CCGeometry.h"

namespace engine {

class CCDictionary;
class CCTouch;
class EGLTouchDelegate;

// Where the design area lies in the frame: the viewport origin in frame pixels and the
// frame pixels per design point.
struct TouchMapping {
    CCPoint origin;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class TouchSlots {
public:
    static constexpr int kMaxTouches = 5;

    // Each takes `n` entries of the three arrays and never reads past them; n <= 0 means an
    // empty batch.  The delegate may be null: the slots are still kept.
    //
    // begin: new ids take slots; ids already known are skipped.  The delegate is called when
    // at least one touch began.
    static void begin(int n, const int ids[], const float xs[], const float ys[],
                      const TouchMapping& mapping, EGLTouchDelegate* delegate);
    // move: known ids update their touch; unknown ids are skipped.  An id whose slot is
    // empty aborts the whole batch: nothing is dispatched.
    static void move(int n, const int ids[], const float xs[], const float ys[],
                     const TouchMapping& mapping, EGLTouchDelegate* delegate);
    // end and cancel: known ids update their touch and free their slot; unknown ids are
    // skipped and an empty slot stops the collecting.  The delegate is always called, even
    // with an empty set.
    static void end(int n, const int ids[], const float xs[], const float ys[],
                    const TouchMapping& mapping, EGLTouchDelegate* delegate);
    static void cancel(int n, const int ids[], const float xs[], const float ys[],
                       const TouchMapping& mapping, EGLTouchDelegate* delegate);

    // The touch held by a slot, or null (also for an index outside 0 to 4).
    static CCTouch* touchInSlot(int slot);
    // Bit i is set while slot i is in use.
    static unsigned int usedSlotBits();
    // Platform id -> CCInteger slot index.
    static CCDictionary* idToSlot();

    // Frees every slot and forgets every id without telling anyone (tests only).
    static void resetForTesting();
};

}  // namespace engine
