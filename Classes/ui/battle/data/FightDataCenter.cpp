/*
 * Drives the replay of a whole battle: it takes rounds one by one from a copied list, posts each
 * round's opening effects, then plays its turns one after another, each in an FDActionCenter
 * child. The loop in advance() makes all these moves; callbacks only mark the current step as done
 * through stepDone() and wake the loop. setData() and entering the scene must both come before
 * execute(). When no round is left, kFinish is posted with the battle record.
 */
#include "Classes/ui/battle/data/FightDataCenter.h"

#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/action/FightActionMifa.h"
#include "Classes/ui/battle/data/FDActionCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using battle::replaceRetained;

namespace {


// An observer may complete the step at once and so release the posted object (a queue's
// buff action goes with the queue); the observers after it still receive it.
void postFightData(const char* name, engine::CCObject* object) {
    engine::RefPtr<engine::CCObject> hold(object);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

}  // namespace

FightDataCenter* FightDataCenter::create() {
    auto* driver = new FightDataCenter();
    driver->init();
    driver->autorelease();
    return driver;
}

FightDataCenter::~FightDataCenter() {
    releaseArrays();
    replaceRetained<DT_BattleResult>(m_data, nullptr);
    replaceRetained<FightActionMifa>(m_mifaFrame, nullptr);
}

void FightDataCenter::releaseArrays() {
    replaceRetained<engine::CCArray>(m_roundsArr, nullptr);
    replaceRetained<engine::CCArray>(m_turnsArr, nullptr);
}

// Not to be changed while rounds play: the rounds come from the copy made in execute(), but the
// round count and the final notification read m_data.
void FightDataCenter::setData(DT_BattleResult* data) { replaceRetained(m_data, data); }

void FightDataCenter::onEnter() {
    engine::CCNode::onEnter();
    if (m_mifaFrame != nullptr) {
        CCLog("battle: assertion failed: m_mifaFrame == NULL");
        return;
    }
    replaceRetained<FightActionMifa>(m_mifaFrame, FightActionMifa::create());
}

void FightDataCenter::onExit() {
    // Set first, so that late callbacks are ignored and a running advance() loop stops at its next
    // pass instead of using the fields cleared below.
    m_state = State::Gone;
    removeAllChildrenWithCleanup(true);
    releaseArrays();
    replaceRetained<DT_BattleResult>(m_data, nullptr);
    replaceRetained<FightActionMifa>(m_mifaFrame, nullptr);
    engine::CCNode::onExit();
}

void FightDataCenter::execute() {
    if (m_data == nullptr || m_state != State::Idle || m_mifaFrame == nullptr) {
        CCLog("battle: assertion failed: %s", m_data == nullptr ? "m_data != NULL"
                                              : m_state != State::Idle ? "m_roundsArr == NULL"
                                                                       : "m_mifaFrame != NULL");
        return;
    }
    // The set of logged kinds is static and would otherwise carry over from the battle before.
    FDActionCenter::resetLoggedKinds();
    replaceRetained(m_roundsArr, m_tool.copyArray(m_data->getRounds()));
    m_state = State::NeedRound;
    advance();
}

// Ends a battle without playing it, with the same notification as a full replay. It works only
// before execute(), and afterwards execute() refuses to start.
void FightDataCenter::finishWithoutRounds() {
    if (m_data == nullptr || m_state != State::Idle) return;
    engine::RefPtr<FightDataCenter> self(this);
    m_state = State::Finished;
    postFightData(battle::kFinish, m_data);
}

void FightDataCenter::advance() {
    // A step that completes inside its own post gets here while the outer loop is still running.
    // It has already set m_stepDone, which the outer loop reads on its next pass, so a long run of
    // instant steps does not deepen the call stack.
    if (m_advancing) return;
    engine::RefPtr<FightDataCenter> self(this);
    m_advancing = true;
    while (true) {
        if (m_state == State::WaitRoundBuffs || m_state == State::WaitTurn) {
            // The step is still playing: the loop ends here, and the step's callback starts it
            // again later.
            if (!m_stepDone) break;
            m_stepDone = false;
            // The finished queue is removed here, in the loop, and not in the callback that the
            // queue itself is still executing.
            if (m_state == State::WaitTurn) removeAllChildrenWithCleanup(true);
            m_state = State::NeedTurn;
            continue;
        }
        if (m_state == State::NeedRound) {
            if (m_roundsArr == nullptr || m_roundsArr->count() == 0) {
                releaseArrays();
                m_state = State::Finished;
                postFightData(battle::kFinish, m_data);
                break;
            }
            // Held because the next line drops the list's reference. An entry of another type
            // gives null and plays as a round without effects or turns.
            engine::RefPtr<DT_BattleRoundResult> round(dynamic_cast<DT_BattleRoundResult*>(m_roundsArr->objectAtIndex(0)));
            m_roundsArr->removeObjectAtIndex(0, true);
            if (m_turnsArr != nullptr) CCLog("battle: assertion failed: m_turnsArr == NULL");
            replaceRetained(m_turnsArr, m_tool.copyArray(round != nullptr ? round->getTurns() : nullptr));
            DT_UIBattleOPT* opt = DT_UIBattleOPT::create();
            opt->setCbk(engine::CCCallFuncO::create(this, callfuncO_selector(FightDataCenter::onRoundBuffsDone), nullptr));
            engine::CCArray* buffs = round != nullptr ? round->getPreBuffEffect() : nullptr;
            opt->setData(buffs != nullptr ? buffs : engine::CCArray::create());
            m_mifaFrame->setOpt(opt);
            // The state is set before the post, as in the other steps: an observer may remove this
            // node, and the Gone set by onExit() must not be overwritten afterwards.
            m_state = State::WaitRoundBuffs;
            m_stepDone = false;
            postFightData(battle::kMifaAction, m_mifaFrame);
            continue;
        }
        if (m_state == State::NeedTurn) {
            if (m_turnsArr == nullptr || m_turnsArr->count() == 0) {
                // Only the copy shrinks, so the difference is the number of rounds played: with 5
                // rounds, the end of the first leaves 4 and posts 1, the end of the last leaves 0
                // and posts 5.
                const int total = m_data->getRounds() != nullptr ? static_cast<int>(m_data->getRounds()->count()) : 0;
                const int left = m_roundsArr != nullptr ? static_cast<int>(m_roundsArr->count()) : 0;
                replaceRetained<engine::CCArray>(m_turnsArr, nullptr);
                m_state = State::NeedRound;
                postFightData(battle::kRefreshRoundCount, engine::CCInteger::create(total - left));
                continue;
            }
            engine::RefPtr<DT_BattleActionResult> turn(dynamic_cast<DT_BattleActionResult*>(m_turnsArr->objectAtIndex(0)));
            m_turnsArr->removeObjectAtIndex(0, true);
            removeAllChildrenWithCleanup(true);
            m_state = State::WaitTurn;
            m_stepDone = false;
            if (turn == nullptr) {
                // An entry that is not an action has no queue to report back, so it is marked done
                // here and the loop goes on to the next turn.
                m_stepDone = true;
                continue;
            }
            FDActionCenter* queue = FDActionCenter::create();
            queue->setActionData(turn.get());
            // Must come before execute(): entering the scene gives the queue the effect frame that
            // execute() checks for.
            addChild(queue);
            queue->setCbk(engine::CCCallFuncO::create(this, callfuncO_selector(FightDataCenter::onTurnDone), nullptr));
            queue->execute();
            continue;
        }
        break;  // Idle, Finished or Gone
    }
    m_advancing = false;
}

// The argument is the state the callback belongs to, so a repeated round-effects callback that
// arrives during a turn is not taken for the end of that turn.
void FightDataCenter::stepDone(State waiting) {
    if (m_state != waiting) return;  // late, repeated, or the driver has left the scene
    m_stepDone = true;
    advance();
}

void FightDataCenter::onRoundBuffsDone(engine::CCObject*) { stepDone(State::WaitRoundBuffs); }

void FightDataCenter::onTurnDone(engine::CCObject*) { stepDone(State::WaitTurn); }
