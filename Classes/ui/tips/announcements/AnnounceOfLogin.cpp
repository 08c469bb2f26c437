/*
 * Stacks login announcements from the bottom up in a scroll view inside a pop-up. The scroll view
 * and its container are made in init, so they exist before the layout file's nodes are bound and
 * onNodeLoaded dresses the frame. Entering the scene then sets the touch order and fills the list
 * from PersonManager. The running height m_fContentHeight links the steps: it places each cell and
 * finally sizes the scrolled area.
 */
#include "Classes/ui/tips/announcements/AnnounceOfLogin.h"


#include "Classes/main/manager/PersonManager.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/tips/AnnounceOneCell.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;
using engine::extension::CCScrollView;

namespace {
// Served before the board's own swallowing delegate, and above the rest of the login screen.
constexpr int kScrollViewPriority = -10001;
constexpr int kScrollViewZ = 100;

}  // namespace

AnnounceOfLogin* AnnounceOfLogin::create() {
    return loginui::createAutoreleased<AnnounceOfLogin>();
}

// Gives back the references taken by bindRetained. The scroll view and container are owned through
// the node tree and need no release here.
AnnounceOfLogin::~AnnounceOfLogin() {
    loginui::releaseMember(m_pInfo);
    loginui::releaseMember(m_pMenu);
}

bool AnnounceOfLogin::init() {
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    m_fViewWidth = kViewWidth;
    m_fContentHeight = 0;

    m_pContainer = CCLayer::create();
    if (m_pContainer == nullptr) return false;
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    m_pContainer->setPosition(CCPoint(0, 0));

    m_pScrollView = CCScrollView::createEmpty();
    if (m_pScrollView == nullptr) return false;
    m_pScrollView->setPosition(CCPoint(-240, -190));
    m_pScrollView->setContentSize(CCSize(500, 420));
    m_pScrollView->setContainer(m_pContainer);
    m_pScrollView->setViewSize(CCSize(m_fViewWidth, 420));
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setTouchPriority(kScrollViewPriority);
    addChild(m_pScrollView, kScrollViewZ);
    return true;
}

bool AnnounceOfLogin::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    if (loginui::bindRetained(name, "m_pInfo", node, m_pInfo)) return true;
    return loginui::bindRetained(name, "m_pMenu", node, m_pMenu);
}

SEL_MenuHandler AnnounceOfLogin::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    return nullptr;
}

engine::extension::SEL_CCControlHandler AnnounceOfLogin::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void AnnounceOfLogin::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo == nullptr) {
        CCLog("AnnounceOfLogin: no frame bound");
        return;
    }
    m_pInfo->setPopupSize(CCSize(610, 780));
    m_pInfo->setBtnMode(1);
    m_pInfo->setBtnCallBack(1, this, menu_selector(AnnounceOfLogin::close));
    m_pInfo->setBtnCallBack(3, this, menu_selector(AnnounceOfLogin::close));
    m_pInfo->setTitle("ft_denglu_11.png", true);
    m_pInfo->setSubTitle("", false);
    m_pInfo->setBtnFontFrame(1, "ft_normal_002.png");
}

void AnnounceOfLogin::onEnter() {
    TipLayer::onEnter();
    // Smaller numbers are served first, so one less than the layer's own priority puts the menu
    // and the list ahead of it: a layer at -10000 gives -10001. This must follow the base onEnter
    // and replaces the value set in init.
    const int inFront = getTouchPriority() - 1;
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(inFront);
    m_pScrollView->setTouchPriority(inFront);
    fillAnnouncements(PersonManager::getInstance()->getLoginAnnouncements());
}

// Cells are added above what is already stacked, because m_fContentHeight is not reset here; a
// second call would add a second set on top. The counter is unsigned, so it runs from count down
// to 1 and the index is i - 1: three records are read as 2, 1, 0.
void AnnounceOfLogin::fillAnnouncements(CCArray* list) {
    if (list == nullptr) return;
    // From the last announcement up, so the first one ends on top.
    for (unsigned int i = list->count(); i >= 1; --i) {
        AnnounceOneCell* cell = AnnounceOneCell::create();
        if (cell == nullptr) continue;
        // The data goes in before the height is read below, so that a cell sized by its content is
        // counted at its final height.
        cell->setData(1, list->objectAtIndex(i - 1));
        m_pContainer->addChild(cell);
        cell->setPosition(CCPoint(0, m_fContentHeight));
        m_fContentHeight += cell->getContentSize().height;
    }
    m_pContainer->setContentSize(CCSize(m_fViewWidth, m_fContentHeight));
    m_pScrollView->setContentSize(CCSize(m_fViewWidth, m_fContentHeight));
    // The sizes must be set first, since the minimum offset is worked out from them. It is view
    // height less content height: 420 - 1000 = -580 brings the top of the list to the top of the
    // view.
    m_pScrollView->setContentOffset(m_pScrollView->minContainerOffset(), false);
}

void AnnounceOfLogin::close(CCObject*) {
    removeFromParentAndCleanup(true);
}
