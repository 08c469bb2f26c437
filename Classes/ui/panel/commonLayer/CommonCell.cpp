/*
 * Fills one reusable list row from an equipment record and turns its button presses into requests
 * to the rest of the game. Loading the scene binds the child nodes and button handlers first;
 * after that updateCell may run again and again, each time replacing the piece that the handlers
 * act on. For a worn piece it also works out two flags, level and coins, which set the look of the
 * strengthen button and are read again when that button is pressed. The handlers do nothing while
 * no piece is set.
 */
#include "Classes/ui/panel/commonLayer/CommonCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

#define EQUIPCELL_TEXT(text) "Classes/ui/panel/commonLayer/CommonCell " text
// Works only inside a function that has `name` and `node` in scope, because the macro picks both
// up from there.
#define EQUIPCELL_BIND(member, text) toolkit::bindMember(name, text, EQUIPCELL_TEXT(text), node, member)

namespace {

constexpr ccColor3B kCaptionOn = {255, 233, 155};
constexpr ccColor3B kCaptionOff = {207, 207, 207};

}  // namespace

EquipCell* EquipCell::create() {
    auto* cell = new EquipCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    // The caller gets an autoreleased row and must retain it, or add it to a parent, to keep it.
    cell->autorelease();
    return cell;
}

EquipCell::~EquipCell() {
    CCLog("EquipCell进入西沟");
    // The list matches the members bound in onAssignCCBMemberVariable, so a newly bound member
    // belongs in both. m_pPiece is left out because the row does not own it.
    toolkit::releaseMembers({pic, name, equipTo, eclass, m_lv, value, m_nTypes, m1, m_pSubLayer, m_lTalentLabel,
                             m_sTalentSprite, resolveNode, strengthenNode, equipToExplain, m_sTalentBg, strengthBtn});
}

bool EquipCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain stops at the first bind that returns true. The parameter hides the member called
    // name, hence this->name. Two nodes are bound without the macro because their log text differs
    // from their scene name.
    return EQUIPCELL_BIND(pic, "pic") || EQUIPCELL_BIND(this->name, "name") || EQUIPCELL_BIND(equipTo, "equipTo") ||
           EQUIPCELL_BIND(eclass, "eclass") || EQUIPCELL_BIND(m_lv, "m_lv") || EQUIPCELL_BIND(value, "value") ||
           EQUIPCELL_BIND(m_nTypes, "m_nTypes") || EQUIPCELL_BIND(m1, "m1") ||
           EQUIPCELL_BIND(m_pSubLayer, "m_pSubLayer") || EQUIPCELL_BIND(m_lTalentLabel, "m_lTalentLabel") ||
           EQUIPCELL_BIND(m_sTalentSprite, "m_sTalentSprite") ||
           toolkit::bindMember(name, "resolveNode", EQUIPCELL_TEXT("m_resolveNode"), node, resolveNode) ||
           toolkit::bindMember(name, "strengthenNode", EQUIPCELL_TEXT("m_strengthenNode"), node, strengthenNode) ||
           EQUIPCELL_BIND(equipToExplain, "equipToExplain") || EQUIPCELL_BIND(m_sTalentBg, "m_sTalentBg") ||
           EQUIPCELL_BIND(strengthBtn, "strengthBtn");
}

SEL_MenuHandler EquipCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "qianghua") == 0) return menu_selector(EquipCell::qianghua);
    if (std::strcmp(name, "callBackLeftBtn") == 0) return menu_selector(EquipCell::callBackLeftBtn);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(EquipCell::callBackIconBtn);
    return nullptr;
}

extension::SEL_CCControlHandler EquipCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void EquipCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    setCellFlag(false);
    m_bLevelAllowed = true;
    m_bCoinEnough = true;
    gear::setText(value, " ");
}

void EquipCell::checkClick() { CCLog("EquipCell::checkClick()点击了装备!"); }

void EquipCell::updateCell(CCObject* record) {
    auto* piece = dynamic_cast<Equipe*>(record);
    // Stored before the null check, so a record of another class also clears the old piece and the
    // buttons stop acting on it.
    m_pPiece = piece;
    if (piece == nullptr) return;
    gear::setText(name, piece->name);
    screenkit::setDigits(m_lv, piece->level, 1);
    gear::setText(value, "+" + piece->mainAttrValue);
    screenkit::setFrameFirstOf(pic, gear::iconChain(piece->code, {"equip001_b.png"}));
    if (const char* type = GameHelper::getEquipTypeImage(piece->type)) gear::setFrame(m_nTypes, type);
    // Anchoring at the left edge, halfway up, makes type images of different widths start at the
    // same x.
    if (m_nTypes != nullptr) m_nTypes->setAnchorPoint(CCPoint(0, 0.5f));
    gear::setFrame(eclass, GameHelper::getQualityBg27(piece->quality));
    NPC* wearer = gear::findCompanion(piece->equiptorid);
    gear::setVisible(equipTo, wearer != nullptr);
    gear::setVisible(equipToExplain, wearer != nullptr);
    // Both cases set the position, since a reused row may still be lowered from a free piece it
    // showed before.
    if (m_pSubLayer != nullptr) m_pSubLayer->setPositionY(wearer != nullptr ? 0 : kUnwornDrop);
    gear::setText(equipTo, wearer != nullptr ? wearer->name : "");
    gear::setVisible(strengthenNode, wearer != nullptr);
    gear::setVisible(resolveNode, wearer == nullptr);
    // A free piece hides the strengthen node, so its flags are not worked out.
    if (wearer != nullptr) updateStrengthenButton(piece);
    screenkit::setNormalFrameFirstOf(m1, {GameHelper::getQualityBgFromString(piece->quality)});
    GameHelper::showTalentInfo(piece->talentTypeId, m_lTalentLabel, m_sTalentSprite, m_sTalentBg);
}

void EquipCell::updateStrengthenButton(Equipe* piece) {
    Person* person = PersonManager::getInstance()->getPerson();
    NPC* hero = person != nullptr ? person->getPlayerNpc() : nullptr;
    if (hero == nullptr) {
        // Without the player's own character there is no level to compare with.
        CCLog("EquipCell: no player character; strengthening is not offered");
        m_bLevelAllowed = false;
    } else {
        // Strictly below: with a level 10 character, a level 9 piece passes and a level 10 piece
        // does not.
        m_bLevelAllowed = gear::number(piece->level) < gear::number(hero->level);
    }
    CCString* multiple = ItemManager::getInstance()->getStrengthenValue(piece->level, true);
    const double factor = multiple != nullptr ? c_atof(multiple->getCString()) : 0;
    // The product is cut to whole coins: a base cost of 125 with a multiple of 1.25 gives 156.25,
    // so 156 is charged against the balance check.
    const int64_t cost = gear::truncated(static_cast<double>(gear::number(piece->baseStrengthenCost)) * factor);
    m_bCoinEnough = screenkit::Gate().canAfford(screenkit::Currency::Coin, cost);
    const bool on = m_bLevelAllowed && m_bCoinEnough;
    screenkit::setActionable(strengthBtn, nullptr, on, screenkit::ButtonLook::numbered("005"));
    if (strengthenNode != nullptr) {
        // The cast yields null when there is no child with tag 0 or it cannot be coloured, and the
        // caption is then left alone.
        if (auto* caption = dynamic_cast<CCRGBAProtocol*>(strengthenNode->getChildByTag(0))) {
            caption->setColor(on ? kCaptionOn : kCaptionOff);
        }
    }
}

void EquipCell::qianghua(CCObject*) {
    // Despite its name, a true isClickValid means the press is to be ignored; the other two
    // handlers read it the same way.
    if (isClickValid() || m_pPiece == nullptr) return;
    // Level is tested before coins, so a piece failing both shows only text 355. The flags date
    // from the last updateCell; a later change in coins counts once the row is filled again.
    if (!m_bLevelAllowed) {
        screenkit::refuse(355);
        return;
    }
    if (!m_bCoinEnough) {
        screenkit::refuse(288);
        return;
    }
    // Set before the post, because observers run inside postNotification and may read the id at
    // once.
    GameInfo::getInstance()->setStrengthenEquipId(m_pPiece->id);
    // An observer may remove the list while the post is still running, so the row is kept alive
    // until the frame ends.
    gear::holdToFrameEnd(this);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiQiHuaEquip", m_pPiece);
}

void EquipCell::callBackLeftBtn(CCObject*) {
    if (isClickValid() || m_pPiece == nullptr || getPanel() == nullptr) return;
    gear::holdToFrameEnd(this);
    // The argument travels as void*, so the piece is first converted to CCObject*; a receiver
    // casting back to CCObject* then gets the right address.
    getPanel()->cellCallBack(2, static_cast<CCObject*>(m_pPiece));
}

void EquipCell::callBackIconBtn(CCObject*) {
    CCLog("图标按钮callBackIconBtn");
    if (isClickValid() || m_pPiece == nullptr) return;
    // The lambda captures the piece rather than the row, so setting up the pop-up does not depend
    // on this cell.
    Equipe* piece = m_pPiece;
    screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(), [piece](EquipInfoPanel& p) {
        p.setShowType(1);
        p.showEquipe(piece);
    });
}
