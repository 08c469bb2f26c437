#pragma once

namespace engine {
class CCObject;

namespace extension {

struct HeldObjects;

// Bone walks and the objects let go of during them.
//
// A movement or frame callback runs inside an armature's update (a child armature is updated
// by its bone) and may remove bones, or whole bone lists, that the walk above it still points
// at: the bone that called back, its parent bone iterating its children, the armature's top
// bone list.  Rather than take a reference on every bone it visits (two atomic operations per
// bone per frame), the walk marks itself on this thread, and an armature that drops a bone or
// bone list while any walk is running hands that last reference over: it is released when the
// outermost walk returns.
class UpdateScope {
public:
    UpdateScope() noexcept { ++t_depth; }
    ~UpdateScope() {
        if (--t_depth == 0 && t_held != nullptr) releaseHeld();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

    // Releases the caller's reference to object now, or when the outermost walk on this thread
    // ends if one is running.
    static void releaseAfterWalk(engine::CCObject* object);

private:
    static void releaseHeld();

    static inline thread_local int t_depth = 0;
    // Allocated on the first hand-over of a walk, freed when the walk ends.
    static inline thread_local HeldObjects* t_held = nullptr;
};

}  // namespace extension
}  // namespace engine
