#pragma once
// Runs the actions of every node: the director's scheduler calls update(dt) first in every
// frame.  Targets are stepped in the order they first received an action, and the actions of
// one target in the order they were added.  Actions and targets may be added and removed
// from inside an action's step: removal is made safe by salvage marks, an action added to
// the target being stepped runs in the same pass, and an entry emptied during its own pass
// goes after the pass.
#include <cstddef>
#include <cstdint>

#include "engine/base/CCObject.h"
#include "engine/base/ccCArray.h"
#include "engine/support/OrderedHashMap.h"

namespace engine {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    // Removes all actions of every target, in table order.
    ~CCActionManager() override;

    // Appends `action` to the target's list (retained) and starts it at once, also when
    // paused.  A target new to the manager gets `paused`; a known one keeps its flag.  A null
    // action or target, or an action already in the target's list, is refused.
    void addAction(CCAction* action, CCNode* target, bool paused);
    // Removes the action from its start target's list without stopping it.
    void removeAction(CCAction* action);
    void removeAllActionsFromTarget(CCObject* target);
    // Removes every action of every target, in table order, without stopping any (the
    // director's purge: a node and the manager would otherwise keep each other alive).
    void removeAllActions();
    // The first action of the target's list whose tag is `tag` (earliest added), or null.
    CCAction* getActionByTag(int tag, CCObject* target);
    void removeActionByTag(int tag, CCObject* target);
    unsigned int numberOfRunningActionsInTarget(CCObject* target);
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    // Whether the target has an entry and it is paused.
    bool isTargetPaused(CCObject* target);
    // Number of targets with an entry (for tests and diagnostics).
    size_t targetCount() const { return m_targets.size(); }

    void update(float dt) override;

protected:
    struct tActionTargetEntry {
        ccArray* actions = nullptr;  // retains its actions
        CCObject* target = nullptr;  // retained
        uint32_t actionIndex = 0;    // wraps below 0 on purpose: the loop's increment restores it
        CCAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
    };
    struct PointerHash {
        size_t operator()(const CCObject* p) const { return reinterpret_cast<size_t>(p); }
    };
    using TargetTable = OrderedHashMap<const CCObject*, tActionTargetEntry, PointerHash>;

    void removeActionAtIndex(unsigned int index, tActionTargetEntry* entry);
    void deleteEntry(tActionTargetEntry* entry);

    TargetTable m_targets;
    tActionTargetEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
};

}  // namespace engine
