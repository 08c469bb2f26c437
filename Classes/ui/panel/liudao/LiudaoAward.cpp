/*
 * Fills an award page from the current run in LiudaoManager and moves on when the player confirms.
 * Entering the page writes the level's coin, the range of levels covered and two item boxes;
 * nothing is changed in the manager until onSure. That handler uses up the choosebuff flag and
 * posts the notice for the next page.
 */
#include "Classes/ui/panel/liudao/LiudaoAward.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCControlButton.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

// Supplies two arguments at once, so it only works inside a call such as bindMember's; both parts
// must be literals.
#define AWARD_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiudaoAward " field

namespace {

constexpr size_t kRangeBytes = 100;


}  // namespace

LiudaoAward* LiudaoAward::create() { return panelCreate<LiudaoAward>(); }

LiudaoAward::~LiudaoAward() { toolkit::releaseMembers({m_infoNode, m_startNode, m_awardNode}); }

bool LiudaoAward::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, AWARD_MEMBER("infoNode", "m_infoNode"), node, m_infoNode) ||
           toolkit::bindMember(name, AWARD_MEMBER("startNode", "m_startNode"), node, m_startNode) ||
           toolkit::bindMember(name, AWARD_MEMBER("awardNode", "m_awardNode"), node, m_awardNode);
}

// The sure button is a CCControlButton, so its handler is resolved here and takes a sender and an
// event.
engine::extension::SEL_CCControlHandler LiudaoAward::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onSure") == 0) return cccontrol_selector(LiudaoAward::onSure);
    return nullptr;
}

void LiudaoAward::onEnter() {
    LiudaoAutoNode::onEnter();
    // The values are read from the manager on each entry, so a page that is shown again does not
    // keep old figures.
    showInfo();
    showRange();
    showItems();
}

void LiudaoAward::showInfo() {
    CCLabelTTF* label = screenkit::childByTag<CCLabelTTF>(m_infoNode, 1, "m_infoNode");
    if (label == nullptr) return;
    LiudaoManager* run = LiudaoManager::getInstance();
    const Liudao* level = run->getLevel(run->levelid);
    if (level == nullptr) CCLog("liudao: no level row %d for the award's coin", run->levelid);
    // An unknown level clears the label instead of leaving the layout's sample text.
    label->setString(level != nullptr ? level->baseCoin.c_str() : "");
}

void LiudaoAward::showRange() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    if (CCLabelTTF* range = screenkit::childByTag<CCLabelTTF>(m_startNode, 0, "m_startNode")) {
        // The range is the five levels before the current index: an index of 6 gives 1 to 5, and
        // 11 gives 6 to 10.
        const std::string text =
            LangMgr::getInstance()->formatText(223, "dd", kRangeBytes, run->levelIndex - 5, run->levelIndex - 1);
        range->setString(text.c_str());
    }
    liudao::showNumber(screenkit::childByTag<CCLabelTTF>(m_startNode, 1, "m_startNode"), run->starsforaward);
}

void LiudaoAward::showItems() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    // Box numbers are child tags under m_awardNode, and the ids are looked up as item templates:
    // box 0 shows the coin, box 1 the merit.
    fillItem(0, "40001", run->coin);
    fillItem(1, "40003", run->gainedMerit);
    // The button lies one level deeper, as child 0 of this holder.
    CCNode* holder = screenkit::childByTag<CCNode>(m_awardNode, kSureButtonHolder, "m_awardNode");
    if (auto* sure = screenkit::childByTag<engine::extension::CCControlButton>(holder, 0, "m_awardNode button")) {
        sure->setTouchPriority(liudao::kButtonPriority);
    }
}

// Within a box, child 0 is the quality background, child 1 the item's picture and child 4 the
// amount. An unknown template is logged and leaves both sprites as they were, but the amount is
// still written.
void LiudaoAward::fillItem(int box, const std::string& itemTemplate, int amount) {
    CCNode* holder = screenkit::childByTag<CCNode>(m_awardNode, box, "m_awardNode");
    if (holder == nullptr) return;
    if (const sClient::Item* item = ItemManager::getInstance()->getItemData(itemTemplate)) {
        liudao::showFrame(screenkit::childByTag<engine::CCSprite>(holder, 0, "m_awardNode item"),
                  GameHelper::getQualityBgFromString(item->quality));
        liudao::showFrame(screenkit::childByTag<engine::CCSprite>(holder, 1, "m_awardNode item"),
                  GameHelper::getCharacterImage(1, item->code, "image/element/character/renwu/"));
    } else {
        CCLog("liudao: no item %s for the award", itemTemplate.c_str());
    }
    liudao::showNumber(screenkit::childByTag<CCLabelTTF>(holder, 4, "m_awardNode item"), amount);
}

void LiudaoAward::onSure(CCObject*, int) {
    LiudaoManager* run = LiudaoManager::getInstance();
    // The flag must be read before it is cleared below, or the buff page would never be chosen.
    const char* next = run->choosebuff ? "uiLiudaoPlayBuf" : "uiLiudaoPlay";
    run->choosebuff = false;
    // Observers run inside this call, so the flag is cleared first and they already see it as
    // false. Posting last also means nothing here depends on the page still being there
    // afterwards.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(next, nullptr);
}
