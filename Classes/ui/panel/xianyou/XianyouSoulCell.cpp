/*
 * Fills one row with a soul record and decides whether its companion can be recruited. The layout
 * loader first binds the nodes and resolves the button handlers by name, then updateCell stores
 * the record and draws one of the row's states. The press handlers work from that stored record,
 * so they do nothing until a fill has supplied a soul. The recruit handler tests ownership and
 * stone count again instead of relying on which button was drawn.
 */
#include "Classes/ui/panel/xianyou/XianyouSoulCell.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/Saturate.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

// Uses the caller's local name and node, so it works only inside onAssignCCBMemberVariable, and
// text must be a string literal because it is joined to the log prefix.
#define SOULCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/xianyou/XianyouSoulCell " text, node, member)

namespace {

// Without a loaded person the answer is false, so the row then depends on the stone count alone.
bool ownsTemplate(const std::string& templateId) {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr && person->findNpcByTemplateId(templateId) != nullptr;
}

}  // namespace

XianyouSoulCell* XianyouSoulCell::create() { return panelCreate<XianyouSoulCell>(); }

XianyouSoulCell::~XianyouSoulCell() {
    // Lists the same ten nodes that are bound below; a newly bound node has to be added in both
    // places. m_npc is left out because the row does not own the soul.
    toolkit::releaseMembers({m_pGetBtn, m_IconBtn, m_pNameLabel, m_lCount, m_pIconBG, m_pIcon, m_lCanGetLabel,
                             m_sQuality, m_pGetBtnFt, m_sCanGetBg});
}

bool XianyouSoulCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return SOULCELL_BIND(m_pGetBtn, "m_pGetBtn") || SOULCELL_BIND(m_IconBtn, "m_IconBtn") ||
           SOULCELL_BIND(m_pNameLabel, "m_pNameLabel") || SOULCELL_BIND(m_lCount, "m_lCount") ||
           SOULCELL_BIND(m_pIconBG, "m_pIconBG") || SOULCELL_BIND(m_pIcon, "m_pIcon") ||
           SOULCELL_BIND(m_lCanGetLabel, "m_lCanGetLabel") || SOULCELL_BIND(m_sQuality, "m_sQuality") ||
           SOULCELL_BIND(m_pGetBtnFt, "m_pGetBtnFt") || SOULCELL_BIND(m_sCanGetBg, "m_sCanGetBg");
}

SEL_MenuHandler XianyouSoulCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // Despite its name, this handler is the one that recruits. The last two names resolve to
    // handlers with empty bodies.
    if (std::strcmp(name, "callBackBtnPeiYang") == 0) return menu_selector(XianyouSoulCell::callBackBtnPeiYang);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(XianyouSoulCell::callBackIconBtn);
    if (std::strcmp(name, "callBackBtnChuanGong") == 0) return menu_selector(XianyouSoulCell::callBackBtnChuanGong);
    if (std::strcmp(name, "callBackBtnHuashen") == 0) return menu_selector(XianyouSoulCell::callBackBtnHuashen);
    return nullptr;
}

void XianyouSoulCell::updateCell(CCObject* record) {
    auto* soul = dynamic_cast<SoulNPC*>(record);
    // Stored before the null check, so a record of another type also clears the old soul and the
    // buttons stop acting on it.
    m_npc = soul;
    if (soul == nullptr) return;
    gear::setText(m_pNameLabel, soul->name);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(soul->quality));
    gear::setFrame(m_pIconBG, GameHelper::getQualityBg20(soul->quality));
    companions::showPortrait(m_pIcon, soul->code);
    gear::setText(m_lCount, soul->count);

    const int held = gear::number(soul->count);
    const int need = gear::number(soul->spiritToRecruit);
    const bool owned = ownsTemplate(soul->typeID);
    // Holding exactly the needed number is enough: 50 of 50 shows the button, 49 of 50 shows the
    // hint. An owned companion never gets the button, however many stones are held.
    const bool recruit = !owned && held >= need;
    if (m_pGetBtn != nullptr) {
        m_pGetBtn->setVisible(recruit);
        m_pGetBtn->setEnabled(recruit);
    }
    // Button and hint parts are switched in opposite directions on each fill, so a row filled
    // again keeps nothing of its previous state.
    gear::setVisible(m_pGetBtnFt, recruit);
    gear::setVisible(m_lCanGetLabel, !recruit);
    gear::setVisible(m_sCanGetBg, !recruit);
    if (recruit) return;
    LangMgr* lang = LangMgr::getInstance();
    // When the companion is not owned, need is greater than held here: 50 needed and 30 held gives
    // 20 missing.
    gear::setText(m_lCanGetLabel, owned ? lang->getText(286) : lang->formatText(200, "d", kHintBytes, engine::saturatingSub(need, held)));
    // The plate is measured after the text is set, since its width follows the label: a hint 120
    // wide gets a plate of 138 by 38.
    if (m_sCanGetBg != nullptr && m_lCanGetLabel != nullptr) {
        m_sCanGetBg->setPreferredSize(
            CCSize(m_lCanGetLabel->getContentSize().width + kHintPlateExtra, kHintPlateHeight));
    }
}

void XianyouSoulCell::callBackBtnPeiYang(CCObject*) {
    if (isClickValid() || m_npc == nullptr) return;
    // Ownership is checked before the count, so an owned companion gives the message even when
    // stones are short.
    if (ownsTemplate(m_npc->typeID)) {
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(149).c_str(), 0, nullptr, true, false);
        return;
    }
    // Same comparison as in updateCell, repeated because the record may have changed since the row
    // was drawn.
    if (gear::number(m_npc->count) < gear::number(m_npc->spiritToRecruit)) return;
    screenkit::Command("RecruitBySpirit").id(m_npc->id).send();
}

void XianyouSoulCell::callBackIconBtn(CCObject*) {
    if (isClickValid() || m_npc == nullptr) return;
    companions::showCompanionInfo(3, m_npc->typeID);
}
