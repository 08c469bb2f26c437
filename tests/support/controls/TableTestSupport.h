#pragma once
// Header-only helpers of the table view tests and the table fuzz target: a list data source
// with sizes per index, null cells on demand and recycled cells through dequeueCell; a
// recording table delegate; and a check of the table's cell invariant.
#include <set>
#include <string>
#include <vector>

#include "extensions/scrollview/CCTableView.h"

namespace controlstest {

class ListSource : public engine::extension::CCTableViewDataSource {
public:
    unsigned int count = 0;
    std::vector<engine::CCSize> sizes;  // per index; `uniform` for the rest
    engine::CCSize uniform{100, 44};
    std::set<unsigned int> nullAt;      // indices answered with no cell
    bool dequeue = true;
    int created = 0;
    int reused = 0;
    std::vector<unsigned int> asked;

    engine::CCSize tableCellSizeForIndex(engine::extension::CCTableView*, unsigned int index) override {
        return index < sizes.size() ? sizes[index] : uniform;
    }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override {
        asked.push_back(index);
        if (nullAt.count(index) != 0) return nullptr;
        engine::extension::CCTableViewCell* cell = dequeue ? table->dequeueCell() : nullptr;
        if (cell != nullptr) {
            ++reused;
        } else {
            cell = engine::extension::CCTableViewCell::create();
            ++created;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return count; }
};

// Lines "touched N", "highlight N", "unhighlight N", "recycle N" and a scroll count.
class RecordingTableDelegate : public engine::extension::CCTableViewDelegate {
public:
    std::vector<std::string> journal;
    int scrolls = 0;
    int zooms = 0;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(engine::extension::CCScrollView*) override { ++zooms; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell) override {
        note("touched", cell);
    }
    void tableCellHighlight(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell) override {
        note("highlight", cell);
    }
    void tableCellUnhighlight(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell) override {
        note("unhighlight", cell);
    }
    void tableCellWillRecycle(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell) override {
        note("recycle", cell);
    }

private:
    void note(const char* what, engine::extension::CCTableViewCell* cell) {
        journal.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }
};

// Empty when the invariant holds: a cell is in use exactly when it is in the in-use array
// (ascending, unique indices), its index is in the index set and it is a child of the
// container; a free cell is detached, with the invalid index, and not in use.
inline std::string tableInvariantViolation(engine::extension::CCTableView* table) {
    using engine::extension::CCTableViewCell;
    engine::CCArray* used = table->getCellsUsed();
    engine::CCArray* freed = table->getCellsFreed();
    engine::CCNode* container = table->getContainer();
    const std::set<unsigned int>& indices = table->getIndices();
    if (indices.size() != used->count()) return "index set and in-use array differ in size";
    unsigned int previous = 0;
    for (unsigned int i = 0; i < used->count(); ++i) {
        auto* cell = dynamic_cast<CCTableViewCell*>(used->objectAtIndex(i));
        if (cell == nullptr) return "a non-cell in use";
        if (i > 0 && cell->getIdx() <= previous) return "in-use cells out of order";
        previous = cell->getIdx();
        if (indices.count(cell->getIdx()) == 0) return "in-use cell " + std::to_string(cell->getIdx()) + " not indexed";
        if (cell->getParent() != container) return "in-use cell " + std::to_string(cell->getIdx()) + " detached";
    }
    unsigned int cellChildren = 0;
    if (engine::CCArray* children = container->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* cell = dynamic_cast<CCTableViewCell*>(children->objectAtIndex(i));
            if (cell == nullptr) continue;
            ++cellChildren;
            if (!used->containsObject(cell)) return "a child cell not in use";
        }
    }
    if (cellChildren != used->count()) return "child cells and in-use cells differ";
    for (unsigned int i = 0; i < freed->count(); ++i) {
        auto* cell = dynamic_cast<CCTableViewCell*>(freed->objectAtIndex(i));
        if (cell == nullptr) return "a non-cell in the free list";
        if (cell->getParent() != nullptr) return "a free cell with a parent";
        if (cell->getIdx() != engine::CC_INVALID_INDEX) return "a free cell with an index";
        if (used->containsObject(cell)) return "a cell both free and in use";
    }
    return "";
}

}  // namespace controlstest
