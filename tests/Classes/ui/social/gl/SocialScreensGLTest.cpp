// The mail, friend and chat screens drawn on the off-screen context at 640 x 960 and
// 640 x 1136, and touched through the dispatcher as a finger would: a drag across a row's
// button is no press, the player pop-ups block what lies beneath them and serve their own
// buttons first.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/chat/ChatSubInfo.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendSubInfo.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/layers/CCMenu.h"
#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using engine::CCPoint;

// Opens the mail, friend and chat screens on seeded data and checks them in two ways: by the
// colours in the drawn frame, and by what taps and drags set off. Data is seeded first, then
// open() switches to the screen and runs frames until it can be sampled or touched. Rows are
// fetched by index from the screen's table, and points inside them are converted to world
// coordinates, which the pixel probes and the touches share. Effects of a touch are read from
// posted notifications, sent commands, recorded dialogs and the pop-ups that are open or gone.
class SocialScreensGL : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        socialtest::clearSocial();
        socialtest::recordMailWriter();
        // spriteFrameByName() finds just what has been loaded into the shared cache, so the head
        // pictures are loaded before a screen or a check asks for them.
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        // The id matters beyond this line: seedChat() gives its last line the speaker 1001, which
        // makes that row the player's own.
        seed().player("1001", "云中鹤", "45").vip("2");
    }
    // Two frames let the screen build itself. The wait indicator is then hidden and one more frame
    // run, so that later samples and taps meet the screen without it. The result can be null,
    // which callers assert against.
    template <class T>
    T* open(int type) {
        auto* panel = screenstest::switchTo<T>(type);
        step(2);
        screenstest::hideWaitIndicator();
        step();
        return panel;
    }
    void tapAt(const CCPoint& at) { tap(at.x, at.y); }
    // The design point (dx, dy) away from a row's origin, its centre in the list.
    static CCPoint near(engine::CCNode* row, float dx, float dy) {
        return row->convertToWorldSpace(CCPoint(dx, dy));
    }
    void expectAssetAt(const CCPoint& at, const char* name) {
        SCOPED_TRACE(name);
        // The cast drops the fraction, so a point at 100.7 is sampled at pixel 100.
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), name);
    }
    void expectSpriteShows(engine::CCSprite* sprite, const char* name) {
        ASSERT_NE(sprite, nullptr) << name;
        // The frame check tells which picture the sprite holds; the colour check after it tells
        // that the picture is really drawn there and not covered by something else.
        EXPECT_TRUE(sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)))
            << name;
        expectAssetAt(enginetest::quarterPointInWorld(sprite), name);
    }
    // The mail screen's header on this stage: its tabs hang below the top bar's strip, so a
    // tab's top row is the tab's own picture, not the strip drawn over it.
    void expectHeaderTabsClearOfTheTopBar() {
        seedMails(1);
        MailPanel* panel = open<MailPanel>(PanelType_Mail);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getListHead(), nullptr);
        engine::CCMenu* tabs = panel->getListHead()->tabMenu();
        ASSERT_NE(tabs, nullptr);
        engine::CCSprite* strip = TopMenu::getInstance()->getLayer()->getTopBottom();
        ASSERT_TRUE(strip->isVisible());
        // A node's local origin is its lower left corner, so its world height is the strip's
        // bottom edge.
        const float stripBottom = strip->convertToWorldSpace(CCPoint(0, 0)).y;
        // Tab 0 is the open one and carries the pressed picture, tab 1 the normal one. Both are
        // read from the item's normal image.
        for (auto [tag, name] : {std::make_tuple(0, "bt_down_003.png"), std::make_tuple(1, "bt_normal_003.png")}) {
            auto* item = dynamic_cast<engine::CCMenuItemSprite*>(tabs->getChildByTag(tag));
            ASSERT_NE(item, nullptr) << tag;
            auto* image = dynamic_cast<engine::CCSprite*>(item->getNormalImageNode());
            ASSERT_NE(image, nullptr) << tag;
            const engine::CCSize size = image->getContentSize();
            // The sample lies 6.5 points in from the left and 2.5 below the top edge, within the
            // part the strip would cover first if the tabs hung too high.
            const CCPoint top = image->convertToWorldSpace(CCPoint(6.5f, size.height - 2.5f));
            // World y grows upwards, so a smaller value means below the strip.
            EXPECT_LT(top.y, stripBottom) << tag;
            expectAssetAt(top, name);
        }
    }
    void seedMails(int count) {
        for (int i = 0; i < count; ++i) {
            // The ids run from 700, and the second letter alone gets a 1 where the others get a 0.
            // Three mails give 0, 1, 0, so a list of two or more mixes both kinds.
            seed().mail(socialtest::letter(std::to_string(700 + i), i == 1 ? 1 : 0, "来信" + std::to_string(i)));
        }
    }
    // The order fixes the row numbers the tests use: row 0 is the line of 天机阁, row 1 another
    // player's and row 2 the player's own. The 10901 of the last line comes back in the name of
    // the head picture expected there.
    void seedChat() {
        seed()
            .speak(4, "1", "天机阁", "仙门大比今晚开启。")
            .speak(1, "30002", "萧寒江", "可有道友同去秘境？", "1")
            .speak(1, "1001", "云中鹤", "算我一个！", "2", "10901");
    }
};

class SocialScreensTallGL : public SocialScreensGL {
protected:
    // 176 points more than the 960 of the ordinary stage; everything else is inherited.
    int stageHeight() const override { return 1136; }
};

// ---- Drawn ----


TEST_F(SocialScreensGL, TheMailRowsArePlatedAndTheirButtonsShown) {
    seedMails(3);
    MailPanel* panel = open<MailPanel>(PanelType_Mail);
    ASSERT_NE(panel, nullptr);
    for (unsigned int i = 0; i < 3; ++i) {
        MailCell* cell = screenstest::cellAt<MailCell>(panel->getTable(), i);
        // The loop takes in row 1, whose letter is of the other kind, so both kinds are held to
        // the same plate.
        ASSERT_NE(cell, nullptr);
        // Inside the plate, clear of the texts and the button.
        expectAssetAt(near(cell, 0, -45), "bg_youjian_001.png");
    }
    MailCell* first = screenstest::cellAt<MailCell>(panel->getTable(), 0);
    expectAssetAt(enginetest::quarterPointInWorld(dynamic_cast<engine::CCSprite*>(
                      static_cast<engine::CCNode*>(first->getButton()->getNormalImageNode()))),
                  "bt_normal_005.png");
}

TEST_F(SocialScreensGL, TheHeaderTabsShowWholeUnderTheTopBar) { expectHeaderTabsClearOfTheTopBar(); }

TEST_F(SocialScreensTallGL, OnATallScreenTheHeaderTabsShowWholeUnderTheTopBar) {
    expectHeaderTabsClearOfTheTopBar();
}

TEST_F(SocialScreensTallGL, OnATallScreenTheMailListGrowsAndKeepsItsRows) {
    seedMails(6);
    MailPanel* panel = open<MailPanel>(PanelType_Mail);
    ASSERT_NE(panel, nullptr);
    // The list takes up the whole extra height of the stage: 1136 - 960 = 176, and 705 + 176 =
    // 881.
    EXPECT_FLOAT_EQ(panel->getTable()->getTableView()->getViewSize().height, 705 + 176);
    for (unsigned int i = 0; i < 4; ++i) {
        MailCell* cell = screenstest::cellAt<MailCell>(panel->getTable(), i);
        ASSERT_NE(cell, nullptr) << i;
        expectAssetAt(near(cell, 0, -45), "bg_youjian_001.png");
    }
}

TEST_F(SocialScreensGL, TheFriendRowsShowTheirLevelDigits) {
    seed().friendEntry("30001", "林清瑶", "46", 0).friendEntry("30002", "萧寒江", "52", 0).friendsLoaded(true);
    FriendPanel* panel = open<FriendPanel>(PanelType_Friend);
    ASSERT_NE(panel, nullptr);
    FriendsCell* cell = screenstest::cellAt<FriendsCell>(panel->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    // Row 0 is the friend of level 46. The other friend's 52 has no 4 in it, so finding this glyph
    // also shows that the right level is in the row.
    engine::CCSpriteFrame* four = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_4_1.png");
    engine::CCSprite* digit = enginetest::spriteShowing(cell->getLevelLabel(), four);
    ASSERT_NE(digit, nullptr);
    // A digit is its glyph in its family's ink, without a box.
    const engine::CCSize size = digit->getContentSize();
    const CCPoint low = digit->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = digit->convertToWorldSpace(CCPoint(size.width, size.height));
    // The box between the glyph's two corners is searched for the ink instead of one point, as a
    // fixed point could fall between the strokes.
    EXPECT_TRUE(artprobe::anyNearDesignBox(frame(), low.x, low.y, high.x, high.y, artprobe::digitInk(1), 12));
}

TEST_F(SocialScreensTallGL, TheChatRowsDrawTheirBubblesOnATallScreen) {
    seedChat();
    ChatPanel* panel = open<ChatPanel>(PanelType_Chat);
    ASSERT_NE(panel, nullptr);
    ChatCell* other = screenstest::cellAt<ChatCell>(panel->getTable(), 1);
    ChatCell* own = screenstest::cellAt<ChatCell>(panel->getTable(), 2);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(own, nullptr);
    // The bubbles: their frames, and their colour where no text covers them (the far end from
    // the head).
    for (auto [bubble, name, fx] : {std::make_tuple(other->getOthersBubble(), "bg_liaotian_002.png", 0.9f),
                                    std::make_tuple(own->getMyselfBubble(), "bg_liaotian_003.png", 0.1f)}) {
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)));
        const engine::CCSize size = bubble->getContentSize();
        // The other player's bubble is sampled near its right end and the player's own near its
        // left: at a width of 200 that is x = 180 and x = 20, a quarter of the height up.
        expectAssetAt(bubble->convertToWorldSpace(CCPoint(size.width * fx, size.height * 0.25f)), name);
    }
    expectSpriteShows(own->getMyselfIcon(), "npc10901_b.png");
}

// ---- Touches ----

TEST_F(SocialScreensGL, ADragOfTheMailListAcrossARowsButtonIsNoPress) {
    seedMails(8);
    MailPanel* panel = open<MailPanel>(PanelType_Mail);
    ASSERT_NE(panel, nullptr);
    // Drops what opening the screen sent, so that the later check speaks of the drags alone.
    commands().take();
    modeltest::NotificationRecorder posts({"MailResponse"});
    MailCell* cell = screenstest::cellAt<MailCell>(panel->getTable(), 0);
    ASSERT_NE(cell, nullptr);
    const CCPoint button = screenstest::worldCentre(cell->getButton());
    // Down on the button, up on it again after moving 40 points away and back.
    drag(button, CCPoint(button.x, button.y + 40), 4);
    drag(CCPoint(button.x, button.y + 40), button, 4);
    step(2);
    EXPECT_TRUE(posts.entries().empty());
    commands().expectNothingSent();
    // A tap is a press.
    MailCell* shown = nullptr;
    for (unsigned int i = 0; i < 8 && shown == nullptr; ++i) {
        MailCell* candidate = screenstest::cellAt<MailCell>(panel->getTable(), i);
        // The drags may have moved the list, so the button is looked up afresh. Rows without a
        // cell are passed over, as are those of the other kind and those whose button is hidden.
        if (candidate != nullptr && candidate->getMail()->type == 0 && candidate->getButton()->isVisible()) shown = candidate;
    }
    ASSERT_NE(shown, nullptr);
    tapAt(screenstest::worldCentre(shown->getButton()));
    step();
    // The recorder has been listening since before the drags, so exactly one entry also means that
    // they posted nothing late.
    EXPECT_EQ(posts.entries().size(), 1u);
}

TEST_F(SocialScreensGL, TheFriendPopupBlocksTheListAndServesItsButtonsFirst) {
    seed().friendEntry("30001", "林清瑶", "46", 0).friendEntry("30002", "萧寒江", "52", 0).friendsLoaded(true);
    FriendPanel* panel = open<FriendPanel>(PanelType_Friend);
    ASSERT_NE(panel, nullptr);
    FriendsCell* cell = screenstest::cellAt<FriendsCell>(panel->getTable(), 1);
    ASSERT_NE(cell, nullptr);
    engine::CCNode* menu = cell->getChildByTag(1);
    ASSERT_NE(menu, nullptr);
    auto* sub = static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0));
    auto* right = static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(2));
    // Measured before the pop-up opens, because this is the spot tapped later through the pop-up.
    const CCPoint rightAt = screenstest::worldCentre(right);
    tapAt(screenstest::worldCentre(sub));
    step();
    FriendSubInfo* popup = nullptr;
    // This pop-up is added to the panel itself, so it is searched for among the panel's children
    // and not through topPopup().
    engine::CCArray* children = panel->getChildren();
    for (unsigned int i = 0; i < children->count() && popup == nullptr; ++i) {
        popup = dynamic_cast<FriendSubInfo*>(children->objectAtIndex(i));
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getEntry()->name, "萧寒江");
    // Kept now for the comparison after the closing tap, when the pop-up may no longer be asked.
    FriendArena* shown = popup->getEntry();
    // The row's right button beneath the pop-up: nothing.
    modeltest::NotificationRecorder posts({"MailResponse"});
    tapAt(rightAt);
    step();
    EXPECT_TRUE(posts.entries().empty());
    ASSERT_EQ(popup->getParent(), panel) << "still open";
    // Its first button: written to, then closed.
    tapAt(screenstest::worldCentre(popup->getButton(0)));
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    // The post carries the very record the pop-up showed, compared by address.
    EXPECT_EQ(posts.entries()[0].object, shown);
    // Looks through the panel's children again instead of using the old pointer, since the tap has
    // closed the pop-up.
    for (unsigned int i = 0; i < panel->getChildren()->count(); ++i) {
        EXPECT_EQ(dynamic_cast<FriendSubInfo*>(panel->getChildren()->objectAtIndex(i)), nullptr) << "closed";
    }
}

TEST_F(SocialScreensGL, WithTheChatPopupOpenTheSpeakButtonAndTheListTakeNoTouch) {
    seedChat();
    // Set up before any tap, so that an alert raised by the speak button is recorded.
    gametest::RecordingDialogs dialogs;
    ChatPanel* panel = open<ChatPanel>(PanelType_Chat);
    ASSERT_NE(panel, nullptr);
    ChatCell* other = screenstest::cellAt<ChatCell>(panel->getTable(), 1);
    ASSERT_NE(other, nullptr);
    const CCPoint head = screenstest::worldCentre(other->getOthersButton());
    tapAt(head);
    step();
    auto* popup = screenstest::topPopup<ChatSubInfo>();
    ASSERT_NE(popup, nullptr);
    tapAt(screenstest::worldCentre(panel->getSpeakButton()));
    // The head opened the pop-up a moment ago; tapped again beneath it, it must not open another.
    // The same address on top afterwards shows that it did not.
    tapAt(head);
    step();
    EXPECT_TRUE(dialogs.alerts.empty()) << "the speak button is blocked";
    EXPECT_EQ(screenstest::topPopup<ChatSubInfo>(), popup) << "no second pop-up";
    // Its own second button is served.
    tapAt(screenstest::worldCentre(popup->getButton(1)));
    step();
    // 30002 is the speaker of row 1 in seedChat(), the row whose head was tapped.
    commands().expectSent({"ViewTeam 30002"});
    EXPECT_EQ(screenstest::topPopup<ChatSubInfo>(), nullptr);
    // Cleared away as in open(), so that no wait indicator stands between the next tap and the
    // speak button.
    screenstest::hideWaitIndicator();
    // Closed, the speak button answers again.
    tapAt(screenstest::worldCentre(panel->getSpeakButton()));
    step();
    // The one alert comes from this last tap. It shows that the button works, so its silence
    // before was the pop-up's doing.
    EXPECT_EQ(dialogs.alerts.size(), 1u);
}

}  // namespace
