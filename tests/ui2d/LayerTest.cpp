// Layers: touch, keypad and accelerometer registration, and the RGBA cascade.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/RefPtr.h"
#include "engine/keypad/CCKeypadDispatcher.h"
#include "engine/layers/CCLayer.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Compares what a layer has registered with the touch and keypad dispatchers against its switches,
// then checks how opacity and colour pass from parent to child. A switch set on a layer that is
// not running is only stored; onEnter turns it into a registration, changes while running apply at
// once, and onExit takes the registration away. Most tests call onEnter and onExit directly
// instead of running a scene. They have to pair the calls so that no handler is left behind in the
// director's dispatchers.
class LayerTest : public ui2dtest::Ui2dTest {
protected:
    CCTouchDispatcher* touches() { return director_->getTouchDispatcher(); }
    // "targeted:P:swallow" / "standard:P" of every handler of `delegate`.
    std::vector<std::string> registrations(CCTouchDelegate* delegate) {
        std::vector<std::string> out;
        auto scan = [&](CCArray* list, const char* kind) {
            // A list that does not exist counts as empty, so the caller gets no entries from it.
            if (list == nullptr) return;
            for (unsigned i = 0; i < list->count(); ++i) {
                auto* handler = static_cast<CCTouchHandler*>(list->objectAtIndex(i));
                if (handler->getDelegate() != delegate) continue;
                std::string text = std::string(kind) + ":" + std::to_string(handler->getPriority());
                // Only targeted handlers carry the swallow flag, so a standard one stays at two
                // parts, as in "standard:0".
                if (auto* targeted = dynamic_cast<CCTargetedTouchHandler*>(handler)) {
                    text += targeted->isSwallowsTouches() ? ":swallow" : ":pass";
                }
                out.push_back(text);
            }
        };
        scan(touches()->getTargetedHandlers(), "targeted");
        scan(touches()->getStandardHandlers(), "standard");
        return out;
    }
};

TEST_F(LayerTest, CreateIsWindowSizedCentredAndSwitchedOff) {
    // Set before creation because the layer takes its size from the window when it is made.
    director_->setWinSizeInPoints(CCSize(320, 480));
    CCLayer* layer = CCLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 320);
    EXPECT_EQ(layer->getContentSize().height, 480);
    EXPECT_EQ(layer->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(layer->getAnchorPoint().y, 0.5f);
    // The anchor is at the centre but is ignored for placement, so a layer at (0, 0) still starts
    // at the window's corner.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getTouchMode(), kCCTouchesAllAtOnce);
    EXPECT_EQ(layer->getTouchPriority(), 0);
    // init leaves the keypad flag alone.
    layer->setKeypadEnabled(true);
    layer->setTouchEnabled(true);
    // A second init on the same layer resets the touch switch that was just turned on, while the
    // keypad switch survives.
    layer->init();
    EXPECT_TRUE(layer->isKeypadEnabled());
    EXPECT_FALSE(layer->isTouchEnabled());
}

// Each row: a script of switches run on a layer, and its registrations after it.
struct RegistrationCase {
    const char* name;
    // Gets a layer that has been initialised but has not entered, so the script decides when, or
    // whether, it runs.
    std::function<void(CCLayer*)> script;
    std::vector<std::string> expected;
};

TEST_F(LayerTest, TouchRegistrationTable) {
    const std::vector<RegistrationCase> cases = {
        {"not running registers nothing", [](CCLayer* l) { l->setTouchEnabled(true); }, {}},
        {"enter registers all at once at 0",
         [](CCLayer* l) {
             // The switch comes before onEnter, so this checks that a stored setting is picked up
             // on entering.
             l->setTouchEnabled(true);
             l->onEnter();
         },
         {"standard:0"}},
        {"enable twice registers once",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchEnabled(true);
             l->setTouchEnabled(true);
         },
         {"standard:0"}},
        {"all at once ignores the priority",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchEnabled(true);
             // All-at-once handlers are registered at priority 0 whatever the layer holds, so -7
             // does not show up in the result.
             l->setTouchPriority(-7);
         },
         {"standard:0"}},
        {"one by one swallows at its priority",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchMode(kCCTouchesOneByOne);
             l->setTouchPriority(-7);
             l->setTouchEnabled(true);
         },
         {"targeted:-7:swallow"}},
        {"priority change re-registers",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchMode(kCCTouchesOneByOne);
             l->setTouchEnabled(true);
             // The single expected entry also shows that the handler registered at priority 0 was
             // removed and not left beside the new one.
             l->setTouchPriority(5);
         },
         {"targeted:5:swallow"}},
        {"mode change re-registers",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchEnabled(true);
             // The layer must leave the standard list as well as join the targeted one, or two
             // entries would be found.
             l->setTouchMode(kCCTouchesOneByOne);
         },
         {"targeted:0:swallow"}},
        {"disable removes",
         [](CCLayer* l) {
             l->onEnter();
             l->setTouchEnabled(true);
             l->setTouchEnabled(false);
         },
         {}},
        {"exit removes",
         [](CCLayer* l) {
             l->setTouchEnabled(true);
             l->onEnter();
             l->onExit();
         },
         {}},
        {"script entry, single touch",
         [](CCLayer* l) {
             // The arguments after the handler are multi-touch, priority and swallow: false, -2,
             // false gives a targeted handler at -2 that passes touches on.
             l->registerScriptTouchHandler(3, false, -2, false);
             l->setTouchEnabled(true);
             l->onEnter();
         },
         {"targeted:-2:pass"}},
        {"script entry, multi touch",
         [](CCLayer* l) {
             l->registerScriptTouchHandler(3, true, -2, true);
             // The script entry asks for multi-touch and outranks the layer's one-by-one mode. Its
             // priority of -2 is dropped, as for other all-at-once handlers.
             l->setTouchMode(kCCTouchesOneByOne);
             l->setTouchEnabled(true);
             l->onEnter();
         },
         {"standard:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // adopt takes over the reference that new created, without adding one, so the layer is
        // freed at the end of the row.
        RefPtr<CCLayer> layer = RefPtr<CCLayer>::adopt(new CCLayer());
        layer->init();
        c.script(layer.get());
        EXPECT_EQ(registrations(layer.get()), c.expected);
        // Only rows that entered and did not exit need this; a second onExit in the "exit removes"
        // row would be unbalanced.
        if (layer->isRunning()) layer->onExit();
        // Gives the next row empty handler lists even if this one failed.
        touches()->removeAllDelegates();
    }
}

TEST_F(LayerTest, RegistersForTouchesBeforeItsChildren) {
    // The child records whether its parent was already registered when it entered.
    struct Child : CCNode {
        CCTouchDispatcher* dispatcher = nullptr;
        // A plain pointer: the parent already retains its child, and retaining back would form a
        // cycle.
        CCLayer* parentLayer = nullptr;
        bool parentRegisteredFirst = false;
        void onEnter() override {
            // Looked up before the base onEnter, at the moment the child is entered. The parent
            // must have registered before it started on its children.
            parentRegisteredFirst = dispatcher->findHandler(parentLayer) != nullptr;
            CCNode::onEnter();
        }
    };
    RefPtr<CCLayer> layer = RefPtr<CCLayer>::adopt(new CCLayer());
    layer->init();
    auto child = RefPtr<Child>::adopt(new Child());
    child->dispatcher = touches();
    child->parentLayer = layer.get();
    layer->addChild(child.get());
    layer->setTouchEnabled(true);
    layer->onEnter();
    EXPECT_TRUE(child->parentRegisteredFirst);
    layer->onExit();
}

TEST_F(LayerTest, KeypadFollowsRunningState) {
    RefPtr<CCLayer> layer = RefPtr<CCLayer>::adopt(new CCLayer());
    layer->init();
    CCKeypadDispatcher* keypad = director_->getKeypadDispatcher();
    layer->setKeypadEnabled(true);
    // The layer is not running yet, so the switch is only remembered.
    EXPECT_EQ(keypad->getHandlers()->count(), 0u);
    layer->onEnter();
    EXPECT_EQ(keypad->getHandlers()->count(), 1u);
    layer->setKeypadEnabled(false);
    EXPECT_EQ(keypad->getHandlers()->count(), 0u);
    layer->setKeypadEnabled(true);
    EXPECT_EQ(keypad->getHandlers()->count(), 1u);
    // The keypad switch is still on here; leaving is enough to remove the handler.
    layer->onExit();
    EXPECT_EQ(keypad->getHandlers()->count(), 0u);
}

TEST_F(LayerTest, RGBACascadeTable) {
    struct Case {
        bool parentCascades;
        uint8_t expectedOpacity;
        ccColor3B expectedColor;
    };
    // With cascading, displayed opacity is 128 × 128 / 255 = 64.25, cut to 64. Red works out the
    // same way, green is 255 × 128 / 255 = 128, and blue stays 0. Without cascading the child
    // shows its own values.
    for (const Case& c : {Case{true, 64, ccColor3B{64, 128, 0}}, Case{false, 128, ccColor3B{128, 255, 0}}}) {
        SCOPED_TRACE(c.parentCascades);
        RefPtr<CCLayerRGBA> parent = RefPtr<CCLayerRGBA>::adopt(new CCLayerRGBA());
        parent->init();
        parent->setOpacity(128);
        parent->setColor(ccColor3B{128, 128, 255});
        parent->setCascadeOpacityEnabled(c.parentCascades);
        parent->setCascadeColorEnabled(c.parentCascades);
        RefPtr<CCLayerRGBA> child = RefPtr<CCLayerRGBA>::adopt(new CCLayerRGBA());
        child->init();
        parent->addChild(child.get());
        // The child's own switches are on in both cases, so the difference in the results comes
        // from the parent's switches alone.
        child->setCascadeOpacityEnabled(true);
        child->setCascadeColorEnabled(true);
        child->setOpacity(128);
        child->setColor(ccColor3B{128, 255, 0});
        // The child's own opacity stays as set; the parent's share goes into the displayed value
        // alone.
        EXPECT_EQ(child->getOpacity(), 128);
        EXPECT_EQ(child->getDisplayedOpacity(), c.expectedOpacity);
        EXPECT_EQ(child->getColor().r, 128);
        EXPECT_EQ(child->getDisplayedColor().r, c.expectedColor.r);
        EXPECT_EQ(child->getDisplayedColor().g, c.expectedColor.g);
        EXPECT_EQ(child->getDisplayedColor().b, c.expectedColor.b);
        EXPECT_FALSE(child->isOpacityModifyRGB());
    }
}

TEST_F(LayerTest, RGBAParentPushesToCascadingChildren) {
    RefPtr<CCLayerRGBA> parent = RefPtr<CCLayerRGBA>::adopt(new CCLayerRGBA());
    parent->init();
    parent->setCascadeOpacityEnabled(true);
    RefPtr<CCLayerRGBA> child = RefPtr<CCLayerRGBA>::adopt(new CCLayerRGBA());
    child->init();
    child->setOpacity(200);
    parent->addChild(child.get());
    // The child was added and given its opacity earlier, so its displayed value can only change if
    // the parent pushes the new opacity down.
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);  // 200 × 128 / 255 = 100.39
    parent->setCascadeOpacityEnabled(false);
    // With cascading off, nothing is pushed: the child keeps 100 and does not drop to 0.
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
}

}  // namespace
