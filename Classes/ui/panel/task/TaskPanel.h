#pragma once
// The stage screen (screen type 2): a strip of scene buttons at the top, the description of
// the scene on show under it, and below them the list of that scene's stages, award, extra
// stage and way on to the next scene.  The screen owns the stage data centre, wires the stage
// notifications to it and hands its results to the strip and the list.  While it is in the
// running scene it also owns a message centre, which answers the rows' purchase requests
// with message boxes.
//
// Its observers live from init to its end, so a refresh reaches it while the battle screen
// covers the hub.
#include "Classes/framework/uiControl/CCPanel.h"

namespace engine {
class CCLabelTTF;
}
class MessageCenter;
class TaskDataCenter;
class TaskLevelTable;
class TaskMenuTable;

class TaskPanel : public CCPanel {
public:
    TaskPanel() = default;
    // panelCreate<TaskPanel>().
    static CCPanel* create();
    ~TaskPanel() override;

    bool init() override;
    // Asks for the stage records when they must be fetched, else builds from those held;
    // then makes the message centre.
    void onEnter() override;
    void onExit() override;

    // Made on the first call.
    TaskDataCenter* getDataCenter();

    // The notifications' handlers.
    void onGetLevelRecord(engine::CCObject* object);
    void onSceneSelect(engine::CCObject* object);
    void onLevelSelect(engine::CCObject* object);
    void onRefreshMenu(engine::CCObject* object);
    void onRefreshLevel(engine::CCObject* object);
    void onSetLevelFocus(engine::CCObject* object);

    TaskMenuTable* getMenuTable() const { return m_menuTable; }
    TaskLevelTable* getLevelTable() const { return m_levelTable; }
    engine::CCLabelTTF* getDescLabel() const { return m_descLabel; }
    MessageCenter* getMessageCenter() const { return m_messageCenter; }

private:
    TaskMenuTable* m_menuTable = nullptr;    // a child of the top node
    TaskLevelTable* m_levelTable = nullptr;  // a child of the bottom node
    engine::CCLabelTTF* m_descLabel = nullptr;
    TaskDataCenter* m_dataCenter = nullptr;    // retained
    MessageCenter* m_messageCenter = nullptr;  // retained while in the running scene
};
