// The chat screen without a GL context: who may speak and the top-up question, the chat
// alert and what is sent from it (only its own reply, once), the tabs and the edge rule, the
// three row layouts, the player pop-up, and the messages the list drops while shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/AlertText.h"
#include "Classes/PlatformBridge.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/chat/ChatSubInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using screenstest::unsequenced;

using engine::CCNotificationCenter;

// Drives the chat screen through its buttons and the notifications it listens to, and checks what
// is sent, posted and shown. Each case seeds the player and the message list, opens the panel
// through the hub, and then presses buttons, answers recorded dialogs or delivers server replies.
// Model, hub and notification centre are shared by the whole process, so the set-up clears the
// social data, and cases that try several players or screen heights leave the panel and enter it
// again. Checking the sent commands also uses them up, so each check covers only what came since
// the last one.
std::string ChatTestText(int id) { return LangMgr::getInstance()->getText(id); }

// Hands a server reply to the controllers by name, with its raw bytes and their length. The effect
// is complete on return: the tests read the model and the table right after it, without a frame
// between.
void deliver(const screenreplies::Reply& reply) {
    controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
}

class ChatScreen : public screenstest::ScreenFixture {
protected:
    // The seeded player may speak by level 45 alone, as VIP 2 is one short. The id 1001 is what
    // later tells the player's own rows from those of others.
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        socialtest::clearSocial();
        socialtest::recordMailWriter();
        seed().player("1001", "云中鹤", "45").vip("2");
        // The heads, as the login screen loads them.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            "image/element/character/renwuHead.plist");
    }
    // Five lines: system, own, and three of others (one on channel 2).
    void seedLines() {
        seed()
            .speak(4, "1", "天机阁", "仙门大比今晚开启。")
            .speak(1, "30002", "萧寒江", "可有道友同去秘境？", "1")
            .speak(1, "1001", "云中鹤", "算我一个！", "2", "10901")
            .speak(2, "30003", "苏小雨", "今日灵石翻倍。")
            .speak(1, "30001", "林清瑶", "得了一件紫色法宝。", "3", "99999");
    }
    ChatPanel* openChat() {
        auto* panel = screenstest::switchTo<ChatPanel>(PanelType_Chat);
        step();
        return panel;
    }
    ChatCell* row(ChatPanel* panel, unsigned int index) {
        return screenstest::cellAt<ChatCell>(panel->getTable(), index);
    }
    ChatSubInfo* popup() { return screenstest::topPopup<ChatSubInfo>(); }
    // The pop-up of the message shown in row `index`, opened by its head's button.
    ChatSubInfo* openPopupOn(ChatPanel* panel, unsigned int index) {
        ChatCell* cell = row(panel, index);
        // Null when the row is not there or its button cannot be pressed, so the callers assert on
        // the result before using the pop-up.
        if (cell == nullptr || !screenstest::press(cell->getOthersButton())) return nullptr;
        return popup();
    }
    // Compares the sprite's displayed frame with the cached one of that name; a missing sprite
    // counts as not showing it.
    static bool shows(engine::CCSprite* sprite, const char* frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(
                   engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
};

// ---- Layout ----

// The speak button stands wholly above the bottom menu's picture (drawn over the panels), and
// so does the back button every panel puts above the menu.
TEST_F(ChatScreen, TheSpeakButtonStandsAboveTheBottomMenu) {
    seed().player("1001", "云中鹤", "45");
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getSpeakButton(), nullptr);
    BottomMenu* bar = BottomMenu::getInstance();
    // The heights below are converted to world coordinates through the bar's parents, so it has to
    // be on the stage first.
    ASSERT_NE(bar->getParent(), nullptr) << "the hub adopted the bar";
    float barTop = 0;
    for (unsigned int i = 0; i < bar->getChildrenCount(); ++i) {
        auto* picture = dynamic_cast<engine::CCSprite*>(bar->getChildren()->objectAtIndex(i));
        if (picture == nullptr) continue;
        const engine::CCRect box = picture->boundingBox();
        // A child's bounding box is in the bar's own coordinates; its upper edge is converted
        // before the highest is kept, so that it can be compared with the button's.
        barTop = std::max(barTop, bar->convertToWorldSpace(engine::CCPoint(0, box.getMaxY())).y);
    }
    // The height starts at 0, and a bar without pictures would leave it there and let the
    // comparison below pass for no reason.
    ASSERT_GT(barTop, 0) << "the bar's picture";
    engine::CCMenuItemSprite* speak = panel->getSpeakButton();
    // The button's own origin, its lower left corner, gives its bottom edge in world coordinates.
    const float speakBottom = speak->convertToWorldSpace(engine::CCPoint(0, 0)).y;
    EXPECT_GE(speakBottom, barTop);
}

// ---- Who may speak ----

TEST_F(ChatScreen, LevelFortyFiveOrVipThreeSpeaksAndAnyoneElseIsOfferedTheTopUp) {
    struct Row {
        const char* level;
        const char* vip;
        bool alert;
    };
    // Each limit is tried by itself: 44 with VIP 2 misses both by one, 45 with VIP 0 passes by
    // level alone, level 1 with VIP 3 by VIP alone, and the last passes both.
    const Row rows[] = {{"44", "2", false}, {"45", "0", true}, {"1", "3", true}, {"120", "9", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "level " << r.level << " vip " << r.vip);
        // New recorders and cleared boxes for each row, so that the indexes and counts below start
        // from zero again.
        gametest::RecordingDialogs dialogs;
        modeltest::NotificationRecorder posts({"UIChangeToRecharge"});
        boxes().clear();
        seed().player("1001", "云中鹤", r.level).vip(r.vip);
        // Leaves the chat screen first, so that openChat() enters it anew for this row's player.
        screenstest::switchTo(PanelType_Interface);
        ChatPanel* panel = openChat();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
        if (r.alert) {
            ASSERT_EQ(dialogs.alerts.size(), 1u);
            const gametest::RecordingDialogs::Alert& alert = dialogs.alerts[0];
            EXPECT_TRUE(alert.input);
            EXPECT_EQ(alert.title, ChatTestText(51));
            EXPECT_EQ(alert.message, ChatTestText(338));
            EXPECT_EQ(alert.button0, ChatTestText(216));
            EXPECT_EQ(alert.button1, ChatTestText(438));
            EXPECT_EQ(alert.initial, "");
            EXPECT_EQ(alert.limit, 76);
            // A number other than 0 means that the panel is waiting for this alert's answer; it is
            // what a returned text is matched against.
            EXPECT_NE(panel->getPendingRequest(), 0);
            EXPECT_TRUE(boxes().boxes().empty());
        } else {
            EXPECT_TRUE(dialogs.alerts.empty());
            ASSERT_EQ(boxes().boxes().size(), 1u);
            EXPECT_EQ(boxes().boxTexts()[0], ChatTestText(99));
            EXPECT_EQ(panel->getMsgType(), ChatPanel::kTopUpQuestion);
            // Cancel comes first and must post nothing. The button is then pressed again, which
            // opens a second question at index 1 for the OK.
            EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Cancel));
            EXPECT_TRUE(posts.entries().empty()) << "its other button does nothing";
            EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
            ASSERT_EQ(boxes().boxes().size(), 2u);
            EXPECT_TRUE(boxes().answer(1, gametest::BoxRecorder::Answer::Ok));
            ASSERT_EQ(posts.entries().size(), 1u) << "OK posts it once";
            EXPECT_EQ(posts.entries()[0].object, nullptr);
            // The hub answers with the shop (type 6) and its top-up screen, which ask for their
            // lists on entry.
            commands().expectSent(
                {unsequenced("BoughtVipGifts"), unsequenced("GetSaleList"), "TopUpGoodList"});
        }
        // The check in the refused branch has already used up the shop's requests, so for every
        // row this means that nothing further was sent.
        commands().expectNothingSent();
        step();
    }
}

// ---- The chat alert's text ----

TEST_F(ChatScreen, TheConfirmedTextIsSentWithEachBlankAsABar) {
    struct Row {
        std::string typed;
        const char* sent;  // null: nothing
    };
    // Blanks are replaced one for one and not merged: two give two bars, and three blanks alone
    // are still sent as three bars. Only an empty text sends nothing.
    const Row rows[] = {{"hello there", "Speak hello|there"},
                        {"a  b", "Speak a||b"},
                        {"   ", "Speak |||"},
                        {"仙友 你好", "Speak 仙友|你好"},
                        {"", nullptr}};
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        gametest::RecordingDialogs dialogs;
        EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        // The arguments are the dialog's index, the button (1 confirms, 0 cancels) and the typed
        // text.
        dialogs.press(0, 1, r.typed);
        if (r.sent != nullptr) {
            commands().expectSent({r.sent});
        } else {
            commands().expectNothingSent();
        }
        // No reply is delivered here, so the wait indicator is taken down by hand before the speak
        // button is pressed again.
        screenstest::hideWaitIndicator();
    }
    // Cancel posts nothing.
    gametest::RecordingDialogs dialogs;
    // The recorder above is a new one, so this alert has index 0 again.
    EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
    dialogs.press(0, 0, "不发了");
    commands().expectNothingSent();
}

TEST_F(ChatScreen, OnlyTheChatsOwnAlertIsSentAndOnlyOnce) {
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    gametest::RecordingDialogs dialogs;
    // Another dialog's text, posted under the same name: the rename alert.
    PlatformBridge::showNameInputAlert("云中鹤");
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // This answer arrives under the notification name the chat listens to, but the chat has opened
    // no alert yet, so it has no request to match.
    dialogs.press(0, 1, "新名字");
    // A plain text under that name.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "Data_FromUIAlertView", engine::CCString::create("plain text"));
    commands().expectNothingSent();
    // The chat's own request, answered while the rename's is open too.
    EXPECT_TRUE(screenstest::press(panel->getSpeakButton()));
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    // Kept before the alert is answered, because the answer sets the pending number back to 0 and
    // the replay below needs the old one.
    const int request = panel->getPendingRequest();
    ASSERT_NE(request, 0);
    // Index 1 is the chat's own alert; the rename alert, opened first, has index 0.
    dialogs.press(1, 1, "hello there");
    commands().expectSent({"Speak hello|there"});
    // With the number back at 0, the same request's text no longer matches when it is posted a
    // second time.
    EXPECT_EQ(panel->getPendingRequest(), 0);
    // The same request's text again sends nothing.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("Data_FromUIAlertView",
                                                                       AlertText::create(request, "again"));
    commands().expectNothingSent();
}

// ---- Tabs and the edge rule ----

TEST_F(ChatScreen, TabOneListsChannelOneAndEveryMessageRebuildsTheShownTab) {
    seedLines();
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentTab(), 0);
    // The first tab shows the model's list itself, the same object, while tab 1 shows an array the
    // panel filters for itself. That is why the array's contents are checked separately.
    EXPECT_EQ(panel->getTable()->getDataArray(), socialtest::player()->getSpeakList());
    panel->showTab(1);
    // Three of the five seeded lines are on channel 1; the system's line and the one on channel 2
    // are left out.
    ASSERT_EQ(panel->getChannelArray()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<Speaks*>(panel->getChannelArray()->objectAtIndex(i))->channel, 1);
    }
    EXPECT_EQ(panel->getTable()->getDataArray(), panel->getChannelArray());
    // Kept to compare by address: a rebuild puts another table view in its place.
    engine::extension::CCTableView* before = panel->getTable()->getTableView();
    // The new message is on channel 2, so it does not belong in the shown tab. The table is still
    // rebuilt, and the filtered count stays at 3.
    deliver(socialtest::speakReply(30003, "苏小雨", "再说一句。", 2));
    EXPECT_NE(panel->getTable()->getTableView(), before) << "rebuilt";
    EXPECT_EQ(panel->getChannelArray()->count(), 3u) << "still channel 1 only";
    // Something else posted under "uiSpeak" changes nothing; a tab of 2 or more is ignored.
    before = panel->getTable()->getTableView();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiSpeak", engine::CCArray::create());
    panel->showTab(2);
    EXPECT_EQ(panel->getTable()->getTableView(), before);
    EXPECT_EQ(panel->getCurrentTab(), 1);
}

TEST_F(ChatScreen, FewRowsStayAtTheTopAndAFullerListEndsOnTheNewest) {
    struct Row {
        float height;
        int messages;
        bool atEnd;
    };
    // For each screen height, the largest count that stays at the top and the next one, which ends
    // on the newest: 5 and 6 messages at 960, 7 and 8 at 1136.
    const Row rows[] = {{960, 5, false}, {960, 6, true}, {1136, 7, false}, {1136, 8, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.height << " points, " << r.messages << " messages");
        uitoolkittest::ScopedScreen screen(r.height);
        socialtest::clearSocial();
        for (int i = 0; i < r.messages; ++i)
            seed().speak(1, "30002", "萧寒江", "第" + std::to_string(i) + "句");
        // The panel has to be entered again after the height and the list have changed, so that
        // its table is laid out for both.
        screenstest::switchTo(PanelType_Interface);
        ChatPanel* panel = openChat();
        ASSERT_NE(panel, nullptr);
        CCTableViewLayer* host = panel->getTable();
        // Read before anything scrolls. Moving to the expected edge must then leave the offset as
        // it was, which shows that the panel had already opened there.
        const float shown = host->getContentOffset().y;
        host->scrollToEdge(r.atEnd);
        EXPECT_FLOAT_EQ(shown, host->getContentOffset().y);
        host->scrollToEdge(!r.atEnd);
        // When the rows fit the view both edges give the same offset, so the difference is asked
        // for only when the rows, at 108 points each, are higher than the view.
        if (r.messages * 108 > host->getTableView()->getViewSize().height) {
            EXPECT_NE(shown, host->getContentOffset().y) << "the two edges differ";
        }
    }
}

// ---- Rows ----

TEST_F(ChatScreen, RowsShowTheSystemOwnAndOtherLayouts) {
    seedLines();
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    ChatCell* system = row(panel, 0);
    ASSERT_NE(system, nullptr);
    // One cell class carries all three layouts, and exactly one of them may be visible, so the
    // other two are checked as hidden.
    EXPECT_TRUE(system->getSystemChat()->isVisible());
    EXPECT_FALSE(system->getOthersChat()->isVisible());
    EXPECT_FALSE(system->getMyselfChat()->isVisible());
    EXPECT_EQ(std::string(system->getSystemName()->getString()),
              LangMgr::getInstance()->formatText(575, "s", 100, "天机阁"));
    EXPECT_EQ(std::string(system->getSystemContent()->getString()), "仙门大比今晚开启。");

    ChatCell* other = row(panel, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->getOthersChat()->isVisible());
    EXPECT_FALSE(other->getMyselfChat()->isVisible());
    EXPECT_FALSE(other->getSystemChat()->isVisible());
    EXPECT_EQ(std::string(other->getOthersName()->getString()), "萧寒江(VIP1)");
    // Anchored at its lower left corner, the bubble of another speaker grows to the right and
    // upwards as its text gets longer.
    EXPECT_FLOAT_EQ(other->getOthersBubble()->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(other->getOthersBubble()->getAnchorPoint().y, 0);
    // Template 10934: its quality frame and its head.
    EXPECT_TRUE(shows(other->getOthersIconBG(), "bg_024.png"));
    EXPECT_TRUE(shows(other->getOthersIcon(), "npc10934_b.png"));

    ChatCell* own = row(panel, 2);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->getMyselfChat()->isVisible());
    EXPECT_FALSE(own->getOthersChat()->isVisible());
    EXPECT_EQ(std::string(own->getMyselfName()->getString()), "云中鹤(VIP2)");
    EXPECT_EQ(std::string(own->getMyselfContent()->getString()), "算我一个！");
    // The player's own bubble is the mirror image: anchored at the lower right corner, it grows to
    // the left.
    EXPECT_FLOAT_EQ(own->getMyselfBubble()->getAnchorPoint().x, 1);
    EXPECT_FLOAT_EQ(own->getMyselfBubble()->getAnchorPoint().y, 0);
    EXPECT_TRUE(shows(own->getMyselfIcon(), "npc10901_b.png"));

    // A speaker of no template gets template 10001's.
    ChatCell* unknown = row(panel, 4);
    ASSERT_NE(unknown, nullptr);
    // The line names template 99999, which is not found; frame and head both come from the
    // substitute, so the two stay consistent.
    EXPECT_TRUE(shows(unknown->getOthersIconBG(), "bg_020.png"));
    EXPECT_TRUE(shows(unknown->getOthersIcon(), "npc10001_b.png"));
}

TEST_F(ChatScreen, AChannelFourMessageIsASystemMessageEvenFromThePlayer) {
    // The speaker id is the player's own, so this fails if the cell looks at the speaker before
    // the channel.
    seed().speak(4, "1001", "云中鹤", "系统转述");
    ChatPanel* panel = openChat();
    ChatCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getSystemChat()->isVisible());
    EXPECT_FALSE(cell->getMyselfChat()->isVisible());
}

TEST_F(ChatScreen, AHeadWithoutItsPictureShowsTheFallbackHead) {
    // Takes this one frame out of the cache while the case runs. The template itself is known
    // here, so the substitute is a general head and not template 10001's.
    screenstest::ScopedFrames frames({}, {"npc10934_b.png"});
    seed().speak(1, "30002", "萧寒江", "无像之人");
    ChatPanel* panel = openChat();
    ChatCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(shows(cell->getOthersIcon(), "friend001_b.png"));
}

TEST_F(ChatScreen, ARowWithoutAMessageDoesNothingAndKeepsTheBubblePlaceholder) {
    // Built straight from its scene and outside a table, so no message has been set and the labels
    // still hold their initial texts.
    ChatCell* cell = dynamic_cast<ChatCell*>(
        GameHelper::createNodeFromCCB("ccb/", "ChatCell", ChatCellLoader::loader(), nullptr));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->getOthersContent()->getString()), ChatCell::kPlaceholder);
    EXPECT_EQ(std::string(cell->getSystemName()->getString()), " ");
    EXPECT_GT(cell->getOneSquareWide(), 0);
    // An empty array stands for data of the wrong type: the cell must end up with no record rather
    // than take the object for a message.
    cell->updateCell(engine::CCArray::create());
    EXPECT_EQ(cell->getSpeaks(), nullptr);
    // Called directly with no sender; without a record there is no one to open the pop-up for.
    cell->callBackBtn(nullptr);
    EXPECT_EQ(popup(), nullptr);
}

// ---- The player pop-up ----

TEST_F(ChatScreen, ThePopupShowsThreeButtonsAndTakesTheHostsPriorities) {
    seedLines();
    // Capturing starts before the panel is opened, so that the line logged when the pop-up
    // registers for touches is caught.
    enginetest::LogCapture log;
    ChatPanel* panel = openChat();
    ChatSubInfo* opened = openPopupOn(panel, 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(opened->getNameLabel()->getString()), "萧寒江");
    // The pop-up still answers the pointer, but the button has been taken off its parent, so it is
    // neither drawn nor pressed.
    EXPECT_EQ(opened->getButton(3)->getParent(), nullptr) << "the fourth button is gone";
    EXPECT_EQ(opened->getCaption(3)->getParent(), nullptr);
    EXPECT_TRUE(shows(opened->getCaption(0), "ft_normal_043.png"));
    EXPECT_TRUE(shows(opened->getCaption(1), "ft_normal_044.png"));
    EXPECT_TRUE(shows(opened->getCaption(2), "ft_normal_116.png")) << "records from messages are no friends";
    // The first pop-up of the host: -2048; the frame one before, the menus two before.
    EXPECT_EQ(opened->getLayerPriority(), -2048);
    // Lower numbers are asked first: the menus at -2050 before the frame at -2049, and that before
    // the layer at -2048. A menu with a number above the layer's would be asked too late.
    EXPECT_EQ(opened->getInfo()->getLayerPriority(), -2049);
    EXPECT_EQ(opened->getInfo()->getMenu()->getTouchPriority(), -2050);
    EXPECT_EQ(opened->getMenu()->getTouchPriority(), -2050);
    EXPECT_TRUE(log.contains("registerWithTouchDispatcher touchPRO==-2048"));
    EXPECT_FLOAT_EQ(opened->getInfo()->getPopupSize().height, 630);
    EXPECT_EQ(opened->getInfo()->getBtnMode(), 0);
}

TEST_F(ChatScreen, EachButtonReportsOnceAndClosesAndTheThirdFollowsOrRemovesByTheFriendFlag) {
    seedLines();
    ChatPanel* panel = openChat();
    modeltest::NotificationRecorder posts({"MailResponse"});
    struct Row {
        int button;
        bool friendFlag;
        std::vector<std::string> sent;
        bool mail;
    };
    // The third button appears twice, because the record's friend flag decides its command: follow
    // by name, or remove by id. The first button sends no command and posts a notification
    // instead.
    const Row rows[] = {{0, false, {}, true},
                        {1, false, {"ViewTeam 30002"}, false},
                        {2, false, {"AddFriendByName 萧寒江"}, false},
                        {2, true, {"DeleteFriend 30002"}, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "button " << r.button << " friend " << r.friendFlag);
        // The recorder lives across the rows, so the last row's posts are dropped before this one
        // is counted.
        posts.clear();
        auto* line = static_cast<Speaks*>(socialtest::player()->getSpeakList()->objectAtIndex(1));
        // Set on the record in the model's list before the pop-up opens, since the caption is
        // expected to follow the flag.
        line->highlight = r.friendFlag;
        ChatSubInfo* opened = openPopupOn(panel, 1);
        ASSERT_NE(opened, nullptr);
        if (r.friendFlag) EXPECT_TRUE(shows(opened->getCaption(2), "ft_normal_045.png"));
        EXPECT_TRUE(screenstest::press(opened->getButton(r.button)));
        // Takes the commands and empties the recorder at once; for the mail button the list
        // expected is empty.
        EXPECT_EQ(commands().take(), r.sent);
        EXPECT_EQ(posts.entries().size(), r.mail ? 1u : 0u);
        // The notification carries the very record of the row, not a copy or its text.
        if (r.mail) EXPECT_EQ(posts.entries()[0].object, line);
        // Not compared with null, because after the mail button another pop-up is on top. It is
        // checked and removed below, so that the next row can be pressed.
        EXPECT_NE(popup(), opened) << "closed";
        if (r.mail) {
            ASSERT_NE(screenstest::topPopup<engine::CCNode>(), nullptr);
            TipManager::getInstance()->removeAllTips();
        }
        screenstest::hideWaitIndicator();
        step();
    }
    // The frame's close button closes without a report.
    ChatSubInfo* opened = openPopupOn(panel, 1);
    ASSERT_NE(opened, nullptr);
    // This is button 3 of the frame, not the pop-up's own fourth button, which has been removed.
    EXPECT_TRUE(screenstest::press(opened->getInfo()->getButton(3)));
    EXPECT_EQ(popup(), nullptr);
    commands().expectNothingSent();
}

TEST_F(ChatScreen, AMessageDroppedFromTheListStaysValidForThePopupAndTheRows) {
    seed().speak(1, "30002", "萧寒江", "第一句");
    ChatPanel* panel = openChat();
    ASSERT_NE(panel, nullptr);
    // Tab 1 works on the panel's filtered array, so the dropped message has to outlive both the
    // model's list and the rebuilds of that array.
    panel->showTab(1);
    ChatSubInfo* opened = openPopupOn(panel, 0);
    ASSERT_NE(opened, nullptr);
    // Twenty more messages: the first is dropped from the model's list.
    for (int i = 0; i < 20; ++i)
        deliver(socialtest::speakReply(40000 + i, "路人" + std::to_string(i), "又一句"));
    // The list keeps 20: the first line and twenty more make 21, so the oldest goes and 40000
    // moves to index 0.
    ASSERT_EQ(socialtest::player()->getSpeakList()->count(), 20u);
    EXPECT_EQ(static_cast<Speaks*>(socialtest::player()->getSpeakList()->objectAtIndex(0))->speakerid,
              "40000");
    // The pop-up still has its own record, so the command carries the dropped speaker's id and not
    // that of the line now in its place.
    EXPECT_TRUE(screenstest::press(opened->getButton(1)));
    commands().expectSent({"ViewTeam 30002"});
    screenstest::hideWaitIndicator();
    // Scrolled through after the drop, every row shows a record of the list.
    CCTableViewLayer* host = panel->getTable();
    // Back to the top edge, because the list had ended on the newest message and the rows checked
    // next are the oldest.
    host->scrollToEdge(false);
    step();
    for (unsigned int i = 0; i < 5; ++i) {
        ChatCell* cell = row(panel, i);
        ASSERT_NE(cell, nullptr) << i;
        ASSERT_NE(cell->getSpeaks(), nullptr);
        // Row i must hold the record at index i of the shortened list; a cell still keeping its
        // earlier record would answer another id.
        EXPECT_EQ(cell->getSpeaks()->speakerid, std::to_string(40000 + i));
    }
}

TEST_F(ChatScreen, ThePopupGoesWithThePanelItReportsTo) {
    seedLines();
    ChatPanel* panel = openChat();
    ChatSubInfo* opened = openPopupOn(panel, 1);
    ASSERT_NE(opened, nullptr);
    // Leaving the screen takes the pop-up off its parent, which may have held the last reference;
    // this one keeps it readable until the release.
    opened->retain();
    screenstest::switchTo(PanelType_Interface);
    EXPECT_EQ(opened->getParent(), nullptr) << "closed with the chat screen";
    // The pop-up keeps a pointer to the panel it reports to, and that has to be cleared when the
    // panel goes, or the next call would report to a panel no longer there.
    EXPECT_EQ(opened->getPanel(), nullptr);
    // Called directly, because a button that is off the stage cannot be pressed. With no panel
    // left it must send nothing.
    opened->callBackBtn(opened->getButton(1));
    commands().expectNothingSent();
    opened->release();
}

TEST_F(ChatScreen, WithoutAChatRecordThePopupsButtonsOnlyClose) {
    seedLines();
    enginetest::LogCapture log;
    ChatPanel* panel = openChat();
    ChatSubInfo* opened = openPopupOn(panel, 1);
    ASSERT_NE(opened, nullptr);
    // Replaces the record with an object of another type: the pop-up logs it and drops the record
    // it had, rather than keeping the old one.
    opened->setData(engine::CCArray::create());
    EXPECT_TRUE(log.contains("friendSubinfo setdata 参数不匹配!"));
    EXPECT_EQ(opened->getSpeaks(), nullptr);
    // With a record this button asks for the speaker's team; without one, closing is all that is
    // left.
    EXPECT_TRUE(screenstest::press(opened->getButton(1)));
    commands().expectNothingSent();
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
