// A battle in the whole client: the real delegate and wiring on the off-screen context, the
// build's bundle, the hub with the test panels of hub_testsupport and the wiring's own effect
// layer; time moves only by 1/30-s steps.  The battle result arrives as the server's message
// through the dispatcher, the root layer's Battle slot shows it, the replay's trace is the
// tool's reviewed one, and what follows is tapped through the view.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/RootScreens.h"
#include "Classes/UIMain.h"
#include "Classes/framework/uiControl/Typewriter.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/PendingRequests.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/hub/ClientLaunch.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tools/account-server/BattleLies.h"
#include "tools/account-server/BattleResolver.h"
#include "tools/battle-replay/BattleTrace.h"

namespace {

using namespace engine;

// A small frame of a tablet's shape: the design fits as on a 768 x 1024 screen (letterboxed
// left and right), and nothing here reads pixels, while filling and reading back a full-size
// frame under the sanitizers costs a battle's hundreds of frames most of their time.
constexpr int kFrameWidth = 192;
constexpr int kFrameHeight = 256;
const int64_t kPlayer = (int64_t{1} << 32) + 5;

// The lines of a text, without the line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of the first label among `node`'s children ("" without one).
std::string labelText(CCNode* node) {
    CCArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<CCLabelTTF*>(children->objectAtIndex(i))) return label->getString();
    }
    return "";
}

// Rows put into a stage's loaded talks for one case and taken out again when it ends: the
// table is read once a process.
class AddedTalks {
public:
    explicit AddedTalks(int stage) : m_stage(stage), m_rows(TaskManager::getInstance()->getLevelTalks(stage)) {}
    ~AddedTalks() {
        for (Talk* row : m_added) m_rows->removeObject(row);
    }
    AddedTalks(const AddedTalks&) = delete;
    AddedTalks& operator=(const AddedTalks&) = delete;

    // The stage's rows (null when the table has none for it).
    CCArray* rows() const { return m_rows; }
    // A row spoken after the fight when `after`, by the side `side`, at `index` of the rows.
    void insert(unsigned index, bool after, const char* side, const char* text) {
        Talk* row = new Talk();
        row->autorelease();
        row->levelId = std::to_string(m_stage);
        row->sequenceNum = std::to_string(m_rows->count() + 1);
        row->qianhou = after ? "2" : "1";
        row->speakerSide = side;
        row->talkAbout = text;
        m_rows->insertObject(row, index);
        m_added.push_back(row);
    }

private:
    int m_stage;
    CCArray* m_rows;
    std::vector<Talk*> m_added;
};

class BattleEndToEnd : public enginetest::GLTest {
protected:
    static std::vector<int> panelTypes() { return {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 17, 26}; }

    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        hubtest::wireClient();
        // The hub's panels and pop-ups are the test classes, but for the wiring's home panel;
        // its frame (the bars and the effect layer) is the wiring's.
        hubtest::registerTestScreens(scratch.path(), panelTypes());
        if (HasFatalFailure()) return;
        // Nothing here reads pixels: no frame is read back or rasterised (every GL call is
        // still made).
        harness.setReadBack(false);
        harness.setRasteriseUnread(false);
        hubtest::launchToLogin(app, harness, kFrameWidth, kFrameHeight, scratch.path(), [this] {
            frame();
            return 1.0 / 30;
        });
        if (HasFatalFailure()) return;
        GameInfo::getInstance()->setGuideMode(false);
        // Sounds on, as a player who never turned them off, and recorded.
        CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", true);
        CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", true);
        SoundManager::getInstance()->resetForTesting();
        audio = std::make_unique<gametest::RecordingAudioPort>();
        person = new Person();
        person->level = "19";
        PersonManager::getInstance()->setPerson(person);
        post("uiCreateHelpPage");
        ASSERT_NE(hub(), nullptr);
        frame();
    }
    void TearDown() override {
        recorder.reset();
        GameManager::getInstance()->closeSocket();
        harness.end();
        if (person != nullptr) {
            PersonManager::getInstance()->setPerson(nullptr);
            person->release();
        }
        RootScreens::clearAll();
        hubtest::unwireClient();
        audio.reset();
        GLTest::TearDown();
    }

    // One 1/30-s frame; a battle's frames are counted as the replay tool counts them.
    void frame() {
        ++battleFrame;
        harness.step(1.0 / 30);
    }
    UIMain* root() { return hubtest::runningRoot(); }
    HelpPage* hub() { return dynamic_cast<HelpPage*>(root()->getChildByTag(UIMain::kTagHub)); }
    // The hub's effect layer (the wiring's AllEffectLayer).
    AllEffectLayer* effects() {
        CCArray* children = hub() != nullptr ? hub()->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* layer = dynamic_cast<AllEffectLayer*>(children->objectAtIndex(i))) return layer;
        }
        return nullptr;
    }
    // Taps the result tip and answers the settlement that takes the battle's place.
    FightSettlementLayer* settle() {
        tap(320, 480);
        frame();
        return dynamic_cast<FightSettlementLayer*>(battleScreen());
    }
    // The centre of a button of the settlement's victory menu in design points: the close
    // button is its first, the replay button its second.
    static CCPoint victoryButton(FightSettlementLayer* settlement, unsigned index) {
        auto* button = static_cast<CCNode*>(settlement->getMenu()->getChildren()->objectAtIndex(index));
        const CCSize size = button->getContentSize();
        return button->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }
    static CCPoint closeButton(FightSettlementLayer* settlement) { return victoryButton(settlement, 0); }
    static CCPoint replayButton(FightSettlementLayer* settlement) { return victoryButton(settlement, 1); }
    CCNode* battleScreen() { return root()->getChildByTag(15); }
    void post(const char* name, CCObject* object = nullptr) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // A tap at the design point (x, y), origin lower left.
    static void tap(float x, float y) { hubtest::tapDesign(kFrameWidth, kFrameHeight, x, y); }
    // The tutorial's battle as the server sends it.
    static Q7::Protocol::BattleResult tutorialBattle() {
        return q7tutorial::firstBattle({kPlayer, 10901, "p"}, {1000, 10200, "c"}, "e");
    }
    // Dispatches the battle with the trace recorder observing from before the screen enters;
    // the battle's frames count from the next one.
    void startBattle(const Q7::Protocol::BattleResult& battle) {
        trace.clear();
        rounds = 0;
        recorder = std::make_unique<battlereplay::TraceRecorder>(&trace, &battleFrame, &rounds);
        PendingRequests::noteSent("AttackLevel 50001");  // the attack the battle answers
        gametest::dispatch("BattleResult", battle);
        battleFrame = 0;
        recorder->setLayer(dynamic_cast<FightLayer*>(battleScreen()));
    }
    // Steps until the battle screen shows its result tip (30 s at most); false without one.
    bool playToResult() {
        auto* screen = dynamic_cast<FightLayer*>(battleScreen());
        for (int n = 0; screen != nullptr && screen->getChildByTag(254) == nullptr && n < 900; ++n) frame();
        return screen != nullptr && screen->getChildByTag(254) != nullptr;
    }
    // The talk bubble on the battle screen (null when none).
    Typewriter* bubble() {
        CCNode* screen = battleScreen();
        return screen != nullptr ? dynamic_cast<Typewriter*>(screen->getChildByTag(Typewriter::kBubbleTag)) : nullptr;
    }
    // Taps every bubble through as a player would (while it types, once to show its whole
    // text; then once to close it) and answers their texts; stops at the first moment no
    // bubble shows.
    std::vector<std::string> tapThroughTalks() {
        std::vector<std::string> spoken;
        for (Typewriter* shown = bubble(); shown != nullptr && spoken.size() < 10; shown = bubble()) {
            spoken.push_back(shown->getText());
            if (shown->isTyping()) {
                tap(320, 480);
                EXPECT_EQ(bubble(), shown) << "a tap while typing shows the whole text";
                EXPECT_FALSE(shown->isTyping());
            }
            tap(320, 480);
        }
        return spoken;
    }
    std::vector<std::string> traceWithEnd() const {
        std::vector<std::string> lines = trace;
        lines.push_back("end frame=" + std::to_string(battleFrame) + " rounds=" + std::to_string(rounds) +
                        " finished=1");
        return lines;
    }

    AppDelegate app;
    enginetest::FrameHarness harness;
    enginetest::TempDir scratch;
    Person* person = nullptr;
    int battleFrame = 0;
    std::vector<std::string> trace;
    int rounds = 0;
    std::unique_ptr<battlereplay::TraceRecorder> recorder;
    std::unique_ptr<gametest::RecordingAudioPort> audio;

    int countCalls(const std::string& file) const {
        int count = 0;
        for (const std::string& call : audio->calls()) count += call.find(file) != std::string::npos;
        return count;
    }
};

TEST_F(BattleEndToEnd, TheTutorialBattleFromTheServersMessageToItsResult) {
    // 1. The server's result: the award notice, then the battle screen in the root layer's
    // Battle slot, the hub hidden, the in-battle flag set.
    person->battlePowerBefore = "1200";
    person->battlePowerAfter = "1350";
    {
        gametest::PostRecorder posts({"UIGetAwardRemind", "UI_Battle_Start"});
        startBattle(tutorialBattle());
        EXPECT_EQ(posts.names(), (std::vector<std::string>{"UIGetAwardRemind", "UI_Battle_Start"}));
    }
    auto* screen = dynamic_cast<FightLayer*>(battleScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), root());
    EXPECT_FALSE(hub()->isVisible());
    EXPECT_TRUE(GameInfo::getInstance()->isInBattle());

    // 2. To the result tip: the tool's reviewed trace, frame for frame; a tap on the way
    // changes nothing.
    while (battleFrame < 100) frame();
    tap(320, 480);
    EXPECT_EQ(battleScreen(), screen);
    ASSERT_TRUE(playToResult());
    EXPECT_EQ(battleScreen(), screen);
    EXPECT_EQ(traceWithEnd(), linesOf(enginetest::readFile(enginetest::dataPath("battle/tutorial.trace"))));

    // 3. The tap: the settlement in the battle's place and z-order, the two fighters' rows,
    // the stage awards, three lit stars, the victory's sound.
    const int z = screen->getZOrder();
    RefPtr<FightLayer> held(screen);  // the settlement removes it
    FightSettlementLayer* settlement = settle();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->getZOrder(), z);
    EXPECT_EQ(screen->getParent(), nullptr);
    for (int row = 0; row < FightSettlementLayer::kRowCount; ++row) {
        CCNode* cell = settlement->getCellNode()->getChildByTag(row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->isVisible(), row < 2) << row;
    }
    CCNode* awards = settlement->getWinNode()->getChildByTag(0);
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(labelText(awards->getChildByTag(0)), "+58");
    EXPECT_EQ(labelText(awards->getChildByTag(1)), "+12");
    EXPECT_EQ(settlement->getLitStars(), 3);
    CCNode* stars = settlement->getWinNode()->getChildByTag(2);
    CCSpriteFrame* lit = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_081.png");
    for (int k = 0; k < 3; ++k) {
        auto* star = dynamic_cast<CCSprite*>(stars->getChildByTag(k));
        ASSERT_NE(star, nullptr) << k;
        EXPECT_TRUE(star->isFrameDisplayed(lit)) << k;
    }
    EXPECT_EQ(countCalls("fight/fight_win.mp3"), 1);

    // 4. The close button: the root layer's handler with minus the battle type (4), the
    // results posted, the hub back, the flag cleared, and over the hub the battle-power
    // pop-up with the rising title and 150.
    RefPtr<CCCallFuncO> finish(settlement->getFinishCallback());
    ASSERT_TRUE(finish);
    {
        gametest::PostRecorder posts({"uiChangePanel", "UI_UpdateArenaUI", "UIUpdateFightResult"});
        const CCPoint close = closeButton(settlement);
        tap(close.x, close.y);
        EXPECT_EQ(posts.names(), std::vector<std::string>{"UIUpdateFightResult"});
    }
    auto* code = dynamic_cast<CCInteger*>(finish->getObject());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getValue(), -4);
    frame();
    EXPECT_EQ(battleScreen(), nullptr);
    EXPECT_TRUE(hub()->isVisible());
    EXPECT_FALSE(GameInfo::getInstance()->isInBattle());
    ASSERT_NE(effects(), nullptr);
    auto* popup = dynamic_cast<BattlePowerChangeLayer*>(effects()->getChildByTag(AllEffectLayer::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isUp());
    EXPECT_EQ(popup->getChange(), 150);
    EXPECT_TRUE(popup->getTitle()->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_shuxin_shenglishangshang.png")));
}

// 5. A stage battle speaks its talks: two bubbles before the start tip and, after the
// victory, the rows marked "2"; the settlement's replay is a new battle screen in the same
// slot that speaks nothing and plays the same fight, frame for frame from its start tip.
TEST_F(BattleEndToEnd, AStageBattleTalksAroundTheFightAndItsReplayPlaysTheSameFightWithout) {
    // Stage 50001 speaks "来者何人" (attackers) before and "后会有期" (defenders) after; one more
    // line each, from the other side, so each phase goes from bubble to bubble.
    AddedTalks talks(50001);
    ASSERT_NE(talks.rows(), nullptr);
    ASSERT_EQ(talks.rows()->count(), 2u);
    talks.insert(1, false, "1", "报上名来");
    talks.insert(3, true, "0", "改日再战");
    Q7::Protocol::BattleResult body = tutorialBattle();
    body.set_battletype(Q7::Protocol::BATTLE_TYPE_STAGE);
    body.set_levelid(50001);
    startBattle(body);
    auto* first = dynamic_cast<FightLayer*>(battleScreen());
    ASSERT_NE(first, nullptr);
    RefPtr<FightLayer> heldFirst(first);  // the settlement removes it
    const int z = first->getZOrder();

    // Before the fight: the start tip waits for the talks, and so does the fight.
    ASSERT_NE(bubble(), nullptr);
    EXPECT_EQ(first->getChildByTag(253), nullptr);
    for (int n = 0; n < 10; ++n) frame();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(tapThroughTalks(), (std::vector<std::string>{"来者何人", "报上名来"}));
    ASSERT_NE(first->getChildByTag(253), nullptr);

    // The fight, counted from the start tip, to its finish; then the rows marked "2" before
    // the result tip.
    battleFrame = 0;
    while (bubble() == nullptr && first->getChildByTag(254) == nullptr && battleFrame < 900) frame();
    ASSERT_NE(bubble(), nullptr);
    EXPECT_EQ(first->getChildByTag(254), nullptr);
    const std::vector<std::string> fight = trace;
    ASSERT_FALSE(fight.empty());
    EXPECT_EQ(tapThroughTalks(), (std::vector<std::string>{"后会有期", "改日再战"}));
    ASSERT_NE(first->getChildByTag(254), nullptr);
    // Talks take no frames of the fight: it is the tutorial's reviewed one.
    std::vector<std::string> reviewed = linesOf(enginetest::readFile(enginetest::dataPath("battle/tutorial.trace")));
    reviewed.pop_back();  // the tool's end line
    EXPECT_EQ(fight, reviewed);

    // The replay from the settlement: a new battle screen in the battle's slot and z-order, its
    // start tip at once, no bubble ever, the same fight.
    FightSettlementLayer* settlement = settle();
    ASSERT_NE(settlement, nullptr);
    RefPtr<FightSettlementLayer> heldSettlement(settlement);
    trace.clear();
    const CCPoint replayAt = replayButton(settlement);
    tap(replayAt.x, replayAt.y);
    battleFrame = 0;
    auto* replay = dynamic_cast<FightLayer*>(battleScreen());
    ASSERT_NE(replay, nullptr);
    recorder->setLayer(replay);
    EXPECT_NE(replay, first);
    EXPECT_EQ(replay->getZOrder(), z);
    EXPECT_EQ(settlement->getParent(), nullptr);
    EXPECT_NE(replay->getChildByTag(253), nullptr);
    EXPECT_FALSE(hub()->isVisible());
    bool spoke = false;
    while (replay->getChildByTag(254) == nullptr && battleFrame < 900) {
        spoke = spoke || bubble() != nullptr;
        frame();
    }
    EXPECT_FALSE(spoke);
    EXPECT_EQ(bubble(), nullptr);
    ASSERT_NE(replay->getChildByTag(254), nullptr);
    EXPECT_EQ(trace, fight);
    EXPECT_EQ(battleScreen(), replay);
}

// A battle the server sends with no attack waiting opens nothing over the hub: no battle
// screen, no award notice, the hub shown and the in-battle flag clear, so later pop-ups are not
// held back.  The attack the player then sends gets its battle.
TEST_F(BattleEndToEnd, AnUnaskedBattleOpensNothingOverTheHub) {
    {
        gametest::PostRecorder posts({"UIGetAwardRemind", "UI_Battle_Start"});
        gametest::dispatch("BattleResult", tutorialBattle());
        frame();
        EXPECT_TRUE(posts.names().empty());
    }
    EXPECT_EQ(battleScreen(), nullptr);
    EXPECT_TRUE(hub()->isVisible());
    EXPECT_FALSE(GameInfo::getInstance()->isInBattle());
    PendingRequests::noteSent("AttackLevel 50001");  // no connection here: as the game manager notes it
    gametest::dispatch("BattleResult", tutorialBattle());
    EXPECT_NE(dynamic_cast<FightLayer*>(battleScreen()), nullptr);
    EXPECT_FALSE(hub()->isVisible());
}

// 6. Quitting to the login screen while the settlement shows takes the settlement with it:
// it carries the battle's tag.
TEST_F(BattleEndToEnd, QuittingDuringTheSettlementRemovesIt) {
    startBattle(tutorialBattle());
    ASSERT_TRUE(playToResult());
    FightSettlementLayer* settlement = settle();
    ASSERT_NE(settlement, nullptr);
    RefPtr<FightSettlementLayer> held(settlement);
    post("uiQuit", CCString::create("1"));
    EXPECT_EQ(battleScreen(), nullptr);
    EXPECT_EQ(settlement->getParent(), nullptr);
    EXPECT_NE(root()->getChildByTag(UIMain::kTagLogin), nullptr);
    // A new battle opens over the login screen as over the hub: nothing is left in its way.
    PendingRequests::noteSent("AttackLevel 50001");
    gametest::dispatch("BattleResult", tutorialBattle());
    EXPECT_NE(dynamic_cast<FightLayer*>(battleScreen()), nullptr);
}



// 7. A lying server (`account-server serve --lying-battle KIND`): each impossible battle is
// refused (not replayed: the start tip, then the result) or replayed with its impossible steps
// skipped, within a bounded number of frames; its result opens the settlement, whose close
// gives the hub back.
class LyingBattle : public BattleEndToEnd, public ::testing::WithParamInterface<std::string> {};

TEST_P(LyingBattle, IsRefusedOrReplayedAndTheHubComesBack) {
    battlesim::Lie lie = battlesim::Lie::None;
    ASSERT_TRUE(battlesim::lieByName(GetParam(), &lie));
    // The character and a companion against three snakes: a won battle, then the lie.
    battlesim::Side us{kPlayer, "p", {}}, them{-1, "e", {}};
    for (int i = 0; i < 2; ++i) {
        battlesim::Fighter f;
        f.id = i == 0 ? kPlayer : 1000;
        f.templateId = i == 0 ? 10901 : 10200;
        f.name = "p";
        f.position = i + 1;
        f.attack = 900;
        f.defence = 400;
        f.magic = 300;
        f.maxHp = 2000;
        f.speed = 20 - i;
        f.magicWeapon = i == 1 ? 20059 : 0;
        us.fighters.push_back(f);
    }
    for (int i = 1; i <= 3; ++i) {
        battlesim::Fighter f;
        f.id = i;
        f.templateId = 11270;
        f.name = "e";
        f.code = "mon11270";
        f.position = i;
        f.attack = 300;
        f.defence = 100;
        f.maxHp = 900;
        f.speed = 5;
        them.fighters.push_back(f);
    }
    battlesim::Outcome outcome = battlesim::resolve(us, them, 7, Q7::Protocol::BATTLE_TYPE_STAGE, "lie");
    ASSERT_TRUE(outcome.won);
    battlesim::tell(lie, outcome.record);
    enginetest::LogCapture log;
    startBattle(outcome.record);
    auto* screen = dynamic_cast<FightLayer*>(battleScreen());
    ASSERT_NE(screen, nullptr);
    RefPtr<FightLayer> held(screen);
    ASSERT_TRUE(playToResult()) << "no result tip within 30 s";
    if (lie == battlesim::Lie::TenThousandRounds || lie == battlesim::Lie::CrowdedSide) {
        EXPECT_TRUE(log.contains("battle: not replayed")) << "over the screen's limits";
        EXPECT_EQ(rounds, 0);
    } else {
        EXPECT_FALSE(log.contains("battle: not replayed"));
        EXPECT_EQ(rounds, outcome.record.rounds_size()) << "every round played";
    }
    if (lie == battlesim::Lie::HurtOnAbsent || lie == battlesim::Lie::EmptySide) {
        EXPECT_TRUE(log.contains("battle: no fighter for")) << "the steps on nobody are skipped";
    }
    if (lie == battlesim::Lie::UnknownKind) EXPECT_TRUE(log.contains("battle: action kind 7 has no stages"));
    EXPECT_LE(screen->getChildrenCount(), 64u) << "cells for 8 fighters a side at most";

    FightSettlementLayer* settlement = settle();
    ASSERT_NE(settlement, nullptr);
    const CCPoint close = closeButton(settlement);
    tap(close.x, close.y);
    frame();
    EXPECT_EQ(battleScreen(), nullptr);
    EXPECT_TRUE(hub()->isVisible());
    EXPECT_FALSE(GameInfo::getInstance()->isInBattle());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LyingBattle,
                         ::testing::Values("hurt-dead", "hurt-absent", "rounds-10000", "unknown-kind", "side-0", "side-50"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
