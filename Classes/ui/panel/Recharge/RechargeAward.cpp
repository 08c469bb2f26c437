/*
 * Shows one top-up award, first, second or daily, and sends the command that claims it.
 * updateAward reads the current player, lets choose pick the award and its state, fetches the
 * reward text and passes all of it to showAward. showAward lays out the box, rebuilds m_pAwards
 * and fills the slots from it. m_kind and m_pAwards carry the result over to the two button
 * handlers, so a claim or an icon press refers to what was last shown.
 */
#include "Classes/ui/panel/Recharge/RechargeAward.h"

#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCArray;
using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::CCSprite;

namespace {

// Expands to two arguments, the plain name and the same name behind the class path and a blank:
// "btnNode" also gives "Classes/ui/panel/Recharge/RechargeAward btnNode". The text must be a
// string literal, since the two are joined by the compiler.
#define RECHARGE_AWARD_MEMBER(text) text, "Classes/ui/panel/Recharge/RechargeAward " text

// The slot's parts.
constexpr int kSlotFrameTag = 0;
constexpr int kSlotNameTag = 1;
constexpr int kSlotIconTag = 2;
// The claim menu's priority until the screen gives the box its own.
constexpr int kClaimMenuPriority = -2078;

// The awards sit higher when there is a claim button to show, and lower when the title is shown
// instead.
const engine::CCPoint kAwardsClaimable(0, 36);
const engine::CCPoint kAwardsWaiting(0, -10);
const engine::CCSize kBackgroundSize(550, 200);
const char* const kClaimableBackground = "image/ui/common/disable/bg_075.png";
const char* const kWaitingBackground = "image/ui/common/disable/bg_015.png";

// The bonus entry at the head of the first two awards.
const char* const kBonusIcon = "item002";
const char* const kBonusQuality = "3";
constexpr int kBonusDescription = 278;
constexpr int kFirstBonusName = 530;
constexpr int kSecondBonusName = 301;

// Both tables are indexed by the value of Kind, so their order has to follow the enum and not the
// numbers in the file names.
const char* const kTitles[] = {"ft_chongzhi_001.png", "ft_chongzhi_003.png", "ft_chongzhi_002.png"};
const char* const kCommands[] = {"GetFirstTopUpAward", "GetSecondTopUpAward", "GetDailyTopUpAward"};

void show(CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// The awards come in a fixed order: the first until it is taken, then the second, then the daily
// one. A player who has taken the first but not topped up again gets the second, not claimable.
// Once today's daily award is taken as well, the answer is claimable with the button disabled,
// which keeps the claim layout but blocks a second press.
RechargeAward::Choice RechargeAward::choose(Person& person) {
    if (!person.hastakenfirsttopupaward) return {kFirst, person.hastoppedup, true};
    if (person.hastakensecondtopupaward) {
        if (!person.gethastakendailytopupaward()) return {kDaily, person.gethastoppeduptoday(), true};
        return {kDaily, true, false};
    }
    return {kSecond, person.secondtoppedup, true};
}

const char* RechargeAward::claimCommand(Kind kind) {
    return kCommands[static_cast<int>(kind)];
}

RechargeAward* RechargeAward::create() {
    auto* box = new RechargeAward();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

RechargeAward::RechargeAward() {
    m_pAwards = CCArray::create();
    // create() returns an autoreleased array; this reference keeps it until the destructor
    // releases it.
    m_pAwards->retain();
}

RechargeAward::~RechargeAward() {
    toolkit::releaseMembers({m_titleNode, m_sTitle, m_awardsNode, m_awardNodes[0], m_awardNodes[1], m_awardNodes[2],
                             m_awardNodes[3], m_btnNode, m_pMenu, m_menuFont, m_pGetBtn, m_pBg});
    m_pAwards->removeAllObjects();
    m_pAwards->release();
}

void RechargeAward::onEnter() {
    CCLayer::onEnter();
}

void RechargeAward::onExit() {
    CCLayer::onExit();
}

bool RechargeAward::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, RECHARGE_AWARD_MEMBER("titleNode"), node, m_titleNode) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("m_sTitle"), node, m_sTitle) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("awardsNode"), node, m_awardsNode) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("awardNode1"), node, m_awardNodes[0]) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("awardNode2"), node, m_awardNodes[1]) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("awardNode3"), node, m_awardNodes[2]) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("awardNode4"), node, m_awardNodes[3]) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("btnNode"), node, m_btnNode) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("menuFont"), node, m_menuFont) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("m_pGetBtn"), node, m_pGetBtn) ||
           bindMember(name, RECHARGE_AWARD_MEMBER("m_pBg"), node, m_pBg);
}

engine::SEL_MenuHandler RechargeAward::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(RechargeAward::callBackBtn);
    if (std::strcmp(name, "callBackAwardIcon") == 0) return menu_selector(RechargeAward::callBackAwardIcon);
    return nullptr;
}

engine::extension::SEL_CCControlHandler RechargeAward::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void RechargeAward::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kClaimMenuPriority);
    // The claim button stays hidden until showAward knows whether the award can be claimed.
    show(m_btnNode, false);
}

engine::CCMenu* RechargeAward::getIconMenu() const {
    return m_awardsNode != nullptr ? dynamic_cast<engine::CCMenu*>(m_awardsNode->getChildByTag(kIconMenuTag)) : nullptr;
}

CCNode* RechargeAward::getSlot(int index) const {
    if (m_awardsNode == nullptr || index < 0 || index >= kSlotCount) return nullptr;
    // Slots are counted from 0 but tagged from 1, so index 0 finds the child with tag 1. An index
    // out of range gives null.
    return m_awardsNode->getChildByTag(index + 1);
}

// The icon menu and the claim menu are moved together so that both respond at the same level of
// the screen.
void RechargeAward::setMenuPriority(int priority) {
    if (engine::CCMenu* icons = getIconMenu()) icons->setTouchPriority(priority);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority);
}

void RechargeAward::updateAward() {
    Person* person = controllers::currentPerson();
    // Without a player the box keeps what it showed before.
    if (person == nullptr) return;
    const Choice choice = choose(*person);
    m_kind = choice.kind;
    std::string awardText;
    if (RechargeAwardData* row = ActivityManager::getInstance()->getDRwardAwardStr(rewardIndex(m_kind))) {
        awardText = row->awardStr;
    } else {
        // A missing row is logged and leaves the text empty; the box is still laid out for the
        // chosen kind.
        CCLog("top-up award: no reward row for kind %d", static_cast<int>(m_kind));
    }
    showAward(awardText, choice.claimable, choice.buttonEnabled);
}

void RechargeAward::showAward(const std::string& awardText, bool claimable, bool buttonEnabled) {
    if (m_awardsNode != nullptr) m_awardsNode->setPosition(claimable ? kAwardsClaimable : kAwardsWaiting);
    // Title and claim button exclude each other: one of them is shown, depending on claimable.
    show(m_titleNode, !claimable);
    show(m_btnNode, claimable);
    if (m_pGetBtn != nullptr) m_pGetBtn->setEnabled(buttonEnabled);
    m_backgroundFile = claimable ? kClaimableBackground : kWaitingBackground;
    if (m_pBg != nullptr) {
        m_pBg->initWithFile(m_backgroundFile.c_str());
        // Has to follow initWithFile, which takes the size from the picture just loaded.
        m_pBg->setPreferredSize(kBackgroundSize);
    }

    // The list is emptied first, so a repeated update does not pile up awards from the previous
    // one.
    m_pAwards->removeAllObjects();
    // The first and second awards begin with a bonus entry that is not part of the reward text. It
    // is added before parseAwardList receives the list, which puts it at the head.
    if (m_kind != kDaily) {
        auto* bonus = new AwardData();
        bonus->type = kBonusEntryType;
        bonus->code = kBonusIcon;
        bonus->quality = kBonusQuality;
        LangMgr* lang = LangMgr::getInstance();
        bonus->name = lang->getText(m_kind == kFirst ? kFirstBonusName : kSecondBonusName);
        bonus->description = lang->getText(kBonusDescription);
        // A count of 0 makes setAwardSlot show the name without a number.
        bonus->count = "0";
        bonus->iconStyle = "1";
        m_pAwards->addObject(bonus);
        // The array holds its own reference, so the one from new is given up here.
        bonus->release();
    }
    screenkit::setFrameFirstOf(m_sTitle, {kTitles[static_cast<int>(m_kind)]});
    GameHelper::parseAwardList(m_pAwards, awardText);

    engine::CCMenu* icons = getIconMenu();
    // Runs over all the slots, not just the awards: a slot past the end of the list gets a null
    // award and is hidden together with its button. Awards beyond the last slot are not shown.
    for (int i = 0; i < kSlotCount; ++i) {
        CCNode* button = icons != nullptr ? icons->getChildByTag(kFirstIconTag + i) : nullptr;
        AwardData* award = static_cast<unsigned int>(i) < m_pAwards->count()
                               ? dynamic_cast<AwardData*>(m_pAwards->objectAtIndex(static_cast<unsigned int>(i)))
                               : nullptr;
        setAwardSlot(getSlot(i), award, button);
    }
}

void RechargeAward::setAwardSlot(CCNode* slot, AwardData* award, CCNode* iconButton) {
    if (award == nullptr) {
        show(slot, false);
        show(iconButton, false);
        return;
    }
    show(iconButton, true);
    show(slot, true);
    // The icon button lies outside the slot, in the icon menu, so it has been switched on even if
    // the slot itself is absent.
    if (slot == nullptr) return;
    screenkit::setFrameFirstOf(dynamic_cast<CCSprite*>(slot->getChildByTag(kSlotFrameTag)),
                               {GameHelper::getQualityBgFromString(award->quality)});
    if (auto* name = dynamic_cast<CCLabelTTF*>(slot->getChildByTag(kSlotNameTag))) {
        // A count of "5" turns the name "Gem" into "GemX5", and "1" still gives "GemX1"; a count
        // below 1 leaves the bare name.
        const std::string text = engine::c_atoi(award->count.c_str()) < 1 ? award->name : award->name + "X" + award->count;
        name->setString(text.c_str());
    }
    screenkit::setFrameFirstOf(dynamic_cast<CCSprite*>(slot->getChildByTag(kSlotIconTag)),
                               {GameHelper::getCharacterImage(1, award->code, "image/element/character/renwu/")});
}

void RechargeAward::callBackBtn(CCObject*) {
    // Uses the kind stored by the last updateAward. The box closes at once, without waiting for a
    // reply, and removal comes last because it may drop the final reference to the box.
    screenkit::Command(claimCommand(m_kind)).send();
    removeFromParentAndCleanup(true);
}

void RechargeAward::callBackAwardIcon(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    // Reverses the numbering used in showAward: the button tagged kFirstIconTag + 2 opens the
    // award at index 2. A tag outside the current list is ignored.
    const int index = item->getTag() - kFirstIconTag;
    if (index < 0 || static_cast<unsigned int>(index) >= m_pAwards->count()) return;
    auto* award = dynamic_cast<AwardData*>(m_pAwards->objectAtIndex(static_cast<unsigned int>(index)));
    if (award == nullptr) return;
    GameHelper::showTemplateInfo(award->type, award->id, 2);
}
