/*
 * Fills a detail pop-up for one magic weapon and routes its buttons to other screens. Loading the
 * layout binds the views and sets up the frame with its callbacks; setMagicWeapon() or
 * setMagicTemplate() then chooses the number of buttons and both go through fill(). The info mode
 * is read when an owned weapon is shown and again when the left button is pressed, so it has to be
 * set before the fill. The weapon is retained by keep() and its id is what the level-up button
 * hands on.
 */
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

// Expands to two arguments, the layout name and its full source path, so it fits only inside an
// argument list.
#define MAGICINFO_MEMBER(text) text, "Classes/ui/panel/wugongs/MagicInfoPanel " text
#define MAGICINFO_BIND(member, text) toolkit::bindMember(name, MAGICINFO_MEMBER(text), node, member)

namespace {

const char* const kMagicInfoSource = "Classes/ui/panel/wugongs/MagicInfoPanel";

}  // namespace

MagicInfoPanel* MagicInfoPanel::create() {
    auto* panel = new MagicInfoPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

MagicInfoPanel::~MagicInfoPanel() {
    // m_pWeapon is not a layout member, but keep() holds a reference to it, so it is released
    // along with them. The other nine here and the nine in the loop are the 18 of kMemberCount.
    toolkit::releaseMembers({m_pInfo, middleNode, m_sQuality, name, des, lv, m_sIconBg, m_sIcon, attType, m_pWeapon});
    for (int row = 0; row < 3; ++row) toolkit::releaseMembers({m_pNodes[row], m_pKinds[row], m_pValues[row]});
}

bool MagicInfoPanel::init() {
    if (!TipLayer::init(0)) return false;
    m_nInfoMode = 0;
    return true;
}

void MagicInfoPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    // The frame exists only once the layout has been read, so a priority set earlier reaches just
    // the layer itself.
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority, false);
}

bool MagicInfoPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The parameter `name` hides the label member, which is why that one is written this->name.
    // Single views are tried first, then the numbered groups "node", "s" and "v", each counted
    // from 1.
    if (MAGICINFO_BIND(m_pInfo, "m_pInfo") || MAGICINFO_BIND(middleNode, "middleNode") ||
        MAGICINFO_BIND(m_sQuality, "m_sQuality") || MAGICINFO_BIND(this->name, "name") ||
        MAGICINFO_BIND(des, "des") || MAGICINFO_BIND(lv, "lv") || MAGICINFO_BIND(m_sIconBg, "m_sIconBg") ||
        MAGICINFO_BIND(m_sIcon, "m_sIcon") || MAGICINFO_BIND(attType, "attType")) {
        return true;
    }
    return gear::bindIndexed(name, "node", 1, kMagicInfoSource, node, m_pNodes) ||
           gear::bindIndexed(name, "s", 1, kMagicInfoSource, node, m_pKinds) ||
           gear::bindIndexed(name, "v", 1, kMagicInfoSource, node, m_pValues);
}

// The layout resolves no handlers here; the buttons get theirs from the frame set up in
// onNodeLoaded().
SEL_MenuHandler MagicInfoPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

extension::SEL_CCControlHandler MagicInfoPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void MagicInfoPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = CCSize(590, 650);
    frame.titleFrame = "ft_053.png";
    frame.subTitle = nullptr;
    frame.buttonMode = 1;
    frame.captions[0] = "ft_normal_001.png";
    frame.captions[1] = "ft_normal_001.png";
    frame.captions[2] = "ft_normal_103.png";
    frame.close = {this, menu_selector(MagicInfoPanel::callBackClose)};
    frame.middle = {this, menu_selector(MagicInfoPanel::callBackClose)};
    // The left and right handlers are registered now although the frame starts in button mode 1. A
    // later switch to mode 2 in setMagicWeapon() relies on them.
    frame.left = {this, menu_selector(MagicInfoPanel::callBackChange)};
    frame.right = {this, menu_selector(MagicInfoPanel::callBackLevelUp)};
    screenkit::applyFrame(m_pInfo, frame);
    // The level is drawn as a digit node added to this label, so the label's own text is kept
    // blank.
    gear::setText(lv, " ");
}

void MagicInfoPanel::setChangeTarget(const std::string& npcId, int slot) {
    // Only stored here; callBackChange() uses the pair in info mode 1.
    m_npcId = npcId;
    m_nSlot = slot;
}

void MagicInfoPanel::keep(MagicWeapon* weapon) {
    if (weapon == m_pWeapon) return;
    // The new weapon is retained before the old one is released, and the early return covers
    // refilling with the same one. The panel thus holds exactly one reference to whatever
    // m_pWeapon points at.
    if (weapon != nullptr) weapon->retain();
    if (m_pWeapon != nullptr) m_pWeapon->release();
    m_pWeapon = weapon;
}

void MagicInfoPanel::setMagicWeapon(MagicWeapon* weapon) {
    if (m_pInfo != nullptr) {
        // A mode outside 0 to 2 leaves the buttons as they were.
        switch (m_nInfoMode) {
            case 0:
                m_pInfo->setBtnMode(1);
                break;
            case 1:
                m_pInfo->setBtnMode(2);
                m_pInfo->setBtnFontFrame(0, "ft_normal_101.png");
                m_pInfo->setBtnCallBack(0, this, menu_selector(MagicInfoPanel::callBackChange));
                break;
            case 2:
                // The left button keeps callBackChange() as its handler, and that method closes
                // the pop-up in this mode. Only the caption differs from mode 1.
                m_pInfo->setBtnMode(2);
                m_pInfo->setBtnFontFrame(0, "ft_normal_001.png");
                break;
            default:
                break;
        }
    }
    fill(weapon, false);
}

void MagicInfoPanel::setMagicTemplate(MagicWeapon* weapon) {
    // The info mode itself is not changed, only the buttons shown.
    if (m_pInfo != nullptr) m_pInfo->setBtnMode(1);
    fill(weapon, true);
}

void MagicInfoPanel::fill(MagicWeapon* weapon, bool fromTemplate) {
    // Runs before the null check, so a null weapon still releases the previous one. The views then
    // keep their earlier content.
    keep(weapon);
    if (weapon == nullptr) {
        CCLog("MagicInfoPanel: no weapon to show");
        return;
    }
    gear::setText(name, weapon->name);
    gear::setText(des, weapon->description);
    if (fromTemplate) {
        // The label keeps the blank it got when the file was read.
        if (lv != nullptr) {
            // Old digits go first, otherwise a second fill would draw over them. The number is a
            // fixed "1", whatever level the weapon carries.
            lv->removeAllChildrenWithCleanup(true);
            if (CCNode* digits = GameHelper::createNumberNode("1", 1, 0, false, 0)) {
                GameHelper::placeLeftMiddle(lv, digits);
                lv->addChild(digits, 0, screenkit::kDigitNodeTag);
            }
        }
    } else {
        screenkit::setDigits(lv, weapon->level, 1);
    }
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(weapon->quality));
    gear::setFrame(m_sIconBg, GameHelper::getQualityBgFromString(weapon->quality));
    screenkit::setFrameFirstOf(m_sIcon, gear::iconChain(weapon->code, {}));
    if (const char* scope = GameHelper::getMagicScopeImage(weapon->affectScope)) gear::setFrame(attType, scope);
    gear::AttributeRow rows[3];
    for (int row = 0; row < 3; ++row) rows[row] = {m_pNodes[row], m_pKinds[row], m_pValues[row]};
    gear::fillMagicRows(rows, *weapon, fromTemplate, gear::PercentText::Plus);
}

void MagicInfoPanel::close() {
    // Removing the panel from its parent can drop the last reference while one of its own handlers
    // is still running, so it is held until the frame ends.
    gear::holdToFrameEnd(this);
    removeFromParentAndCleanup(true);
}

void MagicInfoPanel::callBackClose(CCObject*) { close(); }

void MagicInfoPanel::callBackChange(CCObject*) {
    if (m_nInfoMode == 2) {
        close();
        return;
    }
    // Mode 0 and unknown modes stop here with the pop-up still open.
    if (m_nInfoMode != 1) return;
    // The target is read before the switch; the choice screen is the panel the switch answers.
    const std::string npcId = m_npcId;
    const int slot = m_nSlot;
    // The cast fails both when the switch returns null and when it returns another panel. The
    // target is then only logged as not delivered, and the pop-up closes in either case.
    if (auto* choice = dynamic_cast<MagicSelectPanel*>(screenkit::changePanel(PanelType_MagicChoice, this))) {
        choice->setTarget(npcId, slot);
    } else {
        CCLog("MagicInfoPanel: the hub shows no magic weapon choice screen; no target handed over");
    }
    close();
}

void MagicInfoPanel::callBackLevelUp(CCObject*) {
    // The id is stored before the switch so that it is already in place when the level-up screen
    // comes up.
    if (m_pWeapon != nullptr) GameInfo::getInstance()->setMagicLevelUpId(m_pWeapon->id);
    screenkit::changePanel(PanelType_MagicLevelUp, this);
    close();
}
