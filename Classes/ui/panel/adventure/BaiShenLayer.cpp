/*
 * Shows whether worship is possible, how many days are left and which awards it can give, and
 * sends the worship request. Entry sends GetFenbaoStatus; the UIGetFenbaoStatus notification then
 * runs onFenbaoStatus, which reveals the page, redraws the button and counter from GameInfo and
 * keeps the award array. Taps work on that kept state: onMobai reads the GameInfo flag again, and
 * onIcon turns the tag of the tapped slot into an index into the array. Slot tags and array order
 * therefore have to stay in step.
 */
#include "Classes/ui/panel/adventure/BaiShenLayer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

namespace {

constexpr int kTopNodeTag = 995;
constexpr int kLowerNodeTag = 996;
constexpr float kLowerNodeRise = 570;
constexpr int kCounterFont = 1;
constexpr int kNotPossibleToast = 396;
constexpr const char* kCaptionFrame = "ft_qiyu_normal003.png";
constexpr const char* kCanFrame = "ft_qiyu_004.png";
constexpr const char* kCannotFrame = "ft_qiyu_005.png";

}  // namespace

BaiShenLayer* BaiShenLayer::create() { return panelCreate<BaiShenLayer>(); }

BaiShenLayer::BaiShenLayer() : AdventurePage(kPageKind, -512) {}

BaiShenLayer::~BaiShenLayer() {
    CCLog("BaiShenLayer进入西沟");
    // The nodes bound from the scene file are released together; the award array has its own
    // release because onFenbaoStatus retains it, and it is null if no status brought an array.
    toolkit::releaseMembers({m_btnNode, m_awardNode, m_pBg});
    if (m_awards != nullptr) m_awards->release();
}

bool BaiShenLayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    // The base class gets the name first, and a name it accepts is not looked up among the members
    // below.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "btnNode", "btnNode", node, m_btnNode) ||
           bindMember(name, "awardNode", "awardNode", node, m_awardNode) ||
           bindMember(name, "m_pBg", "m_pBg", node, m_pBg);
}

engine::SEL_MenuHandler BaiShenLayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                    const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // These strings have to match the selector names in the scene file; an unknown name resolves
    // to null.
    if (std::strcmp(name, "onMobai") == 0) return menu_selector(BaiShenLayer::onMobai);
    if (std::strcmp(name, "onIcon") == 0) return menu_selector(BaiShenLayer::onIcon);
    return nullptr;
}

void BaiShenLayer::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    if (engine::CCNode* top = getChildByTag(kTopNodeTag)) {
        // Shifts the page by half of what the screen centre lies above 480, cut to whole points: a
        // centre at 568 gives 44 and puts the lower node at 614, while a centre at 480 gives 0 and
        // 570.
        const float y = std::trunc((SmartRes::getInstance()->getCenter().y - 480) / 2);
        top->setPositionY(y);
        if (engine::CCNode* lower = getChildByTag(kLowerNodeTag)) lower->setPositionY(y + kLowerNodeRise);
    }
    setVisible(false);
}

void BaiShenLayer::queryOnEnter() { screenkit::Command("GetFenbaoStatus").send(true); }

void BaiShenLayer::addObservers() {
    observe("UIGetFenbaoStatus", callfuncO_selector(BaiShenLayer::onFenbaoStatus));
}

engine::CCMenuItemImage* BaiShenLayer::worshipButton() const {
    auto* menu = m_btnNode != nullptr ? dynamic_cast<engine::CCMenu*>(m_btnNode->getChildByTag(0)) : nullptr;
    engine::CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    if (items == nullptr || items->count() == 0) return nullptr;
    return dynamic_cast<engine::CCMenuItemImage*>(items->objectAtIndex(0));
}

engine::CCLabelTTF* BaiShenLayer::counterLabel() const {
    engine::CCNode* holder = m_awardNode != nullptr ? m_awardNode->getChildByTag(0) : nullptr;
    return holder != nullptr ? dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(0)) : nullptr;
}

// Slots are tagged by position from 0, so the tag is also the index of the award the slot shows.
engine::CCNode* BaiShenLayer::slot(int position) const {
    engine::CCNode* holder = m_awardNode != nullptr ? m_awardNode->getChildByTag(1) : nullptr;
    return holder != nullptr ? holder->getChildByTag(position) : nullptr;
}

// Counts up from tag 0 and stops at the first missing one, so slots tagged 0, 1 and 3 count as
// two. New slots in the scene file need consecutive tags.
int BaiShenLayer::slotCount() const {
    int count = 0;
    while (slot(count) != nullptr) ++count;
    return count;
}

void BaiShenLayer::onFenbaoStatus(engine::CCObject* object) {
    setVisible(true);
    const GameInfo* info = GameInfo::getInstance();
    const bool can = info->canfenbao;
    if (m_pBg != nullptr) m_pBg->setVisible(!can);
    updateButton(can);
    // An object that is not an array becomes null here: the button and counter are still updated,
    // but no slot is redrawn and onIcon finds no award to show.
    auto* awards = dynamic_cast<engine::CCArray*>(object);
    // The new array is retained before the old one is released, so being handed the array already
    // held cannot destroy it in between.
    if (awards != nullptr) awards->retain();
    if (m_awards != nullptr) m_awards->release();
    m_awards = awards;
    // With 30 total days and 12 accumulated the counter shows 18. Widening before the subtraction
    // keeps it in 64 bits.
    const long long left = static_cast<long long>(info->totaldays) - info->accdays;
    screenkit::setDigits(counterLabel(), std::to_string(left), kCounterFont);
    if (m_awards == nullptr) return;
    const int slots = slotCount();
    const int count = static_cast<int>(m_awards->count());
    // The scene file decides how many awards can show; a longer list shows its first ones.
    if (count > slots) CCLog("BaiShenLayer: %d awards for %d slots, the rest not shown", count, slots);
    for (int i = 0; i < count && i < slots; ++i) {
        showAwardSlot(slot(i), dynamic_cast<AwardData*>(m_awards->objectAtIndex(static_cast<unsigned>(i))));
    }
}

// The children of m_btnNode are found by tag: 0 is the menu with the button, 1 a node shown while
// worship is not possible, 2 the caption and 3 the status sprite, whose frame depends on the flag.
void BaiShenLayer::updateButton(bool can) {
    auto* caption = m_btnNode != nullptr ? dynamic_cast<engine::CCSprite*>(m_btnNode->getChildByTag(2)) : nullptr;
    screenkit::setFrameFirstOf(caption, {kCaptionFrame});
    screenkit::setActionable(worshipButton(), caption, can, screenkit::ButtonLook::numbered("010"));
    auto* status = m_btnNode != nullptr ? dynamic_cast<engine::CCSprite*>(m_btnNode->getChildByTag(3)) : nullptr;
    screenkit::setFrameFirstOf(status, {can ? kCanFrame : kCannotFrame});
    if (engine::CCNode* notPossible = m_btnNode != nullptr ? m_btnNode->getChildByTag(1) : nullptr)
        notPossible->setVisible(!can);
}

void BaiShenLayer::showAwardSlot(engine::CCNode* slot, AwardData* award) {
    // An array element that is not an AwardData arrives here as null and leaves its slot
    // untouched.
    if (slot == nullptr || award == nullptr) return;
    slot->setVisible(true);
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(slot->getChildByTag(0)),
                               {GameHelper::getQualityBgFromString(award->quality)});
    // The icon of the award's code, or the plain item icon when the sheets lack it.
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(slot->getChildByTag(1)),
                               {award->code + "_b.png", "item025_b.png"});
    if (auto* name = dynamic_cast<engine::CCLabelTTF*>(slot->getChildByTag(4))) name->setString(award->name.c_str());
}

void BaiShenLayer::onMobai(engine::CCObject*) {
    if (isTapRejected()) return;
    // The flag is read at the moment of the tap, not taken from the last drawing. Sending the
    // request changes nothing on the page; the next UIGetFenbaoStatus does that.
    if (GameInfo::getInstance()->canfenbao) {
        screenkit::Command("TryFenbao").send();
        return;
    }
    screenkit::refuse(kNotPossibleToast);
}

void BaiShenLayer::onIcon(engine::CCObject* sender) {
    if (isTapRejected()) return;
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    // The sender is the menu item, so its slot is two parents up: item, menu, slot.
    engine::CCNode* menu = item != nullptr ? item->getParent() : nullptr;
    engine::CCNode* slotNode = menu != nullptr ? menu->getParent() : nullptr;
    if (slotNode == nullptr) return;
    const int position = slotNode->getTag();
    CCLog("预览物品详细信息，点击了第%d个物品", position + 1);
    // Slots can outnumber the awards, and there is no array before the first status, so the tag is
    // checked before it is used as an index. Tag 2 is logged as item 3 and reads element 2.
    if (m_awards == nullptr || position < 0 || position >= static_cast<int>(m_awards->count())) return;
    auto* award = dynamic_cast<AwardData*>(m_awards->objectAtIndex(static_cast<unsigned>(position)));
    if (award != nullptr) GameHelper::showTemplateInfo(award->type, award->id, 2);
}
