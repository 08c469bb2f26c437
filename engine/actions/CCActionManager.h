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
#include <vector>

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

    // One action of the pass: its target's table entry, the action and its place in the
    // target's list.
    struct FlatStep {
        TargetTable::Entry* target;
        CCAction* action;
        unsigned int index;
    };

    void removeActionAtIndex(unsigned int index, tActionTargetEntry* entry);
    // Called before anything the pass depends on changes: the flat list is rebuilt before the
    // next pass, and when a flat pass is under way its position is written into the entry
    // state the walk below works with, which takes over from there.
    void leaveFlatPass() {
        m_bFlatDirty = true;
        if (m_pFlatCurrent != nullptr) syncFlatPosition();
    }
    void syncFlatPosition();
    void setPaused(CCObject* target, bool paused);
    void rebuildFlat();
    // The walk: the actions of the entry from its actionIndex on, the end of an entry's
    // pass, and the entries from `e` on.
    void stepEntryFrom(tActionTargetEntry* entry, float dt);
    void endEntryPass(tActionTargetEntry* entry);
    void walkFrom(TargetTable::Entry* e, float dt);
    // The rest of a pass once the flat pass has been left at `step`, either right after the
    // action's step or after its done check gave `done`.
    void finishPass(const FlatStep* step, bool afterStep, bool done, float dt);
    void deleteEntry(tActionTargetEntry* entry);
    // Makes room for one more action in the entry's list.
    static void reserveOneMore(tActionTargetEntry* entry);

    TargetTable m_targets;
    tActionTargetEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    // The class of the last action added and whether the loop may step it directly.
    const std::type_info* m_pLastActionType = nullptr;
    bool m_bLastActionTypeSteps = false;
    // Every action of the targets not paused, in the walk's order: a frame in which nothing
    // is added, removed, paused or resumed steps from this list alone.
    std::vector<FlatStep> m_flat;
    bool m_bFlatDirty = true;
    bool m_bInPass = false;
    // The step under way in a flat pass; null outside one and once it has been left.
    const FlatStep* m_pFlatCurrent = nullptr;
};

}  // namespace engine
