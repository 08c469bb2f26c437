// The same data in both forms: trees written by our export writer as JSON text and as the
// binary form (stored and compressed) read into fresh managers give identical dumps; the
// documented differences between the forms, one per row; file numbers beyond every range;
// and refused binary files that store nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <functional>
#include <string>

#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"
#include "tools/armature/ExportWriter.h"
#include "tools/armature-dump/RecordDump.h"

namespace {

using namespace engine::extension;
using armaturewriters::ExportValue;
using V = armaturewriters::ExportValue;

// Each test that calls readAs can read several forms one after the other, because every call
// begins with a reset. The records of one reading have to be checked before the next call replaces
// them.
class ExportFormsTest : public armaturetest::ArmatureTestFixture {
protected:
    // The dump of `tree` written in one form and read through addArmatureFileInfo into a
    // fresh manager; the sheets the reading loaded are added at the end.
    std::string readAs(const V& tree, const std::string& form) {
        // Without the reset, the second form would be read on top of the records of the first, and
        // a field it failed to set could still look right.
        resetArmatureDataForTesting();
        // The hook captures this and fills the fixture's sheets, so readings done through readAs
        // can be compared by the plist and image pairs they asked for, in the order of the
        // requests.
        engine::extension::CCSpriteSheetLoader::setLoadHook(
            [this](const std::string& plist, const std::string& image) { sheets.emplace_back(plist, image); });
        sheets.clear();
        std::string bytes;
        std::string name;
        // Whatever is not "json" is written as binary, and only the exact word "compressed" packs
        // the body. "stored" is thus a readable label for the default, and a misspelt form would
        // silently be read as stored.
        if (form == "json") {
            bytes = armaturewriters::toExportJson(tree);
            name = "fx/t.ExportJson";
        } else {
            bytes = armaturewriters::toCsb(tree, form == "compressed");
            name = "fx/t.csb";
        }
        // The writer answers an empty string for a tree it cannot express, so this catches a bad
        // test tree before the reader gets blamed. It is an EXPECT because an ASSERT returns void
        // and would not compile in a function returning a string.
        EXPECT_FALSE(bytes.empty());
        put(name, bytes);
        manager()->addArmatureFileInfo(name.c_str());
        std::string dump = armaturedump::recordDump();
        // Adding the sheets to the dump lets one string comparison cover the records as well as
        // which sheets were loaded and in what order.
        for (const auto& sheet : sheets) dump += sheet.first + " " + sheet.second + "\n";
        return dump;
    }

    static V armature(const std::string& version, V bones) {
        return V::object({{"strVersion", V::string("v")}, {"version", V::number(version)}, {"name", V::string("a")},
                           {"bone_data", std::move(bones)}});
    }
    static V frameTrack(std::vector<V> frames) {
        return V::object({{"name", V::string("b")}, {"dl", V::number("0")}, {"frame_data", V::array(std::move(frames))}});
    }
    static V withAnimation(V root, std::vector<V> frames) {
        root.add("animation_data",
                 V::array({V::object({{"name", V::string("a")},
                                      {"mov_data", V::array({V::object({{"name", V::string("m")},
                                                                        {"dr", V::number("9")},
                                                                        {"mov_bone_data", V::array({frameTrack(std::move(frames))})}})})}})}));
        return root;
    }
    static V simpleBone() {
        V bone = armaturewriters::placement(4, 6);
        bone.add("name", V::string("b"));
        bone.add("display_data", V::array());
        return bone;
    }
};

// Builds one bone "b" with a three-frame track whose frames carry lengths (dr) of 2, 3 and 4
// instead of start indexes. The movement itself has no dr, so its length can only come from the
// frames.
V oldTree() {
    V root = V::object();
    V bone = armaturewriters::placement(1, 2, 0.5, 0.25);
    bone.add("name", V::string("b"));
    root.add("armature_data", V::array({V::object({{"strVersion", V::string("v")}, {"version", V::number("0.25")},
                                                   {"name", V::string("a")}, {"bone_data", V::array({bone})}})}));
    std::vector<V> frames;
    for (int dr : {2, 3, 4}) {
        // The third argument comes out as -3, 3, -3 for dr 2, 3, 4. Neighbouring frames therefore
        // differ by 6, a jump larger than pi, and both readers have to treat that jump alike.
        V f = armaturewriters::placement(dr, -dr, 3.0 * (dr % 2 ? 1 : -1), 0);
        f.add("dr", V::number(dr));
        frames.push_back(f);
    }
    root.add("animation_data",
             V::array({V::object({{"name", V::string("a")},
                                  {"mov_data", V::array({V::object({{"name", V::string("m")},
                                                                    {"mov_bone_data", V::array({V::object({{"name", V::string("b")},
                                                                                                           {"frame_data", V::array(frames)}})})}})})}})}));
    return root;
}

// Reuses the frames of oldTree with their alternating skews, under version 0.9 and with fi in
// place of dr. The tree is returned by value, so these edits do not reach other callers of
// oldTree.
V skewTree() {
    V root = oldTree();
    root["armature_data"].items[0]["version"] = V::number("0.9");
    for (V& f : root["animation_data"].items[0]["mov_data"].items[0]["mov_bone_data"].items[0]["frame_data"].items) {
        f.erase("dr");
        // The three frames share the index 1, so this tree also covers frames with duplicate start
        // indexes.
        f.add("fi", V::number("1"));
    }
    return root;
}

// The value is replaced where it stands and not erased and added again. Its position matters: the
// "content_scale last" row of DocumentedDifferences shows the two forms reading differently once
// it comes after the bones.
V scaledTree() {
    V root = armaturewriters::rigTree();
    root["content_scale"] = V::number("0.5");
    return root;
}

TEST_F(ExportFormsTest, SameDataInBothForms) {
    struct Row {
        const char* name;
        V tree;
    };
    const Row rows[] = {{"rig", armaturewriters::rigTree()}, {"0.25 with dr", oldTree()}, {"0.9 with skews", skewTree()},
                        {"content scale 0.5", scaledTree()}};
    // The JSON reading is the reference, and both binary forms are held against it. A new tree
    // here must avoid the differences listed in DocumentedDifferences, or the dumps will not
    // match.
    for (const Row& row : rows) {
        const std::string json = readAs(row.tree, "json");
        // Two readings that both stored nothing would also be equal. These two searches prove that
        // the reference holds at least one armature and one frame before it is compared.
        EXPECT_NE(json.find("\"armatures\":[{"), std::string::npos) << row.name;
        EXPECT_NE(json.find("\"frames\":[{"), std::string::npos) << row.name;
        EXPECT_EQ(readAs(row.tree, "stored"), json) << row.name;
        EXPECT_EQ(readAs(row.tree, "compressed"), json) << row.name;
    }
}

TEST_F(ExportFormsTest, RigRecords) {
    // Comparing the forms with each other cannot notice a mistake they share. This test pins
    // absolute values of the rig, read from the compressed form.
    readAs(armaturewriters::rigTree(), "compressed");
    CCArmatureData* rig = manager()->getArmatureData("rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->dataVersion, 2.0f);
    EXPECT_EQ(rig->boneDataDic.count(), 3u);
    CCBoneData* hat = rig->getBoneData("hat");
    EXPECT_EQ(hat->parentName, "body");
    ASSERT_EQ(hat->displayDataList.count(), 2u);
    EXPECT_EQ(hat->getDisplayData(1)->displayName, "fx/sparks.plist");
    CCAnimationData* animation = manager()->getAnimationData("rig");
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"swing", "loop"}));
    CCMovementData* loop = animation->getMovement("loop");
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(loop->durationTo, 5);
    CCFrameData* curved = loop->getMovementBoneData("arm")->getFrameData(0);
    // This is an ASSERT because the next line indexes easingParams[3], which needs at least four
    // parameters to be there.
    ASSERT_EQ(curved->easingParamNumber, 8);
    EXPECT_EQ(curved->easingParams[3], 0.1f);
    EXPECT_TRUE(curved->useColorInfo);
    EXPECT_EQ(curved->a, 128);
    EXPECT_EQ(loop->getMovementBoneData("arm")->getFrameData(1)->eventName, "hit");
    EXPECT_FALSE(animation->getMovement("swing")->loop);
    CCTextureData* arm = manager()->getTextureData("arm");
    ASSERT_EQ(arm->contourDataList.count(), 2u);
    EXPECT_EQ(sheets, (std::vector<std::pair<std::string, std::string>>{{"fx/rig0.plist", "fx/rig0.png"}}));
}

// Each row changes the rig one way; the JSON and binary readings then differ exactly in the
// documented field.
TEST_F(ExportFormsTest, DocumentedDifferences) {
    // change edits a fresh rig tree, and check is then run after each reading, with false for JSON
    // and true for binary. The check lambdas capture nothing, so manager() has to be callable
    // without an object.
    struct Row {
        const char* what;
        std::function<void(V&)> change;
        std::function<void(bool binary)> check;
    };
    // A missing pX leaves the pivot at 0 in JSON but at 0.5 in binary. A lp written as the bare
    // word true counts as a loop in JSON but not in binary.
    const std::vector<Row> rows = {
        {"missing pX", [](V& t) { t["texture_data"].items[0].erase("pX"); },
         [](bool binary) { EXPECT_EQ(manager()->getTextureData("body")->pivotX, binary ? 0.5f : 0.0f); }},
        {"sc 2 without dr", [](V& t) {
             // With dr gone, the JSON reading ignores sc and leaves the scale at 1, while the
             // binary reading takes the 2 regardless of dr.
             V& swing = t["animation_data"].items[0]["mov_data"].items[0];
             swing.erase("dr");
             swing["sc"] = V::number("2");
         },
         [](bool binary) {
             EXPECT_EQ(manager()->getAnimationData("rig")->getMovement("swing")->scale, binary ? 2.0f : 1.0f);
         }},
        {"lp written true", [](V& t) { t["animation_data"].items[0]["mov_data"].items[1]["lp"].raw("true"); },
         [](bool binary) { EXPECT_EQ(manager()->getAnimationData("rig")->getMovement("loop")->loop, !binary); }},
        {"content_scale last", [](V& t) {
             // Erasing and adding moves the member to the end. The JSON reading still applies it
             // and gives the arm 12 * 0.5 = 6. The binary reading meets it after the bones are
             // done, so x stays at 12.
             t.erase("content_scale");
             t.add("content_scale", V::number("0.5"));
         },
         [](bool binary) {
             EXPECT_EQ(manager()->getArmatureData("rig")->getBoneData("arm")->x, binary ? 12.0f : 6.0f);
         }},
        {"child 1 not displayType", [](V& t) {
             V& display = t["armature_data"].items[0]["bone_data"].items[1]["display_data"].items[0];
             // The value is copied before the erase, since a reference into the display would
             // dangle. Adding it back puts displayType last: JSON finds it by name and keeps the
             // display, while the binary reading expects it at a fixed place and drops the
             // display.
             V type = display["displayType"];
             display.erase("displayType");
             display.add("displayType", type);
         },
         [](bool binary) {
             EXPECT_EQ(manager()->getArmatureData("rig")->getBoneData("arm")->displayDataList.count(), binary ? 0u : 1u);
         }},
        {"null cX", [](V& t) { t["armature_data"].items[0]["bone_data"].items[0]["cX"] = V::null(); },
         [](bool binary) {
             // JSON treats the null as a missing member and uses the default scale of 1. The
             // binary reading converts the node's text to a number, which gives 0.
             EXPECT_EQ(manager()->getArmatureData("rig")->getBoneData("body")->scaleX, binary ? 0.0f : 1.0f);
         }},
        {"version 1.0 bone whose first member is an object", [](V& t) {
             V& armature = t["armature_data"].items[0];
             armature["version"] = V::number("1.0");
             V& bone = armature["bone_data"].items[0];
             // The copy keeps the node's kind and only its member list is rebuilt, with the colour
             // first and the old members after it. The bone is overwritten last because the loop
             // is still reading its members.
             V moved = bone;
             moved.members.clear();
             moved.add("color", armaturewriters::colour(1, 2, 3, 4));
             for (auto& m : bone.members) moved.add(m.first, m.second);
             bone = moved;
         },
         [](bool binary) {
             CCBoneData* body = manager()->getArmatureData("rig")->getBoneData("body");
             // Only the binary reading takes the leading object for a colour, so its alpha is 1,
             // the first argument of colour(1, 2, 3, 4). The JSON reading leaves alpha at 255.
             EXPECT_EQ(body->useColorInfo, binary);
             EXPECT_EQ(body->a, binary ? 1 : 255);
         }},
    };
    for (const Row& row : rows) {
        // The tree is built anew for each row, so one row's change cannot add to the next.
        V tree = armaturewriters::rigTree();
        row.change(tree);
        SCOPED_TRACE(row.what);
        readAs(tree, "json");
        row.check(false);
        readAs(tree, "stored");
        row.check(true);
    }
}

TEST_F(ExportFormsTest, NumbersBeyondEveryRange) {
    struct Row {
        const char* text;
        float expectFloat;
        int expectInt;
    };
    // Binary values are texts; each is read as a float (x) and as an integer (z, saturated, then
    // clamped to ±2^24 as every z order is).
    const Row rows[] = {{"1e40", FLT_MAX, 1},          {"-1e40", -FLT_MAX, -1},
                        {"99999999999", 99999999999.0f, 16777216}, {"-99999999999", -99999999999.0f, -16777216},
                        {"nan", 0.0f, 0},              {"inf", 0.0f, 0},
                        {"  12abc", 12.0f, 12},        {"abc", 0.0f, 0}};
    for (const Row& row : rows) {
        V tree = armaturewriters::rigTree();
        V& body = tree["armature_data"].items[0]["bone_data"].items[0];
        // raw puts the row's text in place of the "0" as it stands, so the writer emits texts that
        // are not valid numbers.
        body["x"] = V::number("0").raw(row.text);
        body["z"] = V::number("0").raw(row.text);
        // Texts such as nan or abc are not JSON numbers, so these rows make sense only in the
        // binary form.
        readAs(tree, "stored");
        CCBoneData* bone = manager()->getArmatureData("rig")->getBoneData("body");
        EXPECT_EQ(bone->x, row.expectFloat) << row.text;
        // The integer reading stops at the first character that is no digit: "1e40" gives 1
        // although the same text as a float is clamped to FLT_MAX. Likewise "  12abc" skips the
        // blanks and gives 12.
        EXPECT_EQ(bone->zOrder, row.expectInt) << row.text;
    }
    // Colour values and durations summing past the int range, binary form.
    V tree = oldTree();
    V& armature = tree["armature_data"].items[0];
    armature["version"] = V::number("0.2");
    V& frames = tree["animation_data"].items[0]["mov_data"].items[0]["mov_bone_data"].items[0]["frame_data"];
    // The lengths are now 2147483647, 2147483647 and 4, so a plain int sum would already overflow
    // at the second frame.
    frames.items[0]["dr"] = V::number("2147483647");
    frames.items[1]["dr"] = V::number("2147483647");
    readAs(tree, "compressed");
    CCMovementBoneData* t = manager()->getAnimationData("a")->getMovement("m")->getMovementBoneData("b");
    // Three frames were written and four are expected: for this version the reading adds a closing
    // frame, which starts where the last length ends.
    ASSERT_EQ(t->frameList.count(), 4u);
    // The sums saturate; the starts made of them are clamped as frame indexes are.
    EXPECT_EQ(t->getFrameData(2)->frameID, 16777216);
    EXPECT_EQ(t->getFrameData(3)->frameID, 16777216);
    // As a float, INT_MAX rounds up to 2147483648. The cast gives the expected side the same
    // rounding; the duration, unlike the frame starts, is not clamped to 2^24.
    EXPECT_EQ(t->duration, static_cast<float>(INT_MAX));
}

TEST_F(ExportFormsTest, RefusedBinaryStoresNothing) {
    std::string file = armaturewriters::toCsb(armaturewriters::rigTree(), true);
    // One byte less makes the compressed size in the header reach past the end of the file, so the
    // file is refused as a whole and no partial records appear.
    file.resize(file.size() - 1);
    put("fx/bad.csb", file);
    manager()->addArmatureFileInfo("fx/bad.csb");
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
    EXPECT_EQ(manager()->getTextureDatas()->count(), 0u);
    EXPECT_TRUE(sheets.empty());
    // A root that is no object reads nothing either.
    put("fx/array.csb", armaturewriters::toCsb(V::array({V::number("1")}), false));
    manager()->addArmatureFileInfo("fx/array.csb");
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 0u);
}

TEST_F(ExportFormsTest, WriterRefusesMoreThan255Children) {
    // 255 is the largest child count the writer accepts, so 256 items give an empty string and 255
    // give a file. The long array sits one level below the root, which shows that the limit holds
    // for nested nodes too.
    std::vector<V> items(256, V::number("1"));
    EXPECT_TRUE(armaturewriters::toCsb(V::object({{"a", V::array(items)}}), false).empty());
    items.pop_back();
    EXPECT_FALSE(armaturewriters::toCsb(V::object({{"a", V::array(items)}}), false).empty());
}

}  // namespace

namespace {

// The committed rig text is the writer's output; `armature-seeds --rig FILE` rewrites it.
TEST(RigFileTest, CommittedTextMatchesTheWriter) {
    EXPECT_EQ(enginetest::readFile(enginetest::dataPath("armature/rig.ExportJson")),
              armaturewriters::toExportJson(armaturewriters::rigTree()));
}

}  // namespace

namespace {

// The bytes of a ".hex" fixture: hexadecimal pairs, "#" to the end of a line is a comment.
std::string hexFixture(const std::string& relative) {
    const std::string text = enginetest::readFile(enginetest::dataPath(relative));
    std::string bytes;
    std::string digits;
    bool comment = false;
    for (char c : text) {
        // The newline has to clear the flag before the next test, otherwise the first comment
        // would swallow the rest of the file.
        if (c == '\n') comment = false;
        if (comment || c == '#') {
            comment = true;
            continue;
        }
        // Characters that are not hexadecimal digits are skipped, so blanks and line breaks may
        // stand anywhere, even inside a pair. The cast is needed because isxdigit is undefined for
        // negative char values.
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
        // The digits "4" and "1" become the byte 0x41. A lone digit at the end of the text adds no
        // byte, so callers should check the size, as HandBuiltBinaryFile does.
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

// The hand-built file checks the reader and the writer independently of each other.
TEST_F(ExportFormsTest, HandBuiltBinaryFile) {
    const std::string bytes = hexFixture("armature/minimal.csb.hex");
    ASSERT_EQ(bytes.size(), 406u);
    DataInfo info;
    info.filename = "minimal.csb";
    // The bytes go straight to the binary reader, without a stored file or the manager's choice by
    // name, so a failure here points at the reader itself.
    CCDataReaderHelper::addDataFromBinary(bytes.data(), bytes.size(), &info);
    CCArmatureData* armature = manager()->getArmatureData("m");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->dataVersion, 2.0f);
    ASSERT_EQ(armature->boneDataDic.count(), 1u);
    CCBoneData* bone = armature->getBoneData("b");
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->x, 5.0f);
    EXPECT_EQ(bone->displayDataList.count(), 0u);

    const V tree = V::object(
        {{"armature_data",
          V::array({V::object({{"strVersion", V::string("1")},
                               {"version", V::number("2")},
                               {"name", V::string("m")},
                               {"bone_data", V::array({V::object({{"x", V::number("5")}, {"name", V::string("b")}})})}})})}});
    // Equality to the byte needs the members in the same order as in the hand-built file, x before
    // name. The stored form is used because compressed bytes would depend on the compressor.
    EXPECT_EQ(armaturewriters::toCsb(tree, false), bytes);
}

}  // namespace

namespace {

// A reviewed export and its binary form come from one source: fromJsonText keeps member
// order and number texts, so the JSON file and the binary form written from it read alike.
TEST_F(ExportFormsTest, ReviewedExportsReadAlikeInBothForms) {
    for (const char* name : {"rig.ExportJson", "old025.ExportJson", "old09.ExportJson"}) {
        SCOPED_TRACE(name);
        const std::string text = enginetest::readFile(enginetest::dataPath(std::string("armature/") + name));
        bool ok = false;
        const V tree = V::fromJsonText(text, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(tree.kind, V::Kind::Object);
        // Both forms are written from the parsed tree, so the JSON read here is the writer's text
        // and not the file's own formatting.
        const std::string json = readAs(tree, "json");
        EXPECT_NE(json.find("\"frames\":[{"), std::string::npos);
        EXPECT_EQ(readAs(tree, "stored"), json);
        EXPECT_EQ(readAs(tree, "compressed"), json);
    }
    // The writer's text of the rig read back is the same tree.
    bool ok = false;
    const V rig = V::fromJsonText(enginetest::readFile(enginetest::dataPath("armature/rig.ExportJson")), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(armaturewriters::toExportJson(rig), armaturewriters::toExportJson(armaturewriters::rigTree()));
    // The comma operator runs the parse first and then yields ok. Since ok was true after the
    // reading above, false can only come from this call. The extra parentheses keep the macro from
    // seeing two arguments.
    EXPECT_FALSE((V::fromJsonText("{\"a\":", &ok), ok));
}

}  // namespace
