/*
 * Checks how CCSet owns its members: it holds one reference for each object and gives it back on
 * removal or destruction. Ownership is observed through retain counts and through Tracked, which
 * counts destructions.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/CCSet.h"
#include "engine/base/RefPtr.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Tracked;
using engine::CCObject;
using engine::CCSet;
using engine::RefPtr;

TEST(CCSet, AddingAPresentObjectOrRemovingAnAbsentOneChangesNothing) {
    RefPtr<Tracked> a = RefPtr<Tracked>::adopt(new Tracked());
    RefPtr<Tracked> b = RefPtr<Tracked>::adopt(new Tracked());
    RefPtr<CCSet> set = RefPtr<CCSet>::adopt(new CCSet());
    set->addObject(a.get());
    EXPECT_EQ(a->retainCount(), 2u);
    // A second retain here would never be given back, since one removal releases one reference,
    // and the object would leak.
    set->addObject(a.get());
    EXPECT_EQ(set->count(), 1u);
    EXPECT_EQ(a->retainCount(), 2u);
    set->removeObject(b.get());
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(set->count(), 1u);
    set->removeObject(a.get());
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(set->count(), 0u);
    EXPECT_EQ(set->anyObject(), nullptr);
}

TEST(CCSet, CopiesHoldTheirOwnReferencesAndDestructionReleasesEach) {
    int destroyed = 0;
    CCSet* set = new CCSet();
    std::set<CCObject*> added;
    for (int i = 0; i < 4; ++i) {
        Tracked* t = new Tracked(&destroyed);
        set->addObject(t);
        // The set now holds the only reference, so the raw pointers in added stay valid only while
        // some set contains the objects.
        t->release();
        added.insert(t);
    }
    CCSet* copy = set->copy();
    CCSet* mutableCopy = set->mutableCopy();
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_NE(copy->m_uID, set->m_uID);
    EXPECT_EQ(std::set<CCObject*>(copy->begin(), copy->end()), added);
    EXPECT_TRUE(mutableCopy->containsObject(*added.begin()));
    // The three references come from set, copy and mutableCopy: the copies share the members and
    // do not duplicate them. That is why nothing is destroyed until the third set goes.
    EXPECT_EQ((*added.begin())->retainCount(), 3u);
    set->release();
    copy->release();
    EXPECT_EQ(destroyed, 0);
    mutableCopy->release();
    EXPECT_EQ(destroyed, 4);
}

TEST(CCSet, ANullObjectIsRefused) {
    RefPtr<CCSet> set = RefPtr<CCSet>::adopt(new CCSet());
    set->addObject(nullptr);
    EXPECT_EQ(set->count(), 0u);
    EXPECT_FALSE(set->containsObject(nullptr));
}

TEST(CCSet, CreateIsAutoreleased) {
    CCSet* set = CCSet::create();
    EXPECT_EQ(set->autoreleaseCount(), 1u);
    EXPECT_EQ(set->retainCount(), 1u);
    enginetest::drainPool();
}
