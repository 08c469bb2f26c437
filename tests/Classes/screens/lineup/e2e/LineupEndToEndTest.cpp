// The line-up road at the end of the road, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server with its line-up replies).  The committed road script
// logs "veteran" in, opens the line-up screen from the bottom menu, adds a reserve companion
// through the strip's plus and the arrangement, comes back on the new member, and opens the
// equipment panel from the main interface; each screenshot line is checked on its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/equip/EquipPanels.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "Classes/main/model/GameInfo.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/LineupReplies.h"

namespace {

using roadtest::inkInside;

// Plays a scripted session against the loopback servers and checks the live panels at each
// screenshot, then the commands sent and the replies given. `readAll` loads the account file,
// which the fixture parses before the base set-up; an unreadable file gives an empty string. The
// line-up replies are added afterwards, when the game server exists. During the script the
// callback picks its checks by screenshot name, and the test finally confirms that the four shots
// were taken and the position change was answered.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class LineupRoad : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(LINEUP_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        // A fatal failure in the base set-up returns here as well, and `game` must not be
        // dereferenced then.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addLineupReplies(*game));
    }
    template <class T>
    T* panel() {
        // Null also when another type of panel is showing, so a null check in the test doubles as
        // a check for the right screen.
        return hub() != nullptr ? dynamic_cast<T*>(hub()->getCurrentPanel()) : nullptr;
    }
};

TEST_F(LineupRoad, TheRoadScriptAddsAReserveCompanionAndComesBackOnIt) {
    // Created before the script starts, so that commands are recorded from the beginning.
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    const std::string toast577 = LangMgr::getInstance()->getText(577);
    playScript(LINEUP_ROAD_SCRIPT, 900, [&](const std::string& path) {
        SCOPED_TRACE(path);
        // Marks the shot as reached; without this a script that skipped a screenshot would skip
        // its checks unnoticed.
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "lineup-1.png") {
            auto* screen = panel<RenwuPanel>();
            ASSERT_NE(screen, nullptr) << runLog();
            EXPECT_EQ(screen->getDiziIndex(), 0);
            ASSERT_NE(screen->getDiziList(), nullptr);
            EXPECT_EQ(screen->getDiziList()->getMemberCount(), 3);
            EXPECT_EQ(std::string(screen->getNameLabel()->getString()), "青鸾");
            // The label's text alone does not prove that it was drawn, so the frame must also have
            // ink inside its area.
            EXPECT_GT(inkInside(image, screen->getNameLabel()), 20);
            // With three members at indices 0 to 2, item 3 is the first plus. Its centre is
            // compared with the point the script taps, so a moved layout fails here and not as a
            // tap that misses.
            engine::CCSprite* item = screen->getDiziList()->itemAt(3);
            const engine::CCPoint plus = item->convertToWorldSpace(
                engine::CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
            EXPECT_NEAR(plus.x, 460, 2) << "the script's tap on the plus";
            EXPECT_NEAR(plus.y, 814, 2);
        } else if (path == "lineup-2.png") {
            auto* team = panel<TeamPanel>();
            ASSERT_NE(team, nullptr) << runLog();
            EXPECT_EQ(team->getMode(), 1);
            EXPECT_FALSE(team->hasNoCandidate());
        } else if (path == "lineup-3.png") {
            auto* screen = panel<RenwuPanel>();
            ASSERT_NE(screen, nullptr) << runLog();
            // Same index as the plus that was tapped: the new member took the first free place.
            EXPECT_EQ(screen->getDiziIndex(), 3) << "the index the strip kept";
            EXPECT_EQ(screen->getDiziList()->getMemberCount(), 4);
            engine::CCArray* lineup = PersonManager::getInstance()->getPerson()->getLineup(false, 1);
            ASSERT_EQ(lineup->count(), 4u);
            auto* added = static_cast<NPC*>(lineup->objectAtIndex(3));
            // The expected name comes from the model, so it follows whichever companion was added.
            EXPECT_EQ(std::string(screen->getNameLabel()->getString()), added->name);
            EXPECT_GT(inkInside(image, screen->getNameLabel()), 20);
        } else if (path == "lineup-4.png") {
            auto* equip = panel<EquipPanels>();
            ASSERT_NE(equip, nullptr) << runLog();
            engine::CCArray* pieces = equip->getList(0);
            ASSERT_NE(pieces, nullptr);
            EXPECT_GE(pieces->count(), 1u) << "the worn weapon";
        }
        for (const std::string& toast : boxes.toasts()) EXPECT_NE(toast, toast577) << "no screen missing";
    });
    // Fatal assertions inside the callback leave just the callback, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    for (const char* name : {"lineup-1.png", "lineup-2.png", "lineup-3.png", "lineup-4.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    // Read after the script, because the token comes with the login that the script performs.
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    const std::vector<std::string>& sent = commands.commands();
    const auto change = std::find_if(sent.begin(), sent.end(), [](const std::string& line) {
        // Matches at the start of the line; the trailing space keeps out commands whose names
        // merely begin the same way.
        return line.rfind("ChangeNpcPosition ", 0) == 0;
    });
    ASSERT_NE(change, sent.end()) << runLog();
    // The last argument is the position counted from 1, so index 3 is sent as 4. The cut starts at
    // the last space, so " 14" would not pass.
    EXPECT_EQ(change->substr(change->rfind(' ')), " 4");
    const std::vector<std::string> replies = game->replies();
    EXPECT_NE(std::find(replies.begin(), replies.end(), "ChangeNpcPosition"), replies.end()) << "answered";
}

}  // namespace
