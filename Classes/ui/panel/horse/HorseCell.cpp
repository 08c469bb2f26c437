/*
 * Draws one mount as a list row and passes its button presses to the panel holding the list.
 * updateCell remembers the mount and refreshes the nodes, and setEquipTo chooses between the
 * ridden and the free layout. Each press first goes through hostForPress, which gives a host only
 * when the press counts and a mount is shown. The handler then holds the row until the frame ends
 * before it calls out, because the panel may replace the row during that call.
 */
#include "Classes/ui/panel/horse/HorseCell.h"

#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

#define HORSECELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/horse/HorseCell " text, node, member)

HorseCell* HorseCell::create() {
    auto* cell = new HorseCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

HorseCell::~HorseCell() {
    // The fifteen members bound from the layout. m_pHorse is not among them, since the row only
    // borrows the mount.
    toolkit::releaseMembers({m_pIcon, m_pHorseName, m_pHorseClass, m_lv, m_lTalentLabel, m_pIconBtn, m_pSubLayer,
                             m_abandonNode, m_talentNode, m_pEquipTo, m_magicAdd, equipToExplain, abandonFont,
                             talentFont, m_pReleaseBtn});
}

bool HorseCell::init() {
    setScrollView(nullptr);
    return true;
}

bool HorseCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return HORSECELL_BIND(m_pIcon, "m_pIcon") || HORSECELL_BIND(m_pHorseName, "m_pHorseName") ||
           HORSECELL_BIND(m_pHorseClass, "m_pHorseClass") || HORSECELL_BIND(m_lv, "m_lv") ||
           HORSECELL_BIND(m_lTalentLabel, "m_lTalentLabel") || HORSECELL_BIND(m_pIconBtn, "m_pIconBtn") ||
           HORSECELL_BIND(m_pSubLayer, "m_pSubLayer") || HORSECELL_BIND(m_abandonNode, "m_abandonNode") ||
           HORSECELL_BIND(m_talentNode, "m_talentNode") || HORSECELL_BIND(m_pEquipTo, "m_pEquipTo") ||
           HORSECELL_BIND(m_magicAdd, "m_magicAdd") || HORSECELL_BIND(equipToExplain, "equipToExplain") ||
           HORSECELL_BIND(abandonFont, "abandonFont") || HORSECELL_BIND(talentFont, "talentFont") ||
           HORSECELL_BIND(m_pReleaseBtn, "m_pReleaseBtn");
}

SEL_MenuHandler HorseCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onAbandon") == 0) return menu_selector(HorseCell::onAbandon);
    if (std::strcmp(name, "onTalent") == 0) return menu_selector(HorseCell::onTalent);
    if (std::strcmp(name, "callBackHorseInfoBtn") == 0) return menu_selector(HorseCell::callBackHorseInfoBtn);
    return nullptr;
}

extension::SEL_CCControlHandler HorseCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void HorseCell::updateCell(CCObject* record) {
    // Assigned before the check, so after a null or foreign record the old texts stay visible but
    // the buttons can no longer act on the previous mount.
    m_pHorse = dynamic_cast<HorseOne*>(record);
    if (m_pHorse == nullptr) return;
    HorseOne* horse = m_pHorse;
    gear::setText(m_pHorseName, horse->name);
    gear::setFrame(m_pHorseClass, GameHelper::getQualityBg27(horse->quality));
    // "pet005_b.png" is the row's own fallback for a mount whose icon frames are not in the cache.
    screenkit::setFrameFirstOf(m_pIcon, gear::iconChain(horse->code, {"pet005_b.png"}));
    screenkit::setNormalFrameFirstOf(m_pIconBtn, {GameHelper::getQualityBgFromString(horse->quality)});
    screenkit::setDigits(m_lv, horse->level, 1);
    setEquipTo(horse->equiptorid);
    // Three filled talents with a maximum of "5" read "3/5".
    gear::setText(m_lTalentLabel,
                  std::to_string(gear::filledTalentCount(horse->geniusids)) + "/" + horse->geniusMaxNumber);
    gear::setText(m_magicAdd, "+" + horse->magic);
}

// Updates can hit the same row repeatedly, so every visibility is set in both cases. An id that
// finds no companion counts as a free mount; the old rider name is then left in its label, which
// is hidden.
void HorseCell::setEquipTo(const std::string& riderId) {
    NPC* rider = gear::findCompanion(riderId);
    const bool ridden = rider != nullptr;
    if (ridden) gear::setText(m_pEquipTo, rider->name);
    gear::setVisible(equipToExplain, ridden);
    gear::setVisible(m_pEquipTo, ridden);
    // The position is absolute, y 0 when ridden and -16 when free, so repeated updates don't push
    // the layer further down.
    if (m_pSubLayer != nullptr) m_pSubLayer->setPosition(CCPoint(0, ridden ? 0 : kFreeDrop));
    gear::setVisible(m_abandonNode, !ridden);
    gear::setVisible(m_talentNode, ridden);
}

HorseListHost* HorseCell::hostForPress() {
    // Mind the sense of isClickValid: a true result rejects the press.
    if (isClickValid() || m_pHorse == nullptr) return nullptr;
    // The panel is asked whether it also implements HorseListHost. A row without a panel gets null
    // here as well, and the flag limits the message to one per row object.
    auto* host = dynamic_cast<HorseListHost*>(getPanel());
    if (host == nullptr && !m_bHostLogged) {
        m_bHostLogged = true;
        CCLog("HorseCell: the list is not on the mount list panel; its buttons do nothing");
    }
    return host;
}

void HorseCell::onAbandon(CCObject*) {
    if (HorseListHost* host = hostForPress()) {
        gear::holdToFrameEnd(this);
        host->askSellHorse(m_pHorse);
    }
}

void HorseCell::onTalent(CCObject*) {
    if (hostForPress() == nullptr) return;
    // The id is stored before the panel is called, so it is already in place when the panel
    // handles the callback.
    GameInfo::getInstance()->setTalentHorseId(m_pHorse->id);
    gear::holdToFrameEnd(this);
    // cellCallBack is called on the panel itself; hostForPress has just shown that there is one.
    getPanel()->cellCallBack(3, static_cast<CCObject*>(m_pHorse));
}

void HorseCell::callBackHorseInfoBtn(CCObject*) {
    if (HorseListHost* host = hostForPress()) {
        gear::holdToFrameEnd(this);
        host->showHorseInfo(m_pHorse);
    }
}
