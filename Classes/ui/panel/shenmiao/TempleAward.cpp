/*
 * Shows the result of a temple task, with the base class doing the figures, the frame and the
 * closing, and the two subclasses adding their frame height and, in one, an item. Set-up runs in
 * stages: init loads the sheet, the layout reader binds the nodes by name, and onNodeLoaded
 * dresses the frame. The figures and the item are filled in afterwards, since the setters skip
 * nodes that are not bound. Closing also ends the shared "temple action playing" state, on which
 * held-back level-up pop-ups wait.
 */
#include "Classes/ui/panel/shenmiao/TempleAward.h"

#include <cmath>
#include <cstdio>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments, the bare member name and the same name behind the class path, so a
// layout can use either form. It joins literals, so text must itself be a string literal.
#define AWARD_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleAward " text

const char* const kAwardPlate = "image/ui/common/disable/bg_007.png";

std::string plus(int value) { return "+" + std::to_string(value); }
// Takes the full gain and shows it as two halves: 100 becomes "+50x2". The division is whole, so 7
// reads "+3x2".
std::string plusTwice(int value) { return "+" + std::to_string(value / 2) + "x2"; }

}  // namespace

// ---- Shared ----

TempleAwardBase::~TempleAwardBase() {
    toolkit::releaseMembers({m_pInfo, believerLabel, meritLabel, m_pDoubleAwardNode, awardExplain});
    // Only the plate's texture is dropped. The sheet loaded in initAward stays, because the temple
    // screen drops it when it goes.
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kAwardPlate);
}

bool TempleAwardBase::initAward(const char* logLine) {
    if (!TipLayer::init(0)) return false;
    temple::loadSheet();
    setTouchEnabled(true);
    CCLog("%s", logLine);
    // The chain gets the member's address, not its value: m_pInfo is still null here and is bound
    // only when the layout is read.
    m_chain.add(&m_pInfo, -1);
    return true;
}

bool TempleAwardBase::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Names meant for another owner are declined. Below, the || chain stops at the first member
    // that takes the node.
    if (target != this) return false;
    return toolkit::bindMember(name, AWARD_MEMBER("m_pInfo"), node, m_pInfo) ||
           toolkit::bindMember(name, AWARD_MEMBER("believerLabel"), node, believerLabel) ||
           toolkit::bindMember(name, AWARD_MEMBER("meritLabel"), node, meritLabel) ||
           toolkit::bindMember(name, AWARD_MEMBER("m_pDoubleAwardNode"), node, m_pDoubleAwardNode) ||
           toolkit::bindMember(name, AWARD_MEMBER("awardExplain"), node, awardExplain);
}

void TempleAwardBase::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // The chained nodes need the new priority too, or they would keep the one they had while the
    // layer moved.
    m_chain.apply(priority);
}

void TempleAwardBase::layOutFrame(float height, const char* name) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(562, height);
    frame.buttonMode = 1;
    frame.titleFrame = "ft_shendian_012.png";
    frame.captions[1] = "ft_normal_002.png";
    // The middle button and the frame's close button share one handler, so either way out clears
    // the temple flag and frees held-back pop-ups.
    frame.middle = {this, menu_selector(TempleAwardBase::close)};
    frame.close = {this, menu_selector(TempleAwardBase::close)};
    screenkit::applyFrame(m_pInfo, frame);
    if (m_pInfo != nullptr) m_pInfo->setPanelName(name);
}

void TempleAwardBase::setTaskResult(int believers, int merit, const std::string& taskId) {
    TempleTaskData* row = TempleManager::getInstance()->getTempleTaskData(taskId);
    Person* person = PersonManager::getInstance()->getPerson();
    // Null in three cases: the task has no row, there is no player, or the player does not own the
    // companion. All three take the single form, but only the missing row is logged.
    NPC* companion = row != nullptr && person != nullptr ? person->findNpcByTemplateId(row->specialTargetId) : nullptr;
    if (companion == nullptr) {
        if (row == nullptr) CCLog("temple: task %s has no row; the award shows the single form", taskId.c_str());
        if (awardExplain != nullptr) awardExplain->setPosition(engine::CCPoint(0, 0));
        if (m_pDoubleAwardNode != nullptr) m_pDoubleAwardNode->setVisible(false);
        if (believerLabel != nullptr) believerLabel->setString(plus(believers).c_str());
        if (meritLabel != nullptr) meritLabel->setString(plus(merit).c_str());
        return;
    }
    if (believerLabel != nullptr) believerLabel->setString(plusTwice(believers).c_str());
    if (meritLabel != nullptr) meritLabel->setString(plusTwice(merit).c_str());
    // The text moves up by 24 while the companion line shows. Both branches set position and
    // visibility, so a second call can switch the form either way.
    if (awardExplain != nullptr) awardExplain->setPosition(engine::CCPoint(0, 24));
    if (m_pDoubleAwardNode == nullptr) return;
    m_pDoubleAwardNode->setVisible(true);
    if (auto* name = dynamic_cast<engine::CCLabelTTF*>(m_pDoubleAwardNode->getChildByTag(2))) {
        // The name is the template's (the owned record may not carry it).
        Character* base = PersonManager::getInstance()->getNpcData(companion->typeID);
        name->setString(base != nullptr ? base->name.c_str() : companion->name.c_str());
    }
    // Has to follow setString, because the name's width decides where the later pieces stand.
    layOutDoubleLine(m_pDoubleAwardNode);
}

void TempleAwardBase::layOutDoubleLine(CCNode* line) {
    if (line == nullptr) return;
    float total = 0;
    for (int tag = 1; tag <= 4; ++tag) {
        CCNode* piece = line->getChildByTag(tag);
        if (piece == nullptr) continue;
        piece->setPositionX(total);
        // Widths 30.5, 40.7, 20 and 10 put the pieces at 0, 30, 70 and 90 with a total of 100. A
        // missing piece is skipped and leaves no gap.
        total = std::trunc(total + piece->getContentSize().width);
    }
    if (auto* background = dynamic_cast<engine::extension::CCScale9Sprite*>(line->getChildByTag(0))) {
        background->setPreferredSize(engine::CCSize(total, kDoubleLineHeight));
    }
    line->setContentSize(engine::CCSize(total, kDoubleLineHeight));
}

void TempleAwardBase::close(CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    // Read before the flag is cleared on the next line; afterwards the answer would always be
    // false and the held-back award would never be announced.
    const bool heldBack = info->isLevelUpAward1() && info->isTempleActionPlaying();
    info->setTempleActionPlaying(false);
    // Off the host before the held-back level-up pop-ups come: they must not go under it.
    retain();
    removeFromParentAndCleanup(true);
    if (heldBack) engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateFightResult");
    // Pairs with the retain above and may destroy the pop-up, so no member may be used after it.
    release();
}

// ---- The gains alone ----

TempleAwardOne* TempleAwardOne::create() { return panelCreate<TempleAwardOne>(); }

TempleAwardOne::~TempleAwardOne() { CCLog("TempleAwardOne进入析构"); }

bool TempleAwardOne::init() { return initAward("神殿创建TempleAwardOne"); }

engine::SEL_MenuHandler TempleAwardOne::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // Lets the layout's own items close the pop-up as well; other names resolve to nothing.
    if (target == this && std::string(name) == "close") return menu_selector(TempleAwardBase::close);
    return nullptr;
}

// The frame is dressed here and not in init because m_pInfo is not bound before the layout is
// read.
void TempleAwardOne::onNodeLoaded(CCNode*, engine::CCNodeLoader*) { layOutFrame(510, "TempleAwardOne"); }

// ---- The gains with an item ----

TempleAwardTwo* TempleAwardTwo::create() { return panelCreate<TempleAwardTwo>(); }

TempleAwardTwo::~TempleAwardTwo() {
    CCLog("TempleAwardTwo进入析构");
    // Releases just the members bound by this class; the base destructor runs next and releases
    // the shared ones.
    toolkit::releaseMembers({m_pMenu, m_sIconBG, m_lName, m_sIcon});
}

bool TempleAwardTwo::init() {
    if (!initAward("神殿创建TempleAwardTwo")) return false;
    m_chain.add(&m_pMenu, -1);
    return true;
}

bool TempleAwardTwo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    // The base tries its five names first, so a shared name never reaches the bindings below.
    return TempleAwardBase::onAssignCCBMemberVariable(target, name, node) ||
           toolkit::bindMember(name, AWARD_MEMBER("m_pMenu"), node, m_pMenu) ||
           toolkit::bindMember(name, AWARD_MEMBER("m_sIconBG"), node, m_sIconBG) ||
           toolkit::bindMember(name, AWARD_MEMBER("m_lName"), node, m_lName) ||
           toolkit::bindMember(name, AWARD_MEMBER("m_sIcon"), node, m_sIcon);
}

engine::SEL_MenuHandler TempleAwardTwo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The layout resolves only the item's information here; closing comes from the frame buttons
    // set in layOutFrame.
    if (target == this && std::string(name) == "callBackInfo") return menu_selector(TempleAwardTwo::callBackInfo);
    return nullptr;
}

void TempleAwardTwo::onNodeLoaded(CCNode*, engine::CCNodeLoader*) { layOutFrame(670, "TempleAwardTwo"); }

void TempleAwardTwo::setAwardData(AwardData* award, int) {
    if (award == nullptr) return;
    // Type and id are copied because callBackInfo needs them at a later press, when the award
    // object may be gone. A null award leaves what was shown before.
    m_awardType = award->type;
    m_awardId = award->id;
    if (m_lName != nullptr) m_lName->setString(award->name.c_str());
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    const std::string quality = GameHelper::getQualityBgFromString(award->quality);
    if (m_sIconBG != nullptr) {
        // When the quality frame is missing, the plate keeps its current picture and the rest of
        // the award is still shown.
        if (engine::CCSprite* frame = engine::CCSprite::createWithSpriteFrameName(quality.c_str())) {
            m_sIconBG->setNormalImage(frame);
        } else {
            CCLog("temple: no quality frame %s", quality.c_str());
        }
    }
    const std::string icon = GameHelper::getCharacterImage(1, award->code, "image/element/character/renwu/");
    engine::CCSpriteFrame* iconFrame = frames->spriteFrameByName(icon.c_str());
    if (iconFrame == nullptr) iconFrame = frames->spriteFrameByName("item025_b.png");
    // If neither the award's icon nor the fallback is loaded, the sprite keeps the picture from
    // the layout.
    if (m_sIcon != nullptr && iconFrame != nullptr) m_sIcon->initWithSpriteFrame(iconFrame);
}

void TempleAwardTwo::callBackInfo(CCObject*) { GameHelper::showTemplateInfo(m_awardType, m_awardId, 2); }
