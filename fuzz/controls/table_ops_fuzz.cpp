// Bytes drive a table view without a GL context: cell counts, sizes per index, offsets
// (plain and animated, with frames stepped), reloads, fill-order and direction changes, null
// cells, dequeues and direct cell updates.  After every step the table's cell invariant must
// hold (in use <=> in the in-use array <=> in the index set <=> a child of the container; free
// cells detached with the invalid index), and after the input nothing may leak.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/support/ScopedLogSink.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/support/controls/TableTestSupport.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace table_ops_fuzz {

namespace {

using engine::CCPoint;
using engine::CCSize;
using engine::RefPtr;
using engine::extension::CCTableView;

// Upper bound of the cell count, itself included: the count op takes its value modulo 301.
constexpr unsigned int kMaxCells = 300;
constexpr int kMaxSteps = 400;

class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    // Past the end it yields 0, so an op whose operands run out still completes; the step loop
    // asks more() only before it reads an op.
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // The cast makes half the range negative; divided by 4 at the call sites, offsets run from
    // -8192 to 8191.75 in quarter steps.
    int16_t word() { return static_cast<int16_t>(byte() | (byte() << 8)); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Stops at the first violation, so the step and op printed are the ones that broke the table.
void check(CCTableView* table, int step, int op) {
    const std::string violation = controlstest::tableInvariantViolation(table);
    if (!violation.empty()) {
        fprintf(stderr, "table_ops_fuzz: step %d (op %d): %s\n", step, op, violation.c_str());
        abort();
    }
}

void run(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    controlstest::ListSource source;
    controlstest::RecordingTableDelegate delegate;
    source.count = in.byte() % 64;
    RefPtr<engine::CCNode> root = RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    // No scene runs root, so it is entered by hand before the table is added, and the onExit at
    // the end pairs with this.
    root->onEnter();
    RefPtr<CCTableView> table = CCTableView::create(&source, CCSize(320, 200));
    table->setDelegate(&delegate);
    root->addChild(table.get());
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();

    for (int step = 0; step < kMaxSteps && in.more(); ++step) {
        const int op = in.byte() % 12;
        switch (op) {
            case 0:
                // Only the source changes here. The table is not told, so ops before the next
                // reload meet a count that moved under them. Two 0xFF bytes give 65535 % 301 =
                // 218.
                source.count = (in.byte() | (in.byte() << 8)) % (kMaxCells + 1);
                break;
            case 1: {
                const unsigned int index = in.byte() % kMaxCells;
                // A gap is filled with the uniform size: index 5 on an empty list makes six
                // entries, and only the last gets the size read below, which may be zero.
                if (source.sizes.size() <= index) source.sizes.resize(index + 1, source.uniform);
                source.sizes[index] = CCSize(in.byte(), in.byte());
                break;
            }
            case 2:
                table->setContentOffset(CCPoint(in.word() / 4.0f, in.word() / 4.0f));
                break;
            case 3:
                table->reloadData();
                break;
            case 4:
                table->setVerticalFillOrder(in.byte() & 1);
                break;
            case 5:
                table->setDirection(in.byte() % 3);
                break;
            case 6: {
                const unsigned int index = in.byte() % kMaxCells;
                // A toggle: erase returns 0 when the index was absent, and only then is it
                // inserted.
                if (!source.nullAt.erase(index)) source.nullAt.insert(index);
                break;
            }
            case 7:
                table->dequeueCell();
                break;
            case 8:
                // Deliberately not reduced to the count: indices reach 65535, far beyond the last
                // cell.
                table->updateCellAtIndex(in.byte() | (in.byte() << 8));
                break;
            case 9:
                table->updateCellPositions();
                table->updateContentSize();
                break;
            case 10:
                table->setContentOffset(CCPoint(in.word() / 4.0f, in.word() / 4.0f), true);
                break;
            case 11:
                // Steps one to eight frames, so a zero byte still steps one; eight make 0.4
                // seconds.
                for (int i = in.byte() % 8; i >= 0; --i) scheduler->update(0.05f);
                break;
        }
        check(table.get(), step, op);
        // Read after the check, so it governs the next step; an even byte, or the end of the
        // input, turns it on.
        source.dequeue = (in.byte() & 1) == 0;
    }
    root->onExit();
    root->removeAllChildrenWithCleanup(true);
}

}  // namespace

ENGINE_FUZZ_TARGET(table_ops_fuzz)(const uint8_t* data, size_t size) {
    static engine::ScopedLogSink quiet;
    // Empties the pools before the baseline: an object left there would be counted now, freed
    // later, and make the totals differ.
    engine::CCPoolManager::purgePoolManager();
    const int64_t before = engine::CCObject::liveObjectCount();
    engine::CCPoolManager::sharedPoolManager()->push();
    // Created after the baseline, so the director must be gone again by the second count.
    engine::CCDirector::sharedDirector();
    run(data, size);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->end();
    // end() only asks for the shutdown; this mainLoop call carries it out.
    director->mainLoop();
    // Frees what the run autoreleased; counted before this, those objects would look like leaks.
    engine::CCPoolManager::purgePoolManager();
    const int64_t after = engine::CCObject::liveObjectCount();
    if (after != before) {
        fprintf(stderr, "table_ops_fuzz: %lld live objects before, %lld after\n", static_cast<long long>(before),
                static_cast<long long>(after));
        abort();
    }
    return 0;
}

}  // namespace table_ops_fuzz
