// The XML form: frames (positions by version, skews in degrees, blend numbers, colour
// transforms with their missing parts), tracks (summed starts, closing frame, delays,
// parent frames), movements, sub-textures and contours, and the unsupported shapes (unknown
// armature or bone, missing size) read in an orderly way.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"

namespace {

using namespace engine::extension;

// Feeds small XML texts to the reader and checks the objects they leave in the manager. The
// helpers share fixed names, armature and animation "a", movement "m", bones "b" and "c", so a
// test that reads a second movementFile resets the data first; otherwise the lookups could return
// what the earlier text left.
class XmlReaderTest : public armaturetest::ArmatureTestFixture {
protected:
    // The text is handed over directly, so no file of this name has to exist. The name travels in
    // the info and appears in the reader's log lines, which is what the tests with a LogCapture
    // match on.
    void read(const std::string& text, const std::string& file = "t.xml") {
        DataInfo info;
        info.filename = file;
        CCDataReaderHelper::addDataFromXml(text, &info);
    }
    // A file of the version with armature "a" (bones "b" and its child "c"), and one movement
    // whose tracks are `tracks`.
    static std::string movementFile(const std::string& version, const std::string& movAttrs,
                                    const std::string& tracks) {
        // Bone "b" has a z that is kept, an x and kX that are not, and three displays with
        // isArmature absent, "1" and not a number. The arguments are pasted in unescaped, so
        // movAttrs must be whole attributes and tracks whole elements.
        return "<skeleton version=\"" + version +
               "\"><armatures><armature name=\"a\"><b name=\"b\" z=\"3\" x=\"5\" kX=\"30\"><d name=\"s.png\"/>"
               "<d name=\"n\" isArmature=\"1\"/><d name=\"t\" isArmature=\"x\"/></b>"
               "<b name=\"c\" parent=\"b\"/></armature></armatures>"
               "<animations><animation name=\"a\"><mov name=\"m\" " +
               movAttrs + ">" + tracks + "</mov></animation></animations></skeleton>";
    }
    // Gives null when no animation was read for "a", so that a test can assert on it before
    // looking further.
    CCMovementData* movement() {
        CCAnimationData* animation = manager()->getAnimationData("a");
        return animation ? animation->getMovement("m") : nullptr;
    }
    // Follows the movement and the track without a null check: the text read just before must hold
    // a track for this bone with at least one frame.
    CCFrameData* firstFrame(const char* bone = "b") {
        return movement()->getMovementBoneData(bone)->getFrameData(0);
    }
};

TEST_F(XmlReaderTest, BonesAndDisplays) {
    read(movementFile("2.0", "", ""));
    CCArmatureData* armature = manager()->getArmatureData("a");
    ASSERT_NE(armature, nullptr);
    CCBoneData* b = armature->getBoneData("b");
    EXPECT_EQ(b->zOrder, 3);
    EXPECT_EQ(b->x, 0.0f);  // XML bones have no placement
    EXPECT_EQ(b->skewX, 0.0f);
    EXPECT_EQ(armature->getBoneData("c")->parentName, "b");
    // Displays keep the order of the d elements, so the indexes below follow the text of
    // movementFile.
    ASSERT_EQ(b->displayDataList.count(), 3u);
    EXPECT_EQ(b->getDisplayData(0)->displayType, 0);
    EXPECT_EQ(b->getDisplayData(1)->displayType, 1);
    EXPECT_EQ(b->getDisplayData(1)->displayName, "n");
    // "x" does not parse as a number, so the type stays 0, as for the first display, which has no
    // isArmature at all.
    EXPECT_EQ(b->getDisplayData(2)->displayType, 0);
}

TEST_F(XmlReaderTest, Frames) {
    struct Row {
        const char* version;
        const char* attrs;
        std::function<void(CCFrameData*)> check;
    };
    const std::vector<Row> rows = {
        {"1.5", R"(kX="90" kY="90" y="10" x="4" engine_x="9")", [](CCFrameData* f) {
             // Degrees become radians and kY changes sign, so 90 gives 1.5708 for skewX and
             // -1.5708 for skewY. y is negated too. At version 1.5 the plain x counts and
             // engine_x="9" has no effect.
             EXPECT_NEAR(f->skewX, 1.5708f, 1e-4f);
             EXPECT_NEAR(f->skewY, -1.5708f, 1e-4f);
             EXPECT_EQ(f->y, -10.0f);
             EXPECT_EQ(f->x, 4.0f);
         }},
        {"2.0", R"(x="4" engine_x="9" engine_y="2")", [](CCFrameData* f) {
             // At version 2.0 the engine_ attributes decide instead: x is 9, not 4, and
             // engine_y="2" is negated to -2.
             EXPECT_EQ(f->x, 9.0f);
             EXPECT_EQ(f->y, -2.0f);
         }},
        {"2.0", R"(bd="8")", [](CCFrameData* f) {
             // One bd number sets both factors: 8 gives 770 and 1, while 4, in a later row, gives
             // 1 and 771.
             EXPECT_EQ(f->blendFunc.src, 770u);
             EXPECT_EQ(f->blendFunc.dst, 1u);
         }},
        {"2.0", R"(bd="3")", [](CCFrameData* f) { EXPECT_EQ(f->blendFunc.src, 774u); }},
        {"2.0", R"(bd="5")", [](CCFrameData* f) { EXPECT_EQ(f->blendFunc.dst, 769u); }},
        {"2.0", R"(bd="4")", [](CCFrameData* f) {
             EXPECT_EQ(f->blendFunc.src, 1u);
             EXPECT_EQ(f->blendFunc.dst, 771u);
         }},
        {"2.0", R"(twE="2" tweenFrame="false" evt="e" mov="m2" sd="s" sdE="x" dI="1" z="4" twR="2" cX="2")",
         [](CCFrameData* f) {
             // An easing of 2 is stored as 3. The rows below show that 7 passes unchanged and that
             // the text "NaN" gives 0.
             EXPECT_EQ(f->tweenEasing, 3);
             EXPECT_FALSE(f->isTween);
             EXPECT_EQ(f->eventName, "e");
             EXPECT_EQ(f->movementName, "m2");
             EXPECT_EQ(f->soundName, "s");
             EXPECT_EQ(f->soundEffectName, "x");
             EXPECT_EQ(f->displayIndex, 1);
             EXPECT_EQ(f->zOrder, 4);
             EXPECT_EQ(f->tweenRotate, 2.0f);
             EXPECT_EQ(f->scaleX, 2.0f);
         }},
        {"2.0", R"(twE="NaN")", [](CCFrameData* f) { EXPECT_EQ(f->tweenEasing, 0); }},
        {"2.0", R"(twE="7")", [](CCFrameData* f) { EXPECT_EQ(f->tweenEasing, 7); }},
        // Numbers: trailing text is ignored, text that does not parse leaves the field.
        {"2.0", R"(cX="1.5px" cY="wide" dr="3 frames" dI="two")", [](CCFrameData* f) {
             EXPECT_EQ(f->scaleX, 1.5f);
             // "wide" has no number at its start, so the default scale of 1 stays; "nan" in the
             // next row does not keep the default but becomes 0.
             EXPECT_EQ(f->scaleY, 1.0f);
             EXPECT_EQ(f->duration, 3);
             EXPECT_EQ(f->displayIndex, 0);
         }},
        {"2.0", R"(cX="1e40" cY="nan" z="99999999999")", [](CCFrameData* f) {
             // 1e40 is beyond the range of a float and is cut to the largest finite value, so no
             // infinity gets into the frame.
             EXPECT_EQ(f->scaleX, FLT_MAX);
             EXPECT_EQ(f->scaleY, 0.0f);
             EXPECT_EQ(f->zOrder, 16777216);  // saturated, then clamped as every z order is
         }},
    };
    for (const Row& row : rows) {
        resetArmatureDataForTesting();
        read(movementFile(row.version, "", std::string("<b name=\"b\"><f ") + row.attrs + "/></b>"));
        SCOPED_TRACE(row.attrs);
        // A failed assertion ends the test here, before firstFrame would follow a null movement.
        ASSERT_NE(movement(), nullptr);
        row.check(firstFrame());
    }
}

TEST_F(XmlReaderTest, ColourTransforms) {
    struct Row {
        const char* attrs;
        // Expected channels: multiplier x 2.55 plus the plain part, cut to an int. In the first
        // row a is 50 x 2.55 + 0 = 127.5, giving 127, and b is -10 x 2.55 + 1 = -24.5, giving -24.
        int a, r, g, b;
    };
    // The empty row shows that a colorTransform without attributes still counts as colour. The
    // last row goes far past the int range and has to stop at INT_MAX instead of wrapping.
    const Row rows[] = {
        // 2.55 x 100 is just below 255 in double precision: truncated to 254.
        {R"(a="0" aM="50" r="10" rM="0" g="0" gM="100" b="1" bM="-10")", 127, 10, 254, -24},
        {R"(a="0" aM="50")", 127, 100, 100, 100},  // missing plain parts count 100, multipliers 0
        {"", 100, 100, 100, 100},
        {R"(a="2147483647" aM="2147483647")", INT_MAX, 100, 100, 100},
    };
    for (const Row& row : rows) {
        resetArmatureDataForTesting();
        // The second colorTransform must be ignored: with a="1" and no multiplier it would make
        // the alpha 1, which no row expects.
        read(movementFile("2.0", "", std::string("<b name=\"b\"><f><colorTransform ") + row.attrs +
                                         "/><colorTransform a=\"1\"/></f></b>"));
        CCFrameData* f = firstFrame();
        EXPECT_TRUE(f->useColorInfo) << row.attrs;
        EXPECT_EQ(f->a, row.a) << row.attrs;
        EXPECT_EQ(f->r, row.r) << row.attrs;
        EXPECT_EQ(f->g, row.g) << row.attrs;
        EXPECT_EQ(f->b, row.b) << row.attrs;
    }
    resetArmatureDataForTesting();
    read(movementFile("2.0", "", "<b name=\"b\"><f/></b>"));
    EXPECT_FALSE(firstFrame()->useColorInfo);
    // With no colorTransform the alpha keeps its default of 255, unlike the 100 that an empty
    // element gives.
    EXPECT_EQ(firstFrame()->a, 255);
}

// The first two skews are 340 degrees apart as written. Taking a full turn off the first makes it
// -190, only 20 degrees from the -170 that follows, so a tween between them takes the short way
// round.
TEST_F(XmlReaderTest, TracksAndMovements) {
    read(movementFile("2.0", R"(dr="9" to="2" drTW="7" lp="0" twE="2")",
                      R"(<b name="b" dl="3" sc="2"><f dr="2" kX="170"/><f dr="3" kX="-170"/><f dr="4"/></b>
                         <b name="b" dl="9"><f dr="1"/></b>)"));
    CCMovementData* m = movement();
    EXPECT_EQ(m->duration, 9);
    EXPECT_EQ(m->durationTo, 2);
    EXPECT_EQ(m->durationTween, 7);
    EXPECT_FALSE(m->loop);
    EXPECT_EQ(m->tweenEasing, 3);
    EXPECT_EQ(m->movementBoneDataDic.count(), 1u);  // the second track of "b" is ignored
    CCMovementBoneData* t = m->getMovementBoneData("b");
    // A positive dl is stored less one, so 3 becomes 2; the loop at the end of the test covers the
    // values around zero.
    EXPECT_EQ(t->delay, 2.0f);
    EXPECT_EQ(t->scale, 2.0f);
    // Three f elements give four frames, because a closing frame is added at the end of the track.
    ASSERT_EQ(t->frameList.count(), 4u);
    // Each start is the sum of the durations before it: 0, then 2, 2 + 3 = 5, and 5 + 4 = 9 for
    // the closing frame, which is also the duration of the track.
    const int starts[] = {0, 2, 5, 9};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->getFrameData(i)->frameID, starts[i]) << i;
    EXPECT_EQ(t->duration, 9.0f);
    // Skew continuity: 170 then -170 degrees turns the first by a full turn.
    EXPECT_NEAR(t->getFrameData(0)->skewX, 170 * 0.017453292f - 2 * M_PI, 1e-5);

    // 0.5 less one gives -0.5, but -1 stays at -1 and does not drop to -2.
    for (const char* dl : {"0.5", "-1"}) {
        resetArmatureDataForTesting();
        read(movementFile("2.0", "", std::string("<b name=\"b\" dl=\"") + dl + "\"><f/></b>"));
        EXPECT_EQ(movement()->getMovementBoneData("b")->delay, dl[0] == '0' ? -0.5f : -1.0f) << dl;
    }
}

TEST_F(XmlReaderTest, ChildFramesAreExpressedInTheirParentsFrames) {
    // The parent "b" moves to (10, 0) for 2 frames, then to (0, 0); the child "c" sits at
    // (11, 0) and then (1, 0): relative to its parent it is at (1, 0) both times.
    read(movementFile("2.0", "",
                      R"(<b name="c"><f engine_x="11" dr="2"/><f engine_x="1" dr="2"/></b>
                         <b name="b"><f engine_x="10" dr="2"/><f engine_x="0" dr="2"/></b>)"));
    CCMovementBoneData* c = movement()->getMovementBoneData("c");
    // Two written frames and the closing one.
    ASSERT_EQ(c->frameList.count(), 3u);
    EXPECT_NEAR(c->getFrameData(0)->x, 1.0f, 1e-5f);
    EXPECT_NEAR(c->getFrameData(1)->x, 1.0f, 1e-5f);
    EXPECT_NEAR(c->getFrameData(0)->y, 0.0f, 1e-5f);
}

TEST_F(XmlReaderTest, SubTexturesAndContours) {
    read(R"(<s version="1.5"><TextureAtlas>
        <SubTexture name="p" pX="10" pY="30" width="40" height="40" engine_pX="0">
          <con><con_vt x="1" y="2"/><con_vt x="3"/></con><con/></SubTexture>
        <SubTexture name="nosize" pX="10" pY="30"/>
        <SubTexture name="zero" pX="10" width="0" height="0"/>
      </TextureAtlas></s>)");
    CCTextureData* p = manager()->getTextureData("p");
    ASSERT_NE(p, nullptr);
    // The pivot is a fraction of the size: 10 / 40 = 0.25. Version 1.5 reads the plain pX;
    // engine_pX="0" would have given 0.
    EXPECT_EQ(p->pivotX, 0.25f);
    // pY is measured from the opposite edge: (40 - 30) / 40 = 0.25.
    EXPECT_EQ(p->pivotY, 0.25f);
    // The width attribute serves to work out the pivot but is not stored in the texture data.
    EXPECT_EQ(p->width, 0.0f);
    // The empty con element still makes a contour, so there are two.
    ASSERT_EQ(p->contourDataList.count(), 2u);
    auto* contour = static_cast<CCContourData*>(p->contourDataList.objectAtIndex(0));
    ASSERT_EQ(contour->vertexList.count(), 2u);
    auto* first = static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(0));
    EXPECT_EQ(first->x, 1.0f);
    EXPECT_EQ(first->y, -2.0f);  // document order, y negated
    // With the size missing or zero there is nothing to divide by, and the pivot falls back to the
    // centre.
    for (const char* name : {"nosize", "zero"}) {
        EXPECT_EQ(manager()->getTextureData(name)->pivotX, 0.5f) << name;
        EXPECT_EQ(manager()->getTextureData(name)->pivotY, 0.5f) << name;
    }

    resetArmatureDataForTesting();
    read(R"(<s version="2.0"><TextureAtlas><SubTexture name="p" pX="1" engine_pX="10" engine_pY="30" width="40" height="40"/></TextureAtlas></s>)");
    // Version 2.0 takes engine_pX, 10 / 40; the plain pX="1" would give 0.025.
    EXPECT_EQ(manager()->getTextureData("p")->pivotX, 0.25f);
}

TEST_F(XmlReaderTest, ZOrdersAndSummedFrameStartsAreClampedToTwoToTheTwentyFour) {
    enginetest::LogCapture log;
    // Three values leave the range: the z of the first frame, the start of the second
    // (2147483647), and the start of the closing frame, 5 later.
    read(movementFile("2.0", "", "<b name=\"b\"><f z=\"-2147483648\" dr=\"2147483647\"/><f dr=\"5\"/></b>"),
         "fx/z.xml");
    ASSERT_NE(movement(), nullptr);
    CCMovementBoneData* track = movement()->getMovementBoneData("b");
    ASSERT_EQ(track->frameList.count(), 3u);  // with the closing frame
    EXPECT_EQ(track->getFrameData(0)->zOrder, -16777216);
    EXPECT_EQ(track->getFrameData(1)->frameID, 16777216);
    EXPECT_EQ(track->getFrameData(2)->frameID, 16777216);
    // Both kinds share one line and one total for the file: one z order and two frame indexes.
    EXPECT_EQ(log.count("armature reader: fx/z.xml: 3 z orders or frame indexes clamped to -16777216 to 16777216"),
              1u);
    // A file with nothing to clamp has no such line; z 3 of the bone passes.
    resetArmatureDataForTesting();
    // The line logged for the first file contains "clamped" as well and would upset the last
    // count.
    log.clear();
    read(movementFile("2.0", "", "<b name=\"b\"><f z=\"16777216\" dr=\"4\"/></b>"), "fx/plain.xml");
    EXPECT_EQ(manager()->getArmatureData("a")->getBoneData("b")->zOrder, 3);
    // The limit itself is within the range, so it is neither changed nor counted.
    EXPECT_EQ(firstFrame()->zOrder, 16777216);
    EXPECT_EQ(log.count("clamped"), 0u);
}

TEST_F(XmlReaderTest, UnknownArmaturesAndBonesAreSkippedWithOneLine) {
    enginetest::LogCapture log;
    read(R"(<s version="2.0"><armatures><armature name="a"><b name="b"/></armature></armatures>
        <animations><animation name="ghost"><mov name="m"/></animation>
          <animation name="a"><mov name="m"><b name="nobody"><f/></b><b name="b"><f/></b></mov></animation>
        </animations></s>)",
         "fx/skip.xml");
    EXPECT_EQ(manager()->getAnimationData("ghost"), nullptr);
    ASSERT_NE(movement(), nullptr);
    // Only the track of "nobody" is dropped; its neighbour for "b" in the same movement is still
    // read.
    EXPECT_EQ(movement()->movementBoneDataDic.count(), 1u);
    // The total adds up skipped animations and tracks, here one of each, and only the first name
    // is given.
    EXPECT_EQ(log.count("armature reader: fx/skip.xml: 2 animations or tracks skipped, first \"ghost\""), 1u);
}

TEST_F(XmlReaderTest, MissingPartsReadNothing) {
    for (const char* text : {"", "not xml", "<s/>", "<s><armatures/></s>", "<s version=\"x\"><animations/></s>",
                             "<a><b>"}) {
        // There is no reset between the texts: each must store nothing, so the count stays at 0
        // throughout.
        read(text);
        EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u) << text;
    }
    // Nesting beyond the parser's depth limit is refused, not recursed into.
    std::string deep = "<s>";
    for (int i = 0; i < 5000; ++i) deep += "<x>";
    read(deep);
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
}

TEST_F(XmlReaderTest, ThroughTheFileDispatch) {
    put("fx/a.xml", movementFile("2.0", "", "<b name=\"b\"><f/></b>"));
    // Enters through the manager with a file in the bundle, where the other tests call the XML
    // reader directly with text.
    manager()->addArmatureFileInfo("fx/a.xml");
    EXPECT_NE(manager()->getArmatureData("a"), nullptr);
    EXPECT_NE(manager()->getAnimationData("a"), nullptr);
    // The fixture's load hook fills this list; reading this file must not ask for a sprite sheet.
    EXPECT_TRUE(sheets.empty());
}

}  // namespace
