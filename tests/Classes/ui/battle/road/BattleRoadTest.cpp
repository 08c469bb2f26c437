// The battle roads in one process (roadtest::RoadTest: the real delegate and root layer with
// wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server answering the stage and arena words with resolved battles): the committed
// tests/data/battle/stage-road.script and arena-road.script, each screenshot line checked by
// the node states of its frame, the replies' order and the settlement's figures; the scripts'
// memory reports before and after each battle list the same textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/Typewriter.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "Classes/ui/panel/jingjichang/PKPanel.h"
#include "Classes/ui/panel/task/TaskPanel.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/TestSupport.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/panel/jingjichang/PKCell.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/ArenaReplies.h"
#include "tools/account-server/StageReplies.h"

namespace {

using engine::CCNode;

// The text of the first label among `node`'s children ("" without one).
std::string labelText(CCNode* node) {
    engine::CCArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i))) return label->getString();
    }
    return "";
}

// The texture lines of each memory report in the log ("memory: texture K KB WxH NAME"), by the
// report's frame.
std::map<int, std::vector<std::string>> textureReports(const std::vector<std::string>& lines) {
    std::map<int, std::vector<std::string>> reports;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : lines) {
        const size_t frame = line.find("memory: frame ");
        if (frame != std::string::npos) {
            current = &reports[std::atoi(line.c_str() + frame + 14)];
            continue;
        }
        const size_t texture = line.find("memory: texture ");
        if (texture != std::string::npos && current != nullptr) current->push_back(line.substr(texture + 16));
    }
    for (auto& report : reports) std::sort(report.second.begin(), report.second.end());
    return reports;
}

// What one report lists that the other does not, one line each.
std::string listedApart(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> gone, added;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    std::string text;
    for (const std::string& line : gone) text += "\n  only before: " + line;
    for (const std::string& line : added) text += "\n  only after: " + line;
    return text;
}

class BattleRoad : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(enginetest::readFile(BATTLE_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        auto log = [this](const std::string& line) { serverLine(line); };
        const accountloop::StageCatalogue stages = accountloop::StageCatalogue::fromTables();
        ASSERT_TRUE(accountloop::addStageReplies(*game, stages, log));
        ASSERT_TRUE(accountloop::addArenaReplies(*game));
        ASSERT_TRUE(accountloop::addArenaAttackReplies(*game, stages.fighters, battlesim::Lie::None, log));
    }

    CCNode* battleScreen() { return root() != nullptr ? root()->getChildByTag(15) : nullptr; }
    FightLayer* fight() { return dynamic_cast<FightLayer*>(battleScreen()); }
    FightSettlementLayer* settlement() { return dynamic_cast<FightSettlementLayer*>(battleScreen()); }
    // The reply that came right after "BattleResult" ("" when none did).
    std::string afterBattle() {
        const std::vector<std::string> replies = game->replies();
        const auto battle = std::find(replies.begin(), replies.end(), "BattleResult");
        if (battle == replies.end() || battle + 1 == replies.end()) return "";
        return *(battle + 1);
    }
    // The veteran as the server keeps her.
    accountloop::GameCharacter veteran() { return *game->character("veteran"); }
    // The main screen's battle power digits show `power` (the same digit frames a number node
    // of it has).
    void expectMainScreenPower(int power) {
        auto* home = hub() != nullptr ? dynamic_cast<MainInterface*>(hub()->getCurrentPanel()) : nullptr;
        ASSERT_NE(home, nullptr);
        ASSERT_NE(home->getPowerLabel(), nullptr);
        engine::CCArray* shown = home->getPowerLabel()->getChildren();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->count(), 1u);
        auto* digits = static_cast<CCNode*>(shown->objectAtIndex(0));
        CCNode* expected = GameHelper::createNumberNode(std::to_string(power), 3, 0, false, 0);
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(digits->getChildrenCount(), expected->getChildrenCount()) << power;
        for (unsigned i = 0; i < expected->getChildrenCount(); ++i) {
            auto* a = dynamic_cast<engine::CCSprite*>(digits->getChildren()->objectAtIndex(i));
            auto* b = dynamic_cast<engine::CCSprite*>(expected->getChildren()->objectAtIndex(i));
            ASSERT_TRUE(a != nullptr && b != nullptr);
            EXPECT_TRUE(a->isFrameDisplayed(b->displayFrame())) << "digit " << i << " of " << power;
        }
    }
    // The fight's attacking side shows `power` beside its battle power sign.
    void expectFightPower(int power) {
        ASSERT_NE(fight(), nullptr);
        EXPECT_NE(roadtest::labelShowing(fight(), std::to_string(power)), nullptr) << "the fight's " << power;
    }
    // Cells of side `leader` (ids 1..n or the given ids) hurt below their full hit points.
    int hurtCells(int64_t leader, const std::vector<int64_t>& ids) {
        int hurt = 0;
        for (int64_t id : ids) {
            FightCell* cell = fight() != nullptr ? fight()->cellOf(leader, id) : nullptr;
            if (cell != nullptr && cell->getActor() != nullptr && cell->getHp() < cell->getActor()->getMaxHp()) ++hurt;
        }
        return hurt;
    }
};

TEST_F(BattleRoad, AStageAttackIsFoughtSettledAndTheMapShowsItsStars) {
    std::map<std::string, bool> shots;
    const accountloop::GameCharacter seed = veteran();
    playScript(BATTLE_STAGE_ROAD, 2400, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        if (path == "screens-home.png") {
            // One battle power on the main screen and in the fight: the line-up's.
            roadtest::expectFiguresShown(veteran(), "at home");
            expectMainScreenPower(seed.battlePower);
        } else if (path == "battle-1-talk.png") {
            ASSERT_NE(fight(), nullptr) << runLog();
            EXPECT_FALSE(hub()->isVisible());
            EXPECT_EQ(afterBattle(), "DataAttackLevel") << "the battle first, then the stars";
            auto* bubble = dynamic_cast<Typewriter*>(fight()->getChildByTag(Typewriter::kBubbleTag));
            ASSERT_NE(bubble, nullptr);
            EXPECT_EQ(bubble->getText(), "擅闯狐穴者，有来无回");
        } else if (path == "battle-2-fight.png") {
            ASSERT_NE(fight(), nullptr);
            expectFightPower(seed.battlePower);
            EXPECT_EQ(fight()->getChildByTag(254), nullptr) << "still fighting";
            EXPECT_GT(hurtCells(-1, {1, 2, 3, 4}), 0) << "monsters hurt";
        } else if (path == "battle-3-result.png") {
            ASSERT_NE(fight(), nullptr);
            EXPECT_NE(fight()->getChildByTag(254), nullptr) << "the result tip";
        } else if (path == "battle-4-settlement.png") {
            ASSERT_NE(settlement(), nullptr) << runLog();
            DT_BattleResult* record = settlement()->getBattleResult();
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->getWin());
            EXPECT_EQ(settlement()->getLitStars(), 3);
            EXPECT_EQ(settlement()->getShownRows(), 3) << "the character and its two companions";
            CCNode* awards = settlement()->getWinNode()->getChildByTag(0);
            ASSERT_NE(awards, nullptr);
            // The row of 50008: 150 experience, 300 coins.
            EXPECT_EQ(labelText(awards->getChildByTag(0)), "+150");
            EXPECT_EQ(labelText(awards->getChildByTag(1)), "+300");
        } else if (path == "battle-5-stages.png") {
            EXPECT_EQ(battleScreen(), nullptr);
            ASSERT_NE(hub(), nullptr);
            EXPECT_TRUE(hub()->isVisible());
            EXPECT_NE(dynamic_cast<TaskPanel*>(hub()->getCurrentPanel()), nullptr);
            TaskLevel* stage = TaskManager::getInstance()->getTaskLevel(50008);
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(stage->star, "3");
            EXPECT_EQ(stage->attackCountToday, "2");
            // The attack's stamina gone, its coins and experience in, on the bar too.
            const accountloop::GameCharacter now = veteran();
            EXPECT_EQ(now.stamina, seed.stamina - std::stoi(stage->staminaCost));
            EXPECT_EQ(now.coin, seed.coin + std::stoi(stage->coinAward) + 2);
            roadtest::expectFiguresShown(now, "after the stage battle");
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"battle-1-talk.png", "battle-2-fight.png", "battle-3-result.png", "battle-4-settlement.png",
                             "battle-5-stages.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    const std::vector<std::string> seen = game->commands();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "AttackLevel"), 1);
    // The stage map holds the same textures after the battle as before it: the fight's and
    // the settlement's sheets, the effects and the fighters' pictures went with the battle.
    const auto reports = textureReports(log.lines());
    ASSERT_EQ(reports.count(445), 1u);
    ASSERT_EQ(reports.count(1610), 1u);
    EXPECT_FALSE(reports.at(445).empty());
    EXPECT_EQ(reports.at(1610), reports.at(445)) << listedApart(reports.at(445), reports.at(1610));
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
}

TEST_F(BattleRoad, AnArenaChallengeIsFoughtAndTheListShowsTheNewRank) {
    std::map<std::string, bool> shots;
    const accountloop::GameCharacter seed = veteran();
    playScript(BATTLE_ARENA_ROAD, 2400, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        if (path == "screens-home.png") {
            expectMainScreenPower(seed.battlePower);
        } else if (path == "arena-battle-1.png") {
            ASSERT_NE(fight(), nullptr) << runLog();
            expectFightPower(seed.battlePower);
            EXPECT_EQ(afterBattle(), "DataAttackArena") << "the battle first, then the standing";
            EXPECT_GT(hurtCells(accountloop::kFirstItemId + 7000 + 7, {1, 2, 3}), 0) << "the rival's line-up hurt";
        } else if (path == "arena-battle-2.png") {
            ASSERT_NE(settlement(), nullptr) << runLog();
            DT_BattleResult* record = settlement()->getBattleResult();
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->getWin());
            EXPECT_EQ(record->getBattleType(), 1);
            EXPECT_EQ(record->getAward()->getArenaScore(), accountloop::kArenaWinScore);
            EXPECT_EQ(record->getAward()->getCexp(), accountloop::kArenaWinExperience);
        } else if (path == "arena-battle-3.png") {
            EXPECT_EQ(battleScreen(), nullptr);
            ASSERT_NE(hub(), nullptr);
            EXPECT_TRUE(hub()->isVisible());
            EXPECT_NE(dynamic_cast<PKPanel*>(hub()->getCurrentPanel()), nullptr);
            EXPECT_EQ(ArenaManager::getInstance()->myrank, std::to_string(accountloop::kArenaRank - 1));
            // The list's own row shows the same battle power as the main screen and the fight.
            EXPECT_NE(roadtest::labelShowing(hub()->getCurrentPanel(), std::to_string(seed.battlePower)), nullptr)
                << "the arena list's " << seed.battlePower;
            // One qi for the challenge; the win's experience.
            const accountloop::GameCharacter now = veteran();
            EXPECT_EQ(now.qi, seed.qi - 1);
            EXPECT_EQ(now.exp, seed.exp + accountloop::kArenaWinExperience);
            roadtest::expectFiguresShown(now, "after the arena battle");
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"arena-battle-1.png", "arena-battle-2.png", "arena-battle-3.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    // The arena list holds the same textures after the battle as before it.
    const auto reports = textureReports(log.lines());
    ASSERT_EQ(reports.count(495), 1u);
    ASSERT_EQ(reports.count(1420), 1u);
    EXPECT_EQ(reports.at(1420), reports.at(495)) << listedApart(reports.at(495), reports.at(1420));
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
}

}  // namespace
