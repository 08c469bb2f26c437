/*
 * Keeps a row of pages, a strip of icons and a highlight in step. The page array's order decides
 * everything: page k stands k * 640 points along the page container and its icon in cell k of the
 * strip, while the page type, used as the icon's tag, links the two. addPanel and removePanel
 * change the array, the page count and both containers' sizes, then sortPages lays the rows out
 * again. A swipe arrives through onPageChanged and an icon tap through scrollToPage, while
 * showPage runs both steps itself. init must come first, since the other methods use the array and
 * views it makes.
 */
#include "Classes/framework/uiControl/CCScrollPanel.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouch.h"

#include <algorithm>
#include <cmath>

using engine::CCPoint;
using engine::CCSize;

namespace {

constexpr float kPageWidth = 640.0f;
constexpr float kIconCell = 111.0f;
constexpr int kVisibleIcons = 5;
constexpr int kPageViewTag = 0;
constexpr int kIconBarTag = 200;
// Lies above the 0 that getMaxPageKind gives without pages, which lets showPage recognise an empty
// panel.
constexpr int kNoPagesMin = 22;
constexpr float kBarSlide = 0.2f;

// The icon number of page kinds 1-21, composed into "ic_%03d.png"; other kinds show 66.
constexpr int kIconNumbers[] = {21, 26, 13, 12, 29, 27, 27, 22, 11, 10, 20, 15, 14, 16, 19, 18, 17, 25, 23, 24, 28};
constexpr int kOtherIcon = 66;

float centreX() { return SmartRes::getInstance()->getCenter().x; }

}  // namespace

CCScrollPanel* CCScrollPanel::create() {
    auto* panel = new CCScrollPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// The array holds the one reference this class takes for itself; the strip, the views and the
// highlight belong to the child tree.
CCScrollPanel::~CCScrollPanel() {
    if (m_pPages != nullptr) {
        m_pPages->removeAllObjects();
        m_pPages->release();
    }
}

bool CCScrollPanel::init() {
    if (!CCPanel::init()) return false;
    // Has to follow CCPanel::init, which sets the priority back to 0.
    setPanelTouchPriority(touchprio::kPanel);
    if (m_pPages == nullptr) {
        m_pPages = engine::CCArray::create();
        m_pPages->retain();
    }
    // Zeroed before the two create calls, which size the icon container and set the page view's
    // count from it.
    m_nPageCount = 0;
    createIconBar();
    createPageView();
    return true;
}

// Builds the strip around x = 0 of its own layer, which layoutPages later puts at the screen's
// centre line. With a centre of 320, the end pieces stand at -300 and 300, and the icon view
// starts at -270, screen x 50, and shows 5 * 111 = 555 points.
void CCScrollPanel::createIconBar() {
    const float c = centreX();
    m_pIconBarLayer = engine::CCNode::create();
    addChild(m_pIconBarLayer, 102);

    engine::CCSprite* back = engine::CCSprite::createWithSpriteFrameName("bg_095.png");
    if (back != nullptr) {
        back->setPosition(CCPoint(0, 55.5f));
        m_pIconBarLayer->addChild(back, 100);
    }
    engine::CCSprite* left = engine::CCSprite::createWithSpriteFrameName("bg_008.png");
    if (left != nullptr) {
        left->setFlipX(true);
        left->setPosition(CCPoint(20 - c, 55.5f));
        m_pIconBarLayer->addChild(left, 100);
    }
    engine::CCSprite* right = engine::CCSprite::createWithSpriteFrameName("bg_008.png");
    if (right != nullptr) {
        right->setPosition(CCPoint(c - 20, 55.5f));
        m_pIconBarLayer->addChild(right, 100);
    }

    m_pIconBar = engine::extension::ScrollViewOfAdventrue::create();
    m_pIconBar->setTouchSwallow(false);
    m_pIconContainer = engine::CCLayer::create();
    m_pIconContainer->ignoreAnchorPointForPosition(false);
    m_pIconContainer->setAnchorPoint(CCPoint(0, 0));
    m_pIconContainer->setPosition(CCPoint(0, 0));
    m_pIconContainer->setContentSize(CCSize(m_nPageCount * kIconCell, kIconCell));
    m_pIconBar->setPosition(CCPoint(50 - c, 0));
    m_pIconBar->setContentSize(m_pIconContainer->getContentSize());
    m_pIconBar->setContainer(m_pIconContainer);
    m_pIconBar->setViewSize(CCSize(kVisibleIcons * kIconCell, kIconCell));
    m_pIconBar->setDirection(0);
    m_pIconBar->setTouchPriority(touchprio::kIconBar);
    m_pIconBar->setDelegate(this);
    m_pIconBarLayer->addChild(m_pIconBar, 300, kIconBarTag);

    m_pHighlight = engine::CCSprite::createWithSpriteFrameName("bg_086.png");
    // An empty sprite stands in for a missing image, so scrollToPage and onPageChanged can move
    // the highlight without a null test.
    if (m_pHighlight == nullptr) m_pHighlight = engine::CCSprite::createEmpty();
    m_pHighlight->setPosition(CCPoint(kIconCell / 2, kIconCell / 2));
    m_pIconContainer->addChild(m_pHighlight, -1);
}

void CCScrollPanel::createPageView() {
    m_pPageLayer = engine::CCNode::create();
    addChild(m_pPageLayer, 101);
    // What remains below the top menu and the icon strip: a screen height of 960 and a menu of 100
    // give 960 - 100 - 111 = 749. It is worked out once here and addPanel gives it to each page as
    // its content size.
    m_pageSize.height =
        SmartRes::getInstance()->getScreenSize().height - toolkit::topBarHeight() - m_iconSize.height;

    // The content size goes in while the view is still the 200 x 200 default with its first
    // container, so the insets are those of that view (the glide stops below x = -460).
    m_pPageView = extool::CCScrollView::create();
    // The page layer stands at the screen point (320, 480), so this puts the view's lower left
    // corner at the screen's (0, 0).
    m_pPageView->setPosition(CCPoint(-320, -480));
    m_pPageView->setContentSize(m_pageSize);
    m_pPageView->setClippingToBounds(true);
    m_pPageView->setViewSize(m_pageSize);
    m_pPageView->setDirection(extool::CCScrollView::Horizontal);
    m_pPageView->setPageWidth(kPageWidth);
    m_pPageView->setTouchPriority(touchprio::kPage);
    m_pPageLayer->addChild(m_pPageView, 0, kPageViewTag);

    m_pPageContainer = engine::CCLayer::create();
    m_pPageView->setContainer(m_pPageContainer);
    m_pPageView->setPageDelegate(this);
    m_pPageView->setPageCount(m_nPageCount);
}

void CCScrollPanel::layoutPages() {
    // setPosition can be called before init has built the two layers; there is nothing to place
    // then.
    if (m_pIconBarLayer == nullptr || m_pPageLayer == nullptr) return;
    const CCPoint area = getDesignAreaSize();
    // The strip is 111 high, so 113 leaves 2 points under the top menu: with the menu's edge at
    // 860 it spans 747 to 858. The conversion depends on where the panel stands now, which is why
    // setPosition and onEnter both call this after the base class has done its part.
    m_pIconBarLayer->setPosition(convertToNodeSpace(CCPoint(area.x, area.y - 113)));
    m_pPageLayer->setPosition(convertToNodeSpace(CCPoint(320, 480)));
}

void CCScrollPanel::setPosition(const CCPoint& position) {
    CCPanel::setPosition(position);
    layoutPages();
}

void CCScrollPanel::onEnter() {
    CCPanel::onEnter();
    layoutPages();
}

void CCScrollPanel::onExit() { CCPanel::onExit(); }

bool CCScrollPanel::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    const CCPoint location = touch->getLocation();
    CCLog("CCScrollPanel touch.x==%f,touch.y==%f,触控优先级＝＝%d,priority==%d，panelName==%s", location.x,
          location.y, getTouchPriority(), getPanelTouchPriority(), panelTypeName(getPanelType()));
    return getClaimsTouches();
}

CCPanel* CCScrollPanel::pageAt(int index) const {
    if (m_pPages == nullptr || index < 0 || index >= static_cast<int>(m_pPages->count())) return nullptr;
    return static_cast<CCPanel*>(m_pPages->objectAtIndex(static_cast<unsigned int>(index)));
}

extool::CCSpriteEx* CCScrollPanel::getIcon(int kind) {
    return dynamic_cast<extool::CCSpriteEx*>(m_pIconContainer->getChildByTag(kind));
}

// The page's type must be final before this call: it becomes the icon's tag and the sort key, and
// a later change would cut the page off from its icon.
void CCScrollPanel::addPanel(CCPanel* page, engine::CCRect scrollRect, float offsetY) {
    if (page == nullptr) {
        CCLog("添加的不是CCPanel类型");
        return;
    }
    auto* view = dynamic_cast<extool::CCScrollView*>(m_pPageLayer->getChildByTag(kPageViewTag));
    page->setContentSize(m_pageSize);
    // The x holds only until sortPages recomputes it; the y, 480 plus the offset, is kept there.
    page->setPosition(CCPoint((0.5f + static_cast<float>(m_nPageCount)) * kPageWidth, 480 + offsetY));
    // The page's tap test watches the page view: a swipe that turns the page and ends on one of
    // its buttons does not press it.
    page->setScrollView(m_pPageView, scrollRect);
    m_pPageContainer->addChild(page, 0, m_nPageCount);
    m_pPages->addObject(page);
    ++m_nPageCount;
    CCLog("addPanel==%d", page->getPageType());

    for (int k = 0; k < m_nPageCount; ++k) {
        const int kind = pageAt(k)->getPageType();
        // Pages that have an icon are passed over, so the loop normally makes one for the page
        // just added.
        if (m_pIconContainer->getChildByTag(kind) != nullptr) continue;
        extool::CCSpriteEx* icon = extool::CCSpriteEx::create();
        // The image goes in before the valid rectangle is set, because that rectangle takes its
        // height from the icon's content size.
        createPageIcon(icon, kind);
        icon->setCallBack(this, menu_selector(CCScrollPanel::onIconClick), true);
        icon->setPosition(CCPoint((0.5f + static_cast<float>(k)) * kIconCell, 0));
        icon->setTag(kind);
        icon->setPriority(touchprio::kPageIcon);
        icon->setValidRect(engine::CCRect(0, 800 + SmartRes::getInstance()->positionOffsetY(), 640,
                                          icon->getContentSize().height));
        m_pIconContainer->addChild(icon);
    }

    m_pIconContainer->setContentSize(CCSize(m_nPageCount * kIconCell, kIconCell));
    m_pIconBar->setContentSize(m_pIconContainer->getContentSize());
    if (view != nullptr) view->setPageCount(m_nPageCount);
    sortPages();
}

void CCScrollPanel::sortPages() {
    const int n = static_cast<int>(m_pPages->count());
    for (int pass = 0; pass < n; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            CCPanel* a = pageAt(i);
            CCPanel* b = pageAt(i + 1);
            // Strictly less, so neighbours of equal kind are not swapped and keep their order.
            if (b->getPageType() < a->getPageType()) m_pPages->exchangeObjectAtIndex(i, i + 1);
        }
    }
    const float c = centreX();
    for (int k = 0; k < n; ++k) {
        CCPanel* page = pageAt(k);
        // Kinds 5, 2, 9 end as 2, 5, 9 at x = 320, 960, 1600 for a centre of 320, with icons
        // centred at 55.5, 166.5 and 277.5. The highlight and the view's offset stay as they were,
        // so a caller shows a page afterwards.
        page->setPosition(CCPoint(c + static_cast<float>(k) * kPageWidth, page->getPositionY()));
        extool::CCSpriteEx* icon = getIcon(page->getPageType());
        if (icon == nullptr) continue;
        icon->setPosition(CCPoint((0.5f + static_cast<float>(k)) * kIconCell, kIconCell / 2));
        createPageIcon(icon, page->getPageType());
    }
}

void CCScrollPanel::createPageIcon(extool::CCSpriteEx* icon, int kind) {
    if (icon == nullptr) return;
    // Kind 3 reads entry 2, the number 13, and gives "ic_013.png"; kind 30 gives "ic_066.png".
    // When the frame is missing, the icon keeps the image it had.
    const int number = kind >= 1 && kind <= 21 ? kIconNumbers[kind - 1] : kOtherIcon;
    engine::CCString* name = engine::CCString::createWithFormat("ic_%03d.png", number);
    engine::CCSpriteFrame* frame =
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name->getCString());
    if (frame == nullptr) {
        CCLog("CCScrollPanel: no page icon %s", name->getCString());
        return;
    }
    icon->setDisplayFrame(frame);
}

// Scans the pages instead of taking the first, so the answer does not depend on sortPages having
// run.
int CCScrollPanel::getMinPageKind() {
    if (m_pPages->count() == 0) return kNoPagesMin;
    int least = pageAt(0)->getPageType();
    for (int i = 1; i < m_nPageCount; ++i) least = std::min(least, pageAt(i)->getPageType());
    return least;
}

int CCScrollPanel::getMaxPageKind() {
    if (m_pPages->count() == 0) return 0;
    int most = pageAt(0)->getPageType();
    for (int i = 1; i < m_nPageCount; ++i) most = std::max(most, pageAt(i)->getPageType());
    return most;
}

CCPanel* CCScrollPanel::getPanelByKind(int kind) {
    for (int i = 0; i < m_nPageCount; ++i) {
        if (pageAt(i)->getPageType() == kind) return pageAt(i);
    }
    return nullptr;
}

void CCScrollPanel::onIconClick(engine::CCObject* sender) {
    if (m_pIconBar->isScrollViewMoved()) return;
    scrollToPage(dynamic_cast<extool::CCSpriteEx*>(sender));
}

void CCScrollPanel::scrollToPage(extool::CCSpriteEx* icon) {
    if (icon == nullptr) return;
    const int kind = icon->getTag();
    m_pHighlight->setPosition(icon->getPosition());
    for (int i = 0; i < m_nPageCount; ++i) {
        if (pageAt(i)->getPageType() != kind) continue;
        // Page i is brought into view by moving the container left by i pages: index 2 gives
        // -1280. The view's page offset is set to the same value so that the two agree.
        const float offset = -kPageWidth * static_cast<float>(i);
        m_pPageView->setContentOffset(CCPoint(offset, 0), false);
        m_pPageView->setPageOffset(offset);
    }
}

bool CCScrollPanel::iconVisible(int index) {
    // With the bar at -222, icon 2 starts at 0 and icon 6 ends at exactly 555, so both count as
    // visible; icon 1 starts at -111 and does not.
    const float left = m_pIconBar->getContentOffset().x + static_cast<float>(index) * kIconCell;
    return left >= 0 && left + kIconCell <= kVisibleIcons * kIconCell;
}

void CCScrollPanel::onPageChanged(int index) {
    CCPanel* page = pageAt(index);
    if (page == nullptr) {
        CCLog("CCScrollPanel: page %d reported, %d pages", index, m_nPageCount);
        return;
    }
    extool::CCSpriteEx* icon = getIcon(page->getPageType());
    if (icon != nullptr) m_pHighlight->setPosition(icon->getPosition());
    const bool forward = index >= m_nIconBarMark;
    if (index >= 3) {
        // Going back by more than three pages: the bar moves only when the icon left its five
        // visible cells, and then puts it in the fourth cell as going forward does.
        if (forward || !iconVisible(index))
            m_pIconBar->setContentOffsetInDuration(CCPoint(-kIconCell * static_cast<float>(index - 3), 0), kBarSlide);
        // The mark is the icon that stands in the first cell once the shown one is in the fourth.
        // For index 5 the bar goes to -222 and the mark to 2, so a later index of 2 or more counts
        // as forward.
        m_nIconBarMark = index - 3;
    } else {
        m_nIconBarMark = index;
    }
}

// With kinds 2, 5 and 9, asking for 7 steps down to 5, 1 is raised to 2 and 12 lowered to 9.
// Without pages the first clamp gives 22, the second 0, and the call ends; a page to be shown
// therefore needs a kind above 0.
void CCScrollPanel::showPage(int kind) {
    // Terminates: the kind falls by one each round and the smallest kind present stops it.
    for (;;) {
        if (kind < getMinPageKind()) kind = getMinPageKind();
        if (kind > getMaxPageKind()) kind = getMaxPageKind();
        if (kind == 0) return;
        for (int i = 0; i < m_nPageCount; ++i) {
            if (pageAt(i)->getPageType() != kind) continue;
            scrollToPage(getIcon(kind));
            // Called by hand because scrollToPage does not notify the page listener, and the strip
            // and its mark would otherwise stay behind.
            onPageChanged(i);
            return;
        }
        --kind;
    }
}

void CCScrollPanel::removePanel(int kind) {
    CCPanel* page = getPanelByKind(kind);
    if (page == nullptr) return;
    // Holds the page while the array and the container drop their references; after the release
    // below it may be gone, so callers must not keep using their pointer.
    page->retain();
    m_pPages->removeObject(page);
    m_pPageContainer->removeChild(page, true);
    page->release();
    if (engine::CCNode* icon = getIcon(kind)) m_pIconContainer->removeChild(icon, true);
    // showPage below compares the new index with this mark before onPageChanged replaces it.
    --m_nIconBarMark;
    --m_nPageCount;
    m_pIconContainer->setContentSize(CCSize(m_nPageCount * kIconCell, kIconCell));
    m_pIconBar->setContentSize(m_pIconContainer->getContentSize());
    m_pPageView->setPageCount(m_nPageCount);
    sortPages();
    // Comes last, as it needs the new count and positions. With kinds 2, 5 and 9, removing 5 shows
    // 2, and removing 2 shows 5, the smallest left.
    showPage(kind);
}

int CCScrollPanel::shownPageKind() {
    extool::CCScrollView* view = getPageView();
    if (view == nullptr || m_pPages == nullptr || m_pPages->count() == 0) return 0;
    // Reads the live offset, so it also answers in the middle of a swipe, with the nearest page:
    // -700 gives 1 and -1000 gives 2. The clamps below cover a view pulled past either end.
    long index = std::lround(-view->getContentOffset().x / kPageWidth);
    if (index < 0) index = 0;
    if (index >= static_cast<long>(m_pPages->count())) index = static_cast<long>(m_pPages->count()) - 1;
    CCPanel* page = pageAt(static_cast<int>(index));
    return page != nullptr ? page->getPageType() : 0;
}
