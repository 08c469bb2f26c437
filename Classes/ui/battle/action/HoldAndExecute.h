#pragma once
// Every direct execution of a completion or hurt callback in the battle goes through here: the
// handler may remove (and so release) the object that executes it, the call object itself or
// its target, so all three are held until the call has returned.  Also the retaining setter
// the battle's classes share.
#include "engine/actions/CCActionInstant.h"
#include "engine/base/RefPtr.h"

namespace battle {

inline void holdAndExecute(engine::CCCallFuncO* call) {
    if (call == nullptr) return;
    engine::RefPtr<engine::CCCallFuncO> holdCall(call);
    engine::RefPtr<engine::CCObject> holdTarget(call->getTargetCallback());
    engine::RefPtr<engine::CCObject> holdObject(call->getObject());
    call->execute();
}

// The battle's retaining setters: nothing when the value is the one held; otherwise the new
// value is retained, the old one released, the new one stored.
template <class T>
void replaceRetained(T*& field, T* value) {
    if (field == value) return;
    if (value != nullptr) value->retain();
    if (field != nullptr) field->release();
    field = value;
}

}  // namespace battle
