/*
 * Turns battle notifications into text lines while a battle is shown. A TraceRecorder creates a
 * Listener and subscribes it to eight notifications; each handler passes its name and payload to
 * add(), which works out the payload's type and appends one line to the caller's vector. The
 * vector, the frame counter and the round count are held as plain pointers, so they must outlive
 * the recorder. setLayer() matters only for the hit points printed with hurts.
 */
#include "tools/battle-replay/BattleTrace.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/action/ActionFramework.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCNotificationCenter.h"

namespace battlereplay {

// A reference-counted engine object, because the notification centre calls members of a CCObject.
// The recorder holds the reference that came with new and gives it up in its destructor.
class TraceRecorder::Listener : public engine::CCObject {
public:
    Listener(std::vector<std::string>* lines, const int* frame, int* rounds)
        : m_lines(lines), m_frame(frame), m_rounds(rounds) {}
    void onStart(engine::CCObject* object) { add(battle::kBattleStart, object); }
    void onMifa(engine::CCObject* object) { add(battle::kMifaAction, object); }
    void onPrepare(engine::CCObject* object) { add(battle::kPrepareAction, object); }
    void onAttack(engine::CCObject* object) { add(battle::kAttackAction, object); }
    void onHurt(engine::CCObject* object) { add(battle::kHurtAction, object); }
    void onMoveBack(engine::CCObject* object) { add(battle::kMoveBackAction, object); }
    void onRound(engine::CCObject* object) { add(battle::kRefreshRoundCount, object); }
    void onFinish(engine::CCObject* object) { add(battle::kFinish, object); }

    FightLayer* layer = nullptr;

private:
    void add(const std::string& name, engine::CCObject* object) {
        char head[16];
        // The frame is read through the pointer at the moment of the post; frame 7 gives "0007 ",
        // and numbers of more than four digits are printed whole.
        std::snprintf(head, sizeof head, "%04d ", *m_frame);
        std::string line = head + name;
        // The payload's dynamic type picks the fields, not the notification's name. A null object,
        // or one of another type, fails every cast and leaves a line of frame and name alone.
        if (auto* count = dynamic_cast<engine::CCInteger*>(object)) {
            *m_rounds = count->getValue();
            line += " count=" + std::to_string(count->getValue());
        } else if (auto* result = dynamic_cast<DT_BattleResult*>(object)) {
            line += std::string(" win=") + (result->getWin() ? "1" : "0");
        } else if (auto* action = dynamic_cast<FightActionFramework*>(object)) {
            DT_UIBattleOPT* opt = action->getOpt();
            if (auto* effects = opt != nullptr ? dynamic_cast<engine::CCArray*>(opt->getData()) : nullptr) {
                line += " effects=" + std::to_string(effects->count());
            } else if (auto* record = opt != nullptr ? dynamic_cast<DT_BattleActionResult*>(opt->getData()) : nullptr) {
                line += " leader=" + std::to_string(record->getLeaderId()) + " actor=" + std::to_string(record->getActorId());
                if (name == battle::kHurtAction) {
                    line += " value=" + std::to_string(record->getValue());
                    FightCell* cell = layer != nullptr ? layer->cellOf(record->getLeaderId(), record->getActorId()) : nullptr;
                    // The hit is subtracted from the cell's current hit points without changing
                    // the cell. A negative value counts as no hit and the result stops at 0: with
                    // 30 points, value 50 gives hp=0 and value -5 gives hp=30, though "value="
                    // still prints the raw number.
                    const int64_t amount = std::clamp<int64_t>(record->getValue(), 0, INT_MAX);
                    if (cell != nullptr) line += " hp=" + std::to_string(std::max<int64_t>(cell->getHp() - amount, 0));
                } else {
                    line += " kind=" + std::to_string(record->getAction()) + " value=" + std::to_string(record->getValue());
                }
            }
        }
        m_lines->push_back(line);
    }

    std::vector<std::string>* m_lines;
    const int* m_frame;
    int* m_rounds;
};

TraceRecorder::TraceRecorder(std::vector<std::string>* lines, const int* frame, int* rounds)
    : m_listener(new Listener(lines, frame, rounds)) {
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(m_listener, callfuncO_selector(Listener::onStart), battle::kBattleStart, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onMifa), battle::kMifaAction, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onPrepare), battle::kPrepareAction, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onAttack), battle::kAttackAction, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onHurt), battle::kHurtAction, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onMoveBack), battle::kMoveBackAction, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onRound), battle::kRefreshRoundCount, nullptr);
    centre->addObserver(m_listener, callfuncO_selector(Listener::onFinish), battle::kFinish, nullptr);
}

TraceRecorder::~TraceRecorder() {
    // Unsubscribing comes before the release; otherwise the centre could go on calling a listener
    // that is gone.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(m_listener);
    m_listener->release();
}

void TraceRecorder::setLayer(FightLayer* layer) { m_listener->layer = layer; }

}  // namespace battlereplay
