#pragma once
// A full-screen panel holding other panels as pages side by side, 640 points apart, in the
// game's paging scroll view, with a strip of page icons along the top.  Each page's page type
// orders the pages and picks its icon; swiping turns pages, tapping an icon jumps to its page,
// and the icon of the page shown carries a highlight.  The event, trial and adventure hubs
// derive from it: they call init, add their pages, show one and remove the ones that no
// longer apply.
//
// The pages' kinds in one panel are distinct: an icon is found by its kind as tag.
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCScrollView.h"
#include "Classes/framework/uiControl/ScrollViewOfAdventrue.h"

namespace engine {
class CCArray;
class CCSprite;
}  // namespace engine
namespace extool {
class CCSpriteEx;
}

class CCScrollPanel : public CCPanel,
                      public extool::ScrollerDelegate,
                      public engine::extension::ScrollViewOfAdventrueDelegate {
public:
    // Autoreleased, set up by init; null when init fails.
    static CCScrollPanel* create();

    ~CCScrollPanel() override;
    // The panel base, priority -512, no pages, the icon bar and the page view.
    bool init() override;
    void setPosition(const engine::CCPoint& position) override;
    void onEnter() override;
    void onExit() override;
    // Logs the touch and passes it on (the panel never claims touches).
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void refreshData(void*) override {}

    void scrollViewDidScroll(engine::extension::ScrollViewOfAdventrue*) override {}
    void scrollViewDidZoom(engine::extension::ScrollViewOfAdventrue*) override {}
    // The page at `index` is shown: the highlight follows and the icon bar keeps its icon in
    // view.
    void onPageChanged(int index) override;

    // Adds a page (the page view and its scroll rectangle handed to the page, raised by
    // `offsetY`), its icon, and sorts.  A null page is logged and changes nothing.
    void addPanel(CCPanel* page, engine::CCRect scrollRect, float offsetY);
    // Removes the first page of that kind and shows the next lower kind present.
    void removePanel(int kind);
    // Shows the page of that kind, clamped to the kinds present, else the next lower kind
    // present; nothing without pages.
    void showPage(int kind);
    // Orders the pages by kind (a stable sort) and lays them and their icons out again.
    void sortPages();
    // The smallest kind present, 22 without pages; the largest, 0 without pages.
    int getMinPageKind();
    int getMaxPageKind();
    CCPanel* getPanelByKind(int kind);
    // The kind of the page the strip shows now (0 without pages).
    int shownPageKind();
    // Jumps to the page of the icon's kind at once; neither the icon-bar mark nor the page
    // listener is told.
    void scrollToPage(extool::CCSpriteEx* icon);
    // Gives the icon the image of the page kind ("ic_066.png" outside 1-21).
    void createPageIcon(extool::CCSpriteEx* icon, int kind);
    // An icon's tap: ignored when the touch dragged the icon bar.
    void onIconClick(engine::CCObject* sender);

    // Inspection.
    int getPageCount() const { return m_nPageCount; }
    engine::CCArray* getPages() const { return m_pPages; }
    engine::extension::ScrollViewOfAdventrue* getIconBar() const { return m_pIconBar; }
    extool::CCScrollView* getPageView() const { return m_pPageView; }
    engine::CCNode* getPageContainer() const { return m_pPageContainer; }
    engine::CCSprite* getHighlight() const { return m_pHighlight; }
    engine::CCNode* getIconBarLayer() const { return m_pIconBarLayer; }
    engine::CCNode* getPageLayer() const { return m_pPageLayer; }
    int getIconBarMark() const { return m_nIconBarMark; }
    // The icon of a kind, null when none.
    extool::CCSpriteEx* getIcon(int kind);

protected:
    void createIconBar();
    void createPageView();
    void layoutPages();

private:
    CCPanel* pageAt(int index) const;
    // Whether the icon of page `index` lies in the icon bar's five visible cells.
    bool iconVisible(int index);

    engine::CCArray* m_pPages = nullptr;  // retained
    int m_nPageCount = 0;
    engine::extension::ScrollViewOfAdventrue* m_pIconBar = nullptr;  // not retained: children
    engine::CCLayer* m_pIconContainer = nullptr;
    extool::CCScrollView* m_pPageView = nullptr;
    engine::CCLayer* m_pPageContainer = nullptr;
    engine::CCSprite* m_pHighlight = nullptr;
    int m_nIconBarMark = 0;
    engine::CCNode* m_pIconBarLayer = nullptr;
    engine::CCNode* m_pPageLayer = nullptr;
    engine::CCSize m_iconSize{111, 111};
    engine::CCSize m_pageSize{640, 0};
};
