// The input-method dispatcher: attach and detach rules, text delivery and keyboard events.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text_input/CCIMEDispatcher.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Drives the shared input-method dispatcher with recording delegates that append "name.event"
// strings to a journal owned by the test. Comparing the whole journal checks the order of
// callbacks and also that no others came. Delegates are registered on construction and
// unregistered on destruction, so a test makes them as locals and seldom calls addDelegate itself.
// The dispatcher outlives the tests, and the delegates' destruction is what leaves it without a
// holder or registrations for the next one. The permission flags steer the answers to attach and
// detach, and a hook can change the set of delegates in the middle of an event.
class RecDelegate : public CCIMEDelegate {
public:
    RecDelegate(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    bool canAttach = true;
    bool canDetach = true;
    std::string text;
    // Runs inside keyboardWillShow, after the event is journalled, so changes it makes to the
    // delegates happen while the dispatch is still under way.
    std::function<void()> onWillShow;

    bool canAttachWithIME() override { return canAttach; }
    bool canDetachWithIME() override { return canDetach; }
    void didAttachWithIME() override { log("attached"); }
    void didDetachWithIME() override { log("detached"); }
    // Takes exactly length bytes and looks for no terminator, because a caller may pass a buffer
    // that goes on past the length.
    void insertText(const char* bytes, int length) override {
        text.append(bytes, static_cast<size_t>(length));
        log("insert:" + std::string(bytes, static_cast<size_t>(length)));
    }
    void deleteBackward() override { log("delete"); }
    const char* getContentText() override { return text.c_str(); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override {
        log("willShow");
        if (onWillShow) onWillShow();
    }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo&) override { log("didShow"); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override { log("willHide"); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { log("didHide"); }

private:
    void log(const std::string& event) { journal_->push_back(name_ + "." + event); }
    // Borrowed, not owned: tests declare the journal before the delegates so that it is destroyed
    // after them.
    Journal* journal_;
    std::string name_;
};

CCIMEDispatcher* dispatcher() { return CCIMEDispatcher::sharedDispatcher(); }

TEST(IMEDispatcherTest, KeyboardEventsReachTheNewestDelegateFirst) {
    Journal journal;
    RecDelegate a(&journal, "A");
    RecDelegate b(&journal, "B");
    CCIMEKeyboardNotificationInfo info;
    // B was constructed after A, so it is called first, for the show event and the hide event
    // alike.
    dispatcher()->dispatchKeyboardWillShow(info);
    dispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(journal, (Journal{"B.willShow", "A.willShow", "B.didHide", "A.didHide"}));
}

TEST(IMEDispatcherTest, AttachAndDetachRules) {
    struct Case {
        const char* name;
        bool aCanAttach, aCanDetach, bCanAttach;
        bool attachB;       // expected answer of B's attach after A holds
        Journal expected;   // journal of B's attach
    };
    const std::vector<Case> cases = {
        {"holder lets go", true, true, true, true, {"A.detached", "B.attached"}},
        {"holder refuses to detach", true, false, true, false, {}},
        {"newcomer refuses to attach", true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        RecDelegate a(&journal, "A");
        RecDelegate b(&journal, "B");
        a.canAttach = c.aCanAttach;
        a.canDetach = c.aCanDetach;
        b.canAttach = c.bCanAttach;
        // A must hold the keyboard before B tries. The journal is cleared afterwards, so the
        // expected list covers B's attempt alone.
        ASSERT_TRUE(a.attachWithIME());
        journal.clear();
        EXPECT_EQ(b.attachWithIME(), c.attachB);
        EXPECT_EQ(journal, c.expected);
        // A refusal from either side leaves A as the holder.
        EXPECT_EQ(dispatcher()->getHolder(), c.attachB ? static_cast<CCIMEDelegate*>(&b) : &a);
    }
}

TEST(IMEDispatcherTest, RefusalsWithoutAHolder) {
    Journal journal;
    RecDelegate a(&journal, "A");
    a.canAttach = false;
    EXPECT_FALSE(a.attachWithIME());
    EXPECT_EQ(dispatcher()->getHolder(), nullptr);
    // Detaching something that does not hold the keyboard.
    EXPECT_FALSE(a.detachWithIME());
    a.canAttach = true;
    ASSERT_TRUE(a.attachWithIME());
    a.canDetach = false;
    EXPECT_FALSE(a.detachWithIME());
    a.canDetach = true;
    EXPECT_TRUE(a.detachWithIME());
    // The two refusals above left no trace: the journal has just the one attach and the one detach
    // that succeeded.
    EXPECT_EQ(journal, (Journal{"A.attached", "A.detached"}));
    // Re-attaching the holder to itself asks it to detach first.
    ASSERT_TRUE(a.attachWithIME());
    journal.clear();
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_EQ(journal, (Journal{"A.detached", "A.attached"}));
    a.detachWithIME();
}

TEST(IMEDispatcherTest, TextGoesToTheHolderOnly) {
    Journal journal;
    RecDelegate a(&journal, "A");
    RecDelegate b(&journal, "B");
    // This text is dropped, not kept for a later holder; otherwise the content read below would be
    // "xhi" instead of "hi".
    dispatcher()->dispatchInsertText("x", 1);  // no holder
    ASSERT_TRUE(a.attachWithIME());
    journal.clear();
    const char bytes[] = {'h', 'i', '!', '?'};  // not terminated after the length
    dispatcher()->dispatchInsertText(bytes, 2);
    // Zero length, negative length and a null pointer must stop in the dispatcher. In insertText a
    // length of -3 would turn into a huge size_t.
    dispatcher()->dispatchInsertText("ignored", 0);
    dispatcher()->dispatchInsertText("ignored", -3);
    dispatcher()->dispatchInsertText(nullptr, 4);
    dispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(journal, (Journal{"A.insert:hi", "A.delete"}));
    EXPECT_STREQ(dispatcher()->getContentText(), "hi");
    a.detachWithIME();
    // Without a holder the content is an empty string, not null, so callers can read it without a
    // check.
    EXPECT_STREQ(dispatcher()->getContentText(), "");
}

TEST(IMEDispatcherTest, DestroyingTheHolderReleasesItWithoutDetach) {
    Journal journal;
    {
        RecDelegate a(&journal, "A");
        ASSERT_TRUE(a.attachWithIME());
    }
    EXPECT_EQ(journal, (Journal{"A.attached"}));
    EXPECT_EQ(dispatcher()->getHolder(), nullptr);
    // Destruction ends the registration as well as the hold, though no "detached" callback is
    // made.
    EXPECT_EQ(dispatcher()->delegateCount(), 0u);
    dispatcher()->dispatchInsertText("x", 1);  // nobody to reach, nothing to crash
}

TEST(IMEDispatcherTest, RegistrationIsUniqueAndNullIsIgnored) {
    Journal journal;
    RecDelegate a(&journal, "A");
    // The constructor has already registered A, so this is a duplicate and the count stays at 1.
    dispatcher()->addDelegate(&a);
    dispatcher()->addDelegate(nullptr);
    EXPECT_EQ(dispatcher()->delegateCount(), 1u);
    dispatcher()->removeDelegate(&a);
    // canAttach is still true, so the refusal comes from the missing registration and not from the
    // delegate's own answer.
    EXPECT_FALSE(a.attachWithIME());  // not registered
    dispatcher()->addDelegate(&a);
}

TEST(IMEDispatcherTest, DelegatesMadeOrDestroyedDuringAKeyboardEvent) {
    Journal journal;
    auto a = std::make_unique<RecDelegate>(&journal, "A");
    auto b = std::make_unique<RecDelegate>(&journal, "B");
    std::unique_ptr<RecDelegate> c;
    // B (newest, called first) destroys A and creates C.
    b->onWillShow = [&]() {
        // A is registered but not yet called when it dies. The dispatcher has to skip it instead
        // of calling through a dangling pointer.
        a.reset();
        c = std::make_unique<RecDelegate>(&journal, "C");
    };
    CCIMEKeyboardNotificationInfo info;
    dispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(journal, (Journal{"B.willShow"}));
    journal.clear();
    b->onWillShow = nullptr;
    dispatcher()->dispatchKeyboardWillShow(info);
    // C was made last, so it now comes before B; A is gone.
    EXPECT_EQ(journal, (Journal{"C.willShow", "B.willShow"}));
}

// The allocator may hand a destroyed delegate's memory to the next one (the sanitizer builds
// differ in whether it does): here the storage is reused on purpose.  C, made where A was,
// is a new registration and waits for the next event like any delegate made during one.
TEST(IMEDispatcherTest, ADelegateMadeWhereADestroyedOneWasWaitsForTheNextEvent) {
    Journal journal;
    alignas(RecDelegate) unsigned char storage[sizeof(RecDelegate)];
    RecDelegate* a = new (storage) RecDelegate(&journal, "A");
    RecDelegate* c = nullptr;
    RecDelegate b(&journal, "B");
    b.onWillShow = [&]() {
        // C gets the same address as A. A dispatcher that compared pointers alone would take C for
        // the A it still had to call, and would journal "C.willShow" in this event.
        a->~RecDelegate();
        c = new (storage) RecDelegate(&journal, "C");
    };
    CCIMEKeyboardNotificationInfo info;
    dispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(journal, (Journal{"B.willShow"}));
    journal.clear();
    b.onWillShow = nullptr;
    dispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(journal, (Journal{"C.willShow", "B.willShow"}));
    // Raw storage runs no destructor, so C must be ended by hand; otherwise its address would stay
    // registered after the storage is gone.
    c->~RecDelegate();
}

}  // namespace
