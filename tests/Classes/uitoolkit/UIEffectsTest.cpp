// The interface effects over the build's generated exports, GL-free under a running scene:
// the type table, loading once, the containers that swallow touches until their effect ends,
// looping effects, the own-callback form, the refusals, a missing export, the block layer, and
// the hub's battle-power notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/layers/CCLayer.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/GameBundle.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::extension::CCArmature;
using engine::extension::MovementEventType;

// Plays interface effects by type number through UIEffectsManager, steps a running scene frame by
// frame and reads back the armatures, touches, sounds and log lines that result. The UIEffects
// fixture supplies a parent for plain effects and puts TipManager's tip layer in the scene as host
// for effects that need a container; the armature's tag carries the type throughout, so effects
// are found by tag. The second fixture, BattlePowerNotice, changes a Person's two battle-power
// values, posts a notification and looks for the pop-up on an AllEffectLayer. The managers are
// singletons that outlive a test, so the tests undo the global state they change: tip layer, play
// observer, bundle root, current person and game flags.
constexpr double kEffectFrame = 1.0 / 30;

// The armatures of `type` among `parent`'s children.
std::vector<CCArmature*> effectsOf(CCNode* parent, int type) {
    std::vector<CCArmature*> out;
    // A node that has had no children may answer a null array, so it counts as having no effects.
    if (parent == nullptr || parent->getChildren() == nullptr) return out;
    for (unsigned i = 0; i < parent->getChildrenCount(); ++i) {
        // Children that are not armatures give null here and are skipped, even if their tag
        // happens to equal the type.
        auto* armature = dynamic_cast<CCArmature*>(parent->getChildren()->objectAtIndex(i));
        if (armature != nullptr && armature->getTag() == type) out.push_back(armature);
    }
    return out;
}

// Records the movement events of the armatures it is given as target for.
class MovementRecorder : public engine::CCLayer {
public:
    // Name and tag are copied when the event arrives, because the armature may be removed right
    // after it. The pointer is not retained, so it must not be followed once the armature may be
    // gone.
    struct Event {
        CCArmature* armature;
        MovementEventType type;
        std::string name;
        int tag;
    };
    // The recorder comes back autoreleased: the caller has to add it to a parent, or retain it,
    // before the pool is drained.
    static MovementRecorder* create() {
        auto* recorder = new MovementRecorder();
        recorder->init();
        recorder->autorelease();
        return recorder;
    }
    // The event is stored before the armature is removed, since the removal can destroy it and its
    // tag could then no longer be read. A null name is stored as an empty string.
    void onMovement(CCArmature* armature, MovementEventType type, const char* name) {
        events.push_back({armature, type, name != nullptr ? name : "", armature->getTag()});
        if (type == engine::extension::MovementComplete && removeOnComplete) armature->removeFromParentAndCleanup(true);
    }
    int count(MovementEventType type) const {
        int n = 0;
        for (const Event& e : events) n += e.type == type ? 1 : 0;
        return n;
    }
    std::vector<Event> events;
    // While false, a completed armature stays on its parent, which shows whether anyone else
    // removes it. When true, it is removed from inside its own completion event.
    bool removeOnComplete = false;
};

// The effects manager is shared by the whole process, so kinds loaded in one test can still be
// loaded in the next. A test that depends on loading has to unload first.
class UIEffects : public ::testing::Test {
protected:
    // The parent is deliberately not at the origin, so that a position given in its own space
    // differs from the same position on the screen.
    void SetUp() override {
        parent = engine::CCNode::create();
        parent->setPosition(CCPoint(100, 50));
        parent->setContentSize(engine::CCSize(200, 100));
        running.scene()->addChild(parent);
        // The pop-up host in the scene, as the hub holds it.
        host = TipManager::getInstance()->getTipLayer();
        running.scene()->addChild(host, 800);
    }
    // TipManager outlives the fixture, so its tip layer is given up after each test. The scene
    // still exists here, because the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        TipManager::getInstance()->releaseTipLayer();
    }
    // Steps frames until `done` or `limit` frames passed; answers the frames stepped.
    template <class F>
    int stepUntil(F done, int limit = 12) {
        // The condition is tested only after a step, so even one that already holds costs a frame
        // and the answer is at least 1. Running out of frames answers -1, so callers must compare
        // with 0 rather than test for truth. The default 12 frames are 0.4 seconds.
        for (int frame = 1; frame <= limit; ++frame) {
            running.step(kEffectFrame);
            if (done()) return frame;
        }
        return -1;
    }
    void tap(float x, float y) {
        touches.began(x, y);
        touches.ended(x, y);
    }

    // Declared first and therefore destroyed last: the scene outlasts the screen, sound and touch
    // helpers below.
    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{960};
    uitoolkittest::ScopedSoundHook sounds;
    controlstest::TouchDriver touches;
    UIEffectsManager* effects = UIEffectsManager::getInstance();
    CCNode* parent = nullptr;
    engine::CCLayer* host = nullptr;
};

// Kind, position, sound and speed of every valid type, on a parent at (100, 50) sized
// 200 x 100 on a 640 x 960 screen (centre (320, 480), no vertical offset).
TEST_F(UIEffects, EachTypePlaysItsKindAtItsPlaceWithItsSound) {
    struct Row {
        int type;
        const char* name;
        CCPoint position;
        int sound;  // -1: none
        float speed;
        // True when the effect hangs in a TipLayer of its own on the host instead of on the
        // parent.
        bool container;
    };
    // The screen centre seen from the parent is (320 - 100, 480 - 50) = (220, 430), where types 8,
    // 11 and 13 to 15 stand. Others are raised from there: type 0 by 50 to 480, type 2 by 430 to
    // 860. Type 12 hangs in a container away from the parent and keeps the plain centre (320,
    // 480). The (100, 50) of types 7, 16, 17 and 19 equals both the parent's position and half its
    // size. Types 5 and 6 have no row because they are refused.
    const Row rows[] = {
        {0, "eft_jiemian_huodekapai", CCPoint(220, 480), 0, 1, false},
        {1, "eft_jiemian_jinhuachenggong", CCPoint(220, 680), 9, 1, false},
        {2, "eft_jiemian_jinjiechenggong", CCPoint(220, 860), 8, 1, false},
        {3, "eft_jiemian_jinjie", CCPoint(220, 560), -1, 1, false},
        {4, "eft_jiemian_shendian", CCPoint(220, 526), -1, 1, false},
        {7, "eft_jiemian_chouka", CCPoint(100, 50), -1, 1, true},
        {8, "eft_jiemian_shilianchou", CCPoint(220, 430), -1, 1, false},
        {9, "eft_xitong_daojukguang", CCPoint(0, 0), -1, 0.8f, false},
        {10, "eft_jiemian_zhaohuachenggong", CCPoint(220, 520), 11, 1, false},
        {11, "eft_jiemian_ronghechenggong", CCPoint(220, 430), 10, 1, false},
        {12, "eft_jiemian_zhuangbeiqianghua", CCPoint(320, 480), -1, 1, true},
        {13, "eft_jiemian_liangjingshegji", CCPoint(220, 430), -1, 1, false},
        {14, "eft_jiemian_shendianshengji", CCPoint(220, 430), -1, 1, false},
        {15, "eft_jiemian_jiaoseshengji", CCPoint(220, 430), -1, 1, false},
        {16, "eft_jiemian_zhanshi", CCPoint(100, 50), -1, 1, false},
        {17, "eft_jiemian_jiaosedi", CCPoint(100, 50), -1, 1, false},
        {18, "eft_jiemian_huodekapai", CCPoint(220, 480), 0, 1, false},  // the same as type 0
        {19, "eft_jiemian_zhuangbeidi", CCPoint(100, 50), -1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Each row is compared with the whole list of sounds, so those of the row before must go
        // first.
        sounds.sounds.clear();
        // A container shows up as one more child on the host, so the count is taken before the
        // play.
        const unsigned hosted = host->getChildrenCount();
        effects->playEffect(row.type, parent, false);
        CCNode* holder = parent;
        if (row.container) {
            ASSERT_EQ(host->getChildrenCount(), hosted + 1);
            // The newest child is the last in the array, so this is the container just added.
            holder = static_cast<CCNode*>(host->getChildren()->lastObject());
            auto* container = dynamic_cast<TipLayer*>(holder);
            ASSERT_NE(container, nullptr);
            // The container holds back touches without darkening the screen; the block layer
            // tested further down does have a dim layer.
            EXPECT_EQ(container->getDimLayer(), nullptr);
            EXPECT_TRUE(effectsOf(parent, row.type).empty());
        } else {
            EXPECT_EQ(host->getChildrenCount(), hosted);
        }
        // No frame has been stepped since the play, so an effect that runs once cannot have ended
        // and removed itself yet.
        std::vector<CCArmature*> shown = effectsOf(holder, row.type);
        ASSERT_EQ(shown.size(), 1u);
        CCArmature* armature = shown[0];
        EXPECT_EQ(armature->getName(), row.name);
        EXPECT_EQ(armature->getZOrder(), UIEffectsManager::kEffectZOrder);
        EXPECT_FLOAT_EQ(armature->getPositionX(), row.position.x);
        EXPECT_FLOAT_EQ(armature->getPositionY(), row.position.y);
        EXPECT_FLOAT_EQ(armature->getAnimation()->getSpeedScale(), row.speed);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "play");
        EXPECT_EQ(sounds.sounds, row.sound < 0 ? std::vector<int>{} : std::vector<int>{row.sound});
        // Removing the container takes its armature along. Either way the parent and host are
        // empty again for the next row.
        if (row.container) {
            holder->removeFromParentAndCleanup(true);
        } else {
            armature->removeFromParentAndCleanup(true);
        }
    }
}

// Kinds are numbered apart from types: type 14 loads kind 12, and type 7 loads kind 5 in the
// missing-export test. Both are two lower than the type, which matches the two refused types 5 and
// 6.
TEST_F(UIEffects, TwoPlaysOfATypeShowTwoArmaturesFromOneLoad) {
    effects->playEffect(14, parent, false);
    EXPECT_TRUE(effects->isKindLoaded(12));
    effects->playEffect(14, parent, false);
    EXPECT_EQ(effectsOf(parent, 14).size(), 2u);
    const std::string path = UIEffectsManager::getEffectPath("eft_jiemian_shendianshengji");
    EXPECT_EQ(path, "image/effects/eft_jiemian_shendianshengji/eft_jiemian_shendianshengji.ExportJson");
    int files = 0;
    // The data manager keeps, for each file read, the names of the armatures that came from it.
    // One entry with one name therefore means the second play used the data already loaded.
    for (const auto& entry : engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->getRelativeDatas()) {
        // Only the end of the path is matched, so a bundle folder in front of it makes no
        // difference.
        if (entry.first.find("eft_jiemian_shendianshengji.ExportJson") != std::string::npos) {
            ++files;
            EXPECT_EQ(entry.second.armatures.size(), 1u) << "read once";
        }
    }
    EXPECT_EQ(files, 1);
}

// A once-through effect with the service's end handling goes when its movement completes; a
// looping one stays.
TEST_F(UIEffects, OnceThroughEffectsGoAtTheirEndAndLoopingOnesStay) {
    effects->playEffect(13, parent, false);
    effects->playEffect(3, parent, true);
    effects->playEffect(16, parent, true);
    // A timeout answers -1, so the check for more than one frame fails both when the effect
    // vanishes at once and when it never goes.
    const int frames = stepUntil([&] { return effectsOf(parent, 13).empty(); });
    EXPECT_GT(frames, 1);
    EXPECT_LE(frames, 12);
    // 60 frames are two seconds, five times the 12 frames within which the once-through effect had
    // to end.
    for (int i = 0; i < 60; ++i) running.step(kEffectFrame);
    EXPECT_EQ(effectsOf(parent, 3).size(), 1u);
    EXPECT_EQ(effectsOf(parent, 16).size(), 1u);
}

// The container of types 7 and 12 swallows taps until its effect ends and takes itself away.
TEST_F(UIEffects, ContainerEffectsSwallowTapsUntilTheyEnd) {
    for (int type : {7, 12}) {
        SCOPED_TRACE(type);
        uitoolkittest::TouchJournal journal;
        auto* screenDelegate =
            uitoolkittest::RecordingTouchDelegate::create("screen", touchprio::kPanel, true, &journal);
        running.scene()->addChild(screenDelegate);
        const unsigned hosted = host->getChildrenCount();
        effects->playEffect(type, parent, false);
        ASSERT_EQ(host->getChildrenCount(), hosted + 1);
        // The delegate listens at panel priority, so an empty journal means the container took the
        // tap first.
        tap(320, 480);
        EXPECT_TRUE(journal.empty());
        // The container's removal is seen from the host's child count falling back to its value
        // before the play.
        EXPECT_GT(stepUntil([&] { return host->getChildrenCount() == hosted; }), 0);
        tap(320, 480);
        EXPECT_EQ(journal, (uitoolkittest::TouchJournal{"screen"}));
        // The delegate holds a pointer to this round's journal, so it has to leave before the
        // journal goes out of scope. It would also record the next type's taps.
        screenDelegate->removeFromParentAndCleanup(true);
    }
}

// A caller's own callback receives every movement event with the armature (its tag naming
// the effect) and owns the end, also when it removes the armature inside the event.
TEST_F(UIEffects, TheOwnCallbackFormReceivesTheEventsAndOwnsTheEnd) {
    MovementRecorder* recorder = MovementRecorder::create();
    running.scene()->addChild(recorder);
    // The recorder is both the parent and the callback target. It was added to the scene first, so
    // that the armature is stepped along with it.
    effects->playEffect(11, recorder, recorder, movementEvent_selector(MovementRecorder::onMovement), false);
    ASSERT_EQ(effectsOf(recorder, 11).size(), 1u);
    for (int i = 0; i < 20; ++i) running.step(kEffectFrame);
    ASSERT_EQ(recorder->count(engine::extension::MovementComplete), 1);
    EXPECT_EQ(effectsOf(recorder, 11).size(), 1u) << "the service leaves the end to the caller";
    for (const MovementRecorder::Event& e : recorder->events) {
        EXPECT_EQ(e.tag, 11);
        EXPECT_EQ(e.name, "play");
    }
    // Removed inside its own event.
    recorder->removeOnComplete = true;
    // The finished type 11 armature is still on the recorder, but the lookup goes by tag and the
    // cleared events leave only type 0 to count.
    recorder->events.clear();
    effects->playEffect(0, recorder, recorder, movementEvent_selector(MovementRecorder::onMovement), false);
    EXPECT_GT(stepUntil([&] { return effectsOf(recorder, 0).empty(); }), 0);
    EXPECT_EQ(recorder->count(engine::extension::MovementComplete), 1);

    // A looping effect reports each loop and never completes.
    recorder->events.clear();
    // The recorder would still remove an armature on completion, but a looping one only reports
    // finished loops, so it keeps playing for all 40 frames.
    effects->playEffect(4, recorder, recorder, movementEvent_selector(MovementRecorder::onMovement), true);
    for (int i = 0; i < 40; ++i) running.step(kEffectFrame);
    EXPECT_GE(recorder->count(engine::extension::MovementLoopComplete), 2);
    EXPECT_EQ(recorder->count(engine::extension::MovementComplete), 0);
}

TEST_F(UIEffects, InvalidTypesAndANullParentAreRefusedButObserved) {
    std::vector<int> observed;
    // The observer is static and captures a local vector by reference, so it has to be cleared
    // before the test returns. It is told of a play even when that play is then refused.
    UIEffectsManager::setPlayObserver([&](int type, CCNode*, bool) { observed.push_back(type); });
    enginetest::LogCapture log;
    // 5 and 6 are gaps inside the table, -1 lies just below it, 20 just above its last type 19,
    // and 1000 far outside.
    for (int type : {5, 6, -1, 20, 1000}) effects->playEffect(type, parent, false);
    // Type 3 is valid, so only the null parent can be the reason for this refusal.
    effects->playEffect(3, nullptr, true);
    UIEffectsManager::setPlayObserver(nullptr);
    EXPECT_EQ(observed, (std::vector<int>{5, 6, -1, 20, 1000, 3}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(sounds.sounds.empty());
    for (const char* line : {"ui effects: effect type 5 is not valid", "ui effects: effect type 6 is not valid",
                             "ui effects: effect type -1 is not valid", "ui effects: effect type 20 is not valid",
                             "ui effects: effect type 1000 is not valid",
                             "ui effects: effect type 3 without a parent"}) {
        EXPECT_EQ(log.count(line), 1u) << line;
    }
}

// A bundle without one kind's export: nothing is added, one log line for the kind, no
// container left behind; once the export is there the same type plays.
TEST_F(UIEffects, AMissingExportAddsNothingAndABundleFixTakesEffect) {
    // A kind loaded by an earlier test would play without its file being looked for, which would
    // hide the missing export.
    effects->unloadAllEffects();
    enginetest::TempDir bundle;
    // The recursive copy creates only the last folder of its target, so the image folder above it
    // must exist already.
    std::filesystem::create_directories(bundle.file("image"));
    std::filesystem::copy(enginetest::gameBundleDir() + "/image/effects", bundle.file("image/effects"),
                          std::filesystem::copy_options::recursive);
    const std::string folder = bundle.file("image/effects/eft_jiemian_chouka");
    std::filesystem::rename(folder, bundle.file("aside"));
    // The shared file utilities may remember paths from the old root. Purging them makes the next
    // lookup start from the temporary bundle.
    engine::CCFileUtilsLinux::setBundleRoot(bundle.path());
    engine::CCFileUtils::purgeFileUtils();
    {
        enginetest::LogCapture log;
        const unsigned hosted = host->getChildrenCount();
        effects->playEffect(7, parent, false);
        // The second attempt fails in the same way but adds no second log line.
        effects->playEffect(7, parent, false);
        EXPECT_EQ(host->getChildrenCount(), hosted) << "no container without an effect";
        EXPECT_FALSE(effects->isKindLoaded(5));
        EXPECT_EQ(log.count("ui effects: no effect eft_jiemian_chouka"), 1u);
        // The other kinds still play.
        effects->playEffect(13, parent, false);
        EXPECT_EQ(effectsOf(parent, 13).size(), 1u);
    }
    // The folder returns without an unload or a purge, so the play that follows shows that an
    // earlier failure does not stop a kind from being loaded later.
    std::filesystem::rename(bundle.file("aside"), folder);
    effects->playEffect(7, parent, false);
    EXPECT_TRUE(effects->isKindLoaded(5));
    ASSERT_GT(host->getChildrenCount(), 0u);
    EXPECT_EQ(effectsOf(static_cast<CCNode*>(host->getChildren()->lastObject()), 7).size(), 1u);
    // Nothing read from the temporary bundle may stay loaded for later tests, which use the
    // regular one.
    effects->unloadAllEffects();
    engine::CCFileUtils::purgeFileUtils();
    engine::CCFileUtilsLinux::setBundleRoot("");
}

TEST_F(UIEffects, TheBlockLayerIsADimPopupTaggedTwoElevenOnTheHost) {
    effects->removeBlockLayer();  // none: nothing happens
    effects->showBlockLayer();
    // The cast checks two things at once: that a child carries the tag and that it is a TipLayer.
    auto* block = dynamic_cast<TipLayer*>(host->getChildByTag(UIEffectsManager::kBlockLayerTag));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->getDimLayer(), nullptr);
    EXPECT_EQ(block->getDimLayer()->getOpacity(), 120);
    uitoolkittest::TouchJournal journal;
    running.scene()->addChild(uitoolkittest::RecordingTouchDelegate::create("screen", touchprio::kPanel, true, &journal));
    tap(100, 100);
    EXPECT_TRUE(journal.empty());
    effects->removeBlockLayer();
    EXPECT_EQ(host->getChildByTag(UIEffectsManager::kBlockLayerTag), nullptr);
    tap(100, 100);
    EXPECT_EQ(journal, (uitoolkittest::TouchJournal{"screen"}));
}

// ---- The battle-power notice ----

class TestPowerPopup : public engine::CCNode {
public:
    // Matches the factory the registry takes. The counter tells how many pop-ups were built,
    // including those already replaced.
    static CCNode* make() {
        auto* popup = new TestPowerPopup();
        popup->init();
        popup->autorelease();
        ++made;
        return popup;
    }
    // The second function registered with the factory; it recognises a node made by it. A null
    // node answers false.
    static bool isA(CCNode* node) { return dynamic_cast<TestPowerPopup*>(node) != nullptr; }
    static int made;
};
int TestPowerPopup::made = 0;

// A change travels from the Person's two values through a posted notification to the
// AllEffectLayer in the scene, which decides whether to build the registered pop-up. The registry
// is scoped to the fixture, so a pop-up registered in one test is not there in the next.
class BattlePowerNotice : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture owns this reference and gives it back in TearDown. The person set before is
        // kept so that it can be put back.
        person = new Person();
        previousPerson = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(person);
        GameInfo::getInstance()->resetData();
        layer = AllEffectLayer::create();
        running.scene()->addChild(layer);
        // A static count survives from test to test, so it starts at zero here.
        TestPowerPopup::made = 0;
    }
    void TearDown() override {
        // The manager is pointed back at the earlier person before this one is released, so it is
        // not left referring to a destroyed object.
        PersonManager::getInstance()->setPerson(previousPerson);
        GameInfo::getInstance()->resetData();
        person->release();
    }
    // Both values are set before posting, because observers run inside the post and read them
    // there.
    void change(const char* before, const char* after, const char* notice = "UIUpdateBattlePower") {
        person->battlePowerBefore = before;
        person->battlePowerAfter = after;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(notice);
    }

    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{960};
    uitoolkittest::ScopedToolkitRegistry registry;
    Person* person = nullptr;
    Person* previousPerson = nullptr;
    AllEffectLayer* layer = nullptr;
};

TEST_F(BattlePowerNotice, FlagsAndEqualValuesShowNothing) {
    ASSERT_TRUE(ToolkitRegistry::registerBattlePowerPopup(&TestPowerPopup::make, &TestPowerPopup::isA));
    struct Row {
        const char* what;
        bool inBattle, skipped, noticeOn;
        const char* before;
        const char* after;
        bool shown;
    };
    // The first row meets every condition; each later row breaks just one of them, so a hidden
    // pop-up has a single cause.
    const Row rows[] = {
        {"a change", false, false, true, "100", "150", true},
        {"in battle", true, false, true, "100", "150", false},
        {"story skipped", false, true, true, "100", "150", false},
        {"notice off", false, false, false, "100", "150", false},
        {"equal", false, false, true, "150", "150", false},
    };
    for (const Row& row : rows) {
        for (const char* notice : {"UIUpdateBattlePower", "UIUpdateFightResult"}) {
            SCOPED_TRACE(std::string(row.what) + " " + notice);
            // A pop-up left by the previous round would otherwise be found by its tag and taken
            // for a new one.
            layer->removeAllChildrenWithCleanup(true);
            GameInfo* info = GameInfo::getInstance();
            info->setInBattle(row.inBattle);
            info->setStorySkipped(row.skipped);
            info->setShowBattlePowerChange(row.noticeOn);
            change(row.before, row.after, notice);
            CCNode* popup = layer->getChildByTag(AllEffectLayer::kPopupTag);
            EXPECT_EQ(popup != nullptr, row.shown);
            if (popup != nullptr) {
                EXPECT_EQ(popup->getZOrder(), AllEffectLayer::kPopupZOrder);
                EXPECT_FLOAT_EQ(popup->getPositionX(), 320);
                EXPECT_FLOAT_EQ(popup->getPositionY(), 480);
                EXPECT_EQ(person->battlePowerBefore, "150") << "latest copied into previous";
            } else {
                // A change held back by a flag is not consumed: the previous value stays at 100,
                // so the difference to 150 still stands.
                EXPECT_EQ(person->battlePowerBefore, row.before);
            }
        }
    }
}

TEST_F(BattlePowerNotice, TwoChangesReplaceThePopup) {
    ASSERT_TRUE(ToolkitRegistry::registerBattlePowerPopup(&TestPowerPopup::make, &TestPowerPopup::isA));
    // A second registration is refused while one is in place, even with the same functions.
    EXPECT_FALSE(ToolkitRegistry::registerBattlePowerPopup(&TestPowerPopup::make, &TestPowerPopup::isA));
    change("100", "150");
    CCNode* first = layer->getChildByTag(AllEffectLayer::kPopupTag);
    ASSERT_NE(first, nullptr);
    // The extra reference keeps the first pop-up alive after it is replaced. Its parent can then
    // still be read, and the second pop-up cannot land at the same address and look equal.
    first->retain();
    change("150", "180");
    CCNode* second = layer->getChildByTag(AllEffectLayer::kPopupTag);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(TestPowerPopup::made, 2);
    first->release();
    // Posted again with nothing new: nothing more.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateBattlePower");
    EXPECT_EQ(TestPowerPopup::made, 2);
    // Out of the scene the layer observes nothing.
    layer->removeFromParentAndCleanup(true);
    change("180", "200");
    EXPECT_EQ(TestPowerPopup::made, 2);
}

TEST_F(BattlePowerNotice, WithoutARegisteredPopupNothingShowsButTheValueIsTaken) {
    enginetest::LogCapture log;
    change("100", "150");
    // The first change has already moved the previous value to 150. After this one it ends at 170,
    // and the missing pop-up is logged once for both, not once per change.
    change("150", "170");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(person->battlePowerBefore, "170");
    EXPECT_EQ(log.count("AllEffectLayer: no battle-power pop-up registered"), 1u);
}

}  // namespace
