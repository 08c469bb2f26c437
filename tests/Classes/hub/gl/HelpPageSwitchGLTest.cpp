// The hub's frame and panel switching on the off-screen context: the frame's children, the
// level gates, the same-panel test and the force flag, transient types and "uiBackPanel",
// types without a panel, "CHANGE_PANEL_RESULT", the top-up pop-up, "CurrentTempleTask", the
// texture drop and the observers.
#include <gtest/gtest.h>

#include <string>

#include "Classes/framework/net/Msg.h"
#include "engine/base/CCString.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/Classes/hub/gl/HubGLFixture.h"
#include "tests/support/GLPixels.h"

namespace {

using namespace engine;
using hubtest::HubGLTest;

// Cases build a hub with makeHub and then steer it from outside, either by posting notifications
// or by calling buildPanel, which goes past the checks that a posted change meets. Results are
// read back from the hub's tagged children, from the event list that the test panels and frame
// write to, and from recorders of posts, toasts and log lines. Recorders see just what happens
// while they live, so where they are created decides what is counted. GameInfo, the registry and
// the event list outlive a hub, so cases clear or restore them around the step under test.
enginetest::Rgba rgbaOf(const ccColor4B& c) {
    return enginetest::Rgba{c.r, c.g, c.b, c.a};
}

TEST_F(HubGLTest, InitBuildsTheFrameAndPanelZeroAndAnnouncesIt) {
    // The recorder and the log capture have to exist before makeHub, because panel 0 is built and
    // announced while the hub is being made.
    gametest::PostRecorder posts({"CHANGE_PANEL_RESULT", "UIUpdatePersonData"});
    enginetest::LogCapture log;
    ASSERT_NE(makeHub(), nullptr);
    EXPECT_EQ(log.count("HelpPage 构造"), 1u);
    EXPECT_EQ(log.count("开始加载首页!"), 1u);
    EXPECT_EQ(hub->getMsgType(), 0);
    hub->setMsgType(4);
    EXPECT_EQ(hub->getMsgType(), 4);
    EXPECT_EQ(hub->getCurrentPanelType(), 0);
    EXPECT_EQ(shownType(), 0);
    EXPECT_EQ(hub->getChildByTag(HelpPage::kPanelTag)->getZOrder(), 0);
    EXPECT_EQ(hub->getChildByTag(4003)->getZOrder(), HelpPage::kEffectLayerZ) << "effect layer";
    EXPECT_EQ(hub->getChildByTag(4001)->getZOrder(), HelpPage::kBarZ) << "top bar";
    EXPECT_EQ(hub->getChildByTag(4002)->getZOrder(), HelpPage::kBarZ) << "bottom bar";
    EXPECT_EQ(host()->getParent(), hub);
    EXPECT_EQ(host()->getZOrder(), HelpPage::kHostZ);
    // The count backs up the loop: with no sprites among the children the loop would check nothing
    // and still pass.
    int backgrounds = 0;
    for (unsigned i = 0; i < hub->getChildrenCount(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(hub->getChildren()->objectAtIndex(i));
        if (sprite == nullptr) continue;
        ++backgrounds;
        if (sprite->getZOrder() == HelpPage::kBackgroundZ) {
            EXPECT_FALSE(sprite->isVisible()) << "a build hides the background";
        } else {
            EXPECT_EQ(sprite->getZOrder(), HelpPage::kSecondBackgroundZ);
        }
    }
    EXPECT_EQ(backgrounds, 2);
    // The order matters as well as the content: the panel result goes out first, as a CCInteger
    // holding 0, then the person update with no object.
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"CHANGE_PANEL_RESULT", "CCInteger", "0"},
                                                                        {"UIUpdatePersonData", "none", ""}}));
    // A frame has to be drawn before its middle pixel can show panel 0's colour.
    harness.step(1.0 / 30);
    enginetest::expectPixelNear(harness.frame(), kFrameWidth / 2, kFrameHeight / 2, rgbaOf(hubtest::panelColour(0)), 2);
}

TEST_F(HubGLTest, LevelGatesRefuseWithTheirToastAndKeepThePanel) {
    struct Row {
        const char* level;
        int lilianPage;
        int type;
        const char* toast;  // null: the switch happens
    };
    // The rows sit on both sides of each limit. Type 3 needs level 20, but a lilianPage of 6 or 7
    // raises that to 45, so level 30 is refused on page 7 and let through on page 5. Type 5
    // changes between 14 and 15, and type 2 opens even at level 1.
    const Row rows[] = {
        {"19", 0, 3, "历练需要20级才能开启"}, {"30", 7, 3, "此玩法需要45级才能开启"}, {"30", 6, 3, "此玩法需要45级才能开启"}, {"30", 5, 3, nullptr}, {"20", 0, 3, nullptr}, {"44", 7, 3, "此玩法需要45级才能开启"},
        {"45", 7, 3, nullptr},     {"14", 0, 5, "竞技场需要15级才能开启"},  {"15", 0, 5, nullptr},     {"1", 0, 2, nullptr},
    };
    ASSERT_NE(makeHub(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.level) + " " + std::to_string(row.type));
        // Going back to panel 0 gives each row the same start. Otherwise the row with level 20
        // would find panel 3 still shown from the row before, and the same-panel test would hide
        // whether the gate let it through.
        hub->buildPanel(0);
        givePlayer(row.level);
        GameInfo::getInstance()->setLilianPage(row.lilianPage);
        gametest::BoxRecorder boxes;
        change(row.type);
        if (row.toast != nullptr) {
            EXPECT_EQ(boxes.toasts(), std::vector<std::string>{row.toast});
            EXPECT_EQ(shownType(), 0);
        } else {
            EXPECT_TRUE(boxes.toasts().empty());
            EXPECT_EQ(shownType(), row.type);
        }
    }
}

TEST_F(HubGLTest, TheShownPanelIsKeptUnlessTheForceFlagAsksForARebuild) {
    ASSERT_NE(makeHub(), nullptr);
    change(2);
    ASSERT_EQ(hubtest::countEvent("init 2"), 1);
    enginetest::LogCapture log;
    change(2);
    EXPECT_EQ(log.count("已经是当前界面，不用切换 tag==2"), 1u);
    EXPECT_EQ(hubtest::countEvent("init 2"), 1);
    // The flag is raised around a single change and lowered again at once, since GameInfo is
    // shared and a flag left up would force later switches too.
    GameInfo::getInstance()->setForcePanelSwitch(true);
    change(2);
    GameInfo::getInstance()->setForcePanelSwitch(false);
    // The first panel 2 was made in this same frame, so the autorelease pool still holds it after
    // the switch. Its destroy event comes once the step has emptied the pool.
    harness.step(1.0 / 30);
    EXPECT_EQ(hubtest::countEvent("init 2"), 2);
    EXPECT_EQ(hubtest::countEvent("destroy 2"), 1) << "the old one is gone";
}

TEST_F(HubGLTest, TransientTypesAreNotRememberedAndBackReturnsToTheirOpener) {
    ASSERT_NE(makeHub(), nullptr);
    change(13);
    change(26);
    EXPECT_EQ(shownType(), 26);
    // The shown type and the remembered type part here: 26 is on screen while 13 stays remembered,
    // and that is the type "uiBackPanel" goes back to.
    EXPECT_EQ(hub->getCurrentPanelType(), 13);
    post("uiBackPanel");
    EXPECT_EQ(shownType(), 13);
    for (int type = 0; type < kPanelTypeCount; ++type) {
        EXPECT_EQ(hub->isTransientPanelType(type), type >= 19) << type;
    }
}

TEST_F(HubGLTest, TypesWithoutAPanelAreRememberedShowTheToastAndNoPanel) {
    ASSERT_NE(makeHub(), nullptr);
    // 11 and 25 are ordinary numbers without a panel, and -1 lies below the range. 29 is
    // remembered although it is above 19, which agrees with the transient rule only if it lies at
    // or beyond kPanelTypeCount.
    for (int type : {11, 25, 29, -1}) {
        SCOPED_TRACE(type);
        // Starting from 2 makes the remembered type readable afterwards: 25 must leave the 2 in
        // place, while the others overwrite it.
        change(2);
        gametest::BoxRecorder boxes;
        change(type);
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"该功能暂未开放，敬请期待"});
        EXPECT_EQ(hub->getChildByTag(HelpPage::kPanelTag), nullptr);
        EXPECT_EQ(hub->getCurrentPanel(), nullptr);
        EXPECT_EQ(hub->getCurrentPanelType(), type == 25 ? 2 : type) << "25 is transient";
    }
    change(2);
    EXPECT_EQ(shownType(), 2) << "the next switch works";
    // Type 12 was registered by the fixture, so clearing the registry turns a working type into
    // one that nobody can make.
    HubRegistry::clearAll();
    gametest::BoxRecorder boxes;
    change(12);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"该功能暂未开放，敬请期待"}) << "a type nobody registered";
}

TEST_F(HubGLTest, ChangePanelResultOnlyForZeroToSixAlsoWhenMakingFails) {
    ASSERT_NE(makeHub(), nullptr);
    gametest::PostRecorder posts({"CHANGE_PANEL_RESULT"});
    // The recorder was created after the hub, so panel 0's own post is not in the list. Of the
    // twelve types built, 1 to 6 post a result; 7, 11, 12, 13, 17 and 26 stay silent.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 12, 13, 26, 17, 11}) hub->buildPanel(type);
    std::vector<std::string> texts;
    for (const auto& p : posts.posts()) texts.push_back(p.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    posts.clear();
    // Making panel 2 now fails, yet its result is still posted once, next to the toast. The
    // setting is static and outlives the case; the fixture's SetUp puts it back to -1.
    hubtest::TestPanel::failingType() = 2;
    gametest::BoxRecorder boxes;
    hub->buildPanel(2);
    EXPECT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"该功能暂未开放，敬请期待"});
}

TEST_F(HubGLTest, ChangePanelIgnoresAnythingButAnInteger) {
    ASSERT_NE(makeHub(), nullptr);
    // Building the hub has already recorded events for panel 0, so they are dropped to let an
    // empty list mean that nothing was built.
    hubtest::clearEvents();
    // The text would name a valid type if it were parsed, so this shows that the object's class
    // decides. The next post covers a null object.
    post("uiChangePanel", CCString::create("2"));
    post("uiChangePanel");
    EXPECT_EQ(shownType(), 0);
    EXPECT_TRUE(hubtest::events().empty());
}

TEST_F(HubGLTest, ASwitchClosesTheTopUpPopupButLeavesItsFlag) {
    ASSERT_NE(makeHub(), nullptr);
    // An empty layer will do, because the switch finds the pop-up by its tag under the host.
    host()->addChild(CCLayer::create(), 0, HelpPage::kRechargeTag);
    change(2);
    EXPECT_NE(host()->getChildByTag(HelpPage::kRechargeTag), nullptr) << "flag not set";
    GameInfo::getInstance()->setRechargeOpen(true);
    change(3);
    EXPECT_EQ(host()->getChildByTag(HelpPage::kRechargeTag), nullptr);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());

    // The flag is lowered so that finding it raised afterwards proves that "UIChangeToRecharge"
    // set it.
    GameInfo::getInstance()->setRechargeOpen(false);
    change(6);
    // Panel 6 is already shown and the force flag is down, so a posted change to 6 would be turned
    // away. The count of 2 is one init from change(6) and one from the recharge post.
    givePlayer("1");
    post("UIChangeToRecharge");
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    EXPECT_EQ(shownType(), 6);
    EXPECT_EQ(hubtest::countEvent("init 6"), 2) << "built directly, without the same-panel test";
    GameInfo::getInstance()->setRechargeOpen(false);
}

// The switch to the line-up resets its team page and leaves the member the caller chose.
TEST_F(HubGLTest, RenwuSetsThePendingPageToZero) {
    ASSERT_NE(makeHub(), nullptr);
    GameInfo::getInstance()->setRenwuSubPage("3");
    // Both values start away from 0, so a reset of either one would show.
    GameInfo::getInstance()->setPendingTeamPage(2);
    change(1);
    EXPECT_EQ(shownType(), 1);
    EXPECT_EQ(GameInfo::getInstance()->getPendingTeamPage(), 0);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "3");
}

// Packs a task the way the network delivers it, as serialized bytes in a Msg. The Msg is
// autoreleased, so callers must not release it, and without a horse the field stays unset rather
// than being set to 0.
Msg* templeTaskMsg(int index, bool withHorse) {
    Q7::Protocol::CurrentTempleTask task;
    task.set_index(index);
    if (withHorse) task.set_horsetypeid(60015);
    std::string body;
    EXPECT_TRUE(q7proto::serialize(task, &body));
    auto* msg = new Msg();
    // The buffer has one byte more than the body, and length leaves that byte out.
    msg->data = new char[body.size() + 1];
    std::copy(body.begin(), body.end(), msg->data);
    msg->length = static_cast<int>(body.size());
    msg->autorelease();
    return msg;
}

TEST_F(HubGLTest, CurrentTempleTaskShowsTheTempleScreenAndLeavesTheType) {
    ASSERT_NE(makeHub(), nullptr);
    change(13);
    gametest::PostRecorder posts({"CHANGE_PANEL_RESULT"});
    // The first round sends task 7 with a horse, the second task 8 without one. An unset horse id
    // reads as 0 in the log and must not lead to showCatchHorse. Events and log start afresh in
    // each round, so the counts belong to one message.
    for (bool withHorse : {true, false}) {
        SCOPED_TRACE(withHorse);
        hubtest::clearEvents();
        enginetest::LogCapture log;
        post("CurrentTempleTask", templeTaskMsg(withHorse ? 7 : 8, withHorse));
        EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), withHorse ? "7" : "8");
        EXPECT_EQ(shownType(), 17);
        CCNode* screen = hub->getChildByTag(HelpPage::kTempleScreenTag);
        ASSERT_NE(screen, nullptr);
        // 320 and 480 are the middle of the 640 × 960 design.
        EXPECT_EQ(screen->getPosition().x, 320);
        EXPECT_EQ(screen->getPosition().y, 480);
        EXPECT_EQ(hub->getCurrentPanelType(), 13);
        EXPECT_EQ(hubtest::countEvent("temple.updateTempleInfo"), 1);
        EXPECT_EQ(hubtest::countEvent("temple.showCatchHorse 60015 0"), withHorse ? 1 : 0);
        EXPECT_EQ(log.count(withHorse ? "有没有horseid ＝＝ 60015" : "有没有horseid ＝＝ 0"), 1u);
    }
    EXPECT_TRUE(posts.posts().empty());
    post("CurrentTempleTask", CCString::create("7"));  // no Msg: ignored
    auto* broken = new Msg();
    // These bytes cannot be parsed: 0x08 opens field 1 as a varint, and 0x80 says that another
    // byte follows, but the length ends there.
    broken->data = new char[2]{'\x08', '\x80'};
    broken->length = 2;
    post("CurrentTempleTask", broken);
    // This Msg came from new without autorelease, so the case gives up its own reference.
    broken->release();
    // The 8 is left from the second round, so neither the string "7" nor the broken message
    // reached the manager.
    EXPECT_EQ(TempleManager::getInstance()->getCurrentTaskId(), "8");
}

TEST_F(HubGLTest, ABuildDropsTexturesOnlyTheOldPanelHeld) {
    ASSERT_NE(makeHub(), nullptr);
    change(2);
    const char* picture = "logo.png";
    CCSprite* sprite = CCSprite::create(picture);
    ASSERT_NE(sprite, nullptr);
    // Once the pool lets go, the panel is the sprite's sole owner, so the picture's texture is
    // held by nothing else but the cache when the switch removes the panel.
    hub->getCurrentPanel()->addChild(sprite);
    harness.step(1.0 / 30);  // the panel and the sprite leave the autorelease pool
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    ASSERT_NE(cache->textureForKey(picture), nullptr);
    change(3);
    EXPECT_EQ(cache->textureForKey(picture), nullptr);
    EXPECT_NE(cache->textureForKey("image/ui/common/disable/bg_017.jpg"), nullptr) << "the hub still holds it";
}

TEST_F(HubGLTest, ExitRemovesTheTwentyObserversAndTheEndReleasesTheTopBar) {
    ASSERT_NE(makeHub(), nullptr);
    // The step empties the autorelease pool, so the reference taken next is the last one once the
    // hub leaves the scene. Without it the final release would not run the destructor, and its log
    // line would be missing.
    harness.step(1.0 / 30);
    hub->retain();
    hub->removeFromParentAndCleanup(true);
    // removeAllObservers returns how many it removed, so 0 shows that leaving the scene had
    // already done the work. Adding the hub again registers the full set, which the second call
    // counts.
    EXPECT_EQ(CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(hub), 0);
    scene->addChild(hub);
    EXPECT_EQ(CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(hub), HelpPage::kObservedCount);
    hub->removeFromParentAndCleanup(true);
    hubtest::clearEvents();
    enginetest::LogCapture log;
    hub->release();
    // The hub is gone, and TearDown would otherwise use the dangling pointer.
    hub = nullptr;
    EXPECT_EQ(log.count("HelpPage 析构"), 1u);
    EXPECT_EQ(hubtest::countEvent("frame.releaseTopBar"), 1);
}

TEST_F(HubGLTest, MessageBoxCallbacksOnlyLogTheirNames) {
    ASSERT_NE(makeHub(), nullptr);
    enginetest::LogCapture log;
    hubtest::clearEvents();
    // A null sender will do, as the callbacks do nothing with it beyond logging their names.
    hub->msgBoxCallBackOK(nullptr);
    hub->msgBoxCallBackCancel(nullptr);
    hub->msgBoxCallBackClose(nullptr);
    EXPECT_EQ(log.count("HelpPage::msgBoxCallBackOK"), 1u);
    EXPECT_EQ(log.count("HelpPage::msgBoxCallBackCancel"), 1u);
    EXPECT_EQ(log.count("HelpPage::msgBoxCallBackClose"), 1u);
    EXPECT_TRUE(hubtest::events().empty());
}

// Without its background picture the hub still switches and says so once.
TEST_F(HubGLTest, AMissingBackgroundIsLoggedOnceAndNeverTouched) {
    enginetest::TempDir emptyBundle;
    engine::CCFileUtilsLinux::setBundleRoot(emptyBundle.path());
    // The purge drops the shared object together with its search paths, so the scratch folder with
    // the panels' scene files has to be set again on the new one.
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({scratch.path()});
    enginetest::LogCapture log;
    ASSERT_NE(makeHub(), nullptr);
    hub->setBackgroundVisible(1);
    change(2);
    EXPECT_EQ(shownType(), 2);
    EXPECT_EQ(log.count("bg_017.jpg\" is missing"), 1u);
    hub->removeFromParentAndCleanup(true);
    hub = nullptr;
    engine::CCFileUtilsLinux::setBundleRoot("");
    engine::CCFileUtils::purgeFileUtils();
}

TEST_F(HubGLTest, AnAbsentTextShowsNoToastAndIsLoggedOnce) {
    ASSERT_NE(makeHub(), nullptr);
    // The texts are dropped after the hub is built, so its own start still finds them.
    LangMgr::getInstance()->resetForTesting();
    gametest::BoxRecorder boxes;
    enginetest::LogCapture log;
    change(11);
    // Moving to 2 in between keeps the second 11 from counting as the type already current. The
    // two refused changes to 3 need no such step, because a refusal leaves the current type alone.
    change(2);
    change(11);
    givePlayer("1");
    change(3);
    change(3);
    EXPECT_TRUE(boxes.toasts().empty());
    EXPECT_EQ(log.count("lang: no text for id 577"), 1u);
    EXPECT_EQ(log.count("lang: no text for id 63"), 1u);
}

// The result goes out after the new panel is made and before it is added: observers see the
// old panel gone and no new one yet.
TEST_F(HubGLTest, TheResultIsPostedBeforeTheNewPanelIsAdded) {
    ASSERT_NE(makeHub(), nullptr);
    // The observer lives on the stack and the notification centre does not own it, so it has to be
    // unregistered before the case ends.
    struct Observer : public CCObject {
        HelpPage* hub = nullptr;
        std::vector<int> shownAtPost;
        void seen(CCObject*) {
            CCPanel* panel = hub->getCurrentPanel();
            shownAtPost.push_back(panel != nullptr ? panel->getPanelType() : -1);
        }
    } observer;
    observer.hub = hub;
    // Registering after makeHub leaves out panel 0's post, so two switches give exactly two
    // entries.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &observer, callfuncO_selector(Observer::seen), "CHANGE_PANEL_RESULT", nullptr);
    change(2);
    change(3);
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&observer);
    EXPECT_EQ(observer.shownAtPost, (std::vector<int>{-1, -1}));
    EXPECT_EQ(shownType(), 3);
}

}  // namespace
