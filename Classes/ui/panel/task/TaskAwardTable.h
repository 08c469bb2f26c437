#pragma once
// The list inside the sweep result pop-up: one row per round (TaskAttackCell), round 1 at the
// top, recycled as the list scrolls.
#include "Classes/framework/uiControl/TableCell.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/scrollview/CCTableView.h"

namespace engine {
class CCLabelTTF;
class CCSpriteFrame;
}  // namespace engine
class TaskAttackAwardData;

class TaskAwardTable : public engine::CCLayer,
                       public engine::extension::CCTableViewDataSource,
                       public engine::extension::CCTableViewDelegate {
public:
    static constexpr int kViewTag = 250;
    static constexpr float kRowWidth = 526;
    static constexpr float kRowHeight = 245;
    static constexpr float kViewHeight = 560;

    static TaskAwardTable* create();
    ~TaskAwardTable() override;
    bool init() override;

    // The touch priority of the list's view (the layer's own stays).
    void setTouchPriority(int priority) override;

    virtual engine::CCArray* getAwardList() { return m_awardList; }
    // Retains the array and releases the one held before; the same array again does nothing.
    virtual void setAwardList(engine::CCArray* list);
    void reloadTable();

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize tableCellSizeForIndex(engine::extension::CCTableView* table, unsigned int index) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::extension::CCTableView* getTableView();

private:
    TaskAwardTable() = default;

    engine::CCArray* m_awardList = nullptr;  // retained
};

// One round of a sweep (read from "ccb/TaskAttackCell"): its title, the round's extra award
// with its icon and description, and the experience and coins it brought.
class TaskAttackCell : public TableCell {
public:
    static TaskAttackCell* create();
    ~TaskAttackCell() override;

    bool init() override { return true; }
    // "headNode", "basicAwardNode", "titleLabel" and "desLabel".
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    // A round has no button: nothing resolves.
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    // Remembers the head's pictures and the description as the scene file has them.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a round (a TaskAttackAwardData; anything else is ignored).
    void updateCell(engine::CCObject* record) override;

    engine::CCNode* getHeadNode() const { return m_headNode; }
    engine::CCNode* getBasicAwardNode() const { return m_basicAwardNode; }
    engine::CCLabelTTF* getTitleLabel() const { return m_titleLabel; }
    engine::CCLabelTTF* getDesLabel() const { return m_desLabel; }
    TaskAttackAwardData* getData() const { return m_data; }

private:
    TaskAttackCell() = default;
    void showHead();

    engine::CCNode* m_headNode = nullptr;
    engine::CCNode* m_basicAwardNode = nullptr;
    engine::CCLabelTTF* m_titleLabel = nullptr;
    engine::CCLabelTTF* m_desLabel = nullptr;
    TaskAttackAwardData* m_data = nullptr;  // not retained: the list's array keeps it
    // The head's frames and the description from the scene file, for a round without an award.
    engine::CCSpriteFrame* m_fileFrames[2] = {nullptr, nullptr};  // retained
    std::string m_fileDescription;
};

class TaskAttackCellLoader : public engine::CCNodeLoaderFor<TaskAttackCellLoader, TaskAttackCell> {};
