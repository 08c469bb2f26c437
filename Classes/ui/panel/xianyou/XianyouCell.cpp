/*
 * Draws one companion as a list row and passes its button presses on. The layout binds the nodes
 * by name, updateCell fills them from a record and remembers the companion, and the two button
 * handlers act on that remembered companion. The row holds no reference to it, so the list behind
 * the row must outlive what is shown.
 */
#include "Classes/ui/panel/xianyou/XianyouCell.h"

#include <cstdio>
#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

// Uses the variables name and node of the function around it, so it works only where both exist;
// text must be a literal because the prefix is joined to it at compile time.
#define XIANYOUCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/xianyou/XianyouCell " text, node, member)

XianyouCell* XianyouCell::create() { return panelCreate<XianyouCell>(); }

XianyouCell::~XianyouCell() {
    toolkit::releaseMembers({m_pMenu, m_pBtn, m_IconBtn, m_pNameLabel, m_pValueLabel, m_pIcon, m_pIconBG, m_sMaxGrade,
                             m_sQuality, m_pGradeLabel, m_sTeamSprite, m_lv, m_pNeedCount});
}

bool XianyouCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain stops at the first name that matches, so one call binds at most one member; false
    // tells the loader that the name was not taken.
    return XIANYOUCELL_BIND(m_pMenu, "m_pMenu") || XIANYOUCELL_BIND(m_pBtn, "m_pBtn") ||
           XIANYOUCELL_BIND(m_IconBtn, "m_IconBtn") || XIANYOUCELL_BIND(m_pNameLabel, "m_pNameLabel") ||
           XIANYOUCELL_BIND(m_pValueLabel, "m_pValueLabel") || XIANYOUCELL_BIND(m_pIcon, "m_pIcon") ||
           XIANYOUCELL_BIND(m_pIconBG, "m_pIconBG") || XIANYOUCELL_BIND(m_sMaxGrade, "m_sMaxGrade") ||
           XIANYOUCELL_BIND(m_sQuality, "m_sQuality") || XIANYOUCELL_BIND(m_pGradeLabel, "m_pGradeLabel") ||
           XIANYOUCELL_BIND(m_sTeamSprite, "m_sTeamSprite") || XIANYOUCELL_BIND(m_lv, "m_lv") ||
           XIANYOUCELL_BIND(m_pNeedCount, "m_pNeedCount");
}

SEL_MenuHandler XianyouCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(XianyouCell::callBackBtn);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(XianyouCell::callBackIconBtn);
    return nullptr;
}

// Blanks the layout's placeholder text until updateCell supplies the battle power.
void XianyouCell::onNodeLoaded(CCNode*, CCNodeLoader*) { gear::setText(m_pValueLabel, " "); }

void XianyouCell::setTeamVisible(bool visible) { gear::setVisible(m_sTeamSprite, visible); }

void XianyouCell::updateCell(CCObject* record) {
    auto* npc = dynamic_cast<NPC*>(record);
    // Stored before the null check: a record that is not an NPC clears the pointer, and both
    // button handlers then do nothing although the old texts stay visible.
    m_npc = npc;
    if (npc == nullptr) return;
    gear::setFrame(m_pIconBG, GameHelper::getQualityBg20(npc->quality));
    companions::showPortrait(m_pIcon, npc->code);
    gear::setText(m_pNameLabel, npc->name);
    const int grade = gear::number(npc->potential);
    if (m_pGradeLabel != nullptr) {
        // Set both ways, because a reused row may still show the grade of the companion it held
        // before.
        m_pGradeLabel->setVisible(grade >= 1);
        if (grade >= 1) {
            m_pGradeLabel->setString(("+" + npc->potential).c_str());
            if (m_pNameLabel != nullptr) {
                // Measured after the name has been set, since the label's width follows its text.
                // The name's x is taken as its left edge: at x 100 and width 60 the grade goes to
                // 100 + 60 + 5 = 165.
                m_pGradeLabel->setPosition(CCPoint(m_pNameLabel->getPositionX() +
                                                       m_pNameLabel->getContentSize().width + kGradeGap,
                                                   m_pNameLabel->getPositionY()));
            }
        }
    }
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(npc->quality));
    // Any position other than 0 counts as being in the line-up.
    setTeamVisible(gear::number(npc->position) != 0);
    companions::showLevel(m_lv, npc->level);
    gear::setText(m_pValueLabel, npc->battlepower);
    gear::setText(m_sMaxGrade, LangMgr::getInstance()->getText(companions::isTopGrade(*npc) ? 499 : 207));
    const companions::MaterialCount materials = companions::nextGradeMaterials(*npc);
    // Two ints of at most 11 characters each, the slash and the terminator need 24 bytes, so 32
    // cannot truncate.
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", materials.have, materials.need);
    gear::setText(m_pNeedCount, count);
}

void XianyouCell::callBackBtn(CCObject*) {
    // Despite its name, a true result from isClickValid() makes the handler ignore the press.
    if (isClickValid() || m_npc == nullptr || getPanel() == nullptr) return;
    // The hold is taken before the panel is called, because the panel's handling may drop this
    // very row while its button is still being processed.
    gear::holdToFrameEnd(this);
    getPanel()->cellCallBack(2, static_cast<CCObject*>(m_npc));
}

void XianyouCell::callBackIconBtn(CCObject*) {
    if (isClickValid() || m_npc == nullptr) return;
    // Mode 1 is given the id of the owned companion, not that of its template.
    companions::showCompanionInfo(1, m_npc->id);
}
