// The temple's effect layer without a GL context: the effect table's sounds, the loaded list
// (once per visit, again after the unload), the effect roles and their handlers, the gratitude
// and step endings, a missing export that still ends its step, and the guide effect's place.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCScene.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::extension::CCArmature;

// Counts the calls of its finish action.
class FinishCounter : public engine::CCObject {
public:
    // Takes no arguments and returns nothing, the form callfunc_selector needs, and the class
    // derives from CCObject so that CCCallFunc can take it as its target.
    void finished() { ++calls; }
    int calls = 0;
};

// The list of loaded effects is read and cleared through static calls, so it outlives a layer and
// would carry over from one test to the next. The fixture empties it on both sides of a test, and
// a list such as {shendian, ganen} then holds only what that test played.
class TempleAction : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        TempleRun_action::unloadEffects();
        templetest::currentTask("1");
    }
    void TearDown() override {
        // The kept layers are let go first, then the effects are unloaded, and the base fixture is
        // torn down last.
        kept.clear();
        TempleRun_action::unloadEffects();
        ScreenFixture::TearDown();
    }
    TempleRun_action* addLayer() {
        // Kept as well as added to the scene: an ending takes the layer out of its parent, and
        // tests still call getParent() on it afterwards.
        TempleRun_action* layer = kept.keep(TempleRun_action::create());
        running.scene()->addChild(layer);
        return layer;
    }
    templetest::Keeper kept;
    // Steps until `done` holds, at most `frames` frames.
    template <class Done>
    bool stepUntil(Done done, int frames = 120) {
        // The condition is tested before each step, so one that already holds costs no frame. It
        // is tested once more after the loop, so one that comes true on the last allowed frame
        // still counts.
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
};

TEST_F(TempleAction, EachEffectPlaysItsOwnSound) {
    struct Row {
        const char* name;
        int sound;
    };
    const Row rows[] = {
        {"eft_xitong_caifu", 14},   {"eft_xitong_fengshou", 13}, {"eft_xitong_huagongji", 21},
        {"eft_xitong_xiayu", 12},   {"eft_xitong_ganen", 20},    {"eft_xitong_yingyuan", 16},
        {"eft_xitong_yao", -1},     {"eft_xitong_shendian", -1}, {"eft_jiemian_xinshouyindao", -1},
        {"eft_xitong_nosuch", -1},
    };
    // A silent effect and a name that is not in the table both answer -1.
    for (const Row& row : rows) EXPECT_EQ(TempleRun_action::effectSound(row.name), row.sound) << row.name;
}

TEST_F(TempleAction, AnExportIsAddedOncePerVisitAndAgainAfterTheUnload) {
    EXPECT_EQ(TempleRun_action::getEffectPath("eft_xitong_ganen"), "image/ui/shenmiao/eft/eft_xitong_ganen/eft_xitong_ganen.ExportJson");
    TempleRun_action* layer = addLayer();
    // Names are listed in the order of their first play: the fire's export, then the gratitude's.
    // The second fire adds no entry.
    layer->playTempleFire(layer);
    layer->playTempleFire(layer);
    layer->playGratitude();
    EXPECT_EQ(TempleRun_action::loadedEffects(), (std::vector<std::string>{"eft_xitong_shendian", "eft_xitong_ganen"}));
    // The second fire replaced the first.
    int fires = 0;
    // Counted by walking the children, because getChildByTag stops at the first match and would
    // hide a second fire.
    for (unsigned int i = 0; i < layer->getChildrenCount(); ++i) {
        if (static_cast<engine::CCNode*>(layer->getChildren()->objectAtIndex(i))->getTag() == templetag::kEffectFire) ++fires;
    }
    EXPECT_EQ(fires, 1);
    TempleRun_action::unloadEffects();
    EXPECT_TRUE(TempleRun_action::loadedEffects().empty());
    layer->playTempleFire(layer);
    EXPECT_EQ(TempleRun_action::loadedEffects(), (std::vector<std::string>{"eft_xitong_shendian"}));
}

TEST_F(TempleAction, StepEffectsByKind) {
    struct Row {
        int kind;
        int tag;  // -1: nothing added
    };
    // Kinds 0 and 5 lie on either side of the valid range 1 to 4. Kinds 2 and 3 share the
    // decoration tag.
    const Row rows[] = {{0, -1}, {1, templetag::kEffectShakePrompt}, {2, templetag::kEffectDecor},
                        {3, templetag::kEffectDecor}, {4, templetag::kEffectStepEnd}, {5, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // A new layer for each row, so the child count is that row's alone.
        TempleRun_action* layer = addLayer();
        layer->playStepEffect(layer, row.kind);
        if (row.tag < 0) {
            EXPECT_EQ(layer->getChildrenCount(), 0u);
        } else {
            ASSERT_EQ(layer->getChildrenCount(), 1u);
            // dynamic_cast gives null for a null pointer too, so this checks both that a child has
            // the tag and that it is an armature.
            EXPECT_NE(dynamic_cast<CCArmature*>(layer->getChildByTag(row.tag)), nullptr);
        }
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(TempleAction, TheGratitudeEndsAtItsFirstLoopRunningTheFinishOnceAndTheLayerGoes) {
    TempleRun_action* layer = addLayer();
    // The ending removes the layer from the scene, and its parent and children are read after
    // that, so the test holds its own reference until the end.
    layer->retain();
    // Created with new, so the test owns one reference and can read the count after the layer has
    // gone; it is released on the last line.
    auto* counter = new FinishCounter();
    layer->setFinishAction(engine::CCCallFunc::create(counter, callfunc_selector(FinishCounter::finished)));
    layer->playGratitude();
    layer->playGratitude();  // replaces the first: one armature, one ending
    ASSERT_NE(layer->getChildByTag(templetag::kEffectGratitude), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_TRUE(stepUntil([&] { return layer->getParent() == nullptr; }))
        << "the gratitude effect never completed a loop (its export must loop)";
    // One call although the effect was played twice: the replaced armature must not bring an
    // ending of its own.
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    commands().expectNothingSent();
    layer->release();
    counter->release();
}

TEST_F(TempleAction, OnlyLoopCompletionsOfTheRolesWithAHandlerAct) {
    TempleRun_action* layer = addLayer();
    layer->playEffect(layer, "eft_xitong_pingan", templetag::kEffectStepEnd);
    auto* armature = static_cast<CCArmature*>(layer->getChildByTag(templetag::kEffectStepEnd));
    ASSERT_NE(armature, nullptr);
    // The handler is called directly, without stepping, so the movement type alone decides.
    // Neither a start nor a plain completion ends the step, even for the step-ending role.
    layer->onArmatureOver(armature, engine::extension::MovementStart, "");
    layer->onArmatureOver(armature, engine::extension::MovementComplete, "");
    EXPECT_NE(layer->getParent(), nullptr);
    commands().expectNothingSent();
    // The decoration, guide and fire roles never end anything, however long they play.
    layer->playEffect(layer, "eft_xitong_hua", templetag::kEffectDecor);
    layer->playTempleFire(layer);
    layer->onArmatureOver(static_cast<CCArmature*>(layer->getChildByTag(templetag::kEffectDecor)),
                          engine::extension::MovementLoopComplete, "");
    EXPECT_NE(layer->getParent(), nullptr);
    // The same armature as in the first calls, now with a loop completion: the command goes out
    // and the layer leaves its parent within this call, with no frame in between.
    layer->onArmatureOver(armature, engine::extension::MovementLoopComplete, "");
    EXPECT_EQ(layer->getParent(), nullptr);
    commands().expectSent({"CompleteNormalTempleTask 17"});
}

TEST_F(TempleAction, AStepEndingEffectCompletesTheTaskAtItsFirstLoop) {
    TempleRun_action* layer = addLayer();
    layer->playEffect(layer, "eft_xitong_pingan", templetag::kEffectStepEnd);
    // One frame is too short for a loop, which shows that the command waits for the loop and is
    // not sent when the effect starts.
    step();
    commands().expectNothingSent();
    EXPECT_TRUE(stepUntil([&] { return !commands().commands().empty(); }))
        << "the step effect never completed a loop";
    commands().expectSent({"CompleteNormalTempleTask 17"});
    // Thirty more frames after the ending must not send the command a second time.
    step(30);
    commands().expectNothingSent();
}

TEST_F(TempleAction, AMissingExportPlaysNothingButStillEndsItsStep) {
    TempleRun_action* layer = addLayer();
    enginetest::LogCapture log;
    layer->playEffect(layer, "eft_xitong_nosuch", templetag::kEffectStepEnd);
    // Played twice on purpose: the missing export is logged once, and the step further down still
    // ends with a single command.
    layer->playEffect(layer, "eft_xitong_nosuch", templetag::kEffectStepEnd);
    EXPECT_EQ(log.count("temple: no effect eft_xitong_nosuch"), 1u);
    EXPECT_TRUE(TempleRun_action::loadedEffects().empty());
    // With no armature there is no loop to wait for, so the ending has to arrive within these two
    // frames.
    step(2);
    commands().expectSent({"CompleteNormalTempleTask 17"});
    EXPECT_EQ(layer->getParent(), nullptr);
    // A decoration that is missing ends nothing.
    TempleRun_action* other = addLayer();
    other->playEffect(other, "eft_xitong_nosuch", templetag::kEffectDecor);
    step(5);
    commands().expectNothingSent();
    EXPECT_NE(other->getParent(), nullptr);
}

TEST_F(TempleAction, TheGuideEffectIsPlacedAtTheScreenOriginWhenTheLayerEnters) {
    // Created without addLayer, because the effect has to be played while the layer is still
    // outside the scene; the guide is then placed when addChild makes the layer enter.
    TempleRun_action* layer = TempleRun_action::create();
    layer->setPopupMode(false);
    layer->setPosition(engine::CCPoint(320, 480));
    layer->playGuideEffect();
    engine::CCNode* guide = layer->getChildByTag(templetag::kEffectGuide);
    ASSERT_NE(guide, nullptr);
    running.scene()->addChild(layer);
    // The guide's position is in the layer's own space, so it is converted through the layer to
    // get the point on the screen.
    const engine::CCPoint origin = layer->convertToWorldSpace(guide->getPosition());
    EXPECT_NEAR(origin.x, 0.0f, 0.01f);
    EXPECT_NEAR(origin.y, 0.0f, 0.01f);
    EXPECT_FALSE(layer->isPopupMode());
}

TEST_F(TempleAction, ACompletionWithoutAValidTaskIdSendsNothing) {
    // Replaces the task that SetUp made current. The completion then has no id to send, yet the
    // layer must still close.
    TempleManager::getInstance()->setCurrentTaskId("");
    TempleRun_action* layer = addLayer();
    layer->completeNormalTask();
    EXPECT_EQ(layer->getParent(), nullptr);
    commands().expectNothingSent();
}

}  // namespace
