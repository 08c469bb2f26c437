/*
 * Draws the fight page from the shared status record and runs its countdown inside that same
 * record. onNodeLoaded must have made the table before refreshData can fill it, and refreshData
 * must have stored the record before tick can count. Each redraw rewrites the figures, the top
 * player and the rows, then starts the timer unless it is already running. When the time is used
 * up, tick stops itself and asks the server for a new status. Taps on a row's head arrive through
 * cellCallBack.
 */
#include "Classes/ui/panel/lilan/NewPVP/PVPFightPanel.h"

#include <cstring>
#include <ctime>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPRuleInfo.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPsubInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouch.h"

using engine::CCNode;
using engine::CCObject;

// One text serves as both the layout name and the field name here, so renaming a field in the
// macro call also changes the name looked for in the layout.
#define PVP_PAGE_MEMBER(text) text, "Classes/ui/panel/lilan/NewPVP/PVPFightPanel " text

namespace {

const char* const kNoTopPlayer = "----------";
constexpr size_t kTimeTextBytes = 100;
// The tag of the level digits under lvLabel.
constexpr int kTopLevelDigitsTag = 1;

}  // namespace

PVPFightPanel* PVPFightPanel::create() {
    return panelCreate<PVPFightPanel>();
}

PVPFightPanel::~PVPFightPanel() {
    if (m_bCountdown) unschedule(schedule_selector(PVPFightPanel::tick));
    // The table is not listed because it was added as a child and goes with the node tree; the
    // status record belongs to LundaoManager.
    toolkit::releaseMembers(
        {m_lPVPFirstName, lvLabel, m_lPVPFirstGanwu, m_lPVPValue, m_lItemValue, m_pMenu, timeNode, m_lv});
}

bool PVPFightPanel::init() {
    if (!CCPanel::init()) return false;
    setPageType(kPageType);
    setPanelTouchPriority(-512);
    m_bCountdown = false;
    return true;
}

void PVPFightPanel::onEnter() {
    PanelCell::onEnter();
    refreshData(nullptr);
}

void PVPFightPanel::onExit() {
    PanelCell::onExit();
}

bool PVPFightPanel::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    // Returning true claims the touch, so its later moves and its end are delivered to this page
    // as well.
    return true;
}

bool PVPFightPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the first try at every name, even for another target; only names it does
    // not take are matched against this page's own fields.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, PVP_PAGE_MEMBER("m_lPVPFirstName"), node, m_lPVPFirstName) ||
           bindMember(name, PVP_PAGE_MEMBER("lvLabel"), node, lvLabel) ||
           bindMember(name, PVP_PAGE_MEMBER("m_lPVPFirstGanwu"), node, m_lPVPFirstGanwu) ||
           bindMember(name, PVP_PAGE_MEMBER("m_lPVPValue"), node, m_lPVPValue) ||
           bindMember(name, PVP_PAGE_MEMBER("m_lItemValue"), node, m_lItemValue) ||
           bindMember(name, PVP_PAGE_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, PVP_PAGE_MEMBER("timeNode"), node, timeNode) ||
           bindMember(name, PVP_PAGE_MEMBER("m_lv"), node, m_lv);
}

engine::SEL_MenuHandler PVPFightPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackRuleBtn") == 0) return menu_selector(PVPFightPanel::callBackRuleBtn);
    return nullptr;
}

void PVPFightPanel::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        // Only the height of the list follows the screen: an offset of 100 makes it 640 by 530,
        // while the rows stay 640 by 200.
        m_pTableLayer->setTableInfo(engine::CCSize(640, 430 + SmartRes::getInstance()->positionOffsetY()),
                                    engine::CCPoint(-320, -388), engine::CCSize(640, 200), kCellKind);
        addChild(m_pTableLayer, 10000);
        m_pTableLayer->setTouchPriority(-512);
    }
    // Gives the time label a proper text even if no status record is there yet when the page is
    // entered.
    showTime(0);
}

engine::CCLabelTTF* PVPFightPanel::getTimeLabel() const {
    // The label has no field of its own; it is found by tag under timeNode, and a missing node or
    // a child of another type gives null, which showTime skips.
    return timeNode != nullptr ? dynamic_cast<engine::CCLabelTTF*>(timeNode->getChildByTag(kTimeLabelTag)) : nullptr;
}

std::string PVPFightPanel::timeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // The duration is read as a moment after 1 January 1970, in UTC so that no time zone shifts
    // the hours. 93784 seconds become 2 January 02:03:04, and with 1 taken off the day of the
    // month the text gets 1, 2, 3 and 4.
    gmtime_r(&when, &parts);
    return LangMgr::getInstance()->formatText(638, "dddd", kTimeTextBytes, parts.tm_mday - 1, parts.tm_hour,
                                              parts.tm_min, parts.tm_sec);
}

void PVPFightPanel::showTime(int64_t seconds) {
    if (engine::CCLabelTTF* label = getTimeLabel()) label->setString(timeText(seconds).c_str());
}

void PVPFightPanel::refreshData(void*) {
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    // Stored before the early return below, since tick reads the record through this pointer.
    // Without a record or its fight part, the page keeps what it showed.
    m_pStatusData = status;
    LundaoFightStatusData* fight = status != nullptr ? status->getFightStatus() : nullptr;
    if (fight == nullptr) return;
    if (m_lPVPValue != nullptr) m_lPVPValue->setString(std::to_string(fight->getGanwutoday()).c_str());
    if (m_lItemValue != nullptr) m_lItemValue->setString(std::to_string(fight->getJinxianlingcount()).c_str());

    // A top player counts only when the flag is set and the object exists; otherwise the
    // placeholder branch runs and both level nodes are hidden.
    OtherPlayerData* top = fight->getHasTopplayer() ? fight->getOtherPlayer() : nullptr;
    // The old digits go before either branch, so repeated redraws never stack them.
    if (lvLabel != nullptr) lvLabel->removeChildByTag(kTopLevelDigitsTag, true);
    if (top == nullptr) {
        if (m_lPVPFirstName != nullptr) m_lPVPFirstName->setString(kNoTopPlayer);
        if (m_lPVPFirstGanwu != nullptr) m_lPVPFirstGanwu->setString("0");
        if (lvLabel != nullptr) lvLabel->setVisible(false);
        if (m_lv != nullptr) m_lv->setVisible(false);
    } else {
        // Names come from the server: shown as text only.
        if (m_lPVPFirstName != nullptr) GameHelper::setServerText(m_lPVPFirstName, top->getName());
        if (m_lPVPFirstGanwu != nullptr) m_lPVPFirstGanwu->setString(std::to_string(fight->getTopplayerganwu()).c_str());
        if (m_lv != nullptr) m_lv->setVisible(true);
        if (lvLabel != nullptr) {
            lvLabel->setVisible(true);
            // The label only carries the digit node, so its own text is a blank.
            lvLabel->setString(" ");
            if (CCNode* digits = GameHelper::createNumberNode(std::to_string(top->getLevel()), 1, 0, false, 0)) {
                lvLabel->addChild(digits, 0, kTopLevelDigitsTag);
                GameHelper::placeLeftMiddle(lvLabel, digits);
            }
        }
    }
    if (fight->getPositions() != nullptr && m_pTableLayer != nullptr) {
        m_pTableLayer->reloadTable(fight->getPositions(), kCellKind, true);
    }
    const int64_t left = status->getEndtime();
    showTime(left);
    // This method runs again on each entry and update, and the flag keeps it from scheduling a
    // second timer. A running tick needs no restart, because it reads the new end time from the
    // record.
    if (left >= 1 && !m_bCountdown) {
        m_bCountdown = true;
        scheduleWithInterval(schedule_selector(PVPFightPanel::tick), 1.0f);
    }
}

// Counts in the record, not in a field, so a redraw in between shows the current value. With 3
// left it stores 2 and shows 3; with 1 left it stores 0, leaves the label alone, stops and sends
// the request.
void PVPFightPanel::tick(float) {
    if (m_pStatusData == nullptr) return;
    // The end time is the server's: a lie at the 64-bit minimum must not wrap to the maximum.
    const int64_t left = m_pStatusData->getEndtime();
    const int64_t next = engine::saturatingSub(left, int64_t{1});
    m_pStatusData->setEndtime(next);
    if (next > 0) {
        showTime(left);
        return;
    }
    // The timer is stopped and the flag cleared before the request, so the refresh that follows a
    // new status can start the countdown again.
    unschedule(schedule_selector(PVPFightPanel::tick));
    m_bCountdown = false;
    screenkit::Command("GetLundaoStatus").send();
}

void PVPFightPanel::callBackRuleBtn(CCObject*) {
    if (isTouchForPanel()) return;
    PVPRuleInfo::open();
}

void PVPFightPanel::cellCallBack(int, void* record) {
    // The pointer must have been a CCObject when it became void, as PVPFightCell::callBackBtn
    // ensures. The dynamic_cast then turns away null and any other kind of record. The row's extra
    // reference to the card lasts only for this call.
    auto* card = dynamic_cast<OtherPlayerData*>(static_cast<CCObject*>(record));
    if (card == nullptr) return;
    PVPsubInfo::open(this, card);
}
