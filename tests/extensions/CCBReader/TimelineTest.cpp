// Timelines of scene files played by the animation manager, stepped without GL: onEnter on
// the root, then scheduler frames of 1/30 s.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioPaths.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/extensions/CCBReader/ReaderFixture.h"

namespace ccbreadertest {
namespace {

using namespace engine;
using scenefiletest::RecordingNode;
using scenefiletest::RecordingOwner;

constexpr float kFrame = 1.0f / 30;

// `easing` shapes the step from this keyframe to the next, and `opt` is its parameter. The
// defaults give a plain linear step, so a test names an easing only when it matters.
ccbi::Keyframe key(float time, ccbi::Value value, uint32_t easing = 1, float opt = 0) {
    ccbi::Keyframe k;
    k.time = time;
    k.easing = easing;
    k.opt = opt;
    k.value = std::move(value);
    return k;
}

// `type` and the kind of value in `keys` must agree, since nothing here checks them: kDegrees goes
// with FloatValue, kPosition with FloatPair, kCheck with BoolValue.
ccbi::AnimatedProperty animated(const std::string& name, uint32_t type, std::vector<ccbi::Keyframe> keys) {
    ccbi::AnimatedProperty p;
    p.name = name;
    p.type = type;
    p.keyframes = std::move(keys);
    return p;
}

// A file whose root has one child (tag 1) animated by `props` in sequence 0 of `duration`
// seconds, with the child's base properties `base`.
ccbi::File animatedFile(std::vector<ccbi::AnimatedProperty> props, std::vector<ccbi::Property> base,
                        float duration = 2, int32_t chained = -1, int32_t autoPlay = 0) {
    ccbi::File f;
    ccbi::Sequence s;
    s.name = "Main";
    s.duration = duration;
    // -1 chains to nothing, so the sequence ends after `duration`. 0 names this same sequence and
    // makes it loop.
    s.chained = chained;
    f.sequences.push_back(s);
    // 0 plays the sequence without a call from the test. With -1 nothing starts until
    // runAnimationsForSequenceId is called.
    f.autoPlay = autoPlay;
    base.push_back(prop("tag", ccbi::kInteger, ccbi::IntValue{1}));
    ccbi::Node child = node("CCNode", base);
    ccbi::Timeline t;
    t.properties = std::move(props);
    child.timelines.push_back(t);
    f.root = node("CCNode", {}, {child});
    return f;
}

// Runs a file in three moves: start() reads it and enters its root, frames() advances the shared
// scheduler, and endRun() exits the root and drops it. child() and endRun() work on the single
// root_, so a test with several files calls endRun() before the next start().
class TimelineTest : public ReaderFixture {
protected:
    void TearDown() override {
        endRun();
        ReaderFixture::TearDown();
    }
    // The root leaves the running state and every root read ends its timelines.
    void endRun() {
        // onExit comes first, while the node is sure to exist, because releaseRoots() may free it.
        // A second endRun() finds root_ null and skips this.
        if (root_ != nullptr) root_->onExit();
        root_ = nullptr;
        releaseRoots();
    }

    // Reads the file and puts its root in the running state.
    CCNode* start(const ccbi::File& f, CCObject* owner = nullptr) {
        root_ = read(f, owner);
        // A gtest ASSERT needs a function that returns void, so a failed read is only recorded
        // here, and the check below keeps onEnter off a null root.
        EXPECT_NE(root_, nullptr);
        if (root_ != nullptr) root_->onEnter();
        return root_;
    }
    // Valid only between a start() that gave a root and the next endRun(), as root_ is not
    // checked.
    CCNode* child() { return root_->getChildByTag(1); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) CCDirector::sharedDirector()->getScheduler()->update(kFrame);
    }

    CCNode* root_ = nullptr;
};

TEST_F(TimelineTest, KeyframesPlayFromTheFirstValueWithAndWithoutATween) {
    // The base value 0 differs from the first key's 10, so reading 10 right after start() shows
    // that the first key is applied over the base value.
    const ccbi::File f = animatedFile(
        {animated("rotation", ccbi::kDegrees, {key(0.5f, ccbi::FloatValue{10}), key(1.5f, ccbi::FloatValue{20})})},
        {prop("rotation", ccbi::kDegrees, ccbi::FloatValue{0})});
    start(f);
    EXPECT_FLOAT_EQ(child()->getRotation(), 10);  // set at once
    frames(16);                                     // 0.5 s: the delay ends
    EXPECT_NEAR(child()->getRotation(), 10, 0.01);
    frames(15);                                     // 1.0 s
    // Halfway from 0.5 s to 1.5 s the value is 10 + 0.5 * 10 = 15. One frame moves it by 0.33,
    // which the tolerance of 0.5 covers.
    EXPECT_NEAR(child()->getRotation(), 15, 0.5);
    frames(16);                                     // past 1.5 s
    EXPECT_FLOAT_EQ(child()->getRotation(), 20);

    // A tween of 0.25 s: the node moves to 10 over the tween, the timeline starts at 0.75 s.
    CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(root_->getUserObject());
    child()->setRotation(0);
    manager->runAnimationsForSequenceId(0, 0.25f);
    EXPECT_FLOAT_EQ(child()->getRotation(), 0);
    frames(4);
    EXPECT_NEAR(child()->getRotation(), 10 * 3 * kFrame / 0.25f, 0.5);  // on the way
    frames(6);                                                             // 0.33 s
    EXPECT_FLOAT_EQ(child()->getRotation(), 10);
    frames(13);  // 0.77 s
    // The wait before the first key ends at 0.25 + 0.5 = 0.75 s, so by now the value has climbed
    // at most about 0.2 above 10.
    EXPECT_NEAR(child()->getRotation(), 10, 0.4);
    frames(15);  // 1.27 s
    EXPECT_NEAR(child()->getRotation(), 15, 0.6);
    frames(16);  // 1.8 s
    EXPECT_FLOAT_EQ(child()->getRotation(), 20);
}

TEST_F(TimelineTest, StepsAreSetEasedOrJumpedAsTheirKeyframesSay) {
    // One keyframe: only set, no action.
    start(animatedFile({animated("rotation", ccbi::kDegrees, {key(1, ccbi::FloatValue{45})})},
                       {prop("rotation", ccbi::kDegrees, ccbi::FloatValue{0})}));
    EXPECT_FLOAT_EQ(child()->getRotation(), 45);
    // With no running action, nothing is left to happen at 1 s, the time of the key.
    EXPECT_EQ(child()->numberOfRunningActions(), 0u);
    endRun();

    // Easing 0 jumps to the step's end value when the step starts.
    start(animatedFile({animated("position", ccbi::kPosition,
                                 {key(0, ccbi::FloatPair{0, 0}, 0), key(1, ccbi::FloatPair{100, 0})})},
                       {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{0, 0, 0})}));
    // A linear step would be at about 3 by now, so 100 can only come from the jump.
    frames(2);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 100);
    endRun();

    // "visible" is never eased: hidden until its step ends, whatever the easing.
    start(animatedFile({animated("visible", ccbi::kCheck,
                                 {key(0, ccbi::BoolValue{false}, 2, 2), key(1, ccbi::BoolValue{true})})},
                       {prop("visible", ccbi::kCheck, ccbi::BoolValue{true})}));
    EXPECT_FALSE(child()->isVisible());
    frames(20);
    EXPECT_FALSE(child()->isVisible());
    frames(12);
    EXPECT_TRUE(child()->isVisible());
    endRun();
}

TEST_F(TimelineTest, EveryEasingEndsOnTheTargetAndAnUnknownOneLogs) {
    float linearMid = 0;
    // The order of the loop matters: easing 1 stores the linear midpoint that easing 2 is then
    // compared with. 14 is the unknown type, and it must still reach the target.
    for (uint32_t easing = 0; easing <= 14; ++easing) {
        const float opt = easing >= 2 && easing <= 7 ? (easing <= 4 ? 2.0f : 0.3f) : 0.0f;
        enginetest::LogCapture log;
        start(animatedFile({animated("skew", ccbi::kFloatXY,
                                     {key(0, ccbi::FloatPair{0, 0}, easing, opt), key(1, ccbi::FloatPair{40, 0})})},
                           {}));
        // Half of the 1 s step: linear stands at about 20 of 40, so ease in must be below about
        // 19.
        frames(16);
        const float mid = child()->getSkewX();
        if (easing == 1) linearMid = mid;
        if (easing == 2) {
            EXPECT_LT(mid, linearMid - 1) << "ease in starts slowly";
        }
        frames(20);
        EXPECT_NEAR(child()->getSkewX(), 40, 1e-3) << easing;
        EXPECT_EQ(log.contains("CCBReader: Unkown easing type 14"), easing == 14) << easing;
        endRun();
    }
}

TEST_F(TimelineTest, RotationsScalesAndChainedSequences) {
    class Delegate : public CCObject, public CCBAnimationManagerDelegate {
    public:
        void completedAnimationSequenceNamed(const char* name) override { completed.push_back(name); }
        std::vector<std::string> completed;
    };
    // Rotation 350 -> 10 turns back through 340 (no wrap); scale (2, 3) of type 1 is (2, 3);
    // the sequence chains to itself.
    start(animatedFile({animated("rotation", ccbi::kDegrees, {key(0, ccbi::FloatValue{350}), key(1, ccbi::FloatValue{10})}),
                        animated("scale", ccbi::kScaleLock, {key(0, ccbi::FloatPair{1, 1}), key(1, ccbi::FloatPair{2, 3})})},
                       {prop("rotation", ccbi::kDegrees, ccbi::FloatValue{0}),
                        prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{1, 1, 1})},
                       1.5f, 0));
    Delegate* delegate = new Delegate();
    CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(root_->getUserObject());
    manager->setDelegate(delegate);
    // Only the manager's reference keeps the delegate alive from here, and the test goes on
    // reading `completed` until its end.
    delegate->release();
    frames(2);
    // One frame of motion turns 340 / 30 = 11.3 degrees down, to about 338.7. A turn by the short
    // way, up through 360, would already be above 350.
    EXPECT_GT(child()->getRotation(), 330);
    EXPECT_LT(child()->getRotation(), 350);
    frames(14);
    EXPECT_NEAR(child()->getRotation(), 180, 12);
    frames(15);
    EXPECT_FLOAT_EQ(child()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(child()->getScaleY(), 3);
    frames(70);  // past two ends
    ASSERT_GE(delegate->completed.size(), 2u);
    EXPECT_EQ(delegate->completed[0], "Main");
    EXPECT_STREQ(manager->getLastCompletedSequenceName(), "Main");
    EXPECT_NE(manager->getRunningSequence(), nullptr);  // looping
}

TEST_F(TimelineTest, UnknownSequencesAndPropertiesAndMissingBaseValues) {
    enginetest::LogCapture log;
    start(animatedFile({animated("rotation", ccbi::kDegrees, {key(0, ccbi::FloatValue{30}), key(1, ccbi::FloatValue{60})}),
                        animated("foo", ccbi::kDegrees, {key(0, ccbi::FloatValue{1}), key(1, ccbi::FloatValue{2})}),
                        // No base value for position (only a hand-made file does that): type 0.
                        animated("position", ccbi::kPosition,
                                 {key(0, ccbi::FloatPair{5, 6}), key(1, ccbi::FloatPair{7, 8})})},
                       {prop("rotation", ccbi::kDegrees, ccbi::FloatValue{12})}));
    EXPECT_TRUE(log.contains("CCBReader: Failed to create animation for property: foo"));
    EXPECT_FLOAT_EQ(child()->getPositionX(), 5);
    // 40 frames pass the last keys at 1 s but not the sequence's end at 2 s, so a sequence is
    // still running when the unknown id is asked for below.
    frames(40);
    EXPECT_FLOAT_EQ(child()->getPositionX(), 7);
    EXPECT_FLOAT_EQ(child()->getPositionY(), 8);
    EXPECT_FLOAT_EQ(child()->getRotation(), 60);

    CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(root_->getUserObject());
    manager->runAnimationsForSequenceId(99, 0);
    EXPECT_FLOAT_EQ(child()->getRotation(), 12);  // back to its base value
    EXPECT_EQ(manager->getRunningSequence(), nullptr);
    frames(40);
    EXPECT_FLOAT_EQ(child()->getRotation(), 12);
}

// A manager keeps nothing until something is recorded: every question about a node gets no
// answer, every walk and removal passes over nothing, and each getter still gives a container,
// the same one each time, that what is recorded later goes to.
TEST_F(TimelineTest, AManagerWithNothingRecordedAnswersEmptyAndRecordsLater) {
    ccbi::File f;
    f.root = node("CCNode", {}, {node("CCNode", {prop("tag", ccbi::kInteger, ccbi::IntValue{1})})});
    start(f);
    CCBAnimationManager* read = static_cast<CCBAnimationManager*>(root_->getUserObject());
    ASSERT_NE(read, nullptr);
    CCBAnimationManager* fresh = new CCBAnimationManager();
    // The manager of a read file and one just constructed must answer alike, so both go through
    // the same checks.
    for (CCBAnimationManager* manager : {read, fresh}) {
        SCOPED_TRACE(manager == read ? "read" : "fresh");
        CCNode* other = CCNode::create();
        EXPECT_EQ(manager->getNodeSequences(other), nullptr);
        EXPECT_EQ(manager->getBaseValue(other, "rotation"), nullptr);
        EXPECT_EQ(manager->getSequence(0), nullptr);
        EXPECT_EQ(manager->getSequenceId("Main"), -1);
        // `other` is unknown to both managers. These calls must neither fail nor leave an entry
        // behind, which keysNode then confirms for the source and the target of the move.
        manager->moveAnimationsFromNode(other, root_);
        manager->removeNode(other);
        manager->runAnimationsForSequenceId(0, 0);
        EXPECT_FALSE(manager->keysNode(other));
        EXPECT_FALSE(manager->keysNode(root_));

        CCArray* arrays[] = {manager->getSequences(), manager->getDocumentOutletNames(),
                             manager->getDocumentCallbackNames(), manager->getDocumentCallbackControlEvents(),
                             manager->getKeyframeCallbacks()};
        for (CCArray* array : arrays) {
            ASSERT_NE(array, nullptr);
            EXPECT_EQ(array->count(), 0u);
        }
        ASSERT_NE(manager->getKeyframeCallFuncs(), nullptr);
        EXPECT_EQ(manager->getKeyframeCallFuncs()->count(), 0u);
        EXPECT_EQ(manager->getSequences(), arrays[0]);
        EXPECT_EQ(manager->getKeyframeCallFuncs(), manager->getKeyframeCallFuncs());

        manager->addDocumentOutletName("a");
        manager->addDocumentCallbackName("b");
        manager->addDocumentCallbackControlEvents(4);
        EXPECT_EQ(manager->getDocumentOutletNames(), arrays[1]);
        // The count is read through the pointer fetched before the add, so the getter gave the
        // live container and not a copy.
        EXPECT_EQ(arrays[1]->count(), 1u);
        EXPECT_EQ(arrays[2]->count(), 1u);
        EXPECT_EQ(arrays[3]->count(), 1u);

        CCBValue* base = CCBValue::create(12.0f);
        manager->setBaseValue(base, other, "rotation");
        EXPECT_EQ(manager->getBaseValue(other, "rotation"), base);
        EXPECT_TRUE(manager->keysNode(other));
        CCDictionary* seqs = CCDictionary::create();
        manager->addNode(other, seqs);
        EXPECT_EQ(manager->getNodeSequences(other), seqs);
        // One removal drops both the sequences and the base value of the node.
        manager->removeNode(other);
        EXPECT_EQ(manager->getNodeSequences(other), nullptr);
        EXPECT_EQ(manager->getBaseValue(other, "rotation"), nullptr);
        EXPECT_FALSE(manager->keysNode(other));
    }
    fresh->release();
}

TEST_F(TimelineTest, CallbackAndSoundKeyframesReachTheOwnerAndTheFacade) {
    std::vector<std::string> played;
    // The lambda refers to the local `played`, so the resolver is reset below before that vector
    // goes out of scope. The path it returns is a dummy; only the names asked for matter.
    audio::setPathResolver([&played](const char* name) {
        played.push_back(name);
        return std::string("/nonexistent/") + name;
    });
    ccbi::File f = animatedFile({}, {});
    f.sequences[0].callbacks = {{1.5f, "onEnd", ccbi::kTargetOwner}, {1.6f, "onOther", ccbi::kTargetOwner}};
    // The second name climbs out of its folder with '..'. It must be refused before the resolver
    // is asked, so `played` keeps one entry.
    f.sequences[0].sounds = {{0.1f, "sfx/hit.wav", 1, 0, 1}, {0.2f, "../up.wav", 1, 0, 1}};
    RecordingOwner* owner = new RecordingOwner(&events);
    owner->callFuncSelectors = {"onEnd"};
    enginetest::LogCapture log;
    start(f, owner);
    frames(10);
    EXPECT_EQ(played, std::vector<std::string>{"sfx/hit.wav"});
    EXPECT_TRUE(log.contains("CCBReader: refused resource name '../up.wav'"));
    frames(33);  // 1.43 s
    EXPECT_EQ(owner->callFuncCalls, 0);
    frames(6);  // 1.63 s
    EXPECT_EQ(owner->callFuncCalls, 1);
    frames(30);
    EXPECT_EQ(owner->callFuncCalls, 1);
    audio::setPathResolver(nullptr);
    // The timeline calls into the owner, so the run ends before the owner's reference is given up.
    endRun();
    owner->release();
}

// A keyframed position keeps the position type of the node's base value and is placed in the
// container of the node's parent (the root, 333 x 200), not in the node's own size.
TEST_F(TimelineTest, KeyframedPositionsKeepTheirTypeInTheParentsContainer) {
    struct Row {
        const char* what;
        uint32_t type;
        float firstX, firstY, endX, endY;
    };
    // In a 333 x 200 container, type 1 measures y from the top: 200 - 20 = 180. Type 2 also
    // measures x from the right: 333 - 10 = 323. Type 4 takes percentages and drops the fraction:
    // 10% of 333 is 33.3, giving 33, and 30% is 99.9, giving 99.
    const Row rows[] = {
        {"top left", 1, 10, 180, 30, 160},
        {"top right", 2, 323, 180, 303, 160},
        {"percent", 4, 33, 40, 99, 80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ccbi::File f = animatedFile({animated("position", ccbi::kPosition,
                                              {key(0, ccbi::FloatPair{10, 20}), key(1, ccbi::FloatPair{30, 40})})},
                                    {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{10, 10, 0}),
                                     prop("position", ccbi::kPosition, ccbi::FloatPairUnit{0, 0, row.type})});
        // The size goes on the root only after animatedFile has built it. The child's own 10 x 10
        // would give y = 10 - 20 = -10 for the first row, so a mix-up shows.
        f.root.props.push_back(prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{333, 200, 0}));
        start(f);
        EXPECT_FLOAT_EQ(child()->getPositionX(), row.firstX);
        EXPECT_FLOAT_EQ(child()->getPositionY(), row.firstY);
        frames(40);
        EXPECT_FLOAT_EQ(child()->getPositionX(), row.endX);
        EXPECT_FLOAT_EQ(child()->getPositionY(), row.endY);
        endRun();
    }
}

// A callback keyframe of the document root calls the root, not the owner, though both know
// the name.
TEST_F(TimelineTest, ADocumentRootCallbackReachesTheRoot) {
    // autoPlay is -1 because the root's selector list can be filled only after the read; the
    // sequence is started by hand once both root and owner know onEnd.
    ccbi::File f = animatedFile({}, {}, 2, -1, -1);
    f.root.cls = "RecordingNode";
    f.sequences[0].callbacks = {{0.5f, "onEnd", ccbi::kTargetRoot}};
    RecordingOwner* owner = new RecordingOwner(&events);
    owner->callFuncSelectors = {"onEnd"};
    start(f, owner);
    auto* root = dynamic_cast<RecordingNode*>(root_);
    ASSERT_NE(root, nullptr);
    root->callFuncSelectors = {"onEnd"};
    static_cast<CCBAnimationManager*>(root_->getUserObject())->runAnimationsForSequenceId(0, 0);
    frames(20);
    EXPECT_EQ(root->callFuncCalls, 1);
    EXPECT_EQ(owner->callFuncCalls, 0);
    endRun();
    owner->release();
}

TEST_F(TimelineTest, CleanUpEndsALoopingTimelineAndFreesEverything) {
    const int64_t before = CCObject::liveObjectCount();
    {
        CCNode* parent = new CCNode();
        parent->onEnter();
        CCNode* root = read(animatedFile(
            {animated("rotation", ccbi::kDegrees, {key(0, ccbi::FloatValue{0}), key(0.2f, ccbi::FloatValue{90})})},
            {prop("rotation", ccbi::kDegrees, ccbi::FloatValue{0})}, 0.2f, 0));
        ASSERT_NE(root, nullptr);
        // The fixture's list must not keep naming a root that this test frees itself.
        roots.clear();
        parent->addChild(root);
        frames(20);
        // `true` asks for cleanup, which stops the looping actions; they would otherwise keep
        // objects alive and spoil the count.
        parent->removeChild(root, true);
        enginetest::drainPool();
        parent->onExit();
        parent->release();
    }
    // Objects handed to the autorelease pool are freed only when it is drained, so the live count
    // is compared after a drain.
    enginetest::drainPool();
    EXPECT_EQ(CCObject::liveObjectCount(), before);
}

}  // namespace
}  // namespace ccbreadertest
