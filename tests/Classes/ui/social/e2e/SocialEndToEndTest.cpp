// The social screens at the end of the road, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server with its social replies).  The committed road script
// logs "talker" in, takes a mail's attachment, answers a mail, removes a followed player,
// speaks on the chat and opens a speaker's pop-up; each screenshot line is checked on its
// frame.  Nothing typed reaches any log line of the client or the servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/chat/ChatCell.h"
#include "Classes/ui/panel/chat/ChatPanel.h"
#include "Classes/ui/panel/chat/ChatSubInfo.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/ui/panel/friends/FriendPanel.h"
#include "Classes/ui/panel/friends/FriendSubInfo.h"
#include "Classes/ui/panel/friends/FriendsCell.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCNotificationCenter.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Item.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/SocialReplies.h"

namespace {

using engine::CCPoint;
using roadtest::expectColourAt;
using roadtest::inkInside;

// A file that cannot be opened gives an empty string and no error of its own.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class SocialRoad : public roadtest::RoadTest {
protected:
    // The account lines and the secrets are filled in before the base set-up runs, while the
    // social handlers are added after it, because they need the game script to exist.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(SOCIAL_ACCOUNTS), &accountLines, &error)) << error;
        // Both the passwords and the typed words count as secrets that no log line may hold. A
        // word added to the road script's mail or chat has to be added here as well.
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        // The words the road types into the mail and the chat.
        for (const char* word : {"你好", "world", "hello", "there"}) secrets.push_back(word);
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addSocialReplies(*game));
    }
    template <class T>
    T* panel() {
        // Null both without a hub and when another class of panel is showing, so one ASSERT_NE in
        // a test covers both cases.
        return hub() != nullptr ? dynamic_cast<T*>(hub()->getCurrentPanel()) : nullptr;
    }
    template <class T>
    T* popup() {
        // Pop-ups are looked for among the tip layer's direct children, and the first one of class
        // T is taken. A missing layer or an empty one gives null.
        engine::CCNode* host = TipManager::getInstance()->getTipLayer();
        engine::CCArray* children = host != nullptr ? host->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        }
        return nullptr;
    }
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }
    // Frames until the hub's panel is of `type` and the pool is drained.
    void showPanel(int type) {
        // Switches by the notification, without pressing anything on the screen. If the panel is
        // already of this type, the wait ends at once and the call only runs the frames and drains
        // the pool.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                                   engine::CCInteger::create(type));
        ASSERT_TRUE(pumpUntil([&] { return hub() != nullptr && hub()->getCurrentPanelType() == type; }));
        for (int i = 0; i < 40; ++i) harness.step(roadtest::kFrame);
        // Autoreleased objects live until the pool is popped; without this they would still be in
        // the live object count taken at the end of the test.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
};

TEST_F(SocialRoad, TheRoadScriptReadsWritesRemovesAndSpeaks) {
    // Both recorders have to exist before the script starts, since they can only hold what is sent
    // or posted while they are there.
    gametest::CommandRecorder commands;
    modeltest::NotificationRecorder awardsShown({"UIGetAwardRemind"});
    std::map<std::string, bool> shots;
    // Called once for each screenshot line with the frame of that moment. A failed ASSERT in here
    // leaves only this callback and the road goes on, which is why HasFatalFailure() is asked
    // after the script.
    playScript(SOCIAL_ROAD_SCRIPT, 1200, [&](const std::string& path) {
        SCOPED_TRACE(path);
        // Noted before any check, so a screenshot that was reached but failed is not also reported
        // as missing.
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "social-1-mail.png") {
            auto* mail = panel<MailPanel>();
            ASSERT_NE(mail, nullptr) << runLog();
            EXPECT_EQ(mail->getCurrentTab(), 0);
            ASSERT_EQ(mail->getMailByType(0)->count(), 3u);
            // The first two rows share one sender colour; the third, the row of the gift, has its
            // own.
            const engine::ccColor3B colours[3] = {{101, 243, 0}, {101, 243, 0}, {254, 172, 44}};
            for (unsigned int row = 0; row < 3; ++row) {
                // The table's cell is only a container: the row's own MailCell hangs below it
                // under kListCellTag. The other lists in this test are read the same way.
                auto* cell = dynamic_cast<MailCell*>(
                    mail->getTable()->getTableView()->cellAtIndex(row)->getChildByTag(CCTableViewLayer::kListCellTag));
                ASSERT_NE(cell, nullptr) << row;
                EXPECT_TRUE(sameColour(cell->getSenderLabel()->getColor(), colours[row])) << row;
                // Counts drawn pixels within the label, so a label that has its text but is hidden
                // or covered fails too.
                EXPECT_GT(inkInside(image, cell->getSenderLabel()), 20) << row;
                expectColourAt(image, cell->convertToWorldSpace(CCPoint(0, -45)),
                               assetgen::assetColor("bg_youjian_001.png"), "a mail row's plate");
            }
            engine::CCNode* dots = mail->getListHead()->getCheckNode()->getChildByTag(2);
            ASSERT_NE(dots, nullptr);
            EXPECT_TRUE(dots->getChildByTag(3)->isVisible()) << "tab 3's dot";
        } else if (path == "social-2-write.png") {
            auto* writer = popup<SendMailPanel>();
            ASSERT_NE(writer, nullptr);
            EXPECT_EQ(std::string(writer->getTitleLabel()->getString()),
                      LangMgr::getInstance()->formatText(229, "s", 100, "师兄近来可好"));
            // The field shows the blank as typed; the "|" form appears only in the command, as the
            // list of sent lines below shows.
            EXPECT_EQ(writer->getField()->getText(), "你好 world");
            EXPECT_GT(inkInside(image, writer->getTitleLabel()), 20);
            // The claimed gift's row lost its button.
            auto* mail = panel<MailPanel>();
            // The mail panel is still the hub's current panel under the pop-up, so its third row
            // can be checked on this same frame.
            auto* gift = dynamic_cast<MailCell*>(
                mail->getTable()->getTableView()->cellAtIndex(2)->getChildByTag(CCTableViewLayer::kListCellTag));
            ASSERT_NE(gift, nullptr);
            EXPECT_FALSE(gift->getButton()->isVisible());
        } else if (path == "social-3-friends.png") {
            auto* friends = panel<FriendPanel>();
            ASSERT_NE(friends, nullptr) << runLog();
            EXPECT_EQ(friends->getListCount(), 2);
            ASSERT_NE(friends->getBadgeLabel(), nullptr);
            // The badge has to agree with the two rows of the list.
            EXPECT_EQ(std::string(friends->getBadgeLabel()->getString()), "2");
            EXPECT_EQ(std::string(friends->getCaption()->getString()), text(18));
            EXPECT_GT(inkInside(image, friends->getCaption()), 10);
            EXPECT_GT(inkInside(image, friends->getBadgeLabel()), 5);
            auto* first = dynamic_cast<FriendsCell*>(
                friends->getTable()->getTableView()->cellAtIndex(0)->getChildByTag(CCTableViewLayer::kListCellTag));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(std::string(first->getNameLabel()->getString()), "林清瑶");
            roadtest::expectFrameShown(image, first->getLevelLabel(), "ft_4_1.png");
        } else if (path == "social-4-delete.png") {
            auto* friends = panel<FriendPanel>();
            ASSERT_NE(friends, nullptr);
            // This pop-up would be a child of the panel itself, not of the tip layer, so popup()
            // would not find it and the panel's children are searched.
            for (unsigned int i = 0; i < friends->getChildren()->count(); ++i) {
                EXPECT_EQ(dynamic_cast<FriendSubInfo*>(friends->getChildren()->objectAtIndex(i)), nullptr)
                    << "the pop-up closed by its button";
            }
            ASSERT_FALSE(boxes.boxes().empty());
            // The last box text is the newest one, and it must name the player about to be
            // removed. The box is still open on this frame.
            EXPECT_EQ(boxes.boxTexts().back(), LangMgr::getInstance()->formatText(184, "s", 200, "林清瑶"));
            ASSERT_NE(MessageBoxManager::getInstance()->getCurrentPanel(), nullptr) << "the box is open";
        } else if (path == "social-5-chat.png") {
            auto* chat = panel<ChatPanel>();
            ASSERT_NE(chat, nullptr) << runLog();
            engine::extension::CCTableView* table = chat->getTable()->getTableView();
            const unsigned int rows = chat->getTable()->getCellCount();
            ASSERT_EQ(rows, 6u) << "five lines and the echo";
            // A table has cells only for the rows in view, so getting one for the last index shows
            // that the list has scrolled down to the newest line.
            auto* last = dynamic_cast<ChatCell*>(table->cellAtIndex(rows - 1)->getChildByTag(CCTableViewLayer::kListCellTag));
            ASSERT_NE(last, nullptr) << "the newest line is in view";
            EXPECT_TRUE(last->getMyselfChat()->isVisible());
            EXPECT_EQ(std::string(last->getMyselfContent()->getString()), "hello there");
            EXPECT_GT(inkInside(image, last->getMyselfContent()), 20);
            bool system = false;
            bool other = false;
            for (unsigned int i = 0; i < rows; ++i) {
                engine::extension::CCTableViewCell* shown = table->cellAtIndex(i);
                auto* cell = shown != nullptr ? dynamic_cast<ChatCell*>(shown->getChildByTag(CCTableViewLayer::kListCellTag))
                                              : nullptr;
                // Rows out of view have no cell and are passed over; a system line and another
                // player's line must therefore be in view together with the echo.
                if (cell == nullptr) continue;
                system = system || cell->getSystemChat()->isVisible();
                other = other || cell->getOthersChat()->isVisible();
            }
            EXPECT_TRUE(system);
            EXPECT_TRUE(other);
        } else if (path == "social-6-player.png") {
            auto* player = popup<ChatSubInfo>();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(std::string(player->getNameLabel()->getString()), "林清瑶");
            EXPECT_GT(inkInside(image, player->getNameLabel()), 20);
            // The fourth button is taken out of the tree, not just hidden, so it is its parent
            // that is null; the other three stay visible.
            EXPECT_EQ(player->getButton(3)->getParent(), nullptr);
            for (int button = 0; button < 3; ++button) EXPECT_TRUE(player->getButton(button)->isVisible());
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"social-1-mail.png", "social-2-write.png", "social-3-friends.png", "social-4-delete.png",
                             "social-5-chat.png", "social-6-player.png"}) {
        // Looking up a name that was never noted adds it with false, so a screenshot the script
        // did not reach fails here by name.
        EXPECT_TRUE(shots[name]) << name;
    }
    // The token is known only once the road has logged in, so it could not be listed in SetUp with
    // the passwords.
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    const std::vector<std::string>& sent = commands.commands();
    for (const char* line : {"ReadMail", "GetAttach 9003", "SendMail 林清瑶 回复：师兄近来可好 你好|world", "GetFriends",
                             "DeleteFriend 30001", "Speak hello|there", "ViewTeam 30001"}) {
        // The whole line must match and must have been sent exactly once, so a button that fires
        // twice fails here.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), line), 1) << line;
    }
    std::vector<std::string> words = game->commands();
    for (const char* word : {"PlatformLogin", "ReadMail", "GetAttach", "SendMail", "GetFriends", "DeleteFriend", "Speak",
                             "ViewTeam"}) {
        // The server's list is checked by word alone and for at least one arrival; the arguments
        // and the exact count are covered by the client's list above.
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    }
    // The command does leave a trace in the log, so the typed words are not absent merely because
    // nothing was logged.
    EXPECT_TRUE(log.contains("SendMail: "));

    // The attachment's award list shows what the server gave: two pills and the 500 coins (as
    // the coin item), never the fallback item or a count of 0; the bag and the purse have them.
    std::vector<std::vector<std::string>> shown;
    // Each award becomes a row of type, id and count. A notification whose object is not an array
    // adds nothing.
    for (const modeltest::NotificationRecorder::Entry& entry : awardsShown.entries()) {
        auto* list = dynamic_cast<engine::CCArray*>(entry.object);
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            auto* award = dynamic_cast<AwardData*>(list->objectAtIndex(i));
            if (award != nullptr) shown.push_back({std::to_string(award->type), award->id, award->count});
        }
    }
    // The complete list is compared, so a second notification, an extra award or another order
    // fails as well.
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"7", "40013", "2"}, {"101", "40094", "500"}}));
    const accountloop::GameCharacter now = *game->character("talker");
    // The purse starts at 10000 and the attachment adds 500, so the server must hold 10500.
    EXPECT_EQ(now.coin, 10000 + accountloop::kAttachmentCoins);
    Person* player = PersonManager::getInstance()->getPerson();
    // The same gift on the client's side, where ids and counts are strings.
    ASSERT_NE(player->findItemByTemplateId("40013"), nullptr);
    EXPECT_EQ(player->findItemByTemplateId("40013")->count, "2");
    roadtest::expectFiguresShown(now, "after the attachment");

    // Leaving the screens and draining the pool gives the objects back.
    showPanel(PanelType_Interface);
    TipManager::getInstance()->removeAllTips();
    // Shown a second time so that frames run and the pool is drained once more after the tips are
    // removed; otherwise their objects could still be in the count taken next.
    showPanel(PanelType_Interface);
    // The road has already shown the three screens, so anything they create once and keep is part
    // of this number.
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int type : {PanelType_Mail, PanelType_Friend, PanelType_Chat}) {
        showPanel(type);
        showPanel(PanelType_Interface);
    }
    // The count may end below the settled one, but each object a screen keeps after its second
    // visit would push it above.
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the three screens left nothing behind";
}

}  // namespace
