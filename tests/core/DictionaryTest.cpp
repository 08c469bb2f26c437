/*
 * Tests a dictionary that keeps its entries in insertion order and accepts text or integer keys.
 * The fixture supplies an empty dictionary and four tracked objects, each holding one reference of
 * its own, so retain counts show exactly what the dictionary holds. The tests go from lookup and
 * replacement through key rules, removal and changes made during a walk to misuse, deep copies and
 * a larger load. Key arrays, strings and boxes created along the way belong to the autorelease
 * pool, which is drained after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"
#include "tests/core/TestObjects.h"
#include "tests/support/TestSupport.h"

using coretest::Copyable;
using coretest::Tracked;
using engine::CCArray;
using engine::CCDictElement;
using engine::CCDictionary;
using engine::CCInteger;
using engine::CCObject;
using engine::CCString;
using engine::RefPtr;
using enginetest::LogCapture;

namespace {

class DictionaryTest : public testing::Test {
protected:
    void SetUp() override {
        // adopt takes over the reference from new without adding one, so every object starts at a
        // retain count of 1.
        for (int i = 0; i < 4; ++i) objects.push_back(RefPtr<Tracked>::adopt(new Tracked(&destroyed, i)));
        dict = RefPtr<CCDictionary>::adopt(new CCDictionary());
    }
    void TearDown() override { enginetest::drainPool(); }

    // Returns a borrowed pointer; the fixture keeps the reference.
    CCObject* obj(int i) { return objects[static_cast<size_t>(i)].get(); }

    // Keys in walk order, text keys as they are, integer keys in decimal.
    static std::vector<std::string> keys(CCDictionary* d) {
        std::vector<std::string> out;
        CCDictElement* e = nullptr;
        CCDICT_FOREACH(d, e) {
            // The accessor is chosen by the dictionary's kind, not by the element's, so this
            // helper suits only dictionaries whose keys are all of one kind.
            out.push_back(d->getDictType() == CCDictionary::kCCDictInt ? std::to_string(e->getIntKey())
                                                                       : std::string(e->getStrKey()));
        }
        return out;
    }
    static std::vector<std::string> texts(CCArray* a) {
        std::vector<std::string> out;
        for (unsigned i = 0; i < a->count(); ++i) {
            CCObject* o = a->objectAtIndex(i);
            // Text keys come back as CCString and integer keys as CCInteger. An object of another
            // type would be left out, which shows up as a shorter list.
            if (auto* s = dynamic_cast<CCString*>(o)) out.push_back(s->m_sString);
            if (auto* n = dynamic_cast<CCInteger*>(o)) out.push_back(std::to_string(n->getValue()));
        }
        return out;
    }

    // Declared before the objects because members are destroyed in reverse order: the tracked
    // objects still write to this counter when they die.
    int destroyed = 0;
    std::vector<RefPtr<Tracked>> objects;
    RefPtr<CCDictionary> dict;
};

using Keys = std::vector<std::string>;

}  // namespace

TEST_F(DictionaryTest, AFreshDictionaryFindsNothing) {
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictUnknown);
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    EXPECT_EQ(dict->objectForKey(""), nullptr);
    EXPECT_EQ(dict->objectForKey(0), nullptr);
    EXPECT_EQ(dict->objectForKey(42), nullptr);
    // With no entries the result is null, not an empty array, so callers must check before using
    // it.
    EXPECT_EQ(dict->allKeys(), nullptr);
    EXPECT_EQ(dict->allKeysForObject(obj(0)), nullptr);
    dict->removeObjectForKey("a");
    dict->removeObjectForKey(1);
    // Lookups and removals do not settle the kind; it stays unknown until a key is set.
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictUnknown);
    EXPECT_EQ(keys(dict.get()), Keys{});
}

TEST_F(DictionaryTest, ReplacingAValueMovesItsKeyToTheEnd) {
    dict->setObject(obj(0), "a");
    dict->setObject(obj(1), "b");
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictStr);
    // One reference is the fixture's and one the dictionary's.
    EXPECT_EQ(obj(0)->retainCount(), 2u);
    // A replacement drops the old entry and appends a new one, so "a" moves behind "b".
    dict->setObject(obj(2), "a");
    EXPECT_EQ(keys(dict.get()), (Keys{"b", "a"}));
    EXPECT_EQ(obj(0)->retainCount(), 1u);
    EXPECT_EQ(obj(2)->retainCount(), 2u);
    EXPECT_EQ(dict->objectForKey("a"), obj(2));
    // The same object again changes nothing and takes no further reference.
    dict->setObject(obj(2), "a");
    EXPECT_EQ(keys(dict.get()), (Keys{"b", "a"}));
    EXPECT_EQ(obj(2)->retainCount(), 2u);
    EXPECT_EQ(dict->count(), 2u);
}

// The dictionary may hold the only reference to the old value: it dies at the replacement.
TEST_F(DictionaryTest, ReplacingTheOnlyReferenceDestroysTheOldValue) {
    int gone = 0;
    Tracked* only = new Tracked(&gone);
    dict->setObject(only, 5);
    // From here the dictionary holds the only reference.
    only->release();
    dict->setObject(obj(0), 5);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(dict->objectForKey(5), obj(0));
}

TEST_F(DictionaryTest, IntegerKeysIncludingZero) {
    // The low 32 bits of this key are 5, so a table that cut keys to 32 bits would wrongly find it
    // under 5. The test needs a 64-bit intptr_t.
    const intptr_t big = static_cast<intptr_t>(0x100000005LL);
    dict->setObject(obj(0), 0);
    dict->setObject(obj(1), -3);
    dict->setObject(obj(2), big);
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictInt);
    EXPECT_EQ(dict->objectForKey(0), obj(0));
    EXPECT_EQ(dict->objectForKey(-3), obj(1));
    EXPECT_EQ(dict->objectForKey(big), obj(2));
    EXPECT_EQ(dict->objectForKey(5), nullptr);
    // allKeys gives the low 32 bits of each key.
    EXPECT_EQ(texts(dict->allKeys()), (Keys{"0", "-3", "5"}));
    // Zero is an ordinary key that can be found and removed, not a marker for "no key".
    dict->removeObjectForKey(0);
    EXPECT_EQ(dict->objectForKey(0), nullptr);
    EXPECT_EQ(obj(0)->retainCount(), 1u);
    EXPECT_EQ(dict->count(), 2u);
}

// Keys are (kind, value): the other kind finds nothing, and nothing asserts.
TEST_F(DictionaryTest, ALookupOfTheOtherKindFindsNothing) {
    dict->setObject(obj(0), "5");
    // The empty text is a valid key too, and is distinct from integer 0.
    dict->setObject(obj(1), "");
    EXPECT_EQ(dict->objectForKey(5), nullptr);
    EXPECT_EQ(dict->objectForKey(0), nullptr);
    EXPECT_EQ(dict->objectForKey(""), obj(1));
    dict->removeObjectForKey(5);
    EXPECT_EQ(dict->count(), 2u);

    RefPtr<CCDictionary> byInt = RefPtr<CCDictionary>::adopt(new CCDictionary());
    byInt->setObject(obj(2), 5);
    EXPECT_EQ(byInt->objectForKey("5"), nullptr);
    // The kind is not enforced: a text key still lands in the same table.
    byInt->setObject(obj(3), "t");
    // The first key set decides the kind, and later keys of the other kind do not change it. The
    // kind therefore does not prove that every key is of that kind.
    EXPECT_EQ(byInt->getDictType(), CCDictionary::kCCDictInt);
    EXPECT_EQ(byInt->objectForKey("t"), obj(3));
    EXPECT_EQ(byInt->objectForKey(5), obj(2));
    // Nor the other way round: an integer key leaves a text-keyed dictionary text-keyed.
    dict->setObject(obj(2), 7);
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictStr);
    EXPECT_EQ(dict->objectForKey(7), obj(2));
    EXPECT_EQ(dict->objectForKey("5"), obj(0));
}

TEST_F(DictionaryTest, TextKeysAreStoredUnderTheirLast256Bytes) {
    std::string key300;
    for (int i = 0; i < 300; ++i) key300 += static_cast<char>('a' + i % 26);
    // 300 - 256 = 44, so the stored text starts at offset 44. It begins with 's' while exactly256
    // begins with 'a', which keeps the two entries apart.
    const std::string last256 = key300.substr(44);
    const std::string exactly256 = key300.substr(0, 256);
    dict->setObject(obj(0), key300);
    dict->setObject(obj(1), exactly256);
    // Only storing shortens a key. A lookup compares the full 300 bytes and misses, even though
    // the entry was set with this same string.
    EXPECT_EQ(dict->objectForKey(key300), nullptr);
    EXPECT_EQ(dict->objectForKey(last256), obj(0));
    EXPECT_EQ(dict->objectForKey(exactly256), obj(1));
    EXPECT_EQ(keys(dict.get()), (Keys{last256, exactly256}));
    // Only the stored text reaches it again.
    dict->removeObjectForKey(key300);
    EXPECT_EQ(dict->count(), 2u);
    // Setting shortens the key again and so reaches the existing entry: the value is replaced and
    // the count stays at 2.
    dict->setObject(obj(2), key300);
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->objectForKey(last256), obj(2));
    dict->removeObjectForKey(last256);
    EXPECT_EQ(dict->count(), 1u);
}

TEST_F(DictionaryTest, ATextKeyEndsAtItsFirstZeroByte) {
    // The explicit length carries the zero byte and what follows it into the std::string; without
    // it the string would already end at "ab".
    dict->setObject(obj(0), std::string("ab\0cd", 5));
    EXPECT_EQ(dict->objectForKey("ab"), obj(0));
    // Unlike the 256-byte limit, the cut at the zero byte applies to lookups as well.
    EXPECT_EQ(dict->objectForKey(std::string("ab\0xy", 5)), obj(0));
    EXPECT_EQ(keys(dict.get()), Keys{"ab"});
}

// A stored string comes back as the same object. A value of another type and an absent key both
// give an empty autoreleased string, so callers need no null check but cannot tell these cases
// from a stored empty text.
TEST_F(DictionaryTest, ValueForKeyGivesAStringObjectAlways) {
    CCString* text = CCString::create("v");
    dict->setObject(text, "text");
    dict->setObject(CCInteger::create(3), "number");
    EXPECT_EQ(dict->valueForKey("text"), text);
    const struct {
        const char* key;
    } emptyCases[] = {{"number"}, {"absent"}};
    for (const auto& c : emptyCases) {
        const CCString* value = dict->valueForKey(c.key);
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(value->length(), 0u) << c.key;
        EXPECT_EQ(value->autoreleaseCount(), 1u) << c.key;
    }
    EXPECT_EQ(CCDictionary::create()->valueForKey("x")->length(), 0u);
}

TEST_F(DictionaryTest, AllKeysForObject) {
    dict->setObject(obj(0), "a");
    dict->setObject(obj(1), "b");
    dict->setObject(obj(0), "c");
    CCArray* none = dict->allKeysForObject(obj(2));
    // When the dictionary has entries but none match, the result is an empty array; null is
    // returned only for an empty dictionary.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0u);
    // The object is stored under two keys, and both come back in walk order.
    EXPECT_EQ(texts(dict->allKeysForObject(obj(0))), (Keys{"a", "c"}));
    CCArray* all = dict->allKeys();
    EXPECT_EQ(texts(all), (Keys{"a", "b", "c"}));
    EXPECT_EQ(all->capacity(), 3u);
    EXPECT_EQ(all->autoreleaseCount(), 1u);
    // Each key object is held by the array alone.
    EXPECT_EQ(all->objectAtIndex(0)->retainCount(), 1u);
}

TEST_F(DictionaryTest, RemovalsReleaseAndKeepTheKind) {
    dict->setObject(obj(0), "a");
    dict->setObject(obj(1), "b");
    dict->setObject(obj(2), "c");
    dict->setObject(obj(3), "d");
    // The trailing nullptr ends the argument list. "zz" is not in the dictionary and must be
    // skipped without stopping the removal of "c" after it.
    CCArray* doomed = CCArray::create(CCString::create("a"), CCString::create("zz"), CCString::create("c"), nullptr);
    dict->removeObjectsForKeys(doomed);
    EXPECT_EQ(keys(dict.get()), (Keys{"b", "d"}));
    EXPECT_EQ(obj(0)->retainCount(), 1u);
    EXPECT_EQ(obj(2)->retainCount(), 1u);
    dict->removeObjectForElement(nullptr);
    EXPECT_EQ(dict->count(), 2u);
    dict->removeAllObjects();
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(obj(1)->retainCount(), 1u);
    EXPECT_EQ(obj(3)->retainCount(), 1u);
    // Emptying the dictionary does not reset its kind to unknown.
    EXPECT_EQ(dict->getDictType(), CCDictionary::kCCDictStr);
    EXPECT_EQ(dict->allKeys(), nullptr);
}

TEST_F(DictionaryTest, DestructionReleasesEveryValue) {
    int gone = 0;
    CCDictionary* d = new CCDictionary();
    for (int i = 0; i < 3; ++i) {
        Tracked* t = new Tracked(&gone);
        d->setObject(t, i);
        t->release();
    }
    d->setObject(obj(0), 3);
    d->release();
    // The three objects owned only by the dictionary die, while obj(0) merely drops back to the
    // fixture's reference.
    EXPECT_EQ(gone, 3);
    EXPECT_EQ(obj(0)->retainCount(), 1u);
}

// A value's destructor may change the dictionary that is releasing it.
TEST_F(DictionaryTest, AValueDestructorMayChangeTheDictionary) {
    int gone = 0;
    CCDictionary* d = new CCDictionary();
    Tracked* first = new Tracked(&gone);
    Tracked* second = new Tracked(&gone);
    // This runs while removeAllObjects is releasing values, so the nested removal meets a
    // dictionary in the middle of being cleared. The lambda holds a plain pointer, so d must
    // outlive first.
    first->onDestroy = [d](Tracked*) { d->removeObjectForKey("second"); };
    d->setObject(first, "first");
    d->setObject(second, "second");
    // Both creation references are dropped so that the clear below really destroys the values and
    // triggers the callback.
    first->release();
    second->release();
    d->removeAllObjects();
    // Exactly 2 means that second was neither leaked nor released by both the callback and the
    // clear.
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(d->count(), 0u);
    d->release();
}

TEST_F(DictionaryTest, ForeachLetsTheBodyRemoveElements) {
    const struct {
        const char* name;
        // Called for each visited key; may change the dictionary.
        void (*body)(CCDictionary* d, CCDictElement* e);
        // The expected keys in the order the body sees them, then the keys that remain afterwards
        // in walk order.
        Keys visited;
        Keys left;
    } cases[] = {
        {"read only", [](CCDictionary*, CCDictElement*) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"remove current by key", [](CCDictionary* d, CCDictElement* e) { d->removeObjectForKey(e->getStrKey()); },
         {"a", "b", "c"}, {}},
        {"remove current element", [](CCDictionary* d, CCDictElement* e) { d->removeObjectForElement(e); },
         {"a", "b", "c"}, {}},
        {"remove a later one",
         [](CCDictionary* d, CCDictElement* e) {
             // The walk must settle its next element after the body has run. One noted beforehand
             // would be "b", which is gone by then; the expected visits are "a" and "c".
             if (std::string(e->getStrKey()) == "a") d->removeObjectForKey("b");
         },
         {"a", "c"}, {"a", "c"}},
        {"remove all", [](CCDictionary* d, CCDictElement*) { d->removeAllObjects(); }, {"a"}, {}},
        {"replace moves to the end",
         [](CCDictionary* d, CCDictElement* e) {
             // On the first visit "a" takes the object of "b" and moves to the end, so the walk
             // reaches it again after "c". On that second visit the object is already the same, so
             // nothing moves and the walk ends. If setting the same object moved the key, this
             // loop would not finish.
             if (std::string(e->getStrKey()) == "a") d->setObject(d->objectForKey("b"), "a");
         },
         {"a", "b", "c", "a"}, {"b", "c", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<CCDictionary> d = RefPtr<CCDictionary>::adopt(new CCDictionary());
        d->setObject(obj(0), "a");
        d->setObject(obj(1), "b");
        d->setObject(obj(2), "c");
        Keys visited;
        CCDictElement* e = nullptr;
        CCDICT_FOREACH(d.get(), e) {
            visited.push_back(e->getStrKey());
            c.body(d.get(), e);
            // The element stays readable after its removal, until the walk moves on.
            EXPECT_EQ(std::string(e->getStrKey()), visited.back());
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(keys(d.get()), c.left);
        // The fixture holds three references and each remaining entry adds one. After the
        // replacement case this is 1 + 3 + 2 = 6, since "a" and "b" share one object.
        EXPECT_EQ(obj(0)->retainCount() + obj(1)->retainCount() + obj(2)->retainCount(), 3u + d->count());
    }

    CCDictionary* none = nullptr;
    int steps = 0;
    CCDictElement* e = nullptr;
    // Walking a null dictionary is allowed and runs the body zero times.
    CCDICT_FOREACH(none, e) { ++steps; }
    EXPECT_EQ(steps, 0);
}

TEST_F(DictionaryTest, MisuseIsRefusedAndChangesNothing) {
    RefPtr<CCDictionary> other = RefPtr<CCDictionary>::adopt(new CCDictionary());
    other->setObject(obj(1), "a");
    dict->setObject(obj(0), "a");
    CCDictElement* foreign = nullptr;
    // Breaking at the first step leaves foreign pointing at the only element of other, which stays
    // valid because other is not changed afterwards.
    CCDICT_FOREACH(other.get(), foreign) { break; }
    const struct {
        const char* name;
        std::function<void()> misuse;
        const char* line;
    } cases[] = {
        {"null text-keyed object", [&] { dict->setObject(nullptr, "b"); }, "null object"},
        {"null integer-keyed object", [&] { dict->setObject(nullptr, 1); }, "null object"},
        {"element of another dictionary", [&] { dict->removeObjectForElement(foreign); },
         "element not in this dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every case, because two cases expect the same "null object" text and each must
        // find its own line in the log.
        engine::resetRefusalOnceFlags();
        LogCapture capture;
        c.misuse();
        EXPECT_EQ(keys(dict.get()), Keys{"a"});
        EXPECT_EQ(dict->objectForKey("a"), obj(0));
        EXPECT_EQ(other->objectForKey("a"), obj(1));
        EXPECT_EQ(capture.count(std::string("refused: ") + c.line), 1u);
    }
}

TEST_F(DictionaryTest, CopiesHoldCopiedValuesInTheSameOrder) {
    RefPtr<CCDictionary> source = RefPtr<CCDictionary>::adopt(new CCDictionary());
    // The keys are deliberately unsorted, so a copy that sorted or reversed them would fail the
    // order check.
    const intptr_t order[] = {30, 0, -2, 7};
    for (intptr_t key : order) {
        Copyable* value = new Copyable(static_cast<int>(key) * 10);
        source->setObject(value, key);
        value->release();
    }
    // copy() hands the caller a reference, which adopt takes over. createWithDictionary further
    // down returns an autoreleased object instead, so that one must not be released here.
    RefPtr<CCDictionary> copy = RefPtr<CCDictionary>::adopt(static_cast<CCDictionary*>(source->copy()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(copy->getDictType(), CCDictionary::kCCDictInt);
    EXPECT_EQ(keys(copy.get()), (Keys{"30", "0", "-2", "7"}));
    for (intptr_t key : order) {
        auto* original = static_cast<Copyable*>(source->objectForKey(key));
        auto* copied = static_cast<Copyable*>(copy->objectForKey(key));
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->value(), original->value());
        // The copied value is held by the new dictionary alone, so no creation reference was left
        // behind.
        EXPECT_EQ(copied->retainCount(), 1u);
    }

    CCDictionary* viaCreate = CCDictionary::createWithDictionary(source.get());
    ASSERT_NE(viaCreate, nullptr);
    EXPECT_EQ(viaCreate->autoreleaseCount(), 1u);
    EXPECT_EQ(viaCreate->count(), 4u);

    RefPtr<CCDictionary> emptied = RefPtr<CCDictionary>::adopt(new CCDictionary());
    emptied->setObject(obj(0), "a");
    emptied->removeAllObjects();
    RefPtr<CCDictionary> emptyCopy = RefPtr<CCDictionary>::adopt(static_cast<CCDictionary*>(emptied->copy()));
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_EQ(emptyCopy->count(), 0u);
    // The source was text-keyed before it was emptied, but its copy starts as unknown: the kind is
    // not carried over when there are no entries.
    EXPECT_EQ(emptyCopy->getDictType(), CCDictionary::kCCDictUnknown);
}

// The base class cannot be copied; a deep copy meeting one is refused whole, without
// leaking the copies already made.
TEST_F(DictionaryTest, DeepCopyOfAnUncopyableValueIsRefused) {
    engine::resetRefusalOnceFlags();
    Copyable* c = new Copyable(1);
    // Set before "plain", so a walk in order has already copied this value when it meets the one
    // that cannot be copied.
    dict->setObject(c, "copyable");
    c->release();
    dict->setObject(obj(0), "plain");
    const int64_t live = CCObject::liveObjectCount();
    LogCapture capture;
    EXPECT_EQ(dict->copy(), nullptr);
    EXPECT_EQ(CCDictionary::createWithDictionary(dict.get()), nullptr);
    // The pool is not drained before this check, so partial copies must have been released
    // outright; any left waiting in the pool would still count as live.
    EXPECT_EQ(CCObject::liveObjectCount(), live);
    // Two calls were refused but one line is expected, as a repeated refusal is not logged again
    // until the flags are reset.
    EXPECT_EQ(capture.count("refused: element cannot be copied"), 1u);
    EXPECT_EQ(keys(dict.get()), (Keys{"copyable", "plain"}));
    EXPECT_EQ(obj(0)->retainCount(), 2u);
}

TEST_F(DictionaryTest, ManyKeysOfBothKinds) {
    RefPtr<CCDictionary> byText = RefPtr<CCDictionary>::adopt(new CCDictionary());
    RefPtr<CCDictionary> byInt = RefPtr<CCDictionary>::adopt(new CCDictionary());
    for (int i = 0; i < 2000; ++i) {
        byText->setObject(obj(i % 4), std::to_string(100000 + i));
        // Multiples of 4096 all have twelve zero low bits, so a table that picked buckets from the
        // low bits alone would crowd these keys together.
        byInt->setObject(obj(i % 4), static_cast<intptr_t>(i) * 4096);
    }
    for (int i = 0; i < 2000; i += 2) {
        byText->removeObjectForKey(std::to_string(100000 + i));
        byInt->removeObjectForKey(static_cast<intptr_t>(i) * 4096);
    }
    EXPECT_EQ(byText->count(), 1000u);
    EXPECT_EQ(byInt->count(), 1000u);
    for (int i = 0; i < 2000; ++i) {
        // Even keys were removed. For odd i, i % 4 is 1 or 3, so the survivors map to obj(1) or
        // obj(3).
        CCObject* expected = i % 2 == 0 ? nullptr : obj(i % 4);
        ASSERT_EQ(byText->objectForKey(std::to_string(100000 + i)), expected) << i;
        ASSERT_EQ(byInt->objectForKey(static_cast<intptr_t>(i) * 4096), expected) << i;
    }
    CCDictElement* e = nullptr;
    // Insertion order must survive both growth and the removal of every second key: the walk gives
    // 4096, 12288, 20480 and so on.
    int expectedKey = 1;
    CCDICT_FOREACH(byInt.get(), e) {
        ASSERT_EQ(e->getIntKey(), static_cast<intptr_t>(expectedKey) * 4096);
        expectedKey += 2;
    }
}
