/*
 * Shows one owned magic weapon in a list row and passes presses on it to the surrounding panel.
 * The layout reader first binds the views and resolves the two press handlers by name, then
 * updateCell() fills the views from a record. That call also stores the weapon in m_pWeapon, which
 * both handlers read later, so a press concerns the record shown last. Whether the weapon has a
 * wearer decides the row's layout, the button's caption and what the button does.
 */
#include "Classes/ui/panel/wugongs/MagicCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

// Needs `name` and `node` in the calling scope. `text` must be a string literal, because it is
// joined to the path literal next to it.
#define MAGICCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/wugongs/MagicCell " text, node, member)

namespace {

const char* const kMagicCellSource = "Classes/ui/panel/wugongs/MagicCell";
constexpr ccColor3B kButtonOn = {255, 233, 155};
constexpr ccColor3B kButtonOff = {207, 207, 207};

}  // namespace

MagicCell* MagicCell::create() {
    auto* cell = new MagicCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

MagicCell::~MagicCell() {
    // These eleven members and the six in the loop below make up the 17 of kMemberCount. A newly
    // bound member has to be added here too.
    toolkit::releaseMembers({pic, name, person, eclass, lv, attType, funBtn, m1, m_pSubLayer, btnFont, equipTo});
    for (int row = 0; row < 3; ++row) toolkit::releaseMembers({m_pKinds[row], m_pValues[row]});
}

bool MagicCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The parameter `name` hides the member of the same name, hence this->name for the label. The
    // chain stops at the first binding that accepts the name, and false tells the caller that none
    // did. The indexed names count from 1, so "s1" belongs to m_pKinds[0].
    return MAGICCELL_BIND(pic, "pic") || MAGICCELL_BIND(this->name, "name") || MAGICCELL_BIND(person, "person") ||
           MAGICCELL_BIND(eclass, "eclass") || MAGICCELL_BIND(lv, "lv") || MAGICCELL_BIND(attType, "attType") ||
           MAGICCELL_BIND(funBtn, "funBtn") || MAGICCELL_BIND(m1, "m1") ||
           MAGICCELL_BIND(m_pSubLayer, "m_pSubLayer") || MAGICCELL_BIND(btnFont, "btnFont") ||
           MAGICCELL_BIND(equipTo, "equipTo") || gear::bindIndexed(name, "s", 1, kMagicCellSource, node, m_pKinds) ||
           gear::bindIndexed(name, "v", 1, kMagicCellSource, node, m_pValues);
}

SEL_MenuHandler MagicCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // These strings have to match the selector names in the layout; an unknown name resolves to
    // null.
    if (std::strcmp(name, "qianghua") == 0) return menu_selector(MagicCell::qianghua);
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(MagicCell::callBackIconBtn);
    return nullptr;
}

extension::SEL_CCControlHandler MagicCell::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

void MagicCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    for (CCLabelTTF* label : m_pValues) gear::setText(label, " ");
}

bool MagicCell::isTopLevel(const MagicWeapon& weapon) const {
    // The level is stored as text, so it is turned into a number before comparing. With a maximum
    // of 10, levels 10 and 11 both count as top and 9 does not.
    return gear::number(weapon.level) >= ItemManager::getInstance()->getMagicMaxLevel();
}

void MagicCell::updateCell(CCObject* record) {
    auto* weapon = dynamic_cast<MagicWeapon*>(record);
    // Stored before the null check on purpose of the handlers: with a record of another type the
    // old texts stay visible, but m_pWeapon is null and presses do nothing.
    m_pWeapon = weapon;
    if (weapon == nullptr) return;
    gear::setText(name, weapon->name);
    screenkit::setDigits(lv, weapon->level, 1);
    // Null means that no companion matches the stored wearer id, and the row then counts as free.
    NPC* wearer = gear::findCompanion(weapon->equiptorid);
    gear::setVisible(person, wearer != nullptr);
    gear::setVisible(equipTo, wearer != nullptr);
    if (wearer != nullptr) gear::setText(equipTo, wearer->name);
    // Without a wearer the caption and name above are hidden, and the sub-layer moves to y = -20
    // instead of 0. It is set on both paths, so a reused row returns to its place.
    if (m_pSubLayer != nullptr) m_pSubLayer->setPosition(CCPoint(0, wearer != nullptr ? 0 : kUnwornDrop));
    screenkit::setFrameFirstOf(pic, gear::iconChain(weapon->code, {"magic012_b.png"}));
    screenkit::setNormalFrameFirstOf(m1, {GameHelper::getQualityBgFromString(weapon->quality)});
    gear::setFrame(eclass, GameHelper::getQualityBg27(weapon->quality));
    if (const char* scope = GameHelper::getMagicScopeImage(weapon->affectScope)) gear::setFrame(attType, scope);
    gear::AttributeRow rows[3];
    // The first field is null because this row has no container node per attribute, unlike the
    // detail pop-up, which passes one.
    for (int row = 0; row < 3; ++row) rows[row] = {nullptr, m_pKinds[row], m_pValues[row]};
    gear::fillMagicRows(rows, *weapon, false, gear::PercentText::Plain);

    LangMgr* lang = LangMgr::getInstance();
    bool on = true;
    if (wearer != nullptr) {
        gear::setText(btnFont, lang->getText(531));
        // A worn weapon can be acted on below the top level; a free one, in the other branch, when
        // its canDessemble number is not 0. The handler repeats both tests.
        on = !isTopLevel(*weapon);
        if (funBtn != nullptr) funBtn->setColor(on ? kButtonOn : kButtonOff);
    } else {
        gear::setText(btnFont, lang->getText(20));
        on = gear::number(weapon->canDessemble) != 0;
    }
    // The button stays pressable either way: its handler explains a refusal.
    m_bActionOn = on;
    screenkit::setActionable(funBtn, nullptr, on, screenkit::ButtonLook::numbered("005"));
}

void MagicCell::qianghua(CCObject*) {
    CCLog("强化法宝");
    if (isClickValid() || m_pWeapon == nullptr) return;
    // The wearer is looked up again at the press, so the choice follows the current state and not
    // the one at the last updateCell().
    if (gear::findCompanion(m_pWeapon->equiptorid) != nullptr) {
        if (isTopLevel(*m_pWeapon)) {
            screenkit::refuse(477);
            return;
        }
        // The callback below carries no weapon, so the id has to be in GameInfo before the panel
        // is told.
        GameInfo::getInstance()->setMagicLevelUpId(m_pWeapon->id);
        if (getPanel() == nullptr) return;
        // The hold comes before the callback because the panel may drop this row while it
        // responds, and the handler is still running on it.
        gear::holdToFrameEnd(this);
        getPanel()->cellCallBack(0, nullptr);
        return;
    }
    gear::setText(btnFont, LangMgr::getInstance()->getText(20));
    if (gear::number(m_pWeapon->canDessemble) == 0) {
        screenkit::refuse(74);
        return;
    }
    if (getPanel() == nullptr) return;
    gear::holdToFrameEnd(this);
    // The first argument tells the panel what was asked: 3 here with the weapon, 0 above for the
    // level-up, 2 from the icon.
    getPanel()->cellCallBack(3, static_cast<CCObject*>(m_pWeapon));
}

void MagicCell::callBackIconBtn(CCObject*) {
    CCLog("图标按钮callBackIconBtn");
    if (isClickValid() || m_pWeapon == nullptr || getPanel() == nullptr) return;
    gear::holdToFrameEnd(this);
    getPanel()->cellCallBack(2, static_cast<CCObject*>(m_pWeapon));
}
