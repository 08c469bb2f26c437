/*
 * Fills one list row from a ghost-lord record, counts down its remaining time and turns a tap on
 * the fight button into a server command. updateCell copies what the row needs out of the record,
 * so the later steps work on the copies and never touch the record again. During a summon
 * cooldown, read from GameInfo's zhumoTime, the tap opens a question instead, and m_nMsgMode tells
 * msgBoxCallBackOK which question was answered. The cell holds one reference to itself from the
 * first question until the last answer.
 */
#include "Classes/ui/panel/zhumo/ZhumoCell.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/ZhumoData.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Countdown.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

using engine::CCNode;
using engine::CCObject;

// Expands to two arguments, the node name and a path string joined from adjacent literals, so both
// parameters must be string literals. "lv" gives "lv" and "Classes/ui/panel/zhumo/ZhumoCell lv".
#define ZHUMO_CELL_MEMBER(name, text) name, "Classes/ui/panel/zhumo/ZhumoCell " text

namespace {

const char* const kLordHeadFolder = "image/element/character/renwu/";
constexpr size_t kLordTextBytes = 100;

}  // namespace

namespace zhumo {

// A cooldown of 150 seconds reads as 00:02:30 and costs 3. Negative values count as 0 and cost 1,
// and the result stays between 1 and 60.
int cooldownPrice(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds < 0 ? 0 : seconds);
    std::tm parts{};
    gmtime_r(&when, &parts);
    return parts.tm_min + 1;
}

}  // namespace zhumo

ZhumoCell* ZhumoCell::create() {
    return panelCreate<ZhumoCell>();
}

ZhumoCell::~ZhumoCell() {
    // A box may still name this cell as its callback, so the cell is withdrawn before it goes.
    MessageBox::forgetCallback(this);
    toolkit::releaseMembers({m_pLevel, m_pHealth, m_pTime, m_pName, m_pHead, m_pBg});
}

bool ZhumoCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first binding that succeeds; a name that matches none of them gives
    // false.
    return bindMember(name, ZHUMO_CELL_MEMBER("lv", "lv"), node, m_pLevel) ||
           bindMember(name, ZHUMO_CELL_MEMBER("health", "health"), node, m_pHealth) ||
           bindMember(name, ZHUMO_CELL_MEMBER("time", "time"), node, m_pTime) ||
           bindMember(name, ZHUMO_CELL_MEMBER("name", "name"), node, m_pName) ||
           bindMember(name, ZHUMO_CELL_MEMBER("head", "head"), node, m_pHead) ||
           bindMember(name, ZHUMO_CELL_MEMBER("m_sBg", "m_sBg"), node, m_pBg);
}

engine::SEL_MenuHandler ZhumoCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "zhandou") == 0) return menu_selector(ZhumoCell::callBackZhandou);
    return nullptr;
}

void ZhumoCell::updateCell(CCObject* record) {
    auto* unit = dynamic_cast<ZhumoUnit*>(record);
    // The fight button tests this flag first, so a row without a unit sends nothing.
    m_bHasUnit = unit != nullptr;
    if (unit == nullptr) {
        m_sFinderId.clear();
        m_sLordId.clear();
        return;
    }
    // Server text: shown as text only.
    if (m_pLevel != nullptr) m_pLevel->setString(unit->level.c_str());
    if (m_pHealth != nullptr) m_pHealth->setString(unit->totalRemainingHp.c_str());
    if (m_pName != nullptr) GameHelper::setServerText(m_pName, unit->finderName);
    screenkit::setFrameFirstOf(
        m_pHead, {GameHelper::getCharacterImage(3, PersonManager::getInstance()->getNpcCode(unit->lordTypeId),
                                                kLordHeadFolder)});
    m_nTime = engine::c_atol(unit->timeRemaining.c_str());
    m_sNumberRemaining = unit->numberRemaining;
    m_sFinderId = unit->finderId;
    m_sLordId = unit->lordId;
    // A refilled row may still run the timer of its previous lord. It is stopped first because the
    // new record may need none: its count may be 0 or its time already over.
    if (m_bTicking) {
        unschedule(schedule_selector(ZhumoCell::updateTime));
        m_bTicking = false;
    }
    if (engine::c_atoi(m_sNumberRemaining.c_str()) != 0) {
        // Called directly so that the label is right at once instead of a second later. This call
        // already takes one second off, and the timer starts only if time is left after it.
        updateTime(0);
        if (m_nTime > 0) {
            scheduleWithInterval(schedule_selector(ZhumoCell::updateTime), 1.0f);
            m_bTicking = true;
        }
    } else if (m_pTime != nullptr) {
        m_pTime->setString(LangMgr::getInstance()->getText(344).c_str());
    }
}

// Shows the time left, then takes one off; at 0 or below, text 14 replaces the clock within the
// same call. With 3 at filling, the fill shows 3, the first tick shows 2, and the second tick
// reaches 0 and stops the timer.
void ZhumoCell::updateTime(float) {
    LangMgr* lang = LangMgr::getInstance();
    const std::string clock = screenkit::Countdown::format(m_nTime, screenkit::Countdown::Form::Clock);
    if (m_pTime != nullptr) m_pTime->setString(lang->formatText(536, "s", kLordTextBytes, clock.c_str()).c_str());
    m_nTime = engine::saturatingSub(m_nTime, int64_t{1});
    if (m_nTime > 0) return;
    if (m_pTime != nullptr) m_pTime->setString(lang->getText(14).c_str());
    // Not set when updateCell makes the first call, since no timer is scheduled yet.
    if (m_bTicking) {
        unschedule(schedule_selector(ZhumoCell::updateTime));
        m_bTicking = false;
    }
}

// The checks run from the row itself to the shared cooldown, so a lord that cannot be fought is
// refused before the player is asked to pay. A true result from isClickValid drops the tap.
void ZhumoCell::callBackZhandou(CCObject*) {
    if ((m_pPanel != nullptr && m_pPanel->isTouchForPanel()) || isClickValid()) return;
    if (!m_bHasUnit) return;
    // Tested before the time, so a lord with none remaining gets text 535 even when its time is
    // over too.
    if (m_sNumberRemaining == "0") {
        screenkit::refuse(535);
        return;
    }
    if (m_nTime <= 0) {
        screenkit::refuse(461);
        return;
    }
    const int64_t coolDown = GameInfo::getInstance()->zhumoTime;
    if (coolDown != 0) {
        const std::string question =
            LangMgr::getInstance()->formatText(450, "d", kLordTextBytes, zhumo::cooldownPrice(coolDown));
        MessageBoxManager::getInstance()->show(question.c_str(), 1, this, true, false);
        m_nMsgMode = kPayMode;
        holdForBox();
        return;
    }
    screenkit::Command("FightGhostLord").id(m_sFinderId).id(m_sLordId).flag(false).send();
}

void ZhumoCell::holdForBox() {
    // The flag keeps it to one reference however often a question is opened, matching the single
    // release in releaseForBox.
    if (m_bHeldByBox) return;
    m_bHeldByBox = true;
    retain();
}

void ZhumoCell::releaseForBox() {
    if (!m_bHeldByBox) return;
    // Cleared before the release, because the members may no longer exist afterwards. Callers
    // likewise touch nothing of the cell after this call.
    m_bHeldByBox = false;
    release();  // may free the cell: the last thing done
}

void ZhumoCell::msgBoxCallBackOK(CCObject*) {
    if (m_nMsgMode == kTopUpMode) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
        releaseForBox();
        return;
    }
    // setMsgMode is public and can store other values; for those OK only gives up the hold.
    if (m_nMsgMode != kPayMode) {
        releaseForBox();
        return;
    }
    // Worked out again from the current zhumoTime, which a new list or the end of the countdown
    // may have changed since the question was asked.
    const int price = zhumo::cooldownPrice(GameInfo::getInstance()->zhumoTime);
    if (!screenkit::Gate().canAfford(screenkit::Currency::Dollar, price)) {
        MessageBoxManager* boxes = MessageBoxManager::getInstance();
        boxes->show(LangMgr::getInstance()->getText(270).c_str(), 1, this, true, false);
        boxes->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
        m_nMsgMode = kTopUpMode;
        // Returns without releasing: the top-up question is now open and takes over the hold of
        // the first one.
        return;
    }
    screenkit::Command("FightGhostLord").id(m_sFinderId).id(m_sLordId).flag(true).send();
    releaseForBox();
}
