/*
 * Fills the details of an open stage row and runs its sweep button. updateCell stores the stage,
 * rebuilds its two awards, writes the texts and then calls refreshSweepBtn, which computes the
 * cool-down and chooses the button's caption and images. While a cool-down lasts, countDown ticks
 * once a second and hands back to refreshSweepBtn when it runs out. The countdown label's
 * visibility is shared state: a hidden label means that a new tick may be started. A press either
 * sends the sweep or, during the cool-down, offers to end it for a price.
 */
#include "Classes/ui/panel/task/TaskInfo.h"

#include <algorithm>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Countdown.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCMacros.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"

using namespace engine;

namespace {

// The tags the details read (their scene file's contract).
constexpr int kSlotHolderTag = 2;
// Tags 0 to 5 here belong to the children of a single award slot.
constexpr int kSlotFrameTag = 0;
constexpr int kSlotMenuTag = 1;
constexpr int kSlotCountTag = 2;
constexpr int kSlotStarMarkTag = 3;
constexpr int kSlotBadgeTag = 5;
// From here to the indicator, the tags are those of m_btnNode's children.
constexpr int kSweepMenuTag = 0;
constexpr int kCaptionNodeTag = 1;
constexpr int kCountdownTag = 2;
constexpr int kIndicatorTag = 3;
// These two are given to the nodes that refreshSweepBtn adds under the caption node.
constexpr int kCaptionImageTag = 0;
constexpr int kCaptionDigitsTag = 1;
// The digit family of the sweep count.
constexpr int kSweepDigitFont = 8;
// The caption node's place while the countdown shows beside it.
constexpr float kCountingCaptionX = -20;
// The companion badge sits this far in from the top left corner of its holder.
constexpr float kBadgeInset = 18;

// Purchase prompt type of ending the sweep cool-down.
constexpr int kCoolDownPrompt = 7;

// Works only inside a function with `name` and `node` in scope, as it uses both directly; the
// member's own spelling becomes part of the label passed on.
#define TASK_INFO_BIND(member, expected) \
    toolkit::bindMember(name, expected, #member " (Classes/ui/panel/task/TaskInfo)", node, member)

void setText(CCNode* parent, int tag, const char* parentMember, const std::string& text) {
    if (auto* label = screenkit::childByTag<CCLabelTTF>(parent, tag, parentMember)) label->setString(text.c_str());
}

// Gives null for a missing or empty menu and for a first child of another type, so callers need
// just one test.
CCMenuItemImage* firstItemOf(CCNode* menu) {
    CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    return items != nullptr && items->count() > 0 ? dynamic_cast<CCMenuItemImage*>(items->objectAtIndex(0)) : nullptr;
}

}  // namespace

TaskInfo* TaskInfo::create() {
    auto* info = new TaskInfo();
    if (!info->init()) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

TaskInfo::~TaskInfo() {
    toolkit::releaseMembers({m_useNode, m_awardNode, m_btnNode, m_titleLabel, m_levelData});
    releaseAwards();
}

// Also clears the pointers, so it can run before every refill and again in the destructor without
// releasing an award twice.
void TaskInfo::releaseAwards() {
    CC_SAFE_RELEASE_NULL(m_clearanceAward);
    CC_SAFE_RELEASE_NULL(m_rareAward);
}

// Stops the tick before the base class leaves, so no countdown runs while the details are off the
// scene.
void TaskInfo::onExit() {
    unschedule(schedule_selector(TaskInfo::countDown));
    m_counting = false;
    TableCell::onExit();
}

bool TaskInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Names meant for another target are left to that target.
    if (target != this) return false;
    return TASK_INFO_BIND(m_useNode, "useNode") || TASK_INFO_BIND(m_awardNode, "awardNode") ||
           TASK_INFO_BIND(m_btnNode, "btnNode") || TASK_INFO_BIND(m_titleLabel, "titleLabel");
}

SEL_MenuHandler TaskInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    const std::string selector(name);
    // The text has to match the selector name in the scene file letter for letter, odd spelling
    // included.
    if (selector == "callBakcBtn") return menu_selector(TaskInfo::callBakcBtn);
    if (selector == "onIcon") return menu_selector(TaskInfo::onIcon);
    return nullptr;
}

void TaskInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (CCNode* countdown = screenkit::childByTag<CCLabelTTF>(m_btnNode, kCountdownTag, "m_btnNode")) {
        // refreshSweepBtn starts the tick only if this label is hidden, so a label left visible
        // from the scene file would keep the countdown from starting.
        countdown->setVisible(false);
    }
}

void TaskInfo::setLevelData(TaskLevel* stage) {
    if (stage == m_levelData) return;
    // Retain comes before release, so that letting the old stage go cannot free the new one.
    CC_SAFE_RETAIN(stage);
    CC_SAFE_RELEASE(m_levelData);
    m_levelData = stage;
}

void TaskInfo::updateCell(CCObject* record) {
    auto* stage = dynamic_cast<TaskLevel*>(record);
    if (stage == nullptr) return;
    // Stored before anything is drawn: showAwardSlot reads the stage's stars from m_levelData, and
    // refreshSweepBtn does nothing without it.
    setLevelData(stage);
    releaseAwards();
    // Both awards belong to this object until releaseAwards; onIcon uses them later for the
    // information window.
    m_clearanceAward = GameHelper::createAwardV(stage->clearanceAwardString);
    m_rareAward = GameHelper::createAwardV(stage->rareAwardString);

    if (m_titleLabel != nullptr) m_titleLabel->setString(stage->description.c_str());
    setText(m_awardNode, 0, "m_awardNode", stage->expAward);
    setText(m_awardNode, 1, "m_awardNode", stage->coinAward);
    setText(m_useNode, 0, "m_useNode", stage->staminaCost);
    setText(m_useNode, 2, "m_useNode", stage->monsterNum);
    // A stage without a count yet shows "0/5" rather than "/5".
    const std::string attacks = stage->attackCountToday.empty() ? std::string("0") : stage->attackCountToday;
    setText(m_useNode, 1, "m_useNode", attacks + "/" + stage->dailyLimit);

    showAwards();
    refreshSweepBtn();
}

void TaskInfo::showAwards() {
    CCNode* slots = screenkit::childByTag<CCNode>(m_awardNode, kSlotHolderTag, "m_awardNode");
    if (slots == nullptr) return;
    // Inside the slot holder, child 0 is the clearance award and child 1 the rare one.
    showAwardSlot(slots->getChildByTag(0), m_clearanceAward);
    showAwardSlot(slots->getChildByTag(1), m_rareAward);
}

void TaskInfo::showAwardSlot(CCNode* slot, AwardV* award) {
    if (slot == nullptr) return;
    // No award, an empty id and the id "0" are treated alike: the slot is hidden and its old
    // contents stay unseen.
    if (award == nullptr || award->id.empty() || award->id == "0") {
        slot->setVisible(false);
        return;
    }
    screenkit::AwardSlot view;
    view.icon = firstItemOf(slot->getChildByTag(kSlotMenuTag));
    view.quality = dynamic_cast<CCSprite*>(slot->getChildByTag(kSlotFrameTag));
    view.fill(award);
    // The details show the bare count ("5"), not the award slots' "×5" of the other screens.
    if (auto* count = dynamic_cast<CCLabelTTF*>(slot->getChildByTag(kSlotCountTag))) {
        count->setString(award->count.c_str());
        count->setVisible(true);
    }

    if (CCNode* badges = slot->getChildByTag(kSlotBadgeTag)) {
        // Slots are refilled for other stages, so the old badge goes first, even if the new award
        // gets none.
        badges->removeAllChildren();
        if (award->isSoul) {
            if (CCSprite* badge = CCSprite::createWithSpriteFrameName("bg_080.png")) {
                const CCSize size = badge->getContentSize();
                const float height = badges->getContentSize().height;
                // The position is the badge's centre, measured from the holder's bottom left. A 40
                // x 40 badge in a holder 100 high lands at (20 + 18, 100 - 20 - 18) = (38, 62).
                badge->setPosition(CCPoint(size.width / 2 + kBadgeInset, height - size.height / 2 - kBadgeInset));
                badges->addChild(badge);
            }
        }
    }
    slot->setVisible(true);
    if (CCNode* mark = slot->getChildByTag(kSlotStarMarkTag)) mark->setVisible(m_levelData->star == "3");
}

// Can be called again at any time, also during a countdown: the cool-down is read anew from the
// clock, the caption is rebuilt, and a running tick goes on undisturbed.
void TaskInfo::refreshSweepBtn() {
    if (m_btnNode == nullptr || m_levelData == nullptr) return;
    TaskLevel* stage = m_levelData;
    // The button needs attempts left, at least one star and VIP 1; failing one of these hides the
    // whole node.
    const bool shown = stage->attackCountToday != stage->dailyLimit && tasks::number(stage->star) >= 1 &&
                       tasks::playerVip() >= 1;
    if (!shown) {
        m_btnNode->setVisible(false);
        return;
    }
    m_btnNode->setVisible(true);
    // Must run before m_coolDownTime is tested below, which would otherwise hold the value of an
    // earlier tick or stage.
    updateCoolDown();
    // Grey is the starting point; only a sweep count of at least 1 without a cool-down clears it.
    m_greyMark = true;
    CCNode* caption = screenkit::childByTag<CCNode>(m_btnNode, kCaptionNodeTag, "m_btnNode");
    auto* countdown = screenkit::childByTag<CCLabelTTF>(m_btnNode, kCountdownTag, "m_btnNode");
    CCNode* indicator = screenkit::childByTag<CCNode>(m_btnNode, kIndicatorTag, "m_btnNode");
    auto showCounting = [&](bool on) {
        if (countdown != nullptr) countdown->setVisible(on);
        if (indicator != nullptr) indicator->setVisible(on);
    };
    if (caption != nullptr) caption->removeAllChildren();
    const int64_t count = getSweepCount();
    if (count >= 1) {
        CCSprite* text = CCSprite::createWithSpriteFrameName("ft_normal_039.png");
        if (caption != nullptr && text != nullptr) caption->addChild(text, 0, kCaptionImageTag);
        CCNode* digits = GameHelper::createNumberNode(std::to_string(count), kSweepDigitFont, 0, false, 0);
        if (caption != nullptr && digits != nullptr) {
            const CCSize size = digits->getContentSize();
            // Shifts the number back by half its size so that it is centred on the caption's
            // origin, then raises it by 4: a 30 x 20 number goes to (-15, -6).
            digits->setPosition(CCPoint(-size.width / 2, -size.height / 2 + 4));
            caption->addChild(digits, 0, kCaptionDigitsTag);
        }
        if (m_coolDownTime > 0) {
            // A visible label means the tick is already running, so its text and schedule are left
            // alone.
            if (countdown != nullptr && !countdown->isVisible()) {
                countdown->setString(formatTime(m_coolDownTime - 1).c_str());
                // Scheduling again only renews the interval: one tick at a time.
                scheduleWithInterval(schedule_selector(TaskInfo::countDown), 1.0f);
                m_counting = true;
                showCounting(true);
                if (caption != nullptr) caption->setPositionX(kCountingCaptionX);
            }
            greySprite(text);
            // The number is a plain node with one sprite per glyph, so the glyphs are greyed one
            // by one.
            CCArray* glyphs = digits != nullptr ? digits->getChildren() : nullptr;
            for (unsigned int i = 0; glyphs != nullptr && i < glyphs->count(); ++i) {
                greySprite(dynamic_cast<CCSprite*>(glyphs->objectAtIndex(i)));
            }
        } else {
            m_greyMark = false;
            // A tick still scheduled at this point takes the time below 0 on its next call and
            // then unschedules itself.
            showCounting(false);
            if (caption != nullptr) caption->setPositionX(0);
        }
    } else {
        // Reached when nothing can be swept, for instance at stamina 0; the caption has no number
        // and the button stays grey.
        CCSprite* text = CCSprite::createWithSpriteFrameName("ft_normal_126.png");
        if (caption != nullptr && text != nullptr) caption->addChild(text);
        showCounting(false);
        if (caption != nullptr) caption->setPositionX(0);
    }

    CCMenuItemImage* sweep = firstItemOf(screenkit::childByTag<CCMenu>(m_btnNode, kSweepMenuTag, "m_btnNode"));
    if (sweep == nullptr) return;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Only the pictures change and the item stays pressable, because during the cool-down a press
    // on the grey button opens the purchase prompt.
    const char* normal = m_greyMark ? "bt_disable_020.png" : "bt_normal_020.png";
    const char* pressed = m_greyMark ? "bt_disable_020.png" : "bt_down_020.png";
    if (CCSpriteFrame* frame = frames->spriteFrameByName(normal)) sweep->setNormalSpriteFrame(frame);
    if (CCSpriteFrame* frame = frames->spriteFrameByName(pressed)) sweep->setSelectedSpriteFrame(frame);
}

// The smallest of the attempts left, the stamina and a cap of 5, or 10 from VIP 4. With 3 of 10
// attempts used and stamina 20, VIP 2 gets min(7, 20, 5) = 5 and VIP 4 gets min(7, 20, 10) = 7.
int64_t TaskInfo::getSweepCount() {
    if (m_levelData == nullptr) return 0;
    const int64_t left =
        engine::saturatingSub(tasks::number(m_levelData->dailyLimit), tasks::number(m_levelData->attackCountToday));
    const int64_t cap = tasks::playerVip() < 4 ? 5 : 10;
    return std::min({left, tasks::playerStamina(), cap});
}

void TaskInfo::updateCoolDown() {
    TaskManager* stages = TaskManager::getInstance();
    // Saturating, so extreme values stop at the limit instead of wrapping into a wrong end time.
    const int64_t end = engine::saturatingAdd(stages->getSweepCoolDownStart(), stages->getSweepCoolDown());
    const int64_t now = gameclock::now();
    // With a start of 1000 and a length of 300, the time 1120 leaves 180; from 1300 on the result
    // is 0.
    m_coolDownTime = now < end ? static_cast<float>(engine::saturatingSub(end, now)) : 0.0f;
}

void TaskInfo::countDown(float dt) {
    // Between refreshes the time is only counted down by dt; the clock is not read again until
    // refreshSweepBtn runs.
    m_coolDownTime -= dt;
    auto* countdown = dynamic_cast<CCLabelTTF*>(m_btnNode != nullptr ? m_btnNode->getChildByTag(kCountdownTag) : nullptr);
    // Exactly 0 is still shown for one more tick; the countdown ends below it.
    if (m_coolDownTime < 0) {
        unschedule(schedule_selector(TaskInfo::countDown));
        m_counting = false;
        // Hidden, so that a cool-down the clock still counts starts its own tick again.
        if (countdown != nullptr) countdown->setVisible(false);
        // Reads the clock again, so if the ticks ran ahead of it, the remaining time is shown and
        // counted from there.
        refreshSweepBtn();
        return;
    }
    if (countdown != nullptr) countdown->setString(formatTime(m_coolDownTime).c_str());
}

std::string TaskInfo::formatTime(float seconds) {
    // Fractions are cut off, not rounded: 59.9 seconds is shown as 59.
    return screenkit::Countdown::format(engine::truncToInt64(seconds), screenkit::Countdown::Form::Clock);
}

// Below one hour, each started group of three full minutes costs 1: 630 seconds are 10 minutes,
// and (10 + 2) / 3 gives 4. Seconds beyond the full minutes add nothing, so 125 seconds cost 1.
int TaskInfo::coolDownPrice(float seconds) {
    const int64_t whole = seconds > 0 ? engine::truncToInt64(seconds) : 0;
    const int64_t minutes = whole / 60 % 60;
    int price = static_cast<int>((minutes + 2) / 3);
    // Less than a full minute would come out as 0, so 45 seconds are raised to 1.
    if (price == 0 && whole % 60 > 0) price = 1;
    return price;
}

// Stamina is checked first, so a player without any is sent to the stamina purchase even during a
// cool-down. After that, no remaining cool-down means the sweep is sent, and otherwise VIP 2 is
// needed to be offered its end.
void TaskInfo::callBakcBtn(CCObject*) {
    if (m_levelData == nullptr) return;
    if (tasks::playerStamina() < 1) {
        tasks::post("UIBuyStamina");
        return;
    }
    if (m_coolDownTime <= 0) {
        screenkit::Command("SweepLevel").id(m_levelData->id).send();
        return;
    }
    if (!screenkit::Gate().vipAtLeast(2)) {
        screenkit::refuse(312);
        return;
    }
    CCDictionary* data = CCDictionary::create();
    // Priced from the time left at the press, so waiting longer before pressing can lower the
    // price.
    data->setObject(CCInteger::create(coolDownPrice(m_coolDownTime)), DT_MessageEx::kPriceKey);
    data->setObject(CCString::create(m_levelData->id), DT_MessageEx::kStageKey);
    DT_MessageEx* request = DT_MessageEx::create();
    request->setType(kCoolDownPrompt);
    request->setData(data);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_Task_MessageBox", request);
}

void TaskInfo::onIcon(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    // These are the tags of the pressed items, 1 and 2, and not those of the slots, which are 0
    // and 1.
    AwardV* award = item->getTag() == 1 ? m_clearanceAward : item->getTag() == 2 ? m_rareAward : nullptr;
    // A slot without an award is hidden, but its item may still be pressed from a script.
    if (award == nullptr) return;
    GameHelper::showTemplateInfo(award->type, award->id, 2);
}
