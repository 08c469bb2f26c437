// The account login and registration layers read from the bundle's scene files, on the stage
// with real frames, against the loopback account server: the frame and the boxes, the checks
// of typed text in their order, the replies and what they save, the buttons' posts, typing
// through the text input, and a reply that comes after its layer has gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Classes/ui/GameLogin/LoginAccountLayer.h"
#include "engine/base/CCString.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"
#include "tests/Classes/ui/GameLogin/gl/LoginScreenStage.h"
#include "tests/support/model/NotificationRecorder.h"

using engine::CCPoint;
using engine::CCSize;
using engine::extension::CCEditBox;

namespace {

using logintest::LoginScreenStage;

// Opens the login and registration layers, types into their boxes, taps the frame's buttons and
// checks toasts, server requests, saved settings and posts. A typical case fills the boxes, taps
// button 2 to send, then waits in replied() until the loading indicator is down before it looks at
// results. The account server, the settings store and the recorder of toasts come from the stage
// and last for a whole case, so loops clear the recorder between rows and compare request counts
// with the count before the tap. Cases that use passwords or tokens also hand them to the stage's
// list of secrets.
class AccountLayers : public LoginScreenStage {
protected:
    // Pairs the layer class with its loader and the scene file's name. The result can be null, so
    // callers assert on it before going on.
    LoginAccountLayer* openLogin() { return openPopup<LoginAccountLayer, LoginAccountLayerLoader>("LoginAccountLayer"); }
    LoginRegistLayer* openRegist() { return openPopup<LoginRegistLayer, LoginRegistLayerLoader>("LoginRegistLayer"); }
    // Reads the label drawn by the Linux editor behind the box. With another kind of editor the
    // cast gives null, and the fixed text then makes the comparison fail with a readable message
    // instead of crashing.
    static std::string placeholder(CCEditBox* b) {
        auto* impl = dynamic_cast<engine::extension::CCEditBoxImplLinux*>(b->getEditBoxImpl());
        return impl != nullptr ? impl->placeholderLabel()->getString() : "(no editor)";
    }
    // Gives what is drawn in the box, which differs from getText() when the box masks its input.
    static std::string shownText(CCEditBox* b) {
        auto* impl = dynamic_cast<engine::extension::CCEditBoxImplLinux*>(b->getEditBoxImpl());
        return impl != nullptr ? impl->textLabel()->getString() : "(no editor)";
    }
    // Steps until a reply has been handled: the indicator is down again.
    bool replied() { return settle() && stepUntil([] { return !loadingShown(); }); }
};

TEST_F(AccountLayers, TheLoginLayersFrameAndBoxesPreFilledWithTheSavedAccount) {
    // Saved before the layer opens, because the boxes are expected to be filled from the settings
    // by the time openLogin() returns.
    defaults()->setStringForKey("username", "hero");
    defaults()->setStringForKey("password", "pass1234");
    LoginAccountLayer* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getInfo(), nullptr);
    EXPECT_FLOAT_EQ(layer->getInfo()->getPopupSize().width, 570);
    EXPECT_FLOAT_EQ(layer->getInfo()->getPopupSize().height, 540);
    EXPECT_EQ(layer->getInfo()->getBtnMode(), 2);
    EXPECT_EQ(layer->getInfo()->getBtnOffsetY(), 14);
    EXPECT_FALSE(layer->getInfo()->getSubTitleLabel()->isVisible());
    // In the cocos2d-x touch order a lower number is asked first. The boxes below have -2049, one
    // less than the layer, so they get a touch before the layer can swallow it.
    EXPECT_EQ(layer->getTouchPriority(), -2048);
    struct Row {
        int tag;
        const char* text;
        const char* placeholder;
        bool masked;
    };
    // Tag 250 is the account box and 251 the password box, here and in the other cases.
    for (const Row& r : {Row{250, "hero", "请输入帐号", false}, Row{251, "pass1234", "请输入密码", true}}) {
        CCEditBox* b = box(layer, r.tag);
        ASSERT_NE(b, nullptr) << r.tag;
        EXPECT_EQ(std::string(b->getText()), r.text);
        EXPECT_EQ(placeholder(b), r.placeholder);
        EXPECT_EQ(b->getMaxLength(), 20);
        EXPECT_EQ(b->getZOrder(), 1);
        EXPECT_FLOAT_EQ(b->getContentSize().width, 280);
        EXPECT_FLOAT_EQ(b->getContentSize().height, 50);
        EXPECT_FLOAT_EQ(b->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(b->getAnchorPoint().y, 0);
        EXPECT_EQ(b->getTouchPriority(), -2049) << r.tag;
        // Compares two truth values: the text is missing from the drawn label exactly when the box
        // is masked. For 250 "hero" is found, so false equals false; for 251 "pass1234" is not
        // found, so true equals true.
        EXPECT_EQ(shownText(b).find(r.text) == std::string::npos, r.masked) << r.tag;
    }
    // Where the marker stands.
    ASSERT_NE(layer->getAccountNode(), nullptr);
    EXPECT_TRUE(box(layer, 250)->getPosition().equals(layer->getAccountNode()->getPosition()));
    secrets.push_back("pass1234");
}

TEST_F(AccountLayers, TheRegistrationLayersFrameAndThreeEmptyBoxes) {
    // A saved account is present on purpose: the registration boxes must stay empty in spite of
    // it.
    defaults()->setStringForKey("username", "hero");
    LoginRegistLayer* layer = openRegist();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getInfo(), nullptr);
    EXPECT_FLOAT_EQ(layer->getInfo()->getPopupSize().height, 700);
    EXPECT_EQ(layer->getInfo()->getBtnOffsetY(), 10);
    EXPECT_EQ(layer->getTouchPriority(), -2038);
    EXPECT_EQ(layer->getDimLayer(), nullptr);
    for (int tag : {250, 251, 252}) {
        CCEditBox* b = box(layer, tag);
        ASSERT_NE(b, nullptr) << tag;
        EXPECT_EQ(std::string(b->getText()), "");
        EXPECT_EQ(placeholder(b), "必填");
        EXPECT_EQ(b->getMaxLength(), 20);
        EXPECT_FLOAT_EQ(b->getContentSize().width, 226);
        EXPECT_FLOAT_EQ(b->getContentSize().height, 35);
        EXPECT_FLOAT_EQ(b->getAnchorPoint().y, 0.5f);
        // Again one below the layer's own -2038, so that the boxes come first.
        EXPECT_EQ(b->getTouchPriority(), -2039) << tag;
    }
    ASSERT_NE(layer->getRepasswordNode(), nullptr);
    EXPECT_TRUE(box(layer, 252)->getPosition().equals(layer->getRepasswordNode()->getPosition()));
}

TEST_F(AccountLayers, TheLoginChecksInTheirOrderAndATabPasses) {
    LoginAccountLayer* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    struct Case {
        std::vector<std::string> typed;
        const char* toast;  // null: sent
    };
    // Rows with two faults pin the order of the checks. "he ro" with no password reports the empty
    // password, so both boxes are tested for emptiness before spaces are looked for; "he ro" with
    // "pa ss" then reports the account first. The row that is sent stands last, after the refused
    // ones.
    const Case cases[] = {
        {{"", ""}, "帐号不能为空"},
        {{"", "pass"}, "帐号不能为空"},
        {{"he ro", ""}, "密码不能为空"},
        {{"he ro", "pa ss"}, "帐号中不能包含空格"},
        {{"hero", "pa ss"}, "密码中不能包含空格"},
        {{"he\tro", "pass1234"}, nullptr},
    };
    for (const Case& c : cases) {
        fill(layer, c.typed);
        // Cleared after filling and before the tap, so a toast left by the previous row cannot
        // pass for this one's.
        boxes.clear();
        // The server's list grows over the whole case, so only the difference from this count
        // tells whether the tap sent something.
        const size_t before = server.requests().size();
        tapButton(layer->getInfo(), 2);
        settle();
        if (c.toast != nullptr) {
            EXPECT_EQ(lastToast(), c.toast) << c.typed[0] << "/" << c.typed[1];
            // Stops the case at once: the rows that follow type into the same open layer.
            ASSERT_EQ(server.requests().size(), before) << c.toast;
            EXPECT_EQ(std::string(box(layer, 250)->getText()), c.typed[0]) << "the typed text stays";
        } else {
            // The account server decides about the tab: no such account here.
            ASSERT_TRUE(replied());
            EXPECT_EQ(server.requests().size(), before + 1);
            EXPECT_EQ(lastToast(), "用户名或者密码错误");
        }
    }
    secrets.push_back("pass1234");
}

TEST_F(AccountLayers, TheRegistrationChecksInTheirOrderAndATabPasses) {
    LoginRegistLayer* layer = openRegist();
    ASSERT_NE(layer, nullptr);
    struct Case {
        std::vector<std::string> typed;
        const char* toast;  // null: sent
    };
    // Each row repairs the fault reported before it or adds one to show precedence. "new user",
    // "abc 123", "x" has three faults and reports the account's space; with the account put right
    // the password's space is reported, still ahead of the mismatch with "x". Two passwords that
    // differ in the last character are refused last.
    const Case cases[] = {
        {{"", "", ""}, "帐号不能为空"},
        {{"newuser", "", ""}, "密码不能为空"},
        {{"newuser", "abc123", ""}, "确认密码不能为空"},
        {{"new user", "abc 123", "x"}, "帐号中不能包含空格"},
        {{"newuser", "abc 123", "x"}, "密码中不能包含空格"},
        {{"newuser", "abc123", "abc124"}, "密码和确认密码不一致"},
        {{"new\tuser", "abc123", "abc123"}, nullptr},
    };
    for (const Case& c : cases) {
        fill(layer, c.typed);
        boxes.clear();
        const size_t before = server.requests().size();
        tapButton(layer->getInfo(), 2);
        settle();
        if (c.toast != nullptr) {
            EXPECT_EQ(lastToast(), c.toast) << c.typed[0] << "/" << c.typed[1] << "/" << c.typed[2];
            // A refused form sends nothing (and a sent one would close the layer under the
            // cases that follow).
            ASSERT_EQ(server.requests().size(), before) << c.toast;
        } else {
            // For the sent row just the request count matters; what registration replies lead to
            // is checked in a case of its own.
            ASSERT_TRUE(replied());
            EXPECT_EQ(server.requests().size(), before + 1);
        }
    }
    secrets.push_back("abc123");
}

TEST_F(AccountLayers, LoginRepliesAndTheGoodOneSavesTheAccount) {
    struct Case {
        const char* name;
        std::string body;  // "" with `fault` false: the server's own answer
        bool fault;
        const char* toast;
    };
    // A reply is judged by its length as well as its content. Ten characters still count as an
    // error code, while the eleven of the maintenance case further down count as accepted. Codes 1
    // and 4 share a text; the others fall to the general failure.
    const Case cases[] = {
        {"code 1", "1", true, "用户名或者密码错误"},
        {"code 4", "4", true, "用户名或者密码错误"},
        {"code 5", "5", true, "登录失败，请重试"},
        {"an empty reply", "", true, "登录失败，请重试"},
        {"ten characters are an error code", "0123456789", true, "登录失败，请重试"},
    };
    LoginAccountLayer* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    // Kept alive past its removal, to look at it afterwards.
    layer->retain();
    // Filled once for the whole loop: a refused reply leaves the layer and its text in place, so
    // each later tap sends the same account again.
    fill(layer, {"hero", "pass1234"});
    for (const Case& c : cases) {
        accountloop::Fault fault;
        fault.body = c.body;
        server.setFault(accountloop::Endpoint::Login, fault);
        boxes.clear();
        tapButton(layer->getInfo(), 2, false);
        // Looked at straight after the tap, while the request is still open. After replied() the
        // indicator is down and this could no longer be seen.
        EXPECT_TRUE(loadingShown()) << c.name;
        ASSERT_TRUE(replied()) << c.name;
        EXPECT_EQ(lastToast(), c.toast) << c.name;
        EXPECT_EQ(layer->getParent(), scene_) << c.name << ": the layer stays";
        EXPECT_FALSE(GameInfo::getInstance()->isAccountLoggedIn()) << c.name;
        // The settings must be untouched by a refused login, although the account was typed and
        // sent.
        EXPECT_EQ(setting("username"), "") << c.name;
    }
    // The server's own token: saved, flushed, logged in, closed.
    server.clearFaults();
    // Set up before the tap, since the post comes while the reply is being handled inside
    // replied().
    modeltest::NotificationRecorder posts({"UI_LOGIN_OPT_OK"});
    boxes.clear();
    tapButton(layer->getInfo(), 2);
    ASSERT_TRUE(replied());
    EXPECT_EQ(lastToast(), "登录成功");
    EXPECT_TRUE(GameInfo::getInstance()->isAccountLoggedIn());
    // Asks the server whose token the client holds, which ties the kept token to the one issued
    // for this account instead of merely checking that it is not empty.
    EXPECT_EQ(server.tokenOwner(GameInfo::getInstance()->getLoginToken()), "hero");
    EXPECT_EQ(setting("username"), "hero");
    EXPECT_EQ(setting("password"), "pass1234");
    // Reads the settings file itself: a value that was set but not flushed would pass the two
    // checks above and fail here.
    EXPECT_TRUE(onDisk("pass1234"));
    struct stat info {};
    ASSERT_EQ(stat(engine::CCUserDefault::getSettingsFilePath().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 means read and write for
    // the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    // Gives back the reference taken before the loop. It has to follow the last look at the layer,
    // which is already out of the scene and may be destroyed here.
    layer->release();
    secrets = {"pass1234", GameInfo::getInstance()->getLoginToken()};
}

// Calls the reply handler directly, so nothing goes through the server and no token can arrive
// with the answer. A long enough reply is then not sufficient: the layer stays open, the player is
// not logged in and the account is not saved.
TEST_F(AccountLayers, AnAcceptedLoginWithoutATokenIsTheMaintenanceNotice) {
    LoginAccountLayer* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    fill(layer, {"hero", "pass1234"});
    // Eleven characters: a success by length, but the client kept no token.
    layer->onLoginResponse(engine::CCString::create("abcdefghijk"));
    EXPECT_EQ(lastToast(), "你好，服务器在维护，请稍等片刻再登录游戏");
    EXPECT_EQ(layer->getParent(), scene_);
    EXPECT_FALSE(GameInfo::getInstance()->isAccountLoggedIn());
    EXPECT_EQ(setting("username"), "");
}

TEST_F(AccountLayers, RegistrationRepliesAndOkSavesTheAccount) {
    struct Case {
        const char* body;
        const char* toast;
    };
    // The success word is matched exactly. "OK" in capitals and "ok " with a trailing space both
    // end as failures, as does an empty reply, so there is neither case folding nor trimming.
    const Case cases[] = {
        {"1", "用户名格式不正确"}, {"2", "密码格式不正确"}, {"3", "用户名已经存在"},
        {"OK", "注册失败"},      {"", "注册失败"},       {"ok ", "注册失败"},
    };
    LoginRegistLayer* layer = openRegist();
    ASSERT_NE(layer, nullptr);
    layer->retain();
    // The server does the registration behind a scripted reply: each refused row uses a name
    // of its own.
    int row = 0;
    for (const Case& c : cases) {
        fill(layer, {"tried" + std::to_string(row++), "abc123", "abc123"});
        accountloop::Fault fault;
        fault.body = std::string(c.body);
        server.setFault(accountloop::Endpoint::Register, fault);
        boxes.clear();
        tapButton(layer->getInfo(), 2);
        ASSERT_TRUE(replied()) << c.body;
        EXPECT_EQ(lastToast(), c.toast) << "reply \"" << c.body << "\"";
        EXPECT_EQ(layer->getParent(), scene_) << c.body;
        EXPECT_EQ(setting("username"), "") << c.body;
    }
    // From here the server's own answer reaches the client. The name "newuser" is still free,
    // because the rows above used tried0 to tried5.
    server.clearFaults();
    fill(layer, {"newuser", "abc123", "abc123"});
    modeltest::NotificationRecorder posts({"UI_LOGIN_SHOW_LOGIN"});
    boxes.clear();
    tapButton(layer->getInfo(), 2);
    ASSERT_TRUE(replied());
    EXPECT_TRUE(server.hasAccount("newuser"));
    EXPECT_EQ(lastToast(), "恭喜你，注册成功");
    EXPECT_EQ(setting("username"), "newuser");
    EXPECT_EQ(setting("password"), "abc123");
    // Both values must have reached the settings file, so that the login layer can offer them
    // after a restart.
    EXPECT_TRUE(onDisk("newuser"));
    EXPECT_TRUE(onDisk("abc123"));
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    layer->release();
    secrets.push_back("abc123");
}

TEST_F(AccountLayers, EachButtonRemovesItsLayerThenPosts) {
    struct Case {
        bool regist;
        int button;
        const char* posted;
    };
    const Case cases[] = {
        {false, 0, "UI_LOGIN_SHOW_REGIST"},
        {false, 3, "UI_LOGIN_OPT_OK"},
        {true, 0, "UI_LOGIN_SHOW_LOGIN"},
        {true, 3, "UI_LOGIN_OPT_OK"},
    };
    for (const Case& c : cases) {
        engine::CCNode* layer = nullptr;
        CommonInfo* frame = nullptr;
        if (c.regist) {
            LoginRegistLayer* regist = openRegist();
            layer = regist;
            frame = regist != nullptr ? regist->getInfo() : nullptr;
        } else {
            LoginAccountLayer* account = openLogin();
            layer = account;
            frame = account != nullptr ? account->getInfo() : nullptr;
        }
        // One check covers both failures: the frame pointer is also null when the layer could not
        // be opened.
        ASSERT_NE(frame, nullptr);
        // The post finds the layer already gone.
        bool goneAtPost = false;
        modeltest::NotificationRecorder posts({c.posted});
        // The tap removes the layer from the scene. This reference keeps it alive for the observer
        // and for the checks after the tap, which would otherwise read a destroyed node.
        layer->retain();
        // Notes the layer's parent at the very moment of the post. Looking after the tap would
        // show that the layer was removed and that something was posted, but not which came first.
        struct Watch : engine::CCObject {
            engine::CCNode* layer = nullptr;
            bool* gone = nullptr;
            void seen(engine::CCObject*) { *gone = layer->getParent() == nullptr; }
        } watch;
        watch.layer = layer;
        watch.gone = &goneAtPost;
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            &watch, callfuncO_selector(Watch::seen), c.posted, nullptr);
        tapButton(frame, c.button);
        // The observer and the flag it writes to are locals of this round, so the registration has
        // to end before they go out of scope.
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&watch);
        EXPECT_EQ(posts.entries().size(), 1u) << c.posted;
        EXPECT_TRUE(goneAtPost) << c.posted;
        EXPECT_EQ(layer->getParent(), nullptr);
        layer->release();
    }
}

TEST_F(AccountLayers, TypedTextReachesTheBoxThroughTheTextInput) {
    LoginAccountLayer* layer = openLogin();
    ASSERT_NE(layer, nullptr);
    // The tap opens the box for input; without it the typed characters would have no box to go to.
    tapNode(box(layer, 250));
    // The tab is kept as part of the text, while the closing newline does not end up in the box.
    type("he\tro\n");
    step();
    EXPECT_EQ(std::string(box(layer, 250)->getText()), "he\tro");
}

TEST_F(AccountLayers, ALayerClosedBeforeItsReplyGetsNoCall) {
    struct Case {
        bool regist;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        engine::CCNode* layer = nullptr;
        if (c.regist) {
            LoginRegistLayer* regist = openRegist();
            ASSERT_NE(regist, nullptr);
            fill(regist, {"newuser", "abc123", "abc123"});
            // Called directly in place of a tap, so the request has started and no reply has been
            // waited for when the layer is removed below.
            regist->onRegist(nullptr);
            layer = regist;
        } else {
            LoginAccountLayer* account = openLogin();
            ASSERT_NE(account, nullptr);
            fill(account, {"hero", "pass1234"});
            account->onLogin(nullptr);
            layer = account;
        }
        layer->retain();
        // Removal comes before settle(), so the reply arrives with the layer already out of the
        // scene. The reference taken just above keeps the object readable for the checks.
        layer->removeFromParentAndCleanup(true);
        boxes.clear();
        ASSERT_TRUE(settle());
        // Two more frames give a late callback the chance to show itself before the absence of
        // toasts is checked.
        step(2);
        EXPECT_TRUE(boxes.toasts().empty()) << c.regist;
        EXPECT_EQ(setting("username"), "") << c.regist;
        // Ours is the only reference left: the exchange let go of it.
        EXPECT_EQ(layer->retainCount(), 1u) << c.regist;
        layer->release();
        // The layer that started the request no longer handles its end, so the case takes the
        // indicator down itself and the next round starts without it.
        Singleton<UILoading>::getInstance()->hideLoading();
    }
    secrets = {"pass1234", "abc123"};
}

}  // namespace
