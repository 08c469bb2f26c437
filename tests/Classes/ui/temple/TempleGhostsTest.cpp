// The ghosts without a GL context: the robbery list's rows by outcome (a reused row drops its
// merit), opened by the OK of the raids' outcome box (text 139) at z 750; the waiting ghosts
// one at a time, the kick naming the shown sender, the kick's answer (text 115, only for a kick
// sent) and the layer's leave, and a ghost status that replaces the list while a ghost is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/shenmiao/TempleGhosts.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouch.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using Answer = gametest::BoxRecorder::Answer;

void post(const char* name, engine::CCObject* object = nullptr) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

void addGhost(const std::string& id, const std::string& name) {
    auto* ghost = new TempleGhostInMy();
    ghost->senderid = id;
    ghost->sendername = name;
    TempleManager::getInstance()->addGhostInMyTemple(ghost);
    ghost->release();
}

void addOutcome(int kind, const std::string& target, const std::string& sender) {
    auto* result = new TempleGoastResult();
    result->success = kind;
    result->targetname = target;
    result->sendername = sender;
    TempleManager::getInstance()->addSentGhost(result);
    result->release();
}

// The union of the boxes of a number's glyphs (the sprites under a label that holds it).
engine::CCRect glyphsBox(engine::CCNode* holder) {
    engine::CCRect box;
    bool any = false;
    std::vector<engine::CCNode*> todo{holder};
    while (!todo.empty()) {
        engine::CCNode* node = todo.back();
        todo.pop_back();
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) {
            const engine::CCRect r = screenstest::worldBox(sprite);
            if (!any) {
                box = r;
            } else {
                const float x0 = std::min(box.getMinX(), r.getMinX()), y0 = std::min(box.getMinY(), r.getMinY());
                const float x1 = std::max(box.getMaxX(), r.getMaxX()), y1 = std::max(box.getMaxY(), r.getMaxY());
                box = engine::CCRect(x0, y0, x1 - x0, y1 - y0);
            }
            any = true;
        }
        if (node->getChildren() == nullptr) continue;
        for (unsigned int i = 0; i < node->getChildrenCount(); ++i) {
            todo.push_back(static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i)));
        }
    }
    return box;
}

class TempleGhosts : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        TempleManager::getInstance()->clearGhostLists();
        templetest::currentTask("1");
    }
    void TearDown() override {
        TempleManager::getInstance()->clearGhostLists();
        ScreenFixture::TearDown();
    }
    TempleRun* openTemple() {
        auto* screen = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
        step();
        return screen;
    }
    GoastLayer* ghostOf(TempleRun* screen) {
        return dynamic_cast<GoastLayer*>(screen->getChildByTag(templetag::kGhostLayer));
    }
};

TEST_F(TempleGhosts, BindTheirSceneFiles) {
    screenstest::expectBindsContract<RobbyInfoPanelLoader>("RobbyInfoPanel");
    screenstest::expectBindsContract<RobbyInfoCellLoader>("RobbyInfoCell");
}

TEST_F(TempleGhosts, TheRaidsOutcomeAsksThenOpensTheRobberyList) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    // Nothing sent, nothing asked.
    post("uiShowTempleResult");
    EXPECT_TRUE(boxes().boxes().empty());
    addOutcome(1, "甲", "");
    addOutcome(0, "乙", "");
    addOutcome(1, "丙", "");
    addOutcome(2, "", "丁");
    post("uiShowTempleResult");
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->formatText(139, "dddd", 100, 2, 1, 500, 1));
    EXPECT_TRUE(boxes().answer(0, Answer::Ok));
    RobbyInfoPanel* list = nullptr;
    for (unsigned int i = 0; i < screen->getChildrenCount() && list == nullptr; ++i) {
        list = dynamic_cast<RobbyInfoPanel*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getZOrder(), templetag::kRobberyZ);
    step();
    auto row = [&](unsigned int i) { return screenstest::cellAt<RobbyInfoCell>(list->getTable(), i); };
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(std::string(row(0)->getNameLabel()->getString()), "甲");
    EXPECT_TRUE(row(0)->getMeritSprite()->isVisible());
    EXPECT_FALSE(row(1)->getMeritSprite()->isVisible());
    EXPECT_TRUE(row(1)->getGainHolder()->isVisible());
    EXPECT_EQ(std::string(row(3)->getNameLabel()->getString()), "丁");
    EXPECT_FALSE(row(3)->getGainSprite()->isVisible());
    EXPECT_FALSE(row(3)->getGainHolder()->isVisible());
    // A row that showed a success, refilled with a failure, drops the merit.
    row(0)->updateCell(TempleManager::getInstance()->getSentGhosts()->objectAtIndex(1));
    EXPECT_FALSE(row(0)->getMeritSprite()->isVisible());
    list->retain();
    EXPECT_TRUE(screenstest::press(dynamic_cast<engine::CCMenuItem*>(
        static_cast<engine::CCNode*>(list->getMenu()->getChildren()->objectAtIndex(0)))));
    EXPECT_EQ(list->getParent(), nullptr);
    list->release();
}

// The list lies over the whole temple screen between the hub's bars: its heading and close
// button stay above the rows and below the top bar, and a success row's name, captions and
// figures sit side by side within the screen's width.
TEST_F(TempleGhosts, TheRobberyListKeepsItsHeadingAndFiguresOnTheScreen) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    addOutcome(1, "林清瑶", "");
    addOutcome(0, "萧寒江", "");
    post("uiShowTempleResult");
    ASSERT_TRUE(boxes().answer(0, Answer::Ok));
    RobbyInfoPanel* list = nullptr;
    for (unsigned int i = 0; i < screen->getChildrenCount() && list == nullptr; ++i) {
        list = dynamic_cast<RobbyInfoPanel*>(static_cast<engine::CCNode*>(screen->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(list, nullptr);
    step();
    const engine::CCSize win = SmartRes::getInstance()->getScreenSize();
    ASSERT_GT(win.width, 0.0f);
    const float barBottom = win.height - toolkit::topBarHeight();
    ASSERT_LT(barBottom, win.height) << "the screens' harness has a top bar";
    RobbyInfoCell* row = screenstest::cellAt<RobbyInfoCell>(list->getTable(), 0);
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->getChildrenCount(), 0u);
    auto* plate = dynamic_cast<engine::extension::CCScale9Sprite*>(
        static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(0)));
    ASSERT_NE(plate, nullptr) << "the row's plate comes first";
    const engine::CCRect rowBox = screenstest::worldBox(plate);

    engine::CCLabelTTF* heading = nullptr;
    for (unsigned int i = 0; i < list->getChildrenCount() && heading == nullptr; ++i) {
        heading = dynamic_cast<engine::CCLabelTTF*>(static_cast<engine::CCNode*>(list->getChildren()->objectAtIndex(i)));
    }
    ASSERT_NE(heading, nullptr);
    auto* close = static_cast<engine::CCNode*>(list->getMenu()->getChildren()->objectAtIndex(0));
    for (engine::CCNode* top : {static_cast<engine::CCNode*>(heading), close}) {
        const engine::CCRect box = screenstest::worldBox(top);
        EXPECT_LE(box.getMaxY(), barBottom) << "under the top bar";
        EXPECT_GE(box.getMinY(), rowBox.getMaxY()) << "over the first row";
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), win.width);
    }

    // Name, outcome, score caption, score, merit caption, merit: left to right, apart, on screen.
    const std::vector<engine::CCRect> pieces = {
        screenstest::worldBox(row->getNameLabel()),  screenstest::worldBox(row->getKindSprite()),
        screenstest::worldBox(row->getGainSprite()), glyphsBox(row->getGainHolder()),
        screenstest::worldBox(row->getMeritSprite()), glyphsBox(row->getMeritHolder())};
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_GT(pieces[i].size.width, 0.0f);
        EXPECT_GE(pieces[i].getMinX(), 0.0f);
        EXPECT_LE(pieces[i].getMaxX(), win.width);
        EXPECT_GE(pieces[i].getMinX(), rowBox.getMinX());
        EXPECT_LE(pieces[i].getMaxX(), rowBox.getMaxX());
        if (i > 0) EXPECT_LE(pieces[i - 1].getMaxX(), pieces[i].getMinX());
    }
}

TEST_F(TempleGhosts, WaitingGhostsComeOneAtATimeAndTheKickNamesTheShownSender) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    addGhost("3001", "张三");
    addGhost("3002", "李四");
    addGhost("3003", "王五");
    TempleManager::getInstance()->ghostsInMyTempleCount = 3;
    post("uiUpdataTemple");
    GoastLayer* ghost = ghostOf(screen);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getZOrder(), templetag::kGhostLayerZ);
    EXPECT_EQ(ghost->getSenderId(), "3003");
    // It comes in 200 points from the screen's right edge at the screen's mid-height, whatever
    // the place the hub gave the temple screen, and drifts left 5 points a tick.
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    const engine::CCPoint start = screen->convertToWorldSpace(ghost->getPosition());
    EXPECT_FLOAT_EQ(start.x, 2 * centre.x - 200);
    EXPECT_FLOAT_EQ(start.y, centre.y);
    ghost->update(0);
    EXPECT_FLOAT_EQ(screen->convertToWorldSpace(ghost->getPosition()).x, 2 * centre.x - 205);
    // Beyond 200 points past the left edge it comes back in at the right edge.
    ghost->setPosition(screen->convertToNodeSpace(engine::CCPoint(-201, centre.y)));
    ghost->update(0);
    EXPECT_FLOAT_EQ(screen->convertToWorldSpace(ghost->getPosition()).x, 2 * centre.x - 5);
    EXPECT_EQ(TempleManager::getInstance()->ghostsInMyTempleCount, 2);
    post("uiUpdataTemple");  // one at a time
    EXPECT_EQ(ghostOf(screen), ghost);
    EXPECT_EQ(TempleManager::getInstance()->ghostsInMyTempleCount, 2);
    step(40);
    // The player's tap on the ghost, where it is now.
    auto* sprite = dynamic_cast<extool::CCSpriteEx*>(ghost->getChildByTag(templetag::kGhostSprite));
    ASSERT_NE(sprite, nullptr);
    const engine::CCPoint at = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    auto* touch = new engine::CCTouch();
    // The view point of that spot (the director converts view points to GL ones linearly).
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const engine::CCPoint gl0 = director->convertToGL(engine::CCPoint(0, 0));
    const engine::CCPoint gl1 = director->convertToGL(engine::CCPoint(1, 1));
    const engine::CCPoint view((at.x - gl0.x) / (gl1.x - gl0.x), (at.y - gl0.y) / (gl1.y - gl0.y));
    touch->setTouchInfo(0, view.x, view.y);
    EXPECT_TRUE(sprite->ccTouchBegan(touch, nullptr));
    sprite->ccTouchEnded(touch, nullptr);
    touch->release();
    commands().expectSent({"KickGhost 3003"});
    screenstest::hideWaitIndicator();
    // The answer: the box of text 115, the leave; the box closed later brings the next ghost.
    auto* kick = new KickGhosts();
    kick->setGhost(static_cast<TempleGhostInMy*>(TempleManager::getInstance()->getGhostsInMyTemple()->objectAtIndex(2)));
    kick->merit = "15";
    kick->believer = "30";
    post("uiKickGhost", kick);
    post("uiKickGhost", kick);  // the same answer again while leaving: no second box or leave
    kick->release();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->formatText(115, "sss", 100, "王五", "30", "15"));
    EXPECT_TRUE(ghost->isLeaving());
    step(70);
    EXPECT_EQ(ghostOf(screen), nullptr);
    EXPECT_TRUE(boxes().answer(0, Answer::Close));
    ASSERT_NE(ghostOf(screen), nullptr);
    EXPECT_EQ(ghostOf(screen)->getSenderId(), "3002");
}

// A kick's answer from the server shows its box only for a kick the shown ghost sent, once:
// unasked with no temple open, unasked while the ghost drifts, and the same answer twice show
// nothing more, each with one line.
TEST_F(TempleGhosts, AKickAnswerShowsOnlyForTheKickSent) {
    auto kickAnswer = [] {
        Q7::Protocol::KickGhost answer;
        answer.mutable_ghost()->set_senderid(3003);
        answer.mutable_ghost()->set_sendername("王五");
        answer.set_merit(15);
        answer.set_believer(30);
        gametest::dispatch("KickGhost", answer);
    };
    const char* kIgnored = "temple: a kick answer no kick of this ghost waits for; nothing shown";
    // No temple open: the hub's first panel.
    kickAnswer();
    step(3);
    EXPECT_TRUE(boxes().boxes().empty());
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    addGhost("3003", "王五");
    TempleManager::getInstance()->ghostsInMyTempleCount = 1;
    post("uiUpdataTemple");
    GoastLayer* ghost = ghostOf(screen);
    ASSERT_NE(ghost, nullptr);
    {
        enginetest::LogCapture log;
        kickAnswer();
        EXPECT_TRUE(boxes().boxes().empty());
        EXPECT_FALSE(ghost->isLeaving());
        EXPECT_EQ(log.count(kIgnored), 1u);
    }
    ghost->kickGhost();
    commands().expectSent({"KickGhost 3003"});
    screenstest::hideWaitIndicator();
    kickAnswer();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text,
              LangMgr::getInstance()->formatText(115, "sss", 100, "王五", "30", "15"));
    EXPECT_TRUE(ghost->isLeaving());
    enginetest::LogCapture log;
    kickAnswer();
    EXPECT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(log.count(kIgnored), 1u);
}

TEST_F(TempleGhosts, AStatusThatReplacesTheListWhileAGhostIsShownTakesItAway) {
    TempleRun* screen = openTemple();
    ASSERT_NE(screen, nullptr);
    addGhost("3001", "张三");
    addGhost("3002", "李四");
    addGhost("3003", "王五");
    TempleManager::getInstance()->ghostsInMyTempleCount = 3;
    post("uiUpdataTemple");
    ASSERT_NE(ghostOf(screen), nullptr);
    // The new status: one ghost, another sender.
    TempleManager::getInstance()->clearGhostLists();
    addGhost("4001", "赵六");
    TempleManager::getInstance()->ghostsInMyTempleCount = 1;
    post("uiUpdataTemple");
    step(2);
    EXPECT_EQ(ghostOf(screen), nullptr);
    commands().expectNothingSent();
    // A count beyond the list names no ghost.
    TempleManager::getInstance()->ghostsInMyTempleCount = 5;
    post("uiUpdataTemple");
    EXPECT_EQ(ghostOf(screen), nullptr);
}

}  // namespace
