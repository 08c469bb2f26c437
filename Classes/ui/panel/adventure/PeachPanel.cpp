/*
 * Keeps a clock for two daily periods and offers the eat button while one of them is open and not
 * yet eaten. A status notification runs refresh, which takes the time and the eaten flags from the
 * player's Person, restarts the one-second tick and redraws both rows and the button. Between
 * notifications tick advances m_clock by itself and asks for the status again when a period begins
 * or ends. onEat sends the request, and onEatPeach shows the amount and refreshes.
 */
#include "Classes/ui/panel/adventure/PeachPanel.h"

#include <cstring>
#include <ctime>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCControlButton.h"

namespace {

// Each period includes its first hour and excludes its last: at 13:59:59 noon is still open, at
// 14:00:00 it is over.
constexpr int kNoonFrom = 12;
constexpr int kNoonTo = 14;
constexpr int kEveningFrom = 18;
constexpr int kEveningTo = 20;
constexpr int kEatToast = 373;
constexpr int kStaminaWithoutAmount = 10;

}  // namespace

PeachPanel* PeachPanel::create() { return panelCreate<PeachPanel>(); }

PeachPanel::PeachPanel() : AdventurePage(kPageKind, -512) {}

PeachPanel::~PeachPanel() {
    CCLog("PeachPanel进入析构");
    unscheduleAllSelectors();
    toolkit::releaseMembers({m_infoNode, m_btnNode});
}

bool PeachPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "infoNode", "infoNode", node, m_infoNode) ||
           bindMember(name, "btnNode", "btnNode", node, m_btnNode);
}

engine::extension::SEL_CCControlHandler PeachPanel::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                  const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onEat") == 0) return cccontrol_selector(PeachPanel::onEat);
    return nullptr;
}

void PeachPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // The button stays hidden until refresh has found an open period.
    if (m_btnNode != nullptr) m_btnNode->setVisible(false);
}

void PeachPanel::queryOnEnter() { screenkit::Command("TodayPeachStatus").send(true); }

void PeachPanel::addObservers() {
    observe("UIUpdataTodayEatPeach", callfuncO_selector(PeachPanel::refresh));
    observe("UIUpdataEatPeach", callfuncO_selector(PeachPanel::onEatPeach));
}

void PeachPanel::breakDown(int64_t time, int& hour, int& minute, int& second) {
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm parts{};
    // gmtime_r applies no time zone, so the hour is the one held in the value itself: 45000
    // seconds read as 12:30:00.
    if (gmtime_r(&value, &parts) == nullptr) {
        // A time the platform cannot break down (far outside its years) reads as midnight.
        hour = minute = second = 0;
        return;
    }
    hour = parts.tm_hour;
    minute = parts.tm_min;
    second = parts.tm_sec;
}

int PeachPanel::periodState(bool eaten, int hour, int from, int to) {
    // Eaten is tested first, so it wins at any hour. An uneaten noon period is NotYet at 11, Open
    // at 12 and 13, and Missed from 14.
    if (eaten) return Eaten;
    if (hour < from) return NotYet;
    if (hour >= to) return Missed;
    return Open;
}

// The row tagged 0 is noon and the row tagged 1 is evening.
engine::CCLabelTTF* PeachPanel::rowLabel(int period) const {
    engine::CCNode* row = m_infoNode != nullptr ? m_infoNode->getChildByTag(period) : nullptr;
    return row != nullptr ? dynamic_cast<engine::CCLabelTTF*>(row->getChildByTag(0)) : nullptr;
}

engine::extension::CCControlButton* PeachPanel::eatButton() const {
    return m_btnNode != nullptr ? dynamic_cast<engine::extension::CCControlButton*>(m_btnNode->getChildByTag(0))
                                : nullptr;
}

void PeachPanel::refresh(engine::CCObject*) {
    Person* person = player();
    // Without a player the clock starts at 0, which is midnight: both periods read NotYet and the
    // button is hidden.
    m_clock = person != nullptr ? person->getcurrenttime() : 0;
    // Clearing first leaves a single tick adding to m_clock and starts its second from the time
    // just read. It also drops any other selector scheduled on this node.
    unscheduleAllSelectors();
    scheduleWithInterval(schedule_selector(PeachPanel::tick), 1.0f);
    int hour = 0;
    int minute = 0;
    int second = 0;
    breakDown(m_clock, hour, minute, second);
    const bool noonEaten = person != nullptr && person->getnoon();
    const bool eveningEaten = person != nullptr && person->getnight();
    const int noon = periodState(noonEaten, hour, kNoonFrom, kNoonTo);
    const int evening = periodState(eveningEaten, hour, kEveningFrom, kEveningTo);
    LangMgr* lang = LangMgr::getInstance();
    // The state is the index into kStateTexts, so the texts have to follow the order of the state
    // values.
    if (engine::CCLabelTTF* label = rowLabel(0)) label->setString(lang->getText(kStateTexts[noon]).c_str());
    if (engine::CCLabelTTF* label = rowLabel(1)) label->setString(lang->getText(kStateTexts[evening]).c_str());
    updateButton(noon, evening);
}

void PeachPanel::updateButton(int noonState, int eveningState) {
    const bool open = noonState == Open || eveningState == Open;
    if (m_btnNode != nullptr) m_btnNode->setVisible(open);
    if (!open) return;
    // A lower priority value receives touches earlier, so the button comes before its panel: a
    // panel at -512 gives -522.
    if (engine::extension::CCControlButton* button = eatButton())
        button->setTouchPriority(getPanelTouchPriority() - 10);
}

void PeachPanel::tick(float) {
    ++m_clock;
    int hour = 0;
    int minute = 0;
    int second = 0;
    breakDown(m_clock, hour, minute, second);
    // Only whole hours go on: 12:00:00 asks for the status, 12:00:01 and 13:00:00 do not. The rows
    // and button change when refresh runs, not here.
    if (minute != 0 || second != 0) return;
    if (hour == kNoonFrom || hour == kNoonTo || hour == kEveningFrom || hour == kEveningTo)
        screenkit::Command("TodayPeachStatus").send();
}

void PeachPanel::onEat(engine::CCObject*, int) {
    if (isTapRejected()) return;
    Person* person = player();
    if (person == nullptr) return;
    int hour = 0;
    int minute = 0;
    int second = 0;
    breakDown(m_clock, hour, minute, second);
    // The period is checked against the running clock and the flags at the moment of the tap, so a
    // button drawn earlier sends nothing once its period has passed.
    const bool noon = hour >= kNoonFrom && hour < kNoonTo && !person->getnoon();
    const bool evening = hour >= kEveningFrom && hour < kEveningTo && !person->getnight();
    if (noon || evening) screenkit::Command("EatDailyPeach").send();
}

void PeachPanel::onEatPeach(engine::CCObject* object) {
    auto* amount = dynamic_cast<engine::CCString*>(object);
    // A notification without a string object shows 10 as the amount.
    screenkit::refuse(kEatToast, amount != nullptr ? amount->intValue() : kStaminaWithoutAmount);
    // refresh reads the flags from Person again, so they have to be updated before this
    // notification for the row to read as eaten.
    refresh();
}
