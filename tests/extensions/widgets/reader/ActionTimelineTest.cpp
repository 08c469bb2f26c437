// The editor's action timelines: the extra ease actions, keyframes and their actions, action
// nodes (timing, tweening to a time, targets that go away), action objects and the manager.
#include <cfloat>
#include <cmath>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/reader/actions/ActionFrame.h"
#include "extensions/widgets/reader/actions/ActionManager.h"
#include "extensions/widgets/reader/actions/ActionNode.h"
#include "extensions/widgets/reader/actions/ActionObject.h"
#include "extensions/widgets/reader/actions/CCActionEaseEx.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"

namespace readertest {
namespace {

using namespace engine::extension;
using engine::CCPoint;
using engine::ccc3;
using engine::ui::Widget;
using widgetstest::near;
using widgetwriters::FrameSpec;
using widgetwriters::widget;

// ---- ease actions ----

// An inner action that remembers the time it was last given.
class TimeProbe : public engine::CCActionInterval {
public:
    // Built in two phases and autoreleased, so a pool has to exist first; the ease tests call
    // ensurePool() before making one.
    static TimeProbe* create() {
        TimeProbe* probe = new TimeProbe();
        probe->initWithDuration(1.0f);
        probe->autorelease();
        return probe;
    }
    // An ease passes its inner action the time it has bent, so what lands here is the result of
    // the easing curve. Nothing is animated.
    void update(float t) override { last = t; }
    // Gives a fresh probe instead of a mirrored one. That is enough for an ease that reverses its
    // inner action and wraps the result, as ReverseAndCopy needs.
    engine::CCFiniteTimeAction* reverse() override { return create(); }
    // Starts outside the range 0 to 1, so a probe that was not updated cannot pass for one that
    // was given 0.
    float last = -1;
};

// Calls update() directly, with no target and no scheduler. It works because the ease updates its
// inner action within the same call, and only if probe is the very action that ease was made from.
float eased(engine::CCActionInterval* ease, TimeProbe* probe, float t) {
    ease->update(t);
    return probe->last;
}

// Each row's half value follows from its curve at t = 0.5. Quadratic in gives 0.5 * 0.5 = 0.25 and
// quadratic out mirrors it as 1 - 0.25 = 0.75. Circle in gives 1 - sqrt(1 - 0.25) = 0.1339746 and
// circle out sqrt(0.75) = 0.8660254. The InOut curves join their two halves at 0.5.
TEST(ExtraEase, ValuesAtZeroHalfAndOne) {
    struct Row {
        const char* name;
        // Each create() is wrapped in a lambda without captures, which converts to a plain
        // function pointer. This gives the whole table one signature, although the factories
        // belong to different classes.
        engine::CCActionInterval* (*make)(engine::CCActionInterval*);
        float half;
    } rows[] = {
        {"QuadraticIn", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuadraticActionIn::create(a); }, 0.25f},
        {"QuadraticOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuadraticActionOut::create(a); }, 0.75f},
        {"QuadraticInOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuadraticActionInOut::create(a); }, 0.5f},
        {"QuarticIn", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuarticActionIn::create(a); }, 0.0625f},
        {"QuarticOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuarticActionOut::create(a); }, 0.9375f},
        {"QuarticInOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuarticActionInOut::create(a); }, 0.5f},
        {"QuinticIn", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuinticActionIn::create(a); }, 0.03125f},
        {"QuinticOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuinticActionOut::create(a); }, 0.96875f},
        {"QuinticInOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseQuinticActionInOut::create(a); }, 0.5f},
        {"CircleIn", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCircleActionIn::create(a); }, 0.13397460f},
        {"CircleOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCircleActionOut::create(a); }, 0.86602540f},
        {"CircleInOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCircleActionInOut::create(a); }, 0.5f},
        {"CubicIn", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCubicActionIn::create(a); }, 0.125f},
        {"CubicOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCubicActionOut::create(a); }, 0.875f},
        {"CubicInOut", [](engine::CCActionInterval* a) -> engine::CCActionInterval* { return CCEaseCubicActionInOut::create(a); }, 0.5f},
    };
    enginetest::ensurePool();
    for (const Row& row : rows) {
        TimeProbe* probe = TimeProbe::create();
        // The ease wraps this row's own probe, so a value left over from an earlier row cannot
        // satisfy the checks below.
        engine::CCActionInterval* ease = row.make(probe);
        ASSERT_NE(ease, nullptr) << row.name;
        // Zero must come through exactly, while the other two points allow for rounding in the
        // powers and square roots.
        EXPECT_EQ(eased(ease, probe, 0.0f), 0.0f) << row.name;
        EXPECT_NEAR(eased(ease, probe, 0.5f), row.half, 1e-6f) << row.name;
        EXPECT_NEAR(eased(ease, probe, 1.0f), 1.0f, 1e-6f) << row.name;
    }
    // The Bezier yields p0 at 0 and p3 at 1; without parameters it stays 0.
    TimeProbe* probe = TimeProbe::create();
    CCEaseBezierAction* bezier = CCEaseBezierAction::create(probe);
    // This has to run before setBezierParameters(), since it checks the curve whose four values
    // are still unset.
    EXPECT_EQ(eased(bezier, probe, 0.5f), 0.0f);
    bezier->setBezierParameters(0.1f, 0.2f, 0.8f, 0.9f);
    EXPECT_NEAR(eased(bezier, probe, 0.0f), 0.1f, 1e-6f);
    // At t = 0.5 the cubic Bezier weighs its values 1, 3, 3, 1 over 8: (0.1 + 0.6 + 2.4 + 0.9) / 8
    // = 0.5.
    EXPECT_NEAR(eased(bezier, probe, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(eased(bezier, probe, 1.0f), 0.9f, 1e-6f);
    enginetest::drainPool();
}

TEST(ExtraEase, ReverseAndCopy) {
    enginetest::ensurePool();
    CCEaseBezierAction* bezier = CCEaseBezierAction::create(TimeProbe::create());
    bezier->setBezierParameters(0, 0.2f, 0.8f, 1);
    // The cast proves that reversing yields another Bezier ease and not just the reversed inner
    // action. The four values come back in opposite order, so 0, 0.2, 0.8, 1 turns into 1, 0.8,
    // 0.2, 0.
    auto* reversed = dynamic_cast<CCEaseBezierAction*>(bezier->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->parameter(0), 1.0f);
    EXPECT_EQ(reversed->parameter(1), 0.8f);
    EXPECT_EQ(reversed->parameter(2), 0.2f);
    EXPECT_EQ(reversed->parameter(3), 0.0f);
    // copy() hands over a reference that the caller owns, unlike the autoreleased results of
    // create() and reverse(), so it needs the release() below and must not be read after it.
    engine::CCObject* copy = bezier->copy();
    auto* copied = dynamic_cast<CCEaseBezierAction*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->parameter(1), 0.2f);
    copy->release();
    // A cubic ease-in reverses to a cubic ease-in.
    CCEaseCubicActionIn* cubic = CCEaseCubicActionIn::create(engine::CCMoveBy::create(1, CCPoint(10, 0)));
    EXPECT_NE(dynamic_cast<CCEaseCubicActionIn*>(cubic->reverse()), nullptr);
    // The copy has to keep the concrete ease type as well; a copy that fell back to a base class
    // would lose the curve.
    engine::CCObject* cubicCopy = cubic->copy();
    EXPECT_NE(dynamic_cast<CCEaseCubicActionIn*>(cubicCopy), nullptr);
    cubicCopy->release();
    enginetest::drainPool();
}

// ---- frames ----

class ActionFrameTest : public ReaderTest {
protected:
    // Runs an action on a fresh widget to its end and returns the widget.
    Widget* runToEnd(engine::CCActionInterval* action, const std::function<void(Widget*)>& setUp = nullptr) {
        // The widget goes back to the caller without an extra reference, so it may be read only
        // until the pool is drained.
        Widget* target = Widget::create();
        // Must come before startWithTarget(), because relative actions such as CCRotateBy take
        // their starting value from the target at that point.
        if (setUp) setUp(target);
        action->startWithTarget(target);
        // Jumps straight to the end, so the duration passed to getAction() has no bearing on the
        // values checked.
        action->update(1.0f);
        return target;
    }
};

// Goes through the frame kinds one by one: getAction() makes the tween, runToEnd() plays it on a
// fresh widget, and the widget's final property is compared with the frame's value.
TEST_F(ActionFrameTest, EachKindReachesItsValue) {
    ActionMoveFrame move;
    move.setPosition(CCPoint(30, 40));
    EXPECT_TRUE(near(runToEnd(move.getAction(1.0f))->getPosition(), CCPoint(30, 40)));
    ActionMoveFrame source;
    source.setPosition(CCPoint(-5, -5));
    EXPECT_TRUE(near(runToEnd(move.getAction(1.0f, &source))->getPosition(), CCPoint(30, 40)));  // source ignored

    ActionScaleFrame scale;
    scale.setScaleX(2);
    scale.setScaleY(3);
    Widget* scaled = runToEnd(scale.getAction(1.0f));
    EXPECT_EQ(scaled->getScaleX(), 2);
    EXPECT_EQ(scaled->getScaleY(), 3);

    ActionRotationFrame rotation;
    rotation.setRotation(90);
    // With no source frame the rotation is absolute, so a CCRotateTo comes back. Given a source,
    // the frame yields a CCRotateBy over the difference of the two angles.
    EXPECT_NE(dynamic_cast<engine::CCRotateTo*>(rotation.getAction(1.0f)), nullptr);
    ActionRotationFrame from30, from120;
    from30.setRotation(30);
    from120.setRotation(120);
    // By difference: +60 from 30, -30 from 120, added to where the target stands.
    EXPECT_EQ(runToEnd(rotation.getAction(1.0f, &from30), [](Widget* w) { w->setRotation(5); })->getRotation(), 65);
    // The widget starts at 5 and turns by 90 - 120 = -30, ending at -25. An absolute rotation
    // would end at 90 whatever the start, which is why the start is not 0.
    EXPECT_EQ(runToEnd(rotation.getAction(1.0f, &from120), [](Widget* w) { w->setRotation(5); })->getRotation(), -25);
    EXPECT_NE(dynamic_cast<engine::CCRotateBy*>(rotation.getAction(1.0f, &from30)), nullptr);

    ActionTintFrame tint;
    tint.setColor(ccc3(10, 20, 30));
    const engine::ccColor3B colour = runToEnd(tint.getAction(1.0f))->getColor();
    EXPECT_EQ(colour.r, 10);
    EXPECT_EQ(colour.g, 20);
    EXPECT_EQ(colour.b, 30);

    ActionFadeFrame fade;
    fade.setOpacity(300);
    // Opacity ends up in a single byte, so 300 arrives as 300 - 256 = 44 and is not clamped to
    // 255.
    EXPECT_EQ(runToEnd(fade.getAction(1.0f))->getOpacity(), 44);

    // The capture has to exist before getAction() is called on the base frame, or the message
    // checked below would be missed.
    enginetest::LogCapture log;
    ActionFrame base;
    EXPECT_EQ(base.getAction(1.0f), nullptr);
    EXPECT_TRUE(log.contains("Need a definition of <getAction> for ActionFrame"));
}

// The rows probe the edges of the easing range. Types 1 to 30 and -1 wrap the move in an ease,
// while 0, 31 and -2 return the bare move, so an unknown type costs the easing but not the
// movement.
TEST_F(ActionFrameTest, Easing) {
    struct Row {
        int type;
        bool bare;
    } rows[] = {{0, true}, {31, true}, {-2, true}, {1, false}, {11, false}, {30, false}, {-1, false}};
    for (const Row& row : rows) {
        ActionMoveFrame move;
        move.setEasingType(row.type);
        engine::CCActionInterval* action = move.getAction(1.0f);
        // An ease holds the move inside itself and is not a CCMoveTo, so this cast succeeds only
        // for an unwrapped action.
        EXPECT_EQ(dynamic_cast<engine::CCMoveTo*>(action) != nullptr, row.bare) << row.type;
    }
    ActionMoveFrame quartic;
    quartic.setEasingType(11);
    EXPECT_NE(dynamic_cast<CCEaseQuarticActionOut*>(quartic.getAction(1.0f)), nullptr);
    ActionMoveFrame elastic;
    elastic.setEasingType(22);
    auto* in = dynamic_cast<engine::CCEaseElasticIn*>(elastic.getAction(1.0f));
    ASSERT_NE(in, nullptr);
    // Elastic eases carry a period besides the curve; the frame supplies 0.3 without being given
    // any parameter.
    EXPECT_EQ(in->getPeriod(), 0.3f);

    // Bezier with fewer than four parameters: the missing ones are 0.
    ActionMoveFrame bezier;
    bezier.setEasingType(-1);
    bezier.setEasingParameters({0.5f, 0.25f});
    auto* curve = dynamic_cast<CCEaseBezierAction*>(bezier.getAction(1.0f));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->parameter(0), 0.5f);
    EXPECT_EQ(curve->parameter(1), 0.25f);
    EXPECT_EQ(curve->parameter(2), 0.0f);
    EXPECT_EQ(curve->parameter(3), 0.0f);
    // An empty list still yields a Bezier ease, with its values at 0, and neither a null action
    // nor a bare move.
    bezier.setEasingParameters({});
    curve = dynamic_cast<CCEaseBezierAction*>(bezier.getAction(1.0f));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->parameter(0), 0.0f);

    // Parameters set twice keep the second list.
    bezier.setEasingParameters({1, 2, 3, 4, 5});
    // One value after five shows that the list is replaced whole: appending, or overwriting only
    // the front, would leave more than {6}.
    bezier.setEasingParameters({6});
    EXPECT_EQ(bezier.getEasingParameters(), std::vector<float>({6}));
}

// ---- nodes, objects and the manager, read from files ----

// A root layout holding widgets with action tags 1 and 2.
ExportValue taggedTree() {
    // The names serve one(), which looks a child up by name, and the tags serve the action nodes,
    // which find their widgets by number. The root has no tag, so it is not given one of the
    // numbers used here.
    return widget("Layout", options({{"name", str("root")}, {"width", num(200)}, {"height", num(200)}}),
                  {widget("Layout", options({{"name", str("one")}, {"actiontag", num(1)}})),
                   widget("Layout", options({{"name", str("two")}, {"actiontag", num(2)}}))});
}

// Sets only the move flag, so the record written from it describes a position and no other kind of
// keyframe.
FrameSpec moveAt(int index, double x, double y) {
    FrameSpec spec;
    spec.frameid = index;
    spec.move = true;
    spec.x = x;
    spec.y = y;
    return spec;
}

class ActionNodeTest : public ReaderTest {
protected:
    // Reads the tagged tree with one action and returns the action.
    ActionObject* readAction(const ExportValue& action, Form form, const char* fileName = "ui/act.json") {
        root_ = readFile(fileWith(taggedTree(), widgetwriters::animation({action})), form, fileName);
        // Must be EXPECT: a fatal assertion returns without a value, which a function returning a
        // pointer cannot do.
        EXPECT_NE(root_, nullptr);
        engine::CCArray* list = ActionManager::getInstance()->getActionList(fileName);
        if (list == nullptr || list->count() == 0) return nullptr;
        return static_cast<ActionObject*>(list->objectAtIndex(0));
    }
    Widget* one() { return root_->getChildByName("one"); }
    // Keeps the widget tree alive between reading and checking. The action nodes do not do this
    // for their targets, so replacing or clearing root_ can leave them without one.
    engine::RefPtr<Widget> root_;
};

// With 0.1 s per index, the keyframes 0, 10 and 30 fall at 0, 1.0 and 3.0 s. Both file forms must
// play alike.
TEST_F(ActionNodeTest, PlaysInTime) {
    using namespace widgetwriters;
    for (Form form : {Form::Json, Form::Stored}) {
        ActionObject* action = readAction(
            widgetwriters::action("walk", false, 0.1, {actionNode(1, {widgetwriters::frame(moveAt(0, 10, 0)), widgetwriters::frame(moveAt(10, 20, 0)), widgetwriters::frame(moveAt(30, 40, 0))})}),
            form);
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->getActionNodeList().size(), 1u);
        // A borrowed pointer: the action's node list keeps the ownership.
        ActionNode* node = action->getActionNodeList()[0].get();
        EXPECT_EQ(node->getTargetNode(), one());
        // The tree is not part of a running scene, and actions on a node that has not entered stay
        // paused, so it is entered by hand before playing.
        root_->onEnter();
        node->playAction();
        // An interval action spends its first tick on starting its clock. Giving that tick no time
        // keeps the sums below simple: after it, elapsed time is the sum of the steps.
        frame(0.0f);
        frame(1.0f / 1024);
        EXPECT_NEAR(one()->getPosition().x, 10, 0.1f) << formName(form);  // the first frame at once
        for (int i = 0; i < 10; ++i) frame(0.1f);
        EXPECT_NEAR(one()->getPosition().x, 20, 0.2f) << formName(form);  // frame 10 after 1.0 s
        for (int i = 0; i < 10; ++i) frame(0.1f);
        // At 2.0 s the tween from 1.0 to 3.0 s is half done: 20 + 0.5 * (40 - 20) = 30.
        EXPECT_NEAR(one()->getPosition().x, 30, 0.3f) << formName(form);  // halfway to frame 30
        // Eleven steps instead of ten carry the clock to about 3.1 s, past the end at 3.0 s, so
        // rounding in the summed steps cannot leave the action just short of done.
        for (int i = 0; i < 11; ++i) frame(0.1f);
        EXPECT_NEAR(one()->getPosition().x, 40, 1e-3f) << formName(form);
        EXPECT_TRUE(node->isActionDone());
        // Pairs with onEnter() above, before the next form's tree replaces this one in root_.
        root_->onExit();
    }
}

// The first keyframe of a kind is reached at once, whatever its index: moves at frames 10 and
// 20 put the widget at frame 10's place in the first frame, then tween to frame 20's.
TEST_F(ActionNodeTest, TheFirstKeyframeIsReachedAtOnceWhateverItsIndex) {
    using namespace widgetwriters;
    ActionObject* action =
        readAction(widgetwriters::action("late", false, 0.1, {actionNode(1, {widgetwriters::frame(moveAt(10, 100, 0)), widgetwriters::frame(moveAt(20, 200, 0))})}), Form::Json);
    ASSERT_NE(action, nullptr);
    ActionNode* node = action->getActionNodeList()[0].get();
    root_->onEnter();
    node->playAction();
    frame(0.0f);
    frame(1.0f / 60);
    // One step of 1/60 s into a tween of 1.0 s has already moved the widget by 100 / 60, about
    // 1.7, hence the tolerance of 2.
    EXPECT_NEAR(one()->getPosition().x, 100, 2.0f);
    for (int i = 0; i < 10; ++i) frame(0.1f);
    EXPECT_NEAR(one()->getPosition().x, 200, 1e-3f);
    root_->onExit();
}

// Here the node is placed at a given time directly, without playAction(), onEnter() or frames. The
// keyframes at 10 and 20 stand for 1.0 and 2.0 s. The result is true only when the time lies on or
// between keyframes.
TEST_F(ActionNodeTest, UpdateToTime) {
    using namespace widgetwriters;
    ActionObject* action =
        readAction(widgetwriters::action("t", false, 0.1, {actionNode(1, {widgetwriters::frame(moveAt(10, 100, 0)), widgetwriters::frame(moveAt(20, 200, 0))})}), Form::Json);
    ActionNode* node = action->getActionNodeList()[0].get();
    // A place that no keyframe uses, so the next check proves that the widget was moved even
    // though the call returns false.
    one()->setPosition(CCPoint(-1, -1));
    EXPECT_FALSE(node->updateToTime(0.5f));  // before every frame: the first frame, applied fully
    EXPECT_TRUE(near(one()->getPosition(), CCPoint(100, 0)));
    EXPECT_TRUE(node->updateToTime(20 * 0.1f));  // exactly at a frame
    EXPECT_TRUE(near(one()->getPosition(), CCPoint(200, 0)));
    // 1.5 s is halfway from 1.0 to 2.0 s, so x is 100 + 0.5 * (200 - 100) = 150.
    EXPECT_TRUE(node->updateToTime(1.5f));  // between frames
    EXPECT_TRUE(near(one()->getPosition(), CCPoint(150, 0), 0.01f));
    // Again a place outside the timeline: staying at (7, 7) shows that the last keyframe is not
    // applied a second time.
    one()->setPosition(CCPoint(7, 7));
    EXPECT_FALSE(node->updateToTime(5.0f));  // after every frame: nothing changes
    EXPECT_TRUE(near(one()->getPosition(), CCPoint(7, 7)));
}

TEST_F(ActionNodeTest, FrameIndexesAndTotalTime) {
    using namespace widgetwriters;
    FrameSpec scale3;
    scale3.frameid = 3;
    scale3.scale = true;
    ActionObject* action = readAction(
        widgetwriters::action("span", false, 0.1,
                              {actionNode(1, {widgetwriters::frame(moveAt(5, 0, 0)), widgetwriters::frame(scale3), widgetwriters::frame(moveAt(30, 0, 0))}),
                               actionNode(2, {widgetwriters::frame(moveAt(5, 0, 0)), widgetwriters::frame(moveAt(50, 0, 0))}), actionNode(3, {})}),
        Form::Json);
    ASSERT_EQ(action->getActionNodeList().size(), 3u);
    // The range spans the node's frames of every kind: the scale at 3 sets the start and the move
    // at 30 the end, although the scale stands second in the file.
    EXPECT_EQ(action->getActionNodeList()[0]->getFirstFrameIndex(), 3);
    EXPECT_EQ(action->getActionNodeList()[0]->getLastFrameIndex(), 30);
    EXPECT_EQ(action->getActionNodeList()[2]->getFirstFrameIndex(), 0);
    EXPECT_EQ(action->getActionNodeList()[2]->getLastFrameIndex(), 0);
    // The total is the longest span of a single node, counted from that node's own first frame: 30
    // - 3 = 27, 50 - 5 = 45 and 0 for the empty one, so 45 * 0.1 = 4.5 s and not 50 * 0.1 = 5.0 s.
    EXPECT_NEAR(action->getTotalTime(), 4.5f, 1e-5f);
    // Tag 3 names no widget: no target, no action.
    EXPECT_EQ(action->getActionNodeList()[2]->getTargetNode(), nullptr);
    EXPECT_EQ(action->getActionNodeList()[2]->getSpawn(), nullptr);
}

TEST_F(ActionNodeTest, JsonRecordsAndMissingKeys) {
    // No "name", no "unittime": empty name, unit time 0 (every tween takes no time).
    ExportValue record = ExportValue::object({{"loop", flag(true)},
                                              {"actionnodelist", ExportValue::array({widgetwriters::actionNode(
                                                                     1, {widgetwriters::frame(moveAt(0, 1, 1)), widgetwriters::frame(moveAt(10, 2, 2))})})}});
    ActionObject* action = readAction(record, Form::Json);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->getName(), "");
    EXPECT_TRUE(action->getLoop());
    EXPECT_EQ(action->getUnitTime(), 0.0f);
    ActionNode* node = action->getActionNodeList()[0].get();
    ASSERT_NE(node->getSpawn(), nullptr);
    // An interval action turns a duration of zero into FLT_EPSILON to avoid dividing by it, so a
    // few of them added together are tiny but not exactly 0.
    EXPECT_LE(node->getSpawn()->getDuration(), 4 * FLT_EPSILON);

    // One record makes one frame per kind present, with the record's index and easing.
    ExportValue multi = ExportValue::object({{"frameid", num(4)}, {"tweenType", num(5)}, {"positionx", num(1)},
                                             {"scalex", num(2)}, {"opacity", num(3)}, {"colorr", num(9)}});
    action = readAction(widgetwriters::action("m", false, 0.1, {widgetwriters::actionNode(1, {multi})}), Form::Json);
    // Fetched anew, since the pointer held so far belongs to the action of the previous read.
    node = action->getActionNodeList()[0].get();
    for (int kind : {kKeyframeMove, kKeyframeScale, kKeyframeFade, kKeyframeTint}) {
        ASSERT_EQ(node->getFrames(kind).size(), 1u) << kind;
        EXPECT_EQ(node->getFrames(kind)[0]->getFrameIndex(), 4);
        EXPECT_EQ(node->getFrames(kind)[0]->getEasingType(), 5);
    }
    // The record has no rotation key, so no rotation frame is made; a made-up one would turn the
    // widget to an angle nobody set.
    EXPECT_TRUE(node->getFrames(kKeyframeRotate).empty());
    // JSON tint misses read 0.
    const engine::ccColor3B tint = static_cast<ActionTintFrame*>(node->getFrames(kKeyframeTint)[0].get())->getColor();
    EXPECT_EQ(tint.r, 9);
    EXPECT_EQ(tint.g, 0);
    EXPECT_EQ(tint.b, 0);
}

TEST_F(ActionNodeTest, BinaryRecords) {
    // Loop only for "1".
    for (const char* text : {"1", "true", "2"}) {
        ExportValue record = widgetwriters::action("l", false, 0.1, {});
        // Swaps the written flag for free text, which lets the loop try spellings other than the
        // usual one. "true" and "2" must both count as not looping.
        record["loop"] = str(text);
        ActionObject* action = readAction(record, Form::Stored, "ui/loop.csb");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getLoop(), std::string(text) == "1") << text;
    }
    // Keys in an odd order: the y before any x, the y scale before the x scale, red alone;
    // three easing parameters in order.
    ExportValue odd = ExportValue::object({{"frameid", num(2)},
                                           {"tweenParameter", ExportValue::array({num(0.5), num(0.25), num(0.125)})},
                                           {"positiony", num(8)},
                                           {"scaley", num(3)},
                                           {"colorr", num(9)}});
    ActionObject* action = readAction(widgetwriters::action("o", false, 0.1, {widgetwriters::actionNode(1, {odd})}), Form::Stored);
    ASSERT_NE(action, nullptr);
    ActionNode* node = action->getActionNodeList()[0].get();
    ASSERT_EQ(node->getFrames(kKeyframeMove).size(), 1u);
    auto* move = static_cast<ActionMoveFrame*>(node->getFrames(kKeyframeMove)[0].get());
    EXPECT_TRUE(near(move->getPosition(), CCPoint(0, 8)));
    EXPECT_EQ(move->getFrameIndex(), 2);
    // 0.5, 0.25 and 0.125 are exact in binary, so the floats can be compared for equality after
    // their trip through the file.
    EXPECT_EQ(move->getEasingParameters(), std::vector<float>({0.5f, 0.25f, 0.125f}));
    auto* scale = static_cast<ActionScaleFrame*>(node->getFrames(kKeyframeScale)[0].get());
    // The scale frame exists because of its y key alone, and the absent x reads 0, not 1.
    EXPECT_EQ(scale->getScaleX(), 0.0f);
    EXPECT_EQ(scale->getScaleY(), 3.0f);
    const engine::ccColor3B tint = static_cast<ActionTintFrame*>(node->getFrames(kKeyframeTint)[0].get())->getColor();
    EXPECT_EQ(tint.r, 9);
    EXPECT_EQ(tint.g, 255);  // binary tint misses read 255
    EXPECT_EQ(tint.b, 255);
}

// The manager files its actions under the bare file name, without the directory. Two files called
// main.json therefore share one entry, and the later read replaces the earlier one instead of
// adding to it.
TEST_F(ActionNodeTest, ManagerKeys) {
    using namespace widgetwriters;
    readAction(widgetwriters::action("first", false, 0.1, {}), Form::Json, "ui/main.json");
    ActionObject* second = readAction(widgetwriters::action("second", false, 0.1, {}), Form::Json, "other/main.json");
    ASSERT_NE(second, nullptr);
    engine::CCArray* list = ActionManager::getInstance()->getActionList("main.json");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    EXPECT_STREQ(static_cast<ActionObject*>(list->objectAtIndex(0))->getName(), "second");
    // A lookup drops the directory as well, so even the path of the first file leads to the second
    // file's list.
    EXPECT_EQ(ActionManager::getInstance()->getActionList("ui/main.json"), list);
    EXPECT_EQ(ActionManager::getInstance()->getActionList("never.json"), nullptr);
}

// The manager keeps actions for the rest of the run; a node whose widget was released does
// nothing instead of touching freed memory.
TEST_F(ActionNodeTest, TargetReleasedWithItsTree) {
    using namespace widgetwriters;
    ActionObject* action = readAction(
        widgetwriters::action("gone", false, 0.1, {actionNode(1, {widgetwriters::frame(moveAt(0, 1, 1)), widgetwriters::frame(moveAt(10, 5, 5))})}), Form::Json,
        "ui/gone.json");
    // Holds the action itself, so that the widget tree is the one thing that goes away in this
    // test.
    engine::RefPtr<ActionObject> keep(action);
    ActionNode* node = action->getActionNodeList()[0].get();
    ASSERT_NE(node->getTargetNode(), nullptr);
    root_ = nullptr;
    // Dropping root_ is not enough while the pool still holds autoreleased references; draining it
    // lets the widgets really go. A new pool follows for whatever the calls below autorelease.
    enginetest::drainPool();
    enginetest::ensurePool();
    EXPECT_EQ(node->getTargetNode(), nullptr);
    node->playAction();
    node->updateToTime(0.5f);  // the timeline still answers; no widget is touched
    node->stopAction();
    EXPECT_EQ(node->buildAction(), nullptr);
    // Runs one more frame, so an action wrongly left scheduled by the calls above would be stepped
    // here.
    frame(0.1f);
}

}  // namespace
}  // namespace readertest
