#pragma once
// Runs the actions of every node: the director's scheduler calls update(dt) first in every
// frame.  Targets are stepped in the order they first received an action, and the actions of
// one target in the order they were added.  Actions and targets may be added and removed
// from inside an action's step: removal is made safe by salvage marks, an action added to
// the target being stepped runs in the same pass, and an entry emptied during its own pass
// goes after the pass.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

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
    // The first few actions of a target live in its entry, so the per-frame pass reaches a
    // target's actions without leaving the entry's memory; a longer list moves to the heap.
    static constexpr unsigned int kInlineActions = 4;
    struct tActionTargetEntry {
        tActionTargetEntry() : actions(&store), store{0, kInlineActions, inlineSlots, inlineSlots} {}
        ~tActionTargetEntry();
        tActionTargetEntry(const tActionTargetEntry&) = delete;
        tActionTargetEntry& operator=(const tActionTargetEntry&) = delete;

        ccArray* actions;            // retains its actions; always &store
        CCObject* target = nullptr;  // retained
        uint32_t actionIndex = 0;    // wraps below 0 on purpose: the loop's increment restores it
        CCAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        ccArray store;  // its slots are inlineSlots until the list outgrows them
        CCObject* inlineSlots[kInlineActions] = {};
    };
    struct PointerHash {
        size_t operator()(const CCObject* p) const { return reinterpret_cast<size_t>(p); }
    };
    using TargetTable = OrderedHashMap<const CCObject*, tActionTargetEntry, PointerHash>;

    void removeActionAtIndex(unsigned int index, tActionTargetEntry* entry);
    void deleteEntry(tActionTargetEntry* entry);
    // Makes room for one more action in the entry's list.
    static void reserveOneMore(tActionTargetEntry* entry);

    TargetTable m_targets;
    tActionTargetEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    // The class of the last action added and whether the loop may step it directly.
    const std::type_info* m_pLastActionType = nullptr;
    bool m_bLastActionTypeSteps = false;
};

}  // namespace engine
