#pragma once
// The in-game notice board: the common frame ("ccb/CommonInfo" read with GongGaoLoader) with a
// vertical scroll view of the player's announcements, one GongGaoCell ("ccb/GongGaoCell")
// each, the first at the top.  A notice shows its title, its content lines and, when it
// names a screen, a go button that switches the main page to that screen on the notice's
// page and closes the board.
//
// The board reads the player's list once, when it enters the scene.  A cell copies the go
// type and page it needs, so a list replaced while the board is open (a new
// "AllAnnouncements") leaves every button working.
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CommonLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCLayer;
class CCMenu;
namespace extension {
class CCScale9Sprite;
class CCScrollView;
}  // namespace extension
}  // namespace engine

class GongGao : public CommonInfo {
public:
    static constexpr int kScrollTag = 0;
    static constexpr int kContainerTag = 0;
    static constexpr float kListWidth = 600;
    static constexpr float kViewHeight = 645;
    static constexpr const char* kSheet = "image/ui/gonggao/gonggao.plist";

    static GongGao* create();
    ~GongGao() override;

    // The frame's, the board's sheet, an empty list.
    bool init() override;
    using CommonInfo::init;
    // The frame's enter, -22000 until the host places the board, then the player's notices.
    void onEnter() override;
    // The frame's exit; the sheet is dropped.
    void onExit() override;
    // The frame at p (its menu p - 1), every notice's go menu p - 1.
    void setLayerPriority(int priority) override;
    // Frame layout and the empty scroll view.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // One cell per record, the last at the bottom; nothing for a missing or empty list.
    void showAnnouncements(engine::CCArray* list);
    void onClose(engine::CCObject* sender);

    engine::extension::CCScrollView* getScrollView() const;
    engine::CCNode* getContainer() const;
    // The cells from the top down.
    std::vector<class GongGaoCell*> cells() const;
    float getListHeight() const { return m_listHeight; }

private:
    void scrollToTop();

    float m_listHeight = 0;
};

class GongGaoLoader : public PanelLoader<GongGaoLoader, GongGao> {};

class GongGaoCell : public CommonLayer {
public:
    static GongGaoCell* create();
    ~GongGaoCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Lays out one announcement (kind ignored; anything but an Announce changes nothing) and
    // copies its go type and page.
    void updateLayer(int kind, engine::CCObject* data) override;
    void setData(int kind, engine::CCObject* data) { updateLayer(kind, data); }

    // The go button: the page handed over, the screen switched with the force flag around the
    // post, the board closed.
    void onGo(engine::CCObject* sender);

    int getGoType() const { return m_goType; }
    int getPage() const { return m_page; }
    float getHeight() const { return m_height; }
    engine::CCLabelTTF* getTitle() const { return title; }
    engine::extension::CCScale9Sprite* getBackground() const { return bg; }
    engine::CCLayer* getGoLayer() const { return menu_font_parent; }
    engine::CCMenu* getGoMenu() const { return m1; }
    const std::vector<engine::CCLabelTTF*>& getLines() const { return m_lines; }

private:
    engine::CCMenu* m1 = nullptr;
    engine::CCLabelTTF* title = nullptr;
    engine::extension::CCScale9Sprite* bg = nullptr;
    engine::CCLayer* menu_font_parent = nullptr;
    float m_height = 0;
    int m_goType = -1;
    int m_page = 0;
    std::vector<engine::CCLabelTTF*> m_lines;  // children of the cell, bottom first
};

class GongGaoCellLoader : public PanelLoader<GongGaoCellLoader, GongGaoCell> {};
