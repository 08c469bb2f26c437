// The level run walked as a player walks it, against the scripted game server's own replies
// (the same handlers account-server installs), through the real controllers: start, the
// inherited buff, play, an attack, the next layer, its award, the offered buff and the
// ranking with its player pop-up.  The commands sent are the table's, row by row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoAward.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/liudao/LiudaoPlay.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/trials/LiudaoCommands.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/account-server/LiudaoReplies.h"

namespace {

using liudaotest::firstItem;
using liudaotest::menuItemUnder;
using engine::CCNode;

// A command's words after the first.
std::vector<std::string> argumentsOf(const std::string& command) {
    std::vector<std::string> words;
    size_t at = command.find(' ');
    while (at != std::string::npos) {
        const size_t next = command.find(' ', at + 1);
        words.push_back(command.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return words;
}

class LiudaoRoadTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        liudaotest::resetRun();
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The hub's mail writer (which takes the keyboard) replaced by the recording one.
        HubRegistry::clearAll();
        hubtest::registerRecordingMailWriter();
        wireGameServices();
        character_.id = 1001;
        character_.name = "种子";
        character_.level = 20;
        for (auto& entry : accountloop::liudaoReplyHandlers()) {
            const accountloop::ReplyHandler handler = entry.second;
            replies_.on(entry.first, [this, handler](const std::string& command) -> screenreplies::Replies {
                std::vector<screenreplies::Reply> out;
                for (const accountloop::GameReply& frame : handler(character_, argumentsOf(command))) {
                    out.push_back({frame.name, frame.body});
                }
                return screenreplies::Replies(std::move(out));
            });
        }
    }
    // Frames until `done` holds (at most 300, with the reason on failure).
    ::testing::AssertionResult stepUntil(const std::function<bool()>& done, const char* what) {
        for (int frame = 0; frame < 300; ++frame) {
            if (done()) return ::testing::AssertionSuccess();
            step();
        }
        return ::testing::AssertionFailure() << "still waiting for " << what;
    }

    accountloop::GameCharacter character_;
    screenreplies::ReplyScript replies_;
};

TEST_F(LiudaoRoadTest, StartBuffPlayAttackNextAwardAndTheRanking) {
    std::vector<std::string> sent;
    auto record = [&] {
        for (const std::string& text : commands().take()) sent.push_back(text);
    };
    auto* screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(stepUntil([&] { return screen->getStartNode()->isVisible(); }, "the start page"));
    record();
    EXPECT_EQ(LiudaoManager::getInstance()->inheritedbuff, accountloop::kLiudaoInheritedBuff);

    // Start: yesterday left a buff, so its kind is chosen first.
    ASSERT_TRUE(screenstest::press(menuItemUnder(screen->getStartNode())));
    ASSERT_EQ(screen->getCurrentPage(), screen->getStartBufPage());
    step();
    screenstest::tapNode(screen->getStartBufPage()->getBtnNode()->getChildByTag(0)->getChildByTag(0));
    record();
    ASSERT_TRUE(stepUntil([&] { return screen->getCurrentPage() == screen->getPlayPage(); }, "the play page"));
    EXPECT_EQ(LiudaoManager::getInstance()->buffhp, accountloop::kLiudaoInheritedBuff);

    // Play: nothing beaten, so the next layer is refused; the easiest is attacked and won.
    LiudaoPlay* play = screen->getPlayPage();
    EXPECT_FALSE(play->hasBeatenLayer());
    step();
    CCNode* easiest = play->getBtnNode()->getChildByTag(0);
    ASSERT_TRUE(screenstest::press(firstItem(easiest->getChildByTag(LiudaoPlay::kAttackBox)->getChildByTag(0))));
    record();
    ASSERT_TRUE(stepUntil([&] { return easiest->getChildByTag(LiudaoPlay::kStarBox)->isVisible(); }, "the stars"));
    EXPECT_FALSE(easiest->getChildByTag(LiudaoPlay::kAttackBox)->isVisible());
    EXPECT_TRUE(play->hasBeatenLayer());

    // Next: the award of the layers passed, then the offered buff, then the next layer.
    play->onNext(nullptr, 0);
    record();
    ASSERT_TRUE(stepUntil([&] { return screen->getCurrentPage() == screen->getAwardPage(); }, "the award page"));
    screen->getAwardPage()->onSure(nullptr, 0);
    ASSERT_EQ(screen->getCurrentPage(), screen->getPlayBufPage());
    step();
    CCNode* cheapest = screen->getPlayBufPage()->getBtnNode()->getChildByTag(0)->getChildByTag(1)->getChildByTag(0);
    ASSERT_TRUE(screenstest::press(firstItem(cheapest)));
    record();
    ASSERT_TRUE(stepUntil([&] { return screen->getCurrentPage() == screen->getPlayPage(); }, "the next layer"));
    EXPECT_EQ(LiudaoManager::getInstance()->levelid, accountloop::kLiudaoFirstLevel + 3);

    // The ranking: twelve players, the character 7th; a follow and a look at a team.
    ASSERT_TRUE(screenstest::press(menuItemUnder(screen->getRankNode())));
    step();
    auto* ranking = liudaotest::popupOf<LiudaoRankLayer>();
    ASSERT_NE(ranking, nullptr);
    record();
    ASSERT_TRUE(stepUntil([&] { return screenstest::cellAt<LiudaoRankCell>(ranking->getTable(), 1) != nullptr; },
                          "the ranked rows"));
    EXPECT_EQ(std::string(ranking->getRankLabel()->getString()), "7");
    LiudaoRankCell* second = screenstest::cellAt<LiudaoRankCell>(ranking->getTable(), 1);
    ASSERT_TRUE(screenstest::press(firstItem(second->getFollowMenu())));
    record();
    second->onCellTapped();
    step();
    auto* tip = liudaotest::popupOf<LiudaoRankTip>();
    ASSERT_NE(tip, nullptr);
    tip->onInfo(nullptr);
    record();

    std::vector<std::string> expected;
    for (const liudaotest::CommandRow& row : liudaotest::kLiudaoCommands) expected.push_back(row.text);
    ASSERT_EQ(sent.size(), expected.size()) << ::testing::PrintToString(sent);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i], expected[i]) << liudaotest::kLiudaoCommands[i].sender;
    }
    // The friends' and the team's commands belong to other screens' replies.
    EXPECT_EQ(replies_.unanswered(), (std::vector<std::string>{"AddFriend 4294967297", "ViewTeam 4294967297"}));
    TipManager::getInstance()->removeAllTips();
}

TEST_F(LiudaoRoadTest, OpeningAndClosingTwentyTimesLeavesNothingBehind) {
    auto visit = [this] {
        auto* screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
        ASSERT_NE(screen, nullptr);
        // The day's summary the first time, the run's state after.
        ASSERT_TRUE(stepUntil([&] { return screen->getStartNode()->isVisible() || screen->getCurrentPage() != nullptr; },
                              "the first page"));
        for (const char* notice : {"uiLiudaoStart", "uiLiudaoPlayBuf", "uiUpdataMerit", "uiLiudaoPlay"}) {
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(notice, nullptr);
        }
        ASSERT_TRUE(screenstest::press(menuItemUnder(screen->getRankNode())));
        step();
        auto* ranking = liudaotest::popupOf<LiudaoRankLayer>();
        ASSERT_NE(ranking, nullptr);
        ASSERT_TRUE(stepUntil([&] { return screenstest::cellAt<LiudaoRankCell>(ranking->getTable(), 0) != nullptr; },
                              "the ranked rows"));
        screenstest::cellAt<LiudaoRankCell>(ranking->getTable(), 0)->onCellTapped();
        step();
        ASSERT_NE(liudaotest::popupOf<LiudaoRankTip>(), nullptr);
        TipManager::getInstance()->removeAllTips();
        screenstest::switchTo(PanelType_Interface);
        step(3);
        commands().take();
    };
    visit();
    visit();
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20 && !HasFatalFailure(); ++i) visit();
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the level run's visits left objects behind";
}

}  // namespace
