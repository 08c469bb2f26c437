#pragma once
// The stage screen's model: the scene strip (one button per scene of the map) and the rows of
// the scene on show (its stages, its three-star award, its extra stage and the way on to the
// next scene), built from the stage tables and the player's stage records, and updated in
// place when new records arrive.  It decides which scenes are open, which stages are listed,
// which row has the focus and which row is unfolded, and tells the screen by notification:
// "UI_Task_RefreshMenu" when the strip changed, "UI_Task_RefreshLevel" when the rows did.
//
// GL-free; main thread only.  The tables are outside data: a scene the map counts but the
// tables lack, a scene without stages or a stage whose scene is missing gives what can be
// built (an empty row list) and one log line, never a read outside a list.
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCObject.h"

class TaskLevel;
class TaskScene;

// Stage ids above this are extra stages (50900 itself is an ordinary stage).
inline constexpr long long kLastOrdinaryStageId = 50900;
// Whether a stage id text names an extra stage.
bool isExtraStageId(const std::string& id);

// The row types of a scene's list.
enum TaskRowType : unsigned int {
    kTaskRowStage = 1,      // data: the TaskLevel of an ordinary stage
    kTaskRowAward = 2,      // data: the TaskScene on show
    kTaskRowExtra = 3,      // data: the TaskLevel of the scene's extra stage
    kTaskRowNextScene = 4,  // data: a CCInteger, the id of the scene on show (the next one's index)
};

// One row of a scene's list.
class DT_TaskLevelCell : public engine::CCObject {
public:
    static DT_TaskLevelCell* create();
    ~DT_TaskLevelCell() override;

    virtual engine::CCObject* getData() { return m_data; }
    // Retains the new record and releases the one held before.
    virtual void setData(engine::CCObject* data);
    virtual unsigned int getType() { return m_type; }
    virtual void setType(unsigned int type) { m_type = type; }
    virtual bool isOpen() { return m_open; }
    virtual void setOpen(bool open) { m_open = open; }

private:
    DT_TaskLevelCell() = default;

    engine::CCObject* m_data = nullptr;  // retained
    unsigned int m_type = 0;
    bool m_open = false;
};

// The rows of one scene, in display order: its stage rows, then the award, extra-stage and
// next-scene rows.
class DT_TaskLevel : public engine::CCObject {
public:
    static DT_TaskLevel* create();
    ~DT_TaskLevel() override;

    virtual engine::CCArray* getCells() { return m_cells; }
    virtual void setCells(engine::CCArray* cells);
    virtual unsigned int getFocusIndex() { return m_focusIndex; }
    virtual void setFocusIndex(unsigned int index) { m_focusIndex = index; }

    // The number of rows (0 without a cells array) and the row at `index` (null past the end).
    unsigned int rowCount();
    DT_TaskLevelCell* rowAt(unsigned int index);

private:
    DT_TaskLevel() = default;

    engine::CCArray* m_cells = nullptr;  // retained
    unsigned int m_focusIndex = 0;
};

// The scene strip and the scene on show.
class DT_TaskMenu : public engine::CCObject {
public:
    static DT_TaskMenu* create();
    ~DT_TaskMenu() override;

    // The names of scenes 1 to the scene count (CCString), in id order.
    virtual engine::CCArray* getSceneNames() { return m_sceneNames; }
    virtual void setSceneNames(engine::CCArray* names);
    virtual unsigned int getSceneCount() { return m_sceneCount; }
    virtual void setSceneCount(unsigned int count) { m_sceneCount = count; }
    // Scenes 1 to this count may be entered.
    virtual unsigned int getOpenSceneCount() { return m_openSceneCount; }
    virtual void setOpenSceneCount(unsigned int count) { m_openSceneCount = count; }
    // The 0-based index of the scene on show, -1 before the first build.
    virtual int getCurSceneIndex() { return m_curSceneIndex; }
    virtual void setCurSceneIndex(int index) { m_curSceneIndex = index; }
    virtual DT_TaskLevel* getLevelData() { return m_levelData; }
    virtual void setLevelData(DT_TaskLevel* data);

private:
    DT_TaskMenu() = default;

    engine::CCArray* m_sceneNames = nullptr;  // retained
    unsigned int m_sceneCount = 0;
    unsigned int m_openSceneCount = 0;
    int m_curSceneIndex = -1;
    DT_TaskLevel* m_levelData = nullptr;  // retained
};

class TaskDataCenter : public engine::CCObject {
public:
    static TaskDataCenter* create();
    ~TaskDataCenter() override;
    bool init();

    virtual DT_TaskMenu* getMenuData() { return m_menuData; }

    // New stage records are in: the strip and the rows are brought up to date; posts
    // "UI_Task_RefreshMenu" when the strip changed, then "UI_Task_RefreshLevel".
    void refresh();
    // Shows scene `index` (0-based) with a freshly built list and posts both refreshes.  The
    // scene on show, an index outside the map and a call before the first build change
    // nothing and post nothing (the last two logged).
    void changeScene(int index);
    // A tap on row `index`: a stage or extra-stage row unfolds (or folds when open) and takes
    // the focus, every other row folds; a next-scene row shows the next scene; an award row
    // does nothing.  An index past the rows (or before the first build) is ignored, logged.
    void selectLevelRow(int index);
    // The row of the stage with that id takes the focus (nothing is posted: the next refresh
    // brings it to the top).  An id no row shows, or a call before the first build, leaves
    // the focus where it is.  Answers whether the focus moved to a row.
    bool setFocusToStage(long long stageId);

    // The steps of a build, public for the tests.
    bool updateMenuData();
    unsigned int countOpenScenes(unsigned int count);
    void selectScene(int index);
    void updateLevelData(TaskScene* scene, DT_TaskLevel* list);
    void optLevelData(engine::CCArray* stages, DT_TaskLevel* list);
    void optLevelExData(DT_TaskLevel* list);
    // Answers whether a new row is wanted: when `wanted`, only if none exists; when not, the
    // existing row (if any) leaves the list.
    bool switchExtraRow(bool wanted, DT_TaskLevelCell* existing, DT_TaskLevel* list);

private:
    TaskDataCenter() = default;

    DT_TaskMenu* m_menuData = nullptr;  // retained
};
