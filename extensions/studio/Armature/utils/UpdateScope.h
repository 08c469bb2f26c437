#pragma once

namespace engine {
class CCObject;

namespace extension {

// Bone walks and the objects let go of during them.
//
// A movement or frame callback runs inside an armature's update (a child armature is updated
// by its bone) and may remove bones, or whole bone lists, that the walk above it still points
// at: the bone that called back, its parent bone iterating its children, the armature's top
// bone list.  Rather than take a reference on every bone it visits (two atomic operations per
// bone per frame), the walk marks itself on this thread, and an armature that drops a bone or
// bone list while any walk is running hands that last reference to the autorelease pool, which
// releases it after the frame.
class UpdateScope {
public:
    UpdateScope() noexcept { ++t_depth; }
    ~UpdateScope() { --t_depth; }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

    // Releases the caller's reference to object now, or through the autorelease pool if a
    // walk is running on this thread.
    static void releaseAfterWalk(engine::CCObject* object);

private:
    static inline thread_local int t_depth = 0;
};

}  // namespace extension
}  // namespace engine
