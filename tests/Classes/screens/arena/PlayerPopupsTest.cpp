// The player pop-ups of the arena and the duel hall on the shared scene file: what they bind,
// their captions and frame, what each button does (the arena's through its panel, the duel
// hall's by itself), that every press closes them, that they keep their record while the
// server replaces the list under them, and what a record of the wrong kind leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"
#include "Classes/ui/panel/jingjichang/PKSubInfo.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPsubInfo.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// A panel that records what a pop-up hands it.
class RecordingPanel : public CCPanel {
public:
    // The panel comes back autoreleased, so a caller that keeps it across frames has to retain it,
    // as SetUp does.
    static RecordingPanel* create() {
        auto* panel = new RecordingPanel();
        panel->init();
        panel->autorelease();
        return panel;
    }
    void subInfoCallBack(int tag, void* record) override {
        auto* row = dynamic_cast<ArenaData*>(static_cast<engine::CCObject*>(record));
        calls.push_back({tag, row != nullptr ? row->name : std::string("<none>")});
    }
    // Tag and name in the order of the calls. The tests compare the whole vector, so a second call
    // for one press fails them too.
    std::vector<std::pair<int, std::string>> calls;
};

// Gives the tests the wired services and a recording panel to open the pop-ups on. The records
// made by row() and card() are autoreleased: to outlast the frames a test runs, something else has
// to retain them.
class PlayerPopups : public screenstest::ScreenFixture {
protected:
    // A fatal failure in the base set-up ends only that function, hence the check before the
    // services are touched.
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The hub's mail writer (which takes the keyboard of the GL suites) replaced by the
        // recording one; the rest wired as the client wires it.
        HubRegistry::clearAll();
        hubtest::registerRecordingMailWriter();
        wireGameServices();
        panel_ = RecordingPanel::create();
        panel_->retain();
    }
    void TearDown() override {
        // Still null when SetUp returned early, since gtest runs TearDown even then. The release
        // pairs with the retain in SetUp.
        if (panel_ != nullptr) panel_->release();
        ScreenFixture::TearDown();
    }
    // With `real` false this is the dummy opponent whose team viewArenaTeam refuses to show. The
    // id is text here, while card() takes a number.
    static ArenaData* row(const std::string& id, const std::string& name, bool real = true) {
        auto* record = new ArenaData();
        record->id = id;
        record->name = name;
        record->real = real;
        record->autorelease();
        return record;
    }
    static OtherPlayerData* card(int64_t actorId, const std::string& name) {
        auto* record = new OtherPlayerData();
        record->setActorid(actorId);
        record->setName(name);
        record->autorelease();
        return record;
    }
    // Compares the displayed picture with the cached frame of that name. A sprite the scene file
    // failed to bind reads as false instead of crashing the test.
    static bool showsFrame(engine::CCSprite* sprite, const char* frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
    // A failed ASSERT_NE leaves only this helper, so the callers test the pop-up themselves before
    // they press its buttons.
    static void expectLook(screenkit::PlayerActionPopup* popup, const std::string& name) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(std::string(popup->getNameLabel()->getString()), name);
        // Indexed by button tag; both pop-ups must show the same four captions in the same order.
        const char* captions[] = {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_044.png", "ft_normal_012.png"};
        for (int button = 0; button < 4; ++button) {
            EXPECT_TRUE(showsFrame(popup->getCaption(button), captions[button])) << "caption " << button;
        }
        CommonInfo* frame = popup->getInfo();
        EXPECT_FLOAT_EQ(frame->getPopupSize().width, 476);
        EXPECT_FLOAT_EQ(frame->getPopupSize().height, 630);
        EXPECT_EQ(frame->getBtnMode(), 0);
        EXPECT_FALSE(frame->getTitleSprite()->isVisible());
    }
    RecordingPanel* panel_ = nullptr;
};

// ---- The scene file ----

TEST_F(PlayerPopups, BothClassesBindTheSharedFilesContract) {
    screenstest::expectBindsContract<PKSubInfoLoader>("FriendSubInfo");
    screenstest::expectBindsContract<PVPsubInfoLoader>("FriendSubInfo");
}

// ---- The arena's pop-up ----

TEST_F(PlayerPopups, TheArenaPopupHandsTheFirstThreeTagsToItsPanelAndEveryPressCloses) {
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        panel_->calls.clear();
        PKSubInfo* popup = PKSubInfo::open(panel_, row("4294967297", "云中鹤"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), popup);
        expectLook(popup, "云中鹤");
        EXPECT_TRUE(screenstest::press(popup->getButton(tag)));
        // Checked before any frame runs, so the pop-up has to be gone by the time the press
        // returns.
        EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), nullptr) << "every press closes";
        if (tag < 3) {
            EXPECT_EQ(panel_->calls, (std::vector<std::pair<int, std::string>>{{tag, "云中鹤"}}));
        } else {
            EXPECT_TRUE(panel_->calls.empty()) << "the fourth only closes";
        }
        step();
    }
    // The frame's close button closes without a call.
    PKSubInfo* popup = PKSubInfo::open(panel_, row("8", "白衣客"));
    ASSERT_NE(popup, nullptr);
    // This button 3 belongs to the CommonInfo frame, not to the pop-up's own four, whose number 3
    // was pressed in the loop above.
    EXPECT_TRUE(screenstest::press(popup->getInfo()->getButton(3)));
    EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), nullptr);
    EXPECT_TRUE(panel_->calls.empty());
    // The pop-up sends nothing itself: the first three actions are left to the panel, and this one
    // only records them.
    commands().expectNothingSent();
}

TEST_F(PlayerPopups, ARecordOfTheWrongKindIsLoggedAndEveryButtonOnlyCloses) {
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        // A new capture in each round, so the message has to come from this opening and not from
        // an earlier one.
        enginetest::LogCapture log;
        PKSubInfo* popup = PKSubInfo::open(panel_, nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(log.contains("PKSubInfo setdata 参数不匹配!"));
        EXPECT_EQ(popup->getRow(), nullptr);
        EXPECT_TRUE(showsFrame(popup->getCaption(1), "ft_normal_116.png")) << "captions are set whatever came";
        // A record of the duel hall's class is treated like null: the row stays empty, so a press
        // has nothing to hand to the panel.
        popup->setData(card(5, "路人"));
        EXPECT_EQ(popup->getRow(), nullptr);
        EXPECT_TRUE(screenstest::press(popup->getButton(tag)));
        EXPECT_EQ(screenstest::topPopup<PKSubInfo>(), nullptr);
        EXPECT_TRUE(panel_->calls.empty());
        step();
    }
    commands().expectNothingSent();
}

TEST_F(PlayerPopups, TheArenaPopupKeepsItsRowWhileANewListReplacesIt) {
    for (int tag = 0; tag < 3; ++tag) {
        SCOPED_TRACE(tag);
        arenatest::pb::MyArenaData first = arenatest::standing(17);
        arenatest::rival(first.mutable_canchallenge(), 4294967297LL, "云中鹤", 16);
        arenatest::deliver("ArenaDataGet", first);
        // Borrowed from the manager's list and not retained here, so once the next reply replaces
        // that list the pop-up's own reference has to keep the row alive.
        ArenaData* shown = arenatest::arenaRow(0);
        ASSERT_NE(shown, nullptr);
        panel_->calls.clear();
        PKSubInfo* popup = PKSubInfo::open(panel_, shown);
        ASSERT_NE(popup, nullptr);
        // The server's next list frees the rows of the first one.
        arenatest::pb::MyArenaData next = arenatest::standing(17);
        arenatest::rival(next.mutable_canchallenge(), 12, "落花剑", 15);
        arenatest::deliver("ArenaDataGet", next);
        step();
        // Makes sure the list really was replaced; otherwise the checks below could pass on a row
        // nobody had let go.
        ASSERT_EQ(arenatest::arenaRow(0)->name, "落花剑");
        EXPECT_EQ(std::string(popup->getNameLabel()->getString()), "云中鹤");
        EXPECT_TRUE(screenstest::press(popup->getButton(tag)));
        // The label would keep its text even without the record. The panel reads the name out of
        // the row it is handed, so this is the check that the row itself survived.
        EXPECT_EQ(panel_->calls, (std::vector<std::pair<int, std::string>>{{tag, "云中鹤"}}));
        step();
    }
}

// ---- What the arena's buttons do (its panel carries them out) ----

TEST_F(PlayerPopups, TheArenaActionsSendThePlayersCommands) {
    struct Row {
        std::string name;
        std::vector<std::string> sent;
    };
    // The space becomes "|" because a space separates the words of a command. A control byte, a
    // byte that is not UTF-8, an empty name and one byte over the limit are refused; a name of
    // exactly the limit still goes out.
    const Row rows[] = {
        {"云中鹤", {"AddFriendByName 云中鹤"}},
        {"walks alone", {"AddFriendByName walks|alone"}},
        {"bad\x01name", {}},
        {"bad\xff", {}},
        {"", {}},
        {std::string(arena::kFriendNameBytes, 'n'), {"AddFriendByName " + std::string(arena::kFriendNameBytes, 'n')}},
        {std::string(arena::kFriendNameBytes + 1, 'n'), {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The return value has to agree with the wire: true exactly when a command was sent.
        EXPECT_EQ(arena::addFriendByName(r.name), !r.sent.empty());
        EXPECT_EQ(commands().take(), r.sent);
    }
    // The prefix takes 16 bytes, which makes the name limit 83: 16 + 83 + 1 = 100. It counts
    // bytes, not characters, so of Chinese characters at three UTF-8 bytes each 27 fit.
    EXPECT_EQ(std::string("AddFriendByName ").size() + arena::kFriendNameBytes + 1, 100u) << "fits the 100-byte line";

    // 4294967297 is 2^32 + 1, so an id cut to 32 bits on the way would arrive as 1.
    EXPECT_TRUE(arena::viewArenaTeam(*row("4294967297", "云中鹤", true)));
    commands().expectSent({"ViewTeam 4294967297"});
    enginetest::LogCapture log;
    EXPECT_FALSE(arena::viewArenaTeam(*row("9", "守门木人", false)));
    commands().expectNothingSent();
    EXPECT_TRUE(log.contains("假人，不能查看阵容"));
    // The space would turn the rest of the id into a further word of the command, so the whole id
    // has to be a number.
    EXPECT_FALSE(arena::viewArenaTeam(*row("9 GetRanks", "x", true))) << "an id that is no number";
    commands().expectNothingSent();

    modeltest::NotificationRecorder posts({"MailResponse"});
    ArenaData* target = row("4294967297", "云中鹤");
    arena::writeMailTo(target);
    ASSERT_EQ(posts.entries().size(), 1u);
    // The notification carries the row itself, not a copy, and the writer below must hold the same
    // pointer.
    EXPECT_EQ(posts.entries()[0].object, target);
    auto* writer = screenstest::topPopup<hubtest::RecordingMailWriter>();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->target, target) << "the hub's writer is addressed to the row";
    commands().expectNothingSent();
}

// ---- The duel hall's pop-up ----

TEST_F(PlayerPopups, TheDuelHallPopupCarriesItsButtonsOutAndEveryPressCloses) {
    struct Row {
        int tag;
        std::vector<std::string> sent;
        bool mail;
        const char* log;
    };
    // Button 0 posts a letter and sends no command; 1 and 2 send one command each, with the name's
    // space turned into "|" and the id at its full 64 bits; 3 just closes and has no log line to
    // check.
    const Row rows[] = {
        {0, {}, true, "第一个按钮的回调"},
        {1, {"AddFriendByName 萧|寒江"}, false, "第二个按钮的回调"},
        {2, {"ViewTeam 4294967297"}, false, "查看阵容"},
        {3, {}, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        // Set up before the press, because a notification is seen only by observers already
        // registered when it is posted.
        modeltest::NotificationRecorder posts({"MailResponse"});
        enginetest::LogCapture log;
        OtherPlayerData* holder = card(4294967297LL, "萧 寒江");
        holder->retain();
        PVPsubInfo* popup = PVPsubInfo::open(panel_, holder);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCard(), holder);
        expectLook(popup, "萧 寒江");
        // The seat list lets the card go; the pop-up keeps it.
        holder->release();
        EXPECT_TRUE(screenstest::press(popup->getButton(r.tag)));
        EXPECT_EQ(screenstest::topPopup<PVPsubInfo>(), nullptr) << "every press closes";
        EXPECT_EQ(commands().take(), r.sent);
        if (r.log != nullptr) EXPECT_TRUE(log.contains(r.log));
        if (r.mail) {
            ASSERT_EQ(posts.entries().size(), 1u);
            // The pop-up holds an OtherPlayerData, but the mail writer is addressed with an
            // ArenaData, so the press builds a new row that takes its name from the card.
            auto* letter = dynamic_cast<ArenaData*>(posts.entries()[0].object);
            ASSERT_NE(letter, nullptr);
            EXPECT_EQ(letter->name, "萧 寒江");
            auto* writer = screenstest::topPopup<hubtest::RecordingMailWriter>();
            ASSERT_NE(writer, nullptr);
            EXPECT_EQ(writer->target, letter);
            EXPECT_EQ(letter->retainCount(), 2u) << "the recorder's and the writer's: the pop-up let the row go";
        } else {
            EXPECT_TRUE(posts.entries().empty());
        }
        EXPECT_TRUE(panel_->calls.empty()) << "the duel hall does not use its panel link";
        step();
    }
}

TEST_F(PlayerPopups, TheDuelHallPopupWithoutACardOnlyCloses) {
    for (int tag = 0; tag < 3; ++tag) {
        SCOPED_TRACE(tag);
        modeltest::NotificationRecorder posts({"MailResponse"});
        PVPsubInfo* popup = PVPsubInfo::open(panel_, nullptr);
        ASSERT_NE(popup, nullptr);
        // The arena's record class is refused here just as null was, so the card stays empty.
        popup->setData(row("1", "错认"));
        EXPECT_EQ(popup->getCard(), nullptr);
        EXPECT_TRUE(screenstest::press(popup->getButton(tag)));
        EXPECT_EQ(screenstest::topPopup<PVPsubInfo>(), nullptr);
        // Button 0 would post the letter, so this is the check that matters for tag 0; for tags 1
        // and 2 it is the empty command list at the end.
        EXPECT_TRUE(posts.entries().empty());
        step();
    }
    commands().expectNothingSent();
}

}  // namespace
