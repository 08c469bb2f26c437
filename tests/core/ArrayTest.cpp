/*
 * Checks the object array through its contents, capacity and, above all, its effect on reference
 * counts. The fixture holds one reference to each of six objects, so a count above 1 shows what
 * arrays or copies hold. Contents are read straight from the array's storage rather than through
 * its accessors. Arrays from the create functions belong to the autorelease pool, which is drained
 * after each test, while arrays made with new are owned by the test. Misuse must leave contents
 * and counts as they were and log one refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Copyable;
using coretest::Tracked;
using engine::CCArray;
using engine::CCObject;
using engine::RefPtr;
using enginetest::LogCapture;

namespace {

// A few live objects owned by the test.
class ArrayTest : public testing::Test {
protected:
    void SetUp() override {
        // adopt takes over the reference that new gives, so each object starts with a count of 1.
        for (int i = 0; i < 6; ++i) objects.push_back(RefPtr<Tracked>::adopt(new Tracked(&destroyed, i)));
    }
    // Draining here, while the fixture's members still exist, lets pooled arrays release their
    // elements before the objects and the counter go away.
    void TearDown() override { enginetest::drainPool(); }

    CCObject* obj(int i) { return objects[static_cast<size_t>(i)].get(); }
    // Each listing of an object adds one reference: an object listed twice has a count of 3, the
    // fixture's included.
    RefPtr<CCArray> arrayOf(std::initializer_list<int> indexes) {
        RefPtr<CCArray> a = RefPtr<CCArray>::adopt(new CCArray());
        for (int i : indexes) a->addObject(obj(i));
        return a;
    }
    // Copies the first num slots of the raw storage, so a wrong accessor cannot hide a wrong
    // layout.
    static std::vector<CCObject*> contents(CCArray* a) {
        return std::vector<CCObject*>(a->data->arr, a->data->arr + a->data->num);
    }

    // Declared before the objects, so it is destroyed after them; they hold its address.
    int destroyed = 0;
    std::vector<RefPtr<Tracked>> objects;
};

}  // namespace

TEST_F(ArrayTest, CapacityStartsAtOneAndDoubles) {
    RefPtr<CCArray> a = RefPtr<CCArray>::adopt(new CCArray(0));
    EXPECT_EQ(a->capacity(), 1u);
    // A requested capacity of 0 becomes 1, and the storage doubles only when full: the third
    // append goes from 2 to 4, the fourth fits, the fifth goes to 8.
    const unsigned expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        a->addObject(obj(i));
        EXPECT_EQ(a->capacity(), expected[i]) << "after " << i + 1 << " appends";
    }
    EXPECT_EQ(a->count(), 5u);
    EXPECT_EQ(RefPtr<CCArray>::adopt(new CCArray())->capacity(), 1u);
}

TEST_F(ArrayTest, SearchesOfAnEmptyOrMissingElement) {
    RefPtr<CCArray> a = arrayOf({0, 1});
    // Not found is reported as the largest 32-bit unsigned value, so a caller must test for it
    // before using the index.
    EXPECT_EQ(a->indexOfObject(obj(2)), 4294967295u);
    EXPECT_EQ(a->indexOfObject(obj(1)), 1u);
    EXPECT_TRUE(a->containsObject(obj(0)));
    EXPECT_FALSE(a->containsObject(obj(2)));
    EXPECT_EQ(a->lastObject(), obj(1));
    EXPECT_EQ(CCArray::create()->lastObject(), nullptr);
}

TEST_F(ArrayTest, CreateWithAListHoldsTheObjectsInOrder) {
    // The list ends at the null. Repeats are kept, so obj(2) ends with one reference from the
    // fixture and two from the array.
    CCArray* a = CCArray::create(obj(2), obj(0), obj(2), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(contents(a), (std::vector<CCObject*>{obj(2), obj(0), obj(2)}));
    EXPECT_EQ(obj(2)->retainCount(), 3u);
    // The one pending autorelease means that the pool owns the array and the test must not release
    // it.
    EXPECT_EQ(a->autoreleaseCount(), 1u);
}

TEST_F(ArrayTest, CreateWithANullFirstObjectGivesNullAndLeavesNothingInThePool) {
    engine::CCPoolManager* manager = engine::CCPoolManager::sharedPoolManager();
    CCArray::create();  // makes sure a pool exists
    // Counted after the call above, because that call puts an array of its own into the pool.
    const unsigned pooled = manager->getCurrentPool()->objectCount();
    const int64_t live = CCObject::liveObjectCount();
    EXPECT_EQ(CCArray::create(static_cast<CCObject*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(manager->getCurrentPool()->objectCount(), pooled);
    // An unchanged live count shows that no half-built array is left behind.
    EXPECT_EQ(CCObject::liveObjectCount(), live);
}

TEST_F(ArrayTest, DuplicatesAreStoredAndRetainedTwice) {
    RefPtr<CCArray> a = arrayOf({0, 1, 0});
    EXPECT_EQ(obj(0)->retainCount(), 3u);
    // Only the first occurrence goes, and with it one reference: the count drops from 3 to 2.
    a->removeObject(obj(0));
    EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(1), obj(0)}));
    EXPECT_EQ(obj(0)->retainCount(), 2u);
    a->removeObject(obj(5));  // absent: nothing
    EXPECT_EQ(a->count(), 2u);
}

TEST_F(ArrayTest, RemoveWithoutReleaseKeepsTheReference) {
    RefPtr<CCArray> a = arrayOf({0, 1, 2});
    // With false the slot is removed but the array's reference is not given up. It passes to the
    // caller, so the count stays at 2 and the test releases it by hand.
    a->removeObjectAtIndex(1, false);
    EXPECT_EQ(obj(1)->retainCount(), 2u);
    obj(1)->release();
    a->removeObject(obj(2), false);
    EXPECT_EQ(obj(2)->retainCount(), 2u);
    obj(2)->release();
    a->removeObjectAtIndex(0);
    EXPECT_EQ(obj(0)->retainCount(), 1u);
    EXPECT_EQ(a->count(), 0u);
}

TEST_F(ArrayTest, InsertAtTheFrontTheMiddleAndTheEnd) {
    RefPtr<CCArray> a = arrayOf({1, 3});
    a->insertObject(obj(0), 0);
    // The array is now {0, 1, 3}, so index 2 puts the object before obj(3).
    a->insertObject(obj(2), 2);
    // Index 4 equals the count, which is allowed and appends.
    a->insertObject(obj(4), 4);
    EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(0), obj(1), obj(2), obj(3), obj(4)}));
    EXPECT_EQ(obj(4)->retainCount(), 2u);
}

TEST_F(ArrayTest, ReplaceReleasesTheOldObjectEvenWhenThatDestroysIt) {
    RefPtr<CCArray> a = arrayOf({0, 1});
    int gone = 0;
    Tracked* only = new Tracked(&gone);
    a->replaceObjectAtIndex(0, only);
    only->release();  // the array holds the only reference now
    EXPECT_EQ(obj(1)->retainCount(), 2u);
    // Drops the last reference to the old object, so its destructor runs inside this call. The new
    // object must still end up in the slot.
    a->replaceObjectAtIndex(0, obj(2));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(2), obj(1)}));
}

TEST_F(ArrayTest, ExchangeSwapsTwoElements) {
    RefPtr<CCArray> a = arrayOf({0, 1, 2});
    a->exchangeObjectAtIndex(0, 2);
    EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(2), obj(1), obj(0)}));
}

TEST_F(ArrayTest, ReverseObjects) {
    // Lengths 0 to 6 cover the empty array, a single element, and odd and even lengths, where the
    // middle element stays or has a partner.
    for (int n = 0; n <= 6; ++n) {
        RefPtr<CCArray> a = RefPtr<CCArray>::adopt(new CCArray());
        std::vector<CCObject*> expected;
        for (int i = 0; i < n; ++i) {
            a->addObject(obj(i));
            expected.insert(expected.begin(), obj(i));
        }
        a->reverseObjects();
        EXPECT_EQ(contents(a.get()), expected) << n << " elements";
    }
}

TEST_F(ArrayTest, RemoveAllObjectsKeepsStorageAndLowersTheCountBeforeEachRelease) {
    // A plain pointer, because the destructor callbacks below look at the array while it is being
    // emptied.
    CCArray* a = new CCArray();
    std::vector<std::pair<int, unsigned>> seen;  // (tag, count seen by its destructor)
    for (int i = 0; i < 3; ++i) {
        Tracked* t = new Tracked(nullptr, 10 + i);
        t->onDestroy = [&seen, a](Tracked* self) { seen.emplace_back(self->tag(), a->count()); };
        a->addObject(t);
        // Leaves the array as the only owner, so removal destroys the object at once.
        t->release();
    }
    const unsigned capacity = a->capacity();
    a->removeAllObjects();
    // Elements go from last to first, and the count is lowered before each release: the object
    // tagged 12 already sees 2. A destructor that looks at the array therefore never finds itself
    // counted.
    EXPECT_EQ(seen, (std::vector<std::pair<int, unsigned>>{{12, 2}, {11, 1}, {10, 0}}));
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->capacity(), capacity);
    a->release();
}

TEST_F(ArrayTest, InitReleasesTheElementsAndStartsOverWithCapacityOne) {
    RefPtr<CCArray> a = arrayOf({0, 1, 2});
    // Calling init on an array in use releases its elements first; otherwise their references
    // would leak.
    EXPECT_TRUE(a->init());
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->capacity(), 1u);
    EXPECT_EQ(obj(0)->retainCount(), 1u);
    EXPECT_TRUE(a->initWithCapacity(0));
    EXPECT_EQ(a->capacity(), 1u);
    EXPECT_TRUE(a->initWithCapacity(9));
    EXPECT_EQ(a->capacity(), 9u);
}

TEST_F(ArrayTest, AddObjectsFromArrayGrowsOnceAndANullArrayAddsNothing) {
    RefPtr<CCArray> a = arrayOf({0});
    RefPtr<CCArray> b = arrayOf({1, 2, 3, 4, 5});
    a->addObjectsFromArray(b.get());
    EXPECT_EQ(a->count(), 6u);
    // Six elements do not fit in 1, and doubling gives 2, 4, then 8.
    EXPECT_EQ(a->capacity(), 8u);
    // One reference each from the fixture, b and a.
    EXPECT_EQ(obj(5)->retainCount(), 3u);
    a->addObjectsFromArray(nullptr);
    EXPECT_EQ(a->count(), 6u);
    // The source grows while it is being read, so the number to append must be fixed at the start:
    // 6 elements become 12, and index 6 holds the first one again.
    a->addObjectsFromArray(a.get());  // appends its own elements once
    EXPECT_EQ(a->count(), 12u);
    EXPECT_EQ(a->objectAtIndex(6), obj(0));
}

TEST_F(ArrayTest, RemoveObjectsInArrayRemovesTheFirstOccurrenceOfEach) {
    RefPtr<CCArray> a = arrayOf({0, 1, 0, 2});
    RefPtr<CCArray> minus = arrayOf({0, 2, 5});
    // The 0 at the front and the 2 are removed, the later 0 stays, and the absent 5 is ignored.
    a->removeObjectsInArray(minus.get());
    EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(1), obj(0)}));
    // Here the list of removals shrinks as elements go, and the array must still end up empty.
    a->removeObjectsInArray(a.get());
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(obj(0)->retainCount(), 2u);  // the test's and minus's
}

TEST_F(ArrayTest, CreateWithArrayHoldsCopiesOfTheElements) {
    CCArray* source = CCArray::create();
    for (int v : {7, 8, 9}) {
        Copyable* c = new Copyable(v);
        source->addObject(c);
        c->release();
    }
    CCArray* copy = CCArray::createWithArray(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->autoreleaseCount(), 1u);
    ASSERT_EQ(copy->count(), 3u);
    // The copy's storage is sized to the element count, not doubled to 4.
    EXPECT_EQ(copy->capacity(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NE(copy->objectAtIndex(i), source->objectAtIndex(i));
        EXPECT_EQ(static_cast<Copyable*>(copy->objectAtIndex(i))->value(), 7 + static_cast<int>(i));
        // The copied elements belong to the new array alone; the reference from copying must not
        // be kept on top of the array's own.
        EXPECT_EQ(copy->objectAtIndex(i)->retainCount(), 1u);
    }
    // Unlike createWithArray, copy returns an object that the caller owns, hence the release
    // below. An empty source still gives a capacity of 1.
    CCObject* empty = CCArray::create()->copy();
    EXPECT_EQ(static_cast<CCArray*>(empty)->capacity(), 1u);
    EXPECT_EQ(empty->retainCount(), 1u);
    empty->release();
}

// The base class cannot be copied; a deep copy meeting one is refused whole, without
// storing nulls or leaking the copies already made.
TEST_F(ArrayTest, DeepCopyOfAnUncopyableElementIsRefused) {
    // A refusal is logged once until its flag is reset, so an earlier test could otherwise have
    // used up the line expected here.
    engine::resetRefusalOnceFlags();
    RefPtr<CCArray> source = RefPtr<CCArray>::adopt(new CCArray());
    Copyable* c = new Copyable(1);
    source->addObject(c);
    c->release();
    // The object that cannot be copied comes second, so a copy of the first may already exist when
    // the refusal happens and must be freed again.
    source->addObject(obj(0));
    const int64_t live = CCObject::liveObjectCount();
    LogCapture capture;
    EXPECT_EQ(source->copy(), nullptr);
    EXPECT_EQ(CCArray::createWithArray(source.get()), nullptr);
    EXPECT_EQ(CCObject::liveObjectCount(), live);
    // Two calls are refused but only one line appears, because the flag is not reset between them.
    EXPECT_EQ(capture.count("refused: element cannot be copied"), 1u);
    EXPECT_EQ(source->count(), 2u);
    EXPECT_EQ(obj(0)->retainCount(), 2u);
}

TEST_F(ArrayTest, MisuseIsRefusedAndChangesNothing) {
    // Each case is a lambda without captures, so it converts to a plain function pointer. The
    // array and the spare object come in as arguments.
    struct Case {
        const char* name;
        void (*misuse)(CCArray* a, CCObject* spare);
        const char* line;
    };
    const Case cases[] = {
        {"objectAtIndex(count)", [](CCArray* a, CCObject*) { EXPECT_EQ(a->objectAtIndex(a->count()), nullptr); },
         "index out of range"},
        {"removeObjectAtIndex(count)", [](CCArray* a, CCObject*) { a->removeObjectAtIndex(a->count()); },
         "index out of range"},
        {"exchangeObjectAtIndex(0, count)", [](CCArray* a, CCObject*) { a->exchangeObjectAtIndex(0, a->count()); },
         "index out of range"},
        {"replaceObjectAtIndex(count)", [](CCArray* a, CCObject* s) { a->replaceObjectAtIndex(a->count(), s); },
         "index out of range"},
        {"insertObject(count + 1)", [](CCArray* a, CCObject* s) { a->insertObject(s, a->count() + 1); },
         "insert index beyond count"},
        {"addObject(null)", [](CCArray* a, CCObject*) { a->addObject(nullptr); }, "null object"},
        {"insertObject(null)", [](CCArray* a, CCObject*) { a->insertObject(nullptr, 0); }, "null object"},
        {"replaceObjectAtIndex(0, null)", [](CCArray* a, CCObject*) { a->replaceObjectAtIndex(0, nullptr); },
         "null object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share their messages, so without a reset before each one the later cases would log
        // nothing.
        engine::resetRefusalOnceFlags();
        RefPtr<CCArray> a = arrayOf({0, 1});
        LogCapture capture;
        c.misuse(a.get(), obj(5));
        EXPECT_EQ(contents(a.get()), (std::vector<CCObject*>{obj(0), obj(1)}));
        EXPECT_EQ(obj(0)->retainCount(), 2u);
        EXPECT_EQ(obj(1)->retainCount(), 2u);
        // A refused object must not be retained.
        EXPECT_EQ(obj(5)->retainCount(), 1u);
        EXPECT_EQ(capture.count(std::string("refused: ") + c.line), 1u);
    }
}

TEST_F(ArrayTest, ForeachWalksForwardsAndBackwards) {
    RefPtr<CCArray> a = arrayOf({0, 1, 2});
    std::vector<CCObject*> forward, backward;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(a.get(), o) { forward.push_back(o); }
    CCARRAY_FOREACH_REVERSE(a.get(), o) { backward.push_back(o); }
    EXPECT_EQ(forward, (std::vector<CCObject*>{obj(0), obj(1), obj(2)}));
    EXPECT_EQ(backward, (std::vector<CCObject*>{obj(2), obj(1), obj(0)}));

    // Both macros accept a null array and run the body zero times.
    CCArray* none = nullptr;
    int steps = 0;
    CCARRAY_FOREACH(none, o) { ++steps; }
    CCARRAY_FOREACH_REVERSE(none, o) { ++steps; }
    EXPECT_EQ(steps, 0);
}

TEST_F(ArrayTest, ForeachReadsTheCountOnceAndStopsAtTheCurrentCount) {
    CCObject* o = nullptr;
    {
        // Appending during the walk does not extend it.
        RefPtr<CCArray> a = arrayOf({0, 1});
        int steps = 0;
        // Two elements fill the capacity of 2, so the first append makes the storage grow in the
        // middle of the walk.
        CCARRAY_FOREACH(a.get(), o) {
            ++steps;
            a->addObject(obj(5));
        }
        EXPECT_EQ(steps, 2);
    }
    {
        // Removing the last element during the walk stops it early.
        RefPtr<CCArray> a = arrayOf({0, 1, 2, 3});
        std::vector<CCObject*> seen;
        CCARRAY_FOREACH(a.get(), o) {
            seen.push_back(o);
            // After obj(0) the count falls to 3, after obj(1) to 2. The next index, 2, is no
            // longer below the count, so the walk ends.
            a->removeObjectAtIndex(a->count() - 1);
        }
        EXPECT_EQ(seen, (std::vector<CCObject*>{obj(0), obj(1)}));
    }
    {
        // Backwards, removing the first elements makes the remaining indexes too high.
        RefPtr<CCArray> a = arrayOf({0, 1, 2, 3});
        std::vector<CCObject*> seen;
        CCARRAY_FOREACH_REVERSE(a.get(), o) {
            seen.push_back(o);
            // The walk starts at index 3. Two removals leave a count of 2, so the next index, 2,
            // is out of range and the walk stops, although two elements remain.
            a->removeObjectAtIndex(0);
            a->removeObjectAtIndex(0);
        }
        EXPECT_EQ(seen, (std::vector<CCObject*>{obj(3)}));
    }
    {
        // A null slot stops the walk.
        RefPtr<CCArray> a = arrayOf({0, 1, 2});
        CCObject* saved = a->data->arr[1];
        a->data->arr[1] = nullptr;
        std::vector<CCObject*> seen;
        CCARRAY_FOREACH(a.get(), o) { seen.push_back(o); }
        // The slot is restored so that the array releases obj(1) when it is destroyed; otherwise
        // that reference would be lost.
        a->data->arr[1] = saved;
        EXPECT_EQ(seen, std::vector<CCObject*>{obj(0)});
    }
}
