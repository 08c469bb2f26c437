#pragma once
// The strip of scene buttons at the top of the stage screen: one button per scene of the map,
// scrolling sideways, with the scene's name on it.  Scenes the player may enter are lit (the
// scene on show in its own image); the others are dimmed and ignore taps.  A tap on a lit
// button asks for its scene ("UI_Task_SceneSelect").
#include "engine/layers/CCLayer.h"
#include "extensions/scrollview/CCTableView.h"

class DT_TaskMenu;

class TaskMenuTable : public engine::CCLayer,
                      public engine::extension::CCTableViewDataSource,
                      public engine::extension::CCTableViewDelegate {
public:
    static constexpr int kTableTag = 252;
    static constexpr int kButtonTag = 250;
    static constexpr int kNameTag = 251;

    static TaskMenuTable* create();
    ~TaskMenuTable() override;
    bool init() override;

    virtual DT_TaskMenu* getMenuData() { return m_menuData; }
    virtual void setMenuData(DT_TaskMenu* data);

    // Reloads the buttons and centres the scene on show's as far as the strip allows.
    void refresh();

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView* table, engine::extension::CCTableViewCell* cell) override;
    engine::CCSize tableCellSizeForIndex(engine::extension::CCTableView* table, unsigned int index) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::extension::CCTableView* getTableView();
    engine::CCSize getButtonSize() const { return m_buttonSize; }

private:
    TaskMenuTable() = default;

    DT_TaskMenu* m_menuData = nullptr;  // retained
    engine::CCSize m_buttonSize;
};
