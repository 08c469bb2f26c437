/*
 * Keeps the model behind the stage screen: a menu record with the scene names, counts and current
 * index, and under it the list of rows for the scene on show. A refresh compares the game records
 * with this model and normally grows the list in place, so an open row stays open; a change of
 * scene builds a new list. Stage rows form the head of the list, and the award, extra and
 * next-scene rows follow them. Callers send indices or a stage id, and changes go out as two
 * refresh notifications. The first refresh must come before changeScene, which refuses to work on
 * an unbuilt menu.
 */
#include "Classes/ui/panel/task/data/TaskDataCenter.h"

#include <climits>
#include <vector>

#include "Classes/main/manager/TaskManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

using engine::CCArray;
using engine::CCObject;

// The limit itself still counts as ordinary; only ids above it are extra.
bool isExtraStageId(const std::string& id) { return engine::c_atol(id.c_str()) > kLastOrdinaryStageId; }

namespace {

// A stage not cleared yet: its star text is "0" (records compare stars as text).
bool uncleared(TaskLevel* stage) { return stage->star == "0"; }

// Observers run before postNotification returns, so callers must finish changing the model before
// they post.
void post(const char* name) { engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }

// The scene's stages in table order, and its ordinary ones (ids up to the limit).
std::vector<TaskLevel*> stagesOf(TaskScene* scene) {
    // A null scene or a scene without a level array yields an empty result, and entries of another
    // type are skipped. The pointers are not retained: they are good only while the scene keeps
    // its stages.
    std::vector<TaskLevel*> stages;
    CCArray* levels = scene != nullptr ? scene->getLevels() : nullptr;
    for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i) {
        if (auto* stage = dynamic_cast<TaskLevel*>(levels->objectAtIndex(i))) stages.push_back(stage);
    }
    return stages;
}
std::vector<TaskLevel*> ordinaryStagesOf(TaskScene* scene) {
    std::vector<TaskLevel*> ordinary;
    for (TaskLevel* stage : stagesOf(scene)) {
        if (!isExtraStageId(stage->id)) ordinary.push_back(stage);
    }
    return ordinary;
}

// The number of stage rows at the head of the list (they always come first).
unsigned int stageRowCount(DT_TaskLevel* list) {
    // Stops at the first row of another type, or at the end of the list, where rowAt returns null.
    // Three stage rows followed by an award row give 3.
    unsigned int count = 0;
    while (DT_TaskLevelCell* row = list->rowAt(count)) {
        if (row->getType() != kTaskRowStage) break;
        ++count;
    }
    return count;
}

DT_TaskLevelCell* appendRow(DT_TaskLevel* list, unsigned int type, CCObject* data) {
    // The new row is autoreleased; the array's own reference is what keeps it alive.
    DT_TaskLevelCell* row = DT_TaskLevelCell::create();
    row->setType(type);
    row->setData(data);
    list->getCells()->addObject(row);
    return row;
}

}  // namespace

// ---- The records ----

DT_TaskLevelCell* DT_TaskLevelCell::create() {
    auto* row = new DT_TaskLevelCell();
    row->autorelease();
    return row;
}

DT_TaskLevelCell::~DT_TaskLevelCell() { CC_SAFE_RELEASE(m_data); }

void DT_TaskLevelCell::setData(CCObject* data) {
    if (data == m_data) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last reference to it. The other setters here keep the same order.
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_data);
    m_data = data;
}

DT_TaskLevel* DT_TaskLevel::create() {
    auto* list = new DT_TaskLevel();
    list->autorelease();
    return list;
}

DT_TaskLevel::~DT_TaskLevel() { CC_SAFE_RELEASE(m_cells); }

void DT_TaskLevel::setCells(CCArray* cells) {
    if (cells == m_cells) return;
    CC_SAFE_RETAIN(cells);
    CC_SAFE_RELEASE(m_cells);
    m_cells = cells;
}

unsigned int DT_TaskLevel::rowCount() { return m_cells != nullptr ? m_cells->count() : 0; }

DT_TaskLevelCell* DT_TaskLevel::rowAt(unsigned int index) {
    // A list without an array has a row count of 0, so this check also keeps m_cells from being
    // used while null.
    if (index >= rowCount()) return nullptr;
    return dynamic_cast<DT_TaskLevelCell*>(m_cells->objectAtIndex(index));
}

DT_TaskMenu* DT_TaskMenu::create() {
    auto* menu = new DT_TaskMenu();
    menu->autorelease();
    return menu;
}

DT_TaskMenu::~DT_TaskMenu() {
    CC_SAFE_RELEASE(m_sceneNames);
    CC_SAFE_RELEASE(m_levelData);
}

void DT_TaskMenu::setSceneNames(CCArray* names) {
    if (names == m_sceneNames) return;
    CC_SAFE_RETAIN(names);
    CC_SAFE_RELEASE(m_sceneNames);
    m_sceneNames = names;
}

void DT_TaskMenu::setLevelData(DT_TaskLevel* data) {
    if (data == m_levelData) return;
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_levelData);
    m_levelData = data;
}

// ---- The centre ----

TaskDataCenter* TaskDataCenter::create() {
    auto* centre = new TaskDataCenter();
    if (!centre->init()) {
        // The object is not in the autorelease pool yet, so a failed init has to delete it
        // directly.
        delete centre;
        return nullptr;
    }
    centre->autorelease();
    return centre;
}

TaskDataCenter::~TaskDataCenter() { CC_SAFE_RELEASE(m_menuData); }

bool TaskDataCenter::init() {
    CC_ASSERT(m_menuData == nullptr, "m_menuData==NULL");
    m_menuData = DT_TaskMenu::create();
    m_menuData->retain();
    return true;
}

void TaskDataCenter::refresh() {
    // The strip is redrawn only when it changed, while the list is always redrawn because stage
    // records can change without opening a scene.
    if (updateMenuData()) post("UI_Task_RefreshMenu");
    post("UI_Task_RefreshLevel");
}

void TaskDataCenter::changeScene(int index) {
    if (index == m_menuData->getCurSceneIndex()) return;
    if (m_menuData->getCurSceneIndex() < 0) {
        CCLog("stage: scene %d asked for before the first build", index);
        return;
    }
    // With 12 scenes, indices 0 to 11 pass. The next-scene row relies on this check too: from
    // index 11 it asks for 12 and is turned away.
    if (index < 0 || static_cast<unsigned int>(index) >= m_menuData->getSceneCount()) {
        CCLog("stage: no scene index %d on the map of %u", index, m_menuData->getSceneCount());
        return;
    }
    selectScene(index);
    post("UI_Task_RefreshMenu");
    post("UI_Task_RefreshLevel");
}

void TaskDataCenter::selectLevelRow(int index) {
    DT_TaskLevel* list = m_menuData->getLevelData();
    DT_TaskLevelCell* row = (list != nullptr && index >= 0) ? list->rowAt(static_cast<unsigned int>(index)) : nullptr;
    if (row == nullptr) {
        CCLog("stage: no row %d to select", index);
        return;
    }
    switch (row->getType()) {
        case kTaskRowStage:
        case kTaskRowExtra: {
            // One row at most is open: every other one folds, whichever row had the focus.
            for (unsigned int i = 0; i < list->rowCount(); ++i) {
                if (i != static_cast<unsigned int>(index)) list->rowAt(i)->setOpen(false);
            }
            // Pressing the open row folds it, so the list can end up with no row open. The focus
            // moves to the pressed row either way.
            row->setOpen(!row->isOpen());
            list->setFocusIndex(static_cast<unsigned int>(index));
            post("UI_Task_RefreshLevel");
            break;
        }
        case kTaskRowNextScene:
            // The row's own number is not read; the step is taken from the scene on show.
            changeScene(m_menuData->getCurSceneIndex() + 1);
            break;
        default:
            break;
    }
}

bool TaskDataCenter::setFocusToStage(long long stageId) {
    DT_TaskLevel* list = m_menuData->getLevelData();
    if (list == nullptr) return false;
    for (unsigned int i = 0; i < list->rowCount(); ++i) {
        // Award and next-scene rows hold other types, so the cast skips them, while an extra row
        // holds a stage and can be found. Ids are compared as numbers, and no refresh is posted
        // here.
        auto* stage = dynamic_cast<TaskLevel*>(list->rowAt(i)->getData());
        if (stage != nullptr && engine::c_atol(stage->id.c_str()) == stageId) {
            list->setFocusIndex(i);
            return true;
        }
    }
    CCLog("stage: no row shows stage %lld; the focus stays", stageId);
    return false;
}

bool TaskDataCenter::updateMenuData() {
    // A negative index marks a menu that was never built. The result tells refresh whether the
    // strip has to be redrawn.
    if (m_menuData->getCurSceneIndex() < 0) {
        TaskManager* tasks = TaskManager::getInstance();
        const int mapped = tasks->getSceneCountUpTo100();
        const unsigned int count = mapped > 0 ? static_cast<unsigned int>(mapped) : 0;
        CCArray* names = CCArray::create();
        for (unsigned int id = 1; id <= count; ++id) {
            TaskScene* scene = tasks->getTaskScene(static_cast<int>(id));
            if (scene == nullptr) CCLog("stage: the map counts scene %u, the tables have none", id);
            // A missing scene keeps its place on the strip, so indices stay ids - 1.
            names->addObject(engine::CCString::create(scene != nullptr ? scene->name : std::string()));
        }
        // The open count has to be stored before selectScene, because optLevelExData reads it to
        // decide on the next-scene row.
        const unsigned int open = countOpenScenes(count);
        m_menuData->setOpenSceneCount(open);
        m_menuData->setSceneCount(count);
        m_menuData->setSceneNames(names);
        // The last scene the player may enter shows first.
        selectScene(open > 0 ? static_cast<int>(open) - 1 : 0);
        return true;
    }
    // The rows are updated against the open count of the previous update. That is enough for the
    // next-scene row: when scene 3 has just been cleared and the count is still 3, the test 3 <= 3
    // already passes.
    selectScene(m_menuData->getCurSceneIndex());
    const unsigned int open = countOpenScenes(m_menuData->getSceneCount());
    if (open == m_menuData->getOpenSceneCount()) return false;
    m_menuData->setOpenSceneCount(open);
    return true;
}

// Returns the id of the first scene that is not finished, which is also the last open one. With
// scenes 1 and 2 finished and scene 3 under way the result is 3; with all finished it is count,
// and a count of 0 gives 0.
unsigned int TaskDataCenter::countOpenScenes(unsigned int count) {
    TaskManager* tasks = TaskManager::getInstance();
    for (unsigned int id = 1; id <= count; ++id) {
        TaskScene* scene = tasks->getTaskScene(static_cast<int>(id));
        const std::vector<TaskLevel*> stages = stagesOf(scene);
        if (stages.empty()) {
            // Nothing to clear in a scene the tables lack or leave empty: the map stops there.
            CCLog("stage: scene %u has no stage; the map opens up to it", id);
            return id;
        }
        if (uncleared(stages.front())) return id;
        TaskLevel* lastOrdinary = nullptr;
        // Walking backwards passes over extra stages at the end, so an uncleared extra stage does
        // not hold the map back. Only the first stage and the last ordinary one decide; those
        // between are not read.
        for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage) {
            if (!isExtraStageId((*stage)->id)) {
                lastOrdinary = *stage;
                break;
            }
        }
        if (lastOrdinary == nullptr || uncleared(lastOrdinary)) return id;
    }
    return count;
}

void TaskDataCenter::selectScene(int index) {
    TaskScene* scene = TaskManager::getInstance()->getTaskScene(index + 1);
    // The same scene keeps its list object, and with it the open row and the focus.
    if (index == m_menuData->getCurSceneIndex() && m_menuData->getLevelData() != nullptr) {
        updateLevelData(scene, m_menuData->getLevelData());
        return;
    }
    DT_TaskLevel* list = DT_TaskLevel::create();
    // The list is filled before the current index changes, so code run from here cannot take the
    // index for the new scene's.
    updateLevelData(scene, list);
    m_menuData->setLevelData(list);
    m_menuData->setCurSceneIndex(index);
}

void TaskDataCenter::updateLevelData(TaskScene* scene, DT_TaskLevel* list) {
    if (list->getCells() == nullptr) {
        list->setCells(CCArray::create());
        if (scene == nullptr) {
            CCLog("stage: no scene to list; its rows stay empty");
            return;
        }
        optLevelData(scene->getLevels(), list);
        optLevelExData(list);
        return;
    }
    if (scene == nullptr) return;

    // An existing list grows by at most one stage row per call. Take stages 1 to 5 with 1 cleared:
    // rows 1, 2 and 3 are listed and the focus is on 2. Once 2 is cleared, stage 4 is added and
    // the focus moves to 3.
    const std::vector<TaskLevel*> ordinary = ordinaryStagesOf(scene);
    const unsigned int listed = stageRowCount(list);
    if (listed < ordinary.size()) {
        // This also guards the subtraction below: listed is unsigned, so listed - 2 would wrap
        // round.
        if (listed < 2) {
            // No stage was focused when this list last grew (a list broken tables or a
            // shortened scene left): build it again from the records, on the same scene.
            CCLog("stage: %u stage rows for %zu stages; the list is built again", listed, ordinary.size());
            // optLevelData asserts an empty array, so the old rows must go first. It sets the
            // focus only on an uncleared stage, hence the reset to 0.
            list->setCells(CCArray::create());
            list->setFocusIndex(0);
            optLevelData(scene->getLevels(), list);
            optLevelExData(list);
            return;
        }
        // The stage focused when the list last grew: still not cleared, nothing changes yet.
        if (uncleared(ordinary[listed - 2])) return;
        // Stage rows are always the head of the list: the new one goes right behind them.
        DT_TaskLevelCell* row = DT_TaskLevelCell::create();
        row->setType(kTaskRowStage);
        row->setData(ordinary[listed]);
        list->getCells()->insertObject(row, listed);
        // listed is still the count before the insertion, so this is the row that used to be last,
        // not the new one.
        list->setFocusIndex(listed - 1);
    }
    optLevelExData(list);
}

void TaskDataCenter::optLevelData(CCArray* stages, DT_TaskLevel* list) {
    CCArray* rows = list->getCells();
    CC_ASSERT(rows != nullptr && rows->count() == 0, "optArr->count() == 0");
    // Lists the cleared stages, the first uncleared one, which takes the focus, and one more
    // uncleared stage as a preview. When all are cleared the focus is left as it was.
    bool focused = false;
    unsigned int index = 0;
    for (unsigned int i = 0; stages != nullptr && i < stages->count(); ++i) {
        auto* stage = dynamic_cast<TaskLevel*>(stages->objectAtIndex(i));
        // Skipped entries do not advance index, so it stays a row number even where it differs
        // from i.
        if (stage == nullptr || isExtraStageId(stage->id)) continue;
        appendRow(list, kTaskRowStage, stage);
        if (uncleared(stage)) {
            if (focused) break;
            focused = true;
            list->setFocusIndex(index);
        }
        ++index;
    }
}

void TaskDataCenter::optLevelExData(DT_TaskLevel* list) {
    DT_TaskLevelCell* award = nullptr;
    DT_TaskLevelCell* extra = nullptr;
    DT_TaskLevelCell* next = nullptr;
    DT_TaskLevelCell* lastStageRow = nullptr;
    // Walks from the tail and collects the end rows until the first stage row is met. The breaks
    // leave only the switch; the loop ends through lastStageRow.
    for (unsigned int i = list->rowCount(); i > 0 && lastStageRow == nullptr; --i) {
        DT_TaskLevelCell* row = list->rowAt(i - 1);
        switch (row->getType()) {
            case kTaskRowStage: lastStageRow = row; break;
            case kTaskRowAward: award = row; break;
            case kTaskRowExtra: extra = row; break;
            case kTaskRowNextScene: next = row; break;
            default: CC_ASSERT(false, "false");
        }
    }
    auto* lastStage = lastStageRow != nullptr ? dynamic_cast<TaskLevel*>(lastStageRow->getData()) : nullptr;
    if (lastStage == nullptr) return;
    // The scene is found through the stage's group, not the menu's current index, which
    // selectScene has not updated yet while it fills a new list.
    TaskScene* scene = TaskManager::getInstance()->getSceneByKey(lastStage->groupID);
    if (scene == nullptr) {
        CCLog("stage: stage %s names no scene %s; no end rows", lastStage->id.c_str(), lastStage->groupID.c_str());
        return;
    }
    const std::vector<TaskLevel*> stages = stagesOf(scene);
    // Only the last stage in the table is considered for the extra row.
    TaskLevel* extraStage = !stages.empty() && isExtraStageId(stages.back()->id) ? stages.back() : nullptr;
    bool hasExtra = extraStage != nullptr;
    bool awardWanted = !scene->peacheaten;
    const long long sceneId = engine::c_atol(scene->id.c_str());
    bool nextWanted = !uncleared(lastStage) && sceneId <= m_menuData->getOpenSceneCount();
    // The end rows wait until every ordinary stage is listed; then the stage rows are all
    // the rows before them.
    if (ordinaryStagesOf(scene).size() > stageRowCount(list)) {
        hasExtra = false;
        awardWanted = false;
        nextWanted = false;
    }
    // The order of these calls gives the order of the rows when several are added at once: award,
    // extra, next scene.
    if (switchExtraRow(awardWanted, award, list)) appendRow(list, kTaskRowAward, scene);
    if (switchExtraRow(hasExtra, extra, list)) appendRow(list, kTaskRowExtra, extraStage);
    if (switchExtraRow(nextWanted, next, list)) {
        // A table id at or beyond the int limit has no next scene.
        if (sceneId >= INT_MIN && sceneId < INT_MAX &&
            TaskManager::getInstance()->getTaskScene(static_cast<int>(sceneId) + 1) != nullptr) {
            // The row carries the current scene's id, which is also the index of the next scene:
            // id 3 stands for index 3, scene 4.
            appendRow(list, kTaskRowNextScene, engine::CCInteger::create(static_cast<int>(sceneId)));
        }
    }
}

bool TaskDataCenter::switchExtraRow(bool wanted, DT_TaskLevelCell* existing, DT_TaskLevel* list) {
    // True only means that the caller must append the row; an unwanted row is removed here. A
    // wanted row that already exists stays untouched.
    if (wanted) return existing == nullptr;
    if (existing == nullptr) return false;
    CCArray* rows = list->getCells();
    // The position has to be read before the removal, which may also free the row.
    const unsigned int at = rows->indexOfObject(existing);
    rows->removeObject(existing, true);
    // The focus stays on the row it was on, and on a row at all.
    unsigned int focus = list->getFocusIndex();
    // With the focus on row 5, removing row 4 moves it to 4, the same row as before. If row 5
    // itself was the last and is removed, the next line moves the focus to 4; an empty list gives
    // 0.
    if (at < focus) --focus;
    if (focus >= rows->count()) focus = rows->count() > 0 ? rows->count() - 1 : 0;
    list->setFocusIndex(focus);
    return false;
}
