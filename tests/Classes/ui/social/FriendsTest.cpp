// The friend screen without a GL context: the rows and the player pop-up by relation kind,
// what their buttons do, the loading commands, the count, the kept place around a follow and
// a removal, the removal question, the frozen mode, cell kind 24 on its test scene, and the
// entry the pop-up keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendSubInfo.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

// Expected captions are read from the same language table by id, so rewording a text breaks no
// test. Two ids that hold the same text cannot be told apart this way.
std::string FriendsTestText(int id) { return LangMgr::getInstance()->getText(id); }

// The tests below share one pattern: seed the model, open the panel, then drive it through the
// row's menu items or by calling its handlers directly. The results are read from the outside, as
// sent commands, posted notifications, question boxes and the panel's children.
class FriendScreen : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal ASSERT in the base set-up only returns from that function, so it has to be asked
        // for here. Otherwise the lines below would run on a half-built screen.
        if (HasFatalFailure()) return;
        socialtest::clearSocial();
        socialtest::recordMailWriter();
    }
    // Two followed players, a fan and two enemies, every list received.
    void seedFriends() {
        // The last argument is the relation kind. Order matters, as the tests expect the first
        // kind 0 entry (30001) in row 0 and the second (30002) in row 1, and a count of 2 for the
        // first tab. Both loaded flags are set so that opening the panel has no list to ask for.
        seed()
            .friendEntry("30001", "林清瑶", "46", 0)
            .friendEntry("30002", "萧寒江", "52", 0)
            .friendEntry("30003", "苏小雨", "38", 1)
            .friendEntry("30004", "血手屠", "60", 2)
            .friendEntry("30005", "鬼面生", "41", 3)
            .friendsLoaded(true)
            .fansLoaded(true);
    }
    FriendPanel* openFriends() {
        auto* panel = screenstest::switchTo<FriendPanel>(PanelType_Friend);
        step();
        return panel;
    }
    FriendsCell* row(FriendPanel* panel, unsigned int index) {
        return screenstest::cellAt<FriendsCell>(panel->getTable(), index);
    }
    // The player pop-up the panel holds, if any.
    static FriendSubInfo* popupOf(FriendPanel* panel) {
        // The child array is null for a node that never had a child, hence the check in the loop.
        // Only direct children are searched, and the first match is returned.
        engine::CCArray* children = panel->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* popup = dynamic_cast<FriendSubInfo*>(children->objectAtIndex(i))) return popup;
        }
        return nullptr;
    }
    static FriendArena* entry(const std::string& id, const std::string& name, int kind) {
        // The new object's first reference is given to the autorelease pool, so the caller owns
        // nothing. Whoever needs the entry after the pool is drained must retain it, as
        // `expectActions` does.
        auto* record = new FriendArena();
        record->id = id;
        record->name = name;
        record->level = "30";
        record->relationType = kind;
        record->autorelease();
        return record;
    }
    // The menu items of a row's menu (tag 1): sub, left, right.
    static engine::CCMenuItem* rowItem(FriendsCell* cell, int index) {
        // The item index differs from the button number that the panel's `cellCallBack` receives:
        // item 0 (sub) is button 2, item 1 (left) is button 0 and item 2 (right) is button 1. The
        // casts are unchecked, so the index must lie within the menu's children.
        engine::CCNode* menu = cell->getChildByTag(1);
        return menu != nullptr ? static_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(index))
                               : nullptr;
    }
};

// ---- What the buttons do by relation kind ----

enum class Did { Nothing, View, Follow, Write, Arena, Trial, Popup, Ask };

struct ActionRow {
    // The `did` array is indexed directly by kind. `Nothing` is the enum's zero value, so a row
    // written with fewer than five entries would silently expect `Nothing` for the missing kinds.
    int button;
    Did did[5];  // kinds 0 to 4
};

class FriendActions : public FriendScreen {
protected:
    // For each button and kind, on a fresh screen: the panel's handler `act` with an entry of
    // that kind, and what it did.
    void expectActions(const std::vector<ActionRow>& table, void (CCPanel::*act)(int, void*)) {
        // Both names go into one list, so a size of 1 in the checks below also rules out a stray
        // post of the other name.
        modeltest::NotificationRecorder posts({"MailResponse", "uiChangePanel"});
        for (const ActionRow& row : table) {
            for (int kind = 0; kind <= 4; ++kind) {
                SCOPED_TRACE(::testing::Message() << "button " << row.button << " kind " << kind);
                // Going to another panel first keeps a round from starting on the panel of the
                // round before, where a leftover pop-up or pending removal id would upset the
                // checks.
                screenstest::switchTo(PanelType_Interface);
                FriendPanel* panel = openFriends();
                ASSERT_NE(panel, nullptr);
                // No list is seeded here, so opening the panel can itself send `GetFriends`, and
                // changing panels can post. All three recorders are emptied just before the
                // handler runs, so that what they hold afterwards comes from the handler.
                commands().take();
                posts.clear();
                boxes().clear();
                // The flag sits in a singleton that outlives each round. Without the reset, one
                // `Follow` round would make the next one pass even if nothing set the flag.
                GameInfo::getInstance()->setOffsetRemembered(false);
                FriendArena* record =
                    entry("4000" + std::to_string(kind), "对手" + std::to_string(kind), kind);
                // The extra reference keeps the record alive through the pointer comparisons
                // below, whatever the panel does with it. It is given back before the step that
                // ends the round.
                record->retain();
                (panel->*act)(row.button, static_cast<engine::CCObject*>(record));
                // Taking the commands empties the recorder, so this is done once and every case
                // below reads the same copy.
                const std::vector<std::string> sent = commands().take();
                switch (row.did[kind]) {
                    case Did::Nothing:
                        // This case checks all four channels, while the others look at the effect
                        // they are named for.
                        EXPECT_TRUE(sent.empty());
                        EXPECT_TRUE(posts.entries().empty());
                        EXPECT_EQ(popupOf(panel), nullptr);
                        EXPECT_TRUE(boxes().boxes().empty());
                        break;
                    case Did::View:
                        // Comparing whole vectors demands exactly one command with exactly this
                        // text. For kind 0 the record is 40000, so the only accepted result is
                        // "ViewTeam 40000".
                        EXPECT_EQ(sent, std::vector<std::string>{"ViewTeam " + record->id});
                        break;
                    case Did::Follow:
                        // Following goes by name while viewing goes by id: kind 1 must send
                        // "AddFriendByName 对手1".
                        EXPECT_EQ(sent, std::vector<std::string>{"AddFriendByName " + record->name});
                        EXPECT_TRUE(GameInfo::getInstance()->isOffsetRemembered()) << "the place is kept";
                        break;
                    case Did::Write:
                        ASSERT_EQ(posts.entries().size(), 1u);
                        EXPECT_EQ(posts.entries()[0].name, "MailResponse");
                        EXPECT_EQ(posts.entries()[0].object, record);
                        break;
                    case Did::Arena:
                    case Did::Trial: {
                        ASSERT_EQ(posts.entries().size(), 1u);
                        // The wanted panel travels as a boxed integer in the notification's
                        // object, and its value is the only thing that separates `Arena` from
                        // `Trial`.
                        auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
                        ASSERT_NE(type, nullptr);
                        EXPECT_EQ(type->getValue(),
                                  row.did[kind] == Did::Arena ? PanelType_PK : PanelType_Lilian);
                        break;
                    }
                    case Did::Popup: {
                        FriendSubInfo* popup = popupOf(panel);
                        ASSERT_NE(popup, nullptr);
                        EXPECT_EQ(popup->getEntry(), record);
                        EXPECT_EQ(popup->getPanel(), panel);
                        break;
                    }
                    case Did::Ask:
                        // Asking is only half of a removal. The panel stores the id and sends
                        // nothing until the box is answered, so `sent` must be empty here.
                        // Cancelling at the end leaves no open question for the next round.
                        ASSERT_EQ(boxes().boxes().size(), 1u);
                        EXPECT_EQ(boxes().boxTexts()[0],
                                  LangMgr::getInstance()->formatText(184, "s", 200, record->name.c_str()));
                        EXPECT_EQ(panel->getPendingDeleteId(), record->id);
                        EXPECT_TRUE(sent.empty());
                        EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Cancel));
                        break;
                }
                record->release();
                step();
            }
        }
    }
};

TEST_F(FriendActions, TheRowsButtonsActByKind) {
    // Each row is a button number followed by the effects for kinds 0 to 4. Reading button 1 at
    // kind 4 gives `Follow`, so the record named 对手4 must produce "AddFriendByName 对手4". Button 2
    // opens the pop-up for every kind, and for kind 2 it is the only button with an effect.
    expectActions({{0, {Did::View, Did::Follow, Did::Nothing, Did::Nothing, Did::Nothing}},
                   {1, {Did::Write, Did::Write, Did::Nothing, Did::Arena, Did::Follow}},
                   {2, {Did::Popup, Did::Popup, Did::Popup, Did::Popup, Did::Popup}}},
                  &CCPanel::cellCallBack);
}

TEST_F(FriendActions, ThePopupsButtonsActByKind) {
    // Writing is open to every kind, but only kind 0 can be viewed or removed from here. Button 3
    // gives the panel nothing to do, because closing is handled by the pop-up itself.
    expectActions({{0, {Did::Write, Did::Write, Did::Write, Did::Write, Did::Write}},
                   {1, {Did::View, Did::Follow, Did::Follow, Did::Follow, Did::Follow}},
                   {2, {Did::Ask, Did::Arena, Did::Trial, Did::Arena, Did::Nothing}},
                   {3, {Did::Nothing, Did::Nothing, Did::Nothing, Did::Nothing, Did::Nothing}}},
                  &CCPanel::subInfoCallBack);
}

// ---- Rows ----

TEST_F(FriendScreen, RowsCaptionTheirButtonsByKind) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    FriendsCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    struct Row {
        int kind;
        bool left;
        int leftText;  // 0: hidden
        int rightText;
    };
    // All fills go to the same cell, so leftovers of an earlier kind would show. Kinds 2 and 3
    // hide the left button but keep its caption visible, and kind 4 hides both. Kind 0 comes again
    // at the end because a caption hidden by kind 4 must then be made visible once more.
    const Row rows[] = {{0, true, 510, 658},  {1, true, 659, 658}, {2, false, 447, 397},
                        {3, false, 190, 660}, {4, false, 0, 659},  {0, true, 510, 658}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        cell->updateCell(entry("5", "测试者", r.kind));
        EXPECT_EQ(cell->getLeftButton()->isVisible(), r.left);
        EXPECT_EQ(cell->getLeftCaption()->isVisible(), r.leftText != 0) << "every fill says so";
        if (r.leftText != 0)
            EXPECT_EQ(std::string(cell->getLeftCaption()->getString()), FriendsTestText(r.leftText));
        EXPECT_EQ(std::string(cell->getRightCaption()->getString()), FriendsTestText(r.rightText));
    }
    // A kind outside 0 to 4 changes no caption.
    cell->updateCell(entry("6", "外人", 7));
    // Text 658 is what the last fill, of kind 0, left behind. The name is filled in whatever the
    // kind is.
    EXPECT_EQ(std::string(cell->getRightCaption()->getString()), FriendsTestText(658));
    EXPECT_EQ(std::string(cell->getNameLabel()->getString()), "外人");
}

// Every button of a row and its caption ("写信" and the others) stand on the row's plate,
// none past its edges.
TEST_F(FriendScreen, RowButtonsAndCaptionsStayOnThePlate) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    FriendsCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    // Two opposite corners are taken to world space, so the scale of the node and its parents is
    // included. A negative scale swaps the corners, which the min and abs put right: x values of
    // 100 and 40 give a left edge of 40 and a width of 60. The result describes the node only
    // while nothing is rotated.
    auto box = [](engine::CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        const engine::CCPoint a = node->convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint b = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
        return engine::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                              std::abs(b.y - a.y));
    };
    // The comparison is inclusive and has no tolerance, so a button that exactly touches the
    // plate's edge still counts as inside.
    auto inside = [](const engine::CCRect& in, const engine::CCRect& out) {
        return in.getMinX() >= out.getMinX() && in.getMaxX() <= out.getMaxX() &&
               in.getMinY() >= out.getMinY() && in.getMaxY() <= out.getMaxY();
    };
    engine::CCNode* plate = nullptr;
    engine::CCMenu* menu = nullptr;
    // The plate is taken to be the first scale-9 child and the menu the first `CCMenu` child.
    // Another scale-9 sprite placed ahead of the plate would become the measure for every check
    // below.
    for (unsigned int i = 0; i < cell->getChildrenCount(); ++i) {
        auto* child = static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(i));
        if (plate == nullptr && dynamic_cast<engine::extension::CCScale9Sprite*>(child) != nullptr)
            plate = child;
        if (menu == nullptr) menu = dynamic_cast<engine::CCMenu*>(child);
    }
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(menu, nullptr);
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        // The cell is refilled and measured again for each kind, as the captions differ in length.
        // The menu loop also measures the left button where it is hidden, since visibility does
        // not affect its box.
        cell->updateCell(entry("5", "测试者", kind));
        const engine::CCRect under = box(plate);
        for (unsigned int i = 0; i < menu->getChildrenCount(); ++i) {
            auto* button = static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(i));
            EXPECT_TRUE(inside(box(button), under)) << "button " << i << " past the plate";
        }
        EXPECT_TRUE(inside(box(cell->getRightCaption()), under)) << "right caption";
        // The left caption is held to its button rather than to the plate, which is the tighter
        // limit because the button itself was just checked against the plate. Kind 4 hides this
        // caption and skips the check.
        if (cell->getLeftCaption()->isVisible()) {
            EXPECT_TRUE(inside(box(cell->getLeftCaption()), box(cell->getLeftButton()))) << "left caption";
        }
    }
}

TEST_F(FriendScreen, TheLevelIsOneDigitNodeReplacedAtEachFill) {
    seedFriends();
    FriendPanel* panel = openFriends();
    FriendsCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    // The label itself holds a single space and serves only as the parent of the digit sprites.
    // Opening the screen has already filled the cell once at this point.
    EXPECT_EQ(std::string(cell->getLevelLabel()->getString()), " ") << "the file's 30 is gone";
    // The lengths go from two to one to three digits, so a fill that kept the old node would fail
    // the child count, and one that reused its sprites would fail the digit count.
    for (const char* level : {"46", "7", "123"}) {
        auto* record = entry("9", "数字", 0);
        record->level = level;
        cell->updateCell(record);
        ASSERT_EQ(cell->getLevelLabel()->getChildrenCount(), 1u) << level;
        engine::CCNode* digits = cell->getLevelLabel()->getChildByTag(screenkit::kDigitNodeTag);
        ASSERT_NE(digits, nullptr);
        EXPECT_EQ(digits->getChildrenCount(), std::string(level).size()) << "one sprite a digit";
        auto* first = dynamic_cast<engine::CCSprite*>(digits->getChildren()->objectAtIndex(0));
        ASSERT_NE(first, nullptr);
        // The frame name is built from the digit and a fixed ending: level "46" needs "ft_4_1.png"
        // in first place. The later digits are only counted.
        const std::string frame = std::string("ft_") + level[0] + "_1.png";
        EXPECT_TRUE(first->isFrameDisplayed(
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str())));
    }
}

TEST_F(FriendScreen, RowButtonsHandTheirEntryToThePanel) {
    seedFriends();
    modeltest::NotificationRecorder posts({"MailResponse"});
    FriendPanel* panel = openFriends();
    FriendsCell* cell = row(panel, 1);
    ASSERT_NE(cell, nullptr);
    // Row 1 must hold the second seeded player, otherwise the id expected in the command below
    // would belong to someone else.
    ASSERT_EQ(cell->getEntry()->name, "萧寒江");
    EXPECT_TRUE(screenstest::press(rowItem(cell, 1)));  // left: view the line-up
    commands().expectSent({"ViewTeam 30002"});
    EXPECT_TRUE(screenstest::press(rowItem(cell, 2)));  // right: write
    ASSERT_EQ(posts.entries().size(), 1u);
    // The pointers are compared, so the panel has to pass on the cell's own entry and not a copy
    // with equal fields.
    EXPECT_EQ(posts.entries()[0].object, cell->getEntry());
    EXPECT_TRUE(screenstest::press(rowItem(cell, 0)));  // sub: the pop-up
    ASSERT_NE(popupOf(panel), nullptr);
    EXPECT_EQ(popupOf(panel)->getEntry(), cell->getEntry());
}

// ---- Loading, tabs and the count ----

TEST_F(FriendScreen, EnteringAsksForTheListOnceAndTheFirstLookAtTheFansForTheFans) {
    // The script has to be in place before the panel opens, because opening sends the first
    // request. The answers arrive during later steps, which is why the counts are read only after
    // `step(2)`.
    screenstest::ReplyScript replies;
    replies.on("GetFriends", [](const std::string&) {
        return socialtest::friendsReply({{30001, "林清瑶"}, {30002, "萧寒江"}});
    });
    replies.on("GetMyFans", [](const std::string&) { return socialtest::fansReply({{30003, "苏小雨"}}); });
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    commands().expectSent({"GetFriends"});
    step(2);
    EXPECT_EQ(panel->getListCount(), 2);
    EXPECT_EQ(std::string(panel->getBadgeLabel()->getString()), "2");
    EXPECT_EQ(std::string(panel->getCaption()->getString()), FriendsTestText(18));
    // Entering again with the list received sends nothing.
    screenstest::switchTo(PanelType_Interface);
    // The old pointer belongs to the panel that was left, so it is fetched again. No second
    // request goes out even though the screen was entered anew, so the fact that the list was
    // received outlives the visit.
    panel = openFriends();
    commands().expectNothingSent();
    EXPECT_EQ(panel->getListCount(), 2);

    engine::CCMenu* tabs = panel->getListHead()->tabMenu();
    ASSERT_NE(tabs, nullptr);
    // The tab items are tagged with their tab index: 0 for the followed players and 1 for the
    // fans. The fans are requested on the first look at their tab and not on entry.
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(1))));
    commands().expectSent({"GetMyFans"});
    step(2);
    EXPECT_EQ(panel->getCurrentTab(), 1);
    EXPECT_EQ(panel->getListCount(), 1);
    EXPECT_EQ(std::string(panel->getCaption()->getString()), FriendsTestText(467));
    EXPECT_EQ(std::string(panel->getBadgeLabel()->getString()), "1");
    // Going away and back shows that both lists are now taken from the model, so neither switch
    // may send a command.
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(0))));
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(1))));
    commands().expectNothingSent();
    // The shown tab pressed again does nothing (the header keeps it from the panel); had the
    // panel been told, it would only log.
    enginetest::LogCapture log;
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(1))));
    // Calling the handler directly gets past the header and reaches the panel's own check. The
    // message counts from one, so tab index 1 is logged as number 2.
    panel->tabCallBack(tabs->getChildByTag(1));
    EXPECT_TRUE(log.contains("目前点击的第2个checkBos,不改变当前checkBox"));
    EXPECT_EQ(panel->getCurrentTab(), 1);
    commands().expectNothingSent();
}

TEST_F(FriendScreen, AnEmptyListShowsZeroInTheBadge) {
    // The list is marked as received but has no entries. The panel must treat this as a finished
    // answer: it sends no request and writes "0" instead of leaving the badge blank.
    seed().friendsLoaded(true);
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    commands().expectNothingSent();
    ASSERT_NE(panel->getBadgeLabel(), nullptr);
    EXPECT_EQ(std::string(panel->getBadgeLabel()->getString()), "0");
    engine::CCNode* badge = panel->getChildByTag(FriendPanel::kBadgeTag);
    EXPECT_EQ(badge->getZOrder(), 1);
    // Under the list, and clear of the bottom menu however tall it is.
    const float bar = toolkit::bottomBarHeight();
    // The height is the larger of -365 and bar - 436, and the two meet at a bar height of 71. A
    // bar of 50 leaves the badge at -365, while a bar of 100 lifts it to -336.
    EXPECT_FLOAT_EQ(badge->getPositionY(), std::max(-365.0f, bar - 480 + 44));
    EXPECT_FLOAT_EQ(panel->getCaption()->getPositionY(), badge->getPositionY());
    // The badge's lower edge clears the bar's picture, 24 points above its content height.
    EXPECT_GE(badge->convertToWorldSpace(engine::CCPoint(0, 0)).y, bar + 24) << "above the bottom menu";
}

// ---- The kept place ----

TEST_F(FriendScreen, AFollowAndARemovalKeepTheListsPlaceAndOtherShowingsStartAtTheTop) {
    // Twelve rows are seeded so that the list can be scrolled at all, which the `ASSERT_NE(kept,
    // top)` below confirms. The ids run from 31000 to 31011, so index 3 is player 31003.
    for (int i = 0; i < 12; ++i)
        seed().friendEntry(std::to_string(31000 + i), "道友" + std::to_string(i), "30", 0);
    seed().friendEntry("32000", "粉丝", "30", 1).friendsLoaded(true).fansLoaded(true);
    screenstest::ReplyScript replies;
    // The reply is made from the command itself: in "DeleteFriend 31003" the text after the last
    // space is parsed as the id, so the script works for whichever row is removed.
    replies.on("DeleteFriend", [](const std::string& command) {
        return socialtest::deleteFriendReply(std::stoll(command.substr(command.rfind(' ') + 1)));
    });
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    CCTableViewLayer* host = panel->getTable();
    // The place at the first rows is read from the table rather than assumed. The offset set next
    // may be clamped, so `kept` is likewise read back instead of being worked out as `top` plus
    // 250.
    host->scrollToEdge(false);
    const float top = host->getContentOffset().y;
    engine::CCPoint middle = host->getContentOffset();
    middle.y += 250;
    host->setOffsetClamped(middle);
    const float kept = host->getContentOffset().y;
    ASSERT_NE(kept, top);
    // The removal: question, OK, the reply rebuilds the list where it was.
    panel->subInfoCallBack(
        2, static_cast<engine::CCObject*>(socialtest::player()->getFriendsByKind(0)->objectAtIndex(3)));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"DeleteFriend 31003"});
    // The pending id is cleared when the command is sent, before the reply has arrived.
    EXPECT_EQ(panel->getPendingDeleteId(), "");
    step(2);
    EXPECT_EQ(panel->getListCount(), 11);
    EXPECT_FLOAT_EQ(host->getContentOffset().y, kept);
    // Any other refresh starts at the first rows.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdataAllFriend");
    // The notification is handled before the post returns, so the offset can be read at once. This
    // refresh also shows that the remembered place serves a single rebuild and is not used again.
    const float afterRefresh = host->getContentOffset().y;
    EXPECT_NE(afterRefresh, kept);
    // The reference place is taken afresh because the list now has 11 rows. `top` was measured
    // with 12, and the offset of the first rows depends on the content's height.
    host->scrollToEdge(false);
    EXPECT_FLOAT_EQ(afterRefresh, host->getContentOffset().y);
}

TEST_F(FriendScreen, CancelAndCloseOfTheRemovalSendNothing) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    // The same player is asked about twice, once for each way out. The recorder is cleared each
    // time so that the question is again box 0.
    for (const auto answer : {gametest::BoxRecorder::Answer::Cancel, gametest::BoxRecorder::Answer::Close}) {
        boxes().clear();
        panel->subInfoCallBack(
            2, static_cast<engine::CCObject*>(socialtest::player()->getFriendsByKind(0)->objectAtIndex(0)));
        ASSERT_EQ(boxes().boxes().size(), 1u);
        boxes().answer(0, answer);
        commands().expectNothingSent();
        EXPECT_EQ(panel->getPendingDeleteId(), "30001") << "only a sent removal forgets it";
    }
}

TEST_F(FriendScreen, FriendModeThreeFreezesRefreshesAndThePopup) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    panel->setFriendMode(FriendPanel::kFrozenMode);
    // The table view's address is kept so that a replaced view can be noticed along with a changed
    // count.
    engine::extension::CCTableView* table = panel->getTable()->getTableView();
    // The model now has three kind 0 entries while the open panel still shows two. The count of 2
    // after the post therefore means that the refresh was refused, not that there was nothing new.
    seed().friendEntry("30009", "新友", "20", 0);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdataAllFriend");
    EXPECT_EQ(panel->getTable()->getTableView(), table);
    EXPECT_EQ(panel->getListCount(), 2);
    // In the normal mode this call opens the pop-up for every kind, so finding none here is due to
    // the frozen mode alone.
    panel->cellCallBack(2, static_cast<engine::CCObject*>(entry("30001", "林清瑶", 0)));
    EXPECT_EQ(popupOf(panel), nullptr);
    panel->setFriendMode(0);
    // The new entry appears once the notification is posted again in mode 0, which raises the
    // count from 2 to 3.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdataAllFriend");
    EXPECT_EQ(panel->getListCount(), 3);
}

// ---- The player pop-up ----

TEST_F(FriendScreen, ThePopupCaptionsItsButtonsByKindAndClosesAfterEachButton) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    struct Row {
        int kind;
        const char* captions[3];
    };
    // The caption's place in each row is its button number. Button 0 looks the same for all kinds,
    // button 1 changes between kind 0 and the rest, and kinds 2 and 3 share a full set.
    const Row rows[] = {{0, {"ft_normal_043.png", "ft_normal_044.png", "ft_normal_045.png"}},
                        {1, {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_117.png"}},
                        {2, {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_118.png"}},
                        {3, {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_118.png"}}};
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        panel->cellCallBack(2, static_cast<engine::CCObject*>(entry("7", "来客", r.kind)));
        FriendSubInfo* popup = popupOf(panel);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(std::string(popup->getNameLabel()->getString()), "来客");
        for (int button = 0; button < 3; ++button) {
            EXPECT_TRUE(
                popup->getCaption(button)->isFrameDisplayed(frames->spriteFrameByName(r.captions[button])));
        }
        EXPECT_TRUE(popup->getCaption(3)->isFrameDisplayed(frames->spriteFrameByName("ft_normal_012.png")));
        // The pop-up leaves the panel during the press itself, before any step, so `popup` must
        // not be used after this line. It also means that the next round finds its own new pop-up
        // and not this one.
        EXPECT_TRUE(screenstest::press(popup->getButton(3)));
        EXPECT_EQ(popupOf(panel), nullptr) << "the fourth button closes";
        step();
    }
    // A kind outside 0 to 3 keeps the file's captions.
    panel->cellCallBack(2, static_cast<engine::CCObject*>(entry("8", "外客", 4)));
    FriendSubInfo* popup = popupOf(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getCaption(1)->isFrameDisplayed(frames->spriteFrameByName("ft_normal_044.png")));
    EXPECT_TRUE(popup->getCaption(2)->isFrameDisplayed(frames->spriteFrameByName("ft_normal_045.png")));
    // The frame: its size, no own buttons, no title; its close button closes without a call.
    CommonInfo* frame = popup->getInfo();
    EXPECT_FLOAT_EQ(frame->getPopupSize().width, 476);
    EXPECT_FLOAT_EQ(frame->getPopupSize().height, 630);
    EXPECT_EQ(frame->getBtnMode(), 0);
    EXPECT_FALSE(frame->getTitleSprite()->isVisible());
    // This is button 3 of the surrounding frame, a different item from the pop-up's own button 3
    // pressed in the loop above. Both must close the pop-up.
    EXPECT_TRUE(screenstest::press(frame->getButton(3)));
    EXPECT_EQ(popupOf(panel), nullptr);
    commands().expectNothingSent();
}

TEST_F(FriendScreen, ThePopupsMenuIsServedBeforeItsSwallowingLayer) {
    seedFriends();
    // The capture starts before the pop-up is opened because the layer logs its touch registration
    // while it is being shown.
    enginetest::LogCapture log;
    FriendPanel* panel = openFriends();
    panel->cellCallBack(
        2, static_cast<engine::CCObject*>(socialtest::player()->getFriendsByKind(0)->objectAtIndex(0)));
    FriendSubInfo* popup = popupOf(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), panel);
    EXPECT_FLOAT_EQ(popup->getPositionX(), 0);
    EXPECT_FLOAT_EQ(popup->getPositionY(), 0);
    // Touches are offered to the lowest priority number first. The menu's number must therefore
    // stay below that of the layer, which would otherwise swallow the touch before a button saw
    // it.
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), -2049);
    EXPECT_TRUE(log.contains("registerWithTouchDispatcher touchPRO=="));
}

TEST_F(FriendScreen, WithoutAnAcceptedEntryEveryButtonOnlyCloses) {
    seedFriends();
    FriendPanel* panel = openFriends();
    enginetest::LogCapture log;
    // The pop-up first gets a valid entry, so the check for null further down proves that a
    // refused `setData` drops the old entry instead of keeping it.
    panel->cellCallBack(2, static_cast<engine::CCObject*>(entry("7", "来客", 0)));
    FriendSubInfo* popup = popupOf(panel);
    ASSERT_NE(popup, nullptr);
    // An array is a valid engine object but not a `FriendArena`, so it gets as far as the type
    // check and is turned down there with the log line.
    popup->setData(engine::CCArray::create());
    EXPECT_TRUE(log.contains("friendSubinfo setdata 参数不匹配!"));
    EXPECT_EQ(popup->getEntry(), nullptr);
    modeltest::NotificationRecorder posts({"MailResponse"});
    // With an entry, button 0 writes a mail for every kind. The missing `MailResponse` is
    // therefore due to the missing entry.
    EXPECT_TRUE(screenstest::press(popup->getButton(0)));
    EXPECT_TRUE(posts.entries().empty());
    EXPECT_EQ(popupOf(panel), nullptr);
    commands().expectNothingSent();
}

TEST_F(FriendScreen, ThePopupKeepsItsEntryWhenAReplyRemovesItFromTheList) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    FriendsCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(screenstest::press(rowItem(cell, 0)));
    FriendSubInfo* popup = popupOf(panel);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getEntry()->name, "林清瑶");
    // The reply of another removal of the same player: the model lets the entry go and the
    // list is rebuilt under the open pop-up.
    const screenreplies::Reply removed = socialtest::deleteFriendReply(30001);
    // The reply is fed straight to the dispatcher without a command from this screen, so the panel
    // has no pending removal of its own when the list changes.
    controllerprobe::dispatch(removed.name.c_str(), removed.body.data(), removed.body.size());
    step();
    // Of the two seeded kind 0 players one remains, which confirms that the entry has left the
    // list before the pop-up's button is pressed.
    EXPECT_EQ(panel->getListCount(), 1);
    modeltest::NotificationRecorder posts({"MailResponse"});
    EXPECT_TRUE(screenstest::press(popup->getButton(0)));
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* written = dynamic_cast<FriendArena*>(posts.entries()[0].object);
    ASSERT_NE(written, nullptr);
    // The fields are read as well as the pointer, since an entry released too early could still
    // have the right address but no longer its content.
    EXPECT_EQ(written->name, "林清瑶");
    EXPECT_EQ(written->id, "30001");
    auto* writer = screenstest::topPopup<hubtest::RecordingMailWriter>();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->target, written) << "the hub's writer gets the kept entry";
}

TEST_F(FriendScreen, AFollowByAVeryLongNameIsRefusedAndSendsNothing) {
    seedFriends();
    FriendPanel* panel = openFriends();
    ASSERT_NE(panel, nullptr);
    // For kind 1 this button normally sends `AddFriendByName`, so the 120-character name is the
    // only reason for silence. The place must be remembered only for a follow that really went
    // out, otherwise a later, unrelated refresh would use it up.
    panel->subInfoCallBack(1, static_cast<engine::CCObject*>(entry("9", std::string(120, 'x'), 1)));
    commands().expectNothingSent();
    EXPECT_FALSE(GameInfo::getInstance()->isOffsetRemembered()) << "nothing went out: no place to keep";
}

// ---- Cell kind 24 on its test scene ----

class FriendSearchRow : public FriendScreen {
protected:
    void SetUp() override {
        FriendScreen::SetUp();
        if (HasFatalFailure()) return;
        // The search paths belong to a shared object, so they are copied before the change and put
        // back in `TearDown`. Otherwise later tests would look among the test scenes too. The new
        // path goes to the front so that it is searched before the regular ones.
        paths_ = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        std::vector<std::string> paths = paths_;
        paths.insert(paths.begin(), SOCIAL_TEST_SCENES);
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
    void TearDown() override {
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths_);
        FriendScreen::TearDown();
    }
    std::vector<std::string> paths_;
};

TEST_F(FriendSearchRow, CaptionsWithFramesAndDrawsTheLevelInFontSeven) {
    // These seven names are exactly the ones used in the rows table below. A new frame in that
    // table has to be added here too, because the checks fetch each one through
    // `frames.placeholder`.
    screenstest::ScopedFrames frames({"ft_haoyou_05.png", "ft_haoyou_06.png", "ft_haoyou_07.png",
                                      "ft_haoyou_08.png", "ft_haoyou_11.png", "ft_haoyou_12.png",
                                      "ft_haoyou_13.png"});
    // The contract names what the scene asks of the cell: five members with their node types and
    // three button selectors. It is checked before the scene is loaded, so a missing binding is
    // reported as such.
    assetstest::SceneContract row;
    row.file = "FriendsCellSprites";
    row.members = {{"m_pName", "CCLabelTTF"},
                   {"m_pLevel", "CCLabelTTF"},
                   {"m_pBtnLeft", "CCMenuItemImage"},
                   {"m_sLeftBtnFont", "CCSprite"},
                   {"m_sRightBtnFont", "CCSprite"}};
    row.selectors = {"callBackBtnLeft", "callBackBtn", "callBackSubBtn"};
    screenstest::expectBindsContract<FriendSearchCellLoader>(row);

    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/", "FriendsCellSprites",
                                                         FriendSearchCellLoader::loader(), nullptr);
    auto* cell = dynamic_cast<FriendSearchCell*>(node);
    ASSERT_NE(cell, nullptr);
    struct Row {
        int kind;
        bool left;
        const char* leftFrame;
        const char* rightFrame;
    };
    // The pattern follows the friend rows: kinds 2 and 3 hide the left button but not its caption,
    // and kind 4 hides both. Kind 1 is repeated last to show that a caption hidden by kind 4 comes
    // back. The null frame marks the hidden caption and also skips the frame check.
    const Row rows[] = {{0, true, "ft_haoyou_05.png", "ft_haoyou_08.png"},
                        {1, true, "ft_haoyou_06.png", "ft_haoyou_08.png"},
                        {2, false, "ft_haoyou_07.png", "ft_haoyou_11.png"},
                        {3, false, "ft_haoyou_13.png", "ft_haoyou_12.png"},
                        {4, false, nullptr, "ft_haoyou_06.png"},
                        {1, true, "ft_haoyou_06.png", "ft_haoyou_08.png"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        auto* record = entry("3", "寻人", r.kind);
        record->level = "58";
        cell->updateCell(record);
        EXPECT_EQ(cell->getLeftButton()->isVisible(), r.left);
        EXPECT_EQ(cell->getLeftCaption()->isVisible(), r.leftFrame != nullptr);
        if (r.leftFrame != nullptr)
            EXPECT_TRUE(cell->getLeftCaption()->isFrameDisplayed(frames.placeholder(r.leftFrame)));
        EXPECT_TRUE(cell->getRightCaption()->isFrameDisplayed(frames.placeholder(r.rightFrame)));
    }
    engine::CCNode* digits = cell->getLevelLabel()->getChildByTag(screenkit::kDigitNodeTag);
    ASSERT_NE(digits, nullptr);
    auto* first = dynamic_cast<engine::CCSprite*>(digits->getChildren()->objectAtIndex(0));
    // Level "58" starts with 5, giving "ft_5_7.png". The ending is 7 here, where the friend row's
    // digits end in 1, so the two cells draw their levels from different digit sets.
    EXPECT_TRUE(first->isFrameDisplayed(
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_5_7.png")));
}

}  // namespace
