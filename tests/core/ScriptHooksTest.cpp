/*
 * Checks the script hooks while no script engine is installed: the shared manager, the numbering
 * of handler entries and the settings a touch entry keeps. The entries come from create and are
 * autoreleased, so the tests do not release them; the fixture drains the pool after each test.
 */
#include <gtest/gtest.h>

#include "engine/base/CCScriptSupport.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class ScriptHooksTest : public testing::Test {
protected:
    void TearDown() override { enginetest::drainPool(); }
};

}  // namespace

TEST_F(ScriptHooksTest, TheManagerIsOneAndHasNoEngine) {
    CCScriptEngineManager* manager = CCScriptEngineManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CCScriptEngineManager::sharedManager(), manager);
    EXPECT_EQ(manager->getScriptEngine(), nullptr);
}

TEST_F(ScriptHooksTest, EntryIdsAreConsecutive) {
    // Both entry classes draw their ids from one sequence, so a touch entry made in between takes
    // the middle number. Only differences are compared, because the starting id depends on what
    // was created earlier.
    CCScriptHandlerEntry* first = CCScriptHandlerEntry::create(0);
    CCTouchScriptHandlerEntry* second = CCTouchScriptHandlerEntry::create(0, false, 0, false);
    CCScriptHandlerEntry* third = CCScriptHandlerEntry::create(0);
    EXPECT_GE(first->getEntryId(), 1);
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(third->getEntryId(), first->getEntryId() + 2);
    EXPECT_EQ(first->autoreleaseCount(), 1u);
}

TEST_F(ScriptHooksTest, TouchEntriesKeepTheirSettings) {
    // The two flags differ within each row, so mixing them up would be noticed.
    const struct {
        int handler;
        bool multi;
        int priority;
        bool swallows;
    } cases[] = {{0, true, -128, false}, {7, false, 1, true}};
    for (const auto& c : cases) {
        CCTouchScriptHandlerEntry* entry =
            CCTouchScriptHandlerEntry::create(c.handler, c.multi, c.priority, c.swallows);
        EXPECT_EQ(entry->getHandler(), c.handler);
        EXPECT_EQ(entry->isMultiTouches(), c.multi);
        EXPECT_EQ(entry->getPriority(), c.priority);
        EXPECT_EQ(entry->getSwallowsTouches(), c.swallows);
    }
    // Destroying an entry with a handler asks no one: there is no script engine.
    enginetest::drainPool();
}
