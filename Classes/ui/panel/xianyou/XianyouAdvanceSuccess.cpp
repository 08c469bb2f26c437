/*
 * Shows the result of one advancement step and leaves through a notification. Loading the layout
 * binds the labels, picture and menu by name, and setNpc then writes the companion into whatever
 * has been bound, so the layout must be loaded first. onEnter settles the touch priority and
 * starts the two effects. Both buttons end in close, which differs only in the notification it
 * posts.
 */
#include "Classes/ui/panel/xianyou/XianyouAdvanceSuccess.h"

#include <cstring>
#include <string>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/CCArmature.h"

using namespace engine;

namespace {

// Expands to two arguments, the bare name and the same name behind the path prefix. The prefix is
// joined by literal concatenation, so text must be a string literal.
#define SUCCESS_MEMBER(text) text, "Classes/ui/panel/xianyou/XianyouAdvanceSuccess " text

const char* const kValueNames[4] = {"hpValue1", "attackValue1", "defenseValue1", "magicValue1"};
const char* const kGainNames[4] = {"hpValue2", "attackValue2", "defenseValue2", "magicValue2"};
// The effect armatures carry their effect type as their tag.
constexpr int kOpeningEffect = 2;
constexpr int kGlowEffect = 3;
// Frame on which the opening effect is held once it has played through.
constexpr int kOpeningHoldFrame = 40;

}  // namespace

XianyouAdvanceSuccess* XianyouAdvanceSuccess::create() { return panelCreate<XianyouAdvanceSuccess>(); }

XianyouAdvanceSuccess::~XianyouAdvanceSuccess() {
    toolkit::releaseMembers({m_sBg, pic, inbornLabel, m_pMenu});
    for (int k = 0; k < 4; ++k) toolkit::releaseMembers({m_pValues[k], m_pGains[k]});
    if (m_npc != nullptr) m_npc->release();
}

bool XianyouAdvanceSuccess::init() {
    if (!TipLayer::init(kDimOpacity)) return false;
    setTouchEnabled(true);
    // Hands over the address of the member, not its value, so a menu bound after init is still
    // found when the chain is applied.
    m_chain.add(&m_pMenu, -1);
    return true;
}

bool XianyouAdvanceSuccess::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    if (toolkit::bindMember(name, SUCCESS_MEMBER("m_sBg"), node, m_sBg) ||
        toolkit::bindMember(name, SUCCESS_MEMBER("pic"), node, pic) ||
        toolkit::bindMember(name, SUCCESS_MEMBER("inbornLabel"), node, inbornLabel) ||
        toolkit::bindMember(name, SUCCESS_MEMBER("m_pMenu"), node, m_pMenu)) {
        return true;
    }
    for (int k = 0; k < 4; ++k) {
        // The names come from arrays here, so the prefix is joined at run time; SUCCESS_MEMBER
        // accepts literals only.
        const std::string value = std::string("Classes/ui/panel/xianyou/XianyouAdvanceSuccess ") + kValueNames[k];
        const std::string gain = std::string("Classes/ui/panel/xianyou/XianyouAdvanceSuccess ") + kGainNames[k];
        if (toolkit::bindMember(name, kValueNames[k], value.c_str(), node, m_pValues[k]) ||
            toolkit::bindMember(name, kGainNames[k], gain.c_str(), node, m_pGains[k])) {
            return true;
        }
    }
    return false;
}

SEL_MenuHandler XianyouAdvanceSuccess::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackLeftBtn") == 0) return menu_selector(XianyouAdvanceSuccess::callBackLeftBtn);
    if (std::strcmp(name, "callBackRightBtn") == 0) return menu_selector(XianyouAdvanceSuccess::callBackRightBtn);
    return nullptr;
}

void XianyouAdvanceSuccess::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // Lower numbers are served first: the menu at -2049 sees a touch before the layer at -2048,
    // whose ccTouchBegan claims whatever reaches it. Behind the layer, the buttons would get no
    // touches.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kTouchPriority - 1);
}

void XianyouAdvanceSuccess::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    m_chain.apply(priority);
}

void XianyouAdvanceSuccess::onEnter() {
    // Mode and priority are set before the base onEnter, because a touch-enabled layer registers
    // with the dispatcher there.
    setTouchMode(kCCTouchesOneByOne);
    // Zero means that the host gave no priority; one given earlier through setLayerPriority is
    // left in place.
    if (getLayerPriority() == 0) setTouchPriority(kTouchPriority);
    TipLayer::onEnter();
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    effects->playEffect(kOpeningEffect, this, this, movementEvent_selector(XianyouAdvanceSuccess::onEffectMovement),
                        false);
    if (m_sBg != nullptr) effects->playEffect(kGlowEffect, m_sBg, true);
}

void XianyouAdvanceSuccess::onExit() {
    setTouchEnabled(false);
    TipLayer::onExit();
}

bool XianyouAdvanceSuccess::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

// Null for an index outside 0 to 3, and also for a label the layout has not bound.
CCLabelTTF* XianyouAdvanceSuccess::getValue(int figure) const {
    return figure >= 0 && figure < 4 ? m_pValues[figure] : nullptr;
}

CCLabelTTF* XianyouAdvanceSuccess::getGain(int figure) const {
    return figure >= 0 && figure < 4 ? m_pGains[figure] : nullptr;
}

void XianyouAdvanceSuccess::setNpc(CCObject* object) {
    auto* npc = dynamic_cast<NPC*>(object);
    if (npc == nullptr) return;
    // The new companion is retained before the old one is released: if both are the same object,
    // releasing first could destroy it.
    npc->retain();
    if (m_npc != nullptr) m_npc->release();
    m_npc = npc;
    companions::showImageFile(pic, GameHelper::getCharacterImage(0, npc->code, "image/element/character/renwu/"));
    const int grade = gear::number(npc->potential);
    auto* step = new StrengthenData();
    // Steps are looked up by the grade they start from. A companion now at grade 3 asks for step
    // 2, the one that raised it from 2 to 3. The saturating subtraction keeps an extreme grade
    // from overflowing.
    PersonManager::getInstance()->fillStrengthenData(step, npc->quality, engine::saturatingSub(grade, 1));
    // The figures are copied into local strings, since the release below gives up step and the
    // labels are filled after it.
    const std::string values[4] = {npc->maxhp, npc->attack, npc->defense, npc->magic};
    const std::string gains[4] = {step->hpAdd, step->attackAdd, step->defendAdd, step->mpAdd};
    step->release();
    for (int k = 0; k < 4; ++k) {
        gear::setText(m_pValues[k], values[k]);
        // A gain of "12" is shown as "+12"; an empty one becomes "--" instead of a lone plus sign.
        gear::setText(m_pGains[k], gains[k].empty() ? std::string("--") : "+" + gains[k]);
    }
    CCString* talent = npc->getArcaneTalentByGrade(npc->potential);
    gear::setText(inbornLabel,
                  companions::talentLine(talent != nullptr ? talent->getCString() : std::string(), 62, 432));
}

// The post may replace the screens under the pop-up: the pop-up outlives it, then leaves.
void XianyouAdvanceSuccess::close(const char* notification) {
    retain();
    CCNotificationCenter::sharedNotificationCenter()->postNotification(notification);
    // Removal gives up the parent's reference, and the release after it may destroy the pop-up, so
    // no member may be used from there on.
    removeFromParentAndCleanup(true);
    release();
}

void XianyouAdvanceSuccess::callBackLeftBtn(CCObject*) { close("uiBackPanel"); }

void XianyouAdvanceSuccess::callBackRightBtn(CCObject* sender) {
    // At the top grade there is no next step to show, so this button takes the left one's way out.
    // With no companion set it posts the refresh.
    if (m_npc != nullptr && companions::isTopGrade(*m_npc)) {
        callBackLeftBtn(sender);
        return;
    }
    close("UI_AdvancePanelRefresh");
}

void XianyouAdvanceSuccess::onEffectMovement(extension::CCArmature* armature, extension::MovementEventType type,
                                             const char*) {
    // Start and loop events are ignored; only a finished movement is acted on, and the armature's
    // tag tells which effect it was.
    if (armature == nullptr || type != extension::MovementComplete) return;
    if (armature->getTag() == kOpeningEffect) {
        if (armature->getAnimation() != nullptr) armature->getAnimation()->gotoAndPause(kOpeningHoldFrame);
    } else if (armature->getTag() == kGlowEffect) {
        armature->removeFromParentAndCleanup(true);
    }
}
