#pragma once
// The list widget of the game's screens.  A screen creates one host per list, adds it to
// itself (to its panel, or to a direct child of the panel), sets the view size, position,
// cell size and cell kind, and hands it an array of records.  The host owns a vertical
// CCTableView (tag 100, placed 20 points above the configured position), is its data source
// and delegate, and fills each visible index with a list cell of its kind (built from the
// kind's scene file through ToolkitRegistry the first time, reused afterwards) showing the
// record of the same index.
//
// The array is borrowed, never retained: the screen keeps it alive until the next reload.  A
// cell whose index lies at or past the array's current count (the screen shortened the array
// without reloading) gets no record; kind 16 then receives updateCell(nullptr).  Every reload
// replaces the inner table; with "keep offset" it keeps its place (see restoreOffset).
#include "Classes/framework/uiControl/CheckBoxNotify.h"
#include "engine/layers/CCLayer.h"
#include "extensions/scrollview/CCTableView.h"

namespace engine {
class CCArray;
}  // namespace engine

class CCTableViewLayer : public engine::CCLayer,
                         public engine::extension::CCTableViewDataSource,
                         public engine::extension::CCTableViewDelegate,
                         public CheckBoxNotify {
public:
    static constexpr int kTableTag = 100;
    static constexpr int kListCellTag = 100;
    static constexpr int kListCellZ = 10;
    static constexpr float kTableLift = 20;

    // Autoreleased, or null when init fails.
    static CCTableViewLayer* create();
    ~CCTableViewLayer() override;
    bool init() override;

    // The kind table's panel-linked kinds.
    static bool isPanelCellKind(int kind);

    // Applied at the next reload (the cell size whenever the table asks); the kind given to
    // the next reload replaces this one.
    void setTableInfo(const engine::CCSize& viewSize, const engine::CCPoint& position,
                      const engine::CCSize& cellSize, int kind);
    // Replaces the inner table with one over `data` (may be null; not retained) of `kind`.
    void reloadTable(engine::CCArray* data, int kind, bool keepOffset);
    void setCellCount(int count) { m_nCellCount = count; }
    // Content offset at the table's maximum (the last cells) or minimum (the first cells).
    void scrollToEdge(bool toEnd);
    // Shows cell `index` as the third row (see the unsigned rule in the source).
    void scrollToCell(int index);
    // Clamps `offset`'s y into the table's range in place and scrolls there.
    void setOffsetClamped(engine::CCPoint& offset);
    // The inner table's content offset; (0, 0) before the first reload.
    engine::CCPoint getContentOffset();

    void setTouchPriority(int priority) override;
    void setTouchEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView* table, engine::extension::CCTableViewCell* cell) override;
    void checkBoxChanged(unsigned int) override {}

    // Inspection.
    engine::extension::CCTableView* getTableView() const { return m_pTableView; }
    int getCellCount() const { return m_nCellCount; }
    int getCellKind() const { return m_nCellKind; }
    engine::CCArray* getDataArray() const { return m_pDataArray; }
    bool isOffsetMemoryOn() const { return m_bOffsetMemory; }
    int getHostTouchPriority() const { return m_nTouchPriority; }

protected:
    CCTableViewLayer() = default;
    void saveOffset();
    void restoreOffset();

private:
    // Whether cell `index` has a record now, and that record (null past the end, for kind 16).
    bool recordFor(unsigned int index, engine::CCObject** record) const;
    void fill(engine::CCNode* listCell, unsigned int index, bool build);

    engine::extension::CCTableView* m_pTableView = nullptr;
    int m_nCellCount = 0;
    int m_nCellKind = 0;
    engine::CCSize m_tableSize;
    engine::CCSize m_cellSize;
    engine::CCPoint m_tablePosition;
    engine::CCArray* m_pDataArray = nullptr;  // borrowed
    engine::CCPoint m_savedOffset;
    engine::CCPoint m_savedMinOffset;
    bool m_bOffsetMemory = false;
    int m_nTouchPriority = 0;
};
