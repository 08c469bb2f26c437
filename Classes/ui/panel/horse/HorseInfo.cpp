/*
 * Fills a pop-up bound from a layout file with one mount's data and wires the buttons of its
 * frame. The loader binds the nodes, then onNodeLoaded gives the frame its fixed look. The opener
 * has to set the show type and the owner panel before it hands over the mount, because setHorseOne
 * wires the buttons from the show type at once. The two action handlers pass the owned mount to
 * the owner panel, and every button ends in close.
 */
#include "Classes/ui/panel/horse/HorseInfo.h"

#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

// Expands to two arguments, the bare name and the name behind the class path. Adjacent literals
// are joined at compile time, so text must be a string literal.
#define HORSEINFO_MEMBER(text) text, "Classes/ui/panel/horse/HorseInfo " text
// Uses the caller's variables called name and node, so it works only inside the assigner below.
#define HORSEINFO_BIND(member, text) toolkit::bindMember(name, HORSEINFO_MEMBER(text), node, member)

namespace {

// An empty open slot's text colour in this pop-up.
constexpr ccColor3B kDetailEmptyColour = {40, 33, 3};

const char* const kHorseInfoSource = "Classes/ui/panel/horse/HorseInfo";

}  // namespace

HorseInfo* HorseInfo::create() {
    auto* info = new HorseInfo();
    if (!info->init()) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

HorseInfo::~HorseInfo() {
    // m_horse is left out on purpose: it points at the same object as m_pRecord and holds no
    // reference of its own.
    toolkit::releaseMembers({m_pHorseName, m_pMPValueLabel, des, m_pLevelLabel, m_sQuality, m_pInfo, m_sIconBg,
                             m_sIcon, m_pRecord});
    for (CCLabelTTF* label : m_lTalentDes) toolkit::releaseMembers({label});
}

bool HorseInfo::init() { return TipLayer::init(0); }

void HorseInfo::onEnter() { CCLayer::onEnter(); }

void HorseInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // A lower number is served earlier, so with priority -600 the frame gets -601 and its buttons
    // come before the pop-up's own touch.
    setTouchPriority(priority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
}

bool HorseInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    if (HORSEINFO_BIND(m_pHorseName, "m_pHorseName") || HORSEINFO_BIND(m_pMPValueLabel, "m_pMPValueLabel") ||
        HORSEINFO_BIND(des, "des") || HORSEINFO_BIND(m_pLevelLabel, "m_pLevelLabel") ||
        HORSEINFO_BIND(m_sQuality, "m_sQuality") || HORSEINFO_BIND(m_pInfo, "m_pInfo") ||
        HORSEINFO_BIND(m_sIconBg, "m_sIconBg") || HORSEINFO_BIND(m_sIcon, "m_sIcon")) {
        return true;
    }
    // Reached only when none of the single names matched.
    return gear::bindIndexed(name, "m_lTalentDes", 0, kHorseInfoSource, node, m_lTalentDes);
}

SEL_MenuHandler HorseInfo::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

extension::SEL_CCControlHandler HorseInfo::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void HorseInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo != nullptr) {
        m_pInfo->setPopupSize(CCSize(590, 760));
        m_pInfo->setBtnFontFrame(0, "ft_normal_099.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_100.png");
        m_pInfo->setBtnFontFrame(1, "ft_normal_001.png");
        m_pInfo->setTitle("ft_051.png", true);
        m_pInfo->setSubTitle("", false);
    }
    // Keeps the level blank until fill writes the digits.
    gear::setText(m_pLevelLabel, " ");
}

void HorseInfo::setPanel(CCPanel* panel) {
    TableCellInPanel::setPanel(panel);
    // The button handlers ask only this link, so it has to follow the base class's panel.
    m_owner.set(panel);
}

void HorseInfo::keep(HorseData* record) {
    if (record == m_pRecord) return;
    // The new reference is taken before the old one is dropped, so releasing the old record cannot
    // destroy the new one. A null record just clears the hold.
    if (record != nullptr) record->retain();
    if (m_pRecord != nullptr) m_pRecord->release();
    m_pRecord = record;
}

void HorseInfo::setHorseOne(HorseOne* horse) {
    if (horse == nullptr) {
        CCLog("HorseInfo: no mount to show");
        return;
    }
    // m_horse is a bare pointer, so the record must be held first.
    keep(horse);
    m_horse = horse;
    fill(horse, horse->level, horse->magic);
    setupButtons(m_showType);
}

void HorseInfo::setHorseData(HorseData* horse) {
    if (horse == nullptr) {
        CCLog("HorseInfo: no mount template to show");
        return;
    }
    // The owned mount (if any) stays for the buttons, which the template layout does not show.
    if (m_horse == nullptr) keep(horse);
    // The template is shown as level 1 with its base bonus, since it is not an owned mount.
    fill(horse, "1", horse->baseMagic);
    // Passes 1 whatever m_showType says, so a template never gets the action buttons.
    setupButtons(1);
}

void HorseInfo::fill(HorseData* horse, const std::string& level, const std::string& magic) {
    gear::setText(m_pHorseName, horse->name);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(horse->quality));
    screenkit::setDigits(m_pLevelLabel, level, 1);
    gear::setText(des, horse->description);
    gear::setText(m_pMPValueLabel, "+" + magic);
    screenkit::setFrameFirstOf(m_sIcon, gear::iconChain(horse->code, {}));
    gear::setFrame(m_sIconBg, GameHelper::getQualityBgFromString(horse->quality));
    // The open count is text and is parsed once for all slots. All five labels are visited even
    // when fewer are open, so a locked one gets its look too.
    const int open = gear::number(horse->geniusMaxNumber);
    for (int slot = 0; slot < 5; ++slot) {
        showTalentSlot(horse->geniusids[static_cast<size_t>(slot)], slot, open, m_lTalentDes[slot]);
    }
}

void HorseInfo::showTalentSlot(const std::string& talentId, int slot, int openSlots, CCLabelTTF* label) {
    const gear::TalentSlot look = gear::describeTalentSlot(talentId, slot, openSlots, kDetailEmptyColour, false);
    // An unknown talent leaves the label's earlier text and colour.
    if (look.state == gear::SlotState::Unknown || label == nullptr) return;
    label->setString(look.text.c_str());
    label->setColor(look.colour);
}

// Button 3 closes in both modes. A show type other than 0 or 1 leaves the buttons as they are.
void HorseInfo::setupButtons(int showType) {
    if (m_pInfo == nullptr) return;
    if (showType == 1) {
        m_pInfo->setBtnMode(1);
        m_pInfo->setBtnCallBack(3, this, menu_selector(HorseInfo::callBackCloseAllBtn));
        m_pInfo->setBtnCallBack(1, this, menu_selector(HorseInfo::callBackCloseAllBtn));
    } else if (showType == 0) {
        m_pInfo->setBtnMode(2);
        m_pInfo->setBtnCallBack(3, this, menu_selector(HorseInfo::callBackCloseAllBtn));
        m_pInfo->setBtnCallBack(0, this, menu_selector(HorseInfo::callBackLeftBtn));
        m_pInfo->setBtnCallBack(2, this, menu_selector(HorseInfo::callBackRightBtn));
    }
}

void HorseInfo::close() {
    // Removal may drop the last reference while a button callback is still running on this object.
    gear::holdToFrameEnd(this);
    removeFromParentAndCleanup(true);
}

void HorseInfo::callBackCloseAllBtn(CCObject*) { close(); }

void HorseInfo::callBackLeftBtn(CCObject*) {
    // Held before the owner is called, because the owner may take the pop-up down before close
    // runs.
    gear::holdToFrameEnd(this);
    if (m_horse != nullptr) {
        // The callback takes a void pointer, so the receiver must cast back from CCObject, the
        // type passed here.
        if (CCPanel* owner = m_owner.reachable()) owner->cellCallBack(0, static_cast<CCObject*>(m_horse));
    }
    close();
}

void HorseInfo::callBackRightBtn(CCObject*) {
    gear::holdToFrameEnd(this);
    if (m_horse != nullptr) {
        // The id must be stored before the owner is called: HorseTalentInfo reads it on entering,
        // and HorsePanel ignores the record argument.
        GameInfo::getInstance()->setTalentHorseId(m_horse->id);
        if (CCPanel* owner = m_owner.reachable()) owner->cellCallBack(1, static_cast<CCObject*>(m_horse));
    }
    close();
}
