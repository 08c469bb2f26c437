// ServerManager: keying and replacement, the request seam, and the chosen server that follows
// its id when a new list moves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Classes/ui/GameLogin/LoginTestSupport.h"

namespace {

// Drives `ServerManager` through its singleton and checks the list it holds and the choice saved
// in the user defaults. Entries are made here autoreleased, so the list has to keep its own hold
// on them. A request empties the list at once and ends in a later frame with "uiLoadOK", so the
// tests step frames until that post arrives before they look at the outcome.
ServerConfig* makeServer(const std::string& key, const std::string& id) {
    auto* server = new ServerConfig();
    server->listKey = key;
    server->id = id;
    server->autorelease();
    return server;
}

class ServerManagerTest : public logintest::LoginFixture {};

TEST_F(ServerManagerTest, KeyedByListKeyWithReplacement) {
    ServerManager* manager = Singleton<ServerManager>::getInstance();
    ServerConfig* first = makeServer("1", "a");
    manager->addServer(first);
    manager->addServer(makeServer("2", "b"));
    // A null server is ignored: the count below stays at two.
    manager->addServer(nullptr);
    EXPECT_EQ(manager->getServerDict()->count(), 2u);
    ServerConfig* replacement = makeServer("1", "c");
    manager->addServer(replacement);
    EXPECT_EQ(manager->getServerDict()->count(), 2u);
    // Compared by pointer, so the new object itself must be stored, not the old one with its
    // fields changed.
    EXPECT_EQ(manager->getServerDict()->objectForKey("1"), replacement);
    manager->removeAllServers();
    ASSERT_NE(manager->getServerDict(), nullptr);
    EXPECT_EQ(manager->getServerDict()->count(), 0u);
}

TEST_F(ServerManagerTest, RequestEmptiesTheListAndTellsTheObserver) {
    ServerManager* manager = Singleton<ServerManager>::getInstance();
    manager->addServer(makeServer("1", "a"));
    int calls = 0;
    // The observer holds a reference to the local `calls`, so it is taken off again before the
    // test ends.
    manager->setRequestObserver([&calls] { ++calls; });
    modeltest::NotificationRecorder posts({"uiLoadOK"});
    manager->requestServerList();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(manager->getServerDict(), nullptr);
    EXPECT_EQ(manager->getServerDict()->count(), 0u);
    ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; }));
    manager->setRequestObserver(nullptr);
}

TEST_F(ServerManagerTest, ChosenServerFollowsItsId) {
    struct Case {
        const char* name;
        std::string s1;
        std::string s1id;
        std::vector<std::string> ids;  // the reply's ids, keys "1".."n"
        std::string expected;
    };
    // For "moved to another position" the saved key is "1" with id "30"; the reply has "30" third,
    // so the key becomes "3". An id that is empty or not in the reply leaves the key alone, and so
    // does an empty key.
    const Case cases[] = {
        {"moved to another position", "1", "30", {"10", "20", "30"}, "3"},
        {"still in place", "2", "20", {"10", "20", "30"}, "2"},
        {"vanished: unchanged", "2", "99", {"10", "20"}, "2"},
        {"no id stored: unchanged", "1", "", {"10", "20", "30"}, "1"},
        {"key past the shorter list", "5", "20", {"10", "20"}, "2"},
        {"no key chosen yet: unchanged", "", "20", {"10", "20"}, ""},
    };
    for (const Case& c : cases) {
        auto* defaults = engine::CCUserDefault::sharedUserDefault();
        defaults->setStringForKey("s1", c.s1);
        defaults->setStringForKey("s1id", c.s1id);
        std::vector<accountloop::ServerEntry> servers;
        for (const std::string& id : c.ids) servers.push_back({id, "n" + id, "127.0.0.1", "7100", "1", 0});
        server.setServers(servers);
        modeltest::NotificationRecorder posts({"uiLoadOK"});
        Singleton<ServerManager>::getInstance()->requestServerList();
        ASSERT_TRUE(logintest::stepUntil([&] { return posts.entries().size() == 1; })) << c.name;
        EXPECT_EQ(defaults->getStringForKey("s1"), c.expected) << c.name;
        // Only the key may move; the saved id is the anchor and stays.
        EXPECT_EQ(defaults->getStringForKey("s1id"), c.s1id) << c.name;
    }
}

}  // namespace
