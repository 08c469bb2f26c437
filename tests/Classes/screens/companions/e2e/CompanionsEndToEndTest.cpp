// The companion road at the end of the road, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server with the companion replies).  The committed road script
// logs "veteran" in, opens the companion screen from the main interface's companion button,
// looks at her soul stones, advances her grade-2 companion and goes on to its next grade; each
// screenshot line is checked on its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/xianyou/XianyouAdvancePanel.h"
#include "Classes/ui/panel/xianyou/XianyouAdvanceSuccess.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "Classes/ui/panel/xianyou/XianyouSoulCell.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/road/RoadFixture.h"
#include "tests/support/screens/ScreenHelpers.h"
#include "tools/account-server/CompanionReplies.h"

namespace {

using roadtest::inkInside;

// Binary mode keeps the bytes exactly as they are on disk. A path that cannot be opened gives an
// empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string textOf(engine::CCNode* node) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "<none>";
}

class CompanionsRoad : public roadtest::RoadTest {
protected:
    // The account lines and their passwords are filled in before the base SetUp runs; the
    // companion replies go in after it, onto the server behind `game`.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(COMPANIONS_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so its failure
        // has to be looked up here before `game` is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addCompanionReplies(*game, accountloop::CompanionCatalogue::fromTables()));
    }
    template <class T>
    T* panel() {
        // Null when there is no hub or when another screen is showing, so callers assert on the
        // result before using it.
        return hub() != nullptr ? dynamic_cast<T*>(hub()->getCurrentPanel()) : nullptr;
    }
};

TEST_F(CompanionsRoad, TheRoadScriptAdvancesACompanionAndGoesOnToItsNextGrade) {
    // Created before the script plays, so that the commands sent along the road are there to
    // search afterwards.
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    const std::string toast577 = LangMgr::getInstance()->getText(577);
    // The callback's checks run only for a screenshot the script reaches, which is why each path
    // is also noted in `shots`. An ASSERT in here leaves the callback alone, not the test.
    playScript(COMPANIONS_ROAD_SCRIPT, 800, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "companions-1.png") {
            auto* screen = panel<XianyouPanel>();
            ASSERT_NE(screen, nullptr) << runLog();
            EXPECT_EQ(screen->getShownTab(), 0);
            EXPECT_EQ(screen->getNpcList()->count(), 6u) << "the character and her five companions";
            auto* row = screenstest::cellAt<XianyouCell>(screen->getTableLayer(), 0);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(textOf(row->getNameLabel()).empty());
            // The text check reads the label's string; the ink check looks at the rendered frame,
            // where a label with the right string could still be missing.
            EXPECT_GT(inkInside(image, row->getNameLabel()), 20);
            EXPECT_GT(inkInside(image, row->getNeedCountLabel()), 10);
        } else if (path == "companions-2.png") {
            auto* screen = panel<XianyouPanel>();
            ASSERT_NE(screen, nullptr) << runLog();
            EXPECT_EQ(screen->getShownTab(), 1);
            ASSERT_EQ(screen->getSoulList()->count(), 2u);
            auto* row = screenstest::cellAt<XianyouSoulCell>(screen->getTableLayer(), 0);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(textOf(row->getCountLabel()), "60") << "the recruitable souls first";
            EXPECT_GT(inkInside(image, row->getCountLabel()), 10);
        } else if (path == "companions-3.png") {
            auto* result = screenstest::topPopup<XianyouAdvanceSuccess>();
            ASSERT_NE(result, nullptr) << runLog();
            ASSERT_NE(result->getNpc(), nullptr);
            EXPECT_EQ(result->getNpc()->potential, "3");
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(k);
                EXPECT_GT(inkInside(image, result->getValue(k)), 10) << "the figure now";
                // Taking one character is safe on an empty gain too: it yields an empty string,
                // which fails the comparison.
                EXPECT_EQ(textOf(result->getGain(k)).substr(0, 1), "+");
                EXPECT_GT(inkInside(image, result->getGain(k)), 10) << "what the step added";
            }
        } else if (path == "companions-4.png") {
            auto* advance = panel<XianyouAdvancePanel>();
            ASSERT_NE(advance, nullptr) << runLog();
            ASSERT_NE(advance->getNpc(), nullptr);
            EXPECT_EQ(advance->getNpc()->potential, "3");
            // The panel already aims at the following grade: potential 3 is shown with "+4".
            EXPECT_EQ(textOf(advance->getInfoNode()->getChildByTag(1)->getChildByTag(2)), "+4");
            EXPECT_EQ(screenstest::topPopup<XianyouAdvanceSuccess>(), nullptr) << "the pop-up closed";
        }
        // Goes through the whole toast list at each screenshot, not just its latest entry.
        for (const std::string& toast : boxes.toasts()) EXPECT_NE(toast, toast577) << "no screen missing";
    });
    // Stops here if an ASSERT failed inside the callback, since the checks below build on a
    // completed run.
    if (HasFatalFailure()) return;
    for (const char* name : {"companions-1.png", "companions-2.png", "companions-3.png", "companions-4.png"}) {
        // Indexing a path that was never reached inserts false, so a skipped screenshot fails
        // under its own name.
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    const std::vector<std::string>& sent = commands.commands();
    const auto advanced = std::find_if(sent.begin(), sent.end(), [](const std::string& line) {
        // Matches only at position 0, and the trailing space keeps out longer command names.
        return line.rfind("upgradeActorRank ", 0) == 0;
    });
    ASSERT_NE(advanced, sent.end()) << runLog();
    // The cut starts at the last space and includes it, so a line ending in "12 false" gives "
    // false". The matched prefix guarantees that there is a space to find.
    EXPECT_EQ(advanced->substr(advanced->rfind(' ')), " false");
    const std::vector<std::string> replies = game->replies();
    // The command being sent does not show that it was answered, so the server's own list of
    // replies is searched as well.
    EXPECT_NE(std::find(replies.begin(), replies.end(), "DataUpgradeActorRank"), replies.end()) << "answered";
}

}  // namespace
