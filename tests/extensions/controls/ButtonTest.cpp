// The push button without a GL context: defaults, sizing around the title, per-state
// entries and their fallbacks, the refusals, and touch scripts through the dispatcher.
#include <gtest/gtest.h>

#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "extensions/controls/CCControlButton.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/controls/ControlsTestSupport.h"

using namespace engine;
using namespace engine::extension;
using controlstest::ControlRecorder;
using controlstest::FakeLabel;

namespace {

// A nine-slice sprite that writes down what the button asks of it.
class RecordingScale9 : public CCScale9Sprite {
public:
    // The sprite comes back autoreleased, so the caller holds no reference of its own. In these
    // tests the button keeps it alive once it has become a child.
    static RecordingScale9* create() {
        auto* sprite = new RecordingScale9();
        sprite->init();
        sprite->autorelease();
        return sprite;
    }
    // Each override writes down the argument and then forwards it, so the sprite still behaves
    // like a real one and the vectors keep the order of the calls.
    void setPreferredSize(const CCSize& size) override {
        preferred.push_back(size);
        CCScale9Sprite::setPreferredSize(size);
    }
    void setColor(const ccColor3B& color) override {
        colors.push_back(color);
        CCScale9Sprite::setColor(color);
    }
    void setOpacity(uint8_t opacity) override {
        opacities.push_back(opacity);
        CCScale9Sprite::setOpacity(opacity);
    }
    std::vector<CCSize> preferred;
    std::vector<ccColor3B> colors;
    // Held as int rather than uint8_t, so a failed comparison prints numbers instead of
    // characters.
    std::vector<int> opacities;
};

// Runs the button on fake labels of a fixed size, so expected layouts can be worked out by hand
// instead of depending on font metrics.
class ButtonTest : public scenetest::SceneTest {
protected:
    // A button with a 60 x 20 fake title over an empty background.
    CCControlButton* fakeButton(const char* text = "title") {
        // Each call points label_ at a new title. A test that makes a second button can no longer
        // reach the first one's label through this field.
        label_ = FakeLabel::create(60, 20, text);
        CCControlButton* button = CCControlButton::create(label_, CCScale9Sprite::createEmpty());
        EXPECT_NE(button, nullptr);
        return button;
    }
    // Exact float comparison is enough here, because the expected sizes are small whole numbers
    // that a float holds without rounding.
    static bool sizeIs(const CCSize& s, float w, float h) { return s.width == w && s.height == h; }
    FakeLabel* label_ = nullptr;
};

TEST_F(ButtonTest, CreateGivesAnEmptyHelveticaTitleOverAnEmptyBackgroundWithoutGL) {
    // Has to exist before the button is created, so that the zero count at the end covers
    // construction, the getters and the colour change together.
    gl::ScopedRecorder recorder;
    CCControlButton* button = CCControlButton::create();
    ASSERT_NE(button, nullptr);
    // The font name and size are read through the concrete label class. The cast gives null if the
    // default title is any other kind of node, and the assertion stops the test before it is used.
    auto* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "");
    EXPECT_STREQ(label->getFontName(), "Helvetica");
    EXPECT_EQ(label->getFontSize(), 12);
    EXPECT_STREQ(button->getTitleTTFForState(CCControlStateNormal), "Helvetica");
    // No highlighted label was set, so the query falls back to the normal state's label and
    // reports its size of 12.
    EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateHighlighted), 12);
    EXPECT_STREQ(button->getTitleBMFontForState(CCControlStateNormal), "");
    ASSERT_NE(button->getBackgroundSprite(), nullptr);
    EXPECT_EQ(button->getBackgroundSprite()->getBatchNode(), nullptr);
    EXPECT_TRUE(button->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(button->getLabelAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(button->getZoomOnTouchDown());
    EXPECT_TRUE(button->doesAdjustBackgroundImage());
    EXPECT_EQ(button->getHorizontalMargin(), 8);
    EXPECT_EQ(button->getVerticalMargin(), 2);
    EXPECT_EQ(button->getTouchPriority(), 1);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getState(), CCControlStateNormal);
    EXPECT_FALSE(button->isPushed());
    EXPECT_TRUE(button->getTitleLabel()->isVisible());
    // The empty label takes a colour, still without a GL call.
    button->setTitleColorForState(ccc3(200, 10, 10), CCControlStateNormal);
    EXPECT_EQ(label->getColor().r, 200);
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(ButtonTest, SizesAroundTheTitleOrToThePreferredSize) {
    struct Row {
        const char* name;
        std::function<void(CCControlButton*)> act;
        float width, height;
        float backgroundWidth, backgroundHeight;
    };
    // Every row starts from a 60 x 20 title. Default margins count on both sides: 60 + 2 * 8 = 76
    // and 20 + 2 * 2 = 24. Margins of 3 and 5 give 60 + 6 = 66 and 20 + 10 = 30. A zero in one
    // preferred dimension takes the bare title size for that dimension, hence 100 x 20.
    const std::vector<Row> rows = {
        {"margins around the title", [](CCControlButton*) {}, 76, 24, 76, 24},
        {"preferred (100, 50)", [](CCControlButton* b) { b->setPreferredSize(CCSize(100, 50)); }, 100, 50, 100, 50},
        {"preferred (100, 0): the title height without margins",
         [](CCControlButton* b) { b->setPreferredSize(CCSize(100, 0)); }, 100, 20, 100, 20},
        {"preferred (0, 0) adjusts again",
         [](CCControlButton* b) {
             // A real preferred size goes in first, so that the zeros have something to undo.
             // Without this step the row would pass even if (0, 0) were ignored.
             b->setPreferredSize(CCSize(100, 50));
             b->setPreferredSize(CCSize(0, 0));
         },
         76, 24, 76, 24},
        {"margins", [](CCControlButton* b) { b->setMargins(3, 5); }, 66, 30, 66, 30},
        {"label anchor (0, 0.5): the union of label and background",
         [](CCControlButton* b) {
             b->setLabelAnchorPoint(CCPoint(0, 0.5f));
             // Lays the button out at once, so the size read afterwards includes the moved label.
             // The background stays 76 wide with its centre at 38; the label then runs from 38 to
             // 98, so the union is 98 wide.
             b->needsLayout();
         },
         98, 24, 76, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh button for each row keeps the settings of one row from leaking into the next.
        CCControlButton* button = fakeButton();
        row.act(button);
        EXPECT_TRUE(sizeIs(button->getContentSize(), row.width, row.height))
            << button->getContentSize().width << " x " << button->getContentSize().height;
        const CCSize bg = button->getBackgroundSprite()->getContentSize();
        // Checked apart from the button's own size because the two can differ: in the label anchor
        // row the button is 98 wide and its background still 76.
        EXPECT_TRUE(sizeIs(bg, row.backgroundWidth, row.backgroundHeight)) << bg.width << " x " << bg.height;
        // Label and background sit at the button's centre.
        const CCPoint centre(button->getContentSize().width / 2, button->getContentSize().height / 2);
        // This is the position of the anchor point, not the middle of the label's box, so it holds
        // for the (0, 0.5) anchor too.
        EXPECT_TRUE(button->getTitleLabel()->getPosition().equals(centre));
        EXPECT_TRUE(button->getBackgroundSprite()->getPosition().equals(centre));
    }
    // With anchor (0, 0.5) the label starts at the centre and reaches past the right edge.
    CCControlButton* button = fakeButton();
    button->setLabelAnchorPoint(CCPoint(0, 0.5f));
    button->needsLayout();
    // The button is 98 wide, so its centre is at 49. A 60 wide label anchored at its left edge
    // covers 49 to 109, while the 76 wide background covers 11 to 87; from 11 to 109 is again 98.
    const CCRect box = button->getTitleLabel()->boundingBox();
    EXPECT_EQ(box.getMinX(), 49);
    EXPECT_EQ(box.getMaxX(), 109);
}

TEST_F(ButtonTest, PerStateEntriesFallBackToTheNormalState) {
    // Built with new and never initialised, to show what the getters give when no state has an
    // entry: white, an empty string, and null for label and background. It is not autoreleased, so
    // the test releases it by hand.
    CCControlButton* raw = new CCControlButton();
    EXPECT_TRUE(ccc3BEqual(raw->getTitleColorForState(CCControlStateDisabled), ccc3(255, 255, 255)));
    EXPECT_STREQ(raw->getTitleForState(CCControlStateDisabled)->getCString(), "");
    EXPECT_EQ(raw->getTitleLabelForState(CCControlStateNormal), nullptr);
    EXPECT_EQ(raw->getBackgroundSpriteForState(CCControlStateNormal), nullptr);
    raw->release();

    CCControlButton* button = fakeButton("plain");
    // No title was set by hand: the normal title was taken from the label's text at creation, and
    // the disabled state falls back to it.
    EXPECT_STREQ(button->getTitleForState(CCControlStateDisabled)->getCString(), "plain");
    EXPECT_TRUE(ccc3BEqual(button->getTitleColorForState(CCControlStateDisabled), ccc3(255, 255, 255)));
    button->setTitleColorForState(ccc3(1, 2, 3), CCControlStateNormal);
    // The fallback is looked up at the time of the call, so a later change to the normal colour
    // shows in the disabled state as well.
    EXPECT_TRUE(ccc3BEqual(button->getTitleColorForState(CCControlStateDisabled), ccc3(1, 2, 3)));
    // The fallback hands out the same label object, not a copy, which is why a pointer comparison
    // works.
    EXPECT_EQ(button->getTitleLabelForState(CCControlStateHighlighted), label_);
    EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateDisabled), button->getBackgroundSprite());
    // Removing the normal title leaves no title for any state; the label keeps its text.
    button->setTitleForState(nullptr, CCControlStateNormal);
    // Null here, unlike the empty string of the uninitialised button above. Callers of
    // getTitleForState must be ready for both.
    EXPECT_EQ(button->getTitleForState(CCControlStateHighlighted), nullptr);
    EXPECT_STREQ(label_->getString(), "plain");

    // A highlighted title without a highlighted background: the title changes, the
    // background stays the normal one.
    CCControlButton* b2 = fakeButton("plain");
    // Kept so that the check after highlighting can compare identity: falling back must leave this
    // very sprite in place.
    CCScale9Sprite* normalBackground = b2->getBackgroundSprite();
    b2->setTitleForState(CCString::create("pressed"), CCControlStateHighlighted);
    b2->setTitleColorForState(ccc3(9, 9, 9), CCControlStateHighlighted);
    // Both states share one label, so the state change writes the highlighted text and colour into
    // it. Going back to normal has to write the normal title again, or "pressed" would remain.
    b2->setHighlighted(true);
    EXPECT_STREQ(b2->getCurrentTitle()->getCString(), "pressed");
    EXPECT_STREQ(label_->getString(), "pressed");
    EXPECT_EQ(label_->getColor().r, 9);
    EXPECT_EQ(b2->getBackgroundSprite(), normalBackground);
    b2->setHighlighted(false);
    EXPECT_STREQ(label_->getString(), "plain");

    // A label of its own for the disabled state; only the current one shows.
    FakeLabel* disabledLabel = FakeLabel::create(30, 10, "off");
    // The button is still in the normal state here, so the new label is added hidden until
    // setEnabled(false) makes its state the current one.
    b2->setTitleLabelForState(disabledLabel, CCControlStateDisabled);
    EXPECT_FALSE(disabledLabel->isVisible());
    EXPECT_EQ(disabledLabel->getZOrder(), 1);
    b2->setEnabled(false);
    EXPECT_EQ(b2->getTitleLabel(), disabledLabel);
    EXPECT_TRUE(disabledLabel->isVisible());
    EXPECT_FALSE(label_->isVisible());
    // The size now follows the disabled label: 30 + 16 = 46 and 10 + 4 = 14.
    EXPECT_TRUE(sizeIs(b2->getContentSize(), 46, 14));
    // Replacing a state's label removes the old one from the children.
    FakeLabel* another = FakeLabel::create(10, 10);
    // Disabled is the current state at this point, so this swaps out the label that is showing,
    // not a hidden one.
    b2->setTitleLabelForState(another, CCControlStateDisabled);
    EXPECT_EQ(disabledLabel->getParent(), nullptr);
    EXPECT_EQ(another->getParent(), b2);
}

TEST_F(ButtonTest, ANewStateBackgroundGetsThePreferredSizePlusOneThenTheSize) {
    CCControlButton* button = fakeButton();
    RecordingScale9* first = RecordingScale9::create();
    button->setBackgroundSpriteForState(first, CCControlStateHighlighted);
    EXPECT_TRUE(first->preferred.empty()) << "no preferred size set";

    // Goes to backgrounds the button already holds, including that of a state not showing: first
    // belongs to the highlighted state and still gets the call.
    button->setPreferredSize(CCSize(100, 50));
    RecordingScale9* second = RecordingScale9::create();
    button->setBackgroundSpriteForState(second, CCControlStateDisabled);
    // An assertion, not an expectation, because the next two lines index the vector.
    ASSERT_EQ(second->preferred.size(), 2u);
    // A background added while a preferred size is set gets two calls in this order: 100 + 1 by 50
    // + 1, then the real 100 x 50. Swapping them would leave the sprite one unit too large.
    EXPECT_TRUE(sizeIs(second->preferred[0], 101, 51));
    EXPECT_TRUE(sizeIs(second->preferred[1], 100, 50));
    // The preferred size reached the earlier background once, without the +1 step.
    ASSERT_EQ(first->preferred.size(), 1u);
    EXPECT_TRUE(sizeIs(first->preferred[0], 100, 50));
    // Replacing a state's background removes the old one from the children.
    EXPECT_EQ(first->getParent(), button);
    button->setBackgroundSpriteForState(RecordingScale9::create(), CCControlStateHighlighted);
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(ButtonTest, ColourAndOpacityGoToTheBackgroundsNotTheLabels) {
    RecordingScale9* background = RecordingScale9::create();
    label_ = FakeLabel::create(60, 20);
    CCControlButton* button = CCControlButton::create(label_, background);
    ASSERT_NE(button, nullptr);
    RecordingScale9* pressed = RecordingScale9::create();
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    // Creating the button may already have sent values to its background, so the record is emptied
    // to count just the two calls below. Nothing is cleared on pressed, so the count of one also
    // shows that adding it for a state sent no colour.
    background->colors.clear();
    background->opacities.clear();
    button->setColor(ccc3(10, 20, 30));
    button->setOpacity(77);
    EXPECT_EQ(button->getColor().g, 20);
    EXPECT_EQ(button->getOpacity(), 77);
    // Both sprites must have received the values, although just the normal one is showing. A
    // background that missed them would change colour when the state changes.
    for (RecordingScale9* s : {background, pressed}) {
        ASSERT_EQ(s->colors.size(), 1u);
        EXPECT_EQ(s->colors[0].b, 30);
        EXPECT_EQ(s->opacities, std::vector<int>{77});
    }
    // The label keeps white and full opacity; its colour is set through the per-state title
    // colours instead.
    EXPECT_TRUE(ccc3BEqual(label_->getColor(), ccc3(255, 255, 255)));
    EXPECT_EQ(label_->getOpacity(), 255);
}

TEST_F(ButtonTest, RefusesBadLabelsAndBackgrounds) {
    enginetest::LogCapture log;
    // Gives a new uninitialised button for each refusal, so no failed initialisation affects the
    // next. adopt takes over the reference from new, and the button is released at the end of the
    // statement.
    auto fresh = [] { return RefPtr<CCControlButton>::adopt(new CCControlButton()); };
    // The four cases in turn: no background, a node without colour, a node with colour that is not
    // a label, and no label at all.
    EXPECT_FALSE(fresh()->initWithLabelAndBackgroundSprite(FakeLabel::create(1, 1), nullptr));
    EXPECT_FALSE(fresh()->initWithLabelAndBackgroundSprite(CCNode::create(), CCScale9Sprite::createEmpty()));
    EXPECT_FALSE(fresh()->initWithLabelAndBackgroundSprite(CCNodeRGBA::create(), CCScale9Sprite::createEmpty()));
    EXPECT_FALSE(fresh()->initWithLabelAndBackgroundSprite(nullptr, CCScale9Sprite::createEmpty()));
    // The factory passes a refused initialisation on as null, so callers have to check its result.
    EXPECT_EQ(CCControlButton::create(nullptr, CCScale9Sprite::createEmpty()), nullptr);
    EXPECT_TRUE(log.contains("refused: a button needs a background sprite"));
    EXPECT_TRUE(log.contains("refused: a button title must be a label with colour and opacity"));

    CCControlButton* button = fakeButton();
    // One label for two states, or a label with another parent: refused, entries unchanged.
    button->setTitleLabelForState(label_, CCControlStateHighlighted);
    EXPECT_EQ(button->getTitleLabelDispatchTable()->count(), 1u);
    auto parent = scenetest::newNode();
    FakeLabel* adopted = FakeLabel::create(5, 5);
    parent->addChild(adopted);
    button->setTitleLabelForState(adopted, CCControlStateNormal);
    EXPECT_EQ(button->getTitleLabelForState(CCControlStateNormal), label_);
    EXPECT_EQ(adopted->getParent(), parent.get());
    EXPECT_TRUE(log.contains("refused: a title label that already has a parent"));
    // Taken before the three null calls. An equal count afterwards shows that a refusal happens
    // before the old child is removed, so the state keeps its label and background.
    unsigned int children = button->getChildrenCount();
    button->setTitleLabelForState(nullptr, CCControlStateNormal);
    button->setBackgroundSpriteForState(nullptr, CCControlStateNormal);
    button->setBackgroundSpriteFrameForState(nullptr, CCControlStateNormal);
    EXPECT_EQ(button->getChildrenCount(), children);
    EXPECT_EQ(button->getTitleLabelForState(CCControlStateNormal), label_);
    EXPECT_NE(button->getBackgroundSpriteForState(CCControlStateNormal), nullptr);
    EXPECT_TRUE(log.contains("refused: a button state needs a title label"));
    EXPECT_TRUE(log.contains("refused: a button state needs a background sprite"));
    EXPECT_TRUE(log.contains("refused: a button state needs a sprite frame"));
}

// Touch scripts: a button at (100, 100), 76 x 24, so x 62..138 and y 88..112 are inside.
struct Step {
    char kind;  // b began, m moved, e ended, c cancelled, or a set-up letter: D disable, S select
    float x, y;
    std::vector<int> events;  // all events so far
    int state;
    bool highlighted;
};

// One touch sequence with its optional preparation. An empty setUp means the button is used as
// created.
struct Script {
    const char* name;
    std::function<void(CCControlButton*, CCNode* holder)> setUp;
    std::vector<Step> steps;
};

TEST_F(ButtonTest, TouchScripts) {
    // Each value serves for both axes: 100 is inside the button on x and y, 160 is outside on
    // both. A point such as (in, out) is therefore outside.
    const float in = 100, out = 160;
    // In the slide script the press adds 1, leaving adds 16, a further move outside adds 4, coming
    // back adds 8, a move within adds 2 and the release inside adds 32. A release outside adds 64
    // instead. Disabling during a press does not end the touch: the later release still sends its
    // event.
    const std::vector<Script> scripts = {
        {"press and release inside", nullptr, {{'b', in, in, {1}, 2, true}, {'e', in, in, {1, 32}, 1, false}}},
        {"slide out and back",
         nullptr,
         {{'b', in, in, {1}, 2, true},
          {'m', in, out, {1, 16}, 1, false},
          {'m', out, out, {1, 16, 4}, 1, false},
          {'m', in, in, {1, 16, 4, 8}, 2, true},
          {'m', in + 5, in, {1, 16, 4, 8, 2}, 2, true},
          {'e', in, in, {1, 16, 4, 8, 2, 32}, 1, false}}},
        {"release outside", nullptr, {{'b', in, in, {1}, 2, true}, {'e', out, in, {1, 64}, 1, false}}},
        {"edge counts as inside", nullptr, {{'b', 62, 112, {1}, 2, true}, {'e', 138, 88, {1, 32}, 1, false}}},
        {"starting outside", nullptr, {{'b', out, in, {}, 1, false}, {'e', in, in, {}, 1, false}}},
        {"disabled", [](CCControlButton* b, CCNode*) { b->setEnabled(false); },
         {{'b', in, in, {}, 4, false}, {'e', in, in, {}, 4, false}}},
        {"invisible", [](CCControlButton* b, CCNode*) { b->setVisible(false); }, {{'b', in, in, {}, 1, false}}},
        {"under an invisible ancestor", [](CCControlButton*, CCNode* holder) { holder->setVisible(false); },
         {{'b', in, in, {}, 1, false}}},
        {"selected: the first move drops the highlight silently",
         [](CCControlButton* b, CCNode*) { b->setSelected(true); },
         {{'b', in, in, {1}, 2, true}, {'m', in, in, {1}, 1, false}, {'m', out, in, {1}, 1, false},
          {'e', in, in, {1, 32}, 1, false}}},
        {"disabled while pressed", nullptr,
         {{'b', in, in, {1}, 2, true}, {'D', 0, 0, {1}, 4, true}, {'m', in, in, {1}, 1, false},
          {'e', in, in, {1, 32}, 1, false}}},
        {"disabled while pressed, released in place", nullptr,
         {{'b', in, in, {1}, 2, true}, {'D', 0, 0, {1}, 4, true}, {'e', out, in, {1, 64}, 1, false}}},
        {"cancelled", nullptr, {{'b', in, in, {1}, 2, true}, {'c', in, in, {1, 128}, 1, false}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // The driver, the nodes and the recorder are made anew for each script, so no touch or
        // recorded event carries over.
        controlstest::TouchDriver touches;
        auto root = scenetest::newNode();
        auto holder = scenetest::newNode();
        root->addChild(holder.get());
        CCControlButton* button = fakeButton();
        button->setPosition(CCPoint(100, 100));
        holder->addChild(button);
        auto target = RefPtr<ControlRecorder>::adopt(new ControlRecorder());
        // The mask 0x1FF sets the nine lowest bits and so covers every event value the scripts
        // expect, 1 to 128. An event that a script does not list shows up as an extra entry and
        // fails the comparison.
        button->addTargetWithActionForControlEvents(target.get(), cccontrol_selector(ControlRecorder::onEvent), 0x1FF);
        // Runs before the scene is entered, so the button is already disabled, hidden or selected
        // when the first touch arrives. An empty function tests as false and is skipped.
        if (script.setUp) script.setUp(button, holder.get());
        // Entering the root carries on to its children, so the button must already be in the tree.
        // It has to happen before the touches, which go to nodes that are in a running scene.
        root->onEnter();
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const Step& s = script.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " '" << s.kind << "'");
            switch (s.kind) {
                case 'b': touches.began(s.x, s.y); break;
                case 'm': touches.moved(s.x, s.y); break;
                case 'e': touches.ended(s.x, s.y); break;
                case 'c': touches.cancelled(s.x, s.y); break;
                case 'D': button->setEnabled(false); break;
            }
            // The recorder is not cleared between steps, so each list is the whole history. This
            // catches a wrong order and an unwanted event as well as a missing one.
            EXPECT_EQ(target->events, s.events);
            EXPECT_EQ(button->getState(), s.state);
            EXPECT_EQ(button->isHighlighted(), s.highlighted);
        }
        // Pairs with onEnter and takes the button out of the running scene before the next script
        // builds its own.
        root->onExit();
    }
}

TEST_F(ButtonTest, APressZoomsAndAReleaseReturnsToScaleOne) {
    controlstest::TouchDriver touches;
    auto root = scenetest::newNode();
    CCControlButton* button = fakeButton();
    button->setPosition(CCPoint(100, 100));
    // A start other than 1 shows that the zoom targets are absolute: the press ends at 1.1, not
    // 0.8 * 1.1 = 0.88, and the release ends at 1, not back at 0.8.
    button->setScale(0.8f);
    root->addChild(button);
    root->onEnter();
    touches.began(100, 100);
    // Action tags are signed ints and this value is too large for one, so the cast is written out.
    CCAction* zoom = button->getActionByTag(static_cast<int>(0xCCCB0001u));
    ASSERT_NE(zoom, nullptr);
    // Five frames of 0.02 s move time on by 0.1 s, by which the zoom must have reached its final
    // scale.
    for (int i = 0; i < 5; ++i) frame(0.02f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.1f);
    touches.ended(100, 100);
    for (int i = 0; i < 5; ++i) frame(0.02f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);

    // Without zoom no action runs.
    button->setZoomOnTouchDown(false);
    touches.began(100, 100);
    // Null also means that no action from the first press and release is left under this tag; the
    // frames run above let them finish.
    EXPECT_EQ(button->getActionByTag(kZoomActionTag), nullptr);
    touches.ended(100, 100);
    root->onExit();
}

}  // namespace
