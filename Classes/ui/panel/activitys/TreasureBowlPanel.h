#pragma once
// The treasure bowl page of the event hub (page kind 14): the player pays dollars to raise the
// bowl a level, and each level-up pays out dollars.  The page shows the next level-up's price,
// the level-ups left and the event's live "time left", and a five-digit number that rolls like
// a slot machine and stops digit by digit on the dollars just won, followed by a box that
// announces the win.  Read from "ccb/TreasureBowlPanel.ccbi".
//
// The rolling digits only decorate: they come from a digit source (a std::mt19937 seeded from
// std::random_device unless a test gives its own), and the settled digits are the win's.
#include <array>
#include <cstdint>
#include <functional>

#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}  // namespace engine

class TreasureBowlPanel : public EventPage {
public:
    static constexpr int kDigits = 5;
    static constexpr int kRollFont = 5;
    static constexpr int kChanceFont = 1;
    static constexpr float kFirstInterval = 0.05f;
    static constexpr float kResultDelay = 1.0f;

    static TreasureBowlPanel* create();
    TreasureBowlPanel();
    ~TreasureBowlPanel() override;

    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    // "UIUpdateTreasureBowl" with "0" (a status: the view only) or "1" (a level-up: the roll).
    void onUpdateTreasureBowl(engine::CCObject* object);
    void refreshView();
    void startRoll();
    void updateNumber(float dt);
    void showResult(float dt);
    void callBackBtn(engine::CCObject* sender);

    // Each call answers one decorative digit (any integer; its last decimal digit is used).
    void setDigitSource(std::function<int()> source);

    bool isRolling() const { return m_bRolling; }
    bool isResultPending() const { return m_bResultPending; }
    int rollIndex() const { return m_nRollIndex; }
    const std::array<int, kDigits>& targetDigits() const { return m_nDigits; }
    engine::CCNode* numberNode() const { return m_numNode; }
    engine::CCLabelTTF* chanceLabel() const { return m_chanceLabel; }
    engine::CCLabelTTF* costLabel() const { return m_dollar; }
    engine::CCLabelTTF* timeLabel() const { return m_timeLabel; }
    engine::CCLabelTTF* topLevelLabel() const { return m_btnLabel; }
    engine::CCNode* buttonNode() const { return m_btnNode; }
    engine::CCMenuItemImage* levelUpButton() const { return m_pBtn; }

protected:
    // The bowl's status is asked as an ordinary command.
    void queryOnEnter() override;
    // A top-up does not change the bowl.
    void queryOnTopUp() override {}
    void addObservers() override;

private:
    void showDigit(int position, int digit);
    // Stops a roll and a result that wait, and takes the touch blocker down.
    void dropRoll();

    engine::CCLabelTTF* m_chanceLabel = nullptr;
    engine::CCNode* m_numNode = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCLabelTTF* m_timeLabel = nullptr;
    engine::CCLabelTTF* m_dollar = nullptr;
    engine::CCLabelTTF* m_btnLabel = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    bool m_bRolling = false;
    bool m_bResultPending = false;
    std::array<int, kDigits> m_nDigitTicks = {2, 2, 2, 2, 20};
    int m_nRollIndex = 0;
    int m_nRollCount = 0;
    std::array<int, kDigits> m_nDigits = {5, 6, 7, 8, 9};
    std::function<int()> m_digitSource;
    screenkit::QuestionMap m_questions{this};
};
