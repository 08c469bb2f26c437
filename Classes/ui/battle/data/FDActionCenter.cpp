/*
 * Plays one battle action as a chain of stages in which each step starts from the callback of the
 * step before. An attack of kind 1 or 2 goes through PreBuff, Prepare, Attack, Consequences,
 * PostBuff and Done; a hurt has the single stage Hurt in place of Prepare and Attack. An observer
 * may answer inside the notification, so m_stage is set before each post and every handler checks
 * it first. The queue must be in the running scene before execute(), because onEnter() makes the
 * m_mifaFrame it needs.
 */
#include "Classes/ui/battle/data/FDActionCenter.h"

#include <set>

#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/action/FightActionHurt.h"
#include "Classes/ui/battle/action/FightActionMagic.h"
#include "Classes/ui/battle/action/FightActionMifa.h"
#include "Classes/ui/battle/action/FightActionPhysical.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using battle::replaceRetained;

namespace {

// One set shared by all queues: each action has a queue of its own, so a set per queue would log
// the same kind again for every action.
std::set<int>& loggedKinds() {
    static std::set<int> kinds;
    return kinds;
}

// An observer may complete the step at once and so release the posted object (a queue's
// buff action goes with the queue); the observers after it still receive it.
void post(const char* name, engine::CCObject* object) {
    engine::RefPtr<engine::CCObject> hold(object);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}


}  // namespace

void FDActionCenter::resetLoggedKinds() { loggedKinds().clear(); }

FDActionCenter* FDActionCenter::create() {
    auto* queue = new FDActionCenter();
    queue->init();
    queue->autorelease();
    return queue;
}

FDActionCenter::~FDActionCenter() { releaseAll(); }

// Runs from both onExit() and the destructor, the latter for a queue that never entered a scene.
// The fields become null, so a second run does nothing. m_parentData is left out because it was
// never retained.
void FDActionCenter::releaseAll() {
    replaceRetained<engine::CCCallFuncO>(m_cbk, nullptr);
    replaceRetained<DT_BattleActionResult>(m_actionData, nullptr);
    replaceRetained<FightActionFramework>(m_action, nullptr);
    replaceRetained<FightActionMifa>(m_mifaFrame, nullptr);
}

void FDActionCenter::onEnter() {
    engine::CCNode::onEnter();
    if (m_mifaFrame != nullptr) {
        CCLog("battle: assertion failed: m_mifaFrame == NULL");
        return;
    }
    replaceRetained<FightActionMifa>(m_mifaFrame, FightActionMifa::create());
}

void FDActionCenter::onExit() {
    // Set first, so that callbacks arriving during the cleanup are ignored. The children go before
    // releaseAll(), since a hurt child points at m_actionData without retaining it. The stage
    // stays Gone, so a queue that re-enters a scene cannot be executed again.
    m_stage = Stage::Gone;
    removeAllChildrenWithCleanup(true);
    releaseAll();
    engine::CCNode::onExit();
}

void FDActionCenter::setCbk(engine::CCCallFuncO* cbk) { replaceRetained(m_cbk, cbk); }
void FDActionCenter::setActionData(DT_BattleActionResult* action) { replaceRetained(m_actionData, action); }

DT_UIBattleOPT* FDActionCenter::newOpt(engine::SEL_CallFuncO handler, engine::CCObject* data) {
    DT_UIBattleOPT* opt = DT_UIBattleOPT::create();
    opt->setCbk(engine::CCCallFuncO::create(this, handler, nullptr));
    opt->setData(data);
    return opt;
}

void FDActionCenter::postMifa(engine::CCArray* effects, engine::SEL_CallFuncO handler) {
    // A null list becomes an empty one and is still posted: the chain moves on only through the
    // handler, so skipping the post would stop it here.
    m_mifaFrame->setOpt(newOpt(handler, effects != nullptr ? effects : engine::CCArray::create()));
    post(battle::kMifaAction, m_mifaFrame);
}

void FDActionCenter::execute() {
    if (m_actionData == nullptr || m_cbk == nullptr || m_mifaFrame == nullptr || m_stage != Stage::Idle) {
        CCLog("battle: assertion failed: %s", m_actionData == nullptr ? "m_actionData != NULL"
                                              : m_cbk == nullptr      ? "m_cbk != NULL"
                                                                      : "m_mifaFrame != NULL");
        return;
    }
    // If every step completes at once, the whole chain runs inside this call and the final
    // callback may remove this queue from its parent; the extra reference keeps it alive until
    // execute() returns.
    engine::RefPtr<FDActionCenter> self(this);
    m_stage = Stage::PreBuff;
    postMifa(m_actionData->getPreBuffEffect(), callfuncO_selector(FDActionCenter::onPreBuffDone));
}

void FDActionCenter::onPreBuffDone(engine::CCObject*) {
    if (m_stage != Stage::PreBuff) return;
    optAction();
}

void FDActionCenter::optAction() {
    replaceRetained<FightActionFramework>(m_action, nullptr);
    const int kind = m_actionData->getAction();
    if (kind == 3) {
        replaceRetained<FightActionFramework>(m_action, FightActionHurt::create());
        DT_UIBattleOPT* opt = newOpt(callfuncO_selector(FDActionCenter::onStageDone), m_actionData);
        // Null unless the queue was started as a consequence, since startConsequences() is what
        // sets the parent.
        opt->setParentData(m_parentData);
        m_action->setOpt(opt);
        m_stage = Stage::Hurt;
        post(battle::kHurtAction, m_action);
        return;
    }
    if (kind == 1 || kind == 2) {
        replaceRetained<FightActionFramework>(
            m_action, kind == 2 ? static_cast<FightActionFramework*>(FightActionMagic::create(m_actionData))
                                : static_cast<FightActionFramework*>(FightActionPhysical::create()));
        // An attack takes two posts of the same action object: this one leads to onPrepareDone(),
        // which gives it a new step record for the attack itself.
        m_action->setOpt(newOpt(callfuncO_selector(FDActionCenter::onPrepareDone), m_actionData));
        m_stage = Stage::Prepare;
        post(battle::kPrepareAction, m_action);
        return;
    }
    // insert() reports true only for a kind not yet in the set, so kind 5 met twice is logged the
    // first time only.
    if (loggedKinds().insert(kind).second) {
        CCLog("battle: action kind %d has no stages, playing its consequences", kind);
    }
    startConsequences();
}

void FDActionCenter::onPrepareDone(engine::CCObject*) {
    if (m_stage != Stage::Prepare) return;
    m_stage = Stage::Attack;
    m_action->setOpt(newOpt(callfuncO_selector(FDActionCenter::onStageDone), m_actionData));
    post(battle::kAttackAction, m_action);
}

void FDActionCenter::onStageDone(engine::CCObject*) {
    // Attack and Hurt share this handler because both continue with the consequences.
    if (m_stage != Stage::Attack && m_stage != Stage::Hurt) return;
    startConsequences();
}

void FDActionCenter::startConsequences() {
    m_stage = Stage::Consequences;
    engine::CCArray* consequences = m_actionData->getConsequence();
    // The children are counted only once every consequence has started: one that completes
    // inside its own start must not move this queue on.
    m_starting = true;
    for (unsigned i = 0; consequences != nullptr && i < consequences->count(); ++i) {
        auto* consequence = dynamic_cast<DT_BattleActionResult*>(consequences->objectAtIndex(i));
        if (consequence == nullptr) break;
        FDActionCenter* child = FDActionCenter::create();
        child->setActionData(consequence);
        // Has to come before execute(), which may reach the child's hurt stage at once and hand
        // the parent on.
        if (consequence->getAction() == 3) child->setParentData(m_actionData);
        // Entering the scene runs the child's onEnter(), without which its execute() would refuse
        // to start.
        addChild(child);
        child->setCbk(engine::CCCallFuncO::create(this, callfuncO_selector(FDActionCenter::onConsequenceDone), nullptr));
        child->execute();
        // onExit() has then released m_actionData, which owns the list being walked, so the list
        // must not be touched again.
        if (m_stage != Stage::Consequences) break;  // left the scene meanwhile
    }
    m_starting = false;
    // Covers an action without consequences and one whose children all finished inside the loop.
    // With three children of which two finished at once, the count is 1 and the third's callback
    // moves the queue on.
    if (m_stage == Stage::Consequences && getChildrenCount() == 0) {
        m_stage = Stage::PostBuff;
        postMifa(m_actionData->getPostBuffEffect(), callfuncO_selector(FDActionCenter::onPostBuffDone));
    }
}

void FDActionCenter::onConsequenceDone(engine::CCObject* object) {
    if (m_stage != Stage::Consequences) return;
    auto* child = dynamic_cast<FDActionCenter*>(object);
    // The finished child passes itself as the callback's object. Removing it is what makes the
    // child count mean "still playing".
    if (child != nullptr && child->getParent() == this) removeChild(child, true);
    if (m_starting || getChildrenCount() > 0) return;
    m_stage = Stage::PostBuff;
    postMifa(m_actionData->getPostBuffEffect(), callfuncO_selector(FDActionCenter::onPostBuffDone));
}

void FDActionCenter::onPostBuffDone(engine::CCObject*) {
    if (m_stage != Stage::PostBuff) return;
    m_stage = Stage::Done;
    engine::RefPtr<FDActionCenter> self(this);
    // Tells the receiver which queue has finished; a parent queue needs it to remove the right
    // child.
    m_cbk->setObject(this);
    battle::holdAndExecute(m_cbk);
}
