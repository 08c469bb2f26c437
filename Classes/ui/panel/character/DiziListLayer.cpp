/*
 * Lays out a row of tappable frames for the line-up positions, fills them with heads or blinking
 * pluses, and turns taps into a selection or a screen change. init fixes the number of items from
 * the player's level and gives each one its index as tag, and that index is the key everywhere
 * else. refreshHeads has to run after creation and after a line-up change, because it also sets
 * the member count by which onItemClick tells a member from an empty position. openArrangement
 * comes last in a tap, since it takes the strip's own parent off the scene.
 */
#include "Classes/ui/panel/character/DiziListLayer.h"

#include <string>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/character/LineupModel.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

namespace {

// Items for `open` positions: the positions, the locked one below the top, the button.
int itemCountFor(int open) { return open < 8 ? open + 2 : 9; }

// Fades in and out for ever.
void blink(CCNode* node) {
    // One cycle takes two seconds, one in and one out; the null ends the variable argument list.
    node->runAction(CCRepeatForever::create(
        static_cast<CCActionInterval*>(CCSequence::create(CCFadeIn::create(1), CCFadeOut::create(1), nullptr))));
}

}  // namespace

// Until autorelease the strip has a single plain owner, so a failed init is answered with delete;
// the destructor copes with a half-built strip.
DiziListLayer* DiziListLayer::create() {
    auto* strip = new DiziListLayer();
    if (!strip->init()) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

DiziListLayer::~DiziListLayer() {
    CCLog("DiziListLayer进入析构");
    // The array is null when the base init failed before it was made.
    if (m_pItems != nullptr) m_pItems->release();
}

bool DiziListLayer::init() {
    if (!CCLayer::init()) return false;
    m_pItems = CCArray::create();
    // create returns an autoreleased array, so without this retain it would be gone after the
    // frame.
    m_pItems->retain();
    m_pScrollView = extension::CCScrollView::createEmpty();
    if (m_pScrollView == nullptr) return false;
    m_pScrollView->setPosition(CCPoint(70, -kItemHeight / 2));
    m_pScrollView->setAnchorPoint(CCPoint(0, 0));
    // A provisional size; the real one is set after the loop, when the item count has been used.
    m_pScrollView->setContentSize(CCSize(1070, 640));
    // With items 115 apart, a width of 550 shows four whole items and part of a fifth.
    m_pScrollView->setViewSize(CCSize(550, 150));
    const float rx = 70;
    m_nOpenCount = GameHelper::getOpenPositionCount(lineup::playerLevel());
    // With 5 open positions there are 7 items: 0 to 4 are positions, 5 is the lock and 6 the
    // button. With 8 open there is no lock, so 9 items: 0 to 7 and the button at 8.
    const int count = itemCountFor(m_nOpenCount);
    CCArray* members = lineup::members();
    const CCSize screen = SmartRes::getInstance()->getScreenSize();
    for (int j = 0; j < count; ++j) {
        // Positions past the last member, or a missing line-up, give a null member and so the
        // plain frame.
        NPC* member = members != nullptr && static_cast<unsigned>(j) < members->count()
                          ? dynamic_cast<NPC*>(members->objectAtIndex(static_cast<unsigned>(j)))
                          : nullptr;
        const std::string frame = member != nullptr ? GameHelper::getQualityBg20(member->quality) : "bg_020.png";
        extool::CCSpriteEx* item = extool::CCSpriteEx::create();
        if (item == nullptr) return false;
        item->setCallBack(this, menu_selector(DiziListLayer::onItemClick), false);
        // The tag is the only thing onItemClick reads from the tapped item, so it must equal the
        // index in m_pItems.
        item->setTag(j);
        item->setPosition(CCPoint(static_cast<float>(kItemWidth * j + 5), 8));
        // Scrolled items get a rectangle that starts at x 70, where the scroll view starts too;
        // the button resets this to 0 because it sits left of the view.
        CCRect valid(rx, 0, screen.width, screen.height);
        // The button goes on the strip itself and not into the scroll view, so it stays put while
        // the heads move.
        if (j == count - 1) {
            screenkit::setFrameFirstOf(item, {std::string("bt_zhenrong_normal002.png")});
            item->setPosition(CCPoint(35, 0));
            item->setPriority(kButtonPriority);
            valid.origin.x = 0;
            addChild(item);
        } else if (m_nOpenCount < 8 && j == count - 2) {
            screenkit::setFrameFirstOf(item, {std::string("bg_054.png")});
            item->setScale(0.8f);
            m_pScrollView->addChild(item);
            addLockLabel(item);
        } else {
            screenkit::setFrameFirstOf(item, {frame});
            item->setScale(0.8f);
            m_pScrollView->addChild(item);
        }
        item->setValidRect(valid);
        // The strip starts with item 0 marked as selected.
        if (j == 0) GameHelper::addShadowBg(item);
        // The button is stored as well, so getItemCount is one more than the number of items
        // inside the scroll view.
        m_pItems->addObject(item);
    }
    m_pScrollView->setDirection(0);
    // For 7 items this is 115 * 7 + 10 = 815 wide.
    m_pScrollView->setContentSize(CCSize(static_cast<float>(kItemWidth * count + 10), kItemHeight));
    m_pScrollView->setTouchPriority(kScrollPriority);
    addChild(m_pScrollView, 10);
    return true;
}

void DiziListLayer::onExit() { CCLayer::onExit(); }

// Puts the lock picture in the middle of the item and the level text under it. The picture carries
// kContentTag like a head or plus, but the loop over empty positions in refreshHeads stops before
// this item and leaves it alone.
void DiziListLayer::addLockLabel(CCSprite* item) {
    CCSprite* lock = nullptr;
    if (CCSpriteFrame* frame = screenkit::firstFrameOf({std::string("bg_056.png")})) {
        lock = CCSprite::createWithSpriteFrame(frame);
        lock->setPosition(CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
        lock->setScale(1.25f);
        item->addChild(lock, 0, kContentTag);
    }
    const std::string text =
        std::to_string(GameHelper::getNextPositionLevel(lineup::playerLevel())) + LangMgr::getInstance()->getText(59);
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), "Heltical-Bold", 22);
    label->setColor(ccc3(255, 255, 255));
    label->enableStroke(ccc3(33, 33, 33), 2);
    // Without the lock picture the height counts as 0, and the text moves up to just below the
    // middle.
    const float lockHeight = lock != nullptr ? lock->getContentSize().height : 0;
    // With an item 100 high, a lock of 40 and a text of 26, the text is centred at 50 - 20 - 13 +
    // 3 = 20.
    label->setPosition(CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2 - lockHeight / 2 -
                                                                      label->getContentSize().height / 2 + 3));
    item->addChild(label);
}

int DiziListLayer::getItemCount() const { return m_pItems != nullptr ? static_cast<int>(m_pItems->count()) : 0; }

CCSprite* DiziListLayer::itemAt(int index) const {
    // Rejecting a negative index first keeps the cast to unsigned below from turning it into a
    // huge one.
    if (index < 0 || index >= getItemCount()) return nullptr;
    return dynamic_cast<CCSprite*>(m_pItems->objectAtIndex(static_cast<unsigned>(index)));
}

// Works in two passes: items below the member count get a head, the rest of the open positions get
// a plus. Until the first call the member count is 0, so a tap on any open position is taken as a
// tap on an empty one.
void DiziListLayer::refreshHeads() {
    CCArray* members = lineup::members();
    m_nMemberCount = members != nullptr ? static_cast<int>(members->count()) : 0;
    const int count = getItemCount();
    for (int i = 0; i < m_nMemberCount && i < count; ++i) {
        CCSprite* item = itemAt(i);
        auto* npc = dynamic_cast<NPC*>(members->objectAtIndex(static_cast<unsigned>(i)));
        if (item == nullptr || npc == nullptr) continue;
        // The old content goes first, so repeated refreshes don't stack heads or pluses on one
        // item.
        item->removeChildByTag(kContentTag);
        CCSpriteFrame* frame = screenkit::firstFrameOf(
            {GameHelper::getCharacterImage(3, npc->code, "image/element/character/renwu/"), std::string("friend001_b.png")});
        if (frame == nullptr) continue;
        CCSprite* head = CCSprite::createWithSpriteFrame(frame);
        if (CCSpriteFrame* ring = screenkit::firstFrameOf({std::string("bg_026.png")})) {
            CCSprite* border = CCSprite::createWithSpriteFrame(ring);
            border->setPosition(CCPoint(head->getContentSize().width / 2, head->getContentSize().height / 2));
            // The ring is a child of the head, so removing the head by its tag takes the ring
            // along.
            head->addChild(border);
        }
        head->setPosition(CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
        item->addChild(head, 1, kContentTag);
    }
    // Leaves out the button and, below 8 open positions, the lock. For 5 open, 7 - 1 - 1 = 5, so
    // the pluses end at item 4; for 8 open, 9 - 1 = 8, so they end at item 7.
    const int emptyEnd = count - 1 - (m_nOpenCount != 8 ? 1 : 0);
    for (int j = m_nMemberCount; j < emptyEnd; ++j) {
        CCSprite* item = itemAt(j);
        if (item == nullptr) continue;
        item->removeChildByTag(kContentTag);
        CCSpriteFrame* frame = screenkit::firstFrameOf({std::string("bg_085.png")});
        if (frame == nullptr) continue;
        CCSprite* plus = CCSprite::createWithSpriteFrame(frame);
        plus->setPosition(CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
        item->addChild(plus, 1, kContentTag);
        blink(plus);
    }
}

void DiziListLayer::selectItem(int index) {
    if (auto* item = dynamic_cast<extool::CCSpriteEx*>(itemAt(index))) GameHelper::addShadowBg(item);
}

void DiziListLayer::markItem(int index) {
    if (CCSprite* item = itemAt(index)) GameHelper::addShadowBg(item);
}

void DiziListLayer::scrollToItem(int index) {
    CCLog("滑动下标＝＝＝%d", index);
    markItem(index);
    // The first three items leave the offset as it is. Index 5 gives -115 * 2 = -230, which moves
    // item 5 from x 580 to 350, the fourth place; index 3 gives 0.
    if (index > 2 && m_pScrollView != nullptr) {
        m_pScrollView->setContentOffsetInDuration(CCPoint(static_cast<float>(-kItemWidth * (index - 3)), 0), 0.2f);
    }
}

void DiziListLayer::onItemClick(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    const int c = item->getTag();
    const int level = lineup::playerLevel();
    const int open = GameHelper::getOpenPositionCount(level);
    const int count = itemCountFor(open);
    // The last two indices are tested before the member count, since they are not positions.
    if (c == count - 1) {
        openArrangement(2);
        return;
    }
    if (open != 8 && c == count - 2) {
        const std::string text = std::to_string(GameHelper::getNextPositionLevel(level)) + "级可解锁";
        MessageBoxManager::getInstance()->toast(text.c_str());
        return;
    }
    if (c < m_nMemberCount) {
        CCNode* top = getParent();
        auto* owner = dynamic_cast<CCPanel*>(top != nullptr ? top->getParent() : nullptr);
        // Under any other parent the tap only moves the shadow: neither the sub-page nor a panel
        // is touched.
        if (owner != nullptr && owner->getPanelType() == PanelType_RenWu) {
            GameInfo::getInstance()->setRenwuSubPage(std::to_string(c));
            owner->updateDiziInfo(c);
        }
        markItem(c);
        return;
    }
    // The index of the empty position is stored before the switch, while this screen is still the
    // current one.
    GameInfo::getInstance()->setRenwuSubPage(std::to_string(c));
    openArrangement(1);
}

// The parent is read before the switch, because the switch may detach this strip or its parent.
void DiziListLayer::openArrangement(int mode) {
    CCNode* top = getParent();
    // The switch replaces the line-up screen; the kit keeps this strip and that screen alive
    // until the frame ends, so the steps below touch no freed node.
    CCPanel* shown = screenkit::changePanel(PanelType_Team, this);
    // Removes the old screen only if the switch has not already done so.
    if (top != nullptr && top->getParent() != nullptr) top->removeFromParent();
    // The mode is set on the new screen and skipped when the switch gave none or one of another
    // class.
    if (auto* team = dynamic_cast<TeamPanel*>(shown)) team->setMode(mode);
}
