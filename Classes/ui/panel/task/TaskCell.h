#pragma once
// One row of the stage list (read from "ccb/TaskCell"): the cell hands the row's record to the
// row content of its type (TaskCellEx), builds the row's button from the two images that
// content supplies, routes button and icon presses back to it, and while the row is open shows
// the stage details (TaskInfo) below it.
//
// The cell watches every touch just before the menus (without taking it), so that a press of
// the row's button that ends outside the list's visible part does nothing.
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
}
class DT_TaskLevelCell;
class TaskCellEx;
class TaskInfo;

class TaskCell : public engine::CCLayer,
                 public engine::CCBMemberVariableAssigner,
                 public engine::CCBSelectorResolver,
                 public engine::CCNodeLoaderListener {
public:
    // The details' tag and place under the cell while the row is open.
    static constexpr int kDetailTag = 250;
    static constexpr float kDetailY = -280;
    // The button menu's tag under the button node.
    static constexpr int kButtonMenuTag = 0;
    // The row's size when the scene file gives none, and the next-scene row's height.
    static constexpr float kRowWidth = 620;
    static constexpr float kRowHeight = 144;
    static constexpr float kNextSceneHeight = 90;

    static TaskCell* create();
    ~TaskCell() override;

    bool init() override;
    void onEnter() override;
    // Lets the row content go (a later row rebuilds it), then leaves.
    void onExit() override;
    // Targeted, not swallowing, one in front of the menus.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // "taskNode", "taskExNode", "btnNode" and "btnLabel".
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    // "onIcon".
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    // The button node comes in front; its empty menu goes in at tag 0.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Shows a row: its content built (or kept, for a row of the same type), filled, and its
    // details shown while it is open.
    virtual void setLevelCell(DT_TaskLevelCell* row);

    // The row content's two button images (a CCArray: normal, pressed).
    void onBtnImages(engine::CCObject* images);
    void onBtn(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);

    engine::CCNode* getTaskNode() const { return m_taskNode; }
    engine::CCNode* getTaskExNode() const { return m_taskExNode; }
    engine::CCNode* getBtnNode() const { return m_btnNode; }
    engine::CCLabelTTF* getBtnLabel() const { return m_btnLabel; }
    DT_TaskLevelCell* getLevelCell() const { return m_levelCell; }
    TaskCellEx* getRowObject() const { return m_rowObject; }
    engine::CCMenu* getButtonMenu() const { return m_buttonMenu; }
    // The row's button (null before the row content gave its images).
    engine::CCMenuItem* getButton() const;
    TaskInfo* getDetails();
    bool isTouchInView() const { return m_touchInView; }

private:
    class ImagesRelay;
    TaskCell() = default;
    void updateDetails();

    engine::CCNode* m_taskNode = nullptr;     // retained
    engine::CCNode* m_taskExNode = nullptr;   // retained
    engine::CCNode* m_btnNode = nullptr;      // retained
    engine::CCLabelTTF* m_btnLabel = nullptr;  // retained
    DT_TaskLevelCell* m_levelCell = nullptr;  // retained
    TaskCellEx* m_rowObject = nullptr;        // retained while in the running scene
    bool m_touchInView = false;
    engine::CCMenu* m_buttonMenu = nullptr;   // a child of the button node
    // Forwards the row content's images to the cell without holding the cell, so the row
    // content (which the cell holds) never keeps its cell alive.
    ImagesRelay* m_relay = nullptr;  // retained
};

class TaskCellLoader : public engine::CCNodeLoaderFor<TaskCellLoader, TaskCell> {};
