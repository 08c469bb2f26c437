#pragma once
// The peach garden page of the adventure holder (page kind 18): the noon peach (12:00 to
// 14:00) and the evening peach (18:00 to 20:00) of the server's day, each row saying whether
// its peach was eaten, can be eaten now, is not due yet or was missed, and an eat button while
// a period is open with its peach uneaten.  Read from "ccb/PeachPanel.ccbi".
//
// The page keeps its own clock: every status sets it to the player's current time (the
// server's clock) and a one-second tick on the page advances it, read as UTC.  At 12:00:00,
// 14:00:00, 18:00:00 and 20:00:00 the tick asks for the status again; the rows change only
// with the reply.
#include <cstdint>

#include "Classes/PanelFactory.h"
#include "Classes/ui/panel/adventure/AdventurePage.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}  // namespace extension
}  // namespace engine

class PeachPanel : public AdventurePage {
public:
    static constexpr int kPageKind = 18;
    // A period's state: eaten, open now, not due yet, missed.
    enum PeriodState { Eaten = 0, Open = 1, NotYet = 2, Missed = 3 };
    // The language text of each state, by state.
    static constexpr int kStateTexts[4] = {12, 83, 385, 428};

    static PeachPanel* create();
    PeachPanel();
    ~PeachPanel() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "UIUpdataTodayEatPeach" (and after every eat toast): the clock from the player, the tick
    // started again, the rows and the button.
    void refresh(engine::CCObject* object = nullptr);
    // "UIUpdataEatPeach": the toast with the stamina added (a CCString; 10 without one).
    void onEatPeach(engine::CCObject* object);
    void tick(float dt);
    void onEat(engine::CCObject* sender, int controlEvent);

    // The state of a period from `from` (inclusive) to `to` (exclusive) at `hour`.
    static int periodState(bool eaten, int hour, int from, int to);
    // The UTC hour, minute and second of a time.
    static void breakDown(int64_t time, int& hour, int& minute, int& second);

    int64_t clock() const { return m_clock; }
    engine::CCNode* infoNode() const { return m_infoNode; }
    engine::CCNode* buttonNode() const { return m_btnNode; }
    // The row label of period 0 (noon) or 1 (evening), or null.
    engine::CCLabelTTF* rowLabel(int period) const;
    engine::extension::CCControlButton* eatButton() const;

protected:
    void queryOnEnter() override;
    void addObservers() override;

private:
    void updateButton(int noonState, int eveningState);

    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    int64_t m_clock = 0;
};

class PeachPanelLoader : public PanelLoader<PeachPanelLoader, PeachPanel> {};
