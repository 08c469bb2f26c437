// The opening story holds every touch while it is on the screen: taps go in through the
// platform view and the real touch dispatcher, a button sits under the story, and two watchers
// stand one step before and one step after the story's priority.
#include <gtest/gtest.h>

#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCMenu.h"
#include "engine/touch/CCTouchDelegateProtocol.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/Classes/ui/GameLogin/gl/CreationStage.h"

namespace {

using engine::CCPoint;

// Counts the touches that begin at it; never claims one, so it hides nothing from others.
class TouchWatcher : public engine::CCObject, public engine::CCTargetedTouchDelegate {
public:
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++began;
        return false;
    }
    void press(engine::CCObject*) { ++presses; }
    int began = 0;
    int presses = 0;
};

class StoryTouches : public logintest::CreationStage {};

TEST_F(StoryTouches, TheStoryHoldsEveryTouchAtItsPriorityWhileItIsOn) {
    ASSERT_EQ(OpeningComicsStep::kTouchPriority, -16000);
    engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    TouchWatcher before;
    TouchWatcher after;
    dispatcher->addTargetedDelegate(&before, OpeningComicsStep::kTouchPriority - 1, false);
    dispatcher->addTargetedDelegate(&after, OpeningComicsStep::kTouchPriority + 1, false);

    // The button under the story: the middle 200 points of the screen, at the menus' priority.
    TouchWatcher button;
    auto* item = new engine::CCMenuItem();
    item->autorelease();
    item->setContentSize(engine::CCSize(200, 200));
    item->setAnchorPoint(CCPoint(0.5f, 0.5f));
    item->setPosition(CCPoint(0, 0));
    item->setEnabled(true);
    item->setTarget(&button, menu_selector(TouchWatcher::press));
    engine::CCMenu* menu = engine::CCMenu::createWithItem(item);
    ASSERT_NE(menu, nullptr);
    menu->setPosition(CCPoint(320, 480));
    scene_->addChild(menu, -1);
    step();
    tap(320, 480);
    ASSERT_EQ(button.presses, 1) << "the button answers while no story is on";

    OpeningComicsStep* story = OpeningComicsStep::create();
    ASSERT_NE(story, nullptr);
    scene_->addChild(story, 0, 13);
    story->showStep(0);
    step();
    tap(320, 480);
    tap(40, 40);
    EXPECT_EQ(button.presses, 1) << "the story holds the tap on the button";
    EXPECT_EQ(after.began, 1) << "only the first tap reached the watcher after the story";
    EXPECT_EQ(before.began, 3) << "the watcher before the story sees every tap";

    story->removeFromParentAndCleanup(true);
    step();
    tap(320, 480);
    EXPECT_EQ(button.presses, 2) << "once the story is gone the button answers again";
    dispatcher->removeDelegate(&before);
    dispatcher->removeDelegate(&after);
}

}  // namespace
