/*
 * Shows one piece of equipment in a pop-up and leads on to changing or strengthening it. The
 * layout loader binds the nodes, then onNodeLoaded dresses the frame and wires its buttons. A
 * caller sets the show type and the slot first, then showEquipe or showEquipTemplate fills the
 * labels and picks the button mode. Both fill methods decide whether strengthening is allowed, and
 * the strengthen callback relies on that decision when pressed.
 */
#include "Classes/ui/panel/equip/EquipInfoPanel.h"

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

// Reads the parameters name and node of the function it is used in, so it only works inside
// onAssignCCBMemberVariable.
#define EQUIPINFO_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/equip/EquipInfoPanel " text, node, member)

EquipInfoPanel* EquipInfoPanel::create() {
    auto* panel = new EquipInfoPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

EquipInfoPanel::~EquipInfoPanel() {
    // Besides the bound nodes, this gives up the reference to the piece that keep took.
    toolkit::releaseMembers({m_pInfo, middleNode, m_sQuality, name, lv, aType, value, des, m_sTalentBg,
                             m_lTalentLabel, m_sTalentSprite, m_sIconBg, m_sIcon, m_pPiece});
}

bool EquipInfoPanel::init() {
    if (!TipLayer::init(0)) return false;
    m_nShowType = 0;
    return true;
}

void EquipInfoPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    // The frame is null until the layout has been bound, so a call before that sets only the
    // panel's own priorities.
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority, false);
}

bool EquipInfoPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain stops at the first bind that reports success. The label member needs this->
    // because the parameter name hides it.
    return EQUIPINFO_BIND(m_pInfo, "m_pInfo") || EQUIPINFO_BIND(middleNode, "middleNode") ||
           EQUIPINFO_BIND(m_sQuality, "m_sQuality") || EQUIPINFO_BIND(this->name, "name") ||
           EQUIPINFO_BIND(lv, "lv") || EQUIPINFO_BIND(aType, "aType") || EQUIPINFO_BIND(value, "value") ||
           EQUIPINFO_BIND(des, "des") || EQUIPINFO_BIND(m_sTalentBg, "m_sTalentBg") ||
           EQUIPINFO_BIND(m_lTalentLabel, "m_lTalentLabel") || EQUIPINFO_BIND(m_sTalentSprite, "m_sTalentSprite") ||
           EQUIPINFO_BIND(m_sIconBg, "m_sIconBg") || EQUIPINFO_BIND(m_sIcon, "m_sIcon");
}

// No selector is resolved by name: the buttons get their callbacks from the frame spec in
// onNodeLoaded.
SEL_MenuHandler EquipInfoPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

extension::SEL_CCControlHandler EquipInfoPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void EquipInfoPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = CCSize(590, 650);
    frame.titleFrame = "ft_052.png";
    frame.subTitle = nullptr;
    // A starting mode only; showEquipe and showEquipTemplate set the mode again for the piece they
    // show.
    frame.buttonMode = 1;
    frame.captions[0] = "ft_normal_102.png";
    frame.captions[1] = "ft_normal_001.png";
    frame.captions[2] = "ft_normal_103.png";
    frame.close = {this, menu_selector(EquipInfoPanel::closePanel)};
    frame.middle = {this, menu_selector(EquipInfoPanel::closePanel)};
    frame.left = {this, menu_selector(EquipInfoPanel::callBackChange)};
    frame.right = {this, menu_selector(EquipInfoPanel::callBackStrengthen)};
    screenkit::applyFrame(m_pInfo, frame);
    gear::setText(lv, " ");
}

void EquipInfoPanel::setEquip(int slotType, const std::string& npcId) {
    m_nSlotType = slotType;
    m_npcId = npcId;
}

// Retains the new piece before releasing the old one, and does nothing when both are the same.
// Passing null just drops the current piece.
void EquipInfoPanel::keep(Equipe* piece) {
    if (piece == m_pPiece) return;
    if (piece != nullptr) piece->retain();
    if (m_pPiece != nullptr) m_pPiece->release();
    m_pPiece = piece;
}

// The part that owned pieces and templates share; level, value and buttons differ and are set by
// the callers.
void EquipInfoPanel::fillCommon(Equipe* piece) {
    gear::setText(name, piece->name);
    gear::setText(des, piece->description);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(piece->quality));
    gear::setFrame(m_sIconBg, GameHelper::getQualityBgFromString(piece->quality));
    screenkit::setFrameFirstOf(m_sIcon, gear::iconChain(piece->code, {}));
    // With no image for the type, the sprite keeps the frame it already has.
    if (const char* type = GameHelper::getEquipTypeImage(piece->type)) gear::setFrame(aType, type);
    GameHelper::showTalentInfo(piece->talentTypeId, m_lTalentLabel, m_sTalentSprite, m_sTalentBg);
}

void EquipInfoPanel::showEquipe(Equipe* piece) {
    // Done before the null check, so a null piece also clears the stored one and a later
    // strengthen press is refused; the labels stay as they were.
    keep(piece);
    if (piece == nullptr) {
        CCLog("EquipInfoPanel: no piece to show");
        return;
    }
    screenkit::setDigits(lv, piece->level, 1);
    gear::setText(value, "+" + piece->mainAttrValue);
    if (m_nShowType == 1) {
        if (m_pInfo != nullptr) m_pInfo->setBtnMode(1);
    } else {
        if (m_pInfo != nullptr) m_pInfo->setBtnMode(2);
        Person* person = PersonManager::getInstance()->getPerson();
        // Levels are stored as text and compared as numbers, and the player must be strictly
        // higher: at player level 30 a piece of level 29 may be strengthened, one of level 30 may
        // not. Without a player it is refused.
        m_bStrengthenAllowed = person != nullptr && gear::number(person->level) > gear::number(piece->level);
        if (m_pInfo != nullptr) screenkit::setActionable(m_pInfo->getButton(2), m_pInfo->getBtnFont(2), m_bStrengthenAllowed);
    }
    fillCommon(piece);
}

void EquipInfoPanel::showEquipTemplate(Equipe* piece) {
    keep(piece);
    if (piece == nullptr) {
        CCLog("EquipInfoPanel: no template to show");
        return;
    }
    screenkit::setDigits(lv, "1", 1);
    // Base attack is the fallback when no base value is positive. Otherwise the first positive one
    // in the order attack, defense, hp, magic wins: attack 0 and defense 12 shows "+12".
    const std::string* shown = &piece->baseAttack;
    for (const std::string* base : {&piece->baseAttack, &piece->baseDefense, &piece->baseHp, &piece->baseMagic}) {
        if (gear::number(*base) > 0) {
            shown = base;
            break;
        }
    }
    gear::setText(value, "+" + *shown);
    if (m_pInfo != nullptr) m_pInfo->setBtnMode(1);
    m_bStrengthenAllowed = false;
    fillCommon(piece);
}

void EquipInfoPanel::closePanel(CCObject*) {
    // Removal from the parent can drop the last reference while a button callback is still running
    // in this object, so the panel is held first.
    gear::holdToFrameEnd(this);
    removeFromParentAndCleanup(true);
}

void EquipInfoPanel::callBackStrengthen(CCObject*) {
    if (!m_bStrengthenAllowed || m_pPiece == nullptr) {
        screenkit::refuse(408);
        return;
    }
    // The lambda captures the piece itself instead of reaching it through this panel. The panel's
    // own reference stays in place while the pop-up is being opened, because closing comes last.
    Equipe* piece = m_pPiece;
    screenkit::openPopup<EquipStrengthenInfo>("EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(),
                                              [piece](EquipStrengthenInfo& p) { p.setEquipe(piece); });
    closePanel();
}

void EquipInfoPanel::callBackChange(CCObject*) {
    // Slot type and companion are copied before the switch, so the handover reads nothing from
    // this panel after changePanel returns.
    const int slotType = m_nSlotType;
    const std::string npcId = m_npcId;
    // The cast also yields null when the hub returns no panel or one of another class; this pop-up
    // closes in either case.
    if (auto* choice = dynamic_cast<EquipChoicePanel*>(screenkit::changePanel(PanelType_EquipChoice, this))) {
        choice->setEquipType(slotType, npcId);
    } else {
        CCLog("EquipInfoPanel: the hub shows no equipment choice screen; nothing handed over");
    }
    closePanel();
}
