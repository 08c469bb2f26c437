// The settlement screen and its rows, read from the bundle's scene files under a running scene
// without GL: what each outcome and battle type shows, the buttons through the finish callback,
// the hand-over from the battle screen and the stage's talks around the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/Typewriter.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/FightTip.h"
#include "Classes/ui/battle/data/FightDataCenter.h"
#include "Classes/ui/battle/settlement/FightSettlementCell.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using engine::CCNode;
using engine::RefPtr;

// The id lies above the 32-bit range, 4294967301, so a path that kept just the low 32 bits would
// see 5 and fail to match this player.
const int64_t kSettlePlayer = (int64_t{1} << 32) + 5;

// Cases reach the screen in two ways. read() loads it alone, with no parent and no battle played,
// and the case fills it with setData. settle() plays a record in the battle screen and taps the
// result tip, so the screen arrives filled and with its callback. Tag 15 under the stage is the
// one place both screens use in turn, which is why so many checks look there.
class SettlementTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        addScreenFrames();
        addSettlementFiles();
        // The mode sits in a singleton that outlives a case, so it is set to a known value here
        // and again in TearDown.
        GameInfo::getInstance()->setGuideMode(false);
    }
    // The hand-over case ends its last pass with the mode on, so clearing it here keeps it from
    // the next test.
    void TearDown() override {
        GameInfo::getInstance()->setGuideMode(false);
        BattleFixture::TearDown();
    }

    // Each call builds a record, so a case may change its outcome, type or stage without touching
    // another's. As it stands it is a victory of battle type 4 with three stars and two attackers,
    // which is where the -4, the two rows and the three lit stars in the cases come from.
    static DT_BattleResult* tutorial() {
        return DT_BattleResult::fromProto(q7tutorial::firstBattle({kSettlePlayer, 10901, "p"}, {1000, 10200, "c"}, "e"));
    }
    // The screen as the battle screen reads it.
    static FightSettlementLayer* read() {
        // The row loader goes along because the layer's scene contains the rows, and row() expects
        // to find them as FightSettlementCell. The cast gives null when the read fails or the root
        // has another class, so callers assert the result before using it.
        return dynamic_cast<FightSettlementLayer*>(GameHelper::createNodeFromCCB(
            "ccb/FightSettlement/", "FightSettlementLayer", FightSettlementLayerLoader::loader(), nullptr,
            "FightSettlementCell", FightSettlementCellLoader::loader()));
    }
    static FightSettlementCell* readCell() {
        // Here the row's own file is the root, so a row can be filled without a screen around it.
        return dynamic_cast<FightSettlementCell*>(GameHelper::createNodeFromCCB(
            "ccb/FightSettlement/", "FightSettlementCell", FightSettlementCellLoader::loader(), nullptr));
    }
    // The battle screen under the stage with tag 15, as the root layer adds it.
    FightLayer* show(DT_BattleResult* record, FinishRecorder* recorder = nullptr) {
        // Record and callback are set before addChild, because entering the stage starts the
        // battle: a talk or the start tip is already there when this returns. Order 3 and tag 15
        // are what the settlement and a replay must take over.
        FightLayer* layer = FightLayer::create();
        layer->setBattleData(record);
        if (recorder != nullptr) layer->setFinishCallback(recorder->callback());
        stage()->addChild(layer, 3, 15);
        return layer;
    }
    // Steps 1/30 s frames until `done` or `limit` frames.
    template <class F>
    void stepUntil(F done, int limit = 3000) {
        // The condition is tested before each step, so one that already holds steps no frame. The
        // default limit is 100 seconds of game time. Reaching it is silent, so callers check
        // afterwards that what they waited for is there. Some conditions also act, tapping bubbles
        // away as they appear.
        for (int n = 0; n < limit && !done(); ++n) running->step(1.0 / 30);
    }
    // The battle played to its result tip and tapped: the settlement in its place.
    FightSettlementLayer* settle(DT_BattleResult* record, FinishRecorder* recorder) {
        FightLayer* layer = show(record, recorder);
        stepUntil([&] { return layer->getChildByTag(254) != nullptr; });
        EXPECT_NE(layer->getChildByTag(254), nullptr);
        // The tap counts as one on the result tip (tag 254), so the wait above must have ended
        // with the tip present. The null touch and event are enough for it.
        layer->ccTouchBegan(nullptr, nullptr);
        // If the battle screen still holds tag 15 the cast fails, so a hand-over that did not
        // happen comes back as null.
        return dynamic_cast<FightSettlementLayer*>(stage()->getChildByTag(15));
    }
    // Rows are tagged from 0 in the order of the attackers, so the fighter in second place is row
    // 1.
    static FightSettlementCell* row(FightSettlementLayer* screen, int tag) {
        return dynamic_cast<FightSettlementCell*>(screen->getCellNode()->getChildByTag(tag));
    }
    // Walks down by tags: {2, 1} is child 1 of the victory panel's child 2. Once a step finds
    // nothing, the null is carried to the end. Child 0 holds the awards, 1 the level-run row, 2
    // the stars and 3 the place kept for the rows.
    static CCNode* winChild(FightSettlementLayer* screen, std::vector<int> path) {
        CCNode* node = screen->getWinNode();
        for (int tag : path) node = node != nullptr ? node->getChildByTag(tag) : nullptr;
        return node;
    }
    // Compares the frame the sprite really displays with the one in the cache; a null node or one
    // that is not a sprite counts as not showing it.
    static bool shows(CCNode* node, const char* frame) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
    // Null unless the icon has exactly one child, so a label added twice, or an older child left
    // beside it, fails the caller's check.
    static engine::CCLabelTTF* onlyLabel(CCNode* icon) {
        if (icon == nullptr || icon->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<engine::CCLabelTTF*>(icon->getChildren()->objectAtIndex(0));
    }
    int sounds(const std::string& call) const {
        int n = 0;
        // The comparison yields 0 or 1 and is added to the count; the recorded call must match as
        // a whole string, arguments included.
        for (const std::string& each : audio->calls()) n += each == call;
        return n;
    }
    static std::string effect(const char* name) { return "unloadEffect(music/music_temporary/fight/" + std::string(name) + ")"; }
};

// ---- The row

TEST_F(SettlementTest, TheRowShowsTheFallTheDamageAndThePictures) {
    // One fighter and what its row must show. A null portrait means the picture named after the
    // NPC's code, with \"_b.png\" added.
    struct Row {
        int64_t typeId;
        int failedRound;
        int damage;
        int quality;
        const char* intro;
        engine::ccColor3B colour;
        const char* portrait;  // companions' icons are not loaded here: the fallback shows
    };
    // A fall in round 3 is named with its number in dark grey, while round 0 means the fighter
    // never fell and gives the other text in orange. The second row also has zero damage, which
    // must show as \"0\" and not as an empty line.
    const std::vector<Row> rows = {
        {10200, 3, 560, 2, "第3回合阵亡", {34, 34, 34}, "friend001_b.png"},
        {11270, 0, 0, 9, "坚守到底", {252, 173, 46}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typeId);
        FightSettlementCell* cell = readCell();
        ASSERT_NE(cell, nullptr);
        DT_FailStat* stat = DT_FailStat::create();
        stat->setFailedRound(r.failedRound);
        stat->setAllDamage(r.damage);
        cell->setData(actorOf(7, r.typeId, 100, r.quality), stat);
        EXPECT_EQ(std::string(cell->getIntroLabel()->getString()), r.intro);
        const engine::ccColor3B colour = cell->getIntroLabel()->getColor();
        EXPECT_EQ(colour.r, r.colour.r);
        EXPECT_EQ(colour.g, r.colour.g);
        EXPECT_EQ(colour.b, r.colour.b);
        EXPECT_EQ(std::string(cell->getOutputLabel()->getString()), std::to_string(r.damage));
        // The expected frame comes from the same helper the game uses, so this checks that the
        // fighter's quality reaches it. The case without statistics pins one actual name, for
        // quality 1.
        EXPECT_EQ(cell->getIconBgFrame(), GameHelper::getQualityBg(r.quality));
        // The getter reports a name and the sprite shows a picture; both are checked, since a name
        // could be stored without the sprite being changed.
        EXPECT_TRUE(shows(cell->getIconBg(), cell->getIconBgFrame().c_str()));
        Character* npc = PersonManager::getInstance()->getNpcData(std::to_string(r.typeId));
        ASSERT_NE(npc, nullptr);
        const std::string portrait = r.portrait != nullptr ? r.portrait : npc->code + "_b.png";
        EXPECT_EQ(cell->getIconImgFrame(), portrait);
        EXPECT_TRUE(shows(cell->getIconImg(), portrait.c_str()));
    }
}

// A fighter the record keeps no statistics for: the pictures, both lines empty.
TEST_F(SettlementTest, ARowWithoutStatisticsShowsBothLinesEmpty) {
    FightSettlementCell* cell = readCell();
    ASSERT_NE(cell, nullptr);
    // The labels get text first, so that finding them empty afterwards proves setData cleared them
    // and not that the file left them blank.
    cell->getIntroLabel()->setString("x");
    cell->getOutputLabel()->setString("y");
    cell->setData(actorOf(7, 11270, 100, 1), nullptr);
    EXPECT_EQ(std::string(cell->getIntroLabel()->getString()), "");
    EXPECT_EQ(std::string(cell->getOutputLabel()->getString()), "");
    // The background depends on the fighter, not on the statistics, so quality 1 still gets its
    // frame.
    EXPECT_EQ(cell->getIconBgFrame(), "bg_021.png");
}

// ---- The screen

TEST_F(SettlementTest, ThreeAttackersFillThreeRowsAndTheRestAreHidden) {
    FightSettlementLayer* screen = read();
    ASSERT_NE(screen, nullptr);
    // Neither panel is visible straight after the read; setData picks one by the outcome.
    EXPECT_FALSE(screen->getWinNode()->isVisible());
    EXPECT_FALSE(screen->getFailNode()->isVisible());
    DT_BattleResult* record = battleOf({}, {actorOf(1, 10200, 9), actorOf(2, 10200, 9), actorOf(3, 10200, 9)});
    engine::CCDictionary* stats = engine::CCDictionary::create();
    // Statistics are keyed by fighter id, and fighter 3 is left out on purpose. Damage is 100
    // times the id, so row 1, holding fighter 2, must read \"200\"; a lookup by row number would
    // give \"100\" there.
    for (int id = 1; id <= 2; ++id) {
        DT_FailStat* stat = DT_FailStat::create();
        stat->setAllDamage(100 * id);
        stats->setObject(stat, static_cast<intptr_t>(id));
    }
    record->setFailStat(stats);
    record->setWin(true);
    screen->setData(record);
    EXPECT_EQ(screen->getShownRows(), 3);
    // The scene holds eight rows whatever the battle. Those past the last fighter are hidden and
    // never filled, which the empty portrait name shows.
    for (int tag = 0; tag < 8; ++tag) {
        FightSettlementCell* cell = row(screen, tag);
        ASSERT_NE(cell, nullptr) << tag;
        EXPECT_EQ(cell->isVisible(), tag < 3) << tag;
        EXPECT_EQ(!cell->getIconImgFrame().empty(), tag < 3) << tag;
    }
    EXPECT_EQ(std::string(row(screen, 1)->getOutputLabel()->getString()), "200");
    // The third fighter has no statistics: its lines stay empty (the row is shown).
    EXPECT_EQ(std::string(row(screen, 2)->getOutputLabel()->getString()), "");
    // The rows stand where the victory panel keeps their place.
    const engine::CCPoint place = winChild(screen, {3})->getPosition();
    // One node holds the rows for both outcomes, and setData moves it to the place marked in the
    // panel being shown.
    EXPECT_FLOAT_EQ(screen->getCellNode()->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(screen->getCellNode()->getPositionY(), place.y);
}

TEST_F(SettlementTest, ADefeatShowsTheDefeatPanelAndPlaysItsSound) {
    FightSettlementLayer* screen = read();
    ASSERT_NE(screen, nullptr);
    DT_BattleResult* record = tutorial();
    // Just the outcome is changed. The record keeps its stars and award, so the untouched victory
    // panel below comes from the defeat branch and not from a record with nothing to show.
    record->setWin(false);
    // Cleared after the read and before setData, so the exact list below holds what filling the
    // screen plays and nothing earlier.
    audio->clear();
    screen->setData(record);
    EXPECT_TRUE(screen->getFailNode()->isVisible());
    EXPECT_FALSE(screen->getWinNode()->isVisible());
    // The defeat panel marks the rows' place with its own child 3, as the victory panel does.
    const engine::CCPoint place = screen->getFailNode()->getChildByTag(3)->getPosition();
    EXPECT_FLOAT_EQ(screen->getCellNode()->getPositionY(), place.y);
    EXPECT_EQ(audio->calls(), (std::vector<std::string>{"playEffect(music/music_temporary/fight/fight_fail.mp3,once)"}));
    // The victory rows are not touched: no award label, the stars unlit, the level-run row shown.
    EXPECT_EQ(winChild(screen, {0, 0})->getChildrenCount(), 0u);
    EXPECT_TRUE(winChild(screen, {1})->isVisible());
    EXPECT_TRUE(shows(winChild(screen, {2, 0}), "bg_082.png"));
    EXPECT_EQ(screen->getLitStars(), 0);
}

// The awards by battle type: arena, level run, stage (types 0 and 4).
TEST_F(SettlementTest, TheAwardsFollowTheBattleType) {
    // Label A belongs to the first award icon and label B to the second. Both are null for the
    // level run, which shows its own row in place of the awards.
    struct Row {
        int type;
        bool awardRow, liudaoRow;
        const char* labelA;
        const char* labelB;
        const char* iconB;
        bool outlined;
    };
    // The arena's \"+7\" is the score set below, while the stage types show \"+12\" from the
    // record's own award in the same spot and with another icon. Type 2 hides the award row and
    // writes its text in row 1.
    const std::vector<Row> rows = {
        {1, true, false, "+58", "+7", "ic_zhandou_002.png", true},
        {2, false, true, nullptr, nullptr, "ic_zhandou_003.png", false},
        {0, true, false, "+58", "+12", "ic_zhandou_003.png", false},
        {4, true, false, "+58", "+12", "ic_zhandou_003.png", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        FightSettlementLayer* screen = read();
        ASSERT_NE(screen, nullptr);
        DT_BattleResult* record = tutorial();
        record->setBattleType(r.type);
        // Both the level-run star and the arena score are set for all types, so a type that took
        // the wrong branch would show the 5 or the 7 where it does not belong.
        record->setLiudaoLevelStar(5);
        record->getAward()->setArenaScore(7);
        CCNode* iconA = winChild(screen, {0, 0});
        CCNode* iconB = winChild(screen, {0, 1});
        // A child from before: the stage labels replace it, the arena labels keep it.
        iconA->addChild(CCNode::create());
        audio->clear();
        screen->setData(record);
        EXPECT_TRUE(screen->getWinNode()->isVisible());
        EXPECT_EQ(winChild(screen, {0})->isVisible(), r.awardRow);
        EXPECT_EQ(winChild(screen, {1})->isVisible(), r.liudaoRow);
        EXPECT_TRUE(shows(iconB, r.iconB));
        if (r.type == 2) {
            EXPECT_EQ(std::string(static_cast<engine::CCLabelTTF*>(winChild(screen, {1, 0}))->getString()), "3x5");
            // The level run leaves the award icon alone, so the planted child is still its only
            // one.
            EXPECT_EQ(iconA->getChildrenCount(), 1u);
        } else {
            const bool arena = r.type == 1;
            // Two children in the arena are the planted one plus the label; one in a stage battle
            // is the label that replaced it.
            ASSERT_EQ(iconA->getChildrenCount(), arena ? 2u : 1u);
            // The label is added after the planted child, so it is the last one in both cases.
            auto* a = static_cast<engine::CCLabelTTF*>(iconA->getChildren()->lastObject());
            engine::CCLabelTTF* b = onlyLabel(iconB);
            ASSERT_TRUE(a != nullptr && b != nullptr);
            EXPECT_EQ(std::string(a->getString()), r.labelA);
            EXPECT_EQ(std::string(b->getString()), r.labelB);
            for (engine::CCLabelTTF* label : {a, b}) {
                const engine::CCSize icon = label->getParent()->getContentSize();
                // The label is a child of the icon, so positions count from the icon's lower left
                // corner. The arena centres its text 40 past the right edge; the stage types start
                // theirs 10 past it, on the left anchor. Changing an anchor without its offset
                // would shift the text.
                EXPECT_FLOAT_EQ(label->getPositionX(), icon.width + (arena ? 40 : 10));
                EXPECT_FLOAT_EQ(label->getPositionY(), icon.height / 2);
                EXPECT_FLOAT_EQ(label->getAnchorPoint().x, arena ? 0.5f : 0.0f);
                EXPECT_EQ(label->isStrokeEnabled(), r.outlined);
                if (r.outlined) {
                    EXPECT_EQ(label->getStrokeSize(), 2);
                }
            }
        }
        // Three stars lit in every type, then the victory sound.
        EXPECT_EQ(screen->getLitStars(), 3);
        for (int star = 0; star < 3; ++star) EXPECT_TRUE(shows(winChild(screen, {2, star}), "bg_081.png")) << star;
        // back() on an empty list would be undefined, so the list is checked first.
        ASSERT_FALSE(audio->calls().empty());
        EXPECT_EQ(audio->calls().back(), "playEffect(music/music_temporary/fight/fight_win.mp3,once)");
    }
}

// More fighters than rows and more stars than sprites: the surplus is left out, once logged;
// a negative star count lights none.
TEST_F(SettlementTest, TheSurplusOfFightersAndStarsIsLeftOut) {
    // The last field is the number of log lines expected from the two messages together.
    struct Row {
        int fighters;
        int stars;
        int rows, lit;
        size_t lines;
    };
    // Nine fighters and five stars overrun both limits: eight rows, three stars, one line for each
    // message. Eight and three fill the screen exactly and must log nothing. Two fighters with -1
    // stars light none, also without a line.
    for (const Row& r : std::vector<Row>{{9, 5, 8, 3, 2}, {8, 3, 8, 3, 0}, {2, -1, 2, 0, 0}}) {
        SCOPED_TRACE(r.fighters);
        std::vector<DT_BattleActor*> actors;
        for (int i = 0; i < r.fighters; ++i) actors.push_back(actorOf(i + 1, 10200, 9));
        DT_BattleResult* record = battleOf({}, actors);
        record->setWin(true);
        record->setStar(r.stars);
        FightSettlementLayer* screen = read();
        ASSERT_NE(screen, nullptr);
        // The capture starts after the read, so it holds what setData logs.
        enginetest::LogCapture log;
        screen->setData(record);
        EXPECT_EQ(screen->getShownRows(), r.rows);
        EXPECT_EQ(screen->getLitStars(), r.lit);
        for (int star = 0; star < 3; ++star) {
            EXPECT_EQ(shows(winChild(screen, {2, star}), "bg_081.png"), star < r.lit) << star;
        }
        EXPECT_EQ(log.count("settlement: 9 attacking fighters, rows for the first 8") +
                      log.count("settlement: 5 stars, the screen lights 3"),
                  r.lines);
    }
}

// ---- Buttons, through the finish callback

TEST_F(SettlementTest, TheButtonsLeaveThroughTheFinishCallback) {
    // A button's handler and the whole sequence of values the callback must receive from one
    // press.
    struct Row {
        const char* button;
        void (FightSettlementLayer::*press)(engine::CCObject*);
        std::vector<int> values;  // the tutorial battle is of type 4
    };
    // Buttons that lead elsewhere report their own value first and the closing value second. The
    // lists are compared in order, so swapping the two calls fails here.
    const std::vector<Row> rows = {
        {"close", &FightSettlementLayer::onClose, {-4}},
        {"adjust team", &FightSettlementLayer::onAdjustTeam, {1, -4}},
        {"recruit", &FightSettlementLayer::onRecruitNpc, {6, -4}},
        {"upgrade", &FightSettlementLayer::onUpgrade, {2, -4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        RefPtr<FinishRecorder> recorder(FinishRecorder::create());
        // Each press takes its screen off the stage, so every row plays a battle of its own.
        FightSettlementLayer* screen = settle(tutorial(), recorder.get());
        ASSERT_NE(screen, nullptr);
        // The stage lets go of the screen on leaving; this reference keeps it alive for the parent
        // check and the second presses.
        RefPtr<FightSettlementLayer> held(screen);
        audio->clear();
        // A name in the effect cache (which the game never fills) is unloaded on leaving.
        SoundManager::getInstance()->addCachedEffectForTesting("music/music_temporary/ui/cached.mp3");
        (screen->*r.press)(nullptr);
        EXPECT_EQ(recorder->values(), r.values);
        EXPECT_EQ(screen->getParent(), nullptr);
        // The whole list is compared, so the order counts: the result sound is unloaded, then the
        // cached effects, then the default music starts.
        EXPECT_EQ(audio->calls(), (std::vector<std::string>{effect("fight_win.mp3"),
                                                            "unloadEffect(music/music_temporary/ui/cached.mp3)",
                                                            musicCall(0)}));
        // Leaving twice does nothing (fault of the second press in one frame).
        for (auto press : {&FightSettlementLayer::onClose, &FightSettlementLayer::onAdjustTeam,
                           &FightSettlementLayer::onReplay}) {
            (screen->*press)(nullptr);
        }
        EXPECT_EQ(recorder->values(), r.values);
        // Replay is among the second presses, and had it worked a new battle screen would stand
        // under this tag.
        EXPECT_EQ(stage()->getChildByTag(15), nullptr);
    }
}

// Closing passes minus the battle type: -1 after an arena battle, 0 after a stage battle; a
// lost battle unloads the defeat sound.
TEST_F(SettlementTest, ClosingPassesMinusTheBattleType) {
    for (const auto& [type, win] : std::vector<std::pair<int, bool>>{{1, true}, {0, true}, {0, false}}) {
        SCOPED_TRACE(type);
        RefPtr<FinishRecorder> recorder(FinishRecorder::create());
        FightSettlementLayer* screen = read();
        ASSERT_NE(screen, nullptr);
        DT_BattleResult* record = tutorial();
        record->setBattleType(type);
        record->setWin(win);
        // No battle is played here: the screen is filled, given its callback and hung under the
        // stage by hand. Filling it plays the result sound, so the audio list is cleared after
        // that and starts with what closing does.
        screen->setData(record);
        screen->setFinishCallback(recorder->callback());
        stage()->addChild(screen, 0, 15);
        audio->clear();
        screen->onClose(nullptr);
        // Type 1 gives -1, and type 0 gives 0 for a victory and a defeat alike.
        EXPECT_EQ(recorder->values(), std::vector<int>{-type});
        ASSERT_FALSE(audio->calls().empty());
        EXPECT_EQ(audio->calls().front(), effect(win ? "fight_win.mp3" : "fight_fail.mp3"));
    }
}

TEST_F(SettlementTest, TheCloseNoticeClosesLikeTheButtonAndAfterLeavingChangesNothing) {
    RefPtr<FinishRecorder> recorder(FinishRecorder::create());
    FightSettlementLayer* screen = settle(tutorial(), recorder.get());
    ASSERT_NE(screen, nullptr);
    // Needed to use the screen again after the notice has taken it off the stage.
    RefPtr<FightSettlementLayer> held(screen);
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->postNotification("UINEW_PlayerColseFightResult");
    EXPECT_EQ(recorder->values(), std::vector<int>{-4});
    EXPECT_EQ(screen->getParent(), nullptr);
    // Back in a scene without its callback: neither the notice nor the button does anything.
    stage()->addChild(screen, 0, 15);
    centre->postNotification("UINEW_PlayerColseFightResult");
    screen->onClose(nullptr);
    // The first close used up the callback. Without one, leaving does nothing, not even removing
    // the screen, so the list stays at one value and the parent stays the stage.
    EXPECT_EQ(recorder->values(), std::vector<int>{-4});
    EXPECT_EQ(screen->getParent(), stage());
}

TEST_F(SettlementTest, ReplayShowsTheSameBattleAgainInTheSamePlaceWithoutTalks) {
    RefPtr<FinishRecorder> recorder(FinishRecorder::create());
    DT_BattleResult* record = tutorial();
    // Battle type 0 with stage 50001 gives this battle talks, so their absence in the replay means
    // something.
    record->setBattleType(0);
    record->setLevelId(50001);
    // Held so that the record can still be compared by address after the screens that used it are
    // gone.
    RefPtr<DT_BattleResult> heldRecord(record);
    FightLayer* first = show(record, recorder.get());
    // While the first screen is held its memory cannot be reused, so a different address below
    // does prove a new screen.
    RefPtr<FightLayer> heldFirst(first);
    // Through the talks before the fight, the fight and the talks after it.
    stepUntil([&] {
        // The condition taps once a frame, and a bubble needs two taps, so each talk is gone after
        // a few frames and the battle moves on to its result.
        if (auto* bubble = dynamic_cast<Typewriter*>(first->getChildByTag(Typewriter::kBubbleTag))) bubble->onTap();
        return first->getChildByTag(254) != nullptr;
    });
    first->ccTouchBegan(nullptr, nullptr);
    auto* screen = dynamic_cast<FightSettlementLayer*>(stage()->getChildByTag(15));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getZOrder(), 3);
    RefPtr<FightSettlementLayer> held(screen);
    audio->clear();
    screen->onReplay(nullptr);
    EXPECT_EQ(screen->getParent(), nullptr);
    auto* replay = dynamic_cast<FightLayer*>(stage()->getChildByTag(15));
    ASSERT_NE(replay, nullptr);
    EXPECT_NE(replay, first);
    EXPECT_EQ(replay->getZOrder(), 3);
    EXPECT_EQ(replay->getFightDataCenter()->getData(), record);
    // The callback objects may differ, so the target they call is compared.
    EXPECT_EQ(replay->getFinishCallback()->getTargetCallback(), recorder.get());
    // A replay is not an ending: the callback hears nothing until the player leaves for good.
    EXPECT_TRUE(recorder->values().empty());
    // The result sound unloaded; the replay's own battle music, no default music.
    EXPECT_EQ(sounds(effect("fight_win.mp3")), 1);
    EXPECT_EQ(sounds(musicCall(0)), 0);
    EXPECT_EQ(sounds(musicCall(3)), 1);
    // No talks: the start tip at once.
    EXPECT_EQ(replay->getChildByTag(Typewriter::kBubbleTag), nullptr);
    // The first showing set the record's stage to -1, so the same record brings no talks the
    // second time and the start tip (tag 253) comes at once.
    EXPECT_NE(replay->getChildByTag(253), nullptr);
    stepUntil([&] { return replay->getChildByTag(254) != nullptr; });
    EXPECT_EQ(replay->getChildByTag(Typewriter::kBubbleTag), nullptr);
    ASSERT_NE(replay->getChildByTag(254), nullptr);
}

// A replay unloads the sound of the result it replays: the defeat's after a lost battle.
TEST_F(SettlementTest, ReplayAfterADefeatUnloadsTheDefeatSound) {
    RefPtr<FinishRecorder> recorder(FinishRecorder::create());
    FightSettlementLayer* screen = read();
    ASSERT_NE(screen, nullptr);
    DT_BattleResult* record = tutorial();
    record->setWin(false);
    // No battle screen has shown this record yet, so the stage is cleared by hand to keep talks
    // out of the replay.
    record->setLevelId(-1);
    screen->setData(record);
    screen->setFinishCallback(recorder->callback());
    stage()->addChild(screen, 0, 15);
    audio->clear();
    screen->onReplay(nullptr);
    ASSERT_NE(dynamic_cast<FightLayer*>(stage()->getChildByTag(15)), nullptr);
    EXPECT_EQ(sounds(effect("fight_fail.mp3")), 1);
    EXPECT_EQ(sounds(effect("fight_win.mp3")), 0);
}

// ---- The hand-over

TEST_F(SettlementTest, TheSettlementTakesTheBattleScreensPlace) {
    for (const bool guide : {false, true}) {
        SCOPED_TRACE(guide);
        GameInfo::getInstance()->setGuideMode(guide);
        // An overlay left from earlier would pass for one shown by this hand-over, so each pass
        // starts without one.
        NewPlayerGuideManager::getInstance()->removeGuidePanel();
        RefPtr<FinishRecorder> recorder(FinishRecorder::create());
        FightLayer* layer = show(tutorial(), recorder.get());
        // The battle screen leaves the stage on the tap, but its parent, callback and round label
        // are read afterwards.
        RefPtr<FightLayer> held(layer);
        stepUntil([&] { return layer->getChildByTag(254) != nullptr; });
        // Cleared right before the tap, so calls 0 and 1 below are the first two the tap causes.
        audio->clear();
        layer->ccTouchBegan(nullptr, nullptr);
        EXPECT_EQ(layer->getParent(), nullptr);
        // The callback moves to the settlement and the battle screen drops it, so one battle
        // cannot be reported by both screens.
        EXPECT_EQ(layer->getFinishCallback(), nullptr);
        auto* screen = dynamic_cast<FightSettlementLayer*>(stage()->getChildByTag(15));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getZOrder(), 3);
        EXPECT_EQ(screen->getFinishCallback()->getTargetCallback(), recorder.get());
        EXPECT_EQ(screen->getShownRows(), 2);
        EXPECT_EQ(screen->getLitStars(), 3);
        // Effects stopped first; the result sound starts before the screen enters.
        ASSERT_GE(audio->calls().size(), 2u);
        EXPECT_EQ(audio->calls()[0], "stopAllEffects()");
        EXPECT_EQ(audio->calls()[1], "playEffect(music/music_temporary/fight/fight_win.mp3,once)");
        // In tutorial mode the overlay is shown again over the settlement, blocking touches.
        NewPlayerGuidePanel* overlay = NewPlayerGuideManager::getInstance()->getGuidePanel();
        EXPECT_EQ(overlay != nullptr, guide);
        if (overlay != nullptr) {
            // The overlay hangs on the running scene itself and not on the stage, so replacing the
            // screen under tag 15 does not take it away.
            EXPECT_EQ(engine::CCDirector::sharedDirector()->getRunningScene()->getChildByTag(NewPlayerGuidePanel::kTag),
                      overlay);
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_TRUE(overlay->isTouchEnabled());
        }
        NewPlayerGuideManager::getInstance()->removeGuidePanel();
        // The battle screen's observers are gone with it.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_Fight_RefreshRoundCount",
                                                                                   engine::CCInteger::create(7));
        // The notice carries 7, and the label would change if the held screen still listened. It
        // stays at the text of round 1.
        EXPECT_EQ(std::string(static_cast<engine::CCLabelTTF*>(layer->getChildByTag(250))->getString()), "1/20");
        // Frees tag 15 for the next pass.
        screen->removeFromParent();
    }
}

TEST_F(SettlementTest, ADamagedSceneFileKeepsTheResultTip) {
    // Replaces the good file with text that cannot be read as a scene, before the battle asks for
    // it.
    put("ccb/FightSettlement/FightSettlementLayer.ccbi", "not a scene file");
    FightLayer* layer = show(tutorial());
    stepUntil([&] { return layer->getChildByTag(254) != nullptr; });
    enginetest::LogCapture log;
    layer->ccTouchBegan(nullptr, nullptr);
    // A failed read leaves the battle screen in its place with the result tip still up, and says
    // so in one log line.
    EXPECT_EQ(stage()->getChildByTag(15), layer);
    EXPECT_NE(layer->getChildByTag(254), nullptr);
    EXPECT_EQ(log.count("battle: the settlement screen could not be read"), 1u);
}

// ---- Talks

// The talk bubble on the screen (null when none) and the point it stands on for `cell` and
// `side` (as showTypewriterSpeak places it).
Typewriter* settleBubble(FightLayer* layer) { return dynamic_cast<Typewriter*>(layer->getChildByTag(Typewriter::kBubbleTag)); }

// Places a second bubble with the same text and side and takes its offset, leaving the bubble on
// the screen untouched. The cell's origin goes through world space because cell and layer have
// different parents. Side -1 is the attackers' and 1 the defenders'.
engine::CCPoint settleBubblePoint(FightLayer* layer, CCNode* cell, int side, const std::string& text) {
    RefPtr<Typewriter> probe(Typewriter::create());
    probe->setText(text.c_str());
    probe->ignoreAnchorPointForPosition(false);
    const engine::CCPoint offset = probe->setSpeakerSide(side);
    const engine::CCPoint origin = layer->convertToNodeSpace(cell->convertToWorldSpace(engine::CCPoint(0, 0)));
    return engine::CCPoint(origin.x + offset.x, origin.y + offset.y);
}

// Stage 50001: "来者何人" (before, the attacker's side) and "后会有期" (after, the defender's).
TEST_F(SettlementTest, AStageBattleSpeaksBeforeTheStartTipAndAfterAVictory) {
    DT_BattleResult* record = tutorial();
    record->setBattleType(0);
    record->setLevelId(50001);
    FightLayer* layer = show(record);
    // Showing the battle takes the stage off the record. That is what keeps a replay of the same
    // record from speaking again.
    EXPECT_EQ(record->getLevelId(), -1);
    Typewriter* bubble = settleBubble(layer);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getText(), "来者何人");
    // The start tip waits until the last talk before the fight is closed.
    EXPECT_EQ(layer->getChildByTag(253), nullptr);
    const engine::CCPoint at = settleBubblePoint(layer, layer->cellOf(kSettlePlayer, kSettlePlayer), -1, "来者何人");
    EXPECT_FLOAT_EQ(bubble->getPositionX(), at.x);
    EXPECT_FLOAT_EQ(bubble->getPositionY(), at.y);
    bubble->onTap();
    bubble->onTap();
    EXPECT_EQ(settleBubble(layer), nullptr);
    ASSERT_NE(layer->getChildByTag(253), nullptr);

    // Also ends at the result tip, so a missing talk fails the assertion below instead of running
    // to the limit.
    stepUntil([&] { return settleBubble(layer) != nullptr || layer->getChildByTag(254) != nullptr; });
    bubble = settleBubble(layer);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getText(), "后会有期");
    // The result tip waits for the talk, just as the start tip did.
    EXPECT_EQ(layer->getChildByTag(254), nullptr);
    const engine::CCPoint after = settleBubblePoint(layer, layer->cellOf(-1, 1), 1, "后会有期");
    EXPECT_FLOAT_EQ(bubble->getPositionX(), after.x);
    // Three seconds after its text is complete the bubble closes by itself; the result follows.
    stepUntil([&] { return layer->getChildByTag(254) != nullptr; }, 300);
    EXPECT_EQ(settleBubble(layer), nullptr);
    EXPECT_NE(layer->getChildByTag(254), nullptr);
}

TEST_F(SettlementTest, ALostStageBattleSpeaksNothingAfterTheFight) {
    DT_BattleResult* record = tutorial();
    record->setLevelId(50001);
    record->setWin(false);
    FightLayer* layer = show(record);
    ASSERT_NE(settleBubble(layer), nullptr);
    // The bubble is fetched again for the second tap, so the first tap must leave it standing.
    settleBubble(layer)->onTap();
    settleBubble(layer)->onTap();
    // Stops at whichever comes first; after a defeat that must be the result tip, with no bubble
    // before it.
    stepUntil([&] { return settleBubble(layer) != nullptr || layer->getChildByTag(254) != nullptr; });
    EXPECT_EQ(settleBubble(layer), nullptr);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
    EXPECT_EQ(static_cast<FightTip*>(layer->getChildByTag(254))->getType(), 3);
}

// Rows the screen cannot speak are skipped, one line each, and the next row is spoken.
TEST_F(SettlementTest, RowsWithoutASideASpeakerOrTheirPhaseAreSkipped) {
    constexpr int kStage = 59001;
    // In `after`, \"1\" marks a talk before the fight and \"2\" one after it. In `side`, \"0\" is
    // the attackers, \"1\" the defenders, and \"2\" names neither.
    struct Line {
        const char* after;
        const char* side;
        const char* text;
    };
    // Rows 1 and 2 are skipped for their side and their missing speaker, and 甲 is spoken. Row 4
    // belongs after the fight, so the first phase ends there. After the victory 乙 is spoken, row 5
    // is skipped because it belongs before the fight, and 丁 follows.
    const Line lines[] = {{"1", "2", "bad side"}, {"1", "1", "no defender"}, {"1", "0", "甲"},
                          {"2", "0", "乙"},       {"1", "0", "丙"},          {"2", "0", "丁"}};
    engine::CCArray* rows = engine::CCArray::create();
    int sequence = 0;
    for (const Line& line : lines) {
        Talk* talk = new Talk();
        // The array keeps its own reference, so the one from new is handed to the pool.
        talk->autorelease();
        talk->levelId = std::to_string(kStage);
        // Numbered from 1; the log lines below name a talk by this number.
        talk->sequenceNum = std::to_string(++sequence);
        talk->qianhou = line.after;
        talk->speakerSide = line.side;
        talk->talkAbout = line.text;
        rows->addObject(talk);
    }
    engine::CCDictionary* talks = TaskManager::getInstance()->getTalkDic();
    ASSERT_NE(talks, nullptr);
    // The talk table is shared through the task manager, so this stage must be taken out again
    // before the case ends.
    talks->setObject(rows, static_cast<intptr_t>(kStage));

    // The attackers alone: the defender's side has nobody to speak.
    DT_BattleResult* record = battleOf({}, {actorOf(1, 10200, 9), actorOf(2, 10200, 9)}, {});
    record->setWin(true);
    record->setLevelId(kStage);
    enginetest::LogCapture log;
    FightLayer* layer = show(record);
    std::vector<std::string> spoken;
    stepUntil([&] {
        if (Typewriter* bubble = settleBubble(layer)) {
            // The text is read before the taps, because the second one closes the bubble.
            spoken.push_back(bubble->getText());
            bubble->onTap();
            bubble->onTap();
            // The first line was the last before the fight.
            if (spoken.size() == 1) spoken.push_back(layer->getChildByTag(253) != nullptr ? "(start tip)" : "(none)");
        }
        return layer->getChildByTag(254) != nullptr;
    });
    // Removed before the checks, so an assertion that ends the case early cannot leave the stage
    // in the table.
    talks->removeObjectForKey(static_cast<intptr_t>(kStage));
    // The entry in brackets is not a talk: it records that the start tip stood there as soon as 甲
    // was closed, so 乙 was not drawn into the talks before the fight.
    EXPECT_EQ(spoken, (std::vector<std::string>{"甲", "(start tip)", "乙", "丁"}));
    EXPECT_EQ(log.count("battle: talk 1 of stage 59001 names no side, skipped"), 1u);
    EXPECT_EQ(log.count("battle: talk 2 of stage 59001 has no speaker on side 1, skipped"), 1u);
    EXPECT_EQ(log.count("battle: talk 5 of stage 59001 is not after the fight, skipped"), 1u);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
}

}  // namespace
