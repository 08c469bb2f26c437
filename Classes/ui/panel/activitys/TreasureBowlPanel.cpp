/*
 * Runs the bowl page as a small state machine over figures kept in ActivityManager. Entering sends
 * a status query, and the update event that follows redraws the labels. If that event announces a
 * level-up, the win is split into digits and a timed roll starts. The roll settles from the last
 * position to the first, then a delayed step opens the win box. A loading blocker stays up from
 * the start of the roll until that box, so every way of ending early has to go through dropRoll.
 */
#include "Classes/ui/panel/activitys/TreasureBowlPanel.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace {

constexpr int kBowlTopUpQuestion = 0;

// The generator sits behind a shared_ptr, so copies of the returned function draw from one
// sequence instead of each repeating the same digits.
std::function<int()> randomDigits() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator]() { return static_cast<int>((*generator)() % 10u); };
}

ActivityManager* bowl() { return ActivityManager::getInstance(); }

}  // namespace

TreasureBowlPanel* TreasureBowlPanel::create() { return panelCreate<TreasureBowlPanel>(); }

// The top-up answer is registered once here. It captures nothing and passes 14, the same page kind
// given to EventPage.
TreasureBowlPanel::TreasureBowlPanel() : EventPage(14, touchprio::kPanel), m_digitSource(randomDigits()) {
    m_questions.on(kBowlTopUpQuestion, [] { openTopUp(14); });
}

// dropRoll does nothing here if onExit has already run it. The release list must match the members
// bound in onAssignCCBMemberVariable.
TreasureBowlPanel::~TreasureBowlPanel() {
    CCLog("TreasureBowlPanel进入西沟");
    dropRoll();
    toolkit::releaseMembers(
        {m_chanceLabel, m_numNode, m_pMenu, m_pBtn, m_timeLabel, m_dollar, m_btnLabel, m_btnNode});
}

// An empty function brings back the random source, so updateNumber normally has something to call.
void TreasureBowlPanel::setDigitSource(std::function<int()> source) {
    m_digitSource = source ? std::move(source) : randomDigits();
}

void TreasureBowlPanel::onExit() {
    // A roll or a result that cannot finish off the stage must not leave the blocker up.
    dropRoll();
    EventPage::onExit();
}

void TreasureBowlPanel::dropRoll() {
    // The loading layer is a shared singleton. Without this return, leaving an idle page would
    // take down a blocker that another screen had raised.
    if (!m_bRolling && !m_bResultPending) return;
    unschedule(schedule_selector(TreasureBowlPanel::updateNumber));
    unschedule(schedule_selector(TreasureBowlPanel::showResult));
    m_bRolling = false;
    m_bResultPending = false;
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(false, false);
}

bool TreasureBowlPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                  engine::CCNode* node) {
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "chanceLabel", "chanceLabel", node, m_chanceLabel) ||
           bindMember(name, "numNode", "m_numNode", node, m_numNode) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_pBtn", "m_pBtn", node, m_pBtn) ||
           bindMember(name, "timeLabel", "timeLabel", node, m_timeLabel) ||
           bindMember(name, "dollar", "dollar", node, m_dollar) ||
           bindMember(name, "btnLabel", "btnLabel", node, m_btnLabel) ||
           bindMember(name, "btnNode", "btnNode", node, m_btnNode);
}

engine::SEL_MenuHandler TreasureBowlPanel::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                          const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(TreasureBowlPanel::callBackBtn);
    return nullptr;
}

void TreasureBowlPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // The roll writes five positions: a scene file with fewer is our own fault.
    engine::CCArray* positions = m_numNode != nullptr ? m_numNode->getChildren() : nullptr;
    CC_ASSERT(positions != nullptr && positions->count() >= static_cast<unsigned>(kDigits), "m_numNode");
    if (m_btnLabel != nullptr) m_btnLabel->setVisible(false);
    if (m_chanceLabel != nullptr) m_chanceLabel->setString(" ");
    for (int position = 0; position < kDigits; ++position) showDigit(position, 8);
}

void TreasureBowlPanel::showDigit(int position, int digit) {
    engine::CCArray* positions = m_numNode != nullptr ? m_numNode->getChildren() : nullptr;
    // Positions count from the left, 0 to 4. Those outside the node's children are ignored.
    if (positions == nullptr || position < 0 || static_cast<unsigned>(position) >= positions->count()) return;
    auto* holder =
        dynamic_cast<engine::CCLabelTTF*>(positions->objectAtIndex(static_cast<unsigned>(position)));
    screenkit::setDigits(holder, std::to_string(digit), kRollFont);
}

void TreasureBowlPanel::queryOnEnter() { screenkit::Command("JubaopenStatus").send(); }

void TreasureBowlPanel::addObservers() {
    observe("UIUpdateTreasureBowl", callfuncO_selector(TreasureBowlPanel::onUpdateTreasureBowl));
}

// A missing or non-string payload counts as kind 0 and only refreshes the view. The labels show
// the new level and price at once, before the roll has settled.
void TreasureBowlPanel::onUpdateTreasureBowl(engine::CCObject* object) {
    auto* text = dynamic_cast<engine::CCString*>(object);
    const int kind = text != nullptr ? text->intValue() : 0;
    refreshView();
    if (kind <= 0) return;
    const int win = bowl()->getJubaopenWin();
    // Most significant digit first, with leading zeros kept: a win of 12345 gives 1, 2, 3, 4, 5
    // and a win of 70 gives 0, 0, 0, 7, 0.
    m_nDigits = {win / 10000, win % 10000 / 1000, win % 1000 / 100, win % 100 / 10, win % 10};
    startRoll();
}

void TreasureBowlPanel::refreshView() {
    const int cost = bowl()->getJubaopenCost();
    const int level = bowl()->getJubaopenLevel();
    const int top = bowl()->getJubaopenMaxLevel();
    if (m_dollar != nullptr) m_dollar->setString(std::to_string(cost).c_str());
    if (m_btnLabel != nullptr) m_btnLabel->setVisible(level >= top);
    if (m_btnNode != nullptr) m_btnNode->setVisible(level < top);
    // Level-ups left, so level 3 of 10 shows 7. Widening to 64 bits first keeps the subtraction
    // from overflowing an int.
    screenkit::setDigits(m_chanceLabel, std::to_string(static_cast<int64_t>(top) - level), kChanceFont);
    showCountdown(m_timeLabel, bowl()->getJubaopenSeconds(),
                  [](int64_t left) { ActivityManager::getInstance()->setJubaopenSeconds(left); });
}

void TreasureBowlPanel::startRoll() {
    // A second level-up during a roll only changes the digits it stops on.
    if (m_bRolling) return;
    // The roll settles from the last position down to 0, so the index starts at 4.
    m_nRollIndex = kDigits - 1;
    m_nRollCount = 0;
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(true, false);
    scheduleWithInterval(schedule_selector(TreasureBowlPanel::updateNumber), kFirstInterval);
    m_bRolling = true;
}

// One tick redraws every unsettled position, 0 to m_nRollIndex, and leaves those to the right
// alone. The last position takes 20 ticks of 0.05 s, about one second, and each of the others
// takes 2 slower ticks.
void TreasureBowlPanel::updateNumber(float) {
    for (int position = 0; position <= m_nRollIndex; ++position) {
        const int drawn = m_digitSource ? m_digitSource() % 10 : 0;
        // The remainder keeps the sign of the drawn number, so a source that answers -3 shows 7.
        showDigit(position, drawn < 0 ? drawn + 10 : drawn);
    }
    ++m_nRollCount;
    CCLog("执行了1次updateNumber,total==%d,Index==%d,currentCount==%d", m_nRollCount, m_nRollIndex,
          m_nDigitTicks[static_cast<size_t>(m_nRollIndex)]);
    if (m_nRollCount < m_nDigitTicks[static_cast<size_t>(m_nRollIndex)]) return;
    // Overwrites the random digit just drawn. The target is read only now, which is why a win that
    // arrives during the roll still reaches the positions not yet settled.
    showDigit(m_nRollIndex, m_nDigits[static_cast<size_t>(m_nRollIndex)]);
    m_nRollCount = 0;
    --m_nRollIndex;
    if (m_nRollIndex < 0) {
        // The timer must stop here, because another tick would index the arrays with -1. The
        // pending flag takes over from the rolling flag so that dropRoll still knows there is a
        // blocker to remove.
        unschedule(schedule_selector(TreasureBowlPanel::updateNumber));
        m_bRolling = false;
        m_bResultPending = true;
        scheduleOnce(schedule_selector(TreasureBowlPanel::showResult), kResultDelay);
        return;
    }
    // Each further position ticks more slowly: index 3 gives 2 * 0.05 + 0.1 = 0.2 s, and index 0
    // gives 0.35 s.
    scheduleWithInterval(schedule_selector(TreasureBowlPanel::updateNumber),
                         static_cast<float>(kDigits - m_nRollIndex) * 0.05f + 0.1f);
}

// The amount is read from the manager again, not rebuilt from the digits.
void TreasureBowlPanel::showResult(float) {
    m_bResultPending = false;
    const std::string text = LangMgr::getInstance()->formatText(435, "d", 100, bowl()->getJubaopenWin());
    MessageBoxManager::getInstance()->show(text.c_str(), 0, nullptr, true, false);
    Singleton<UILoadingOfLocal>::getInstance()->showLoading(false, false);
}

void TreasureBowlPanel::callBackBtn(engine::CCObject*) {
    if (isTapRejected() || m_bRolling) return;
    // The level limit is checked before the price, so a full bowl never leads to the top-up
    // question. The roll does not start here but in onUpdateTreasureBowl, once a level-up is
    // reported.
    if (bowl()->getJubaopenLevel() >= bowl()->getJubaopenMaxLevel()) {
        screenkit::refuse(24);
        return;
    }
    if (screenkit::Gate().canAfford(screenkit::Currency::Dollar, bowl()->getJubaopenCost())) {
        screenkit::Command("LevelUpJubaopen").send();
        return;
    }
    m_questions.ask(kBowlTopUpQuestion, LangMgr::getInstance()->getText(270).c_str(), 1, true, false);
    MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png",
                                                  "ft_normal_078.png");
}

void TreasureBowlPanel::msgBoxCallBackOK(engine::CCObject*) { m_questions.answerOk(); }
