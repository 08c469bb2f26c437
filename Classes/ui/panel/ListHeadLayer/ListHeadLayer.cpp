/*
 * Runs a panel's header bar in one of three forms: tabs, a sort head or a single title. setTabs
 * chooses the tab form and stores it in m_checkNode, which tabMenu, setTabSpacing and
 * setNoticeIconVisible then work on, so it has to come before them. Touches and selectTab both end
 * in onMenuClick, which repaints the tabs, calls the panel and records the selection. The sort
 * head works apart from this, with its own target, selector and order. Nodes are bound by name
 * while the layout is read, and most methods tolerate one that is absent.
 */
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"

#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"

namespace {

// Children of a tab form, by tag.
constexpr int kTabMenuTag = 0;
// The menu, image and dot holders each number their own children by tab index, so one index finds
// all three parts of a tab.
constexpr int kTabImagesTag = 1;
constexpr int kTabDotsTag = 2;
// The sort head's menu.
constexpr int kSortMenuTag = 1;

engine::CCSpriteFrame* cachedFrame(const char* name) {
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

// Gives a tab the same picture for its normal and pressed states. Two sprites are made because the
// menu item takes each as a child, and a node can have just one parent. A missing item or frame
// leaves the old picture in place.
void paintTab(engine::CCNode* node, const char* frameName) {
    auto* item = dynamic_cast<engine::CCMenuItemSprite*>(node);
    engine::CCSpriteFrame* frame = cachedFrame(frameName);
    if (item == nullptr || frame == nullptr) return;
    item->setNormalImage(engine::CCSprite::createWithSpriteFrame(frame));
    item->setSelectedImage(engine::CCSprite::createWithSpriteFrame(frame));
}

void showNode(engine::CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

ListHeadLayer* ListHeadLayer::create() {
    auto* layer = new ListHeadLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller gets an autoreleased layer and must add it to a parent or retain it to keep it.
    layer->autorelease();
    return layer;
}

ListHeadLayer::~ListHeadLayer() {
    // m_checkNode is left out on purpose: it merely points at m_fourNode or m_fiveNode, which are
    // released here already.
    toolkit::releaseMembers({m_fourNode, m_fiveNode, m_headNode, oneNode, m_sortFont, fourMenu, fiveMenu,
                             headMenu, m_lTitle, oneNodeTitle, headNodeBg, oneNodeBg});
}

bool ListHeadLayer::init() { return engine::CCLayer::init(); }
void ListHeadLayer::onEnter() { engine::CCLayer::onEnter(); }
void ListHeadLayer::onExit() { engine::CCLayer::onExit(); }

void ListHeadLayer::setHeadMode(int mode) {
    m_nHeadMode = mode;
    if (mode == 0) setVisible(false);
}

bool ListHeadLayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                              engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first member that takes the node; false tells the reader that no
    // member here matched.
    return bindMember(name, "fourNode", "m_fourNode", node, m_fourNode) ||
           bindMember(name, "fiveNode", "m_fiveNode", node, m_fiveNode) ||
           bindMember(name, "headNode", "m_headNode", node, m_headNode) ||
           bindMember(name, "sortFont", "m_sortFont", node, m_sortFont) ||
           bindMember(name, "fourMenu", "fourMenu", node, fourMenu) ||
           bindMember(name, "fiveMenu", "fiveMenu", node, fiveMenu) ||
           bindMember(name, "headMenu", "headMenu", node, headMenu) ||
           bindMember(name, "m_lTitle", "m_lTitle", node, m_lTitle) ||
           bindMember(name, "oneNode", "oneNode", node, oneNode) ||
           bindMember(name, "oneNodeTitle", "oneNodeTitle", node, oneNodeTitle) ||
           bindMember(name, "headNodeBg", "headNodeBg", node, headNodeBg) ||
           bindMember(name, "oneNodeBg", "oneNodeBg", node, oneNodeBg);
}

engine::SEL_MenuHandler ListHeadLayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                      const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onMenuClick") == 0) return menu_selector(ListHeadLayer::onMenuClick);
    if (std::strcmp(name, "onSort") == 0) return menu_selector(ListHeadLayer::onSort);
    return nullptr;
}

engine::extension::SEL_CCControlHandler ListHeadLayer::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                     const char*) {
    return nullptr;
}

void ListHeadLayer::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    for (engine::CCNode* form : {m_fourNode, m_fiveNode, m_headNode, oneNode}) showNode(form, false);
    // m_headNode is not in this list and keeps the position given by the layout.
    for (engine::CCNode* form : {m_fourNode, m_fiveNode, oneNode}) {
        if (form != nullptr) form->setPosition(engine::CCPointZero);
    }
    if (m_sortFont != nullptr) m_sortFont->initWithSpriteFrameName("ft_normal_011.png");
}

// Looks the menu up afresh from m_checkNode, so the answer follows the form that setTabs chose. It
// is null when there is no form or the child with that tag is not a menu.
engine::CCMenu* ListHeadLayer::tabMenu() const {
    return m_checkNode != nullptr ? dynamic_cast<engine::CCMenu*>(m_checkNode->getChildByTag(kTabMenuTag))
                                  : nullptr;
}

void ListHeadLayer::setTabs(const char* const* frameNames, int count, engine::CCObject* target,
                            engine::SEL_MenuHandler selector, bool fiveTabs) {
    // Three names without the flag use the four-tab form, and its fourth tab is hidden below; five
    // names use the five-tab form even without the flag.
    m_checkNode = fiveTabs || count == 5 ? m_fiveNode : m_fourNode;
    if (m_checkNode == nullptr) return;
    m_checkNode->setVisible(true);
    engine::CCNode* images = m_checkNode->getChildByTag(kTabImagesTag);
    for (int i = 0; i < count && images != nullptr; ++i) {
        engine::CCNode* holder = images->getChildByTag(i);
        if (holder == nullptr) continue;
        // Clears the holder so that a second setTabs replaces the image and does not stack another
        // on top.
        holder->removeAllChildren();
        engine::CCSprite* image = engine::CCSprite::createWithSpriteFrameName(frameNames[i]);
        if (image != nullptr) holder->addChild(image);
    }
    engine::CCMenu* menu = tabMenu();
    if (menu != nullptr) {
        menu->setTouchPriority(touchprio::kHeaderMenu);
        // Walks all the items of the form, not just count, so that surplus tabs are hidden and
        // ones hidden by an earlier call come back. This relies on the items being tagged from 0
        // without gaps.
        const int items = static_cast<int>(menu->getChildrenCount());
        for (int i = 0; i < items; ++i) {
            showNode(menu->getChildByTag(i), i < count);
            if (images != nullptr) showNode(images->getChildByTag(i), i < count);
        }
    }
    m_pTabTarget = target;
    m_pTabSelector = selector;
}

// Goes through the same path as a touch. The notify flag is passed in m_bNotify, which onMenuClick
// reads and sets back to true at its end.
void ListHeadLayer::selectTab(int index, bool notify) {
    m_bNotify = notify;
    engine::CCMenu* menu = tabMenu();
    engine::CCNode* item = menu != nullptr ? menu->getChildByTag(index) : nullptr;
    if (item != nullptr) onMenuClick(item);
}

void ListHeadLayer::onMenuClick(engine::CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    if (item == nullptr) return;
    // A press on the tab already selected does nothing. With notify off the check is skipped, so
    // the tab can be repainted without calling the panel.
    if (m_bNotify && item->getTag() == m_nSelectedTab) return;
    engine::CCMenu* menu = tabMenu();
    // -1 means that no tab has been selected yet, so there is none to paint back to normal.
    if (m_nSelectedTab != -1 && menu != nullptr)
        paintTab(menu->getChildByTag(m_nSelectedTab), "bt_normal_003.png");
    paintTab(item, "bt_down_003.png");
    if (m_bNotify && m_pTabTarget != nullptr && m_pTabSelector != nullptr)
        (m_pTabTarget->*m_pTabSelector)(item);
    // Set after the callback: while the panel's handler runs, getSelectedTab still gives the
    // previous tab, and the new one has to be read from the item's tag.
    m_nSelectedTab = item->getTag();
    m_bNotify = true;
}

void ListHeadLayer::setTabSpacing(float spacing) {
    engine::CCMenu* menu = tabMenu();
    if (menu == nullptr) return;
    const int tabs = static_cast<int>(menu->getChildrenCount());
    // Tab 0 stays put. With a spacing of 10, tab 1 moves by 10 and tab 3 by 30. The shift is added
    // to the current position, so a second call moves the tabs again.
    for (int i = 1; i < tabs; ++i) {
        for (int part : {kTabMenuTag, kTabImagesTag, kTabDotsTag}) {
            engine::CCNode* holder = m_checkNode->getChildByTag(part);
            engine::CCNode* node = holder != nullptr ? holder->getChildByTag(i) : nullptr;
            if (node != nullptr) node->setPositionX(node->getPositionX() + i * spacing);
        }
    }
}

void ListHeadLayer::setNoticeIconVisible(int index, bool visible) {
    // setTabs must have chosen a form first, and a single index must belong to an existing dot;
    // both are asserted. Hiding all dots with -1 accepts a form that has none.
    CC_ASSERT(m_checkNode != nullptr, "m_checkNode != NULL");
    engine::CCNode* dots = m_checkNode->getChildByTag(kTabDotsTag);
    if (index == -1) {
        engine::CCArray* children = dots != nullptr ? dots->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            static_cast<engine::CCNode*>(children->objectAtIndex(i))->setVisible(false);
        }
        return;
    }
    engine::CCNode* node = dots != nullptr ? dots->getChildByTag(index) : nullptr;
    CC_ASSERT(node != nullptr, "node != NULL");
    node->setVisible(visible);
}

void ListHeadLayer::setSortHead(engine::CCObject* target, const char* title, SEL_SortHandler selector,
                                bool placeTitle) {
    m_pSortTarget = target;
    m_pSortSelector = selector;
    showNode(m_headNode, true);
    if (title != nullptr && m_lTitle != nullptr) m_lTitle->setString(title);
    // A null title hides the label and its background and leaves the sort button alone.
    showNode(m_lTitle, title != nullptr);
    showNode(headNodeBg, title != nullptr);
    auto* menu = m_headNode != nullptr
                     ? dynamic_cast<engine::CCMenu*>(m_headNode->getChildByTag(kSortMenuTag))
                     : nullptr;
    if (menu == nullptr) return;
    menu->setTouchPriority(touchprio::kHeaderMenu);
    if (placeTitle && m_lTitle != nullptr) {
        engine::CCArray* items = menu->getChildren();
        const float w = items != nullptr && items->count() > 0
                            ? static_cast<engine::CCNode*>(items->objectAtIndex(0))->getContentSize().width
                            : 0.0f;
        const float windowWidth = engine::CCDirector::sharedDirector()->getWinSize().width;
        // Puts the title midway between the window's left edge and the button's, counting x from
        // the middle of the window and taking the button as centred on the menu. For a menu at
        // 240, a button 80 wide and a window of 640, this gives (240 - 40 - 320) / 2 = -60.
        m_lTitle->setPositionX((menu->getPositionX() - w / 2 - windowWidth / 2) / 2);
    }
}

void ListHeadLayer::onSort(engine::CCObject* sender) {
    // The order starts at 1, so the first press gives 0 and the second 1 again. It changes before
    // the label and the callback use it, so the panel receives the new order.
    m_nSortOrder = (m_nSortOrder + 1) % 2;
    if (m_sortFont != nullptr) {
        m_sortFont->initWithSpriteFrameName(m_nSortOrder == 1 ? "ft_normal_011.png" : "ft_normal_123.png");
    }
    if (m_pSortTarget != nullptr && m_pSortSelector != nullptr) {
        (m_pSortTarget->*m_pSortSelector)(sender, engine::CCString::createWithFormat("%d", m_nSortOrder));
    }
}

void ListHeadLayer::setOneNodeTitle(const char* frameName) {
    showNode(oneNode, true);
    if (oneNodeTitle == nullptr) return;
    // The title picture is loaded first because the background takes its width from it: a title
    // 100 wide gives a background of 228 x 68.
    oneNodeTitle->initWithSpriteFrameName(frameName);
    if (oneNodeBg != nullptr) {
        oneNodeBg->setInsetLeft(60);
        oneNodeBg->setInsetRight(60);
        oneNodeBg->setInsetTop(15);
        oneNodeBg->setInsetBottom(15);
        // After the insets: setting an inset re-slices the sprite and forgets the preferred size.
        oneNodeBg->setPreferredSize(engine::CCSize(oneNodeTitle->getContentSize().width + 128, 68));
    }
}

void ListHeadLayer::setTitleColor(const engine::ccColor3B& colour) {
    if (m_lTitle != nullptr) m_lTitle->setColor(colour);
}

// Reaches just headMenu; the priority of the tab menus is set in setTabs.
void ListHeadLayer::setMenuPriority(int priority) {
    if (headMenu != nullptr) headMenu->setTouchPriority(priority);
}
