/*
 * Shows the player's announcements in a scrolling board and lets a notice lead to another screen.
 * The board builds an empty scroll view once its frame is loaded, then on entering the scene makes
 * a cell for each usable record and stacks the cells upward. Both board and cell lay out from the
 * bottom with a running height, m_listHeight and m_height, so a cell must have its data before the
 * board can place the next one. The node chain cell, container, scroll view, board is what the go
 * button climbs to close the board.
 */
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"

#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::extension::CCScrollView;

namespace {

// Expands to two arguments, the name and a longer label made by joining adjacent string literals,
// so it works with a literal only and not with a variable.
#define NOTICE_MEMBER(text) text, "Classes/ui/tips/announcements/AnnouncementPanel " text

const engine::CCSize kBoardSize(610, 800);
const engine::CCPoint kScrollPosition(-300, -355);
constexpr int kScrollZ = 100;
// Priorities until the host places the board; the scroll view keeps its own.
constexpr int kBoardEnterPriority = -22000;
// Smaller numbers are served first: menu at -22002, then scroll view at -22001, then the board at
// -22000.
constexpr int kScrollPriority = -22001;
constexpr int kBoardMenuPriority = -22002;

constexpr float kTextWidth = 540;
constexpr float kGap = 20;
constexpr float kLineX = 35;
constexpr float kPlateX = 30;
constexpr float kTopGap = 10;
const engine::ccColor3B kLineColour{238, 227, 217};
const engine::ccColor3B kTitleColour{255, 243, 176};

}  // namespace

// ---- GongGao ----

GongGao* GongGao::create() {
    return panelCreate<GongGao>();
}

GongGao::~GongGao() {
    CCLog("GongGao进入析构");
}

bool GongGao::init() {
    if (!CommonInfo::init()) return false;
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    m_listHeight = 0;
    return true;
}

// The scroll view is built here, with the frame already loaded. If either node can't be made the
// board stays without a list, and the methods that use the list check for that.
void GongGao::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    setPopupSize(kBoardSize);
    setBtnMode(0);
    setTitle("ft_gonggao_001.png", true);
    setSubTitle("", false);
    setBtnCallBack(3, this, menu_selector(GongGao::onClose));
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kBoardMenuPriority);

    CCScrollView* scroll = CCScrollView::createEmpty();
    auto* container = engine::CCLayer::create();
    if (scroll == nullptr || container == nullptr) return;
    // getScrollView finds the view by this tag. The container carries the same number, which
    // doesn't clash because a tag is looked up among the children of one parent.
    scroll->setTag(kScrollTag);
    container->setTag(kContainerTag);
    container->setAnchorPoint(engine::CCPoint(0, 0));
    scroll->setContainer(container);
    scroll->setContentSize(engine::CCSize(kListWidth, m_listHeight));
    scroll->setViewSize(engine::CCSize(kListWidth, kViewHeight));
    scroll->setDirection(1);
    scroll->setTouchPriority(kScrollPriority);
    addChild(scroll, kScrollZ);
    scroll->setPosition(kScrollPosition);
    scroll->setContentOffset(scroll->minContainerOffset(), false);
}

// The base class enters first, so the priority set here has the last word over anything it sets.
// With no current person a null list is passed on, and showAnnouncements leaves the board empty.
void GongGao::onEnter() {
    CommonInfo::onEnter();
    setTouchPriority(kBoardEnterPriority);
    Person* person = controllers::currentPerson();
    showAnnouncements(person != nullptr ? person->announcementList : nullptr);
}

void GongGao::onExit() {
    CommonInfo::onExit();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

CCScrollView* GongGao::getScrollView() const {
    return dynamic_cast<CCScrollView*>(const_cast<GongGao*>(this)->getChildByTag(kScrollTag));
}

CCNode* GongGao::getContainer() const {
    CCScrollView* scroll = getScrollView();
    return scroll != nullptr ? scroll->getContainer() : nullptr;
}

// Cells were added last record first, so each is put at the front of the result to turn the order
// round: records A, B, C are added as C, B, A and come back as A, B, C. Children of another type
// are passed over.
std::vector<GongGaoCell*> GongGao::cells() const {
    std::vector<GongGaoCell*> out;
    CCNode* container = getContainer();
    engine::CCArray* children = container != nullptr ? container->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* cell = dynamic_cast<GongGaoCell*>(children->objectAtIndex(i))) out.insert(out.begin(), cell);
    }
    return out;
}

// Content size comes before the offset, because the minimum offset depends on it. With a list 1000
// high in the 645 view, the container moves to y = -355 and the first notice is at the top.
void GongGao::scrollToTop() {
    if (CCScrollView* scroll = getScrollView()) {
        scroll->setContentSize(engine::CCSize(kListWidth, m_listHeight));
        scroll->setContentOffset(scroll->minContainerOffset(), false);
    }
}

void GongGao::showAnnouncements(engine::CCArray* list) {
    if (list == nullptr || list->count() == 0) return;
    CCScrollView* scroll = getScrollView();
    if (scroll == nullptr || scroll->getContainer() == nullptr) return;
    for (unsigned int i = list->count(); i >= 1; --i) {
        // A record of another type, or a cell that can't be made, is skipped before the height
        // grows, so it leaves no gap.
        auto* record = dynamic_cast<Announce*>(list->objectAtIndex(i - 1));
        if (record == nullptr) continue;
        auto* cell = dynamic_cast<GongGaoCell*>(
            GameHelper::createCellFromCCB("GongGaoCell", GongGaoCellLoader::loader(), nullptr));
        if (cell == nullptr) continue;
        // setData fixes the cell's content size, which is read below. With a last notice 200 high
        // and one before it 120 high, they sit at y = 0 and y = 200, and the list height ends at
        // 320.
        cell->setData(1, record);
        // The scroll view passes the child on to its container; cells() and onGo both rely on the
        // cell's parent being that container.
        scroll->addChild(cell);
        cell->setAnchorPoint(engine::CCPoint(0, 0));
        cell->setPosition(engine::CCPoint(0, m_listHeight));
        m_listHeight += cell->getContentSize().height;
    }
    scrollToTop();
}

// Reaches only cells that already exist. They are made in onEnter, which also sets the board back
// to -22000, so a host's priority has to be given after the board has entered the scene.
void GongGao::setLayerPriority(int priority) {
    // What the frame's setPriority does, without its call back into this override.
    CommonInfo::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + touchprio::kFrameMenuOffset);
    for (GongGaoCell* cell : cells()) {
        if (cell->getGoMenu() != nullptr) cell->getGoMenu()->setTouchPriority(priority - 1);
    }
}

void GongGao::onClose(CCObject*) {
    removeFromParentAndCleanup(true);
}

// ---- GongGaoCell ----

GongGaoCell* GongGaoCell::create() {
    return panelCreate<GongGaoCell>();
}

// Releases the four members bound from the layout. The labels in m_lines are left out because they
// belong to the cell as children.
GongGaoCell::~GongGaoCell() {
    CCLog("GongGaoCell进入析构");
    toolkit::releaseMembers({m1, title, bg, menu_font_parent});
}

bool GongGaoCell::init() {
    m_height = 0;
    return CommonLayer::init();
}

bool GongGaoCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, NOTICE_MEMBER("m1"), node, m1) || bindMember(name, NOTICE_MEMBER("title"), node, title) ||
           bindMember(name, NOTICE_MEMBER("bg"), node, bg) ||
           bindMember(name, NOTICE_MEMBER("menu_font_parent"), node, menu_font_parent);
}

engine::SEL_MenuHandler GongGaoCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "go") == 0) return menu_selector(GongGaoCell::onGo);
    return nullptr;
}

void GongGaoCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {}

// Builds the cell from the bottom up: go strip, content lines, title, then the plate behind them.
// It is meant for one call per cell, since m_height keeps growing and lines are added without
// removing older ones. Example with a strip of 60, two lines of 30 and a title of 32: the lines
// stand at 80 and 130, the height reaches 180, the title is set at 170, the plate is 212 high and
// the cell 222.
void GongGaoCell::updateLayer(int, CCObject* data) {
    auto* record = dynamic_cast<Announce*>(data);
    if (record == nullptr) return;
    // Copied: a new list may replace this record while the board is open.
    m_goType = record->gotopanel;
    m_page = record->seq;

    if (menu_font_parent != nullptr) {
        // A go type of -1 means the notice leads nowhere, so the strip is taken out and adds no
        // height. The member keeps its own reference until the destructor.
        if (m_goType != -1) {
            menu_font_parent->setPositionY(m_height);
            m_height += menu_font_parent->getContentSize().height;
        } else {
            menu_font_parent->removeFromParentAndCleanup(true);
        }
    }
    m_height += kGap;
    // Walked in reverse because the height grows upward: the last content line has to be placed
    // lowest.
    for (auto it = record->content.rbegin(); it != record->content.rend(); ++it) {
        CCLabelTTF* line = CCLabelTTF::create("", "Helvetica-Bold", 22);
        if (line == nullptr) continue;
        line->setAnchorPoint(engine::CCPoint(0, 0));
        // Height 0 leaves the label free to grow with its wrapped text, so the content size read
        // further down is the real height.
        line->setDimensions(engine::CCSize(kTextWidth, 0));
        line->setHorizontalAlignment(engine::kCCTextAlignmentLeft);
        line->setFontName("Helvetica-Bold");
        line->setFontSize(22);
        line->setColor(kLineColour);
        line->setString(it->c_str());
        addChild(line);
        line->setPosition(engine::CCPoint(kLineX, m_height));
        m_lines.push_back(line);
        m_height += line->getContentSize().height + kGap;
    }
    if (title != nullptr) {
        // The look first and the text last: a label draws its text again at every change of
        // its look once it has one.
        title->setDimensions(engine::CCSize(kTextWidth, 0));
        title->setHorizontalAlignment(engine::kCCTextAlignmentCenter);
        title->setFontName("Helvetica-Bold");
        title->setFontSize(26);
        title->setColor(kTitleColour);
        GameHelper::setServerText(title, record->subject);
        // Measured after the text is set, as the size depends on it. A title 300 wide would get x
        // = 270 - 150 = 120.
        const engine::CCSize size = title->getContentSize();
        title->setPosition(engine::CCPoint(kTextWidth / 2 - size.width / 2, m_height - kTopGap));
        m_height += size.height;
    }
    if (bg != nullptr) {
        bg->setAnchorPoint(engine::CCPoint(0, 0));
        bg->setPosition(engine::CCPoint(kPlateX, 0));
        // The plate takes the height before the closing kTopGap is added, which leaves a strip of
        // 10 between it and the cell above.
        bg->setPreferredSize(engine::CCSize(kTextWidth, m_height));
    }
    m_height += kTopGap;
    setContentSize(engine::CCSize(kTextWidth, m_height));
}

// The page is stored in GameInfo before the switch, so that the new screen can find it while it is
// being built.
void GongGaoCell::onGo(CCObject*) {
    CCLog("GongGaoCell gotype==%d", m_goType);
    GameInfo* info = GameInfo::getInstance();
    info->setXianyouPage(m_page);
    info->setPendingActivityPage(m_page);
    info->setAdventruePage(m_page);
    // The board is found before the switch: the post may rebuild everything under the host.
    CCNode* container = getParent();
    CCNode* scroll = container != nullptr ? container->getParent() : nullptr;
    CCNode* board = scroll != nullptr ? scroll->getParent() : nullptr;
    // Keeps the board, and with it this cell, alive if the switch takes it out of the scene.
    if (board != nullptr) board->retain();
    // The force flag makes the hub rebuild the screen even when it is the one shown.
    info->setForcePanelSwitch(true);
    screenkit::changePanel(m_goType, this);
    info->setForcePanelSwitch(false);
    if (board != nullptr) {
        board->removeFromParentAndCleanup(true);
        // May destroy the board together with this cell, so nothing of the cell may be used after
        // it.
        board->release();
    }
}
