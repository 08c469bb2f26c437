// The armature and its bones without GL: blank armatures, creation order, the hierarchy guards
// (cycles, missing parents, deep chains), names without data, unloading while playing,
// removing and re-parenting bones, display switching, bounding box, colour and blend rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extensions/studio/Armature/animation/CCTween.h"
#include "extensions/studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/studio/Armature/display/CCDisplayBuilder.h"
#include "extensions/studio/Armature/display/CCDisplayManager.h"
#include "tests/extensions/studio/Armature/support/RuntimeFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace engine::extension;
using namespace armaturetest;

class ArmatureStructureTest : public RuntimeFixture {
protected:
    // Keeps the array's order, so a comparison checks order as well as membership. The cast is
    // unchecked: the array may hold nothing but bones.
    static std::vector<std::string> names(engine::CCArray* bones) {
        std::vector<std::string> out;
        engine::CCObject* object = nullptr;
        CCARRAY_FOREACH(bones, object) out.push_back(static_cast<CCBone*>(object)->getName());
        return out;
    }
    // Walks the dictionary in its iteration order, which is insertion order, so the result shows
    // the order in which the bones were added.
    static std::vector<std::string> dictionaryOrder(CCArmature* armature) {
        std::vector<std::string> out;
        engine::CCDictElement* element = nullptr;
        CCDICT_FOREACH(armature->getBoneDictionary(), element) out.push_back(static_cast<CCBone*>(element->getObject())->getName());
        return out;
    }
    // Counts the bone itself: a top bone gives 1, a hand under arm under body gives 3, null gives
    // 0. The walk has no guard of its own and would not end on a cyclic hierarchy.
    static int depthOf(CCBone* bone) {
        int depth = 0;
        for (; bone != nullptr; bone = bone->getParentBone()) ++depth;
        return depth;
    }
    // Shows `node` as the bone's display entry 0 (the entry's node replaced by hand).
    static void show(CCBone* bone, engine::CCNode* node) {
        // The bone needs a display entry 0 already, from its spec; the lookup returns null past
        // the list. The step through -1 matters because selecting the current index again only
        // records the force flag, and the new node would not be picked up.
        bone->getDisplayManager()->getDecorativeDisplayByIndex(0)->setDisplay(node);
        bone->changeDisplayWithIndex(-1, false);
        bone->changeDisplayWithIndex(0, false);
    }
    // The node is autoreleased, so it has to be handed to a display before the pool is next
    // drained. The position counts as an offset from the bone: a 10 x 20 box at (-5, -5) on a bone
    // at the origin covers (-5, -5) to (5, 15).
    static engine::CCNodeRGBA* box(float w, float h, float x = 0, float y = 0) {
        engine::CCNodeRGBA* node = engine::CCNodeRGBA::create();
        node->setContentSize(engine::CCSize(w, h));
        node->setPosition(engine::CCPoint(x, y));
        return node;
    }
};

TEST_F(ArmatureStructureTest, BlankArmaturesRegisterTheirOwnRecords) {
    CCArmature* first = CCArmature::create(nullptr);
    ASSERT_NE(first, nullptr);
    // The drainPool below would otherwise destroy this armature together with the pool's other
    // objects.
    first->retain();
    EXPECT_EQ(first->getName(), "new_armature");
    EXPECT_EQ(first->getBoneDictionary()->count(), 0u);
    EXPECT_EQ(manager()->getArmatureData("new_armature"), first->getArmatureData());
    EXPECT_EQ(manager()->getAnimationData("new_armature"), first->getAnimation()->getAnimationData());

    // An empty name is treated like null: it gets the same default name, and the new record takes
    // the place of the first one in the manager.
    CCArmature* second = CCArmature::create("");
    EXPECT_EQ(second->getName(), "new_armature");
    EXPECT_EQ(manager()->getArmatureData("new_armature"), second->getArmatureData());
    // The first still reads its own (replaced) record.
    ASSERT_NE(first->getArmatureData(), second->getArmatureData());
    // Drops the references the pool still held to the replaced record, so the reads after it work
    // only if the first armature holds its own.
    enginetest::drainPool();
    EXPECT_EQ(first->getArmatureData()->name, "new_armature");
    CCBone* bone = CCBone::create("added");
    first->addBone(bone, nullptr);
    EXPECT_EQ(first->getBone("added"), bone);
    // addBone stamps the bone with the version of the armature's own data, which here is the
    // record the manager no longer lists.
    EXPECT_EQ(bone->getDataVersion(), first->getArmatureData()->dataVersion);
    first->update(0);
    first->release();
}

TEST_F(ArmatureStructureTest, ParentsAreBuiltFirstWhateverTheListOrder) {
    ArmatureSpec spec;
    // Children are listed before their parents. Building hand first calls for arm, which calls for
    // body, so the creation order becomes body, arm, hand, and other follows.
    spec.bones = {BoneSpec{"hand", "arm", 1, 0, 0, {}}, BoneSpec{"arm", "body", 1, 0, 0, {}},
                  BoneSpec{"other", "", 0, 0, 0, {}}, BoneSpec{"body", "", 0, 0, 0, {}}};
    load(exportTree({spec}));
    CCArmature* armature = make();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(dictionaryOrder(armature), (std::vector<std::string>{"body", "arm", "hand", "other"}));
    EXPECT_EQ(names(armature->getTopBoneList()), (std::vector<std::string>{"body", "other"}));
    EXPECT_EQ(armature->getBone("hand")->getParentBone(), armature->getBone("arm"));
    EXPECT_EQ(armature->getBone("arm")->getParentBone(), armature->getBone("body"));
    // Four node children but two top bones: the node tree is flat, and the bone hierarchy is kept
    // beside it.
    EXPECT_EQ(armature->getChildrenCount(), 4u);
    // Child bones keep the armature as their node parent.
    EXPECT_EQ(armature->getBone("hand")->getParent(), armature);
    EXPECT_EQ(armature->getBone("nope"), nullptr);
}

TEST_F(ArmatureStructureTest, BrokenHierarchiesBecomeTopBonesWithOneLine) {
    // Makes c0 without a parent and each later bone a child of the one before it. With leafFirst
    // the deepest bone comes first, so building it has to climb through the whole chain of
    // parents.
    auto chain = [](int n, bool leafFirst) {
        std::vector<BoneSpec> bones;
        for (int i = 0; i < n; ++i) {
            bones.push_back(BoneSpec{"c" + std::to_string(i), i == 0 ? "" : "c" + std::to_string(i - 1), 0, 0, 0, {}});
        }
        if (leafFirst) std::reverse(bones.begin(), bones.end());
        return bones;
    };
    struct Row {
        const char* what;
        std::vector<BoneSpec> bones;
        std::vector<std::string> tops;  // empty: only the depth bound is checked
    };
    // In the cycle, building a calls for b, whose parent a is still being built, so b goes on top
    // and a hangs under it. In the root-first chain c0 to c63 fill 64 levels; c64 would be the
    // 65th, becomes a top bone, and c65 to c69 continue below it.
    const Row rows[] = {
        {"cycle", {BoneSpec{"a", "b", 0, 0, 0, {}}, BoneSpec{"b", "a", 0, 0, 0, {}}}, {"b"}},
        {"bone naming itself", {BoneSpec{"a", "a", 0, 0, 0, {}}, BoneSpec{"b", "a", 0, 0, 0, {}}}, {"a"}},
        {"missing parent", {BoneSpec{"a", "ghost", 0, 0, 0, {}}, BoneSpec{"b", "a", 0, 0, 0, {}}}, {"a"}},
        {"chain of 70, root first", chain(70, false), {"c0", "c64"}},
        {"chain of 70, leaf first", chain(70, true), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows define an armature of the same name in different files, so the records of the
        // row before must go first.
        resetArmatureDataForTesting();
        ArmatureSpec spec;
        spec.bones = row.bones;
        load(exportTree({spec}), std::string(row.what) + ".ExportJson");
        // Opened after the load, so the count covers only lines logged from the build onwards.
        enginetest::LogCapture log;
        CCArmature* armature = make();
        ASSERT_NE(armature, nullptr);
        // One line per broken hierarchy: the bones below the cut attach normally and add no line
        // of their own, and no bone is lost.
        EXPECT_EQ(log.count("made a top bone"), 1u);
        EXPECT_EQ(armature->getBoneDictionary()->count(), row.bones.size());
        if (!row.tops.empty()) {
            EXPECT_EQ(names(armature->getTopBoneList()), row.tops);
        }
        engine::CCDictElement* element = nullptr;
        // This also proves the links are free of cycles, since depthOf would not return otherwise.
        CCDICT_FOREACH(armature->getBoneDictionary(), element) {
            EXPECT_LE(depthOf(static_cast<CCBone*>(element->getObject())), kMaxBoneDepth);
        }
        armature->update(1.0f / 60);
    }
}

TEST_F(ArmatureStructureTest, NameWithoutDataGivesNull) {
    // Other data is loaded, so the null comes from the unknown name and not from an empty manager.
    loadRig();
    enginetest::LogCapture log;
    EXPECT_EQ(CCArmature::create("nope"), nullptr);
    EXPECT_TRUE(log.contains("no armature data named \"nope\""));
}

TEST_F(ArmatureStructureTest, ArmatureWithoutAnimationDataRefusesEveryPlay) {
    ArmatureSpec spec;
    spec.name = "still";
    // The spec has bones but no movements, so there is no animation data to go with the armature
    // data.
    spec.bones = rigBones();
    load(exportTree({spec}));
    CCArmature* armature = make("still");
    ASSERT_NE(armature, nullptr);
    enginetest::LogCapture log;
    // Playing by name and by index are separate entry points; each has to refuse with its own log
    // line, which makes the two counted below.
    armature->getAnimation()->play("swing");
    armature->getAnimation()->playWithIndex(0);
    EXPECT_EQ(log.count("refused"), 2u);
    armature->update(1.0f / 30);
    // Without a first frame the bones sit at their setup placement.
    EXPECT_NEAR(armature->getBone("arm")->getNodeToArmatureTransform().tx, 16, 1e-5);
}

TEST_F(ArmatureStructureTest, SetupPoseIsAddedFromVersionPointThree) {
    // Versions compare as decimal numbers, so 0.29 lies below 0.3 although 29 is greater than 3.
    // From 0.3 on the arm's setup x of 16 is added to its tween data; below that the tween data
    // stands alone and gives 0.
    const struct {
        const char* version;
        float armX;
    } rows[] = {{"0.3", 16}, {"2", 16}, {"0.29", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        resetArmatureDataForTesting();
        ArmatureSpec spec = rigSpec();
        spec.version = row.version;
        load(exportTree({spec}), std::string("v") + row.version + ".ExportJson");
        CCArmature* armature = make();
        ASSERT_NE(armature, nullptr);
        EXPECT_NEAR(armature->getBone("arm")->getWorldInfo()->x, row.armX, 1e-5);
    }
}

TEST_F(ArmatureStructureTest, UnloadingTheFileWhilePlayingKeepsTheRecordsAlive) {
    loadRig();
    CCArmature* armature = make();
    // Keeps the armature through the drainPool below, which is there to release the unloaded
    // records and not the armature.
    armature->retain();
    armature->getAnimation()->play("swing");
    manager()->removeArmatureFileInfo("rig.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("rig"), nullptr);
    // Removal alone can leave references waiting in the pool. Once they are gone, the updates
    // below read movement data that only the playing objects can be keeping alive.
    enginetest::drainPool();
    for (int i = 0; i < 30; ++i) armature->update(1.0f / 30);
    CCBone* extra = CCBone::create("extra");
    // Adding a bone after the unload reads the version from the armature's own record, as the
    // manager has nothing under that name any more.
    armature->addBone(extra, "body");
    EXPECT_EQ(extra->getDataVersion(), 2.0f);
    armature->update(1.0f / 30);
    EXPECT_EQ(armature->getArmatureData()->name, "rig");
    armature->release();
}

TEST_F(ArmatureStructureTest, RemovingTheFirstOfTwoFilesDefiningTheArmature) {
    ArmatureSpec other = rigSpec();
    // Bone 1 is arm. Its setup x differs between the two files, so the final position tells which
    // file's record is in use.
    other.bones[1].x = 30;
    load(exportTree({rigSpec()}), "a.ExportJson");
    load(exportTree({other}), "b.ExportJson");
    // Built after both loads, so it uses the record from b, which replaced the one from a under
    // the same name.
    CCArmature* armature = make();
    armature->retain();
    armature->getAnimation()->play("swing");
    manager()->removeArmatureFileInfo("a.ExportJson");
    enginetest::drainPool();
    for (int i = 0; i < 30; ++i) armature->update(1.0f / 30);
    // The 30 is the setup x from b and the 40 is what the movement adds after 30 steps. With the
    // 16 from a the sum would be 56.
    EXPECT_NEAR(armature->getBone("arm")->getNodeToArmatureTransform().tx, 40 + 30, 1e-4);
    armature->release();
}

TEST_F(ArmatureStructureTest, RemovingTheMiddleOfAChainMakesItsChildrenTopBones) {
    ArmatureSpec spec;
    spec.bones = {BoneSpec{"body", "", 0, 0, 0, {}}, BoneSpec{"arm", "body", 10, 0, 0, {}},
                  BoneSpec{"hand", "arm", 5, 0, 0, {}}, BoneSpec{"finger", "hand", 1, 0, 0, {}}};
    // Only body has a track, so arm, hand and finger take part in the updates without key frames
    // of their own.
    spec.movements = {MovementSpec{"m", 10, true, 0, 0, 0, 1, {{"body", {key(0), key(9, 9)}}}, {}}};
    load(exportTree({spec}));
    // Without recursion, hand moves to the top list and keeps finger under it. With recursion the
    // links below arm are cut as well: finger loses its parent, and hand does not enter the top
    // list. In both cases hand stays in the dictionary and among the armature's node children.
    for (bool recursion : {false, true}) {
        SCOPED_TRACE(recursion);
        CCArmature* armature = make();
        armature->retain();
        armature->getAnimation()->play("m");
        CCBone* arm = armature->getBone("arm");
        CCBone* hand = armature->getBone("hand");
        CCBone* finger = armature->getBone("finger");
        armature->removeBone(arm, recursion);
        // From here arm is a dangling pointer and must not be used. The updates below would touch
        // freed memory if hand still pointed to it.
        enginetest::drainPool();  // drops every other reference to arm
        EXPECT_EQ(armature->getBone("arm"), nullptr);
        EXPECT_EQ(hand->getParentBone(), nullptr);
        EXPECT_EQ(armature->getBone("hand"), hand);
        EXPECT_EQ(hand->getParent(), armature);
        EXPECT_EQ(finger->getParentBone(), recursion ? nullptr : hand);
        EXPECT_EQ(names(armature->getTopBoneList()),
                  recursion ? std::vector<std::string>{"body"} : (std::vector<std::string>{"body", "hand"}));
        for (int i = 0; i < 5; ++i) armature->update(1.0f / 30);
        // Removes the rest in two ways, after which the updates run with an empty or nearly empty
        // hierarchy. Finger stays a node child in both rounds, because removal with recursion
        // unlinks descendants without taking them out of the armature.
        armature->removeBone(hand, false);
        armature->removeBone(armature->getBone("body"), true);
        for (int i = 0; i < 5; ++i) armature->update(1.0f / 30);
        EXPECT_EQ(armature->getChildrenCount(), 1u);  // finger
        armature->release();
        enginetest::drainPool();
    }
}

TEST_F(ArmatureStructureTest, ChangeBoneParentMovesRefusesCyclesAndNullMakesATopBone) {
    loadRig();
    CCArmature* armature = make();
    CCBone* body = armature->getBone("body");
    CCBone* arm = armature->getBone("arm");
    CCBone* hat = armature->getBone("hat");
    // Moving has to edit both lists: hat leaves the children of body and joins those of arm. The
    // refusal below relies on this placement.
    armature->changeBoneParent(hat, "arm");
    EXPECT_EQ(hat->getParentBone(), arm);
    EXPECT_FALSE(body->getChildren()->containsObject(hat));
    EXPECT_TRUE(arm->getChildren()->containsObject(hat));

    enginetest::LogCapture log;
    // The parents of hat are now arm and then body, so the link would close a loop. The check has
    // to climb more than one level to see it.
    armature->changeBoneParent(body, "hat");  // hat is under body
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(body->getParentBone(), nullptr);
    // A bone as its own parent is the shortest cycle; arm keeps the parent it had.
    armature->changeBoneParent(arm, "arm");
    EXPECT_EQ(arm->getParentBone(), body);

    // Null takes hat out of the children of arm and appends it to the top list, behind body.
    armature->changeBoneParent(hat, nullptr);
    EXPECT_EQ(hat->getParentBone(), nullptr);
    EXPECT_EQ(names(armature->getTopBoneList()), (std::vector<std::string>{"body", "hat"}));
    // An unknown parent name leaves hat on top, and the list holds it once, not twice.
    armature->changeBoneParent(hat, "ghost");
    EXPECT_EQ(names(armature->getTopBoneList()), (std::vector<std::string>{"body", "hat"}));
    // Gaining a parent has to take hat off the top list, or it would be reached both from there
    // and through body.
    armature->changeBoneParent(hat, "body");
    EXPECT_EQ(names(armature->getTopBoneList()), std::vector<std::string>{"body"});
    armature->update(1.0f / 30);
}

TEST_F(ArmatureStructureTest, HierarchyLinksSurviveEnterExitCleanupAndDestruction) {
    ArmatureSpec spec;
    spec.bones = {BoneSpec{"a", "", 0, 0, 0, {}}, BoneSpec{"b", "a", 0, 0, 0, {}}, BoneSpec{"c", "b", 0, 0, 0, {}}};
    load(exportTree({spec}));
    CCArmature* armature = make();
    CCBone* b = armature->getBone("b");
    b->addChildBone(armature->getBone("c"));  // twice: listed once
    EXPECT_EQ(b->getChildrenCount(), 1u);
    // Enter, exit and cleanup go through the node tree, where c is a child of the armature
    // although its parent bone is b. The bone links must neither hide c from this walk nor change
    // its node parent.
    armature->onEnter();
    EXPECT_TRUE(armature->getBone("c")->isRunning());
    armature->onExit();
    armature->cleanup();
    EXPECT_EQ(armature->getBone("c")->getParent(), armature);
    // destroyed with the pool under ASan
}

TEST_F(ArmatureStructureTest, SetParentBoneReachesEveryBone) {
    loadRig();
    CCArmature* armature = make();
    // The holder belongs to no armature and is held by the pool alone, so it lives to the end of
    // the test as long as nothing drains the pool.
    CCBone* holder = CCBone::create("holder");
    armature->setParentBone(holder);
    // Arm is not a top bone, so the setter has to reach further than the top list. Null has to
    // clear the same bones again.
    for (const char* name : {"body", "arm", "hat"}) EXPECT_EQ(armature->getBone(name)->getArmatureParentBone(), holder);
    armature->setParentBone(nullptr);
    for (const char* name : {"body", "arm", "hat"}) EXPECT_EQ(armature->getBone(name)->getArmatureParentBone(), nullptr);
}

TEST_F(ArmatureStructureTest, BoundingBoxContentSizeAndAnchorFromDisplays) {
    loadRig();
    CCArmature* armature = make();
    EXPECT_EQ(armature->getContentSize().width, 0.0f);  // no display nodes without sheets
    show(armature->getBone("body"), box(10, 20, -5, -5));
    show(armature->getBone("arm"), box(4, 4));
    show(armature->getBone("hat"), box(0, 8));  // zero width: ignored
    // The update places the displays at their bones; updateOffsetPoint then measures them. In the
    // other order it would measure old placements.
    armature->update(0);
    armature->updateOffsetPoint();
    // body (-5, -5)-(5, 15); arm at (16, 0): (16, 0)-(20, 4).
    EXPECT_EQ(armature->getContentSize().width, 25.0f);
    EXPECT_EQ(armature->getContentSize().height, 20.0f);
    EXPECT_EQ(armature->getOffsetPoint().x, 5.0f);
    EXPECT_EQ(armature->getOffsetPoint().y, 5.0f);
    EXPECT_FLOAT_EQ(armature->getAnchorPoint().x, 0.2f);
    EXPECT_FLOAT_EQ(armature->getAnchorPoint().y, 0.25f);
    // The armature's own origin stays at the node position.
    armature->setPosition(engine::CCPoint(100, 50));
    // The anchor is no longer zero, so a plain node transform would be shifted by 5 in x and y.
    // The armature's transform takes the offset back out.
    const engine::CCAffineTransform t = armature->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 100);
    EXPECT_FLOAT_EQ(t.ty, 50);
}

TEST_F(ArmatureStructureTest, DisplayIndexPastTheListShowsNothing) {
    loadRig();
    CCArmature* armature = make();
    CCBone* body = armature->getBone("body");
    engine::CCNodeRGBA* node = box(4, 4);
    show(body, node);
    CCDisplayManager* displays = body->getDisplayManager();
    EXPECT_EQ(displays->getDisplayRenderNode(), node);
    enginetest::LogCapture log;
    // Index 5 is past the list, so it ends in the same state as -1: no node, and CS_DISPLAY_MAX as
    // the type for nothing shown.
    body->changeDisplayWithIndex(5, false);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(displays->getDisplayRenderNodeType(), CS_DISPLAY_MAX);
    EXPECT_EQ(log.count("index past the display list"), 1u);
    // The lookup is bounded at both ends and returns null, so callers have to check before they
    // use the entry.
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(1), nullptr);
    EXPECT_EQ(displays->getDecorativeDisplayByIndex(-1), nullptr);
    // -1 again and the current index only record the force flag.
    body->changeDisplayWithIndex(-1, true);
    EXPECT_TRUE(displays->getForceChangeDisplay());
    // Selects entry 0 with the flag off, so the flag read below comes from the repeated call.
    body->changeDisplayWithIndex(0, false);
    body->changeDisplayWithIndex(0, true);
    EXPECT_EQ(displays->getDisplayRenderNode(), node);
    EXPECT_TRUE(displays->getForceChangeDisplay());
}

TEST_F(ArmatureStructureTest, ForcedDisplayIsNotReplacedByKeyFrames) {
    ArmatureSpec spec = rigSpec();
    FrameSpec hidden = key(0);
    // A key frame with display index -1 hides the bone's display when it is reached.
    hidden.displayIndex = -1;
    spec.movements.push_back(MovementSpec{"hide", 10, true, 0, 0, 0, 1, {{"body", {hidden, key(9)}}}, {}});
    load(exportTree({spec}));
    CCArmature* armature = make();
    CCBone* body = armature->getBone("body");
    engine::CCNodeRGBA* node = box(4, 4);
    show(body, node);
    // Index 0 is already current, so this call changes nothing but the force flag.
    body->changeDisplayWithIndex(0, true);
    armature->getAnimation()->play("hide");
    // Play applies the first key frame at once, without an update; the forced display survives it.
    EXPECT_EQ(body->getDisplayRenderNode(), node);
    // Clears the force flag. After that, the first key of "hide" takes the display away as soon as
    // the movement is started again.
    body->changeDisplayWithIndex(0, false);
    armature->getAnimation()->play("swing");
    armature->getAnimation()->play("hide");
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureStructureTest, InvisibilityWithoutARenderNodeIsForgotten) {
    loadRig();
    CCArmature* armature = make();
    CCBone* body = armature->getBone("body");
    // With no render node the hide request has nothing to act on, and the manager does not store
    // it for the next node. A node shown later therefore starts visible.
    body->changeDisplayWithIndex(-1, false);
    body->getDisplayManager()->setVisible(false);
    EXPECT_TRUE(body->getDisplayManager()->isVisible());
    engine::CCNodeRGBA* node = box(4, 4);
    show(body, node);
    EXPECT_TRUE(node->isVisible());
    body->getDisplayManager()->setVisible(false);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ArmatureStructureTest, DisplayColourIsTheDisplayedColourTimesTheTween) {
    struct Row {
        engine::ccColor3B armature;
        uint8_t opacity;
        engine::ccColor3B shown;
        uint8_t shownOpacity;
    };
    // Each channel is displayed colour x tween / 255, cut to a whole number. Row two: 128 x 255 /
    // 255 = 128, 128 x 128 / 255 = 64 and 0. Row three: opacity 100 x 128 / 255 = 50.
    const Row rows[] = {
        {{255, 255, 255}, 255, {255, 128, 0}, 128},
        {{128, 128, 128}, 255, {128, 64, 0}, 128},
        {{255, 255, 255}, 100, {255, 128, 0}, 50},
    };
    loadRig();
    for (const Row& row : rows) {
        CCArmature* armature = make();
        CCBone* arm = armature->getBone("arm");
        engine::CCNodeRGBA* node = box(4, 4);
        show(arm, node);
        // Writing to the tween data does not repaint the node. The values are set first, and the
        // setColor and setOpacity calls below carry them to it.
        CCFrameData* tween = arm->getTweenData();
        tween->r = 255;
        tween->g = 128;
        tween->b = 0;
        tween->a = 128;
        armature->setColor(row.armature);
        armature->setOpacity(row.opacity);
        EXPECT_EQ(node->getColor().r, row.shown.r);
        EXPECT_EQ(node->getColor().g, row.shown.g);
        EXPECT_EQ(node->getColor().b, row.shown.b);
        EXPECT_EQ(node->getOpacity(), row.shownOpacity);
        // The bone's own colour is overwritten by the cascade.
        arm->setColor(engine::ccColor3B{10, 10, 10});
        armature->setColor(row.armature);
        // Red is 255 even in the row where the armature is 128: the cascade resets the bone's own
        // colour to full and does not copy the armature's into it.
        EXPECT_EQ(arm->getColor().r, 255);
    }
    // A display that is not an RGBA node is left alone.
    CCArmature* armature = make();
    CCBone* arm = armature->getBone("arm");
    engine::CCNode* plain = engine::CCNode::create();
    // The colour change has to pass over this node without treating it as one that has a colour.
    show(arm, plain);
    armature->setColor(engine::ccColor3B{1, 2, 3});
    EXPECT_EQ(arm->getDisplayRenderNode(), plain);
}

TEST_F(ArmatureStructureTest, ColourOfWildTweenValuesKeepsTheLowByte) {
    loadRig();
    CCArmature* armature = make();
    CCBone* arm = armature->getBone("arm");
    engine::CCNodeRGBA* node = box(4, 4);
    show(arm, node);
    arm->getTweenData()->r = 510;          // 255 x 510 / 255 = 510 -> 254
    arm->getTweenData()->g = -255;         // -255 -> 1
    arm->getTweenData()->b = 2147483647;   // no overflow in the product
    // The bone is displayed white, so 255 x value / 255 gives the tween value back before it is
    // cut to a byte. The largest int times 255 needs more than 32 bits; its low byte is 255.
    arm->updateColor();
    EXPECT_EQ(node->getColor().r, 254);
    EXPECT_EQ(node->getColor().g, 1);
    EXPECT_EQ(node->getColor().b, static_cast<uint8_t>(2147483647LL & 0xFF));
}

TEST_F(ArmatureStructureTest, BlendZOrderAndChildBoneRules) {
    loadRig();
    CCArmature* armature = make();
    CCBone* arm = armature->getBone("arm");
    // These factors leave the flag clear on a fresh bone; a different pair sets it.
    arm->setBlendFunc(engine::ccBlendFunc{1, 771});
    EXPECT_FALSE(arm->isBlendDirty());
    arm->setBlendFunc(engine::ccBlendFunc{1, 1});
    EXPECT_TRUE(arm->isBlendDirty());
    arm->setBlendFunc(engine::ccBlendFunc{1, 771});
    EXPECT_TRUE(arm->isBlendDirty());  // never cleared

    // Sorting clears the flag that building the armature may have left, so the checks below see
    // only what setZOrder does.
    armature->sortAllChildren();
    ASSERT_FALSE(armature->isReorderChildDirty());
    // An unchanged z order must not cost a new sort. A changed one marks the armature, because it
    // is the node parent that sorts the bones.
    arm->setZOrder(arm->getZOrder());
    EXPECT_FALSE(armature->isReorderChildDirty());
    arm->setZOrder(arm->getZOrder() + 5);
    EXPECT_TRUE(armature->isReorderChildDirty());
}

// A display manager handed to a bone by hand: the bone's update moves what that manager shows.
TEST_F(ArmatureStructureTest, ADisplayManagerHandedToABoneIsFollowed) {
    loadRig();
    CCArmature* armature = make();
    CCBone* arm = armature->getBone("arm");
    CCBone* hat = armature->getBone("hat");
    engine::CCNodeRGBA* node = box(4, 4);
    show(arm, node);
    hat->changeDisplayWithIndex(-1, false);
    // Both pointers are read before the swap, since each call replaces what the bone's getter
    // returns. Between the calls one manager is set on both bones; afterwards each bone has one
    // again.
    CCDisplayManager* armManager = arm->getDisplayManager();
    CCDisplayManager* hatManager = hat->getDisplayManager();
    arm->setDisplayManager(hatManager);
    hat->setDisplayManager(armManager);
    armature->update(0);
    // hat sits at (0, 24), arm at (16, 0).
    const engine::CCAffineTransform t = node->nodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 0);
    EXPECT_FLOAT_EQ(t.ty, 24);
    // Puts each manager back on its own bone before the armature is destroyed. The update then
    // returns the node to x = 16, the place of arm.
    arm->setDisplayManager(armManager);
    hat->setDisplayManager(hatManager);
    armature->update(0);
    EXPECT_FLOAT_EQ(node->nodeToParentTransform().tx, 16);
}

TEST_F(ArmatureStructureTest, SwitchingBetweenArmatureAndPlainDisplays) {
    ArmatureSpec rig = rigSpec();
    // Bone 2 is hat. The second value of a display is its type: 1 names an armature, 0 a plain
    // image.
    rig.bones[2].displays = {{"sub", 1}, {"hat.png", 0}};
    ArmatureSpec sub;
    sub.name = "sub";
    sub.bones = {BoneSpec{"s", "", 0, 0, 0, {}}};
    load(exportTree({rig, sub}));
    CCArmature* armature = make();
    CCBone* hat = armature->getBone("hat");
    CCArmature* child = hat->getChildArmature();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParentBone(), hat);
    EXPECT_EQ(hat->getDisplayRenderNodeType(), CS_DISPLAY_ARMATURE);
    // Leaving the armature display cuts the link on both sides. The display entry still holds the
    // child, so switching back gives the same object and not a new build.
    hat->changeDisplayWithIndex(1, false);
    EXPECT_EQ(hat->getChildArmature(), nullptr);
    EXPECT_EQ(child->getParentBone(), nullptr);
    hat->changeDisplayWithIndex(0, false);
    EXPECT_EQ(hat->getChildArmature(), child);
    EXPECT_EQ(child->getParentBone(), hat);
    // The link reaches through the child armature to its bones, and it is made again after the
    // switch, not only at creation.
    EXPECT_EQ(child->getBone("s")->getArmatureParentBone(), hat);
}

TEST_F(ArmatureStructureTest, ArmatureShowingItselfIsNotBuilt) {
    const struct {
        const char* what;
        std::vector<ArmatureSpec> armatures;
    } rows[] = {
        {"itself", {ArmatureSpec{"rig", "2", {BoneSpec{"b", "", 0, 0, 0, {{"rig", 1}}}}, {}}}},
        {"through another",
         {ArmatureSpec{"rig", "2", {BoneSpec{"b", "", 0, 0, 0, {{"x", 1}}}}, {}},
          ArmatureSpec{"x", "2", {BoneSpec{"b", "", 0, 0, 0, {{"rig", 1}}}}, {}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        resetArmatureDataForTesting();
        load(exportTree(row.armatures), std::string(row.what) + ".ExportJson");
        enginetest::LogCapture log;
        CCArmature* armature = make();
        ASSERT_NE(armature, nullptr);
        // The outer armature is still created and can be updated; only the display that would
        // repeat it is left out, with one log line.
        EXPECT_EQ(log.count("nests an armature in itself"), 1u);
        armature->update(1.0f / 30);
    }
    // Nine distinct levels: the eighth nested one is refused.
    std::vector<ArmatureSpec> levels;
    // Makes l0 to l9, each showing the next one, except l9, which shows nothing. The names differ,
    // so the guard against self-nesting stays quiet and only the depth limit can stop the build.
    for (int i = 0; i < 10; ++i) {
        const std::string inner = i < 9 ? "l" + std::to_string(i + 1) : "";
        levels.push_back(ArmatureSpec{"l" + std::to_string(i), "2",
                                      {BoneSpec{"b", "", 0, 0, 0, inner.empty() ? std::vector<std::pair<std::string, int>>{}
                                                                              : std::vector<std::pair<std::string, int>>{{inner, 1}}}},
                                      {}});
    }
    resetArmatureDataForTesting();
    load(exportTree(levels), "levels.ExportJson");
    enginetest::LogCapture log;
    CCArmature* top = make("l0");
    ASSERT_NE(top, nullptr);
    // Counts from the outermost armature inwards. The walk ends at a missing entry, an empty
    // display or a display that is not an armature, since the cast then gives null.
    int depth = 0;
    // Bones show nothing without a movement: the nested armatures sit in the display entries.
    for (CCArmature* a = top; a != nullptr;
         a = dynamic_cast<CCArmature*>(a->getBone("b")->getDisplayManager()->getDecorativeDisplayByIndex(0)
                                           ? a->getBone("b")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getDisplay()
                                           : nullptr)) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxArmatureNesting);
    // With the limit of 8, l0 to l7 are built and l8 is refused. The single line shows that the
    // build stops there and does not go on to l9.
    EXPECT_EQ(log.count("deeper than 8"), 1u);
}

}  // namespace
