// The stage screen's road in one process (roadtest::RoadTest: the real delegate and root layer
// with wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server answering the stage words): the committed tests/data/stages/road.script logs the
// screens' veteran in, opens the stage screen, attacks the last stage of scene 1, opens its
// row, sweeps it and closes the result.  Each screenshot line is checked by the node states and
// pixels of its frame; then the screen is left and entered again (no second request), and
// leaving it gives back every object it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/task/TaskAttackInfo.h"
#include "Classes/ui/panel/task/TaskAwardTable.h"
#include "Classes/ui/panel/task/TaskCell.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskInfo.h"
#include "Classes/ui/panel/task/TaskPanel.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "Classes/ui/panel/task/table/TaskLevelTable.h"
#include "Classes/ui/panel/task/table/TaskMenuTable.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/layers/CCMenu.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/scrollview/CCTableViewCell.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/model/ScopedGameClock.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/StageReplies.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using roadtest::expectColourAt;
using roadtest::inkInside;

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A colour under one black dim of the common frame (alpha 155).
assetgen::Rgba dimmed(assetgen::Rgba colour) {
    colour.r = static_cast<uint8_t>(colour.r * 100 / 255);
    colour.g = static_cast<uint8_t>(colour.g * 100 / 255);
    colour.b = static_cast<uint8_t>(colour.b * 100 / 255);
    return colour;
}

class StagesEndToEnd : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(STAGES_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addStageReplies(*game, accountloop::StageCatalogue::fromTables(),
                                                 [this](const std::string& line) { serverLine(line); }));
    }

    TaskPanel* panel() { return hub() != nullptr ? dynamic_cast<TaskPanel*>(hub()->getCurrentPanel()) : nullptr; }
    DT_TaskLevel* rows() { return panel()->getDataCenter()->getMenuData()->getLevelData(); }
    TaskCell* cellOf(unsigned int row) { return panel()->getLevelTable()->cellForRow(row); }
    CCNode* stripButton(unsigned int index) {
        engine::extension::CCTableViewCell* cell = panel()->getMenuTable()->getTableView()->cellAtIndex(index);
        return cell != nullptr ? cell->getChildByTag(TaskMenuTable::kButtonTag) : nullptr;
    }
    // The lit stars of the stage row shown for `row`.
    int litStars(unsigned int row) {
        CCNode* stars = cellOf(row)->getTaskNode()->getChildByTag(1)->getChildByTag(2);
        int lit = 0;
        for (unsigned i = 0; i < stars->getChildrenCount(); ++i) {
            lit += stagetest::shows(static_cast<CCNode*>(stars->getChildren()->objectAtIndex(i)), "bg_081.png");
        }
        return lit;
    }
    int count(const std::vector<std::string>& words, const std::string& word) {
        return static_cast<int>(std::count(words.begin(), words.end(), word));
    }
    // Where the script's next taps land, for a failure's message.
    std::string targets() {
        std::ostringstream out;
        if (panel() == nullptr) return "no stage screen";
        for (unsigned int r = 0; r < rows()->rowCount(); ++r) {
            TaskCell* cell = cellOf(r);
            if (cell == nullptr) continue;
            const CCPoint centre = cell->convertToWorldSpace(CCPoint(0, 0));
            out << " row " << r << " at " << centre.x << "," << centre.y;
            if (cell->getButton() != nullptr) {
                const CCPoint button = cell->getButton()->convertToWorldSpace(CCPoint(0, 0));
                out << " button from " << button.x << "," << button.y;
            }
            if (TaskInfo* details = cell->getDetails()) {
                CCNode* sweep = details->getBtnNode()->getChildByTag(0);
                const CCPoint at = sweep->convertToWorldSpace(CCPoint(0, 0));
                out << " sweep menu at " << at.x << "," << at.y;
            }
        }
        return out.str();
    }

    // The stage screen with scene 1 on show, scene 2 locked, the list at its end with the last
    // ordinary stage (row 4) above the award row.
    void checkMap(const enginetest::Image& image) {
        TaskPanel* stages = panel();
        ASSERT_NE(stages, nullptr) << runLog();
        DT_TaskMenu* menu = stages->getDataCenter()->getMenuData();
        EXPECT_EQ(menu->getCurSceneIndex(), 0);
        EXPECT_EQ(menu->getOpenSceneCount(), 1u);
        ASSERT_EQ(rows()->rowCount(), 7u);
        EXPECT_EQ(rows()->getFocusIndex(), 4u);
        EXPECT_FLOAT_EQ(stages->getLevelTable()->getTableView()->getContentOffset().y, 0) << "the list at its end";
        roadtest::expectFrameShown(image, stripButton(0), "bt_fuben_normal001.png");
        roadtest::expectFrameShown(image, stripButton(1), "bt_fuben_disable001.png");
        EXPECT_GT(inkInside(image, stages->getDescLabel()), 20);
        ASSERT_NE(cellOf(4), nullptr) << targets();
        EXPECT_EQ(litStars(4), 0);
        EXPECT_EQ(litStars(3), 3);
        CCNode* name = cellOf(4)->getTaskNode()->getChildByTag(1)->getChildByTag(0);
        EXPECT_EQ(stagetest::labelText(name), stagetest::stage(50008)->name);
        EXPECT_GT(inkInside(image, name), 20);
        roadtest::expectFrameShown(image, cellOf(4)->getTaskNode()->getChildByTag(0), "npc10005_b.png");
        expectColourAt(image, CCPoint(320, roadtest::kHeight - 37), assetgen::assetColor("bg_073.png"), "the top bar");
        roadtest::expectSpriteShows(
            image, dynamic_cast<engine::CCSprite*>(BottomMenu::getInstance()->getButton(0)->getNormalImageNode()),
            "ic_002.png");
    }

    // After the attack: three lit stars, the next-scene row at the end, scene 2 lit.
    void checkAttacked(const enginetest::Image& image) {
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(stagetest::stage(50008)->star, "3") << runLog();
        ASSERT_EQ(rows()->rowCount(), 8u);
        EXPECT_EQ(rows()->rowAt(7)->getType(), static_cast<unsigned int>(kTaskRowNextScene));
        ASSERT_NE(cellOf(4), nullptr) << targets();
        EXPECT_EQ(litStars(4), 3);
        TaskCell* next = cellOf(7);
        ASSERT_NE(next, nullptr);
        CCNode* holder = next->getRowObject()->getNormalSprite()->getChildByTag(TaskCellEx::kMarkHolderTag);
        EXPECT_EQ(stagetest::labelText(holder->getChildByTag(TaskCellEx::kStateNextScene)),
                  LangMgr::getInstance()->getText(511));
        EXPECT_EQ(panel()->getDataCenter()->getMenuData()->getOpenSceneCount(), 2u);
        roadtest::expectFrameShown(image, stripButton(1), "bt_fuben_normal002.png");
    }

    // The open row with its details: the stage's title, "2/10", both award icons, the sweep.
    void checkDetails(const enginetest::Image& image) {
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(rows()->rowAt(4)->isOpen()) << targets();
        ASSERT_NE(cellOf(4), nullptr);
        TaskInfo* details = cellOf(4)->getDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(stagetest::labelText(details->getUseNode()->getChildByTag(1)), "2/10");
        EXPECT_GT(inkInside(image, details->getTitleLabel()), 20);
        CCNode* slots = details->getAwardNode()->getChildByTag(2);
        EXPECT_TRUE(slots->getChildByTag(0)->isVisible());
        EXPECT_TRUE(slots->getChildByTag(1)->isVisible());
        EXPECT_EQ(slots->getChildByTag(1)->getChildByTag(5)->getChildrenCount(), 1u) << "the soul stone's badge";
        EXPECT_TRUE(details->getBtnNode()->isVisible());
        EXPECT_FALSE(details->isGreyed());
        auto* sweep = dynamic_cast<engine::CCMenuItemImage*>(
            details->getBtnNode()->getChildByTag(0)->getChildren()->objectAtIndex(0));
        ASSERT_NE(sweep, nullptr);
        // Its image beside the caption in its middle.
        CCNode* picture = sweep->getNormalImageNode();
        ASSERT_TRUE(stagetest::shows(picture, "bt_normal_020.png"));
        expectColourAt(image, picture->convertToWorldSpace(CCPoint(12, picture->getContentSize().height / 2)),
                       assetgen::assetColor("bt_normal_020.png"), "the sweep button");
    }

    // The sweep result over the dimmed screen: as many rounds as the button counted, each
    // with the coins and experience the stage details show.
    void checkSweep(const enginetest::Image& image) {
        auto* popup = dynamic_cast<TaskAttackInfo*>(TipManager::getInstance()->getTipLayer()->getChildren()->lastObject());
        ASSERT_NE(popup, nullptr) << runLog();
        EXPECT_EQ(popup->getAwardTable()->numberOfCellsInTableView(nullptr), 5u);
        TaskLevel* row = stagetest::stage(50008);
        ASSERT_NE(row, nullptr);
        int rounds = 0;
        for (unsigned i = 0; i < 5; ++i) {
            engine::extension::CCTableViewCell* cell = popup->getAwardTable()->getTableView()->cellAtIndex(i);
            engine::CCArray* children = cell != nullptr ? cell->getChildren() : nullptr;
            auto* round = children != nullptr && children->count() > 0
                              ? dynamic_cast<TaskAttackCell*>(children->objectAtIndex(0))
                              : nullptr;
            if (round == nullptr) continue;  // a row scrolled out of the view
            ++rounds;
            EXPECT_EQ(stagetest::labelText(round->getBasicAwardNode()->getChildByTag(1)), row->coinAward);
            EXPECT_EQ(stagetest::labelText(round->getBasicAwardNode()->getChildByTag(0)), "+" + row->expAward);
        }
        EXPECT_GE(rounds, 2) << "the rows in view";
        CCNode* middle = popup->getCommonInfo()->getButton(1);
        const CCPoint close = middle->convertToWorldSpace(CCPoint(middle->getContentSize().width / 2,
                                                                  middle->getContentSize().height / 2));
        EXPECT_NEAR(close.x, 320, 2) << "the script taps the middle button at 320,138";
        EXPECT_NEAR(close.y, 138, 10) << "the script taps the middle button at 320,138";
        roadtest::expectSpriteShows(image, popup->getCommonInfo()->getTitleSprite(), "ft_fuben_002.png");
        const assetgen::Rgba bar = dimmed(assetgen::assetColor("bg_073.png"));
        const enginetest::Rgba p = image.at(320, 36);
        EXPECT_NEAR(p.r, bar.r, 4);
        EXPECT_NEAR(p.g, bar.g, 4);
        EXPECT_NEAR(p.b, bar.b, 4);
    }

    // Closed: the details count five attacks and the cool-down, the caption greyed.
    void checkCoolDown(const enginetest::Image& image) {
        (void)image;
        EXPECT_EQ(TipManager::getInstance()->getTipLayer()->getChildrenCount(), 0u) << "the pop-up closed";
        ASSERT_NE(panel(), nullptr);
        ASSERT_NE(cellOf(4), nullptr) << targets();
        TaskInfo* details = cellOf(4)->getDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(stagetest::labelText(details->getUseNode()->getChildByTag(1)), "7/10");
        CCNode* countdown = details->getBtnNode()->getChildByTag(2);
        EXPECT_TRUE(countdown->isVisible());
        EXPECT_TRUE(std::regex_match(stagetest::labelText(countdown), std::regex("00:04:5[0-9]")))
            << stagetest::labelText(countdown);
        EXPECT_GT(inkInside(image, countdown), 10);
        EXPECT_TRUE(details->isGreyed());
        EXPECT_TRUE(stagetest::isGrey(details->getBtnNode()->getChildByTag(1)->getChildByTag(0)));
    }
};

TEST_F(StagesEndToEnd, TheRoadScriptAttacksSweepsAndCounts) {
    // The client's clock stands still, so the cool-down counts the script's fixed frames only,
    // however long a loaded machine takes to draw them.
    modeltest::ScopedGameClock clock(1700000000);
    const accountloop::GameCharacter seed = *game->character("veteran");
    accountloop::GameCharacter attacked = seed;
    gametest::CommandRecorder commands;
    gametest::AnalyticsRecorder analytics;
    std::map<std::string, bool> shots;
    playScript(STAGES_ROAD_SCRIPT, 2000, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "stages-1-map.png") {
            checkMap(image);
            EXPECT_EQ(count(game->commands(), "GetLevelRecords"), 1);
        } else if (path == "stages-2-attacked.png") {
            checkAttacked(image);
            // The attack cost the row's stamina and brought its coins and experience, and the
            // clearance award's two coins; the top bar shows them.
            const accountloop::GameCharacter now = *game->character("veteran");
            EXPECT_EQ(now.stamina, seed.stamina - std::stoi(stagetest::stage(50008)->staminaCost));
            EXPECT_EQ(now.coin, seed.coin + std::stoi(stagetest::stage(50008)->coinAward) + 2);
            EXPECT_EQ(now.exp, seed.exp + std::stoi(stagetest::stage(50008)->expAward));
            roadtest::expectFiguresShown(now, "after the attack");
            attacked = now;
            EXPECT_EQ(count(commands.commands(), "AttackLevel 50008"), 1);
            std::vector<std::string> stageStarts;
            for (const std::string& call : analytics.texts()) {
                if (call.rfind("onStageBegin", 0) == 0) stageStarts.push_back(call);
            }
            EXPECT_EQ(stageStarts, std::vector<std::string>{"onStageBegin(50008)"});
            // The attack was answered with its battle first, then the stars.
            const std::vector<std::string> replies = game->replies();
            const auto battle = std::find(replies.begin(), replies.end(), "BattleResult");
            ASSERT_NE(battle, replies.end());
            ASSERT_NE(battle + 1, replies.end());
            EXPECT_EQ(*(battle + 1), "DataAttackLevel");
        } else if (path == "stages-3-details.png") {
            checkDetails(image);
            // The sweep button counts five rounds (ten a day, two made; 24 stamina; VIP 2).
            auto* digits = cellOf(4)->getDetails()->getBtnNode()->getChildByTag(1)->getChildByTag(1);
            ASSERT_NE(digits, nullptr);
            EXPECT_EQ(digits->getChildrenCount(), 1u) << "one digit";
        } else if (path == "stages-4-sweep.png") {
            checkSweep(image);
            EXPECT_EQ(count(commands.commands(), "SweepLevel 50008"), 1);
            // Five rounds of the row's 300 coins, four clearance awards of two coins (the third
            // round brings the rare soul stone), one stamina a round.
            const accountloop::GameCharacter now = *game->character("veteran");
            EXPECT_EQ(now.coin, attacked.coin + 5 * 300 + 4 * 2);
            EXPECT_EQ(now.stamina, attacked.stamina - 5);
            roadtest::expectFiguresShown(now, "after the sweep");
        } else if (path == "stages-5-cooldown.png") {
            checkCoolDown(image);
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"stages-1-map.png", "stages-2-attacked.png", "stages-3-details.png",
                             "stages-4-sweep.png", "stages-5-cooldown.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());

    // Away and back: built from the records held (scene 1 cleared now: scene 2 shows first),
    // nothing asked.  A whole visit, a row unfolded, gives back every object it made: the first
    // visit made what lives for the run (the grey program in the shader cache, the touch
    // blocker), so the count is taken before this one.
    auto post = [](int type) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                                   engine::CCInteger::create(type));
    };
    post(0);
    for (int i = 0; i < 5; ++i) harness.step(roadtest::kFrame);
    engine::CCPoolManager::sharedPoolManager()->pop();
    const int64_t liveBefore = engine::CCObject::liveObjectCount();
    post(2);
    ASSERT_NE(panel(), nullptr);
    harness.step(roadtest::kFrame);
    EXPECT_EQ(count(game->commands(), "GetLevelRecords"), 1) << "asked once per login";
    EXPECT_EQ(panel()->getDataCenter()->getMenuData()->getCurSceneIndex(), 1);
    EXPECT_EQ(rows()->rowCount(), 2u);
    panel()->getDataCenter()->selectLevelRow(0);
    for (int i = 0; i < 5; ++i) harness.step(roadtest::kFrame);
    ASSERT_NE(cellOf(0), nullptr);
    EXPECT_NE(cellOf(0)->getDetails(), nullptr);
    post(0);
    for (int i = 0; i < 5; ++i) harness.step(roadtest::kFrame);
    engine::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), liveBefore) << "objects kept after leaving the stage screen";
    const std::vector<std::string> seen = game->commands();
    EXPECT_EQ(seen.front(), "PlatformLogin");
    for (const char* word : {"GetLevelRecords", "AttackLevel", "SweepLevel"}) EXPECT_EQ(count(seen, word), 1) << word;
    for (const std::string& line : serverLines) EXPECT_EQ(line.find("50008"), std::string::npos) << line;
}

}  // namespace
