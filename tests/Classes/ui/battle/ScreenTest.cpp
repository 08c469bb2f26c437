/*
 * Runs the whole battle screen frame by frame and checks what a player would see and hear: hit
 * points, the round label, tips, music, toasts and the settlement. A record goes in through
 * setBattleData before the layer joins the stage; stepping frames then plays it. Stage
 * notifications are either recorded on the way or posted by hand to test a single reaction. Parts
 * of the screen are found by tag: 250 is the round label, 253 the start tip and 254 the result
 * tip. Tests that use the screen after its removal hold it in a RefPtr, since its parent may have
 * had the last reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/FightTip.h"
#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/action/FightActionHurt.h"
#include "Classes/ui/battle/action/FightActionPhysical.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/battle/data/FightDataCenter.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "tests/support/battle/BattleTestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using namespace battletest;
using engine::CCNode;
using engine::RefPtr;

// This is 4294967301, whose low 32 bits are just 5. An id cut to 32 bits anywhere on the way would
// no longer find the player's cell.
const int64_t kPlayer = (int64_t{1} << 32) + 5;

class ScreenTest : public BattleFixture {
protected:
    // The frames and settlement files are put in place before a test can create a layer that needs
    // them.
    void SetUp() override {
        BattleFixture::SetUp();
        addScreenFrames();
        addSettlementFiles();
    }
    // The settlement screens under the stage.
    int settlements() {
        int count = 0;
        // The array may be null when the stage has no children; that counts as zero settlements.
        // The cast counts by type, so other nodes on the stage do not matter.
        engine::CCArray* children = stage()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            count += dynamic_cast<FightSettlementLayer*>(children->objectAtIndex(i)) != nullptr;
        }
        return count;
    }
    static DT_BattleResult* tutorial() {
        return DT_BattleResult::fromProto(q7tutorial::firstBattle({kPlayer, 10901, "p"}, {1000, 10200, "c"}, "e"));
    }
    // The record is set before the layer is added, so the screen has its data when it enters the
    // stage. The stage owns the layer from then on; the returned pointer is good as long as it
    // stays there.
    FightLayer* show(DT_BattleResult* record) {
        FightLayer* layer = FightLayer::create();
        layer->setBattleData(record);
        stage()->addChild(layer, 0, 15);
        return layer;
    }
    // Steps 1/30 s frames until the result tip shows (at most `limit`); the frames stepped.
    int playToResult(FightLayer* layer, int limit = 3000) {
        int n = 0;
        // 3000 frames are 100 seconds of battle. Reaching the limit is not reported here, so
        // callers must check for tag 254 themselves; a tip that already shows gives 0 frames.
        while (layer->getChildByTag(254) == nullptr && n < limit) {
            running->step(1.0 / 30);
            ++n;
        }
        return n;
    }
    // The cast is unchecked, so the layer must have its round label under tag 250. The text reads
    // as round reached over maximum, such as "1/20".
    static std::string roundText(FightLayer* layer) {
        return static_cast<engine::CCLabelTTF*>(layer->getChildByTag(250))->getString();
    }
    // Counts the recorded audio calls that contain the name, over the whole record since the last
    // clear; a test that reuses the recorder has to clear it first.
    int soundsContaining(const std::string& name) const {
        int count = 0;
        for (const std::string& call : audio->calls()) count += call.find(name) != std::string::npos;
        return count;
    }
};

// The stages recorded by the tests that follow a whole battle. The buff stage is included, so an
// empty stretch in the trace means that no action ran.
std::vector<std::string> kTrace = {battle::kBattleStart, battle::kMifaAction, battle::kPrepareAction,
                                   battle::kAttackAction, battle::kHurtAction, battle::kRefreshRoundCount,
                                   battle::kFinish};

TEST_F(ScreenTest, TheTutorialBattlePlaysToItsVictory) {
    modeltest::NotificationRecorder trace(kTrace);
    gametest::AnalyticsRecorder analytics;
    FightLayer* layer = show(tutorial());
    // Before the first frame the label stands at round 0 and the start tip is up; both change as
    // the battle plays.
    EXPECT_EQ(roundText(layer), "0/20");
    ASSERT_NE(layer->getChildByTag(253), nullptr);
    const int frames = playToResult(layer);
    ASSERT_NE(layer->getChildByTag(254), nullptr) << frames;
    EXPECT_EQ(layer->getChildByTag(253), nullptr);
    EXPECT_EQ(static_cast<FightTip*>(layer->getChildByTag(254))->getType(), 2);

    // Fighters found by their full ids, the player's beyond 2^31.
    FightCell* player = layer->cellOf(kPlayer, kPlayer);
    FightCell* companion = layer->cellOf(kPlayer, 1000);
    FightCell* first = layer->cellOf(-1, 1);
    FightCell* second = layer->cellOf(-1, 2);
    ASSERT_TRUE(player && companion && first && second);
    EXPECT_EQ(player->getHp(), 180);
    EXPECT_EQ(companion->getHp(), 20);
    EXPECT_EQ(first->getHp(), 0);
    EXPECT_EQ(second->getHp(), 0);
    EXPECT_TRUE(first->isGrey());
    EXPECT_TRUE(second->isGrey());
    EXPECT_FALSE(player->isGrey());
    EXPECT_EQ(roundText(layer), "1/20");

    std::vector<std::string> names;
    for (const auto& entry : trace.entries()) names.push_back(entry.name);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), battle::kBattleStart);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kBattleStart)), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kHurtAction)), 6);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kPrepareAction)), 6);
    // The round count is posted once the round's turns are over, so it comes last before the
    // finish.
    EXPECT_EQ(names[names.size() - 2], battle::kRefreshRoundCount);
    EXPECT_EQ(names.back(), battle::kFinish);

    // Five ordinary beats and one other attack sound add up to the six preparations counted above.
    EXPECT_EQ(soundsContaining("normal_beat.mp3"), 5);
    EXPECT_EQ(soundsContaining("lei_2.mp3"), 1);
    int won = 0;
    for (const std::string& call : analytics.texts()) won += call.find("onBattleWon") != std::string::npos;
    EXPECT_EQ(won, 1);
    // The screen stands at home after all its shakes.
    running->run(1.0, 1.0 / 30);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
}

TEST_F(ScreenTest, ALostBattleShowsTheDefeatTipAndReportsALoss) {
    gametest::AnalyticsRecorder analytics;
    // The record has no rounds and both fighters keep their 100 hit points, so the outcome can
    // come from the win flag alone. Tip type 3 is the defeat, where the tutorial's victory gives
    // type 2.
    DT_BattleResult* record = battleOf({}, {actorOf(1, 10200, 100)}, {actorOf(2, 10200, 100)});
    record->setWin(false);
    FightLayer* layer = show(record);
    playToResult(layer);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
    EXPECT_EQ(static_cast<FightTip*>(layer->getChildByTag(254))->getType(), 3);
    int won = 0;
    int lost = 0;
    for (const std::string& call : analytics.texts()) {
        won += call.find("onBattleWon") != std::string::npos;
        lost += call.find("onBattleLost") != std::string::npos;
    }
    // Both reports are counted, so a battle reported as won and lost at once would fail too.
    EXPECT_EQ(won, 0);
    EXPECT_EQ(lost, 1);
}

// The acting side is drawn above the other while it acts: a defender's preparation raises the
// defender's side node and lowers the attacker's, and the attacker's next one the opposite.
TEST_F(ScreenTest, ThePreparingSideIsRaisedAboveTheOther) {
    // The battle has no turns of its own, so the preparations posted by hand below are what
    // changes the order of the sides.
    FightLayer* layer = show(battleOf({}, {actorOf(1, 10200, 100)}, {actorOf(2, 10200, 100)}));
    struct Row {
        int64_t leader, actor, target, targetLeader;
        int attackerZ, defenderZ;
    };
    // In the first row defender 2 strikes attacker 1, which expects 0 for the attacker's side and
    // 1 for the defender's. The second row swaps the roles and must undo that, so the order of the
    // rows matters.
    for (const Row& row : {Row{-1, 2, 1, 100, 0, 1}, Row{100, 1, 2, -1, 1, 0}}) {
        SCOPED_TRACE(row.leader);
        RefPtr<FightActionPhysical> action(FightActionPhysical::create());
        DT_UIBattleOPT* opt = DT_UIBattleOPT::create();
        opt->setData(actionOf(row.leader, row.actor, 1, 0, {actionOf(row.targetLeader, row.target, 3, 5)}));
        action->setOpt(opt);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(battle::kPrepareAction, action.get());
        EXPECT_EQ(layer->getAttackerSide()->getZOrder(), row.attackerZ);
        EXPECT_EQ(layer->getDefenderSide()->getZOrder(), row.defenderZ);
        // Two seconds let the first preparation play out before the next one is posted.
        running->run(2.0, 1.0 / 30);
    }
}

// The skip button is served before the screen (its menu at the screen's priority minus 10),
// and is switched off while the start tip shows: there a press does nothing.
TEST_F(ScreenTest, TheSkipButtonAnswersThroughTheDispatcherOnceTheStartTipHasGone) {
    gametest::BoxRecorder boxes;
    DT_BattleResult* record = battleOf({}, {actorOf(1, 10200, 100)}, {actorOf(2, 10200, 100)});
    record->setSkipType(1);
    FightLayer* layer = show(record);
    running->step(1.0 / 30);
    ASSERT_NE(layer->getChildByTag(253), nullptr) << "the start tip";
    auto* item = static_cast<CCNode*>(layer->getSkipMenu()->getChildren()->objectAtIndex(0));
    const engine::CCSize size = item->getContentSize();
    // The button's centre is given in its own coordinates and turned into world ones, so the press
    // lands on it wherever the layout puts it.
    const engine::CCPoint at = item->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    controlstest::TouchDriver touches;
    const auto press = [&] {
        touches.began(at.x, at.y);
        touches.ended(at.x, at.y);
    };
    press();
    EXPECT_TRUE(boxes.toasts().empty()) << "the skip menu is off during the start tip";
    // Posted by hand to end the start tip at a known moment; the screen removes the tip and
    // switches the skip menu on within this call.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(battle::kBattleStart);
    EXPECT_EQ(layer->getChildByTag(253), nullptr);
    press();
    // The tip for a battle that cannot be skipped (type 1).
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{LangMgr::getInstance()->getText(453)});
}

TEST_F(ScreenTest, CellsAreLaidOutInColumnsOfFourPerSide) {
    // The counts lie on both sides of the limits: 4 fills a column, 5 opens the second, 8 fills
    // the side and 9 is one too many.
    for (int count : {1, 4, 5, 8, 9}) {
        SCOPED_TRACE(count);
        std::vector<DT_BattleActor*> attackers, defenders;
        for (int i = 0; i < count; ++i) {
            attackers.push_back(actorOf(10 + i, 10200, 100));
            defenders.push_back(actorOf(20 + i, 10200, 100));
        }
        FightLayer* layer = show(battleOf({}, attackers, defenders));
        const unsigned shown = static_cast<unsigned>(std::min(count, 8));
        for (unsigned i = 0; i < shown; ++i) {
            // Index 5 gives column 1 and row 1. The attacker then stands at x = 75 - 150 = -75 and
            // y = 400 - 192 - 50 = 158, and the defender at x = 75, its mirror image.
            const int c = static_cast<int>(i) / 4;
            const int r = static_cast<int>(i) % 4;
            FightCell* a = layer->cellOf(100, 10 + i);
            FightCell* d = layer->cellOf(-1, 20 + i);
            ASSERT_TRUE(a && d) << i;
            EXPECT_FLOAT_EQ(a->getPositionX(), 75 - 150 * c);
            EXPECT_FLOAT_EQ(d->getPositionX(), -75 + 150 * c);
            EXPECT_FLOAT_EQ(a->getPositionY(), 400 - 192 * r - 50 * c);
            EXPECT_FALSE(a->isMirrored());
            EXPECT_TRUE(d->isMirrored());
        }
        // Id 18 belongs to the ninth attacker. With nine fighters it must get no cell, and with
        // fewer it does not exist.
        EXPECT_EQ(layer->cellOf(100, 10 + 8), nullptr);
        layer->removeFromParent();
    }
}

TEST_F(ScreenTest, PowerMusicAndTheSkipButton) {
    struct Row {
        int battleType;
        int skipType;
        int music;
    };
    // Battle types 1 and 2 expect music 2, types 0 and 4 music 3. The skip types vary along with
    // them and must show up as the button's tag.
    for (const Row& row : std::vector<Row>{{1, 0, 2}, {2, 1, 2}, {0, 2, 3}, {4, 1, 3}}) {
        SCOPED_TRACE(row.battleType);
        // The audio record runs on across the rows, so it is cleared for the exact counts below.
        audio->clear();
        DT_BattleResult* record = battleOf({});
        record->setBattleType(row.battleType);
        record->setSkipType(row.skipType);
        record->getAttacker()->setBattlePower(2082);
        FightLayer* layer = show(record);
        EXPECT_EQ(soundsContaining("playBackgroundMusic"), 1);
        EXPECT_EQ(soundsContaining(musicCall(row.music)), 1) << row.music;
        // The battle power: the attacker's number, the defender's unknown.
        auto lastLabel = [](engine::CCNode* side) {
            return std::string(static_cast<engine::CCLabelTTF*>(side->getChildren()->lastObject())->getString());
        };
        EXPECT_EQ(lastLabel(layer->getAttackerSide()), "2082");
        EXPECT_EQ(lastLabel(layer->getDefenderSide()), "?????");
        // Orange on the bright battle ground, each figure wears a dark rim to read.
        for (engine::CCNode* side : {layer->getAttackerSide(), layer->getDefenderSide()}) {
            auto* power = static_cast<engine::CCLabelTTF*>(side->getChildren()->lastObject());
            const engine::ccColor3B ink = power->getColor();
            EXPECT_EQ(std::vector<int>({ink.r, ink.g, ink.b}), std::vector<int>({252, 173, 46}));
            EXPECT_TRUE(power->isStrokeEnabled());
            EXPECT_GE(power->getStrokeSize(), 2);
            const engine::ccColor3B rim = power->getStrokeColor();
            // The brightest channel of the rim must stay under 80, which leaves its exact shade
            // open while the ink above is fixed at (252, 173, 46).
            EXPECT_LT(std::max({rim.r, rim.g, rim.b}), 80) << "a rim darker than the ink and the ground";
        }
        auto* item = static_cast<engine::CCNode*>(layer->getSkipMenu()->getChildren()->objectAtIndex(0));
        EXPECT_EQ(item->getTag(), row.skipType);
        layer->removeFromParent();
    }
}

TEST_F(ScreenTest, SkipTypesShowTheirToastsAndTypeZeroUnlocksAfterFiveSeconds) {
    gametest::BoxRecorder boxes;
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        boxes.clear();
        DT_BattleResult* record = battleOf({});
        record->setSkipType(type);
        // Record and layer are held here because the layer has no parent yet while frames run, and
        // because skipping takes it off the stage before the last checks.
        RefPtr<DT_BattleResult> holdRecord(record);
        RefPtr<FightLayer> layer(FightLayer::create());
        layer->setBattleData(record);
        // Not yet added: the timer does not run.
        running->run(6.0, 0.5);
        stage()->addChild(layer.get());
        auto* item = static_cast<engine::CCNode*>(layer->getSkipMenu()->getChildren()->objectAtIndex(0));
        layer->onSkip(item);
        ASSERT_EQ(boxes.toasts().size(), 1u);
        EXPECT_EQ(boxes.toasts()[0], type == 0 ? "战斗开始5秒后才能跳过" : "本场战斗无法跳过");
        // 5.2 seconds pass the five-second mark with a little to spare. Type 0 then turns into tag
        // 2 and the next press skips; type 1 keeps its tag and shows a second toast.
        running->run(5.2, 0.1);
        EXPECT_EQ(item->getTag(), type == 0 ? 2 : 1);
        layer->onSkip(item);
        EXPECT_EQ(boxes.toasts().size(), type == 0 ? 1u : 2u);
        // Type 0 skips to the settlement, which takes the screen's place.
        EXPECT_EQ(settlements(), type == 0 ? 1 : 0);
        EXPECT_EQ(layer->getParent() == nullptr, type == 0);
        if (CCNode* settlement = stage()->getChildByTag(15)) settlement->removeFromParent();
        layer->removeFromParent();
    }
}

TEST_F(ScreenTest, OverlappingShakesLeaveTheScreenAtHome) {
    // With two frames between them the second hurt begins in the middle of the first shake; with
    // none both begin in the same frame. A shake that took its displaced start for home would
    // leave the screen off zero.
    for (int apart : {2, 0}) {
        SCOPED_TRACE(apart);
        FightLayer* layer = show(battleOf({}, {actorOf(1, 10200, 100)}, {actorOf(2, 10200, 100)}));
        for (int hurt = 0; hurt < 2; ++hurt) {
            RefPtr<FightActionHurt> action(FightActionHurt::create());
            DT_UIBattleOPT* opt = DT_UIBattleOPT::create();
            opt->setData(actionOf(-1, 2, 3, 10));
            action->setOpt(opt);
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(battle::kHurtAction, action.get());
            for (int i = 0; i < apart; ++i) running->step(1.0 / 30);
        }
        running->run(1.0, 1.0 / 30);
        EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
        EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
        // Both hits of 10 must count even when they overlap: 100 - 10 - 10 = 80.
        EXPECT_EQ(layer->cellOf(-1, 2)->getHp(), 80);
        layer->removeFromParent();
    }
}

TEST_F(ScreenTest, LeavingRemovesObserversAndEndsTheKeeper) {
    FightLayer* layer = show(tutorial());
    playToResult(layer);
    // The keeper has to exist at this point, otherwise its absence after the removal would prove
    // nothing.
    ASSERT_TRUE(FightResManager::hasInstance());
    // Keeps the removed layer alive, so that its label can still be read after the late
    // notification.
    RefPtr<FightLayer> hold(layer);
    layer->removeFromParent();
    EXPECT_FALSE(FightResManager::hasInstance());
    // Posting a stage now reaches nobody.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(battle::kRefreshRoundCount,
                                                                               engine::CCInteger::create(7));
    // An observer left behind would have turned the label to round 7.
    EXPECT_EQ(roundText(layer), "1/20");
}

// An effect still playing when the screen leaves lets go of the action it reports to (which
// may hold the cell the effect plays in).
TEST_F(ScreenTest, LeavingLetsItsEffectsGoOfTheirTargets) {
    FightLayer* layer = show(tutorial());
    running->step(1.0 / 30);
    RefPtr<engine::extension::CCArmature> effect(engine::extension::CCArmature::create());
    RefPtr<engine::CCObject> target(new engine::CCObject());
    target->release();
    // The effect now holds the target as its user object, which makes two references: this one and
    // the test's RefPtr.
    routeArmatureEvents(effect.get(), target.get(), nullptr);
    ASSERT_NE(layer->cellOf(-1, 2), nullptr);
    layer->cellOf(-1, 2)->addChild(effect.get());
    EXPECT_EQ(target->retainCount(), 2u);
    // The effect itself survives in its RefPtr, so the cleared user object comes from the screen's
    // leaving and not from the effect being destroyed.
    layer->removeFromParent();
    EXPECT_EQ(effect->getUserObject(), nullptr);
    EXPECT_EQ(target->retainCount(), 1u);
}

TEST_F(ScreenTest, ARecordOverTheLimitsIsLaidOutAndGoesStraightToItsResult) {
    std::vector<DT_BattleRoundResult*> rounds;
    // 101 rounds are one more than the replay limit of 100. Each holds a real attack with a hurt,
    // so a replay would show up in the trace.
    for (int r = 0; r < 101; ++r) rounds.push_back(roundOf({actionOf(100, 1, 1, 0, {actionOf(-1, 2, 3, 5)})}));
    modeltest::NotificationRecorder trace(kTrace);
    enginetest::LogCapture log;
    DT_BattleResult* record = battleOf(rounds, {actorOf(1, 10200, 100)}, {actorOf(2, 10200, 100)});
    record->setWin(true);
    FightLayer* layer = show(record);
    playToResult(layer);
    ASSERT_NE(layer->getChildByTag(254), nullptr);
    std::vector<std::string> names;
    for (const auto& entry : trace.entries()) names.push_back(entry.name);
    // The start and the finish are still posted, so listeners see a complete battle, but with no
    // buff, attack or round stage between them.
    EXPECT_EQ(names, (std::vector<std::string>{battle::kBattleStart, battle::kFinish}));
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("not replayed, rounds 101 over 100") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(roundText(layer), "0/20");
    // No stage ran, so no dispatcher was made: leaving still ends the keeper of the banners.
    layer->removeFromParent();
    EXPECT_FALSE(FightResManager::hasInstance());
}

TEST_F(ScreenTest, TouchesBeforeTheResultDoNothingAndOnItOpenTheSettlement) {
    FightLayer* layer = show(tutorial());
    // Opening the settlement takes the layer off the stage; this reference keeps it valid for the
    // third touch.
    RefPtr<FightLayer> hold(layer);
    // Called directly with a null touch and event. It returns true in each of the three states
    // tested here, so the screen claims the touch even when nothing comes of it.
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));
    EXPECT_EQ(settlements(), 0);
    EXPECT_EQ(layer->getParent(), stage());
    playToResult(layer);
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));
    EXPECT_EQ(settlements(), 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    // A second touch reaches a screen that has handed over: nothing more opens.
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));
    EXPECT_EQ(settlements(), 1);
}

}  // namespace

namespace {

// The recorded two-round battle, encoded from tools/battle-replay/two-rounds.txtpb at build time.
DT_BattleResult* twoRounds() {
    Q7::Protocol::BattleResult message;
    // The body is binary and may contain zero bytes, so its size is passed along with the data. A
    // body that does not parse gives null, which the caller has to check before showing it.
    const std::string bytes = enginetest::readFile(BATTLE_TWO_ROUNDS_BODY);
    if (q7proto::parse(bytes.data(), bytes.size(), &message) != q7proto::ParseResult::Ok) return nullptr;
    return DT_BattleResult::fromProto(message);
}

}  // namespace

TEST_F(ScreenTest, TheRecordedTwoRoundBattleRevivesItsUnyieldingFighterAndWins) {
    // Both effects are written into the bundle before the screen is shown, so they are there when
    // the battle asks for them.
    writeEffect(bundle.path(), "eft_zhandou_buqu", 9);
    writeEffect(bundle.path(), "eft_zhandou_mifaguang", 10);
    modeltest::NotificationRecorder trace(kTrace);
    DT_BattleResult* record = twoRounds();
    ASSERT_NE(record, nullptr);
    FightLayer* layer = show(record);
    const int frames = playToResult(layer);
    ASSERT_NE(layer->getChildByTag(254), nullptr) << frames;
    EXPECT_EQ(static_cast<FightTip*>(layer->getChildByTag(254))->getType(), 2);
    EXPECT_EQ(roundText(layer), "2/20");

    // 1003 fell in round 1 and came back with one hit point; 1002 took the stageless turn's hit.
    FightCell* revived = layer->cellOf(100, 1003);
    ASSERT_NE(revived, nullptr);
    // A single hit point and no grey go together: the revival has to restore the cell's look as
    // well as its number, while the three enemies below stay at 0 and grey.
    EXPECT_EQ(revived->getHp(), 1);
    EXPECT_FALSE(revived->isGrey());
    EXPECT_EQ(layer->cellOf(100, 1002)->getHp(), 550);
    for (int64_t enemy : {1, 2, 3}) {
        FightCell* cell = layer->cellOf(-1, enemy);
        ASSERT_NE(cell, nullptr) << enemy;
        EXPECT_EQ(cell->getHp(), 0) << enemy;
        EXPECT_TRUE(cell->isGrey()) << enemy;
    }
    std::vector<std::string> names;
    for (const auto& entry : trace.entries()) names.push_back(entry.name);
    // One count per round played, matching the "2/20" on the label.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kRefreshRoundCount)), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kHurtAction)), 8);
    // Two weapon turns and two attacks prepare; the stageless turn does not.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(battle::kPrepareAction)), 5);
    EXPECT_EQ(soundsContaining("lei_2.mp3"), 2);
}
