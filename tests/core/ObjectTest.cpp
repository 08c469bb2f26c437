/*
 * Checks object lifetime and dispatch in the base library: reference counts, the log of live
 * objects, copying, visitors, smart pointers, release macros and member-function selectors. Most
 * tests build objects with new, change their counts by hand and compare the numbers after each
 * step. Tracked objects report their destruction through an int owned by the test, which stays
 * readable after the object is gone. Each test gives back every reference it takes, draining the
 * pool where it used autorelease.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCDataVisitor.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCSet.h"
#include "engine/base/RefPtr.h"
#include "engine/base/CCSelectors.h"
#include "engine/support/CCMacros.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Tracked;
using engine::CCObject;
using enginetest::LogCapture;

namespace {

// n is the live count with the new object already included: with 10 objects alive, the next
// construction logs 11.
std::string plusLine(int64_t n) {
    return "Engine: ++++++++ : " + std::to_string(n);
}
// n is the live count after the object has gone, so destroying one of 11 logs 10.
std::string minusLine(int64_t n) {
    return "Engine: -------- : " + std::to_string(n);
}

// Records which operation an object's acceptVisitor chose.
class KindVisitor : public engine::CCDataVisitor {
public:
    std::string kind;
    // Held as an untyped address so that one field can record an argument of any of the visited
    // types.
    const void* seen = nullptr;
    void visitObject(const CCObject* p) override { set("object", p); }
    void visit(const engine::CCBool* p) override { set("bool", p); }
    void visit(const engine::CCInteger* p) override { set("integer", p); }
    void visit(const engine::CCFloat* p) override { set("float", p); }
    void visit(const engine::CCDouble* p) override { set("double", p); }
    void visit(const engine::CCString* p) override { set("string", p); }
    void visit(const engine::CCArray* p) override { set("array", p); }
    void visit(const engine::CCDictionary* p) override { set("dictionary", p); }
    void visit(const engine::CCSet* p) override { set("set", p); }

private:
    void set(const char* k, const void* p) {
        kind = k;
        seen = p;
    }
};

}  // namespace

TEST(CCObject, NewObjectHasOneReferenceNoPoolAppearanceAndTheNextId) {
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    // Ids are handed out consecutively, so no other CCObject may be constructed between a and b.
    EXPECT_EQ(b->m_uID, a->m_uID + 1);
    EXPECT_GE(a->m_uID, 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(b->autoreleaseCount(), 0u);
    EXPECT_EQ(b->m_nLuaID, 0);
    a->release();
    b->release();
}

TEST(CCObject, EveryConstructionAndDestructionLogsTheLiveCount) {
    // Objects from elsewhere may be alive already, so every expected count is relative to this
    // baseline.
    const int64_t live = CCObject::liveObjectCount();
    LogCapture capture;
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    // b goes before a: from a baseline of 0 the logged counts run 1, 2, 1, 0.
    b->release();
    EXPECT_EQ(CCObject::liveObjectCount(), live + 1);
    a->release();
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{plusLine(live + 1), plusLine(live + 2),
                                                         minusLine(live + 1), minusLine(live)}));
}

TEST(CCObject, LastReleaseDestroysAndRetainKeepsAlive) {
    int destroyed = 0;
    Tracked* t = new Tracked(&destroyed);
    t->retain();
    EXPECT_EQ(t->retainCount(), 2u);
    t->release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(t->isSingleReference());
    t->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(CCObject, CopyConstructionIsAFreshObject) {
    CCObject* original = new CCObject();
    original->retain();
    // The pool now owes one release. The original keeps 2 references until the drain below, which
    // leaves 1 for the final release().
    original->autorelease();
    LogCapture capture;
    const int64_t live = CCObject::liveObjectCount();
    CCObject* copy = new CCObject(*original);
    EXPECT_GT(copy->m_uID, original->m_uID);
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(original->retainCount(), 2u);
    // The copy logs exactly one construction line, so it counts as a live object in its own right.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{plusLine(live + 1)});
    copy->release();
    enginetest::drainPool();
    original->release();
}

// An assigned-into object must keep its own id and counts, or it leaks or is freed early.
TEST(CCObject, CopyAssignmentCopiesNoHeaderField) {
    int destroyedA = 0;
    int destroyedB = 0;
    Tracked* a = new Tracked(&destroyedA);
    Tracked* b = new Tracked(&destroyedB);
    a->retain();                                 // a: 2 references
    b->retain();
    b->autorelease();                            // b: 1 reference of ours, 1 in the pool
    const unsigned idA = a->m_uID;
    const unsigned idB = b->m_uID;

    // The casts select CCObject's own assignment, leaving the members of Tracked out of it.
    // Assigning in both directions gives each object the chance to pick up the other's id or
    // counts.
    static_cast<CCObject&>(*a) = *b;
    static_cast<CCObject&>(*b) = *a;

    EXPECT_EQ(a->m_uID, idA);
    EXPECT_EQ(b->m_uID, idB);
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(a->autoreleaseCount(), 0u);
    EXPECT_EQ(b->retainCount(), 2u);
    EXPECT_EQ(b->autoreleaseCount(), 1u);

    // The drain takes b from 2 references to 1, so it must survive until the release() that
    // follows. The object a was never autoreleased and needs two releases by hand.
    enginetest::drainPool();
    EXPECT_EQ(destroyedB, 0);
    b->release();
    EXPECT_EQ(destroyedB, 1);
    a->release();
    a->release();
    EXPECT_EQ(destroyedA, 1);
}

TEST(CCObject, CopyOfAClassWithoutCopyWithZoneIsNull) {
    CCObject* o = new CCObject();
    // Nothing is created here, so there is no result to release.
    EXPECT_EQ(o->copy(), nullptr);
    o->release();
}

TEST(CCObject, IsEqualComparesIdentity) {
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(nullptr));
    a->release();
    b->release();
}

TEST(CCObject, AcceptVisitorCallsTheOperationOfItsKind) {
    // adopt() takes over the reference that new created without adding one, so the holder's
    // destruction frees the object.
    engine::RefPtr<CCObject> plain = engine::RefPtr<CCObject>::adopt(new CCObject());
    engine::RefPtr<engine::CCArray> array = engine::RefPtr<engine::CCArray>::adopt(new engine::CCArray());
    engine::RefPtr<engine::CCSet> set = engine::RefPtr<engine::CCSet>::adopt(new engine::CCSet());
    struct Case {
        CCObject* object;
        const char* kind;
    };
    for (const Case& c : {Case{plain.get(), "object"}, Case{array.get(), "array"}, Case{set.get(), "set"}}) {
        // A fresh visitor for each case keeps an earlier kind from satisfying a later check.
        KindVisitor visitor;
        c.object->acceptVisitor(visitor);
        EXPECT_EQ(visitor.kind, c.kind);
        // The visitor was handed a CCArray or CCSet pointer, while c.object is a CCObject pointer.
        // As untyped addresses they match only if the CCObject part sits at the start of the
        // object.
        EXPECT_EQ(visitor.seen, static_cast<const void*>(c.object));
    }
}

TEST(RefPtr, RetainsOnCopyAndReleasesOnDestruction) {
    int destroyed = 0;
    Tracked* t = new Tracked(&destroyed);
    {
        // Constructing from a raw pointer retains: 1 from new plus 1 from a makes 2. The reference
        // from new still belongs to the test.
        engine::RefPtr<Tracked> a(t);
        EXPECT_EQ(t->retainCount(), 2u);
        engine::RefPtr<Tracked> b = a;
        EXPECT_EQ(t->retainCount(), 3u);
        // A move hands over b's reference, so the count stays at 3 and b ends up empty.
        engine::RefPtr<Tracked> c = std::move(b);
        EXPECT_EQ(t->retainCount(), 3u);
        EXPECT_FALSE(b);
        EXPECT_TRUE(c == a);
        // Converting to a RefPtr of the base class retains like a plain copy, giving 4. After
        // c.reset() the remaining 3 belong to the test, a and base.
        engine::RefPtr<CCObject> base = a;
        EXPECT_EQ(t->retainCount(), 4u);
        c.reset();
        EXPECT_EQ(t->retainCount(), 3u);
    }
    EXPECT_EQ(t->retainCount(), 1u);
    {
        // Adopting passes the test's last reference to owner, so the count stays 1 and the end of
        // the block destroys the object.
        engine::RefPtr<Tracked> owner = engine::RefPtr<Tracked>::adopt(t);
        EXPECT_EQ(t->retainCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(CCMacros, SafeReleaseNullReleasesOnceAndClears) {
    int destroyed = 0;
    Tracked* t = new Tracked(&destroyed);
    CC_SAFE_RETAIN(t);
    // The count goes from 2 back to 1 and t keeps its address, which the next macro needs.
    CC_SAFE_RELEASE(t);
    EXPECT_EQ(destroyed, 0);
    CC_SAFE_RELEASE_NULL(t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(destroyed, 1);
    CC_SAFE_RELEASE_NULL(t);  // null: nothing
    CC_SAFE_RETAIN(t);
    int* block = new int[4];
    CC_SAFE_DELETE_ARRAY(block);
    EXPECT_EQ(block, nullptr);
    Tracked* plain = new Tracked(&destroyed);
    CC_SAFE_DELETE(plain);
    EXPECT_EQ(plain, nullptr);
    // One destruction came from the last release and one from the plain delete.
    EXPECT_EQ(destroyed, 2);
}

namespace {
class Receiver : public CCObject {
public:
    float tick = 0;
    int calls = 0;
    CCObject* sender = nullptr;
    void onTick(float dt) { tick = dt; }
    void onCall() { ++calls; }
    void onMenu(CCObject* s) { sender = s; }
};
}  // namespace

TEST(CCSelectors, MacrosConvertMemberFunctionsOfSubclasses) {
    // This object lives on the stack, so its count must not reach zero: the last release would
    // delete it.
    Receiver r;
    CCObject* target = &r;
    // The handler types are called on a CCObject pointer although the functions belong to
    // Receiver. That is valid only while the target really is a Receiver, as it is here.
    engine::SEL_SCHEDULE schedule = schedule_selector(Receiver::onTick);
    engine::SEL_CallFunc call = callfunc_selector(Receiver::onCall);
    engine::SEL_MenuHandler menu = menu_selector(Receiver::onMenu);
    (target->*schedule)(0.25f);
    (target->*call)();
    (target->*menu)(target);
    EXPECT_FLOAT_EQ(r.tick, 0.25f);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.sender, target);
}
