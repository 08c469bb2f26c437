/*
 * Shows the player's level, name, experience, money and one VIP or resource block in a bar shared
 * by the screens. TopMenu is the outer node: it owns the singleton, the z-order and the chosen
 * info type, and it forwards the rest to TopMenuLayer, which is read from a scene file and fills
 * the labels. Each refresh, whether from setInfoType or from a "UIUpdatePersonData" notification,
 * boxes the stored type and runs updateInfo, which reads the current Person again. The scene
 * reader must bind the members before onNodeLoaded, which builds the experience bar from them.
 */
#include "Classes/ui/uiMain/TopMenu.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::CCPoint;
using engine::CCSize;

namespace {

// Holds the one reference that getInstance retains; destroyInstance gives it back.
TopMenu* s_instance = nullptr;

// The player's values, or empty texts before there is a player.
const Person* player() {
    return PersonManager::getInstance()->getPerson();
}

// The field is picked by member pointer, as in text(&Person::coin), and returned as a copy, so a
// caller's c_str() lasts only to the end of its own statement.
std::string text(const std::string Person::*field) {
    const Person* person = player();
    return person == nullptr ? std::string() : person->*field;
}

// Child 0 of a coin or dollar block, when it is a label.
CCLabelTTF* blockLabel(CCNode* block) {
    return block == nullptr ? nullptr : dynamic_cast<CCLabelTTF*>(block->getChildByTag(0));
}

}  // namespace

// ---- TopMenuLayer ----

TopMenuLayer* TopMenuLayer::create() {
    auto* layer = new TopMenuLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// m_pExpProgress is not in the list because this class takes no reference to it: addChild in
// onNodeLoaded hands it to the sprite's parent.
TopMenuLayer::~TopMenuLayer() {
    CCLog("TopMenuLayer进入析构");
    toolkit::releaseMembers(
        {expNode, m_normalNode, m_taskNode, m_pExpSprite, m_pLv, m_pName, m_pMenu, m_topBottom, m_VipNum});
}

bool TopMenuLayer::init() {
    return true;
}

// The scene's names normalNode and taskNode lack the m_ prefix of the members they fill, so
// renaming either side means changing this list. The chain stops at the first call that returns
// true.
bool TopMenuLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "expNode", "expNode", node, expNode) ||
           bindMember(name, "normalNode", "m_normalNode", node, m_normalNode) ||
           bindMember(name, "taskNode", "m_taskNode", node, m_taskNode) ||
           bindMember(name, "m_pExpSprite", "m_pExpSprite", node, m_pExpSprite) ||
           bindMember(name, "m_pLv", "m_pLv", node, m_pLv) || bindMember(name, "m_pName", "m_pName", node, m_pName) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_topBottom", "m_topBottom", node, m_topBottom) ||
           bindMember(name, "m_VipNum", "m_VipNum", node, m_VipNum);
}

engine::SEL_MenuHandler TopMenuLayer::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBaseInfo") == 0) return menu_selector(TopMenuLayer::callBackBaseInfo);
    return nullptr;
}

void TopMenuLayer::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // A bar without one of its members is a fault of our own scene file.
    CC_ASSERT(expNode != nullptr, "expNode");
    CC_ASSERT(m_normalNode != nullptr, "m_normalNode");
    CC_ASSERT(m_taskNode != nullptr, "m_taskNode");
    CC_ASSERT(m_pExpSprite != nullptr, "m_pExpSprite");
    CC_ASSERT(m_pLv != nullptr, "m_pLv");
    CC_ASSERT(m_pName != nullptr, "m_pName");
    CC_ASSERT(m_pMenu != nullptr, "m_pMenu");
    CC_ASSERT(m_topBottom != nullptr, "m_topBottom");
    CC_ASSERT(m_VipNum != nullptr, "m_VipNum");
    m_pMenu->setTouchPriority(kMenuPriority);
    // The timer draws the sprite's image itself, so the sprite is hidden or the full bar would
    // show behind the partial one.
    m_pExpSprite->setVisible(false);
    m_pExpProgress = engine::CCProgressTimer::create(m_pExpSprite);
    m_pExpProgress->setType(engine::kCCProgressTimerTypeBar);
    // A change rate of (1, 0) varies only the width and a midpoint of x 0 fixes the left edge, so
    // 25 percent shows the left quarter.
    m_pExpProgress->setBarChangeRate(CCPoint(1, 0));
    m_pExpProgress->setMidpoint(CCPoint(0, 0));
    m_pExpProgress->setPercentage(0);
    m_pExpProgress->setPosition(CCPoint(-180, 0));
    // The timer becomes a sibling of the sprite, so the position set above is in the parent's
    // coordinates.
    if (CCNode* parent = m_pExpSprite->getParent()) parent->addChild(m_pExpProgress);
}

// "50" of "200" gives 25, and "300" of "200" gives 150, which is cut to 100. Empty texts read as
// 0, so the bar is empty before there is a player.
float TopMenuLayer::expPercentage(const std::string& exp, const std::string& nextLevelExp) {
    const double have = std::atof(exp.c_str());
    const double need = std::atof(nextLevelExp.c_str());
    // atof accepts texts such as "inf" and "nan", which would otherwise reach the division.
    if (!std::isfinite(have) || !std::isfinite(need)) return 0;
    if (need <= 0) return have > 0 ? 100.0f : 0.0f;
    const float percent = static_cast<float>(have / need) * 100;
    // Two finite numbers can still have an infinite quotient, for example 1e300 over 1e-300.
    if (!std::isfinite(percent)) return 0;
    return percent < 0 ? 0 : (percent > 100 ? 100 : percent);
}

void TopMenuLayer::updateInfo(CCObject* type) {
    auto* boxed = dynamic_cast<engine::CCInteger*>(type);
    const int infoType = boxed == nullptr ? kVip : boxed->getValue();
    if (m_pLv != nullptr) m_pLv->setString(text(&Person::level).c_str());
    if (m_pName != nullptr) m_pName->setString(text(&Person::name).c_str());
    if (m_pExpProgress != nullptr) {
        m_pExpProgress->setPercentage(expPercentage(text(&Person::exp), text(&Person::nextlevelexp)));
    }
    // Level, name and experience are already updated here; only the switch between blocks needs
    // both nodes.
    if (m_normalNode == nullptr || m_taskNode == nullptr) return;
    CCNode* block = nullptr;
    switch (infoType) {
        // The three resources share one block, and the show method called swaps its icon and text.
        case kStamina:
        case kQi:
        case kGodStamina:
            block = m_taskNode;
            m_normalNode->setVisible(false);
            if (infoType == kStamina) showStamina(block);
            if (infoType == kQi) showQi(block);
            if (infoType == kGodStamina) showGodStamina(block);
            break;
        default:
            // Only 0 to 3 are ever passed; any other value shows the VIP block.
            block = m_normalNode;
            m_taskNode->setVisible(false);
            showVip(block);
            break;
    }
    block->setVisible(true);
    // Both blocks carry their own coin and dollar labels under the same tags. Only the visible
    // block is filled; the hidden one keeps old amounts until updateInfo shows it again.
    showCoin(block);
    showDollar(block);
}

void TopMenuLayer::showVip(CCNode* block) {
    if (CCNode* vipBlock = block->getChildByTag(0)) {
        if (CCNode* holder = vipBlock->getChildByTag(0)) holder->removeAllChildren();
    }
    if (m_VipNum == nullptr) return;
    // The label serves only as a holder for the digit node, so its own text is blanked and the
    // previous digits are removed; otherwise each refresh would stack another number on top.
    m_VipNum->setString(" ");
    m_VipNum->removeAllChildren();
    CCNode* digits = GameHelper::createNumberNode(text(&Person::vip), 1, 0, false, -7);
    if (digits == nullptr) return;
    GameHelper::placeLeftMiddle(m_VipNum, digits);
    m_VipNum->addChild(digits);
}

// Expects child 0 of the block to hold the label at tag 0 and the icon at tag 1, and skips
// whichever is absent. A value of "12" is shown as "12/30". When the frame is not in the cache the
// icon stays as it was, and the text is still written.
void TopMenuLayer::showResource(CCNode* block, const char* iconFrame, const std::string& value) {
    CCNode* resource = block->getChildByTag(0);
    if (resource == nullptr) return;
    if (auto* icon = dynamic_cast<engine::CCSprite*>(resource->getChildByTag(1))) {
        if (engine::CCSpriteFrame* frame =
                engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(iconFrame)) {
            icon->setDisplayFrame(frame);
        } else {
            CCLog("TopMenuLayer: no frame %s", iconFrame);
        }
    }
    if (auto* label = dynamic_cast<CCLabelTTF*>(resource->getChildByTag(0))) {
        label->setString((value + "/" + std::to_string(kResourceMax)).c_str());
    }
}

void TopMenuLayer::showStamina(CCNode* block) {
    showResource(block, "bg_076.png", text(&Person::stamina));
}

void TopMenuLayer::showQi(CCNode* block) {
    showResource(block, "bg_078.png", text(&Person::qi));
}

void TopMenuLayer::showGodStamina(CCNode* block) {
    showResource(block, "bg_089.png", text(&Person::godstamina));
}

// The coin label is child 0 of the block's child 1; the dollar label below is child 0 of child 2.
void TopMenuLayer::showCoin(CCNode* block) {
    if (CCLabelTTF* label = blockLabel(block->getChildByTag(1))) {
        GameHelper::setBigNumberText(label, text(&Person::coin), 0);
    }
}

void TopMenuLayer::showDollar(CCNode* block) {
    if (CCLabelTTF* label = blockLabel(block->getChildByTag(2))) {
        GameHelper::setBigNumberText(label, text(&Person::dollar), 0);
    }
}

void TopMenuLayer::setMode(int mode) {
    if (m_topBottom == nullptr) return;
    if (mode == 2) m_topBottom->setVisible(false);
    if (mode == 1) m_topBottom->setVisible(true);
    // The anchor is the middle of the top edge, so kStripY is the height of the strip's top,
    // whatever its size.
    m_topBottom->setAnchorPoint(CCPoint(0.5f, 1));
    m_topBottom->setPositionY(kStripY);
}

void TopMenuLayer::setMenuTouchEnabled(bool on) {
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(on);
}

void TopMenuLayer::callBackBaseInfo(CCObject*) {
    CCLog("TopMenuLayer::callBackBaseInfo");
    // The same word names the scene file and the loader's key. The result is not needed, since
    // openTip itself places and shows the pop-up.
    HomeLoaders::openTip("BaseInfo", "BaseInfo", true);
}

// ---- TopMenu ----

TopMenu* TopMenu::getInstance() {
    // create returns an autoreleased bar, so without the retain it would die with the pool unless
    // a parent held it. If create fails the pointer stays null and the next call tries again.
    if (s_instance == nullptr) {
        s_instance = create();
        if (s_instance != nullptr) s_instance->retain();
        // Its sprites hold the director's textures and programs: it goes with the director.
        dropWithDirector(&TopMenu::destroyInstance);
    }
    return s_instance;
}

void TopMenu::destroyInstance() {
    if (s_instance == nullptr) return;
    TopMenu* bar = s_instance;
    // The pointer is cleared before the release, so a getInstance call made during destruction
    // would not return the dying bar. A bar still held by a parent lives on until that parent lets
    // go.
    s_instance = nullptr;
    bar->release();
}

TopMenu* TopMenu::create() {
    auto* bar = new TopMenu();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

TopMenu::TopMenu() {
    // The bar follows the player record in or out of the scene, for its whole life.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TopMenu::refresh), "UIUpdatePersonData", nullptr);
}

TopMenu::~TopMenu() {
    // Pairs with the constructor's addObserver; without it the next notification would call a
    // destroyed bar.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    // A bar made directly by create is not the shared one and must leave the pointer alone.
    if (s_instance == this) s_instance = nullptr;
}

bool TopMenu::init() {
    if (!CCNode::init()) return false;
    CCNode* node = GameHelper::createNodeFromCCB("ccb/", "TopMenuLayer", TopMenuLayerLoader::loader(), nullptr);
    m_pLayer = dynamic_cast<TopMenuLayer*>(node);
    // Without the layer init still succeeds and leaves an empty bar, which is why the methods
    // below test m_pLayer.
    if (m_pLayer != nullptr) {
        addChild(m_pLayer);
        m_pLayer->updateInfo(engine::CCInteger::create(m_nInfoType));
    } else {
        CCLog("TopMenu: no TopMenuLayer");
    }
    setContentSize(CCSize(kWidth, kHeight));
    return true;
}

void TopMenu::onEnter() {
    CCNode::onEnter();
    const CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    // The bar's middle goes half its height below the window's top: a 640 by 960 window gives
    // (320, 923). That is a world point, so it is converted for the parent, again on each entry
    // because the parent may have changed.
    const CCPoint top(win.width / 2, win.height - getContentSize().height / 2);
    setPosition(getParent() != nullptr ? getParent()->convertToNodeSpace(top) : top);
}

void TopMenu::onExit() {
    CCNode::onExit();
}

void TopMenu::bringToFront() {
    setZOrder(kFrontZ);
    if (m_pLayer != nullptr) m_pLayer->setMode(1);
}

void TopMenu::setMode(int mode) {
    setZOrder(mode == 2 ? kFrontZ : kBackZ);
    // The layer gets 2 whatever the argument is, so after this call it takes bringToFront to show
    // the strip again.
    if (m_pLayer != nullptr) m_pLayer->setMode(2);
}

void TopMenu::setMenuTouchEnabled(bool on) {
    if (m_pLayer != nullptr) m_pLayer->setMenuTouchEnabled(on);
}

void TopMenu::setInfoType(int type) {
    // Stored first, because refresh reads it and later notifications must keep showing the same
    // block.
    m_nInfoType = type;
    refresh();
}

// The notification's object is ignored; the values come from PersonManager.
void TopMenu::refresh(CCObject*) {
    if (m_pLayer != nullptr) m_pLayer->updateInfo(engine::CCInteger::create(m_nInfoType));
}
