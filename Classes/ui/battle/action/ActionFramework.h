#pragma once
// The two bases of every battle action object.
//
// ActionFramework: what any animated effect needs: an effect armature that removes itself when
// its movement has played through once, a pop-and-fade sequence for floating numbers, and a
// callback that removes a node.
//
// FightActionFramework: the battle action base: the acting cell, the target cells, the hurt
// callback and the stage record, the five stage operations, and the damage numbers.
//
// An armature made with an event target keeps that target alive as its user object (the
// armature's animation does not retain it); no action retains its armatures, so there is no
// cycle.
#include <string>

#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCNode.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/studio/Armature/CCArmature.h"

class ActionFramework : public engine::CCObject {
public:
    // Removes the node from its parent with clean-up; anything but a node is ignored.
    virtual void onEffectOver(engine::CCObject* node);
    // Movement events of effect armatures: on loop complete the armature is removed; start
    // and complete leave it on screen.
    virtual void onArmatureOver(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                                const char* movementId);

    // A new armature of the loaded name playing movement 0; its events reach onArmatureOver
    // when autoRemove is set.  Null when no armature of that name is loaded.  Not added.
    engine::extension::CCArmature* createArmature(const char* name, bool autoRemove);
    // Scale 1.2, 0.5, 1, 0.8, fade out, removal: gone 0.81 s after it starts.
    engine::CCFiniteTimeAction* createPopAction(engine::CCNode* node);
    engine::CCCallFuncO* createRemoveAction(engine::CCNode* node);
};

// Routes an armature's movement events to `target`, which the armature then keeps alive.
void routeArmatureEvents(engine::extension::CCArmature* armature, engine::CCObject* target,
                         engine::extension::SEL_MovementEventCallFunc handler);
// The armatures under `root` (itself included) stop reporting and let go of their targets.
// The battle screen does this when it leaves: an action holds the cell it acts for, and a
// charge playing inside that cell holds the action, so a screen that leaves mid-effect would
// otherwise keep the three alive for good.
void dropArmatureEvents(engine::CCNode* root);

class FightActionFramework : public ActionFramework {
public:
    ~FightActionFramework() override;

    virtual engine::CCNode* getActNode() { return m_actNode; }
    virtual void setActNode(engine::CCNode* node);
    virtual engine::CCArray* getTargetNodes() { return m_targetNodes; }
    virtual void setTargetNodes(engine::CCArray* nodes);
    virtual engine::CCCallFuncO* getHurtCbk() { return m_hurtCbk; }
    virtual void setHurtCbk(engine::CCCallFuncO* cbk);
    virtual DT_UIBattleOPT* getOpt() { return m_opt; }
    virtual void setOpt(DT_UIBattleOPT* opt);

    virtual bool init() { return true; }
    virtual void prepareAction() {}
    virtual void attackAction() {}
    virtual void moveBackAction() {}
    virtual void hurtAction() {}
    virtual void mifaAction() {}

    // The digits of value from the damage-number strip, lifted by half their height.
    engine::CCNode* createHurtDigits(int value);
    // The digits centred on the background image; null when the background cannot be made.
    engine::CCSprite* createHurtNumber(const std::string& background, int value);
    // Executes the hurt callback with [cell, CCInteger(value)].
    void notifyHurt(engine::CCNode* cell, int value);

protected:
    // Executes the stage record's completion callback, at most once per record.
    void complete();
    // Sets the completion callback's object to the tag of `cell` (its actor id, cut to int).
    void tagCompletion(engine::CCNode* cell);
    // The first target cell, or null.
    engine::CCNode* firstTarget();

    engine::CCNode* m_actNode = nullptr;
    engine::CCArray* m_targetNodes = nullptr;
    engine::CCCallFuncO* m_hurtCbk = nullptr;
    DT_UIBattleOPT* m_opt = nullptr;
    // The record whose callback complete() has run; cleared by setOpt.
    bool m_completed = false;
};

// Creates T the way every action is created: construct, init, autorelease (null when init
// fails).
template <class T>
T* createAction() {
    T* action = new T();
    if (!action->init()) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}
