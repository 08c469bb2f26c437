// The JSON form: the version rules (summed starts and the closing frame below 0.3, skew
// continuity below 1.0, colour from 1.1), content scale, texture and movement defaults,
// display kinds, reversed contours, and damaged files that give defaults and one log line.
#include <gtest/gtest.h>

#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"

namespace {

using namespace engine::extension;

// Each test passes JSON text through read and then checks the records that the reader left in the
// manager. Tests that read more than once call resetArmatureDataForTesting in between, so records
// of the previous text can't satisfy the next checks.
class JsonReaderTest : public armaturetest::ArmatureTestFixture {
protected:
    // Splits the file name at its last slash and keeps the slash in the base path:
    // "img/fx/t.ExportJson" gives "img/fx/", while a name without a slash gives an empty base. The
    // base matters for particle displays, whose plist path is joined to it, and the file name for
    // the log lines.
    void read(const std::string& text, const std::string& file = "t.ExportJson") {
        DataInfo info;
        info.filename = file;
        const size_t slash = file.rfind('/');
        info.baseFilePath = slash == std::string::npos ? "" : file.substr(0, slash + 1);
        // The DataInfo is a local of this call, so the pointer is good only until read returns.
        CCDataReaderHelper::addDataFromJson(text, &info);
    }
    // Walks animation, movement and bone by name. A missing animation or movement gives null
    // instead of a crash inside the helper, so a caller can assert on the result before using it.
    CCMovementBoneData* track(const char* animation, const char* movement, const char* bone) {
        CCAnimationData* a = manager()->getAnimationData(animation);
        if (a == nullptr || a->getMovement(movement) == nullptr) return nullptr;
        return a->getMovement(movement)->getMovementBoneData(bone);
    }
    // Does no null check: the track must have been found first.
    static CCFrameData* frameAt(CCMovementBoneData* t, int i) { return t->getFrameData(i); }
};

// One armature of the version with one bone, then one animation whose track has `frames`.
std::string versioned(const std::string& version, const std::string& frames) {
    // The version is pasted in without quotes, so it must be the text of a JSON number; a quoted
    // one would count as a member of the wrong type. The armature stands before the animation
    // because the animation is read by the version seen so far, and by 0.1 when there was none.
    return R"({"armature_data":[{"name":"a","version":)" + version +
           R"(,"bone_data":[{"name":"b"}]}],
        "animation_data":[{"name":"a","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[)" +
           frames + "]}]}]}]}";
}

// Z orders and frame indexes are clamped to ±2^24 as they are read, with one line for the
// file that needed it; values inside pass as they are.  Below 0.3 the summed starts are too.
TEST_F(JsonReaderTest, ZOrdersAndFrameIndexesAreClampedToTwoToTheTwentyFour) {
    // The rows sit at the int limits, one step outside the clamp and exactly on it. The last three
    // are within range and must pass without a log line.
    const struct {
        const char* value;
        int kept;
    } rows[] = {{"-2147483648", -16777216}, {"2147483647", 16777216}, {"-16777217", -16777216},
                {"16777217", 16777216},      {"16777216", 16777216},   {"-16777216", -16777216},
                {"5", 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        resetArmatureDataForTesting();
        // A new capture for each row keeps the counts below to one file.
        enginetest::LogCapture log;
        const std::string v = row.value;
        // The same value goes to three places, the bone's "z" and the frame's "fi" and "z", which
        // is why the expected line counts 3. Version 2.0 makes the reader take the frame index
        // from "fi".
        read(R"({"armature_data":[{"name":"a","version":2.0,"bone_data":[{"name":"b","z":)" + v +
                 R"(}]}],"animation_data":[{"name":"a","mov_data":[{"name":"m","mov_bone_data":[{"name":"b",)"
                 R"("frame_data":[{"fi":)" + v + R"(,"z":)" + v + "}]}]}]}]}",
             "fx/z.ExportJson");
        EXPECT_EQ(manager()->getArmatureData("a")->getBoneData("b")->zOrder, row.kept);
        CCFrameData* frame = frameAt(track("a", "m", "b"), 0);
        EXPECT_EQ(frame->frameID, row.kept);
        EXPECT_EQ(frame->zOrder, row.kept);
        // The row's text is parsed again to tell whether clamping changed it: 16777217 becomes
        // 16777216 and is logged, 16777216 stays and is not.
        const bool clamped = row.kept != std::atoi(row.value);
        EXPECT_EQ(log.count("armature reader: fx/z.ExportJson: 3 z orders or frame indexes clamped to -16777216 "
                            "to 16777216"),
                  clamped ? 1u : 0u);
        // The shorter search text would also match a differently worded line, so this shows that
        // there is just one line about clamping, or none.
        EXPECT_EQ(log.count("clamped"), clamped ? 1u : 0u);
    }
    // Summed starts of an old file: 2,147,483,647 then beyond.
    resetArmatureDataForTesting();
    enginetest::LogCapture log;
    read(versioned("0.25", R"({"dr":2147483647},{"dr":2147483647},{"dr":1})"), "fx/old.ExportJson");
    CCMovementBoneData* t = track("a", "m", "b");
    ASSERT_NE(t, nullptr);
    // Three frames from the text plus the closing one that versions below 0.3 get.
    ASSERT_EQ(t->frameList.count(), 4u);
    EXPECT_EQ(frameAt(t, 0)->frameID, 0);
    EXPECT_EQ(frameAt(t, 1)->frameID, 16777216);
    EXPECT_EQ(frameAt(t, 2)->frameID, 16777216);
    EXPECT_EQ(frameAt(t, 3)->frameID, 16777216);
    // The first start is 0 and needs no clamp; the second, third and closing starts do, which
    // makes 3.
    EXPECT_EQ(log.count("armature reader: fx/old.ExportJson: 3 z orders or frame indexes clamped"), 1u);
}

// Below 0.3 a frame starts where the durations before it end. Durations 2, 3 and 4 give starts 0,
// 2 and 5, and the closing frame stands at 9, the sum of all three.
TEST_F(JsonReaderTest, OldVersionsSumFrameStartsAndCloseTheTrack) {
    read(versioned("0.25", R"({"dr":2,"x":1},{"dr":3,"fi":40},{"dr":4,"x":7,"evt":"e"})"));
    CCMovementBoneData* t = track("a", "m", "b");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->frameList.count(), 4u);
    EXPECT_EQ(frameAt(t, 0)->frameID, 0);
    EXPECT_EQ(frameAt(t, 1)->frameID, 2);  // "fi" is not read below 0.3
    EXPECT_EQ(frameAt(t, 2)->frameID, 5);
    EXPECT_EQ(frameAt(t, 3)->frameID, 9);
    EXPECT_EQ(frameAt(t, 3)->x, 7.0f);     // the closing copy of the last pose
    // The copy takes over the last frame's duration too, although nothing follows it.
    EXPECT_EQ(frameAt(t, 3)->duration, 4);
    EXPECT_EQ(frameAt(t, 3)->eventName, "");  // names are not copied
    EXPECT_EQ(t->duration, 9.0f);

    // From 0.3 on: starts from "fi", durations stay 1, no closing frame.
    resetArmatureDataForTesting();
    // 0.3 itself already follows the newer rule, so this pins the boundary. The "dr" values 2 and
    // 3 are there to show that they are ignored.
    read(versioned("0.3", R"({"dr":2,"fi":0},{"dr":3,"fi":40})"));
    t = track("a", "m", "b");
    ASSERT_EQ(t->frameList.count(), 2u);
    EXPECT_EQ(frameAt(t, 1)->frameID, 40);
    EXPECT_EQ(frameAt(t, 1)->duration, 1);
    // With no durations summed, the track's own duration stays at 0.
    EXPECT_EQ(t->duration, 0.0f);
}

// Two durations of 2147483647 would overflow an int when added. The sum has to stop at INT_MAX
// instead, and the later 5 must not push it over.
TEST_F(JsonReaderTest, DurationSumsSaturate) {
    read(versioned("0.2", R"({"dr":2147483647},{"dr":2147483647},{"dr":5})"));
    CCMovementBoneData* t = track("a", "m", "b");
    ASSERT_EQ(t->frameList.count(), 4u);
    // The sums saturate; the starts made of them are clamped as frame indexes are.
    EXPECT_EQ(frameAt(t, 1)->frameID, 16777216);
    EXPECT_EQ(frameAt(t, 2)->frameID, 16777216);
    EXPECT_EQ(frameAt(t, 3)->frameID, 16777216);
    // The track's duration is the saturated sum without the frame index clamp, so it is far larger
    // than the last start. As a float, INT_MAX rounds to 2147483648, hence the cast on the
    // expected side.
    EXPECT_EQ(t->duration, static_cast<float>(INT_MAX));
}

// Below 1.0 a jump of more than half a turn between neighbouring frames is removed by shifting the
// earlier frame by a full turn. The later frame keeps the value from the file.
TEST_F(JsonReaderTest, SkewsContinuousBelowVersionOne) {
    struct Row {
        const char* version;
        float first;
        float second;
    };
    // From 3.0 to -3.0 is a jump of 6. Taking 2π from the first gives about -3.283, only 0.283
    // away from -3.0. From 1.0 on both values stay as written.
    const Row rows[] = {{"0.9", static_cast<float>(3.0 - 2 * M_PI), -3.0f}, {"1.0", 3.0f, -3.0f}};
    for (const Row& row : rows) {
        resetArmatureDataForTesting();
        read(versioned(row.version, R"({"kX":3.0,"kY":-3.0,"fi":0},{"kX":-3.0,"kY":3.0,"fi":1})"));
        CCMovementBoneData* t = track("a", "m", "b");
        ASSERT_NE(t, nullptr) << row.version;
        EXPECT_FLOAT_EQ(frameAt(t, 0)->skewX, row.first) << row.version;
        EXPECT_FLOAT_EQ(frameAt(t, 1)->skewX, row.second) << row.version;
        // "kY" mirrors "kX", so this covers the shift in the other direction: -3.0 becomes about
        // 3.283.
        EXPECT_FLOAT_EQ(frameAt(t, 0)->skewY, -row.first) << row.version;
    }
}

// The flag depends on the version and on "color" being an object, not on what the object holds: an
// empty one sets it and leaves the default of 255. Null or a number counts as no colour.
TEST_F(JsonReaderTest, ColourFromVersionOnePointOne) {
    struct Row {
        const char* version;
        const char* colour;
        bool expectFlag;
        int expectA;
    };
    const Row rows[] = {{"1.1", "{}", true, 255},
                        {"1.1", R"({"a":10,"r":300,"g":-5})", true, 10},
                        {"1.0", R"({"a":10})", false, 255},
                        {"1.1", "null", false, 255},
                        {"1.1", "5", false, 255}};
    for (const Row& row : rows) {
        resetArmatureDataForTesting();
        read(R"({"armature_data":[{"name":"a","version":)" + std::string(row.version) +
             R"(,"bone_data":[{"name":"b","color":)" + row.colour + "}]}]}");
        CCBoneData* bone = manager()->getArmatureData("a")->getBoneData("b");
        EXPECT_EQ(bone->useColorInfo, row.expectFlag) << row.version << " " << row.colour;
        EXPECT_EQ(bone->a, row.expectA) << row.version << " " << row.colour;
    }
    // Colour values outside a byte are kept as they are.
    resetArmatureDataForTesting();
    read(R"({"armature_data":[{"name":"a","version":2,"bone_data":[{"name":"b","color":{"r":300,"g":-5}}]}]})");
    CCBoneData* bone = manager()->getArmatureData("a")->getBoneData("b");
    EXPECT_EQ(bone->r, 300);
    EXPECT_EQ(bone->g, -5);
    // "b" is absent from the object, so it gets the default.
    EXPECT_EQ(bone->b, 255);
}

// The scale of 0.5 halves the positions of bones, skins and frames: 10 becomes 5, 8 becomes 4 and
// 6 becomes 3. Scales, texture sizes and pivots keep the numbers from the file.
TEST_F(JsonReaderTest, ContentScaleAppliesToPositionsOnly) {
    read(R"({"content_scale":0.5,
      "armature_data":[{"name":"a","version":2,"bone_data":[{"name":"b","x":10,"y":-4,"cX":3,
         "display_data":[{"name":"s.png","displayType":0,"skin_data":[{"x":8,"y":2,"cX":2}]}]}]}],
      "animation_data":[{"name":"a","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[{"x":6,"fi":0}]}]}]}],
      "texture_data":[{"name":"s","width":40,"height":20,"pX":0.25,"contour_data":[{"vertex":[{"x":1,"y":1},{"x":2,"y":2}]}]}]})");
    CCBoneData* bone = manager()->getArmatureData("a")->getBoneData("b");
    EXPECT_EQ(bone->x, 5.0f);
    EXPECT_EQ(bone->y, -2.0f);
    EXPECT_EQ(bone->scaleX, 3.0f);
    // The static cast relies on displayType 0 making a CCSpriteDisplayData, which
    // FramesAndDisplays checks with dynamic casts.
    auto* skin = static_cast<CCSpriteDisplayData*>(bone->getDisplayData(0));
    EXPECT_EQ(skin->skinData.x, 4.0f);
    EXPECT_EQ(skin->skinData.scaleX, 2.0f);
    EXPECT_EQ(frameAt(track("a", "m", "b"), 0)->x, 3.0f);
    CCTextureData* texture = manager()->getTextureData("s");
    EXPECT_EQ(texture->width, 40.0f);
    EXPECT_EQ(texture->pivotX, 0.25f);
    EXPECT_EQ(texture->pivotY, 0.0f);  // a missing pivot is 0 here, not the record's 0.5
    // Contour vertices are not scaled and come in reverse order.
    auto* contour = static_cast<CCContourData*>(texture->contourDataList.objectAtIndex(0));
    auto* first = static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(0));
    EXPECT_EQ(first->x, 2.0f);
    EXPECT_EQ(first->y, 2.0f);
}

// A movement without "dr" also loses its "sc". Because a repeated name hides the earlier record,
// the full set of members is checked in a second read with a single movement.
TEST_F(JsonReaderTest, Movements) {
    read(R"({"animation_data":[{"name":"a","mov_data":[
        {"name":"withDr","dr":12,"sc":2,"lp":false,"to":3,"drTW":7,"twE":22},
        {"name":"noDr","sc":2},
        {"name":"withDr","dr":1}]}]})");
    CCAnimationData* animation = manager()->getAnimationData("a");
    CCMovementData* noDr = animation->getMovement("noDr");
    // The text says 2, but without "dr" the scale stays at its default of 1.
    EXPECT_EQ(noDr->scale, 1.0f);
    EXPECT_TRUE(noDr->loop);
    // The repeated name replaced the first and is listed twice.
    EXPECT_EQ(animation->getMovement("withDr")->duration, 1);
    // The names are a plain list with one entry per record read, while the lookup by name holds
    // one record per name. Code that walks the list can therefore meet the same movement twice.
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"withDr", "noDr", "withDr"}));

    resetArmatureDataForTesting();
    read(R"({"animation_data":[{"name":"a","mov_data":[{"name":"m","dr":12,"sc":2,"lp":false,"to":3,"drTW":7,"twE":22}]}]})");
    CCMovementData* m = manager()->getAnimationData("a")->getMovement("m");
    EXPECT_EQ(m->duration, 12);
    EXPECT_EQ(m->scale, 2.0f);
    EXPECT_FALSE(m->loop);
    EXPECT_EQ(m->durationTo, 3);
    EXPECT_EQ(m->durationTween, 7);
    EXPECT_EQ(m->tweenEasing, 22);
}

// Covers the display kinds and the malformed skins in one bone, then the members of a track and
// its frame. The file has a directory so that the joining of the plist path shows.
TEST_F(JsonReaderTest, FramesAndDisplays) {
    read(R"({"armature_data":[{"name":"a","version":2,"bone_data":[{"name":"b","parent":"root","z":4,"display_data":[
        {"name":"s.png","displayType":0},
        {"name":"nested","displayType":1},
        {"name":"n","displayType":2,"plist":"fx/p.plist"},
        {"name":"odd","displayType":5,"plist":"x.plist"},
        {"name":"e.png","displayType":0,"skin_data":[]},
        {"name":"f.png","displayType":0,"skin_data":{"x":3}},
        {"name":"g.png","displayType":0,"skin_data":[5,{"x":3}]}]}]}],
      "animation_data":[{"name":"a","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","dl":0.5,"frame_data":[
        {"fi":3,"twE":-1,"twEP":[0,0.5,null,1],"dI":2,"bd_src":770,"bd_dst":1,"tweenFrame":false,"evt":"hit"}]}]}]}]})",
         "img/fx/t.ExportJson");
    CCBoneData* bone = manager()->getArmatureData("a")->getBoneData("b");
    EXPECT_EQ(bone->parentName, "root");
    EXPECT_EQ(bone->zOrder, 4);
    // The loop below indexes seven displays, so a different count has to end the test here.
    ASSERT_EQ(bone->displayDataList.count(), 7u);
    struct Row {
        int type;
        const char* name;
        bool sprite;
    };
    // The particle's name is the base path "img/fx/" followed by its plist "fx/p.plist". Type 5 is
    // unknown: it still makes a sprite record and keeps its type number, but gets no name, and its
    // plist is ignored.
    const Row rows[] = {{0, "s.png", true}, {1, "nested", false}, {2, "img/fx/fx/p.plist", false},
                        {5, "", true},      {0, "e.png", true},   {0, "f.png", true}, {0, "g.png", true}};
    for (unsigned i = 0; i < 7; ++i) {
        CCDisplayData* d = bone->getDisplayData(static_cast<int>(i));
        EXPECT_EQ(d->displayType, rows[i].type) << i;
        EXPECT_EQ(d->displayName, rows[i].name) << i;
        EXPECT_EQ(dynamic_cast<CCSpriteDisplayData*>(d) != nullptr, rows[i].sprite) << i;
        if (auto* s = dynamic_cast<CCSpriteDisplayData*>(d)) {
            // Only the first element of a skin array counts. An empty array, an object in place of
            // the array, and an array starting with 5 all leave the skin at 0; the {"x":3} behind
            // the 5 is not searched for.
            EXPECT_EQ(s->skinData.x, 0.0f) << i;
        }
    }
    EXPECT_TRUE(dynamic_cast<CCParticleDisplayData*>(bone->getDisplayData(2)) != nullptr);

    CCMovementBoneData* t = track("a", "m", "b");
    EXPECT_EQ(t->delay, 0.5f);
    // The track has no "sc", so it gets 1.
    EXPECT_EQ(t->scale, 1.0f);
    CCFrameData* f = frameAt(t, 0);
    EXPECT_EQ(f->frameID, 3);
    EXPECT_EQ(f->tweenEasing, -1);
    // The null element keeps its place in the list and reads as 0, so there are four parameters
    // and the later ones don't shift. The assert guards the indexing below.
    ASSERT_EQ(f->easingParamNumber, 4);
    EXPECT_EQ(f->easingParams[1], 0.5f);
    EXPECT_EQ(f->easingParams[2], 0.0f);
    EXPECT_EQ(f->displayIndex, 2);
    EXPECT_EQ(f->blendFunc.src, 770u);
    EXPECT_EQ(f->blendFunc.dst, 1u);
    EXPECT_FALSE(f->isTween);
    EXPECT_EQ(f->eventName, "hit");
}

// Empty objects are not skipped: they become records with defaults, found under the empty name.
TEST_F(JsonReaderTest, DefaultsAndNamelessRecords) {
    read(R"({"armature_data":[{}],"animation_data":[{"mov_data":[{}]}],"texture_data":[{}]})");
    CCArmatureData* armature = manager()->getArmatureData("");
    ASSERT_NE(armature, nullptr);
    // A missing version means 0.1, which puts the armature under the oldest rules.
    EXPECT_EQ(armature->dataVersion, 0.1f);
    ASSERT_NE(manager()->getAnimationData(""), nullptr);
    EXPECT_NE(manager()->getAnimationData("")->getMovement(""), nullptr);
    ASSERT_NE(manager()->getTextureData(""), nullptr);

    resetArmatureDataForTesting();
    read("{}");
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
    // A text without records doesn't leave an entry for its file either.
    EXPECT_TRUE(manager()->getRelativeDatas().empty());
}

// Durations 3 and 2 give starts 0 and 3 and a closing frame at 5, as for a file that states an old
// version.
TEST_F(JsonReaderTest, AnimationsBeforeAnyArmatureUseVersionPointOne) {
    read(R"({"animation_data":[{"name":"a","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[{"dr":3},{"dr":2}]}]}]}]})");
    CCMovementBoneData* t = track("a", "m", "b");
    ASSERT_EQ(t->frameList.count(), 3u);  // summed, and closed
    EXPECT_EQ(frameAt(t, 2)->frameID, 5);
}

// Two kinds of damage: text that doesn't parse gives no records at all, while well-formed JSON
// with wrong types loses only the bad members.
TEST_F(JsonReaderTest, DamagedFilesGiveDefaults) {
    enginetest::LogCapture log;
    read("{\"armature_data\":[{\"name\":", "bad.ExportJson");
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
    EXPECT_EQ(log.count("armature reader: bad.ExportJson: not a JSON document"), 1u);

    // Without this the line from the first file would still be in the capture.
    log.clear();
    read(R"({"content_scale":"big","armature_data":[{"name":5,"version":"2","bone_data":[
        {"name":"b","x":"1","z":2.5,"cX":1e40,"kX":-1e40,"display_data":{"x":1}},7,null]}],
        "animation_data":[{"name":"a","mov_data":[{"name":"m","dr":99999999999,"lp":1,"mov_bone_data":[
          {"name":"b","frame_data":[{"fi":"3","twEP":"x","tweenFrame":"yes"}]}]}]}],
        "texture_data":"none","config_file_path":{"a":1}})",
         "types.ExportJson");
    // Many members are wrong, yet the file gets one line, which names the first of them.
    EXPECT_EQ(log.count("armature reader: types.ExportJson:"), 1u);
    EXPECT_TRUE(log.contains("members of unexpected type, first \"content_scale\""));
    CCArmatureData* armature = manager()->getArmatureData("");
    ASSERT_NE(armature, nullptr);
    // A version in quotes is not converted, so it falls back to 0.1.
    EXPECT_EQ(armature->dataVersion, 0.1f);
    // The elements 7 and null both become bones without a name and share one key, so three
    // elements leave two entries.
    EXPECT_EQ(armature->boneDataDic.count(), 2u);  // "b" and the nameless 7 and null elements
    CCBoneData* bone = armature->getBoneData("b");
    EXPECT_EQ(bone->x, 0.0f);
    // A fraction is not truncated: 2.5 gives the default 0, not 2.
    EXPECT_EQ(bone->zOrder, 0);
    // 1e40 is a valid number but too large for a float, so it stops at the largest finite value
    // and doesn't become infinity.
    EXPECT_EQ(bone->scaleX, FLT_MAX);
    EXPECT_EQ(bone->skewX, -FLT_MAX);
    EXPECT_EQ(bone->displayDataList.count(), 0u);
    CCMovementData* m = manager()->getAnimationData("a")->getMovement("m");
    // An integer too large for an int gives the default, unlike the floats above, which saturate.
    EXPECT_EQ(m->duration, 0);
    EXPECT_TRUE(m->loop);
    CCFrameData* f = m->getMovementBoneData("b")->getFrameData(0);
    // At version 0.1 the first frame starts at 0 by summing, whatever "fi" holds.
    EXPECT_EQ(f->frameID, 0);
    EXPECT_EQ(f->easingParamNumber, 0);
    EXPECT_TRUE(f->isTween);
    EXPECT_EQ(manager()->getTextureDatas()->count(), 0u);
}

}  // namespace
