// The login panel read from the bundle's "ccb/LoginPanel", on the stage with real frames,
// against the loopback account server and a loopback game server: the main layer from the
// server list and the saved account, the sub-layers and their transitions, the start button
// (its login, its connection, the server states), the game server's login result, the
// announcement board, the top node on re-entry, and the guest flow.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "Classes/RootScreens.h"
#include "Classes/SmartRes.h"
#include "Classes/UIMain.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/GameLogin/GuestAccount.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/GameLogin/SeededGuestRandom.h"
#include "tests/Classes/ui/GameLogin/gl/LoginScreenStage.h"
#include "tests/support/PngReader.h"
#include "tests/support/model/NotificationRecorder.h"

using engine::CCNotificationCenter;
using engine::CCString;

namespace {

using logintest::LoginScreenStage;

// The tests read the panel on the line after a post, without stepping a frame, so they count on
// the observers having run by the time this returns.
void post(const char* name, engine::CCObject* object = nullptr) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

using logintest::SeededRandom;

// Adds to the login stage what the panel's cases share: a player record that the fixture owns, a
// counter of server-list requests, and shortcuts that put the run into a logged-in state or count
// what reached the account server.
class LoginPanelTest : public LoginScreenStage {
protected:
    // The order matters: the manager lets go of the record before the fixture releases it, and the
    // observer, which captures this fixture, is dropped before the stage goes down. Otherwise a
    // later list request could call into a destroyed test object.
    void TearDown() override {
        PersonManager::getInstance()->setPerson(nullptr);
        if (person_ != nullptr) person_->release();
        Singleton<ServerManager>::getInstance()->setRequestObserver(nullptr);
        LoginScreenStage::TearDown();
    }
    std::string zone(LoginPanel* panel) { return panel->getZoneLabel()->getString(); }
    std::string serverName(LoginPanel* panel) { return panel->getServerNameLabel()->getString(); }
    // The observer adds to the running total and does not reset it, so a test that loops over
    // cases sets listRequests to 0 itself. Installed after openPanel(), it leaves the requests of
    // the opening out of the count.
    void countListRequests() {
        Singleton<ServerManager>::getInstance()->setRequestObserver([this] { ++listRequests; });
    }
    // The run's account-server login as done through the account layer.
    void loggedInAs(const std::string& account) {
        // Writes the login state straight into GameInfo, with no request to the account server.
        // For "hero" the token is "token-of-hero-0000", which the server did not issue, so this
        // suits cases that count login requests or read only the account name.
        GameInfo::getInstance()->setLoginToken("token-of-" + account + "-0000");
        GameInfo::getInstance()->setLoginTokenAccount(account);
        GameInfo::getInstance()->setAccountLoggedIn(true);
    }
    // Counts over everything the server has recorded so far, so tests with several cases take the
    // number before the press and subtract it.
    size_t requestsTo(const std::string& suffix) {
        size_t n = 0;
        for (const accountloop::SeenRequest& r : server.requests()) {
            // The size test comes first because the subtraction is unsigned: a path shorter than
            // the suffix would wrap to a huge position and make compare() throw. The bool then
            // adds 0 or 1.
            n += r.path.size() >= suffix.size() && r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        return n;
    }
    // One record serves the whole test and only its id changes. It is handed to the manager again
    // on each call, because a case without a player may have set the manager's pointer to null in
    // between.
    void givePerson(const std::string& id) {
        if (person_ == nullptr) person_ = new Person();
        person_->id = id;
        PersonManager::getInstance()->setPerson(person_);
    }
    bool noConnection() { return GameManager::getInstance()->getSocket() == nullptr; }

    int listRequests = 0;
    // The reference from `new` stays with the fixture until TearDown, also while the manager holds
    // null.
    Person* person_ = nullptr;
};

// Checks how the saved server choice is matched against the list. With five servers a saved "9"
// matches nothing, so the last server is taken: "s1" becomes "5", "s1id" becomes "105" and
// lastCount goes from 3 to 1. A saved "2" is found and no setting is rewritten; an empty list
// leaves the id and the count alone too.
TEST_F(LoginPanelTest, TheMainLayerFromTheListAndTheSavedChoice) {
    struct Case {
        const char* name;
        int servers;
        std::string s1;
        std::string zone;
        std::string serverName;
        std::string s1After;
        int lastCountAfter;  // set to 3 before
        std::string s1idAfter;  // "stale" before
    };
    const Case cases[] = {
        {"no choice: the last server", 5, "", "5区", "server 5", "5", 1, "105"},
        {"the chosen one listed", 5, "2", "2区", "server 2", "2", 3, "stale"},
        {"a choice past the list", 5, "9", "5区", "server 5", "5", 1, "105"},
        {"an empty list", 0, "", "", "请选择服务器", "", 3, "stale"},
    };
    for (const Case& c : cases) {
        // The list is held by a singleton that outlives the panel, so it is emptied before the
        // case adds its own servers; the case with none depends on this.
        Singleton<ServerManager>::getInstance()->removeAllServers();
        listServers(c.servers);
        defaults()->setStringForKey("s1", c.s1);
        // Neither this nor the 3 below is a value the fallback writes (it writes "105" and 1), so
        // finding them afterwards shows that the panel left the settings alone.
        defaults()->setStringForKey("s1id", "stale");
        defaults()->setIntegerForKey("lastCount", 3);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_EQ(panel->getCurLayer(), 1) << c.name;
        EXPECT_TRUE(panel->getMainLayer()->isVisible()) << c.name;
        EXPECT_EQ(panel->getMainLayer()->getTag(), 1);
        EXPECT_EQ(panel->getServiceLayer()->getTag(), 2);
        // An empty zone in the table means that the label is not compared, not that it has to be
        // blank.
        if (!c.zone.empty()) { EXPECT_EQ(zone(panel), c.zone) << c.name; }
        EXPECT_EQ(serverName(panel), c.serverName) << c.name;
        EXPECT_EQ(setting("s1"), c.s1After) << c.name;
        EXPECT_EQ(defaults()->getIntegerForKey("lastCount"), c.lastCountAfter) << c.name;
        // The default choice is kept by id too, so it follows the server through a reordered
        // list, and the stale id cannot move it.
        EXPECT_EQ(setting("s1id"), c.s1idAfter) << c.name;
        EXPECT_EQ(std::string(panel->getVersionLabel()->getString()), "V0.1.0");
        // The panel listens for notifications while it is in the scene, so it is taken out before
        // the next case opens another.
        panel->removeFromParentAndCleanup(true);
    }
}

// The name alone decides here, as no password is seeded. The two data nodes show together and the
// no-data node shows in their place, and the setting is written before the panel opens.
TEST_F(LoginPanelTest, TheAccountNodesFollowTheSavedAccount) {
    for (const char* saved : {"", "hero"}) {
        defaults()->setStringForKey("username", saved);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        const bool has = *saved != '\0';
        EXPECT_EQ(panel->getNodeData()->isVisible(), has) << saved;
        EXPECT_EQ(panel->getNodeDataBtn()->isVisible(), has) << saved;
        EXPECT_EQ(panel->getNodeNodata()->isVisible(), !has) << saved;
        panel->removeFromParentAndCleanup(true);
    }
}

// Walks the four sub-layers by their tags. Layers 1 and 2 stay children of the panel and are only
// hidden, while 3 and 4 exist just while they show. Apart from the two direct handler calls, the
// test posts the notifications itself, so no sub-layer button is needed to move on.
TEST_F(LoginPanelTest, SubLayerTransitions) {
    listServers(3);
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Checks the whole state after a transition: the current number, the visible layer, and that
    // the other three are hidden or gone. For n = 3 that means 1 and 2 present but invisible, and
    // no child with tag 4.
    auto shows = [&](int n) {
        EXPECT_EQ(panel->getCurLayer(), n);
        engine::CCNode* shown = panel->getChildByTag(n);
        EXPECT_NE(shown, nullptr) << n;
        if (shown != nullptr) { EXPECT_TRUE(shown->isVisible()) << n; }
        for (int other = 1; other <= 4; ++other) {
            if (other == n) continue;
            engine::CCNode* child = panel->getChildByTag(other);
            // The permanent layers are read without a null check because they must exist in every
            // state; for the other two a null child is the expected result.
            if (other <= 2) {
                EXPECT_FALSE(child->isVisible()) << "sub-layer " << other << " while " << n << " shows";
            } else {
                EXPECT_EQ(child, nullptr) << "sub-layer " << other << " while " << n << " shows";
            }
        }
    };
    panel->onService(nullptr);
    shows(2);
    EXPECT_NE(dynamic_cast<ServiceNewLayer*>(panel->getServiceLayer()->getChildByTag(251)), nullptr);
    post("UI_SERVICE_CHECKED");
    shows(1);
    panel->onAccount(nullptr);
    shows(3);
    EXPECT_NE(dynamic_cast<LoginAccountLayer*>(panel->getChildByTag(3)), nullptr);
    EXPECT_EQ(panel->getChildByTag(3)->getZOrder(), 7);
    post("UI_LOGIN_SHOW_REGIST");
    shows(4);
    EXPECT_NE(dynamic_cast<LoginRegistLayer*>(panel->getChildByTag(4)), nullptr);
    EXPECT_EQ(panel->getChildByTag(4)->getZOrder(), 8);
    post("UI_LOGIN_SHOW_LOGIN");
    shows(3);
    post("UI_LOGIN_OPT_OK");
    shows(1);
    // A late server list closes an open account layer.
    post("UI_LOGIN_SHOW_LOGIN");
    shows(3);
    post("uiLoadOK");
    shows(1);
    // Leaving the scene drops every registration.
    panel->retain();
    // The extra reference keeps the panel alive after its parent lets go, so its state can still
    // be read. Were a registration left, the next post would move the current layer from 1 to 3.
    panel->removeFromParentAndCleanup(true);
    post("UI_LOGIN_SHOW_LOGIN");
    EXPECT_EQ(panel->getCurLayer(), 1);
    panel->release();
}

// Follows one new account through both layers: button 0 of the account layer opens registration,
// button 2 there sends it, and the reply brings back the account layer with the pair filled in.
// Button 2 of that layer then logs in.
TEST_F(LoginPanelTest, RegisteringThroughTheLayersReopensTheLoginLayerFilled) {
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getNodeNodata()->isVisible());
    panel->onAccount(nullptr);
    auto* account = dynamic_cast<LoginAccountLayer*>(panel->getChildByTag(3));
    ASSERT_NE(account, nullptr);
    tapButton(account->getInfo(), 0);
    auto* regist = dynamic_cast<LoginRegistLayer*>(panel->getChildByTag(4));
    ASSERT_NE(regist, nullptr);
    fill(regist, {"newuser", "abc123", "abc123"});
    tapButton(regist->getInfo(), 2);
    // The reply comes over a loopback connection, so frames are stepped until the layer changes
    // instead of checking right after the tap.
    ASSERT_TRUE(stepUntil([&] { return panel->getCurLayer() == 3; }));
    // The layer has to be looked up again: the first one was removed when registration opened, and
    // the old pointer must not be used.
    account = dynamic_cast<LoginAccountLayer*>(panel->getChildByTag(3));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(std::string(box(account, 250)->getText()), "newuser");
    EXPECT_EQ(std::string(box(account, 251)->getText()), "abc123");
    // Logging in there returns to the main layer with the account shown.
    tapButton(account->getInfo(), 2);
    ASSERT_TRUE(stepUntil([&] { return panel->getCurLayer() == 1; }));
    EXPECT_TRUE(GameInfo::getInstance()->isAccountLoggedIn());
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), "newuser");
    EXPECT_TRUE(panel->getNodeData()->isVisible());
    EXPECT_FALSE(panel->getNodeNodata()->isVisible());
    // The token is known only once the login is done, so the strings that must stay out of the
    // logs are listed at the end.
    secrets = {"abc123", GameInfo::getInstance()->getLoginToken()};
}

// Covers a start press with a saved pair but no login in this run: the press posts one login
// request, and the connection follows from the reply without a second press.
TEST_F(LoginPanelTest, StartBeforeTheRunsLoginLogsInWithTheSavedAccountThenConnects) {
    listServers(2);
    defaults()->setStringForKey("username", "hero");
    defaults()->setStringForKey("password", "pass1234");
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    modeltest::NotificationRecorder posts({"UI_LOGIN_DO_LOGIN"});
    panel->onStartGame(nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    // This line is logged by a start that finds the run already logged in, so a count of 0 shows
    // that the press took the way through the login.
    EXPECT_EQ(log.count("启动游戏!"), 0u);
    EXPECT_EQ(connectedAccount(), "hero");
    EXPECT_TRUE(GameInfo::getInstance()->isAccountLoggedIn());
    // Asks the server who owns the token, which proves that it was really issued to "hero" and not
    // merely stored beside that name.
    EXPECT_EQ(server.tokenOwner(GameInfo::getInstance()->getLoginToken()), "hero");
    secrets = {"pass1234", GameInfo::getInstance()->getLoginToken()};
}

// Without a saved pair the start button opens the account layer and sends nothing (an empty
// login would be refused and cost the saved guest account).
TEST_F(LoginPanelTest, StartWithoutASavedPairOpensTheAccountLayer) {
    listServers(1);
    // Either half missing counts as no pair: a name without a password opens the account layer
    // just as two empty settings do.
    for (const auto& pair : {std::pair<const char*, const char*>{"", ""}, {"hero", ""}, {"", "pass1234"}}) {
        defaults()->setStringForKey("username", pair.first);
        defaults()->setStringForKey("password", pair.second);
        defaults()->setStringForKey("GuestA", "guest0001");
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        modeltest::NotificationRecorder posts({"UI_LOGIN_DO_LOGIN"});
        panel->onStartGame(nullptr);
        EXPECT_EQ(panel->getCurLayer(), 3);
        EXPECT_NE(panel->getChildByTag(3), nullptr);
        EXPECT_TRUE(posts.entries().empty());
        // Gives a request sent by mistake the time to reach the server; without it the count of 0
        // below could be read too early.
        settle();
        EXPECT_EQ(requestsTo("/api/user/login"), 0u);
        EXPECT_EQ(setting("GuestA"), "guest0001");
        panel->removeFromParentAndCleanup(true);
    }
}

// Only status "1" connects. "2" has a toast of its own, and the rest, including the unlisted "7"
// and the empty text, share the not-open toast. A start that is turned away also asks for the
// server list once more, and a connecting one does not.
TEST_F(LoginPanelTest, StartAfterTheLoginByServerStatus) {
    struct Case {
        const char* status;
        const char* toast;  // null: connects
    };
    const Case cases[] = {
        {"1", nullptr},
        {"2", "服务器维护中"},
        {"3", "服务器暂未开放"},
        {"7", "服务器暂未开放"},
        {"", "服务器暂未开放"},
    };
    defaults()->setStringForKey("username", "hero");
    for (const Case& c : cases) {
        Singleton<ServerManager>::getInstance()->removeAllServers();
        listServers(2, c.status);
        // An earlier case may have saved its choice, so it is cleared and the panel falls back to
        // the last of the two servers.
        defaults()->setStringForKey("s1", "");
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        loggedInAs("hero");
        // Set to true beforehand so that the check after the press shows the start turning guide
        // mode off.
        GameInfo::getInstance()->setGuideMode(true);
        // The counter, the recorded boxes and the log are reset after the panel has opened, so the
        // numbers below belong to the press alone.
        listRequests = 0;
        countListRequests();
        boxes.clear();
        log.clear();
        panel->onStartGame(nullptr);
        EXPECT_EQ(log.count("启动游戏!"), 1u) << c.status;
        EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
        ASSERT_NE(UILoadingOfLocal::getInstance()->getLayer(), nullptr);
        EXPECT_TRUE(UILoadingOfLocal::getInstance()->getLayer()->isVisible());
        if (c.toast == nullptr) {
            EXPECT_EQ(connectedAccount(), "hero");
            EXPECT_EQ(listRequests, 0);
        } else {
            EXPECT_EQ(lastToast(), c.toast) << c.status;
            EXPECT_EQ(listRequests, 1) << c.status;
            EXPECT_TRUE(noConnection()) << c.status;
        }
        // The first case leaves a connection open, and the following ones expect none, so it is
        // closed before the next round.
        GameManager::getInstance()->closeSocket();
        settle();
        panel->removeFromParentAndCleanup(true);
    }
}

// With no server to connect to, the press ends in a toast: no connection and no list request,
// although the run is logged in. The request comes from the server button instead.
TEST_F(LoginPanelTest, StartWithNoServerChosenOnlyToasts) {
    loggedInAs("hero");
    defaults()->setStringForKey("username", "hero");
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    countListRequests();
    panel->onStartGame(nullptr);
    EXPECT_EQ(lastToast(), "请选择一个服务器进行游戏");
    // The blocker stays until its own time-out.
    EXPECT_TRUE(UILoadingOfLocal::getInstance()->getLayer()->isVisible());
    EXPECT_TRUE(noConnection());
    EXPECT_EQ(listRequests, 0);
    // With the list still empty the server button asks for it again.
    EXPECT_EQ(serverName(panel), "请选择服务器");
    panel->onService(nullptr);
    EXPECT_EQ(listRequests, 1);
    // Tag 251 is where the transitions test finds the ServiceNewLayer; with an empty list it is
    // not built.
    EXPECT_EQ(panel->getServiceLayer()->getChildByTag(251), nullptr);
}

// Replies "1", "2" and "4" make the panel forget the pair it sent, while "5" keeps it and shows
// the retry toast. The ten-character reply is still read as a refusal, so length alone does not
// turn a reply into a token. Both pairs are seeded in each case, which shows that the other one
// survives.
TEST_F(LoginPanelTest, ARefusedLoginForgetsOnlyThePairThatWasUsed) {
    listServers(1);
    struct Case {
        const char* name;
        bool guest;
        const char* reply;
        bool forgotten;
    };
    const Case cases[] = {
        {"saved account, code 1", false, "1", true},
        {"saved account, code 4", false, "4", true},
        {"saved account, code 5", false, "5", false},
        {"saved account, 10 characters: still a code", false, "1000000000", true},
        {"guest, code 2", true, "2", true},
    };
    for (const Case& c : cases) {
        defaults()->setStringForKey("username", "hero");
        defaults()->setStringForKey("password", "pass1234");
        defaults()->setStringForKey("GuestA", "guest0001");
        defaults()->setStringForKey("GuestP", "gpass99");
        accountloop::Fault fault;
        fault.body = std::string(c.reply);
        server.setFault(accountloop::Endpoint::Login, fault);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        boxes.clear();
        if (c.guest) {
            panel->onGuest(nullptr);
        } else {
            panel->onStartGame(nullptr);
        }
        ASSERT_TRUE(settle());
        step(2);
        EXPECT_EQ(lastToast(), c.forgotten ? "用户名或者密码错误" : "登录失败，请重试") << c.name;
        // For "guest, code 2" userGone is false and guestGone is true: the name stays "hero" while
        // GuestA and GuestP come back empty. With "5" both are false and all four settings keep
        // their values.
        const bool userGone = c.forgotten && !c.guest;
        const bool guestGone = c.forgotten && c.guest;
        EXPECT_EQ(setting("username"), userGone ? "" : "hero") << c.name;
        EXPECT_EQ(setting("password"), userGone ? "" : "pass1234") << c.name;
        EXPECT_EQ(setting("GuestA"), guestGone ? "" : "guest0001") << c.name;
        EXPECT_EQ(setting("GuestP"), guestGone ? "" : "gpass99") << c.name;
        if (c.forgotten) {
            // Looks in the settings file as well, since a value cleared in memory but still on
            // disk would be back at the next start.
            EXPECT_FALSE(onDisk(c.guest ? "guest0001" : "pass1234")) << c.name;
            EXPECT_EQ(panel->getCurLayer(), 1);
        }
        EXPECT_FALSE(loadingShown()) << c.name;
        EXPECT_TRUE(noConnection()) << c.name;
        panel->removeFromParentAndCleanup(true);
    }
    secrets = {"pass1234"};
}

// One panel, two refused logins in a row: the pair forgotten is the one the refused request
// named, whichever button was pressed before.
TEST_F(LoginPanelTest, ARefusalForgetsThePairOfItsOwnRequestAfterAnEarlierPress) {
    listServers(1);
    struct Case {
        const char* name;
        bool guestFirst;  // the first press (refused with "5") is the guest button
        bool userGone;
        bool guestGone;
    };
    const Case cases[] = {
        {"guest refused, then the saved account with 2", true, true, false},
        {"saved account refused, then the guest with 2", false, false, true},
    };
    for (const Case& c : cases) {
        defaults()->setStringForKey("username", "hero");
        defaults()->setStringForKey("password", "pass1234");
        defaults()->setStringForKey("GuestA", "guest0001");
        defaults()->setStringForKey("GuestP", "gpass99");
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        // An ASSERT that fails in here returns from the lambda only; the test itself goes on with
        // the checks after the press.
        const auto press = [&](bool guest) {
            if (guest) {
                panel->onGuest(nullptr);
            } else {
                panel->onStartGame(nullptr);
            }
            ASSERT_TRUE(settle());
            step(2);
        };
        accountloop::Fault other;
        other.body = "5";
        server.setFault(accountloop::Endpoint::Login, other);
        // "5" leaves both pairs stored, so the second press still has credentials to send. In the
        // first case that is the guest, then the saved account: its "2" clears username and
        // password, and the guest's pair stays although the guest button came first.
        press(c.guestFirst);
        EXPECT_EQ(lastToast(), "登录失败，请重试") << c.name;
        accountloop::Fault refused;
        refused.body = "2";
        server.setFault(accountloop::Endpoint::Login, refused);
        press(!c.guestFirst);
        EXPECT_EQ(lastToast(), "用户名或者密码错误") << c.name;
        EXPECT_EQ(setting("username"), c.userGone ? "" : "hero") << c.name;
        EXPECT_EQ(setting("password"), c.userGone ? "" : "pass1234") << c.name;
        EXPECT_EQ(setting("GuestA"), c.guestGone ? "" : "guest0001") << c.name;
        EXPECT_EQ(setting("GuestP"), c.guestGone ? "" : "gpass99") << c.name;
        // The guest's password is looked for in the file in both cases: still there when the saved
        // account was refused, gone when the guest was.
        EXPECT_EQ(onDisk("gpass99"), !c.guestGone) << c.name;
        EXPECT_TRUE(noConnection()) << c.name;
        server.clearFaults();
        panel->removeFromParentAndCleanup(true);
    }
    secrets = {"pass1234", "gpass99"};
}

// The game connection names the account the token was issued to: a saved-account login after
// a failed guest press, and the start button after a guest login (with or without a saved
// name), each connect as that account.
TEST_F(LoginPanelTest, TheConnectionNamesTheAccountOfTheToken) {
    listServers(1);
    defaults()->setStringForKey("password", "pass1234");
    defaults()->setStringForKey("GuestA", "guest0001");
    defaults()->setStringForKey("GuestP", "gpass99");
    {
        defaults()->setStringForKey("username", "hero");
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        accountloop::Fault fault;
        fault.body = "5";
        // "5" makes the guest press fail without losing any pair, so the start that follows has
        // both accounts at hand and must pick the saved one.
        server.setFault(accountloop::Endpoint::Login, fault);
        panel->onGuest(nullptr);
        ASSERT_TRUE(settle());
        step(2);
        // The fault has to go before the next press, or the saved login would get "5" as well and
        // no token would be issued.
        server.clearFaults();
        panel->onStartGame(nullptr);
        EXPECT_EQ(connectedAccount(), "hero") << "a saved login after a failed guest press";
        EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), "hero");
        GameManager::getInstance()->closeSocket();
        settle();
        panel->removeFromParentAndCleanup(true);
    }
    for (const char* saved : {"hero", ""}) {
        // The login state lives in GameInfo and not in the panel. Left from the round before, it
        // would let the guest button connect at once instead of logging in.
        GameInfo::getInstance()->setAccountLoggedIn(false);
        GameInfo::getInstance()->setLoginToken("");
        GameInfo::getInstance()->setLoginTokenAccount("");
        defaults()->setStringForKey("username", saved);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        panel->onGuest(nullptr);
        EXPECT_EQ(connectedAccount(), "guest0001") << saved;
        // The connection drops; start connects again with the guest's token and name.
        GameManager::getInstance()->closeSocket();
        settle();
        panel->onStartGame(nullptr);
        // With "hero" saved this shows that the token's account wins over the username setting;
        // with an empty name it shows that a run already logged in connects instead of opening the
        // account layer.
        EXPECT_EQ(connectedAccount(), "guest0001") << "start after a guest login, username \"" << saved << "\"";
        GameManager::getInstance()->closeSocket();
        settle();
        panel->removeFromParentAndCleanup(true);
    }
    secrets = {"pass1234", "gpass99", GameInfo::getInstance()->getLoginToken()};
}

// The panel hands over to the creation when two things hold together: the result is "1" and the
// player's id is "0". A missing record does not count as a player without a character, and "2"
// does nothing visible here.
TEST_F(LoginPanelTest, TheGameServersLoginResult) {
    struct Case {
        const char* name;
        const char* result;
        const char* personId;  // null: no player record
        bool handedOver;
    };
    const Case cases[] = {
        {"accepted, no character", "1", "0", true},
        {"accepted, a character", "1", "1001", false},
        {"accepted, no record yet", "1", nullptr, false},
        {"refused", "0", "0", false},
        {"another value", "2", "0", false},
    };
    for (const Case& c : cases) {
        if (c.personId != nullptr) {
            givePerson(c.personId);
        } else {
            PersonManager::getInstance()->setPerson(nullptr);
        }
        GameInfo::getInstance()->setGuideMode(false);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        log.clear();
        // A handed-over panel leaves its parent, which drops a reference. This one keeps the
        // pointer valid for the checks and is given back at the end of the case.
        panel->retain();
        post("UILoginResult", CCString::create(c.result));
        EXPECT_EQ(panel->getParent() == nullptr, c.handedOver) << c.name;
        EXPECT_EQ(GameInfo::getInstance()->isGuideMode(), c.handedOver) << c.name;
        // The line is logged for "0" alone; "2" is not accepted either, yet it leaves no such
        // line.
        EXPECT_EQ(log.count("LoginPanel 帐号登录出错拉！被封号啦！ connectServer 结束计时器"),
                  std::string(c.result) == "0" ? 1u : 0u)
            << c.name;
        // Only the cases that were not handed over still have the panel in the scene.
        if (panel->getParent() != nullptr) panel->removeFromParentAndCleanup(true);
        panel->release();
    }
}

TEST_F(LoginPanelTest, ACharacterlessLoginOpensCreationOnTheRootLayer) {
    ScreenSource creation;
    // An empty node is enough, because the test looks only for a child under the creation's tag.
    creation.create = []() -> engine::CCNode* { return engine::CCNode::create(); };
    RootScreens::registerSource(RootScreens::HeroCreate, creation);
    UIMain* root = UIMain::create();
    ASSERT_NE(root, nullptr);
    root->retain();
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->retain();
    // The panel moves from the scene to the root layer under kTagLogin, where the hand-over finds
    // and removes it. The retain above carries it across the moment without a parent.
    panel->removeFromParentAndCleanup(false);
    root->addChild(panel, 0, UIMain::kTagLogin);
    panel->release();
    givePerson("0");
    // The handler is called directly: leaving the scene dropped the panel's registrations, and the
    // root layer is not put into the scene here, so the test does not rely on a notification.
    panel->onLoginResult(CCString::create("1"));
    EXPECT_NE(root->getChildByTag(UIMain::kTagHeroCreate), nullptr);
    EXPECT_EQ(root->getChildByTag(UIMain::kTagLogin), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    root->release();
    // The registered source and the root node are shared by the whole process, so both are put
    // back for the tests that follow.
    RootScreens::clear(RootScreens::HeroCreate);
    GameInfo::getInstance()->setRootNode(scene_);
}

// Opening the board does not replace one that is already there: the button's handler and the
// notification add one each, and both stay children of the panel with the same tag.
TEST_F(LoginPanelTest, EachAnnouncementPressAddsABoard) {
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Nothing to show: the indicator goes, nothing else.
    Singleton<UILoading>::getInstance()->showLoading(false, false);
    panel->giveInfo(nullptr);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(panel->getChildByTag(5), nullptr);
    engine::CCArray* list = engine::CCArray::create();
    // create() returns an autoreleased array, and this reference holds it until the end of the
    // test.
    list->retain();
    auto* record = new Announce();
    record->subject = "Title";
    record->content = {"text"};
    record->gotopanel = -1;
    list->addObject(record);
    // The array took its own reference in addObject(), so this leaves it as the record's owner.
    record->release();
    // The list the login screen's own request keeps for good comes back afterwards.
    engine::CCArray* kept = PersonManager::getInstance()->getLoginAnnouncements();
    PersonManager::getInstance()->setLoginAnnouncements(list);
    panel->giveInfo(nullptr);
    post("UIAnnouceOfLogin");
    int boards = 0;
    engine::CCArray* children = panel->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (child->getTag() == 5) {
            ++boards;
            EXPECT_EQ(child->getZOrder(), 7);
        }
    }
    EXPECT_EQ(boards, 2);
    panel->removeFromParentAndCleanup(true);
    // The earlier list goes back before the test's own is released, so the manager is not left
    // with a list that this test has given up.
    PersonManager::getInstance()->setLoginAnnouncements(kept);
    list->release();
}

// Built with create() and not through the bundle's loader, the panel has no top node bound. It
// must still finish its entry, which the "shown" line proves.
TEST_F(LoginPanelTest, AnUnboundTopNodeSkipsTheLiftWithOneLine) {
    LoginPanel* panel = LoginPanel::create();
    ASSERT_NE(panel, nullptr);
    scene_->addChild(panel);
    step();
    EXPECT_EQ(log.count("LoginPanel: no top node, nothing is lifted"), 1u);
    EXPECT_EQ(log.count("LoginPanel shown"), 1u);
}

class TallLoginPanelTest : public LoginPanelTest {
protected:
    // Replaces the stage's usual set-up with a screen taller than 960, because at 960 the lift
    // would be zero and a repeated one would go unnoticed.
    void SetUp() override { setUpLogin(1136); }
};

TEST_F(TallLoginPanelTest, ReEnteringLeavesTheTopNodeWhereOneEntryPutIt) {
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getTopNode(), nullptr);
    const float lifted = panel->getTopNode()->getPositionY();
    panel->retain();
    // A lift applied on each entry would add another 176 each time, so the first return to the
    // scene would already fail.
    for (int i = 0; i < 2; ++i) {
        panel->removeFromParentAndCleanup(false);
        scene_->addChild(panel);
        step();
        EXPECT_FLOAT_EQ(panel->getTopNode()->getPositionY(), lifted) << "entry " << i + 2;
    }
    // The lift itself is the extra height over 960.
    auto* fresh = dynamic_cast<LoginPanel*>(
        GameHelper::createNodeFromCCB("ccb/", "LoginPanel", LoginPanelLoader::loader(), nullptr));
    ASSERT_NE(fresh, nullptr);
    // The fresh panel is not added to the scene, so its top node still stands where the bundle
    // puts it. The difference is one lift: 1136 - 960 = 176.
    EXPECT_FLOAT_EQ(lifted - fresh->getTopNode()->getPositionY(), 176);
    // The panel entered the scene three times but logged this once, so the work of the first entry
    // is not repeated.
    EXPECT_EQ(log.count("LoginPanel shown"), 1u);
    panel->release();
}

// ---- Guests ----

TEST_F(LoginPanelTest, TheGuestButtonByTheStateOfTheDeviceAndTheRun) {
    struct Case {
        const char* name;
        bool serverChosen;
        const char* loggedInAs;  // null: no login in this run
        const char* guest;       // "GuestA"
        const char* connects;    // null: no connection
        size_t logins;           // login requests sent
        bool box;
    };
    // The table follows the order of the questions: without a server there is only a toast;
    // without a stored guest the box asks first, whoever is logged in; with one, a login is sent
    // unless the run's token is already the guest's. "logged in as another account" therefore
    // sends 1 login and connects as "guest0001", not as "hero".
    const Case cases[] = {
        {"no server chosen", false, "guest0001", "guest0001", nullptr, 0, false},
        {"logged in as the guest", true, "guest0001", "guest0001", "guest0001", 0, false},
        {"logged in as another account", true, "hero", "guest0001", "guest0001", 1, false},
        {"a stored guest, no login yet", true, nullptr, "guest0001", "guest0001", 1, false},
        {"no guest yet", true, nullptr, "", nullptr, 0, true},
        {"no guest yet, logged in as another", true, "hero", "", nullptr, 0, true},
    };
    ASSERT_TRUE(server.hasAccount("hero"));
    for (const Case& c : cases) {
        // The stored guest exists at the account server.
        Singleton<ServerManager>::getInstance()->removeAllServers();
        if (c.serverChosen) listServers(1);
        defaults()->setStringForKey("s1", "");
        defaults()->setStringForKey("username", "hero");
        defaults()->setStringForKey("GuestA", c.guest);
        defaults()->setStringForKey("GuestP", "gpass99");
        GameInfo::getInstance()->setAccountLoggedIn(false);
        GameInfo::getInstance()->setLoginToken("");
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        if (c.loggedInAs != nullptr) loggedInAs(c.loggedInAs);
        // The server's record grows through all the cases, so only the difference belongs to this
        // press.
        const size_t loginsBefore = requestsTo("/api/user/login");
        boxes.clear();
        panel->onGuest(nullptr);
        if (c.connects != nullptr) {
            EXPECT_EQ(connectedAccount(), c.connects) << c.name;
        } else {
            // Where nothing should happen, replies and frames are still given time, so that an
            // unwanted request or connection would show.
            settle();
            step(2);
            EXPECT_TRUE(noConnection()) << c.name;
        }
        EXPECT_EQ(requestsTo("/api/user/login") - loginsBefore, c.logins) << c.name;
        EXPECT_EQ(boxes.boxes().size(), c.box ? 1u : 0u) << c.name;
        if (!c.serverChosen) { EXPECT_EQ(lastToast(), "请选择一个服务器进行游戏") << c.name; }
        if (c.box && !boxes.boxes().empty()) {
            const auto& shown = boxes.boxes()[0];
            EXPECT_EQ(shown.text, "以游客身份登录游戏，会随机生成账号和密码，并且该账号信息会以图片形式保存在您的相册中");
            EXPECT_EQ(shown.mode, 1);
            EXPECT_EQ(shown.target, static_cast<MessageBoxCallBack*>(panel));
            EXPECT_TRUE(shown.dim);
            EXPECT_FALSE(shown.close);
            // Cancel does nothing.
            EXPECT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Cancel));
            settle();
            // A plain zero will do here, since no case of this test confirms the question.
            EXPECT_EQ(requestsTo("/api/user/register"), 0u);
        }
        GameManager::getInstance()->closeSocket();
        settle();
        panel->removeFromParentAndCleanup(true);
    }
    secrets = {"gpass99"};
}

// Follows a new guest from the confirmed question to the game connection: the pair is drawn,
// registered, written to the settings, and only then used for the login. The saved "hero" has to
// come through untouched.
TEST_F(LoginPanelTest, ANewGuestIsRegisteredStoredThenLoggedInAndConnected) {
    listServers(1);
    defaults()->setStringForKey("username", "hero");
    LoginPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    SeededRandom random(42);
    panel->setGuestRandom(&random);
    GuestCandidates expected;
    // A second generator with the same seed computes the pair in advance. Drawing from `random`
    // itself would move its state on, and the panel would then get different values.
    SeededRandom same(42);
    expected.generate(same);
    const std::string account = expected.pickedAccount();
    const std::string password = expected.pickedPassword();
    // When the login request is answered, the pair is already in the settings file.
    std::atomic<bool> storedAtLogin{false};
    // Besides looking at the file when the login line comes by, this logger keeps appending to
    // serverLog under the mutex, so the check for secrets still has the server's lines to read.
    server.setLogger([&](const std::string& line) {
        if (line.find("/api/user/login") != std::string::npos) storedAtLogin = onDisk(account) && onDisk(password);
        std::lock_guard<std::mutex> lock(serverLogMutex);
        serverLog.push_back(line);
    });
    panel->onGuest(nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    ASSERT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Ok));
    EXPECT_TRUE(panel->isGuest());
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(connectedAccount(), account);
    EXPECT_TRUE(server.hasAccount(account));
    // Equal lists and an equal pick show that the panel took its draws in the same order as
    // generate() did above.
    EXPECT_EQ(panel->getGuestCandidates().accounts(), expected.accounts());
    EXPECT_EQ(panel->getGuestCandidates().accountPick(), expected.accountPick());
    EXPECT_EQ(setting("GuestA"), account);
    EXPECT_EQ(setting("GuestP"), password);
    EXPECT_TRUE(storedAtLogin.load());
    EXPECT_EQ(setting("username"), "hero");
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), account);
    EXPECT_TRUE(toasted("随机生成的账号已截屏保存至相册"));
    // The recovery picture: the screen's bounds, private, and drawn after the pair was stored
    // (no guest was saved before, so the account's and the password's bands would be empty).
    {
        const std::string picture = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "MyCurScene3.png";
        enginetest::PngImage image;
        std::string error;
        ASSERT_TRUE(enginetest::readPng(picture, &image, &error)) << error;
        const engine::CCSize screen = SmartRes::getInstance()->getScreenSize();
        EXPECT_EQ(image.width, static_cast<int>(screen.width));
        EXPECT_EQ(image.height, static_cast<int>(screen.height));
        struct stat info {};
        ASSERT_EQ(stat(picture.c_str(), &info), 0);
        // The mask removes the file-type bits; what is left lets the owner read and write and
        // nobody else, as the picture shows the password.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Dark text in rows [centre - 14, centre + 14) of the middle half.
        const auto inkAround = [&](int centre) {
            // The band is cut to the image, so a centre near an edge cannot lead outside the
            // pixels.
            for (int y = std::max(0, centre - 14); y < std::min(image.height, centre + 14); ++y) {
                for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
                    // Pixels lie row by row with their channels together: in an image 640 wide
                    // with 3 channels, x = 160 and y = 1 give (640 + 160) * 3 = 2400.
                    const size_t i = (static_cast<size_t>(y) * image.width + x) * image.channels;
                    if (image.pixels[i] < 90 && image.pixels[i + 1] < 90 && image.pixels[i + 2] < 90) return true;
                }
            }
            return false;
        };
        // At a height of 960 the account is looked for in rows 456 to 483 and the password in rows
        // 596 to 623, so the two bands cannot find each other's text.
        EXPECT_TRUE(inkAround(image.height / 2 - 10)) << "the guest account";
        EXPECT_TRUE(inkAround(image.height / 2 + 130)) << "the guest password";
    }
    // The flag stays for the panel's life.
    post("UI_LOGIN_OPT_OK");
    EXPECT_TRUE(panel->isGuest());
    secrets = {password, GameInfo::getInstance()->getLoginToken()};
}

// Only "3", a name already in use, makes the panel try again: five toasts for five taken names,
// then the sixth refusal ends it with the general failure, six requests in all. The other replies
// stop after one, and even "OK" counts as a failure here.
TEST_F(LoginPanelTest, GuestRegistrationRefusals) {
    struct Case {
        const char* reply;
        size_t registrations;
        std::vector<std::string> toasts;
    };
    const std::string exists = "用户名已经存在";
    const Case cases[] = {
        {"3", 6, {exists, exists, exists, exists, exists, "注册失败"}},
        {"1", 1, {"用户名格式不正确"}},
        {"2", 1, {"密码格式不正确"}},
        {"", 1, {"注册失败"}},
        {"OK", 1, {"注册失败"}},
    };
    listServers(1);
    for (const Case& c : cases) {
        accountloop::Fault fault;
        fault.body = std::string(c.reply);
        server.setFault(accountloop::Endpoint::Register, fault);
        LoginPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        const size_t before = requestsTo("/api/user/register");
        panel->onGuest(nullptr);
        // Drops the recorded question, so the toasts compared below start with the confirmation.
        // The box can then no longer be answered through the recorder, which is why the callback
        // is called directly.
        boxes.clear();
        ASSERT_TRUE(panel != nullptr);
        panel->msgBoxCallBackOK(nullptr);
        ASSERT_TRUE(stepUntil([&] { return boxes.toasts().size() >= c.toasts.size() && !loadingShown(); })) << c.reply;
        // The wait above ends as soon as enough toasts are in. The extra time lets one toast or
        // request too many appear before the exact comparison.
        settle();
        step(3);
        EXPECT_EQ(requestsTo("/api/user/register") - before, c.registrations) << c.reply;
        EXPECT_EQ(boxes.toasts(), c.toasts) << c.reply;
        EXPECT_FALSE(loadingShown()) << c.reply;
        // The pair is stored after an accepted registration, so a refused one must leave no guest
        // behind and send no login.
        EXPECT_EQ(setting("GuestA"), "") << c.reply;
        EXPECT_EQ(requestsTo("/api/user/login"), 0u) << c.reply;
        panel->removeFromParentAndCleanup(true);
    }
}

}  // namespace
