// The stage row and the extra stage row.
#include <algorithm>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"

using namespace engine;

namespace {

// The task node's parts.
// Inside the icon holder: quality frame, head, the icon's menu.
// Inside the stage part: the name and the star holder.
constexpr int kNameTag = 0;
// The star sprites under this node are taken by their order among its children, not by tag.
constexpr int kStarsTag = 2;
// Purchase prompt type of more daily attempts.
constexpr int kBuyTimesPrompt = 1;
const char* const kPortraitFolder = "image/element/character/renwu/";

// The stage id travels as a CCInteger, so its text is read as a number and held to the int range:
// "1203" posts 1203.
void postFocus(TaskLevel* stage) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UI_Task_SetLevelFocus", CCInteger::create(engine::clampToInt(tasks::number(stage->id))));
}

}  // namespace

// ---- Stage row ----

TaskCellExLevel* TaskCellExLevel::create() {
    // Autoreleased: a caller that keeps the row must retain it.
    auto* row = new TaskCellExLevel();
    row->autorelease();
    return row;
}

// A record that is not a TaskLevel leaves the row untouched.
void TaskCellExLevel::updateCell(CCObject* record) {
    auto* stage = dynamic_cast<TaskLevel*>(record);
    if (stage == nullptr) return;
    tasks::setVisible(m_pTaskNode, true);
    CCNode* stagePart = taskChild<CCNode>(tasks::kStagePartTag);
    tasks::setVisible(stagePart, true);
    // The node may have served an award row before, whose part would otherwise stay visible.
    tasks::setVisible(taskChild<CCNode>(tasks::kAwardPartTag), false);
    if (auto* name = dynamic_cast<CCLabelTTF*>(stagePart != nullptr ? stagePart->getChildByTag(kNameTag) : nullptr)) {
        name->setString(stage->name.c_str());
    } else {
        logMissing(rowKind(), kNameTag);
    }
    refreshBtn(stage);
    // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed to int; "7"
    // shows three stars.
    setStars(static_cast<int>(std::clamp<int64_t>(tasks::number(stage->star), 0, 3)));
    // A difficulty without a style, such as 7, leaves the backgrounds as they were.
    setFrameStyle(engine::clampToInt(tasks::number(stage->difficulty)));
    setPortrait(PersonManager::getInstance()->getNpcData(stage->stance1));
}

// With attempts left the button is live even at stamina 0, because isBuyTimesBlocked is then
// false. With attempts used up, VIP 1 gets a disabled button with a grey attack caption, while VIP
// 2 gets a live one with the purchase mark. A stage that is not open is disabled in each of these
// cases.
void TaskCellExLevel::refreshBtn(TaskLevel* stage) {
    const bool blocked = isAttackBlocked(stage);
    const bool buyBlocked = isBuyTimesBlocked(stage);
    const bool enabled = (!blocked || !buyBlocked) && isLevelOpen(stage);
    if (enabled) {
        setBtnImages({"bt_normal_005.png", "bt_down_005.png"});
    } else {
        setBtnImages({"bt_disable_005.png", "bt_disable_005.png"});
    }
    const int state = isUsedUp(stage) && !buyBlocked ? kStateBuyTimes : kStateAttack;
    setBtnState(state);
    // Comes last because it needs the mark that setBtnState has just placed.
    if (!enabled) greyBtnState(state);
}

// For a count of 2, children 0 and 1 get the lit frame and child 2 the unlit one.
void TaskCellExLevel::setStars(int count) {
    CCNode* stagePart = taskChild<CCNode>(tasks::kStagePartTag);
    CCNode* holder = stagePart != nullptr ? stagePart->getChildByTag(kStarsTag) : nullptr;
    CCArray* stars = holder != nullptr ? holder->getChildren() : nullptr;
    if (stars == nullptr) {
        logMissing(rowKind(), kStarsTag);
        return;
    }
    // Children past the third are not touched, so the holder may carry other nodes after the
    // stars.
    for (unsigned int i = 0; i < stars->count() && i < 3; ++i) {
        if (auto* star = dynamic_cast<CCSprite*>(stars->objectAtIndex(i))) {
            star->initWithSpriteFrameName(static_cast<int>(i) < count ? "bg_081.png" : "bg_082.png");
        }
    }
}

void TaskCellExLevel::setPortrait(Character* companion) {
    CCNode* holder = taskChild<CCNode>(tasks::kIconHolderTag);
    if (holder == nullptr || companion == nullptr) return;
    if (auto* frame = dynamic_cast<CCSprite*>(holder->getChildByTag(tasks::kIconFrameTag))) {
        frame->initWithSpriteFrameName(GameHelper::getQualityBg20(companion->quality).c_str());
    }
    const std::string head = GameHelper::getCharacterImage(3, companion->code, kPortraitFolder);
    // Looked up before the icon is touched, so a head missing from the cache leaves the old
    // picture in place.
    CCSpriteFrame* headFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(head.c_str());
    if (auto* icon = dynamic_cast<CCSprite*>(holder->getChildByTag(tasks::kIconHeadTag))) {
        if (headFrame != nullptr) icon->initWithSpriteFrame(headFrame);
    }
    // A stage row's icon does nothing.
    if (auto* menu = dynamic_cast<CCMenu*>(holder->getChildByTag(tasks::kIconMenuTag))) menu->setTouchEnabled(false);
}

// The checks run from the hardest bar to the easiest way on: a closed stage is refused, a stage
// with attempts left is attacked, and only a used-up one goes on to the VIP test and the purchase
// prompt.
void TaskCellExLevel::onButton(CCObject* record) {
    auto* stage = dynamic_cast<TaskLevel*>(record);
    if (stage == nullptr) return;
    // Needed although refreshBtn shows disabled images, since these do not stop a press.
    if (!isLevelOpen(stage)) {
        screenkit::refuse(390);
        return;
    }
    if (!isUsedUp(stage)) {
        attackLevel(stage);
        // Also after the stamina purchase was offered instead: the row is the one worked on.
        postFocus(stage);
        return;
    }
    // The same VIP level as in isBuyTimesBlocked; change both together, or the button's look and
    // its effect drift apart.
    if (!screenkit::Gate().vipAtLeast(2)) {
        screenkit::refuse(242);
        return;
    }
    TaskManager* stages = TaskManager::getInstance();
    const int bought = stages->getBoughtAttackTimes();
    CCArray* prices = stages->getLevelResetPriceList();
    // Without a price list no prompt is posted, only a log line.
    if (prices == nullptr || prices->count() == 0) {
        CCLog("stage: no attempt price for %u", static_cast<unsigned int>(bought < 0 ? 0 : bought));
        return;
    }
    // The number of purchases already made picks the price, so the first purchase asks for entry
    // 0; a negative number counts as 0.
    CCString* price = stages->getLevelResetPrice(static_cast<unsigned int>(bought < 0 ? 0 : bought));
    CCDictionary* data = CCDictionary::create();
    data->setObject(CCInteger::create(price != nullptr ? engine::clampToInt(tasks::number(price->getCString())) : 0),
                    DT_MessageEx::kPriceKey);
    // The stage id goes along with the price, so the prompt's receiver can tell which stage the
    // attempts are for.
    data->setObject(CCString::create(stage->id), DT_MessageEx::kStageKey);
    DT_MessageEx* request = DT_MessageEx::create();
    request->setType(kBuyTimesPrompt);
    request->setData(data);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_Task_MessageBox", request);
}

// ---- Extra stage row ----

TaskCellExLevelEx* TaskCellExLevelEx::create() {
    auto* row = new TaskCellExLevelEx();
    row->autorelease();
    return row;
}

void TaskCellExLevelEx::updateCell(CCObject* record) {
    auto* stage = dynamic_cast<TaskLevel*>(record);
    if (stage == nullptr) return;
    tasks::setVisible(m_pTaskNode, true);
    // Here the title is a direct child of the task node, unlike the stage row's name, which sits
    // inside the stage part.
    if (auto* title = taskChild<CCLabelTTF>(1)) title->setString(LangMgr::getInstance()->getText(295).c_str());
    TaskScene* scene = TaskManager::getInstance()->getSceneByKey(stage->groupID);
    // For an extra stage isBuyTimesBlocked is true as soon as the attempts are used up, whatever
    // the VIP level. The second half therefore comes down to attempts being left: 1 of 2 used is
    // live even at stamina 0, 2 of 2 is disabled.
    const bool enabled = isSceneAllThreeStar(scene) && (!isAttackBlocked(stage) || !isBuyTimesBlocked(stage));
    if (enabled) {
        setBtnImages({"bt_normal_005.png", "bt_down_005.png"});
    } else {
        setBtnImages({"bt_disable_005.png", "bt_disable_005.png"});
    }
    setBtnState(kStateExtra);
    if (!enabled) greyBtnState(kStateExtra);
}

void TaskCellExLevelEx::onButton(CCObject* record) {
    auto* stage = dynamic_cast<TaskLevel*>(record);
    if (stage == nullptr) return;
    // Same test as in updateCell, repeated because a disabled button still delivers its press.
    if (!isSceneAllThreeStar(TaskManager::getInstance()->getSceneByKey(stage->groupID))) {
        screenkit::refuse(219);
        return;
    }
    // Ends here without a purchase prompt, unlike the stage row.
    if (isUsedUp(stage)) {
        screenkit::refuse(242);
        return;
    }
    attackLevel(stage);
    // Posted even when attackLevel only offered the stamina purchase, as in the stage row.
    postFocus(stage);
}
