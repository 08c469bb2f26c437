/*
 * Fills one row of the transformation list from an owned companion and forwards its two buttons.
 * updateCell keeps a borrowed pointer to the companion, and the handlers read its instance id at
 * the moment of the press. The transform button stores that id in GameInfo before it calls the
 * panel, because the call itself carries no record.
 */
#include "Classes/ui/panel/xianyou/XianyouHuashenCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

#define HUASHENCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/xianyou/XianyouHuashenCell " text, node, member)

XianyouHuashenCell* XianyouHuashenCell::create() { return panelCreate<XianyouHuashenCell>(); }

XianyouHuashenCell::~XianyouHuashenCell() {
    // These are the members bound below; m_npc is absent because the row holds no reference to it.
    toolkit::releaseMembers({m_pNameLabel, m_lHuashenLv, m_pBtnFt, m_pIconBG, m_pIcon, m_lv, m_sQuality});
}

bool XianyouHuashenCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return HUASHENCELL_BIND(m_pNameLabel, "m_pNameLabel") || HUASHENCELL_BIND(m_lHuashenLv, "m_lHuashenLv") ||
           HUASHENCELL_BIND(m_pBtnFt, "m_pBtnFt") || HUASHENCELL_BIND(m_pIconBG, "m_pIconBG") ||
           HUASHENCELL_BIND(m_pIcon, "m_pIcon") || HUASHENCELL_BIND(m_lv, "m_lv") ||
           HUASHENCELL_BIND(m_sQuality, "m_sQuality");
}

SEL_MenuHandler XianyouHuashenCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(XianyouHuashenCell::callBackBtn);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(XianyouHuashenCell::callBackIconBtn);
    return nullptr;
}

void XianyouHuashenCell::updateCell(CCObject* record) {
    auto* npc = dynamic_cast<NPC*>(record);
    // Assigned before the null check, so a record that is not an NPC disarms both buttons instead
    // of leaving them on the former companion.
    m_npc = npc;
    if (npc == nullptr) return;
    gear::setFrame(m_pIconBG, GameHelper::getQualityBg20(npc->quality));
    companions::showPortrait(m_pIcon, npc->code);
    gear::setText(m_pNameLabel, npc->name);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(npc->quality));
    // Both parts are strings and are joined as they stand: evolvelevel "1" and evoluationLevel "3"
    // give "1/3".
    gear::setText(m_lHuashenLv, npc->evolvelevel + "/" + npc->evoluationLevel);
    companions::showLevel(m_lv, npc->level);
}

void XianyouHuashenCell::callBackBtn(CCObject*) {
    if (isClickValid() || m_npc == nullptr || getPanel() == nullptr) return;
    // This is the id of the owned companion, whereas the combination row stores a template id in
    // the same GameInfo field.
    GameInfo::getInstance()->setSelectedNpcId(m_npc->id);
    // Needed because the panel's callback switches screens and may release this row before the
    // handler returns.
    gear::holdToFrameEnd(this);
    getPanel()->cellCallBack(0, nullptr);
}

void XianyouHuashenCell::callBackIconBtn(CCObject*) {
    if (isClickValid() || m_npc == nullptr) return;
    companions::showCompanionInfo(1, m_npc->id);
}
