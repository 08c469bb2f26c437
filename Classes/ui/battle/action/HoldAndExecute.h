#pragma once
// Every direct execution of a completion or hurt callback in the battle goes through here: the
// handler may remove (and so release) the object that executes it, the call object itself or
// its target, so all three are held until the call has returned.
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

}  // namespace battle
