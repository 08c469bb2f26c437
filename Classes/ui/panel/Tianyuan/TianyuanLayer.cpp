/*
 * Shows the fate sets as a vertical list of rows, with one detail panel that opens in a gap under
 * the tapped row. Entering the scene registers two observers and requests the list; updateList
 * then rebuilds the rows, and a tap on a row reaches onShowInfo as a posted tag. Both end in
 * showInfoByIndex, which settles the sizes, row positions, panel and scroll offset. They share the
 * current tag, the open flag, the row count and the saved offset, and the content size must be set
 * before an offset is computed from it.
 */
#include "Classes/ui/panel/Tianyuan/TianyuanLayer.h"

#include <algorithm>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/Tianyuan/TianyuanCell.h"
#include "Classes/ui/panel/Tianyuan/TianyuanInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/scrollview/CCScrollView.h"

namespace {

// A lower value is offered a touch first, so the list at -201 is asked before the layer at -200.
constexpr int kLayerPriority = -200;
constexpr int kListPriority = -201;
constexpr float kContentWidth = 650;
constexpr float kRowX = 320;

// Content is never shorter than the 700 view, so a short list still hangs from the top: 3 rows
// need 456 and get 700, 5 rows get their 760.
float heightFor(float height) { return std::max(height, TianyuanLayer::kMinHeight); }

}  // namespace

TianyuanLayer* TianyuanLayer::create() { return panelCreate<TianyuanLayer>(); }

TianyuanLayer::~TianyuanLayer() {
    CCLog("天缘析构函数");
    // The cached frames hold on to the sheet's texture, so both the frames and the texture entry
    // must go before its memory can be freed.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool TianyuanLayer::init() {
    CommonInfo::init();
    setTouchEnabled(true);
    m_bFirstUpdate = true;
    m_bInfoShown = false;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    m_savedOffset = engine::CCPoint(0, 0);

    engine::CCLabelTTF* caption =
        engine::CCLabelTTF::create(LangMgr::getInstance()->getText(98).c_str(), "Arial-Bold", 22);
    caption->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    caption->setColor(engine::ccColor3B{33, 33, 33});
    caption->setPositionY(324);
    addChild(caption, 100);

    m_fInfoHeight = kInfoHeight;
    m_fRowHeight = kRowHeight;
    m_nCurrentTag = 0;

    m_pContainer = engine::CCLayer::create();
    m_pContainer->setAnchorPoint(engine::CCPoint(0, 0));
    m_pContainer->setPosition(engine::CCPoint(0, 0));

    m_pScrollView = engine::extension::CCScrollView::createEmpty();
    m_pScrollView->setAnchorPoint(engine::CCPoint(0, 0));
    // The row count is still 0 here, so the height starts at the 700 minimum until updateList sets
    // the real one.
    m_fContentHeight = heightFor(m_fRowHeight * static_cast<float>(m_nEntryCount));
    m_pScrollView->setContentSize(engine::CCSize(640, m_fContentHeight));
    m_pScrollView->setContainer(m_pContainer);
    m_pScrollView->setViewSize(engine::CCSize(650, 700));
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pScrollView->setTouchPriority(kListPriority);
    m_pScrollView->setPosition(engine::CCPoint(-320, -395));
    addChild(m_pScrollView, 100);
    return true;
}

void TianyuanLayer::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    CommonInfo::onNodeLoaded(node, loader);
    setSubTitle("", false);
    setTitle("ft_chengjiu_001.png", true);
    setPopupSize(engine::CCSize(618, 920));
    setBtnMode(0);
    setBtnCallBack(3, this, menu_selector(TianyuanLayer::closeLayer));
}

void TianyuanLayer::onEnter() {
    CommonInfo::onEnter();
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kLayerPriority - 1);
    engine::CCNotificationCenter* center = engine::CCNotificationCenter::sharedNotificationCenter();
    // Both observers are in place before the request goes out, so its answer cannot arrive
    // unheard.
    center->addObserver(this, callfuncO_selector(TianyuanLayer::updateList), "UIGetTianYuanList", nullptr);
    center->addObserver(this, callfuncO_selector(TianyuanLayer::onShowInfo), TianyuanCell::kShowInfo, nullptr);
    screenkit::Command("GetTianYuanList").send();
}

void TianyuanLayer::onExit() {
    CommonInfo::onExit();
    // The notification centre keeps plain pointers to its observers, so none may outlast the
    // layer's time in the scene.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void TianyuanLayer::registerWithTouchDispatcher() {
    // The last argument swallows claimed touches, and ccTouchBegan claims each one, so targets of
    // a later priority under the pop-up do not react.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kLayerPriority, true);
}

bool TianyuanLayer::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) { return true; }

void TianyuanLayer::closeLayer(engine::CCObject*) { removeFromParentAndCleanup(true); }

// Looked up by tag on each call, not kept in a member, because updateList destroys the panel
// together with the rows.
TianyuanInfo* TianyuanLayer::infoPanel() const {
    return m_pContainer != nullptr ? dynamic_cast<TianyuanInfo*>(m_pContainer->getChildByTag(kInfoTag)) : nullptr;
}

void TianyuanLayer::updateList(engine::CCObject*) {
    // This also removes the info panel; showInfoByIndex makes a new one if the open flag is still
    // set.
    m_pContainer->removeAllChildrenWithCleanup(true);
    engine::CCArray* list = TaskManager::getInstance()->getTianyuanList();
    m_nEntryCount = list != nullptr ? static_cast<int>(list->count()) : 0;
    m_fContentHeight = heightFor(m_fRowHeight * static_cast<float>(m_nEntryCount));
    m_pScrollView->setContentSize(engine::CCSize(kContentWidth, m_fContentHeight));
    for (int i = 0; i < m_nEntryCount; ++i) {
        TianyuanCell* row = TianyuanCell::create();
        if (row == nullptr) continue;
        // The tag is the row's index in the list, and showInfoByIndex finds the row again by it.
        row->setTag(i);
        row->setScrollView(m_pScrollView);
        m_pContainer->addChild(row, 1);
        row->setVisible(true);
        row->setPosition(engine::CCPoint(kRowX, m_fContentHeight - static_cast<float>(i) * m_fRowHeight - 76));
        row->updateCell(list->objectAtIndex(static_cast<unsigned>(i)));
    }
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        // The lowest offset shows the top of the content, so the list starts at row 0. Later
        // updates leave the saved offset alone.
        m_savedOffset = m_pScrollView->minContainerOffset();
    }
    showInfoByIndex(m_nCurrentTag);
}

void TianyuanLayer::onShowInfo(engine::CCObject* object) {
    auto* text = dynamic_cast<engine::CCString*>(object);
    if (text == nullptr) return;
    const int tag = text->intValue();
    // Release only after the tag is read, since this may free the string.
    text->release();
    CCLog("tianyuan tag==%d old tag==%d", tag, m_nCurrentTag);
    // With row 2 open, a tap on 2 closes it and a tap on 4 moves the panel to 4. The tag starts at
    // 0 and closed, so a first tap on any row opens it.
    if (tag == m_nCurrentTag) {
        m_bInfoShown = !m_bInfoShown;
    } else {
        m_nCurrentTag = tag;
        m_bInfoShown = true;
    }
    showInfoByIndex(m_nCurrentTag);
}

void TianyuanLayer::showInfoByIndex(int index) {
    CCLog("showInfoByIndex index==%d", index);
    engine::CCArray* list = TaskManager::getInstance()->getTianyuanList();
    const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
    // The manager's list may have changed since the rows were built, so the index must fit both
    // the list, read below with objectAtIndex, and the rows on screen.
    const bool inList = index >= 0 && index < count && index < m_nEntryCount;
    if (m_bInfoShown && !inList) {
        // The list got shorter than the row tapped: nothing to open there.
        CCLog("TianyuanLayer: no entry %d of %d, the panel stays closed", index, count);
    }
    const bool open = m_bInfoShown && inList;
    TianyuanInfo* info = infoPanel();
    if (info == nullptr && open) {
        info = dynamic_cast<TianyuanInfo*>(
            GameHelper::createNodeFromCCB("ccb/", "TianyuanInfo", TianyuanInfoLoader::loader(), nullptr));
        if (info != nullptr) {
            info->setPosition(engine::CCPoint(0, 0));
            m_pContainer->addChild(info, 0, kInfoTag);
            info->setScrollView(m_pScrollView);
        }
    }
    // Closing only hides the panel, and the next opening uses the same node again.
    if (info != nullptr) info->setVisible(open);

    const float R = m_fRowHeight;
    const float I = m_fInfoHeight;
    const int N = m_nEntryCount;
    if (open) {
        // Taken before the content size changes, as the offset has meaning only for the height it
        // was read at.
        m_savedOffset = m_pScrollView->getContentOffset();
        m_fContentHeight = heightFor(R * static_cast<float>(N) + I);
    } else {
        m_fContentHeight = heightFor(R * static_cast<float>(N));
    }
    const float H = m_fContentHeight;
    m_pScrollView->setContentSize(engine::CCSize(kContentWidth, H));
    m_pContainer->setContentSize(engine::CCSize(kContentWidth, H));
    for (int i = 0; i < N; ++i) {
        auto* row = dynamic_cast<TianyuanCell*>(m_pContainer->getChildByTag(i));
        if (row == nullptr) continue;
        row->setMarkVisible(false);
        // Rows after the open one move down by the panel's height. With 6 rows and row 2 open, H
        // is 912 + 472 = 1384: row 2 sits at 1004 and row 3 at 380.
        const float below = open && i > index ? I : 0;
        row->setPosition(engine::CCPoint(kRowX, H - static_cast<float>(i) * R - R / 2 - below));
    }
    if (open) {
        if (auto* row = dynamic_cast<TianyuanCell*>(m_pContainer->getChildByTag(index))) row->setMarkVisible(true);
        if (info != nullptr) {
            info->updateCell(nullptr);
            // The panel is centred in the gap below its row, raised by 10: for row 2 of 6 that is
            // 1384 - 304 - 152 - 236 + 10 = 702.
            info->setPosition(engine::CCPoint(kRowX, H - static_cast<float>(index) * R - R - I / 2 + 10));
            info->updateCell(list->objectAtIndex(static_cast<unsigned>(index)));
        }
        const engine::CCPoint lowest = m_pScrollView->minContainerOffset();
        // Starting from the top of the content, each row above the open one scrolls by 152, which
        // brings the open row to the top of the view.
        setListOffset(engine::CCPoint(lowest.x, lowest.y + R * static_cast<float>(index)));
    } else {
        setListOffset(m_savedOffset);
    }
}

void TianyuanLayer::setListOffset(engine::CCPoint offset) {
    CCLog("temP.x==%f,temP.y==%f", offset.x, offset.y);
    // Both limits depend on the present content size. The clamp matters for the last rows, which
    // cannot reach the top of the view, and for an offset saved at another height.
    const float lowest = m_pScrollView->minContainerOffset().y;
    const float highest = m_pScrollView->maxContainerOffset().y;
    offset.y = std::min(std::max(offset.y, lowest), highest);
    m_pScrollView->setContentOffset(offset, false);
}
