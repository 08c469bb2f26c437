/*
 * Gives a full-screen panel its header, its touch registration and the test that tells a press on
 * its list from a drag. init resets the touch priority to 0 and onEnter registers with it, so a
 * derived panel sets its own priority between the two; onExit takes the registration back.
 * setScrollView names the view and rectangle to watch, beginTouchAt stores where a touch and the
 * view's offset started, and isTouchForPanel compares against both. PanelCell replaces the entry
 * steps with a layout against its own height.
 */
#include "Classes/framework/uiControl/CCPanel.h"

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCScrollView.h"
#include "Classes/framework/uiControl/ScrollTap.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

// The header and the return button above the panel's content.
constexpr int kOverlayZOrder = 10;
// The header's distance below the top menu's lower edge, counted from the panel at (320, 480).
constexpr float kHeadDrop = 487.0f;

float designHeight() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    if (director->getOpenGLView() != nullptr)
        return director->getOpenGLView()->getDesignResolutionSize().height;
    return director->getWinSize().height;
}

}  // namespace

const char* CCPanel::panelTypeName(int type) {
    return type >= 0 && type < kPanelTypeCount ? PanelTypeNames[type] : "unknown";
}

CCPanel::~CCPanel() { CCLog("调用了ccpanel的析构函数"); }

// A header that cannot be made does not fail the panel: init still answers true, so code using the
// list head must allow for null.
bool CCPanel::init() {
    m_nPanelTouchPriority = 0;
    m_bClaimsTouches = false;
    setTouchEnabled(true);
    if (m_pListHead == nullptr) createListHead();
    return true;
}

void CCPanel::createListHead() {
    engine::CCNode* root =
        GameHelper::createNodeFromCCB("ccb/", "ListHeadLayer", ListHeadLayerLoader::loader(), nullptr);
    auto* head = dynamic_cast<ListHeadLayer*>(root);
    if (head == nullptr) {
        CCLog("CCPanel: no list head (%s)",
              root == nullptr ? "ccb/ListHeadLayer.ccbi cannot be read" : "root is no ListHeadLayer");
        return;
    }
    // With H = 960 and a top menu of 100, y is 960 - 100 - 487 = 373; for a panel at (320, 480)
    // that is 853 on the screen, 7 points below the menu's edge at 860.
    head->setPosition(engine::CCPoint(0, designHeight() - toolkit::topBarHeight() - kHeadDrop));
    addChild(head, kOverlayZOrder);
    m_pListHead = head;
}

void CCPanel::onEnter() {
    AutoLayer::onEnter();
    // The priority is read here, so a later setPanelTouchPriority does not change this
    // registration. Swallowing (true) applies to touches that ccTouchBegan claims; the others go
    // on to later delegates.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, m_nPanelTouchPriority, true);
}

void CCPanel::onExit() {
    AutoLayer::onExit();
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

bool CCPanel::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    const engine::CCPoint location = touch->getLocation();
    CCLog("CCPanel touch.x==%f,touch.y==%f,触控优先级＝＝%d,priority==%d，panelName==%s", location.x,
          location.y, getTouchPriority(), m_nPanelTouchPriority, panelTypeName(m_nPanelType));
    return m_bClaimsTouches;
}

void CCPanel::setTouchIndex(int index, int subIndex) {
    m_nTouchIndex = index;
    m_nTouchSubIndex = subIndex;
}

void CCPanel::setScrollView(engine::extension::CCScrollView* view, engine::CCRect rect) {
    m_pScrollView = view;
    m_pPageView = nullptr;
    m_scrollRect = rect;
}

void CCPanel::setScrollView(extool::CCScrollView* pageView, engine::CCRect rect) {
    m_pScrollView = nullptr;
    m_pPageView = pageView;
    m_scrollRect = rect;
}

// A bare nullptr would be ambiguous between the two pointer overloads; this one takes it and
// leaves isTouchForPanel with the rectangle alone.
void CCPanel::setScrollView(std::nullptr_t, engine::CCRect rect) {
    m_pScrollView = nullptr;
    m_pPageView = nullptr;
    m_scrollRect = rect;
}

engine::CCNode* CCPanel::getWatchedView() const {
    if (m_pScrollView != nullptr) return m_pScrollView;
    return m_pPageView;
}

void CCPanel::beginTouchAt(const engine::CCPoint& point) {
    m_touchPoint = point;
    if (m_pScrollView != nullptr) {
        m_scrollStart = m_pScrollView->getContentOffset();
    } else if (m_pPageView != nullptr) {
        m_scrollStart = m_pPageView->getContentOffset();
    }
}

bool CCPanel::isScrollTap() {
    if (m_pScrollView != nullptr) return toolkit::scrollDragged(m_pScrollView, m_scrollStart, m_scrollCurrent);
    if (m_pPageView != nullptr) {
        return toolkit::offsetDragged(m_pPageView->getContentOffset(), m_scrollStart, m_scrollCurrent);
    }
    return false;
}

bool CCPanel::isInRect() {
    const bool inside = m_scrollRect.containsPoint(m_touchPoint);
    toolkit::logInRect("panel", m_touchPoint, inside);
    return inside;
}

// The drag test goes first: when it answers true, the rectangle is neither tested nor logged.
bool CCPanel::isTouchForPanel() {
    if (isScrollTap()) return true;
    return !isInRect();
}

void CCPanel::sortCallBack(engine::CCObject*, engine::CCString* order) {
    CCLog("str==%s", order != nullptr ? order->getCString() : "");
}

void CCPanel::addReturnButton(const char* labelFrame) {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCMenuItemImage* item = engine::CCMenuItemImage::create();
    item->setNormalSpriteFrame(frames->spriteFrameByName("bt_normal_020.png"));
    item->setSelectedSpriteFrame(frames->spriteFrameByName("bt_down_020.png"));
    item->setTarget(this, menu_selector(CCPanel::callBackReturn));
    engine::CCMenu* menu = engine::CCMenu::create();
    // Rests the button's lower edge on the bottom menu: with a menu of 100 and a button 80 high, y
    // = 100 - 480 + 40 = -340, or 140 on the screen, so it spans 100 to 180.
    menu->setPosition(
        engine::CCPoint(0, toolkit::bottomBarHeight() - 480 + item->getContentSize().height / 2));
    addChild(menu, kOverlayZOrder);
    menu->addChild(item);
    engine::CCSprite* label = engine::CCSprite::createWithSpriteFrameName(labelFrame);
    if (label == nullptr) return;
    label->setPosition(menu->getPosition());
    addChild(label, kOverlayZOrder);
}

void PanelCell::onEnter() {
    // Calls CCLayer directly: CCPanel::onEnter would apply the full-screen layout and register a
    // swallowing delegate.
    engine::CCLayer::onEnter();
    // Must run before the nodes are moved below, or the first entry would record changed positions
    // as the base.
    recordBase();
    const float c = getContentSize().height;
    const float b = toolkit::bottomBarHeight();
    if (m_topNode != nullptr) m_topNode->setPositionY(c - 480);
    // Centres the node between the bottom menu and the cell's top: c = 800 and b = 100 give 450 -
    // 480 = -30.
    if (m_middleNode != nullptr) m_middleNode->setPositionY((c + b) / 2 - 480);
    if (m_bottomNode != nullptr) m_bottomNode->setPositionY(b - 480);
    if (m_backNode != nullptr) layoutBackNode();
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, m_nPanelTouchPriority, false);
}

void PanelCell::onExit() {
    engine::CCLayer::onExit();
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}
