/*
 * Shows the monthly card from the player's YuekaData record. Loading the scene file and a finished
 * top-up both send "GetMonthVipStatus"; the page itself is redrawn when "UIMonthVipStatus" is
 * posted and refreshStatus runs. That method reads the record, fills and lays out the two text
 * lines, chooses the button's look and rebuilds the daily award's icons. Taps read the same record
 * afresh, so what the button does follows the current state and not what was last drawn.
 */
#include "Classes/ui/panel/activitys/VipYuekaPanel.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/activitys/GiftSlots.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

namespace {

// The daily award's row of "DRward.csv" ("4178").
constexpr int kDailyAwardRow = 3;
constexpr int kCardDigitFont = 1;
// Both lines: children 2 points apart, 38 points high.
constexpr float kLineGap = 2;
constexpr float kLineHeight = 38;

// The record stays with the person and is looked up on each call, so the page keeps no pointer
// that could go stale. Null when there is no person or no card record.
YuekaData* card() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? person->yuekaData : nullptr;
}

// A missing line, a missing child or a child that is not a label is skipped silently, so a changed
// scene file leaves its own text in place.
void setText(engine::CCNode* line, int tag, const std::string& text) {
    if (auto* label =
            line != nullptr ? dynamic_cast<engine::CCLabelTTF*>(line->getChildByTag(tag)) : nullptr) {
        label->setString(text.c_str());
    }
}

// The label serves as a holder for the number; layoutStatusNode later looks under it for the node
// tagged kDigitNodeTag to learn the drawn width.
void setDigitsAt(engine::CCNode* line, int tag, const std::string& number) {
    if (auto* holder =
            line != nullptr ? dynamic_cast<engine::CCLabelTTF*>(line->getChildByTag(tag)) : nullptr) {
        screenkit::setDigits(holder, number, kCardDigitFont);
    }
}

// Lays the children tagged 0 to `last` out left to right; `measure` gives each one's width.
void layoutLine(engine::CCNode* line, int last, float (*measure)(engine::CCNode* child, int tag)) {
    if (line == nullptr) return;
    float x = 0;
    for (int tag = 0; tag <= last; ++tag) {
        engine::CCNode* child = line->getChildByTag(tag);
        // A tag without a child takes no room, not even a gap, so the following children close up.
        if (child == nullptr) continue;
        child->setPosition(engine::CCPoint(x, 0));
        // With widths 30 and 50 the children stand at x 0 and 32, and x ends at 84: the gap after
        // the last child is part of the line's width.
        x += measure(child, tag) + kLineGap;
    }
    line->setContentSize(engine::CCSize(x, kLineHeight));
}

}  // namespace

VipYuekaPanel* VipYuekaPanel::create() { return panelCreate<VipYuekaPanel>(); }

// The array made here holds the page's one reference to it, which the destructor gives back.
VipYuekaPanel::VipYuekaPanel() : EventPage(11, touchprio::kPanel) { m_pAwards = new engine::CCArray(); }

VipYuekaPanel::~VipYuekaPanel() {
    CCLog("VipYuekaPanel进入析构");
    // These fields were bound from the scene file. The award array is not among them and needs its
    // own release below.
    toolkit::releaseMembers(
        {m_roleNode, m_statusNode, m_pMenu, m_pBtn, m_sBtnFont, m_awardsNode, m_lAlreadyGet});
    m_pAwards->release();
}

bool VipYuekaPanel::init() {
    setPageType(11);
    setPanelTouchPriority(touchprio::kPanel);
    return true;
}

bool VipYuekaPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                              engine::CCNode* node) {
    // The base class is offered the name first, so a name it accepts does not reach the list
    // below.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first name that matches; an unknown name ends as false. Note that the
    // field m_awardsNode is bound under "awardsNode", without the prefix.
    return bindMember(name, "m_roleNode", "m_roleNode", node, m_roleNode) ||
           bindMember(name, "m_statusNode", "m_statusNode", node, m_statusNode) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_pBtn", "m_pBtn", node, m_pBtn) ||
           bindMember(name, "m_sBtnFont", "m_sBtnFont", node, m_sBtnFont) ||
           bindMember(name, "awardsNode", "awardsNode", node, m_awardsNode) ||
           bindMember(name, "m_lAlreadyGet", "m_lAlreadyGet", node, m_lAlreadyGet);
}

engine::SEL_MenuHandler VipYuekaPanel::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                      const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(VipYuekaPanel::callBackBtn);
    if (std::strcmp(name, "callBackAwardIcon") == 0) return menu_selector(VipYuekaPanel::callBackAwardIcon);
    return nullptr;
}

void VipYuekaPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // Asked once here, not at every entry: the reply keeps the card's state for the hub's life.
    screenkit::Command("GetMonthVipStatus").send(true);
}

// Nothing is redrawn here: the header and button change once "UIMonthVipStatus" arrives.
void VipYuekaPanel::queryOnTopUp() { screenkit::Command("GetMonthVipStatus").send(true); }

void VipYuekaPanel::addObservers() {
    observe("UIMonthVipStatus", callfuncO_selector(VipYuekaPanel::refreshStatus));
}

void VipYuekaPanel::refreshStatus(engine::CCObject*) {
    YuekaData* state = card();
    // This test also covers showStatus, which uses the record without checking it again.
    if (state == nullptr) return;
    showStatus();
    // Three states follow. Not activated: button shown with ft_normal_089. Active with an award to
    // take: button shown with ft_normal_088. Active with nothing to take: button hidden and bg_006
    // shown in the caption sprite, which is a separate node and is not hidden with it.
    const bool taken = state->activated && !state->cantakeaward;
    if (m_pBtn != nullptr) m_pBtn->setVisible(!taken);
    const char* caption = !state->activated ? "ft_normal_089.png"
                          : taken           ? "bg_006.png"
                                            : "ft_normal_088.png";
    screenkit::setFrameFirstOf(m_sBtnFont, {caption});
    // Must be set before showAwards, which looks the award up by this index; until the first
    // refresh it is 0.
    m_nAwardRow = kDailyAwardRow;
    showAwards();
}

// Needs a non-null card(). The days label and the progress line exclude each other: an active card
// shows the first, an inactive one the second.
void VipYuekaPanel::showStatus() {
    YuekaData* state = card();
    if (m_lAlreadyGet != nullptr) m_lAlreadyGet->setVisible(state->activated);
    if (m_statusNode != nullptr) m_statusNode->setVisible(!state->activated);
    if (state->activated) {
        if (m_lAlreadyGet != nullptr) {
            m_lAlreadyGet->setString(
                LangMgr::getInstance()->formatText(515, "s", 255, state->remainingdays.c_str()).c_str());
        }
    } else {
        setDigitsAt(m_statusNode, 1, state->accdollar);
        // The digit node draws a negative difference as 0.
        const int64_t missing = engine::saturatingSub(engine::c_atol(state->vipdollarneeded.c_str()),
                                                      engine::c_atol(state->accdollar.c_str()));
        setDigitsAt(m_statusNode, 4, std::to_string(missing));
        // Has to follow both setDigitsAt calls, because the children's places depend on the digits
        // just drawn.
        layoutStatusNode();
        setText(m_roleNode, 1, state->vipdollarneeded);
    }
    setText(m_roleNode, 4, state->viplastdays);
    // Runs last for the same reason: a label's width changes with its text.
    layoutRoleNode();
}

void VipYuekaPanel::layoutRoleNode() {
    layoutLine(m_roleNode, 5, [](engine::CCNode* child, int) { return child->getContentSize().width; });
}

void VipYuekaPanel::layoutStatusNode() {
    layoutLine(m_statusNode, 6, [](engine::CCNode* child, int tag) {
        // Children 1 and 4 hold digits: their width is the digits'.
        if (tag == 1 || tag == 4) {
            engine::CCNode* digits = child->getChildByTag(screenkit::kDigitNodeTag);
            // A holder without a digit node counts as 0 wide, so just the gap is added for it.
            return digits != nullptr ? digits->getContentSize().width : 0.0f;
        }
        return child->getContentSize().width;
    });
}

void VipYuekaPanel::showAwards() {
    // Emptied first, so that a missing row gives an empty list to fill below and not the awards of
    // the previous refresh.
    m_pAwards->removeAllObjects();
    if (RechargeAwardData* row = ActivityManager::getInstance()->getDRwardAwardStr(m_nAwardRow)) {
        GameHelper::parseAwardList(m_pAwards, row->awardStr);
    } else {
        CCLog("VipYuekaPanel: no daily award row");
    }
    const std::string prefix = LangMgr::getInstance()->getText(61);
    // The lambda holds the prefix by reference, so it must not be kept beyond this call. A count
    // of "0" is captioned with the award's name; "5" gives the prefix followed by 5.
    giftslots::fill(m_awardsNode, "awardsNode", m_pAwards, [&prefix](const AwardData& award) {
        return engine::c_atoi(award.count.c_str()) < 1 ? award.name : prefix + award.count;
    });
}

void VipYuekaPanel::callBackBtn(engine::CCObject*) {
    if (isTapRejected()) return;
    YuekaData* state = card();
    if (state == nullptr) return;
    // An inactive card leads to the top-up window and an active one with an award sends the
    // request. An active card with nothing to take does nothing. The record is not changed here.
    if (!state->activated) {
        openTopUp(16);
    } else if (state->cantakeaward) {
        screenkit::Command("TakeDailyMonthVipAward").send();
    }
}

void VipYuekaPanel::callBackAwardIcon(engine::CCObject* sender) {
    if (isTapRejected()) return;
    // Finds the record behind the tapped button in m_pAwards, the same array the icons were filled
    // from; without a match nothing opens.
    if (AwardData* award = giftslots::awardOfButton(m_pAwards, sender)) {
        GameHelper::showTemplateInfo(award->type, award->id, 2);
    }
}
