// The pop-up base TipLayer and the scene-file layer base CommonLayer, GL-free under a running
// scene, touches through the director's dispatcher.
#include <gtest/gtest.h>

#include "Classes/framework/uiControl/CommonLayer.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using uitoolkittest::RecordingTouchDelegate;
using uitoolkittest::TouchJournal;

// A pop-up that writes its name when it is offered a touch.
class JournalTip : public TipLayer {
public:
    // The journal is set before init, so the pop-up has it before it can be offered a touch. The
    // pop-up is autoreleased: a test that keeps it past a removal has to retain it.
    static JournalTip* create(int opacity, TouchJournal* journal) {
        auto* tip = new JournalTip();
        tip->journal_ = journal;
        tip->init(opacity);
        tip->autorelease();
        return tip;
    }
    // The name is written before the base decides, so an entry proves that the touch was offered,
    // not that it was taken. Passing on the base's answer keeps the real swallowing behaviour.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override {
        journal_->push_back("tip");
        return TipLayer::ccTouchBegan(touch, event);
    }

private:
    TouchJournal* journal_ = nullptr;
};

class LayerBases : public ::testing::Test {
protected:
    void tap(float x, float y) {
        touches.began(x, y);
        touches.ended(x, y);
    }
    enginetest::RunningScene running;
    controlstest::TouchDriver touches;
    TouchJournal journal;
};

// Opacity 0 leaves out the dim layer altogether, so getDimLayer can be null and callers must allow
// for that. The swallowing comes from the pop-up's own touch registration: the menu delegate
// behind it records nothing.
TEST_F(LayerBases, OpacityZeroHasNoDimLayerAndStillSwallowsAtThePopupPriority) {
    JournalTip* tip = JournalTip::create(0, &journal);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getDimLayer(), nullptr);
    EXPECT_EQ(tip->getChildrenCount(), 0u);
    running.scene()->addChild(RecordingTouchDelegate::create("menu", touchprio::kEngineMenu, true, &journal));
    running.scene()->addChild(tip);
    EXPECT_TRUE(tip->isTouchEnabled());
    EXPECT_EQ(tip->getTouchPriority(), touchprio::kPopup);
    EXPECT_EQ(tip->getTouchMode(), engine::kCCTouchesOneByOne);
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"tip"}));
}

TEST_F(LayerBases, DimLayerCoversTheWindowFromItsOriginWhereverThePopupStands) {
    TipLayer* tip = TipLayer::create(155);
    ASSERT_NE(tip, nullptr);
    engine::CCLayerColor* dim = tip->getDimLayer();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getParent(), tip);
    EXPECT_EQ(dim->getZOrder(), 0);
    EXPECT_EQ(dim->getOpacity(), 155);
    EXPECT_EQ(dim->getColor().r, 0);
    EXPECT_EQ(dim->getColor().g, 0);
    EXPECT_EQ(dim->getColor().b, 0);
    const engine::CCSize window = running.director()->getWinSize();
    EXPECT_EQ(dim->getContentSize().width, window.width);
    EXPECT_EQ(dim->getContentSize().height, window.height);
    // The pop-up is moved away from the origin on purpose. The dim layer is its child and would
    // move along, so it has to be shifted back for its corner to stay at the window's (0, 0).
    tip->setPosition(engine::CCPoint(500, 100));
    running.scene()->addChild(tip);
    const engine::CCPoint origin = dim->convertToWorldSpace(engine::CCPointZero);
    EXPECT_FLOAT_EQ(origin.x, 0.0f);
    EXPECT_FLOAT_EQ(origin.y, 0.0f);
}

// There are two separate values: the priority in force while registered, and the stored layer
// priority. Entering the scene uses the pop-up priority and does not read the stored one, so a
// caller that wants its own value must set it after each entry.
TEST_F(LayerBases, MovedPriorityIsServedFirstAndReentryGoesBackToThePopupPriority) {
    JournalTip* tip = JournalTip::create(0, &journal);
    // This reference, given back at the end of the test, keeps the pop-up usable between leaving
    // the scene and entering it again.
    tip->retain();
    running.scene()->addChild(RecordingTouchDelegate::create("other", touchprio::kPopup, true, &journal));
    running.scene()->addChild(tip);
    tip->setLayerPriority(-3000);
    EXPECT_EQ(tip->getTouchPriority(), -3000);
    EXPECT_EQ(tip->getLayerPriority(), -3000);
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"tip"}));

    // Off the scene and back: registered at the pop-up priority again; the stored value stays.
    tip->removeFromParent();
    // The value -2500 lies between -3000 and the pop-up priority. Were the pop-up still at -3000
    // it would be served first and the journal would read "tip", so "front" alone proves the
    // reset.
    running.scene()->addChild(RecordingTouchDelegate::create("front", -2500, true, &journal));
    running.scene()->addChild(tip);
    EXPECT_EQ(tip->getTouchPriority(), touchprio::kPopup);
    EXPECT_EQ(tip->getLayerPriority(), -3000);
    journal.clear();
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"front"}));
    tip->release();
}

TEST_F(LayerBases, RemovedPopupTakesNoTouch) {
    JournalTip* tip = JournalTip::create(0, &journal);
    running.scene()->addChild(RecordingTouchDelegate::create("menu", touchprio::kEngineMenu, true, &journal));
    running.scene()->addChild(tip);
    // Leaving the scene also has to take the pop-up out of the touch dispatcher. Otherwise it
    // would go on swallowing, and the menu would not get the tap.
    tip->removeFromParent();
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"menu"}));
}

TEST_F(LayerBases, TipStateIsStoredAndStartsAtZero) {
    TipLayer* tip = TipLayer::create(0);
    EXPECT_EQ(tip->getTipState(), 0);
    // The stored priority starts at 0 and tells nothing about the registration, which uses the
    // pop-up priority.
    EXPECT_EQ(tip->getLayerPriority(), 0);
    tip->setTipState(7);
    EXPECT_EQ(tip->getTipState(), 7);
}

// The base gives each hook an empty answer, so a derived layer overrides only those it needs.
// Unlike the pop-up base it leaves touch off, and the tap at the end reaches the menu delegate
// behind it.
TEST_F(LayerBases, CommonLayerBindsNothingResolvesNothingAndTakesNoTouch) {
    CommonLayer* layer = CommonLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCommonState(), 0);
    layer->setCommonState(3);
    EXPECT_EQ(layer->getCommonState(), 3);
    engine::CCNode* node = engine::CCNode::create();
    EXPECT_FALSE(layer->onAssignCCBMemberVariable(layer, "m_pMenu", node));
    EXPECT_EQ(layer->onResolveCCBCCMenuItemSelector(layer, "close"), nullptr);
    EXPECT_EQ(layer->onResolveCCBCCControlSelector(layer, "close"), nullptr);
    // The scene reader's default for call-func selectors is kept.
    engine::CCBSelectorResolver* resolver = layer;
    EXPECT_EQ(resolver->onResolveCCBCCCallFuncSelector(layer, "close"), nullptr);
    layer->onNodeLoaded(node, nullptr);
    layer->updateLayer(1, node);
    layer->setLayerParam(1, node);
    // The layer is itself an answer receiver for message boxes. Its default answers accept a null
    // box and do nothing.
    MessageBoxCallBack* answers = layer;
    answers->msgBoxCallBackOK(nullptr);
    answers->msgBoxCallBackCancel(nullptr);
    answers->msgBoxCallBackClose(nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);

    running.scene()->addChild(RecordingTouchDelegate::create("menu", touchprio::kEngineMenu, true, &journal));
    running.scene()->addChild(layer);
    EXPECT_FALSE(layer->isTouchEnabled());
    tap(10, 10);
    EXPECT_EQ(journal, (TouchJournal{"menu"}));
}

}  // namespace
