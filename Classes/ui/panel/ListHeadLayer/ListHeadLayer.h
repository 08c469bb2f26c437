#pragma once
// The header bar under the top menu of a full-screen panel, read from "ccb/ListHeadLayer" and
// hidden until the panel chooses a form: a row of four or five tabs with images and notice
// dots, a sort head (title and a two-state sort button), or a single title.  Presses call the
// panel back; the header holds its targets unretained (it is the panel's child).  Only its
// menus take touches, at touchprio::kHeaderMenu.
#include "engine/base/CCSelectors.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace engine {
class CCString;
}

// A sort callback: the pressed item and the new order ("0" or "1").
typedef void (engine::CCObject::*SEL_SortHandler)(engine::CCObject*, engine::CCString*);
#define sort_selector(_SELECTOR) static_cast<SEL_SortHandler>(&_SELECTOR)

class ListHeadLayer : public engine::CCLayer,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCBSelectorResolver,
                      public engine::CCNodeLoaderListener {
public:
    static ListHeadLayer* create();
    ~ListHeadLayer() override;

    virtual int getHeadMode() { return m_nHeadMode; }
    // Mode 0 hides the whole header; other modes change nothing else.
    virtual void setHeadMode(int mode);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // Hides the four forms and puts the sort label "ft_normal_011.png" on the sort button.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the five-tab form (flag set or five names) or the four-tab form with the tabs'
    // images; selects no tab.
    void setTabs(const char* const* frameNames, int count, engine::CCObject* target,
                 engine::SEL_MenuHandler selector, bool fiveTabs = false);
    // Runs the tab press of tab `index`; with notify false the panel is not called.
    void selectTab(int index, bool notify = true);
    // The tab items' callback.
    void onMenuClick(engine::CCObject* sender);
    // Moves tab i (item, image and dot) right by i x spacing.
    void setTabSpacing(float spacing);
    // Dot `index` shown or hidden; -1 hides every dot.
    void setNoticeIconVisible(int index, bool visible);
    void setSortHead(engine::CCObject* target, const char* title, SEL_SortHandler selector, bool placeTitle);
    // The sort button's callback: toggles the order and calls the panel with "0" or "1".
    void onSort(engine::CCObject* sender);
    void setOneNodeTitle(const char* frameName);
    void setTitleColor(const engine::ccColor3B& colour);
    void setMenuPriority(int priority);

    engine::CCNode* getCheckNode() const { return m_checkNode; }
    engine::CCNode* getFourNode() const { return m_fourNode; }
    engine::CCNode* getFiveNode() const { return m_fiveNode; }
    engine::CCNode* getHeadNode() const { return m_headNode; }
    engine::CCNode* getOneNode() const { return oneNode; }
    engine::CCSprite* getSortFont() const { return m_sortFont; }
    engine::CCLabelTTF* getTitle() const { return m_lTitle; }
    engine::CCMenu* getHeadMenu() const { return headMenu; }
    engine::CCSprite* getOneNodeTitle() const { return oneNodeTitle; }
    engine::extension::CCScale9Sprite* getHeadNodeBg() const { return headNodeBg; }
    engine::extension::CCScale9Sprite* getOneNodeBg() const { return oneNodeBg; }
    int getSelectedTab() const { return m_nSelectedTab; }
    int getSortOrder() const { return m_nSortOrder; }
    // The tab menu of the form in use (null before setTabs).
    engine::CCMenu* tabMenu() const;

private:
    int m_nHeadMode = 0;
    engine::CCNode* m_fourNode = nullptr;
    engine::CCNode* m_fiveNode = nullptr;
    engine::CCNode* m_headNode = nullptr;
    engine::CCNode* oneNode = nullptr;
    engine::CCSprite* m_sortFont = nullptr;
    engine::CCMenu* fourMenu = nullptr;
    engine::CCMenu* fiveMenu = nullptr;
    engine::CCMenu* headMenu = nullptr;
    engine::CCLabelTTF* m_lTitle = nullptr;
    engine::CCSprite* oneNodeTitle = nullptr;
    engine::extension::CCScale9Sprite* headNodeBg = nullptr;
    engine::extension::CCScale9Sprite* oneNodeBg = nullptr;
    engine::CCNode* m_checkNode = nullptr;  // not retained: one of the two tab forms
    engine::CCObject* m_pTabTarget = nullptr;
    engine::SEL_MenuHandler m_pTabSelector = nullptr;
    int m_nSelectedTab = -1;
    bool m_bNotify = true;
    engine::CCObject* m_pSortTarget = nullptr;
    int m_nSortOrder = 1;
    SEL_SortHandler m_pSortSelector = nullptr;
};

class ListHeadLayerLoader : public engine::CCNodeLoaderFor<ListHeadLayerLoader, ListHeadLayer> {};
