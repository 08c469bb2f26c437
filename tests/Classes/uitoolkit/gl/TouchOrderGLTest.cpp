// Which of the toolkit's touch layers see one tap where all of them overlap, driven through the
// platform view as a window click is: the box's buttons, the box's panel, the frame's menu, the
// pop-up, the panel, a cell (never swallowing) and the header's menus, at the priorities of
// TouchPriorities.h.  Also a real message box in front of them, and a drag's moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCMenu.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using uitoolkittest::RecordingTouchDelegate;
using uitoolkittest::TouchJournal;

struct Layer {
    const char* name;
    int priority;
    bool swallow;
};

// Every touch layer of the toolkit, each swallowing as its class does.
const Layer kLayers[] = {
    {"box menu", touchprio::kBoxMenu, true},
    {"box panel", touchprio::kBoxPanel, true},
    {"frame menu", touchprio::kFrameMenu, true},
    {"pop-up", touchprio::kPopup, true},
    {"panel", touchprio::kPanel, true},
    {"cell", touchprio::kCell, false},
    {"header menu", touchprio::kHeaderMenu, true},
};

struct Arrangement {
    const char* what;
    std::vector<std::string> present;  // in the order they enter the scene
    TouchJournal seen;
};

class TouchOrder : public uitoolkittest::ToolkitStage {
protected:
    void addLayers(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            for (const Layer& layer : kLayers) {
                if (name == layer.name) {
                    scene_->addChild(
                        RecordingTouchDelegate::create(layer.name, layer.priority, layer.swallow, &journal_));
                }
            }
        }
    }
    TouchJournal journal_;
};

TEST_F(TouchOrder, OneTapWhereEveryLayerOverlapsReachesExactlyTheFrontOnesInOrder) {
    const Arrangement arrangements[] = {
        {"a box's button over everything",
         {"header menu", "cell", "panel", "pop-up", "frame menu", "box panel", "box menu"},
         {"box menu"}},
        {"a box, the tap beside its buttons",
         {"cell", "header menu", "panel", "frame menu", "pop-up", "box panel"},
         {"box panel"}},
        {"a frame's button over a panel",
         {"pop-up", "cell", "frame menu", "panel", "header menu"},
         {"frame menu"}},
        {"a pop-up beside its buttons over a panel", {"panel", "pop-up", "cell", "header menu"}, {"pop-up"}},
        {"a panel's own area", {"header menu", "cell", "panel"}, {"panel"}},
        {"a cell under a header menu", {"header menu", "cell"}, {"cell", "header menu"}},
    };
    for (const Arrangement& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.what);
        scene_->removeAllChildren();
        journal_.clear();
        addLayers(arrangement.present);
        step();
        tap(320, 480);
        EXPECT_EQ(journal_, arrangement.seen);
    }
}

TEST_F(TouchOrder, ARealBoxServesItsButtonThenSwallowsEverythingUntilAnswered) {
    addLayers({"header menu", "cell", "panel", "pop-up", "frame menu"});
    uitoolkittest::RecordingBoxCallback answers;
    step();  // the scene runs from the first frame
    Singleton<MessageBoxManager>::getInstance()->show("order", 2, &answers, true, false);
    step();
    MessageBoxPanel* panel = Singleton<MessageBoxManager>::getInstance()->getCurrentPanel();
    ASSERT_NE(panel, nullptr);
    engine::CCMenu* menu = panel->getMessageBox()->getTwoButtonMenu();
    ASSERT_NE(menu, nullptr);
    auto* ok = static_cast<engine::CCNode*>(menu->getChildren()->objectAtIndex(0));
    const engine::CCPoint okCentre = ok->convertToWorldSpace(
        engine::CCPoint(ok->getContentSize().width / 2, ok->getContentSize().height / 2));

    // Beside the buttons the box's panel takes the tap: nothing behind it hears of it.
    tap(5, 5);
    step();
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(answers.answers.empty());

    tap(okCentre.x, okCentre.y);
    step();
    EXPECT_EQ(answers.answers, (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(Singleton<MessageBoxManager>::getInstance()->getCurrentPanel(), nullptr);

    // The box is gone: the frame's menu is in front again.
    tap(okCentre.x, okCentre.y);
    EXPECT_EQ(journal_, (TouchJournal{"frame menu"}));
}

// A delegate writing where each phase of its touch landed.
class PathRecorder : public engine::CCLayer {
public:
    static PathRecorder* create() {
        auto* layer = new PathRecorder();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
            this, touchprio::kPanel, true);
    }
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) override {
        path.push_back({'b', touch->getLocation()});
        return true;
    }
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*) override {
        path.push_back({'m', touch->getLocation()});
    }
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*) override {
        path.push_back({'e', touch->getLocation()});
    }

    std::vector<std::pair<char, engine::CCPoint>> path;
};

TEST_F(TouchOrder, TapsAndDragsLandOnTheirDesignPoints) {
    PathRecorder* recorder = PathRecorder::create();
    scene_->addChild(recorder);
    step();
    tap(100, 200);
    drag(engine::CCPoint(10, 900), engine::CCPoint(40, 600), 3);
    const std::vector<std::pair<char, engine::CCPoint>> expected = {
        {'b', {100, 200}}, {'e', {100, 200}}, {'b', {10, 900}}, {'m', {20, 800}},
        {'m', {30, 700}},  {'m', {40, 600}},  {'e', {40, 600}},
    };
    ASSERT_EQ(recorder->path.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder->path[i].first, expected[i].first);
        EXPECT_NEAR(recorder->path[i].second.x, expected[i].second.x, 0.5f);
        EXPECT_NEAR(recorder->path[i].second.y, expected[i].second.y, 0.5f);
    }
}

// Typing reaches the field holding the keyboard; until Return a tap only ends the edit, as on a
// phone, and after it taps reach the scene again.
TEST_F(TouchOrder, TypedTextReachesTheFieldAndTapsWaitForReturn) {
    addLayers({"panel"});
    engine::CCTextFieldTTF* field = engine::CCTextFieldTTF::createWithPlaceHolder("name", "Helvetica", 20);
    field->setPosition(engine::CCPoint(320, 480));
    scene_->addChild(field);
    step();
    ASSERT_TRUE(field->attachWithIME());
    step(2);  // the keyboard is shown from the next frame
    type("h\xc3\xa9");
    EXPECT_STREQ(field->getString(), "h\xc3\xa9");
    tap(100, 100);
    EXPECT_TRUE(journal_.empty());

    ASSERT_TRUE(field->attachWithIME());
    step(2);
    type("llo\n");
    EXPECT_STREQ(field->getString(), "h\xc3\xa9llo");
    step(2);
    tap(100, 100);
    EXPECT_EQ(journal_, (TouchJournal{"panel"}));
}

}  // namespace
