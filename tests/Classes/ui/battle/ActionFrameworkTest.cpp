/*
 * Checks the behaviour the battle actions share, on a bare FightActionFramework: how it holds its
 * nodes, how it builds and removes pop-up numbers and effect armatures, and how it reports a hurt.
 * Time passes only when a test steps the running scene, so each timing is read between two
 * explicit runs. Objects that the action takes off the stage are held by the test, which lets
 * their state be read after the removal.
 */
#include <gtest/gtest.h>

#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "tests/support/battle/BattleTestSupport.h"

namespace {

using namespace battletest;
using engine::CCNode;

// The object passed in is kept as a plain pointer without a retain, so it has to be read while its
// owner still holds it.
class Receiver : public engine::CCObject {
public:
    void onCall(engine::CCObject* object) {
        ++calls;
        last = object;
    }
    int calls = 0;
    engine::CCObject* last = nullptr;
};

class ActionFrameworkTest : public BattleFixture {};

TEST_F(ActionFrameworkTest, SettersRetainOnceAndReleaseOnNull) {
    engine::RefPtr<FightActionFramework> action(createAction<FightActionFramework>());
    CCNode* node = CCNode::create();
    // Counts are compared with this starting value. Setting the same node twice must leave one
    // extra retain, and null must give that one back.
    const unsigned before = node->retainCount();
    action->setActNode(node);
    EXPECT_EQ(node->retainCount(), before + 1);
    action->setActNode(node);
    EXPECT_EQ(node->retainCount(), before + 1);
    action->setActNode(nullptr);
    EXPECT_EQ(node->retainCount(), before);
    EXPECT_EQ(action->getActNode(), nullptr);

    engine::CCArray* cells = engine::CCArray::create();
    action->setTargetNodes(cells);
    action->setTargetNodes(cells);
    EXPECT_EQ(action->getTargetNodes(), cells);
    // One count from create and one from the action; a second retain for the repeated set would
    // make it 3.
    EXPECT_EQ(cells->retainCount(), 2u);
}

TEST_F(ActionFrameworkTest, PopActionSettlesAtEightTenthsFadesAndRemovesTheNode) {
    engine::RefPtr<FightActionFramework> action(createAction<FightActionFramework>());
    auto* number = engine::CCSprite::createEmpty();
    // The pop action takes the number off the stage, and without this reference the last getParent
    // would read a freed sprite.
    engine::RefPtr<engine::CCSprite> hold(number);
    stage()->addChild(number);
    number->runAction(action->createPopAction(number));
    // A step of no time lets the action begin, so the runs below are measured from its start.
    running->step(0);
    running->run(0.31, 0.01);
    EXPECT_NEAR(number->getScale(), 0.8f, 0.01f);
    EXPECT_EQ(number->getParent(), stage());
    // The checks fall at 0.31, 0.76 and 0.86 s: settled, nearly faded but still on the stage, then
    // removed.
    running->run(0.45, 0.01);
    EXPECT_EQ(number->getParent(), stage());
    EXPECT_LT(number->getOpacity(), 40);
    running->run(0.1, 0.01);
    EXPECT_EQ(number->getParent(), nullptr);
}

TEST_F(ActionFrameworkTest, OnlyLoopCompleteRemovesAnEffectArmature) {
    writeEffect(bundle.path(), "eft_test_once", 6);
    FightResManager::getInstance()->loadEffect("eft_test_once");
    engine::RefPtr<FightActionFramework> action(createAction<FightActionFramework>());
    engine::extension::CCArmature* armature = action->createArmature("eft_test_once", true);
    ASSERT_NE(armature, nullptr);
    engine::RefPtr<engine::extension::CCArmature> hold(armature);
    stage()->addChild(armature);
    // These two events are handed in directly and must leave the armature in place; the loop's end
    // comes from the real playback further down.
    action->onArmatureOver(armature, engine::extension::MovementStart, "play");
    action->onArmatureOver(armature, engine::extension::MovementComplete, "play");
    EXPECT_EQ(armature->getParent(), stage());
    // The armature keeps its event target alive.
    EXPECT_EQ(armature->getUserObject(), action.get());
    // Played through once: gone.
    for (int i = 0; i < 60 && armature->getParent() != nullptr; ++i) running->step(1.0 / 30);
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
    EXPECT_EQ(action->createArmature("eft_not_loaded", true), nullptr);
}

TEST_F(ActionFrameworkTest, HurtNumberIsCentredOnItsBackgroundWhateverItsSize) {
    engine::RefPtr<FightActionFramework> action(createAction<FightActionFramework>());
    // Two sizes show that the place is worked out from the background. For 40 by 20 the digits
    // stand at x 20, and at y 10 plus half their own height.
    for (auto size : {std::pair<int, int>{40, 20}, {120, 64}}) {
        const std::string path = "image/battle/hurtBg/bg" + std::to_string(size.first) + ".png";
        putImage(path, size.first, size.second);
        engine::CCSprite* number = action->createHurtNumber(path, 2082);
        ASSERT_NE(number, nullptr);
        ASSERT_EQ(number->getChildrenCount(), 1u);
        auto* digits = static_cast<engine::CCSprite*>(number->getChildren()->objectAtIndex(0));
        EXPECT_FLOAT_EQ(digits->getPositionX(), size.first / 2.0f);
        EXPECT_FLOAT_EQ(digits->getPositionY(), size.second / 2.0f + digits->getContentSize().height / 2);
        // A fade on the background reaches the digits only if opacity is passed down, so both
        // sprites are checked.
        EXPECT_TRUE(number->isCascadeOpacityEnabled());
        EXPECT_TRUE(digits->isCascadeOpacityEnabled());
    }
    EXPECT_EQ(action->createHurtNumber("image/battle/hurtBg/missing.png", 1), nullptr);
}

TEST_F(ActionFrameworkTest, NotifyHurtHandsTheCellAndTheAmount) {
    engine::RefPtr<FightActionFramework> action(createAction<FightActionFramework>());
    engine::RefPtr<Receiver> receiver(new Receiver());
    // The new object starts with one count and RefPtr adds another; giving up the first leaves
    // RefPtr the sole owner.
    receiver->release();
    action->setHurtCbk(engine::CCCallFuncO::create(receiver.get(), callfuncO_selector(Receiver::onCall), nullptr));
    CCNode* cell = CCNode::create();
    action->notifyHurt(cell, 75);
    ASSERT_EQ(receiver->calls, 1);
    // The callback gets one object, so the cell and the amount travel as a two-element array in
    // that order.
    auto* report = dynamic_cast<engine::CCArray*>(receiver->last);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->count(), 2u);
    EXPECT_EQ(report->objectAtIndex(0), cell);
    EXPECT_EQ(static_cast<engine::CCInteger*>(report->objectAtIndex(1))->getValue(), 75);
}

}  // namespace
