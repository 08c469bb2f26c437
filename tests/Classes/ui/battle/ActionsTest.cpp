/*
 * Plays the physical, hurt, secret art and magic actions on a small scene and checks where things
 * stand, when they vanish, and that a stage's completion callback runs once. The fixture builds a
 * screen with a left and a right side, places fighters in them and makes the option record that
 * carries the callback. A test sets the nodes and the option record first, starts a stage, then
 * steps time and reads the shared counters. The secret art fixture adds effect exports to that
 * scene, and the magic fixture builds on it with a preloaded weapon. Missing nodes, pictures or
 * effects must still lead to a completion, since the caller waits for it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/action/FightActionHurt.h"
#include "Classes/ui/battle/action/FightActionMagic.h"
#include "Classes/ui/battle/action/FightActionMifa.h"
#include "Classes/ui/battle/action/FightActionPhysical.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using engine::CCNode;
using engine::CCPoint;
using engine::RefPtr;
using engine::extension::CCArmature;

// The completion callback of a stage: how often it ran and the object it carried.
class Completion : public engine::CCObject {
public:
    void onDone(engine::CCObject* object) {
        ++calls;
        // Anything that is not a CCInteger, null included, gives -1, so a test can tell a
        // completion that names a target from one that does not.
        auto* value = dynamic_cast<engine::CCInteger*>(object);
        tag = value != nullptr ? value->getValue() : -1;
    }
    int calls = 0;
    int tag = -1;
};

class ActionsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        addBattleFrames();
        // The same pattern for both counters: new gives one count, the RefPtr a second, and
        // release leaves the RefPtr as sole owner. The option records' callbacks point at these
        // objects.
        done = new Completion();
        done->release();
        hurtReports = new Completion();
        hurtReports->release();
        left = CCNode::create();
        right = CCNode::create();
        // The right side is shifted by 300, so a cell placed at x 50 in it stands at x 350 on the
        // screen. The expected positions below build on this.
        right->setPosition(CCPoint(300, 0));
        screen = CCNode::create();
        screen->addChild(left);
        screen->addChild(right);
        stage()->addChild(screen);
    }
    void TearDown() override {
        // The fighters' records and the counters are let go before the base fixture is taken down.
        actors.clear();
        done = nullptr;
        hurtReports = nullptr;
        BattleFixture::TearDown();
    }
    // The position is in the side's own coordinates, and the side owns the cell: clearing the
    // side's children frees it unless a test holds a reference. The second argument of setData is
    // true for cells on the right.
    FightCell* cell(CCNode* side, int64_t id, CCPoint at, int hp = 100) {
        FightCell* made = FightCell::create();
        // The cells read their records, which the battle's record tree holds in the game.
        actors.emplace_back(actorOf(id, 10200, hp));
        made->setData(actors.back().get(), side == right);
        made->setPosition(at);
        side->addChild(made);
        return made;
    }
    // Tests make a new record for each stage they start, while the callback leads to the same
    // counter, so done->calls adds up across the stages of a test.
    DT_UIBattleOPT* opt(engine::CCObject* data, DT_BattleActionResult* parent = nullptr) {
        DT_UIBattleOPT* record = DT_UIBattleOPT::create();
        record->setCbk(engine::CCCallFuncO::create(done.get(), callfuncO_selector(Completion::onDone), nullptr));
        record->setData(data);
        record->setParentData(parent);
        return record;
    }
    static engine::CCArray* cells(std::vector<CCNode*> nodes) {
        engine::CCArray* array = engine::CCArray::create();
        for (CCNode* node : nodes) array->addObject(node);
        return array;
    }
    int soundsContaining(const std::string& name) const {
        int count = 0;
        // The comparison yields 0 or 1, so this counts the recorded audio calls that mention the
        // name. The record is not cleared between the rows of a test.
        for (const std::string& call : audio->calls()) count += call.find(name) != std::string::npos;
        return count;
    }
    // Steps until `until` holds (at most `limit` frames of 1/60 s); the frames stepped.
    int stepUntil(const std::function<bool()>& until, int limit = 600) {
        int n = 0;
        // The condition is tested before the first step, so 0 means it already held. On a timeout
        // the limit is returned without a failure; callers have to check the outcome themselves.
        while (!until() && n < limit) {
            running->step(1.0 / 60);
            ++n;
        }
        return n;
    }

    RefPtr<Completion> done;
    RefPtr<Completion> hurtReports;
    std::vector<RefPtr<DT_BattleActor>> actors;
    CCNode* screen = nullptr;
    CCNode* left = nullptr;
    CCNode* right = nullptr;
};

// ---- physical attack

struct PhysicalRow {
    const char* what;
    CCPoint attacker;        // in the left side
    CCPoint defender;        // in the right side (which stands at x 300)
    CCPoint step;            // wind-up offset
    CCPoint windUp;          // the wind-up sprite's drift
    // Where the dash ends, in the left side's coordinates, since the attacker stays a child of
    // that side.
    CCPoint strike;
};

TEST_F(ActionsTest, PhysicalAttackWindsUpStrikesShortOfTheTargetAndFliesHome) {
    // The height on the straight line to the target where the dash stops. The wind-up moves the
    // attacker from (100, 100) to (105, 105), and the defender stands at (350, 100). Stopping 60
    // short in x means x 290, which is 185 of the 245 units across, so y is 105 - 3.78, about
    // 101.22.
    const float y = 105 + 185.0f * (100 - 105) / 245;
    // Rows with a defender at the same height or the same x guard the edge cases of that line. In
    // "closer than 60" the attacker winds up to x 105 and the defender stands at x 130, so the
    // strike point 130 - 60 = 70 lies behind the attacker. In "same x" the gap is kept in height
    // instead: 300 - 60 = 240.
    const std::vector<PhysicalRow> rows = {
        {"defender right", {100, 100}, {50, 100}, {5, 5}, {-10, -10}, {290, y}},
        {"defender left", {500, 100}, {-50, 100}, {-5, 5}, {10, -10}, {310, 105 - 195.0f * (100 - 105) / -255}},
        {"same height", {100, 100}, {50, 105}, {5, 5}, {-10, -10}, {290, 105}},
        {"closer than 60", {100, 100}, {-170, 105}, {5, 5}, {-10, -10}, {70, 105}},
        // After the wind-up the attacker stands at x 95, where the defender is.
        {"same x", {100, 100}, {-205, 300}, {-5, 5}, {10, -10}, {95, 240}},
    };
    for (const PhysicalRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from empty sides and a zero count, so cells and completions of the row
        // before cannot be mistaken for its own.
        left->removeAllChildren();
        right->removeAllChildren();
        done->calls = 0;
        FightCell* attacker = cell(left, 1, row.attacker);
        FightCell* defender = cell(right, 2, row.defender);
        RefPtr<FightActionPhysical> action(FightActionPhysical::create());
        action->setActNode(attacker);
        action->setTargetNodes(cells({defender}));
        action->setOpt(opt(actionOf(100, 1, 1, 0)));
        action->prepareAction();
        // The wind-up sprite is there as soon as the call returns, before any time has passed.
        ASSERT_NE(attacker->getChildByTag(FightActionPhysical::kWindUpTag), nullptr);
        running->step(0);
        // The wind-up lasts no longer than 0.2 s and completes by itself; the attacker then stays
        // displaced and enlarged until the attack stage takes over.
        running->run(0.2, 1.0 / 60);
        EXPECT_EQ(done->calls, 1);
        const CCPoint wound = attacker->getPosition();
        EXPECT_NEAR(wound.x, row.attacker.x + row.step.x, 0.01);
        EXPECT_NEAR(wound.y, row.attacker.y + row.step.y, 0.01);
        EXPECT_NEAR(attacker->getScale(), 1.2f, 0.001);
        CCNode* windUp = attacker->getChildByTag(FightActionPhysical::kWindUpTag);
        ASSERT_NE(windUp, nullptr);
        EXPECT_NEAR(windUp->getPositionX(), row.windUp.x, 0.01);
        EXPECT_NEAR(windUp->getPositionY(), row.windUp.y, 0.01);
        // The content node must remain on the cell while the wind-up sprite is shown, as the
        // cell's hit points are still read through it afterwards.
        EXPECT_EQ(attacker->getContentNode()->getParent(), attacker);

        // The second stage gets its own option record on the same action, which keeps the attacker
        // and the target set before the wind-up.
        action->setOpt(opt(actionOf(100, 1, 1, 0)));
        action->attackAction();
        running->step(0);
        // The completion runs at the moment of impact, where the dash ends.
        const int steps = stepUntil([&] { return done->calls == 2; }, 200);
        // About six frames of 1/60 s; the tolerance admits five to seven.
        EXPECT_NEAR(steps / 60.0, 0.1, 0.02);
        EXPECT_EQ(done->calls, 2);
        // The completion carries the id of the defender, which was made with id 2, and not that of
        // the attacker.
        EXPECT_EQ(done->tag, 2);
        EXPECT_NEAR(attacker->getPositionX(), row.strike.x, 0.5);
        EXPECT_NEAR(attacker->getPositionY(), row.strike.y, 0.5);
        // The way back leads to the place held before the wind-up, not to the wound-up one, and
        // also undoes the scale and the wind-up sprite.
        running->run(0.45, 1.0 / 60);
        EXPECT_NEAR(attacker->getPositionX(), row.attacker.x, 0.01);
        EXPECT_NEAR(attacker->getPositionY(), row.attacker.y, 0.01);
        EXPECT_FLOAT_EQ(attacker->getScale(), 1.0f);
        EXPECT_EQ(attacker->getChildByTag(FightActionPhysical::kWindUpTag), nullptr);
        // The content node stayed on the cell and reads the hit points.
        EXPECT_EQ(attacker->getContentNode()->getParent(), attacker);
        attacker->reduceHp(10);
        EXPECT_EQ(attacker->getHp(), 90);
        // Flying home adds no completion: one for the wind-up and one for the impact is the total.
        EXPECT_EQ(done->calls, 2);
    }
    // The audio record runs over the whole test, so one hit sound per row is expected: five.
    EXPECT_EQ(soundsContaining("normal_beat.mp3"), static_cast<int>(rows.size()));
}

// A missing target or attacker must not stall the battle. With an attacker but no targets both
// stages still run and end at the starting place.
TEST_F(ActionsTest, PhysicalAttackWithoutTargetOrAttackerStillCompletes) {
    FightCell* attacker = cell(left, 1, {100, 100});
    RefPtr<FightActionPhysical> action(FightActionPhysical::create());
    action->setActNode(attacker);
    action->setOpt(opt(actionOf(100, 1, 1, 0)));
    action->prepareAction();
    running->run(0.3, 1.0 / 60);
    EXPECT_EQ(done->calls, 1);
    action->setOpt(opt(actionOf(100, 1, 1, 0)));
    action->attackAction();
    running->run(0.7, 1.0 / 60);
    EXPECT_EQ(done->calls, 2);
    EXPECT_NEAR(attacker->getPositionX(), 100, 0.01);

    RefPtr<FightActionPhysical> orphan(FightActionPhysical::create());
    orphan->setOpt(opt(actionOf(100, 9, 1, 0)));
    // With no attacker there is nothing to play, so the completion comes within the call itself:
    // no step follows before the check.
    orphan->prepareAction();
    EXPECT_EQ(done->calls, 3);
}

// Starts the return straight after the wind-up, with no attack in between. One completion belongs
// to the wind-up; the second falls between 0.55 and 0.65 s after the return begins.
TEST_F(ActionsTest, MoveBackPostedByHandReturnsHomeAndCompletesWithTheTargetsTag) {
    FightCell* attacker = cell(left, 1, {100, 100});
    FightCell* defender = cell(right, 7, {50, 100});
    RefPtr<FightActionPhysical> action(FightActionPhysical::create());
    action->setActNode(attacker);
    action->setTargetNodes(cells({defender}));
    action->setOpt(opt(actionOf(100, 1, 1, 0)));
    action->prepareAction();
    running->run(0.2, 1.0 / 60);
    action->setOpt(opt(actionOf(100, 1, 1, 0)));
    action->moveBackAction();
    running->run(0.55, 1.0 / 60);
    EXPECT_EQ(done->calls, 1);
    running->run(0.1, 1.0 / 60);
    EXPECT_EQ(done->calls, 2);
    EXPECT_EQ(done->tag, 7);
    EXPECT_NEAR(attacker->getPositionX(), 100, 0.01);
}

// ---- hurt

TEST_F(ActionsTest, HurtShowsTheNumberOnTheAttacksBackgroundAndCompletesAfterSixTenths) {
    const char* files[4] = {"eft_zhandou_huogong.png", "eft_zhandou_dugong.png", "eft_zhandou_leigong.png",
                            "eft_zhandou_pugong.png"};
    // The four backgrounds get widths of 40, 50, 60 and 70, so the width of the number's sprite
    // tells which file was chosen.
    for (int i = 0; i < 4; ++i) putImage(std::string("image/battle/hurtBg/") + files[i], 40 + i * 10, 20);
    struct Row {
        const char* what;
        int parentKind;  // 0: no parent
        int64_t parentValue;
        int64_t value;
        int width;  // the background's: which file
        int amount;
    };
    // The background follows the parent action that caused the hurt. No parent gives the same
    // picture as a physical attack (70), and a weapon that is not in the table falls back to the
    // fire picture (40).
    const std::vector<Row> rows = {
        {"physical", 1, 20006, 200, 70, 200},
        {"poison weapon", 2, 20002, 30, 50, 30},
        {"fire weapon", 2, 20001, 30, 40, 30},
        {"thunder weapon", 2, 20059, 30, 60, 30},
        {"weapon not in the table", 2, 99999, 5, 40, 5},
        {"no parent", 0, 0, 5, 70, 5},
        {"negative", 0, 0, -40, 70, 0},
        {"beyond an int", 0, 0, int64_t{1} << 40, 70, INT_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        done->calls = 0;
        FightCell* hurt = cell(right, 2, {50, 80}, 300);
        RefPtr<FightActionHurt> action(FightActionHurt::create());
        action->setActNode(hurt);
        action->setHurtCbk(engine::CCCallFuncO::create(hurtReports.get(), callfuncO_selector(Completion::onDone), nullptr));
        // Kind 0 leaves the parent null, which is how the rows without a causing attack are made.
        RefPtr<DT_BattleActionResult> parent(row.parentKind != 0 ? actionOf(100, 1, row.parentKind, row.parentValue) : nullptr);
        action->setOpt(opt(actionOf(-1, 2, 3, row.value), parent.get()));
        // The count taken here is also the index at which the new number is found. It has the
        // highest z on the screen, so it comes last among the children.
        const unsigned before = screen->getChildrenCount();
        action->hurtAction();
        ASSERT_EQ(screen->getChildrenCount(), before + 1);
        auto* number = static_cast<engine::CCSprite*>(screen->getChildren()->objectAtIndex(before));
        EXPECT_EQ(number->getZOrder(), 9);
        EXPECT_FLOAT_EQ(number->getContentSize().width, row.width);
        // The number is a child of the screen and not of the side, so its x is 50 + 300 = 350.
        EXPECT_FLOAT_EQ(number->getPositionX(), 350);
        EXPECT_FLOAT_EQ(number->getPositionY(), 80);
        // Together the two runs put the completion after 0.55 s and no later than 0.65 s.
        running->run(0.55, 1.0 / 60);
        EXPECT_EQ(done->calls, 0);
        running->run(0.1, 1.0 / 60);
        EXPECT_EQ(done->calls, 1);
        EXPECT_EQ(done->tag, 2);
        EXPECT_EQ(hurtReports->calls, 1);
        // This counter is shared by the rows and has to go back to zero before the next one.
        hurtReports->calls = 0;
        // The number may outlast the completion, but it must be off the screen by 0.95 s.
        running->run(0.3, 1.0 / 60);
        EXPECT_EQ(screen->getChildrenCount(), before);
        hurt->removeFromParent();
    }
}

// No background pictures are written here, so no number can be drawn. The report to the screen
// still comes within the call, and the completion still waits its time; without a hurt cell the
// completion comes at once.
TEST_F(ActionsTest, HurtReportsTheAmountToTheScreenAtOnceEvenWithoutABackground) {
    FightCell* hurt = cell(right, 2, {50, 80}, 300);
    RefPtr<FightActionHurt> action(FightActionHurt::create());
    action->setActNode(hurt);
    action->setHurtCbk(engine::CCCallFuncO::create(hurtReports.get(), callfuncO_selector(Completion::onDone), nullptr));
    action->setOpt(opt(actionOf(-1, 2, 3, 120)));
    action->hurtAction();
    EXPECT_EQ(hurtReports->calls, 1);
    EXPECT_EQ(screen->getChildrenCount(), 2u);  // only the two sides: no picture, no number
    running->run(0.7, 1.0 / 60);
    EXPECT_EQ(done->calls, 1);

    RefPtr<FightActionHurt> orphan(FightActionHurt::create());
    orphan->setOpt(opt(actionOf(-1, 9, 3, 120)));
    orphan->hurtAction();
    EXPECT_EQ(done->calls, 2);
}

// ---- secret arts

class MifaTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The exports differ in length, from 6 to 30 frames, so the tests can see which effect
        // ends a list. The files must be written before they are loaded.
        writeEffect(bundle.path(), "eft_zhandou_lianji", 6);
        writeEffect(bundle.path(), "eft_zhandou_buffjiagong", 12);
        writeEffect(bundle.path(), "eft_zhandou_buffjiafang", 18);
        writeEffect(bundle.path(), "eft_zhandou_buqu", 9);
        writeEffect(bundle.path(), "eft_zhandou_mifaguang", 30);
        for (const char* name : {"eft_zhandou_lianji", "eft_zhandou_buffjiagong", "eft_zhandou_buffjiafang",
                                 "eft_zhandou_buqu", "eft_zhandou_mifaguang"}) {
            FightResManager::getInstance()->loadEffect(name);
        }
    }
    int armaturesIn(CCNode* side) {
        int count = 0;
        // Looks at direct children only; a side without children may have a null array.
        auto* children = side->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            count += dynamic_cast<CCArmature*>(children->objectAtIndex(i)) != nullptr;
        }
        return count;
    }
};

// With nothing to wait for, the completion has to come from the call itself, as no later event
// would bring it.
TEST_F(MifaTest, EmptyListCompletesAtOnceShowingNothing) {
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setOpt(opt(engine::CCArray::create()));
    mifa->mifaAction();
    EXPECT_EQ(done->calls, 1);
    EXPECT_EQ(armaturesIn(left), 0);
}

TEST_F(MifaTest, ThreeEffectsStartTogetherAndCompleteOnceWithTheSlowest) {
    FightCell* a = cell(left, 1, {100, 100});
    FightCell* b = cell(left, 2, {100, 200});
    FightCell* c = cell(left, 3, {100, 300});
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(buffOf(100, 1, 80001));
    list->addObject(buffOf(100, 2, 80002));
    list->addObject(buffOf(100, 3, 80003));
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setTargetNodes(cells({a, b, c}));
    mifa->setOpt(opt(list));
    mifa->mifaAction();
    // Each fighter gets an effect and a glow, six armatures in all, but only the three effects are
    // waited for.
    EXPECT_EQ(armaturesIn(left), 6);
    EXPECT_EQ(mifa->getPending(), 3);
    // The two quicker effects end first; the list waits for the slowest (18 frames).
    const int first = stepUntil([&] { return mifa->getPending() < 3; });
    EXPECT_EQ(done->calls, 0);
    const int last = stepUntil([&] { return done->calls > 0; });
    EXPECT_GT(last, 0);
    EXPECT_GT(first, 0);
    EXPECT_EQ(done->calls, 1);
    // The glows (30 frames) end later and change nothing.
    stepUntil([&] { return armaturesIn(left) == 0; });
    EXPECT_EQ(armaturesIn(left), 0);
    EXPECT_EQ(done->calls, 1);
}

TEST_F(MifaTest, UnyieldingEffectRevivesItsFighterByActorId) {
    // The companion's id is 1000: far beyond what a tag offset could carry.
    FightCell* companion = cell(left, 1000, {100, 100});
    // More damage than the 100 hit points the cell starts with, so the fighter is down and grey
    // before the art is played.
    companion->reduceHp(500);
    ASSERT_TRUE(companion->isGrey());
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(buffOf(100, 1000, 80012));
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setTargetNodes(cells({companion}));
    mifa->setOpt(opt(list));
    mifa->mifaAction();
    stepUntil([&] { return done->calls > 0; });
    EXPECT_EQ(done->calls, 1);
    EXPECT_FALSE(companion->isGrey());
    // The fighter comes back with a single hit point, not with its former 100.
    EXPECT_EQ(companion->getHp(), 1);
}

TEST_F(MifaTest, EffectsWithoutCellOrExportAreCountedAtOnce) {
    FightCell* a = cell(left, 1, {100, 100});
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(buffOf(100, 42, 80001));  // no cell
    list->addObject(buffOf(100, 1, 80004));   // eft_zhandou_baoji: not loaded
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setTargetNodes(cells({a}));
    mifa->setOpt(opt(list));
    mifa->mifaAction();
    // An entry that cannot be shown counts as finished right away. If it stayed pending, the list
    // would wait for an event that no armature will send.
    EXPECT_EQ(done->calls, 1);
    EXPECT_EQ(armaturesIn(left), 0);
}

TEST_F(MifaTest, NonLoopingEffectEndsTheListAtTheDeadlineWithOneLine) {
    writeEffect(bundle.path(), "eft_zhandou_poji", 6, false);
    FightResManager::getInstance()->loadEffect("eft_zhandou_poji");
    FightCell* a = cell(left, 1, {100, 100});
    // The case's own secret art of number 5, whose export does not loop.
    rewrite("config/XSkill.csv", "80004,04,", "80005,05,");
    // The tables are read again after the edit; the next check makes sure that the art now leads
    // to the non-looping effect, without which the case would prove nothing.
    load();
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(buffOf(100, 1, 80005));
    ASSERT_EQ(FightResManager::getBuffEffect(buffOf(100, 1, 80005)), "eft_zhandou_poji");
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setTargetNodes(cells({a}));
    mifa->setOpt(opt(list));
    // The capture starts before the action so that the line written at the deadline is caught.
    enginetest::LogCapture log;
    mifa->mifaAction();
    // An effect that does not loop sends no loop event, so the deadline has to end the list: not
    // yet at 3.9 s, but by 4.2 s.
    running->run(3.9, 0.1);
    EXPECT_EQ(done->calls, 0);
    running->run(0.3, 0.1);
    EXPECT_EQ(done->calls, 1);
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("eft_zhandou_poji") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(MifaTest, AnEarlierListsEventNeverCountsTowardTheCurrentOne) {
    FightCell* a = cell(left, 1, {100, 100});
    RefPtr<FightActionMifa> mifa(FightActionMifa::create());
    mifa->setTargetNodes(cells({a}));
    engine::CCArray* first = engine::CCArray::create();
    first->addObject(buffOf(100, 1, 80003));
    mifa->setOpt(opt(first));
    mifa->mifaAction();
    // The reference keeps the first list's effect alive after it has left the stage, so that its
    // event can be sent again later. It is picked out by tag 100.
    RefPtr<CCArmature> early;
    for (unsigned i = 0; i < left->getChildrenCount(); ++i) {
        auto* armature = dynamic_cast<CCArmature*>(left->getChildren()->objectAtIndex(i));
        if (armature != nullptr && armature->getTag() == 100) early = armature;
    }
    ASSERT_NE(early.get(), nullptr);
    // The first list is cut short (its deadline), and a second one starts on the same fighter.
    running->run(4.1, 0.5);
    // Frames of 0.5 s let the 18-frame effect finish on its own first: start from a fresh one.
    engine::CCArray* second = engine::CCArray::create();
    second->addObject(buffOf(100, 1, 80002));
    mifa->setOpt(opt(second));
    // The first list has had its own completion by now, so later counts are compared with this
    // value.
    const int before = done->calls;
    mifa->mifaAction();
    ASSERT_EQ(mifa->getPending(), 1);
    // A late event from the first list. If it were counted, the pending number would fall from 1
    // to 0 and the second list would complete while its own effect still plays.
    mifa->onArmatureOver(early.get(), engine::extension::MovementLoopComplete, "play");
    EXPECT_EQ(mifa->getPending(), 1);
    EXPECT_EQ(done->calls, before);
    stepUntil([&] { return done->calls > before; });
    EXPECT_EQ(done->calls, before + 1);
}

TEST_F(MifaTest, GlowsOutlivingTheirListKeepTheActionAlive) {
    FightCell* a = cell(left, 1, {100, 100});
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(buffOf(100, 1, 80001));
    {
        // The inner block ends the test's hold on the action while its armatures are still
        // playing; from then on they are what keeps it alive as their event target.
        RefPtr<FightActionMifa> mifa(FightActionMifa::create());
        mifa->setTargetNodes(cells({a}));
        mifa->setOpt(opt(list));
        mifa->mifaAction();
    }
    stepUntil([&] { return done->calls > 0; });
    EXPECT_EQ(done->calls, 1);
    // The glow still plays, reporting to the action no one else holds.
    EXPECT_EQ(armaturesIn(left), 1);
    stepUntil([&] { return armaturesIn(left) == 0; });
    EXPECT_EQ(armaturesIn(left), 0);
}

// ---- magic attack

class MagicTest : public MifaTest {
protected:
    void SetUp() override {
        MifaTest::SetUp();
        // 20059: thunder, quality index 2.
        writeEffect(bundle.path(), "eft_zhandou_xuqilei", 12);
        writeEffect(bundle.path(), "eft_zhandou_fadonglei02", 9);
        writeEffect(bundle.path(), "eft_zhandou_shoujilei02", 9);
        // Preloading goes by the weapons in a battle's rounds, so a one-action battle brings in
        // the effects of 20059. They must be on disk first. 20002 is left out, which the
        // missing-effects case depends on.
        DT_BattleResult* record = battleOf({roundOf({actionOf(100, 1, 2, 20059)})});
        FightResManager::getInstance()->preloadBattle(record->getRounds());
        putImage("image/battle/magicName/magic_20059.png", 64, 24);
    }
    CCArmature* armatureNamed(CCNode* parent, const std::string& name) {
        auto* children = parent->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* armature = dynamic_cast<CCArmature*>(children->objectAtIndex(i));
            // The first match among the direct children is returned, so a test has to ask the node
            // that really holds the armature: the attacker for the charge, its side for the
            // launch.
            if (armature != nullptr && armature->getName() == name) return armature;
        }
        return nullptr;
    }
};

TEST_F(MagicTest, ChargeThenLaunchThenThePreparationEndsAtTheLaunchsLoop) {
    FightCell* attacker = cell(left, 1, {100, 100});
    RefPtr<FightActionMagic> magic(FightActionMagic::create(actionOf(100, 1, 2, 20059)));
    magic->setActNode(attacker);
    magic->setOpt(opt(actionOf(100, 1, 2, 20059)));
    magic->prepareAction();
    // Walks through the preparation in order: the charge and the banner appear in the attacker's
    // cell at once, the launch replaces the charge on the side, and the launch's loop end
    // completes the stage.
    EXPECT_EQ(magic->getStage(), 1);
    EXPECT_EQ(soundsContaining("lei_2.mp3"), 1);
    ASSERT_NE(armatureNamed(attacker, "eft_zhandou_xuqilei"), nullptr);
    // The banner: fully opaque for half a second, gone after one.
    engine::CCSprite* banner = nullptr;
    for (unsigned i = 0; i < attacker->getChildrenCount(); ++i) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(attacker->getChildren()->objectAtIndex(i));
        // The banner is recognised by the 64-pixel width its picture was given in the fixture.
        if (sprite != nullptr && sprite->getContentSize().width == 64) banner = sprite;
    }
    ASSERT_NE(banner, nullptr);
    // The banner removes itself during the test, so a reference is needed to read its parent
    // afterwards.
    RefPtr<engine::CCSprite> holdBanner(banner);
    // Both at z 0, the banner added after the charge: drawn above it.
    CCArmature* charge = armatureNamed(attacker, "eft_zhandou_xuqilei");
    EXPECT_EQ(charge->getZOrder(), 0);
    EXPECT_EQ(banner->getZOrder(), 0);
    EXPECT_LT(attacker->getChildren()->indexOfObject(charge), attacker->getChildren()->indexOfObject(banner));
    stepUntil([&] { return armatureNamed(left, "eft_zhandou_fadonglei02") != nullptr; });
    EXPECT_EQ(armatureNamed(attacker, "eft_zhandou_xuqilei"), nullptr);
    EXPECT_EQ(armatureNamed(left, "eft_zhandou_fadonglei02")->getZOrder(), 9);
    // The end of the charge only starts the launch; it must not complete the preparation.
    EXPECT_EQ(done->calls, 0);
    stepUntil([&] { return done->calls > 0; });
    EXPECT_EQ(done->calls, 1);
    EXPECT_EQ(armatureNamed(left, "eft_zhandou_fadonglei02"), nullptr);
    running->run(1.2, 0.05);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(done->calls, 1);  // the deadline does not complete it again
    // Runs well past the deadline of about four seconds, which must do nothing once the stage has
    // completed.
    running->run(4.0, 0.5);
    EXPECT_EQ(done->calls, 1);
}

// A screen that leaves while a charge plays in the attacker's cell: the action holds the cell,
// the cell the charge, the charge the action.  Dropping the armatures' events (what the
// screen does as it leaves) lets all three go.
TEST_F(MagicTest, DroppingTheEventsOfALeavingScreenLetsAChargeMidPlayGo) {
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "kept");
        // The case holds the cell itself so that its count can still be read once it has left the
        // screen.
        RefPtr<FightCell> attacker(cell(left, 1, {100, 100}));
        RefPtr<FightActionMagic> magic(FightActionMagic::create(actionOf(100, 1, 2, 20059)));
        magic->setActNode(attacker.get());
        magic->setOpt(opt(actionOf(100, 1, 2, 20059)));
        magic->prepareAction();
        // A short step, so that the charge has begun but not ended: the loop of references exists
        // only while it plays.
        running->step(0.1);
        RefPtr<CCArmature> charge(armatureNamed(attacker.get(), "eft_zhandou_xuqilei"));
        ASSERT_NE(charge.get(), nullptr);
        if (drop) dropArmatureEvents(screen);
        EXPECT_EQ(charge->getUserObject() == nullptr, drop);
        attacker->removeFromParentAndCleanup(true);
        magic.reset();
        running->step(0.1);
        // Held by this case alone once the loop is broken; the cell and the action hold each
        // other through the charge when it is not.
        EXPECT_EQ(attacker->retainCount(), drop ? 1u : 2u);
        // In the kept run the count of 2 is the case's reference plus the action's. Breaking the
        // loop here keeps the objects from outliving the test.
        if (!drop) dropArmatureEvents(attacker.get());  // the case lets go of what it made
    }
}

TEST_F(MagicTest, HitsAppearTogetherAndTheAttackCompletesOnceSixTenthsLater) {
    for (int targets : {1, 2, 3}) {
        SCOPED_TRACE(targets);
        done->calls = 0;
        FightCell* attacker = cell(left, 1, {100, 100});
        std::vector<CCNode*> hit;
        // The targets get ids from 2 upwards and stand 100 apart, at heights 100, 200 and 300 for
        // three of them.
        for (int i = 0; i < targets; ++i) hit.push_back(cell(right, 2 + i, {50, 100.0f + 100 * i}));
        RefPtr<FightActionMagic> magic(FightActionMagic::create(actionOf(100, 1, 2, 20059)));
        magic->setActNode(attacker);
        magic->setTargetNodes(cells(hit));
        magic->setOpt(opt(actionOf(100, 1, 2, 20059)));
        magic->attackAction();
        int hits = 0;
        for (unsigned i = 0; i < screen->getChildrenCount(); ++i) {
            auto* armature = dynamic_cast<CCArmature*>(screen->getChildren()->objectAtIndex(i));
            // The screen's two sides are children too and are skipped by the cast.
            if (armature == nullptr) continue;
            ++hits;
            // A single hit is drawn at z 10, several at z 8.
            EXPECT_EQ(armature->getZOrder(), targets == 1 ? 10 : 8);
        }
        EXPECT_EQ(hits, targets);
        // However many targets are hit, the completion falls once between 0.55 and 0.65 s. The
        // further second shows that the ends of the hit effects add none.
        running->run(0.55, 1.0 / 60);
        EXPECT_EQ(done->calls, 0);
        running->run(0.1, 1.0 / 60);
        EXPECT_EQ(done->calls, 1);
        running->run(1.0, 1.0 / 60);
        EXPECT_EQ(done->calls, 1);
        left->removeAllChildren();
        right->removeAllChildren();
    }
}

TEST_F(MagicTest, MissingEffectsAndTargetsStillComplete) {
    FightCell* attacker = cell(left, 1, {100, 100});
    // 20002 (poison) was not preloaded: no charge, no launch: the preparation ends at once.
    RefPtr<FightActionMagic> unloaded(FightActionMagic::create(actionOf(100, 1, 2, 20002)));
    unloaded->setActNode(attacker);
    unloaded->setOpt(opt(actionOf(100, 1, 2, 20002)));
    unloaded->prepareAction();
    // No step has run since the call, so the completion came from within it.
    EXPECT_EQ(done->calls, 1);
    // No target: completes after the hits' time, without hits.
    unloaded->setOpt(opt(actionOf(100, 1, 2, 20002)));
    unloaded->attackAction();
    running->run(0.7, 1.0 / 60);
    EXPECT_EQ(done->calls, 2);
    // Only the two sides are left on the screen, so no hit effect was added.
    EXPECT_EQ(screen->getChildrenCount(), 2u);
}

TEST_F(MagicTest, ANonLoopingLaunchEndsThePreparationAtTheDeadline) {
    // This weapon's launch is loaded on its own and its charge is not, so the preparation goes on
    // to a launch that never reports a loop end.
    writeEffect(bundle.path(), "eft_zhandou_fadongdu04", 9, false);
    FightResManager::getInstance()->loadEffect("eft_zhandou_fadongdu04");
    FightCell* attacker = cell(left, 1, {100, 100});
    RefPtr<FightActionMagic> magic(FightActionMagic::create(actionOf(100, 1, 2, 20002)));
    magic->setActNode(attacker);
    magic->setOpt(opt(actionOf(100, 1, 2, 20002)));
    enginetest::LogCapture log;
    magic->prepareAction();
    // The deadline lies between 3.9 and 4.2 s, as for the secret arts, and it has to leave exactly
    // one line in the log.
    running->run(3.9, 0.1);
    EXPECT_EQ(done->calls, 0);
    running->run(0.3, 0.1);
    EXPECT_EQ(done->calls, 1);
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("did not finish") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
