/*
 * Fills one row of the combination list from a recipe record and turns its two buttons into
 * requests. updateCell must run first: it stores the recipe and the target's template id, and both
 * button handlers read them later. The fit button publishes that id through GameInfo and then
 * calls the panel, which changes the screen; the icon button opens a preview without involving the
 * panel. The recipe pointer is borrowed, while the bound nodes are released by the destructor.
 */
#include "Classes/ui/panel/xianyou/XianyouFitCell.h"

#include <cstdio>
#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

// Uses the caller's local `name` and `node`, so it works just inside onAssignCCBMemberVariable.
// `text` must be a string literal, because it is joined to the path literal.
#define FITCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/xianyou/XianyouFitCell " text, node, member)

XianyouFitCell* XianyouFitCell::create() { return panelCreate<XianyouFitCell>(); }

XianyouFitCell::~XianyouFitCell() {
    // A member added to the bind chain below belongs in this list too. m_pRecipe stays out, since
    // the row does not own it.
    toolkit::releaseMembers(
        {m_pMenu, m_pNameLabel, m_pFitExplainLabel, m_pFitCount, m_pIcon, m_pIconBG, btnFont, m_sQuality});
}

bool XianyouFitCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return FITCELL_BIND(m_pMenu, "m_pMenu") || FITCELL_BIND(m_pNameLabel, "m_pNameLabel") ||
           FITCELL_BIND(m_pFitExplainLabel, "m_pFitExplainLabel") || FITCELL_BIND(m_pFitCount, "m_pFitCount") ||
           FITCELL_BIND(m_pIcon, "m_pIcon") || FITCELL_BIND(m_pIconBG, "m_pIconBG") ||
           FITCELL_BIND(btnFont, "btnFont") || FITCELL_BIND(m_sQuality, "m_sQuality");
}

SEL_MenuHandler XianyouFitCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtnFit") == 0) return menu_selector(XianyouFitCell::callBackBtnFit);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(XianyouFitCell::callBackIconBtn);
    return nullptr;
}

void XianyouFitCell::updateCell(CCObject* record) {
    auto* recipe = dynamic_cast<CombineBuddaData*>(record);
    // The counts and the recipe are replaced before the null check, so a record of another type
    // leaves 0 of 0 and a null recipe, which makes both buttons do nothing.
    setOwnedCount(0);
    setCombineCount(0);
    m_pRecipe = recipe;
    if (recipe == nullptr) return;
    m_nCombineCount = companions::recipeNeed(*recipe);
    Character* target = PersonManager::getInstance()->getNpcData(recipe->targetId);
    m_targetId = target != nullptr ? target->typeID : std::string();
    if (target != nullptr) {
        gear::setText(m_pNameLabel, target->name);
        gear::setFrame(m_sQuality, GameHelper::getQualityBg27(target->quality));
        gear::setFrame(m_pIconBG, GameHelper::getQualityBg20(target->quality));
        companions::showPortrait(m_pIcon, target->code, kIconStandIn);
    }
    Person* person = PersonManager::getInstance()->getPerson();
    m_nOwnedCount = companions::recipeOwned(*recipe, person != nullptr ? person->getNpcList() : nullptr);
    LangMgr* lang = LangMgr::getInstance();
    const bool complete = m_nOwnedCount == m_nCombineCount;
    gear::setText(m_pFitExplainLabel, lang->getText(complete ? 354 : 23));
    // Visibility is set on both outcomes, so a row filled again can get its count back. With 2 of
    // 3 owned it shows "2/3"; with 3 of 3 the count is hidden.
    gear::setVisible(m_pFitCount, !complete);
    if (!complete) {
        char count[100];
        std::snprintf(count, sizeof count, "%d/%d", m_nOwnedCount, m_nCombineCount);
        gear::setText(m_pFitCount, count);
    }
}

void XianyouFitCell::callBackBtnFit(CCObject*) {
    if (isClickValid() || m_pRecipe == nullptr || getPanel() == nullptr) return;
    GameInfo::getInstance()->setSelectedNpcId(m_targetId);
    // The panel's callback changes the screen, which can drop this row while its handler is still
    // running; the hold keeps it alive until the frame ends.
    gear::holdToFrameEnd(this);
    getPanel()->cellCallBack(1, nullptr);
}

void XianyouFitCell::callBackIconBtn(CCObject*) {
    if (isClickValid() || m_pRecipe == nullptr) return;
    companions::showCompanionInfo(2, m_targetId);
}
