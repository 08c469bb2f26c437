// The table view without a GL context: positions and content size, offsets and indices,
// visible cells and recycling, reloads and fill orders, touches on cells, and the ordered
// cell array.
#include <map>

#include "engine/platform/GLRecorder.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/extensions/scrollview/ScrollViewFixture.h"
#include "tests/support/controls/TableTestSupport.h"

using namespace engine;
using namespace engine::extension;
using controlstest::ListSource;
using controlstest::RecordingTableDelegate;
using controlstest::tableInvariantViolation;

namespace {

// A test fills source_ first, has table() build a table from it, then scrolls or touches and
// compares the indices in use, the calls in the delegate's journal and the result of
// tableInvariantViolation. All tables of a test made by table() share source_, so a later call
// changes the count for the earlier ones as well.
class TableViewTest : public controlstest::ScrollFixture {
protected:
    // A 320 x 200 table at the origin.
    CCTableView* table(unsigned int count, int fillOrder, int direction = kCCScrollViewDirectionVertical) {
        source_.count = count;
        CCTableView* t = CCTableView::create(&source_, CCSize(320, 200));
        t->setDelegate(&delegate_);
        if (direction != kCCScrollViewDirectionVertical) t->setDirection(direction);
        t->setVerticalFillOrder(fillOrder);
        // create has already filled the table with its default settings, so it is laid out again
        // under the direction and fill order just set. Reloading recycles the cells in use, which
        // is why the journal is cleared before the test begins.
        t->reloadData();
        root_->addChild(t);
        delegate_.journal.clear();
        return t;
    }
    // Keeps the order of the table's own array, so a comparison with an ascending range checks the
    // sorting as well as the members.
    static std::vector<unsigned int> used(CCTableView* t) {
        std::vector<unsigned int> out;
        for (unsigned int i = 0; i < t->getCellsUsed()->count(); ++i) {
            out.push_back(static_cast<CCTableViewCell*>(t->getCellsUsed()->objectAtIndex(i))->getIdx());
        }
        return out;
    }
    // Inclusive at both ends: range(95, 99) has five entries. The largest unsigned value as the
    // upper end would keep the loop from ending.
    static std::vector<unsigned int> range(unsigned int from, unsigned int to) {
        std::vector<unsigned int> out;
        for (unsigned int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    ListSource source_;
    RecordingTableDelegate delegate_;
};

TEST_F(TableViewTest, PositionsAndContentSizeFollowTheSizesPerIndex) {
    source_.sizes = {CCSize(10, 10), CCSize(20, 20), CCSize(30, 30)};
    struct Row {
        const char* name;
        int direction, fillOrder;
        CCSize content;
        std::vector<CCPoint> offsets;
    };
    // A cell starts where the sizes before it end: 0, 10 and 30. Top-down turns this over within
    // the content of 60 and takes off the cell's own size: 60 - 0 - 10 = 50, 60 - 10 - 20 = 30, 60
    // - 30 - 30 = 0. Across the scroll axis the content takes the view's 320 or 200.
    for (const Row& r : {Row{"vertical, bottom-up", kCCScrollViewDirectionVertical, kCCTableViewFillBottomUp,
                             CCSize(320, 60), {CCPoint(0, 0), CCPoint(0, 10), CCPoint(0, 30)}},
                         Row{"vertical, top-down", kCCScrollViewDirectionVertical, kCCTableViewFillTopDown,
                             CCSize(320, 60), {CCPoint(0, 50), CCPoint(0, 30), CCPoint(0, 0)}},
                         Row{"horizontal", kCCScrollViewDirectionHorizontal, kCCTableViewFillBottomUp,
                             CCSize(60, 200), {CCPoint(0, 0), CCPoint(10, 0), CCPoint(30, 0)}}}) {
        SCOPED_TRACE(r.name);
        CCTableView* t = table(3, r.fillOrder, r.direction);
        EXPECT_TRUE(t->getContentSize().equals(r.content))
            << t->getContentSize().width << " x " << t->getContentSize().height;
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_TRUE(t->offsetFromIndex(i).equals(r.offsets[i])) << i;
            ASSERT_NE(t->cellAtIndex(i), nullptr) << "all three fit the view";
            EXPECT_TRUE(t->cellAtIndex(i)->getPosition().equals(r.offsets[i])) << i;
        }
        EXPECT_EQ(tableInvariantViolation(t), "");
        t->removeFromParent();
    }
}

TEST_F(TableViewTest, IndexFromOffset) {
    source_.sizes = {CCSize(10, 10), CCSize(20, 20), CCSize(30, 30)};
    CCTableView* bottomUp = table(3, kCCTableViewFillBottomUp);
    struct Row {
        float y;
        unsigned int index;
    };
    // The cells span 0..10, 10..30 and 30..60. Both ends of a span count as inside and the middle
    // cell is tried first, so 10 and 30 both give 1. Below the start the answer is 0; beyond 60
    // there is no index.
    for (const Row& r : {Row{-5, 0}, Row{0, 0}, Row{5, 0}, Row{10, 1}, Row{15, 1}, Row{30, 1}, Row{31, 2},
                         Row{60, 2}, Row{61, CC_INVALID_INDEX}}) {
        EXPECT_EQ(bottomUp->indexFromOffset(CCPoint(0, r.y)), r.index) << "bottom-up y " << r.y;
    }
    CCTableView* topDown = table(3, kCCTableViewFillTopDown);
    // Top-down looks up 60 - y: 65 becomes -5 and gives 0, 45 becomes 15 and gives 1, and -1
    // becomes 61, past the end.
    for (const Row& r : {Row{65, 0}, Row{55, 0}, Row{45, 1}, Row{25, 2}, Row{0, 2}, Row{-1, CC_INVALID_INDEX}}) {
        EXPECT_EQ(topDown->indexFromOffset(CCPoint(0, r.y)), r.index) << "top-down y " << r.y;
    }
    // Boundaries give whichever cell the search probes first.
    source_.sizes.clear();
    source_.uniform = CCSize(10, 10);
    CCTableView* even = table(7, kCCTableViewFillBottomUp);
    EXPECT_EQ(even->indexFromOffset(CCPoint(0, 30)), 3u) << "probed first: middle 3 holds 30..40";
    EXPECT_EQ(even->indexFromOffset(CCPoint(0, 40)), 3u);
    // After middle 3 of 0..6 the search goes on in 0..2, whose middle is 1. Its span includes 10,
    // so cell 0, which ends there, is never asked.
    EXPECT_EQ(even->indexFromOffset(CCPoint(0, 10)), 1u) << "then middle 1 holds 10..20";
    EXPECT_EQ(even->indexFromOffset(CCPoint(0, 20)), 1u);
}

// Rows are 44 high, so 100 of them make 4400 and the top shows at 200 - 4400 = -4200. A view of
// 200 takes about 4.5 rows, hence five cells; the fill order decides from which end of the indices
// they come.
TEST_F(TableViewTest, ANewTableShowsTheTopOfItsContent) {
    CCTableView* bottomUp = table(100, kCCTableViewFillBottomUp);
    EXPECT_TRUE(bottomUp->getContentOffset().equals(CCPoint(0, -4200)));
    EXPECT_EQ(used(bottomUp), range(95, 99)) << "bottom-up: the highest indices first";
    CCTableView* topDown = table(100, kCCTableViewFillTopDown);
    EXPECT_TRUE(topDown->getContentOffset().equals(CCPoint(0, -4200)));
    EXPECT_EQ(used(topDown), range(0, 4));
    EXPECT_EQ(tableInvariantViolation(topDown), "");
    // The created cells are the visible ones only.
    CCTableView* empty = table(0, kCCTableViewFillTopDown);
    EXPECT_EQ(empty->getCellsUsed()->count(), 0u);
    EXPECT_TRUE(empty->getContentSize().equals(CCSizeZero));
}

TEST_F(TableViewTest, ScrollingRecyclesAtBothEndsAndReusesTheOldestFreeCells) {
    CCTableView* t = table(100, kCCTableViewFillTopDown);
    std::map<unsigned int, CCTableViewCell*> before;
    for (unsigned int i = 0; i <= 4; ++i) before[i] = t->cellAtIndex(i);
    const int created = source_.created;
    // Content up by three rows and a bit (off the row boundaries): 0..2 leave, 5..7 come.
    t->setContentOffset(CCPoint(0, -4200 + 3 * 44 + 10));
    // The top edge is now 142 points down, 142 / 44 = 3.2, so row 3 comes first; the bottom edge
    // at 342 / 44 = 7.8 makes row 7 the last. On a boundary the index search could give either
    // neighbour, which the extra 10 avoids.
    EXPECT_EQ(used(t), range(3, 7));
    EXPECT_EQ(delegate_.journal, (std::vector<std::string>{"recycle 0", "recycle 1", "recycle 2"}));
    EXPECT_EQ(source_.created, created) << "the new rows took the free cells";
    EXPECT_EQ(t->cellAtIndex(5), before[0]) << "oldest free cell first";
    EXPECT_EQ(t->cellAtIndex(6), before[1]);
    EXPECT_EQ(t->cellAtIndex(7), before[2]);
    EXPECT_EQ(tableInvariantViolation(t), "");
    // And back down: the bottom ones leave.
    delegate_.journal.clear();
    t->setContentOffset(CCPoint(0, -4200 + 1 * 44 + 10));
    EXPECT_EQ(used(t), range(1, 5));
    // Rows now leave at the high end and are taken off from the last inwards, hence 7 before 6.
    EXPECT_EQ(delegate_.journal, (std::vector<std::string>{"recycle 7", "recycle 6"}));
    EXPECT_EQ(tableInvariantViolation(t), "");
    // Far away: every cell goes and comes back.
    t->setContentOffset(CCPoint(0, 0));
    EXPECT_EQ(used(t), range(95, 99));
    EXPECT_EQ(tableInvariantViolation(t), "");
}

TEST_F(TableViewTest, CellsAboveTheCountAreNotRecycledWithoutAReload) {
    CCTableView* t = table(100, kCCTableViewFillBottomUp);
    EXPECT_EQ(used(t), range(95, 99));
    source_.count = 10;  // shrinks, no reload
    // Setting the same offset still runs a step, which asks the source for its count again. The
    // shown part lies past the ten rows left, so the step adds the last valid index, 9, while 95
    // to 99 stay in use until a reload.
    t->setContentOffset(t->getContentOffset());
    std::vector<unsigned int> expected = {9};
    for (unsigned int i = 95; i <= 99; ++i) expected.push_back(i);
    EXPECT_EQ(used(t), expected);
}

TEST_F(TableViewTest, DequeueGivesTheOldestFreeCell) {
    CCTableView* t = table(100, kCCTableViewFillTopDown);
    CCTableViewCell* first = t->cellAtIndex(0);
    CCTableViewCell* second = t->cellAtIndex(1);
    // Keeps the source from taking free cells itself, so the two rows that leave stay on the free
    // list for the test to dequeue.
    source_.dequeue = false;
    t->setContentOffset(CCPoint(0, -4200 + 2 * 44 + 10));
    EXPECT_EQ(t->getCellsFreed()->count(), 2u);
    EXPECT_EQ(t->dequeueCell(), first);
    EXPECT_EQ(t->dequeueCell(), second);
    EXPECT_EQ(t->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, AReloadRecyclesEveryCellAndReturnsToTheStart) {
    CCTableView* t = table(100, kCCTableViewFillTopDown);
    t->setContentOffset(CCPoint(0, -2000));
    // Read from the table and not written out: the top edge is 2200 = 50 * 44 points down, exactly
    // between rows 49 and 50, where the search decides which one counts.
    const std::vector<unsigned int> shown = used(t);
    delegate_.journal.clear();
    source_.asked.clear();
    t->reloadData();
    std::vector<std::string> recycled;
    for (unsigned int i : shown) recycled.push_back("recycle " + std::to_string(i));
    EXPECT_EQ(delegate_.journal, recycled);
    EXPECT_TRUE(t->getContentOffset().equals(CCPoint(0, -4200)));
    EXPECT_EQ(used(t), range(0, 4));
    EXPECT_EQ(source_.asked, range(0, 4)) << "rebuilt through the data source";
    EXPECT_EQ(tableInvariantViolation(t), "");
}

// With cells in use the change reloads at once: five are recycled and the other end of the indices
// comes into view. With none in use the new order is only remembered, even if the source could
// supply cells by now.
TEST_F(TableViewTest, AFillOrderChangeReloadsOnlyWithCells) {
    CCTableView* t = table(100, kCCTableViewFillTopDown);
    t->setVerticalFillOrder(kCCTableViewFillBottomUp);
    EXPECT_EQ(delegate_.journal.size(), 5u);
    EXPECT_EQ(used(t), range(95, 99));

    CCTableView* empty = table(0, kCCTableViewFillTopDown);
    source_.count = 100;  // cells exist in the source now, none in use yet
    empty->setVerticalFillOrder(kCCTableViewFillBottomUp);
    EXPECT_EQ(empty->getVerticalFillOrder(), kCCTableViewFillBottomUp);
    EXPECT_EQ(empty->getCellsUsed()->count(), 0u) << "only stored";
}

// A null answer leaves a gap but does not stop the rows after it. The index is not remembered as
// failed, so the next step asks for it again.
TEST_F(TableViewTest, ANullCellSkipsItsIndexUntilTheNextStep) {
    source_.nullAt = {2};
    enginetest::LogCapture log;
    CCTableView* t = table(100, kCCTableViewFillTopDown);
    EXPECT_EQ(used(t), (std::vector<unsigned int>{0, 1, 3, 4}));
    EXPECT_EQ(log.count("refused: the table's data source gave no cell"), 1u);
    EXPECT_EQ(tableInvariantViolation(t), "");
    source_.nullAt.clear();
    source_.asked.clear();
    // An equal offset is enough to run a step. It asks for the gap alone, as rows already in use
    // are not fetched again.
    t->setContentOffset(t->getContentOffset());
    EXPECT_EQ(source_.asked, std::vector<unsigned int>{2});
    EXPECT_EQ(used(t), range(0, 4));
}

TEST_F(TableViewTest, CellsTheDataSourceMustNotGiveAreRefused) {
    // A source that hands out one cell for every index.
    struct SameCell : ListSource {
        RefPtr<CCTableViewCell> cell = RefPtr<CCTableViewCell>::adopt(new CCTableViewCell());
        CCTableViewCell* tableCellAtIndex(CCTableView*, unsigned int) override { return cell.get(); }
    } same;
    same.count = 100;
    CCTableView* t = CCTableView::create(&same, CCSize(320, 200));
    root_->addChild(t);
    // The cell is taken for one index; for the others the same object is already in use and is
    // refused. Otherwise it would be listed several times while it can hold only one index and one
    // position.
    EXPECT_EQ(t->getCellsUsed()->count(), 1u);
    EXPECT_EQ(tableInvariantViolation(t), "");
}

// Touches on a top-down table of 100 rows of 44 at the origin, view 320 x 200: row 0 is at
// the top of the view (y 156..200).
TEST_F(TableViewTest, TouchRows) {
    // The journal lists all expected delegate calls in order, so a call too many fails a row just
    // as a missing one does.
    struct Row {
        const char* name;
        std::function<void(CCTableView*, controlstest::TouchDriver&)> script;
        std::vector<std::string> journal;
    };
    // A touch at y falls in row (200 - y) / 44: 190 gives 0, 150 gives 1, 100 gives 2. Moving from
    // 150 to 143 is exactly 7 points and does not cross the threshold; 142.8 does. At offset -4250
    // the content ends at 4400 - 4250 = 150, so 190 lies above it, and as only 150 / 44 = 3.4 rows
    // are left in view, row 4 is recycled.
    const std::vector<Row> rows = {
        {"tap inside", [](CCTableView*, auto& d) { d.began(10, 190); d.ended(10, 190); },
         {"highlight 0", "unhighlight 0", "touched 0"}},
        {"tap on the third row", [](CCTableView*, auto& d) { d.began(10, 100); d.ended(12, 102); },
         {"highlight 2", "unhighlight 2", "touched 2"}},
        {"a move past the threshold unhighlights, no tap",
         [](CCTableView*, auto& d) { d.began(10, 150); d.moved(10, 143); d.moved(10, 142.8f); d.ended(10, 142.8f); },
         {"highlight 1", "unhighlight 1"}},
        {"a second finger unhighlights",
         [](CCTableView*, auto& d) { d.began(10, 190, 0); d.began(100, 100, 1); d.ended(10, 190, 0); d.ended(100, 100, 1); },
         {"highlight 0", "unhighlight 0"}},
        {"ending outside the table: unhighlight only",
         [](CCTableView*, auto& d) { d.began(10, 190); d.ended(10, 250); },
         {"highlight 0", "unhighlight 0"}},
        {"cancelled", [](CCTableView*, auto& d) { d.began(10, 190); d.cancelled(10, 190); },
         {"highlight 0", "unhighlight 0"}},
        {"above the first cell of a pulled-down table: cell 0",
         [](CCTableView* t, auto& d) { t->setContentOffset(CCPoint(0, -4250)); d.began(10, 190); d.ended(10, 190); },
         {"recycle 4", "highlight 0", "unhighlight 0", "touched 0"}},
        {"hidden before the end: the touch and the cell are forgotten, nothing else",
         [](CCTableView* t, auto& d) {
             d.began(10, 190);
             t->setVisible(false);
             // The hidden table drops the touch and the cell without an unhighlight, so the
             // journal goes straight from highlight 0 to the highlight 2 of the next touch.
             d.ended(10, 190);
             EXPECT_EQ(t->getTouchedCell(), nullptr);
             EXPECT_EQ(t->touchCount(), 0u);
             t->setVisible(true);
             d.began(10, 100);
             EXPECT_EQ(t->touchCount(), 1u);
             d.cancelled(10, 100);
         },
         {"highlight 0", "highlight 2", "unhighlight 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCTableView* t = table(100, kCCTableViewFillTopDown);
        row.script(t, touches_);
        EXPECT_EQ(delegate_.journal, row.journal);
        // However the touch ended, the table must not hold on to its cell, which may later be
        // reused for another row.
        EXPECT_EQ(t->getTouchedCell(), nullptr);
        t->removeFromParent();
    }
}

TEST_F(TableViewTest, OrderedArrayKeepsIDsAscendingAndRefusesOtherObjects) {
    RefPtr<CCArrayForObjectSorting> array = RefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    std::vector<RefPtr<CCSortedObject>> objects;
    // objects keeps a reference to each one, so the raw pointer returned stays valid after the
    // array lets the object go, as it does in the removal below.
    auto add = [&](unsigned int id) {
        objects.push_back(RefPtr<CCSortedObject>::adopt(new CCSortedObject()));
        objects.back()->setObjectID(id);
        array->insertByObjectID(objects.back().get());
        return objects.back().get();
    };
    add(5);
    add(1);
    CCSortedObject* firstThree = add(3);
    CCSortedObject* secondThree = add(3);
    add(9);
    add(0);
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < array->count(); ++i) {
        ids.push_back(static_cast<CCSortedObject*>(array->objectAtIndex(i))->getObjectID());
    }
    EXPECT_EQ(ids, (std::vector<unsigned int>{0, 1, 3, 3, 5, 9}));
    EXPECT_EQ(array->objectAtIndex(2), secondThree) << "a duplicate goes before the first equal one";
    EXPECT_EQ(array->objectAtIndex(3), firstThree);
    EXPECT_EQ(array->findByObjectID(3), secondThree);
    // 4 would stand between 3 and 5, and 100 after the last entry. The search has to answer null
    // in both cases and not the neighbour it ends up at.
    EXPECT_EQ(array->findByObjectID(4), nullptr);
    EXPECT_EQ(array->findByObjectID(100), nullptr);
    EXPECT_EQ(array->indexForObjectID(nullptr), CC_INVALID_INDEX);
    // Removal goes by ID and takes one object, the first that matches, so the older 3 moves into
    // its place. The later attempt with ID 4 matches nothing and leaves the five others alone.
    array->removeByObjectID(secondThree);
    EXPECT_EQ(array->findByObjectID(3), firstThree);
    RefPtr<CCSortedObject> absent = RefPtr<CCSortedObject>::adopt(new CCSortedObject());
    absent->setObjectID(4);
    array->removeByObjectID(absent.get());
    EXPECT_EQ(array->count(), 5u);

    enginetest::LogCapture log;
    array->insertByObjectID(CCNode::create());
    EXPECT_EQ(array->count(), 5u);
    EXPECT_TRUE(log.contains("refused: only sortable objects go into an ordered array"));
    RefPtr<CCArrayForObjectSorting> empty = RefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    EXPECT_EQ(empty->findByObjectID(0), nullptr);
    empty->removeByObjectID(absent.get());
}

TEST_F(TableViewTest, DefaultsWithoutAGLContext) {
    // Gives one size for the whole table and none per index, so the size per index falls back on
    // 50 x 25. Four rows of 25 make the content height 100, and the width is the view's 100.
    struct SizedOnce : CCTableViewDataSource {
        CCSize cellSizeForTable(CCTableView*) override { return CCSize(50, 25); }
        CCTableViewCell* tableCellAtIndex(CCTableView*, unsigned int) override { return CCTableViewCell::create(); }
        unsigned int numberOfCellsInTableView(CCTableView*) override { return 4; }
    } source;
    gl::ScopedRecorder recorder;
    CCTableView* t = CCTableView::create(&source, CCSize(100, 100));
    EXPECT_EQ(t->getDirection(), kCCScrollViewDirectionVertical);
    EXPECT_EQ(t->getVerticalFillOrder(), kCCTableViewFillBottomUp);
    EXPECT_TRUE(t->getContentSize().equals(CCSize(100, 100))) << "the default size per index is the table's";
    // No reloadData is called here: create fills the table itself, and all four rows fit the view.
    EXPECT_EQ(t->getCellsUsed()->count(), 4u);
    EXPECT_EQ(CCTableViewCell::create()->getIdx(), CC_INVALID_INDEX);
    EXPECT_EQ(recorder.count(), 0u);
}

}  // namespace
