/*
 * Drives the notification centre through its public calls and compares what reached the observers
 * with an expected list. All listeners of a test write into the fixture's one log, so it shows the
 * order of calls across targets as well as the object handed to each callback. The fixture purges
 * the shared centre before and after a test, so that registrations do not carry over, and compares
 * the live object count at both ends to find a missing release. Hooks run inside a callback, which
 * lets a test add, remove, purge or post while a post is under way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/TestSupport.h"

using engine::CCNotificationCenter;
using engine::CCNotificationObserver;
using engine::CCObject;
using engine::RefPtr;

namespace {

// The object is held as a plain address and compared as one, so an entry takes no reference and
// does not disturb the live object count.
struct Received {
    std::string who;
    CCObject* object;
    bool operator==(const Received& o) const { return who == o.who && object == o.object; }
};

// An observer target with two callbacks; each records itself and may run a hook.
class Listener : public CCObject {
public:
    // The log is borrowed and has to stay alive while callbacks can arrive. The name becomes the
    // prefix of an entry: listener "x" logs "x.1" from first and "x.2" from second.
    Listener(std::vector<Received>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void first(CCObject* object) { hit("1", object); }
    void second(CCObject* object) { hit("2", object); }
    std::function<void()> hook;

private:
    // Records before running the hook, so a post made by the hook logs its entries after the one
    // that caused it.
    void hit(const char* which, CCObject* object) {
        log_->push_back({name_ + "." + which, object});
        if (hook) hook();
    }
    std::vector<Received>* log_;
    std::string name_;
};

const engine::SEL_CallFuncO kFirst = callfuncO_selector(Listener::first);
const engine::SEL_CallFuncO kSecond = callfuncO_selector(Listener::second);

// Lives in the namespace of Received so that gtest finds it by argument-dependent lookup when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Received& r) {
    return os << r.who << "(" << static_cast<const void*>(r.object) << ")";
}

class NotificationCenterTest : public testing::Test {
protected:
    void SetUp() override {
        // The old centre goes and the pool is drained before the count is taken, so leftovers of
        // an earlier test do not shift the baseline.
        CCNotificationCenter::purgeNotificationCenter();
        enginetest::ensurePool();
        enginetest::drainPool();
        liveAtStart = CCObject::liveObjectCount();
        centre = CCNotificationCenter::sharedNotificationCenter();
    }
    void TearDown() override {
        // The centre goes first, while the listeners registered with it still exist. The count can
        // match only after the fixture's references and the pool's are gone too.
        CCNotificationCenter::purgeNotificationCenter();
        listeners.clear();
        enginetest::drainPool();
        EXPECT_EQ(CCObject::liveObjectCount(), liveAtStart);
    }
    // The fixture owns the listener; the returned pointer is borrowed and good until TearDown. It
    // stays valid when the vector grows, because the elements move but the listeners do not.
    Listener* listener(const std::string& name) {
        listeners.push_back(RefPtr<Listener>::adopt(new Listener(&log, name)));
        return listeners.back().get();
    }

    int64_t liveAtStart = 0;
    // Set once in SetUp and not updated by a purge, so a test that purges must ask for the shared
    // centre again.
    CCNotificationCenter* centre = nullptr;
    std::vector<Received> log;
    std::vector<RefPtr<Listener>> listeners;
    // Both objects are built with the fixture, before SetUp counts, and die after TearDown counts,
    // so they weigh equally on both sides.
    RefPtr<CCObject> objA = RefPtr<CCObject>::adopt(new CCObject());
    RefPtr<CCObject> objB = RefPtr<CCObject>::adopt(new CCObject());
};

using Log = std::vector<Received>;

}  // namespace

// Target and name alone decide what is a duplicate: the second call brings another callback and
// another object, and is still dropped.
TEST_F(NotificationCenterTest, ADuplicateRegistrationIsIgnored) {
    Listener* l = listener("l");
    centre->addObserver(l, kFirst, "n", objA.get());
    centre->addObserver(l, kSecond, "n", nullptr);
    EXPECT_EQ(centre->getObservers()->count(), 1u);
    centre->postNotification("n");
    EXPECT_EQ(log, (Log{{"l.1", objA.get()}})) << "the first callback and object stay";
}

TEST_F(NotificationCenterTest, NamesAreSeparateAndCaseSensitive) {
    Listener* l = listener("l");
    centre->addObserver(l, kFirst, "open", nullptr);
    centre->addObserver(l, kSecond, "close", nullptr);
    centre->postNotification("open");
    centre->postNotification("close");
    // Finds no observer, which is why three posts leave two entries.
    centre->postNotification("Open");
    EXPECT_EQ(log, (Log{{"l.1", nullptr}, {"l.2", nullptr}}));

    log.clear();
    // Removal goes by target and name, so the same listener stays registered for "close".
    centre->removeObserver(l, "open");
    centre->postNotification("open");
    centre->postNotification("close");
    EXPECT_EQ(log, (Log{{"l.2", nullptr}}));
}

// An object given at registration filters the posts and is also what the callback receives: with A
// registered, posting null delivers A and posting B delivers nothing. A null registration accepts
// any object and passes on whatever was posted.
TEST_F(NotificationCenterTest, FilterObjectRules) {
    struct Case {
        const char* name;
        bool registeredWithA;
        CCObject* posted;
        bool called;
        CCObject* received;
    };
    CCObject* a = objA.get();
    CCObject* b = objB.get();
    const Case cases[] = {
        {"A registered, A posted", true, a, true, a},
        {"A registered, null posted", true, nullptr, true, a},
        {"A registered, B posted", true, b, false, nullptr},
        {"null registered, B posted", false, b, true, b},
        {"null registered, null posted", false, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Listener* l = listener("l");
        centre->addObserver(l, kFirst, "n", c.registeredWithA ? a : nullptr);
        centre->postNotification("n", c.posted);
        if (c.called) {
            EXPECT_EQ(log, (Log{{"l.1", c.received}}));
        } else {
            EXPECT_TRUE(log.empty());
        }
        // Without this, the listener of this row could answer the next row's post and add a second
        // "l.1".
        centre->removeAllObservers(l);
    }
}

TEST_F(NotificationCenterTest, CallbacksRunInRegistrationOrder) {
    const char* order[] = {"c", "a", "d", "b"};
    for (const char* name : order) centre->addObserver(listener(name), kFirst, "n", nullptr);
    centre->postNotification("n", objA.get());
    EXPECT_EQ(log, (Log{{"c.1", objA.get()}, {"a.1", objA.get()}, {"d.1", objA.get()}, {"b.1", objA.get()}}));
}

TEST_F(NotificationCenterTest, AnObserverAddedDuringAPostWaitsForTheNext) {
    Listener* first = listener("first");
    Listener* late = listener("late");
    centre->addObserver(first, kFirst, "n", nullptr);
    // The hook runs again in the second post, where the registration is a duplicate, so "late.1"
    // still appears once.
    first->hook = [&] { centre->addObserver(late, kFirst, "n", nullptr); };
    centre->postNotification("n");
    EXPECT_EQ(log, (Log{{"first.1", nullptr}}));
    log.clear();
    centre->postNotification("n");
    EXPECT_EQ(log, (Log{{"first.1", nullptr}, {"late.1", nullptr}}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversOfATarget) {
    Listener* x = listener("x");
    Listener* y = listener("y");
    Listener* z = listener("z");
    // The list becomes y, three entries of x, then z, so the removal has to take entries from the
    // middle and keep the order of the rest.
    centre->addObserver(y, kFirst, "one", nullptr);
    for (const char* name : {"one", "two", "three"}) centre->addObserver(x, kFirst, name, nullptr);
    centre->addObserver(z, kFirst, "one", nullptr);
    EXPECT_EQ(centre->removeAllObservers(x), 3);
    EXPECT_EQ(centre->removeAllObservers(x), 0);
    ASSERT_EQ(centre->getObservers()->count(), 2u);
    centre->postNotification("one");
    EXPECT_EQ(log, (Log{{"y.1", nullptr}, {"z.1", nullptr}}));
}

// A screen that switches panels inside a post: the first callback removes the second
// observer and destroys its target.  The post must not touch it (ASan reports any use).
TEST_F(NotificationCenterTest, ARemovedObserverIsNotCalledByTheRunningPost) {
    Listener* first = listener("first");
    // Kept out of the fixture's list, so that the release in the hook can end its life during the
    // post.
    Listener* doomed = new Listener(&log, "doomed");
    Listener* last = listener("last");
    centre->addObserver(first, kFirst, "switch", nullptr);
    centre->addObserver(doomed, kFirst, "switch", nullptr);
    centre->addObserver(last, kFirst, "switch", nullptr);
    first->hook = [&] {
        // Unregisters while the target still exists; the release comes after.
        centre->removeObserver(doomed, "switch");
        doomed->release();
    };
    centre->postNotification("switch");
    EXPECT_EQ(log, (Log{{"first.1", nullptr}, {"last.1", nullptr}}));
}

// A callback that purges the centre: the running post calls nobody else, and the next use
// gets a fresh, empty centre.
TEST_F(NotificationCenterTest, PurgeGivesAFreshCentreAndSilencesTheRunningPost) {
    Listener* first = listener("first");
    Listener* second = listener("second");
    centre->addObserver(first, kFirst, "n", nullptr);
    centre->addObserver(second, kFirst, "n", nullptr);
    // Runs while second is still waiting for its turn in the same post.
    first->hook = [] { CCNotificationCenter::purgeNotificationCenter(); };
    centre->postNotification("n");
    EXPECT_EQ(log, (Log{{"first.1", nullptr}}));

    CCNotificationCenter* fresh = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(fresh->getObservers()->count(), 0u);
    log.clear();
    fresh->postNotification("n");
    EXPECT_TRUE(log.empty());
    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter::purgeNotificationCenter();  // nothing to purge: nothing happens
}

TEST_F(NotificationCenterTest, ACallbackMayPostAgain) {
    Listener* outer = listener("outer");
    Listener* inner = listener("inner");
    centre->addObserver(outer, kFirst, "outer", nullptr);
    centre->addObserver(inner, kFirst, "inner", nullptr);
    // The inner post finishes inside the outer callback, and each callback gets the object of its
    // own post: A for outer, B for inner.
    outer->hook = [&] { centre->postNotification("inner", objB.get()); };
    centre->postNotification("outer", objA.get());
    EXPECT_EQ(log, (Log{{"outer.1", objA.get()}, {"inner.1", objB.get()}}));
}

TEST_F(NotificationCenterTest, ObserverRecord) {
    Listener* l = listener("l");
    RefPtr<CCNotificationObserver> o =
        RefPtr<CCNotificationObserver>::adopt(new CCNotificationObserver(l, kSecond, "name", objA.get()));
    EXPECT_EQ(o->getTarget(), l);
    EXPECT_EQ(o->getSelector(), kSecond);
    EXPECT_STREQ(o->getName(), "name");
    EXPECT_EQ(o->getObject(), objA.get());
    EXPECT_EQ(o->getHandler(), 0);
    o->setHandler(7);
    EXPECT_EQ(o->getHandler(), 7);
    // B is passed on although the record was made with A: the object filter seen in centre posts
    // does not apply to a direct call.
    o->performSelector(objB.get());
    EXPECT_EQ(log, (Log{{"l.2", objB.get()}}));

    RefPtr<CCNotificationObserver> noTarget =
        RefPtr<CCNotificationObserver>::adopt(new CCNotificationObserver(nullptr, kSecond, "name", nullptr));
    // A null target makes the call do nothing, so the log keeps its one entry.
    noTarget->performSelector(objB.get());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NotificationCenterTest, UnknownNamesAndNullNames) {
    Listener* l = listener("l");
    enginetest::LogCapture capture;
    // Clears the once flags, so a refusal reported by an earlier test is counted again here.
    engine::resetRefusalOnceFlags();
    centre->addObserver(l, kFirst, nullptr, nullptr);
    EXPECT_EQ(centre->getObservers()->count(), 0u);
    centre->postNotification(nullptr);
    centre->postNotification("nobody");
    centre->removeObserver(l, "nobody");
    centre->removeObserver(l, nullptr);
    EXPECT_TRUE(log.empty());
    // Three of the five calls pass a null name but two refusals are logged, so at least one null
    // name is ignored silently.
    EXPECT_EQ(capture.count("refused: "), 2u);
}
