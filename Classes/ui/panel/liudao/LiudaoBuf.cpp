/*
 * Draws the level run's two buff pages from the figures LiudaoManager holds and turns a press on
 * them into one posted number. The helpers in namespace liudao come first: they map boxes, buff
 * types and tiers to each other and write labels, and LiudaoLayer uses showNumber() too. Both
 * pages reach their labels and buttons by child tag under the few nodes the scene file binds, so
 * the tags in the scene and the loops here must agree. Neither page changes the manager: a choice
 * leaves through postChoice(), and LiudaoLayer::onChooseBuff() turns it into a command.
 */
#include "Classes/ui/panel/liudao/LiudaoBuf.h"

#include <cstring>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCControlButton.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

// Expands to two arguments of bindMember(), the scene name and one joined string such as
// "Classes/ui/panel/liudao/LiudaoBuf m_infoNode"; the trailing space inside the literal separates
// path and field.
#define START_BUF_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiudaoBuf " field
#define PLAY_BUF_MEMBER(name, field) name, "Classes/ui/panel/liudao/LiudaoBuf " field

namespace liudao {

namespace {

// Price colours in fillBuffButton(): the warm one when the remaining stars cover the tier, the
// grey one when they do not.
constexpr engine::ccColor3B kAffordable{255, 233, 155};
constexpr engine::ccColor3B kTooDear{207, 207, 207};

}  // namespace

// Takes any tag: onStartBuf() passes the parent's tag unchecked and relies on the -1 to refuse a
// node that is no box.
int startBuffTypeOfBox(int box) {
    // The boxes show hit points first; the protocol counts attack first.
    static const int kTypes[4] = {2, 0, 1, 3};
    return box >= 0 && box < 4 ? kTypes[box] : -1;
}

// Indexed by buff type, not by box, so the file numbers do not run in step: type 0 gives 002 and
// type 2 gives 001.
const char* buffImage(int buffType) {
    static const char* const kImages[4] = {"ft_liudao_002.png", "ft_liudao_003.png", "ft_liudao_001.png",
                                           "ft_liudao_004.png"};
    return buffType >= 0 && buffType < 4 ? kImages[buffType] : "";
}

// An unknown tier costs 0, which would pass a star check, so a caller has to check the tier first,
// as onPlayBuf() does; fillBuffButton() only gets 0 to 2.
int buffCost(int tier) {
    static const int kCosts[3] = {3, 15, 30};
    return tier >= 0 && tier < 3 ? kCosts[tier] : 0;
}

// The -1 falls outside the types 0 to 3, so the check that refuses an unknown type from the
// manager refuses a wrong tier as well.
int offeredBuff(int tier) {
    const LiudaoManager* run = LiudaoManager::getInstance();
    switch (tier) {
        case 0: return run->three;
        case 1: return run->fifteen;
        case 2: return run->thirty;
        default: return -1;
    }
}

std::string percent(int value) { return std::to_string(value) + "%"; }

// Accepts null so that the result of a childByTag() lookup can be passed straight in.
void showNumber(CCLabelTTF* label, int value) {
    if (label != nullptr) label->setString(std::to_string(value).c_str());
}

// The values stand in box order, the same order startBuffTypeOfBox() reads, and not in buff type
// order: box 0 shows buffhp, although hit points are type 2.
void showPlus(CCNode* plusNode, const char* member) {
    const LiudaoManager* run = LiudaoManager::getInstance();
    const int values[4] = {run->buffhp, run->buffattack, run->buffdefense, run->buffmagic};
    for (int box = 0; box < 4; ++box) {
        CCNode* holder = screenkit::childByTag<CCNode>(plusNode, box, member);
        CCLabelTTF* label = screenkit::childByTag<CCLabelTTF>(holder, 0, member);
        if (label != nullptr) label->setString(percent(values[box]).c_str());
    }
}

void showFrame(engine::CCSprite* sprite, const std::string& name) {
    if (sprite == nullptr) return;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    if (frame == nullptr) {
        CCLog("liudao: no frame %s", name.c_str());
        return;
    }
    sprite->initWithSpriteFrame(frame);
}

// The number travels as a CCString because LiudaoLayer::onChooseBuff() drops any other object. The
// notice does not say which page posted it: 2 means hit points from the start page but the 30-star
// offer from the play page.
void postChoice(int number) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UI_LIUDAO_CHOICEBUF", engine::CCString::create(std::to_string(number)));
}

}  // namespace liudao

// ---- LiudaoStartBuf ----

LiudaoStartBuf* LiudaoStartBuf::create() { return panelCreate<LiudaoStartBuf>(); }

// Must list the same members that onAssignCCBMemberVariable() binds; a new bound node has to be
// added in both places.
LiudaoStartBuf::~LiudaoStartBuf() { toolkit::releaseMembers({m_infoNode, m_btnNode}); }

// The || chain stops at the first name that matches. False tells the reader that this page does
// not claim the name.
bool LiudaoStartBuf::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, START_BUF_MEMBER("infoNode", "m_infoNode"), node, m_infoNode) ||
           toolkit::bindMember(name, START_BUF_MEMBER("btnNode", "m_btnNode"), node, m_btnNode);
}

// The start page's buttons are control buttons, so they resolve here; the play page uses menu
// items, which go through the menu resolver instead.
engine::extension::SEL_CCControlHandler LiudaoStartBuf::onResolveCCBCCControlSelector(CCObject* target,
                                                                                     const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onStartBuf") == 0) return cccontrol_selector(LiudaoStartBuf::onStartBuf);
    return nullptr;
}

// Filling waits for this call because fill() needs m_infoNode and m_btnNode bound. A later change
// in the manager does not reach the labels unless fill() runs again.
void LiudaoStartBuf::onNodeLoaded(CCNode* node, engine::CCNodeLoader* loader) {
    LiudaoAutoNode::onNodeLoaded(node, loader);
    fill();
}

// The same inherited percentage goes on the info label and on all four boxes, since the player has
// yet to decide which kind receives it.
void LiudaoStartBuf::fill() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    const std::string inherited = liudao::percent(run->inheritedbuff);
    liudao::showNumber(screenkit::childByTag<CCLabelTTF>(m_infoNode, 0, "m_infoNode"), run->yesterdaystars);
    if (CCLabelTTF* label = screenkit::childByTag<CCLabelTTF>(m_infoNode, 1, "m_infoNode")) {
        label->setString(inherited.c_str());
    }
    for (int box = 0; box < 4; ++box) {
        CCNode* holder = screenkit::childByTag<CCNode>(m_btnNode, box, "m_btnNode");
        if (CCLabelTTF* label = screenkit::childByTag<CCLabelTTF>(holder, 2, "m_btnNode box")) {
            label->setString(inherited.c_str());
        }
        if (auto* button = screenkit::childByTag<engine::extension::CCControlButton>(holder, 0, "m_btnNode box")) {
            // A smaller priority number is asked for a touch earlier, so without this the nodes in
            // front could take the press.
            button->setTouchPriority(liudao::kButtonPriority);
        }
    }
}

// Each box's button carries tag 0 within its box, so the button's own tag cannot tell the boxes
// apart. A press in box 1 reads the parent's tag 1 and posts type 0, attack.
void LiudaoStartBuf::onStartBuf(CCObject* sender, int) {
    auto* button = dynamic_cast<CCNode*>(sender);
    CCNode* box = button != nullptr ? button->getParent() : nullptr;
    const int type = box != nullptr ? liudao::startBuffTypeOfBox(box->getTag()) : -1;
    if (type < 0) {
        CCLog("liudao: a start-buff button outside the four boxes chooses nothing");
        return;
    }
    liudao::postChoice(type);
}

// ---- LiudaoPlayBuf ----

LiudaoPlayBuf* LiudaoPlayBuf::create() { return panelCreate<LiudaoPlayBuf>(); }

LiudaoPlayBuf::~LiudaoPlayBuf() { toolkit::releaseMembers({m_infoNode, m_btnNode, m_plusNode}); }

bool LiudaoPlayBuf::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(name, PLAY_BUF_MEMBER("infoNode", "m_infoNode"), node, m_infoNode) ||
           toolkit::bindMember(name, PLAY_BUF_MEMBER("btnNode", "m_btnNode"), node, m_btnNode) ||
           toolkit::bindMember(name, PLAY_BUF_MEMBER("plusNode", "m_plusNode"), node, m_plusNode);
}

engine::SEL_MenuHandler LiudaoPlayBuf::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onPlayBuf") == 0) return menu_selector(LiudaoPlayBuf::onPlayBuf);
    return nullptr;
}

// LiudaoLayer::showLayer() takes the page off and adds it again, which runs this each time and so
// picks up the manager's latest stars and offers.
void LiudaoPlayBuf::onEnter() {
    LiudaoAutoNode::onEnter();
    showInfo();
    for (int tier = 0; tier < 3; ++tier) fillBuffButton(tier);
    liudao::showPlus(m_plusNode, "m_plusNode");
}

void LiudaoPlayBuf::showInfo() {
    const LiudaoManager* run = LiudaoManager::getInstance();
    // The position in this array is the label's tag: 0 the layer, 1 all stars, 2 the stars left to
    // spend.
    const int values[3] = {run->levelIndex, run->allstars, run->remainingstars};
    for (int tag = 0; tag < 3; ++tag) {
        liudao::showNumber(screenkit::childByTag<CCLabelTTF>(m_infoNode, tag, "m_infoNode"), values[tag]);
    }
}

// The picture is set before the button is looked up, so an offer whose menu or item is missing
// still shows its kind.
void LiudaoPlayBuf::fillBuffButton(int tier) {
    CCNode* offer = screenkit::childByTag<CCNode>(m_btnNode, tier, "m_btnNode");
    if (offer == nullptr) return;
    const int buffType = liudao::offeredBuff(tier);
    CCNode* imageHolder = screenkit::childByTag<CCNode>(offer, 0, "m_btnNode offer");
    if (auto* image = screenkit::childByTag<engine::CCSprite>(imageHolder, 1, "m_btnNode offer image")) {
        engine::CCSpriteFrame* frame =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(liudao::buffImage(buffType));
        // A buff kind the page does not know has no picture: the offer shows none.
        if (frame != nullptr) image->initWithSpriteFrame(frame);
        // Set in both cases because the page is reused: a picture hidden for an unknown type has
        // to come back when the next offer is a known one.
        image->setVisible(frame != nullptr);
        if (frame == nullptr) CCLog("liudao: the offer of tier %d names buff type %d, which has no image", tier, buffType);
    }
    CCNode* buttonHolder = screenkit::childByTag<CCNode>(offer, 1, "m_btnNode offer");
    auto* menu = screenkit::childByTag<engine::CCMenu>(buttonHolder, 0, "m_btnNode offer button");
    auto* price = screenkit::childByTag<CCLabelTTF>(buttonHolder, 1, "m_btnNode offer button");
    if (menu == nullptr) return;
    // The menu, not its item, receives the touches, so the priority belongs here.
    menu->setTouchPriority(liudao::kButtonPriority);
    engine::CCArray* items = menu->getChildren();
    auto* item = items != nullptr && items->count() > 0 ? dynamic_cast<engine::CCMenuItemImage*>(items->objectAtIndex(0))
                                                         : nullptr;
    if (item == nullptr) return;
    // Having exactly the price is enough: with 15 stars the tiers 0 and 1 can be paid and tier 2
    // is grey. onPlayBuf() makes the same comparison, and the two must stay alike.
    const bool affordable = LiudaoManager::getInstance()->remainingstars >= liudao::buffCost(tier);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    if (price != nullptr) price->setColor(affordable ? liudao::kAffordable : liudao::kTooDear);
    // An unpayable offer uses the disabled picture for both states, so it does not appear to go
    // down when pressed.
    engine::CCSpriteFrame* normal = frames->spriteFrameByName(affordable ? "bt_normal_005.png" : "bt_disable_005.png");
    engine::CCSpriteFrame* pressed = frames->spriteFrameByName(affordable ? "bt_down_005.png" : "bt_disable_005.png");
    if (normal != nullptr) item->setNormalSpriteFrame(normal);
    if (pressed != nullptr) item->setSelectedSpriteFrame(pressed);
    // The item stays enabled: a press on an offer the player cannot pay explains why.
    item->setTag(tier);
}

void LiudaoPlayBuf::onPlayBuf(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    const int tier = item != nullptr ? item->getTag() : -1;
    if (tier < 0 || tier > 2) {
        CCLog("liudao: an offer button of tier %d chooses nothing", tier);
        return;
    }
    // The stars are read again at the press, because the look set by fillBuffButton() does not
    // stop an unpayable item from being pressed.
    if (LiudaoManager::getInstance()->remainingstars < liudao::buffCost(tier)) {
        MessageBoxManager::getInstance()->toast("星星不够");
        return;
    }
    const int buffType = liudao::offeredBuff(tier);
    if (buffType < 0 || buffType > 3) {
        CCLog("liudao: the offer of tier %d names buff type %d; nothing is chosen", tier, buffType);
        return;
    }
    // The tier is posted, not the buff type, which was looked up only to refuse an unknown kind.
    // No stars are deducted here.
    liudao::postChoice(tier);
}
