// The check box without a GL context: taps through a host layer (the order of its events, a
// touch that leaves), silent state changes, its looks by state, its size and cloning.
#include <gtest/gtest.h>

#include "extensions/widgets/CheckBox.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::ListenerEvent;
using widgetstest::near;

namespace {

// Checks how CheckBox turns touches into a selected state, and which of its five images show for
// each mix of selected, held and disabled. Every test starts from the box made by the fixture,
// whose images differ in size so that the one deciding the widget's size can be told apart. Taps
// go through the host layer and end in a check box event, while state set from code changes the
// images without any event.
class CheckBoxTest : public widgetstest::ImageWidgetTest {
protected:
    CheckBox* box() {
        CheckBox* box = CheckBox::create();
        box->loadTextures(d_.c_str(), b_.c_str(), a_.c_str(), c_.c_str(), e_.c_str());
        box->setPosition(CCPoint(100, 100));
        return box;
    }
    // Which of the five images show, in the order of the box's images.
    static std::vector<bool> shown(CheckBox* box) {
        // The order is background, pressed background, cross, disabled background, disabled cross;
        // the expected lists in the tests below follow it.
        std::vector<bool> out;
        for (int i = 0; i < 5; ++i) out.push_back(box->getImageRenderer(static_cast<CheckBox::Image>(i))->isVisible());
        return out;
    }
};

TEST_F(CheckBoxTest, NewBoxIsUnselectedWithoutCross) {
    // The local variable hides the method of the same name from its own declaration on, so the
    // call needs this->.
    CheckBox* box = this->box();
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_FALSE(box->getImageRenderer(CheckBox::kFrontCross)->isVisible());
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getDescription(), "CheckBox");
    // The size is the background's (30 x 30) although the cross is larger.
    EXPECT_TRUE(near(box->getSize(), CCSize(30, 30)));
    EXPECT_TRUE(near(box->getContentSize(), CCSize(30, 30)));
    // The background is the image that decides the size, whatever the other four measure.
    EXPECT_EQ(box->getVirtualRenderer(), box->getImageRenderer(CheckBox::kBackGround));
    for (int i = 0; i < 5; ++i) {
        CCNode* renderer = box->getImageRenderer(static_cast<CheckBox::Image>(i));
        EXPECT_EQ(renderer->getParent(), box);
        EXPECT_EQ(renderer->getZOrder(), -1);
        EXPECT_EQ(renderer->getTag(), -1);
    }
}

TEST_F(CheckBoxTest, TapsToggleAndReport) {
    CheckBox* box = this->box();
    recorder_.listenTo(box);
    host()->addWidget(box);
    // The rows share one box and build on each other: the first leaves it selected, the second
    // unselects it, the third must leave it unselected. Their order matters.
    struct Row {
        const char* name;
        CCPoint end;
        bool selected;
        // The check box event comes after the touch end, with 0 for selected and 1 for unselected.
        std::vector<ListenerEvent> events;
    } rows[] = {
        {"tap selects", CCPoint(100, 100), true,
         {{ListenerEvent::Touch, box, 0}, {ListenerEvent::Touch, box, 2}, {ListenerEvent::CheckBox, box, 0}}},
        {"move within, release unselects", CCPoint(105, 95), false,
         {{ListenerEvent::Touch, box, 0},
          {ListenerEvent::Touch, box, 1},
          {ListenerEvent::Touch, box, 2},
          {ListenerEvent::CheckBox, box, 1}}},
        // Leaving the box: the move is reported, the end is not (no canceled event).
        {"touch leaves", CCPoint(300, 250), false,
         {{ListenerEvent::Touch, box, 0}, {ListenerEvent::Touch, box, 1}}},
    };
    for (const Row& row : rows) {
        recorder_.clear();
        touches_.began(100, 100);
        // A plain tap sends no move, because a move inside the box would add a touch event with
        // code 1. The box is 30 x 30 around (100, 100), so (105, 95) is still inside.
        if (!near(row.end, CCPoint(100, 100))) touches_.moved(row.end.x, row.end.y);
        touches_.ended(row.end.x, row.end.y);
        EXPECT_EQ(box->getSelectedState(), row.selected) << row.name;
        EXPECT_EQ(box->getImageRenderer(CheckBox::kFrontCross)->isVisible(), row.selected) << row.name;
        EXPECT_EQ(recorder_.events, row.events) << row.name;
        // Also holds for the touch that left the box: the pressed look must not stay behind.
        EXPECT_EQ(box->getBrightStyle(), kBrightStyleNormal) << row.name;
    }
}

TEST_F(CheckBoxTest, PressedLookWhileHeld) {
    CheckBox* box = this->box();
    host()->addWidget(box);
    touches_.began(100, 100);
    // While held, only the pressed background shows. The cross waits for the release, since the
    // state changes there and not on the press.
    EXPECT_EQ(shown(box), (std::vector<bool>{false, true, false, false, false}));
    touches_.ended(100, 100);
    EXPECT_EQ(shown(box), (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(CheckBoxTest, SilentStateAndDisabledLooks) {
    CheckBox* box = this->box();
    recorder_.listenTo(box);
    box->setSelectedState(false);  // the current state: nothing
    box->setSelectedState(true);
    EXPECT_TRUE(box->getImageRenderer(CheckBox::kFrontCross)->isVisible());
    EXPECT_FALSE(box->getImageRenderer(CheckBox::kFrontCrossDisabled)->isVisible());
    // Selecting from code updates the images but reports nothing, so a listener hears only of
    // changes made by taps.
    EXPECT_TRUE(recorder_.events.empty());
    struct Row {
        bool selected;
        bool bright;
        std::vector<bool> shown;
    } rows[] = {
        {true, false, {false, false, false, true, true}},
        {true, true, {true, false, true, false, false}},
        {false, false, {false, false, false, true, false}},
        {false, true, {true, false, false, false, false}},
    };
    // Each state is seen turned off and then on again. A selected box swaps both background and
    // cross for their disabled images; an unselected one shows the disabled background alone.
    for (const Row& row : rows) {
        box->setSelectedState(row.selected);
        box->setBright(row.bright);
        EXPECT_EQ(shown(box), row.shown) << row.selected << " " << row.bright;
    }
}

TEST_F(CheckBoxTest, FitsAnchorsFlipsAndColour) {
    CheckBox* box = this->box();
    box->ignoreContentAdaptWithSize(false);
    box->setSize(CCSize(60, 90));
    // Each image is stretched from its own size: the 30 x 30 background gives 60 / 30 = 2 and 90 /
    // 30 = 3, the 100 wide cross gives 60 / 100 = 0.6.
    EXPECT_FLOAT_EQ(box->getImageRenderer(CheckBox::kBackGround)->getScaleX(), 2);
    EXPECT_FLOAT_EQ(box->getImageRenderer(CheckBox::kBackGround)->getScaleY(), 3);
    EXPECT_FLOAT_EQ(box->getImageRenderer(CheckBox::kFrontCross)->getScaleX(), 0.6f);
    box->setAnchorPoint(CCPoint(0, 1));
    box->setFlipY(true);
    box->setColor(ccc3(1, 2, 3));
    // All five are checked, hidden ones included, because any of them may be shown later without
    // the anchor, flip or colour being set again.
    for (int i = 0; i < 5; ++i) {
        CCSprite* renderer = box->getImageRenderer(static_cast<CheckBox::Image>(i));
        EXPECT_TRUE(near(renderer->getAnchorPoint(), CCPoint(0, 1))) << i;
        EXPECT_TRUE(renderer->isFlipY()) << i;
        EXPECT_EQ(renderer->getColor().b, 3) << i;
    }
    // Back to the content size: the background decides, the others are at scale 1.
    box->ignoreContentAdaptWithSize(true);
    EXPECT_TRUE(near(box->getSize(), CCSize(30, 30)));
    EXPECT_FLOAT_EQ(box->getImageRenderer(CheckBox::kFrontCross)->getScaleX(), 1);
}

TEST_F(CheckBoxTest, CloneKeepsStateNotListener) {
    CheckBox* box = this->box();
    // Only the original is listened to. It never joins the host, so the tap below can reach the
    // copy alone.
    recorder_.listenTo(box);
    box->setSelectedState(true);
    auto* copy = dynamic_cast<CheckBox*>(box->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->getSelectedState());
    EXPECT_TRUE(copy->getImageRenderer(CheckBox::kFrontCross)->isVisible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(copy->getImageFile(static_cast<CheckBox::Image>(i)), box->getImageFile(static_cast<CheckBox::Image>(i)));
    }
    copy->setPosition(CCPoint(200, 200));
    host()->addWidget(copy);
    recorder_.clear();
    touches_.tap(200, 200);
    // The tap did reach the copy, since its state changed from selected to unselected. The missing
    // event therefore means that the listener was not copied.
    EXPECT_FALSE(copy->getSelectedState());
    EXPECT_TRUE(recorder_.of(ListenerEvent::CheckBox).empty());
}

}  // namespace
