// The data manager and the file dispatch: registries by name, per-file lists and removal by
// name, paths read once (a missing file too) until removed, exact path and extension
// matching, and the sprite sheets a file names reaching the sheet loader beside the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"
#include "tools/armature/ExportWriter.h"

namespace {

using namespace engine::extension;
using armaturewriters::ExportValue;
using V = armaturewriters::ExportValue;

// Registers armature, animation and texture records with the shared data manager and checks what
// stays registered after files are added, read again and removed. Records come in either straight
// through addArmature or by writing an export with put and passing its path to
// addArmatureFileInfo, which fills the registries, lists the names under that path and hands the
// sprite sheets to the loader. The fixture supplies manager(), put() and sheets, the plist and
// image pairs that reached the loader. A path has to go through removeArmatureFileInfo before its
// file is read again, so the order of calls decides the results.
class ArmatureDataManagerTest : public armaturetest::ArmatureTestFixture {
protected:
    // Stores a new armature record named `name` with `version` under `path`.
    void addArmature(const std::string& name, float version, const char* path) {
        // The record starts with one reference held here. The manager keeps its own when it
        // registers the record, so the release at the end gives up just the local one and later
        // lookups still find the object.
        auto* data = new CCArmatureData();
        data->init();
        data->name = name;
        data->dataVersion = version;
        manager()->addArmatureData(name.c_str(), data, path);
        data->release();
    }

    // An export naming one armature, one animation, one texture and the given sheets.
    static std::string exportText(const std::string& name, const std::vector<V>& sheetEntries) {
        // The armature and the animation share the name while the texture gets ".png" added, so
        // exportText("one", ...) fills the registries under "one", "one" and "one.png".
        V root = V::object();
        V armature = V::object({{"strVersion", V::string("x")}, {"version", V::number("2")}, {"name", V::string(name)},
                                {"bone_data", V::array()}});
        root.add("armature_data", V::array({armature}));
        root.add("animation_data", V::array({V::object({{"name", V::string(name)}, {"mov_data", V::array()}})}));
        root.add("texture_data", V::array({V::object({{"name", V::string(name + ".png")}})}));
        // The entries are raw values, not strings, so a test can put a null or a number in the
        // list.
        root.add("config_file_path", V::array(sheetEntries));
        return armaturewriters::toExportJson(root);
    }
};

TEST_F(ArmatureDataManagerTest, FreshManager) {
    EXPECT_FALSE(manager()->isAutoLoadSpriteFile());
    EXPECT_EQ(manager()->getArmatureData("x"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("x"), nullptr);
    EXPECT_EQ(manager()->getTextureData("x"), nullptr);
    // Asking for an unknown path creates an empty entry for it, unlike the three getters above,
    // which answer null. To test whether a path is present, count it in getRelativeDatas(), which
    // adds nothing.
    CCRelativeData* data = manager()->getRelativeData("new/path");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->armatures.empty() && data->animations.empty() && data->textures.empty() &&
                data->plistFiles.empty());
    EXPECT_EQ(manager()->getRelativeDatas().count("new/path"), 1u);
}

TEST_F(ArmatureDataManagerTest, RegistriesReplaceAndListNames) {
    addArmature("hero", 1, "a.ExportJson");
    addArmature("hero", 2, "a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("hero")->dataVersion, 2.0f);
    // The registry holds one record per name, so version 2 replaced version 1, but the per-file
    // list is only appended to and holds the name twice. Removal by list therefore has to cope
    // with a name that is already gone.
    EXPECT_EQ(manager()->getRelativeData("a.ExportJson")->armatures, (std::vector<std::string>{"hero", "hero"}));

    auto* animation = new CCAnimationData();
    manager()->addAnimationData("hero", animation, "a.ExportJson");
    animation->release();
    auto* texture = new CCTextureData();
    manager()->addTextureData("hero.png", texture, "a.ExportJson");
    texture->release();
    // Both pointers are compared after the local release, which holds only because the manager
    // took a reference of its own.
    EXPECT_EQ(manager()->getAnimationData("hero"), animation);
    EXPECT_EQ(manager()->getTextureData("hero.png"), texture);

    manager()->removeTextureData("hero.png");
    manager()->removeAnimationData("hero");
    manager()->removeArmatureData("hero");
    // Removing a name that was never registered is allowed and does nothing.
    manager()->removeArmatureData("never");
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(manager()->getTextureData("hero.png"), nullptr);
}

TEST_F(ArmatureDataManagerTest, RemovalWorksOnNames) {
    addArmature("X", 1, "first.ExportJson");
    addArmature("X", 2, "second.ExportJson");
    // X is now the record of the second file, because both files write to one registry keyed by
    // name. The first file's list still says X, and Y stands in the second list alone.
    addArmature("Y", 3, "second.ExportJson");
    manager()->removeArmatureFileInfo("first.ExportJson");
    // The second file's X went too: removal is by name.
    EXPECT_EQ(manager()->getArmatureData("X"), nullptr);
    // Y survives because the removal walks the names listed under first.ExportJson, and Y is not
    // among them.
    EXPECT_NE(manager()->getArmatureData("Y"), nullptr);
    EXPECT_EQ(manager()->getRelativeDatas().count("first.ExportJson"), 0u);
    EXPECT_EQ(manager()->getRelativeDatas().count("second.ExportJson"), 1u);
}

TEST_F(ArmatureDataManagerTest, BlankRecordsUnderTheEmptyPath) {
    // Without a path argument the record is listed under "", which works as a key like any other
    // path. No release follows, since create returns an autoreleased object.
    manager()->addArmatureData("", CCArmatureData::create());
    manager()->addAnimationData("", CCAnimationData::create());
    EXPECT_EQ(manager()->getRelativeData("")->armatures.size(), 1u);
    manager()->removeArmatureFileInfo("");
    EXPECT_EQ(manager()->getArmatureData(""), nullptr);
    EXPECT_EQ(manager()->getAnimationData(""), nullptr);
}

TEST_F(ArmatureDataManagerTest, LongNamesAreKeyedByTheirLastBytes) {
    // Each name is 44 + 256 = 300 bytes long and the two differ in the first 44 alone.
    const std::string tail(256, 't');
    addArmature(std::string(44, 'a') + tail, 1, "");
    addArmature(std::string(44, 'b') + tail, 2, "");
    // Looking up the "a" name finds version 2: the leading bytes are dropped from the key, so both
    // names fall on one key and the second record replaced the first. Long names that differ only
    // at the front cannot be registered side by side.
    EXPECT_EQ(manager()->getArmatureData((std::string(44, 'a') + tail).c_str())->dataVersion, 2.0f);
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 1u);
}

TEST_F(ArmatureDataManagerTest, UnregisteredPathStillReachesTheReader) {
    // The reader is called directly, so the manager has no entry for this path, yet the reader
    // lists it although no such file was written.
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile("orphan.ExportJson");
    ASSERT_EQ(CCDataReaderHelper::configFileList().size(), 1u);
    // Removal has to pass the path on to the reader even when the manager knows nothing of it.
    // Otherwise the path would stay marked as read and a later add would be skipped.
    manager()->removeArmatureFileInfo("orphan.ExportJson");
    EXPECT_TRUE(CCDataReaderHelper::configFileList().empty());
    // The removal must not look the path up with getRelativeData, which would leave a new empty
    // entry behind.
    EXPECT_EQ(manager()->getRelativeDatas().count("orphan.ExportJson"), 0u);
}

TEST_F(ArmatureDataManagerTest, ReadOnceRemoveReadAgain) {
    put("fx/a.ExportJson", exportText("one", {}));
    manager()->addArmatureFileInfo("fx/a.ExportJson");
    // Adding a file turns sheet loading on as a side effect; a fresh manager has it off.
    EXPECT_TRUE(manager()->isAutoLoadSpriteFile());
    ASSERT_NE(manager()->getArmatureData("one"), nullptr);
    ASSERT_NE(manager()->getAnimationData("one"), nullptr);
    ASSERT_NE(manager()->getTextureData("one.png"), nullptr);

    // The same path again reads nothing new.
    put("fx/a.ExportJson", exportText("two", {}));
    // The path is checked before the file is opened, so the new content on disk goes unnoticed.
    manager()->addArmatureFileInfo("fx/a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("two"), nullptr);

    // This clears the three registries and also the mark that the path was read. Without the
    // second part the add below would find nothing to do and "two" would stay unknown.
    manager()->removeArmatureFileInfo("fx/a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("one"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("one"), nullptr);
    EXPECT_EQ(manager()->getTextureData("one.png"), nullptr);

    manager()->addArmatureFileInfo("fx/a.ExportJson");
    EXPECT_NE(manager()->getArmatureData("two"), nullptr);
}

TEST_F(ArmatureDataManagerTest, PathsAreExactStringsAndMissingFilesStayListed) {
    put("a/x.ExportJson", exportText("x", {}));
    // Both spellings reach the same file on disk, but paths are compared as plain strings. The
    // file is read twice and each spelling gets an entry that lists x once.
    manager()->addArmatureFileInfo("./a/x.ExportJson");
    manager()->addArmatureFileInfo("a/x.ExportJson");
    EXPECT_EQ(CCDataReaderHelper::configFileList(), (std::vector<std::string>{"./a/x.ExportJson", "a/x.ExportJson"}));
    EXPECT_EQ(manager()->getRelativeData("./a/x.ExportJson")->armatures.size(), 1u);
    EXPECT_EQ(manager()->getRelativeData("a/x.ExportJson")->armatures.size(), 1u);

    // The file does not exist yet, but the path is recorded all the same. Writing the file and
    // adding it again reads nothing; the path would first have to be removed.
    manager()->addArmatureFileInfo("late.ExportJson");
    put("late.ExportJson", exportText("late", {}));
    manager()->addArmatureFileInfo("late.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("late"), nullptr);

    // Extensions match exactly, letter case included; a path without one reads nothing.
    put("upper.EXPORTJSON", exportText("upper", {}));
    put("plain", exportText("plain", {}));
    put("other.txt", exportText("other", {}));
    put("lower.json", exportText("lower", {}));
    for (const char* path : {"upper.EXPORTJSON", "plain", "other.txt", "lower.json"}) {
        manager()->addArmatureFileInfo(path);
    }
    EXPECT_EQ(manager()->getArmatureData("upper"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("plain"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("other"), nullptr);
    // A ".json" ending is read just like ".ExportJson", so this is the one path of the four that
    // registers its armature.
    EXPECT_NE(manager()->getArmatureData("lower"), nullptr);
}

TEST_F(ArmatureDataManagerTest, SheetsLoadBesideTheExport) {
    put("image/effects/e1/e1.ExportJson",
        exportText("e1", {V::string("e10.plist"), V::string("sub/e11.png"), V::string("noext")}));
    // Each entry is joined to the folder of the export, and its extension is replaced by ".plist"
    // and ".png". So "sub/e11.png" gives image/effects/e1/sub/e11.plist with its .png, and "noext"
    // simply gets both endings added.
    manager()->addArmatureFileInfo("image/effects/e1/e1.ExportJson");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"image/effects/e1/e10.plist", "image/effects/e1/e10.png"},
        {"image/effects/e1/sub/e11.plist", "image/effects/e1/sub/e11.png"},
        {"image/effects/e1/noext.plist", "image/effects/e1/noext.png"}};
    EXPECT_EQ(sheets, expected);
    // The plist paths alone are kept with the file; they are what a later removal needs to find
    // the sheet's frames.
    EXPECT_EQ(manager()->getRelativeData("image/effects/e1/e1.ExportJson")->plistFiles,
              (std::vector<std::string>{"image/effects/e1/e10.plist", "image/effects/e1/sub/e11.plist",
                                        "image/effects/e1/noext.plist"}));
    // Removing the file removes its sheets from the frame cache (no GL involved).
    manager()->removeArmatureFileInfo("image/effects/e1/e1.ExportJson");
    EXPECT_TRUE(manager()->getRelativeDatas().empty());
}

TEST_F(ArmatureDataManagerTest, UnsafeSheetNamesAreSkipped) {
    // Four strings are refused: one that climbs out of the folder, an absolute path, one with a
    // backslash and an empty one. The number 7 is not a string and is reported separately as a
    // member of unexpected type. None of them stops the list, so ok.plist still loads.
    put("fx/u.ExportJson", exportText("u", {V::string("../x.plist"), V::string("/abs.plist"),
                                            V::string("a\\b.plist"), V::string(""), V::number("7"),
                                            V::string("ok.plist")}));
    // The capture has to exist before the file is added, since the messages are written during the
    // read.
    enginetest::LogCapture log;
    manager()->addArmatureFileInfo("fx/u.ExportJson");
    EXPECT_EQ(sheets, (std::vector<std::pair<std::string, std::string>>{{"fx/ok.plist", "fx/ok.png"}}));
    EXPECT_EQ(log.count("not a safe relative name"), 4u);
    EXPECT_TRUE(log.contains("armature reader: fx/u.ExportJson: sprite sheet \"../x.plist\" skipped"));
    EXPECT_TRUE(log.contains("armature reader: fx/u.ExportJson: 1 members of unexpected type, first \"config_file_path\""));
}

TEST_F(ArmatureDataManagerTest, NullEntryEndsTheSheetList) {
    put("s.ExportJson", exportText("s", {V::string("a.plist"), V::null(), V::string("c.plist")}));
    manager()->addArmatureFileInfo("s.ExportJson");
    // A null stops the list, so c.plist is not loaded although its name is valid. An entry of
    // another wrong type, such as a number, is merely skipped.
    EXPECT_EQ(sheets, (std::vector<std::pair<std::string, std::string>>{{"a.plist", "a.png"}}));
}

TEST_F(ArmatureDataManagerTest, SheetsOnlyWhenAutoLoadIsOn) {
    DataInfo info;
    info.filename = "direct.ExportJson";
    // Going to the reader directly leaves out addArmatureFileInfo, the call that turns sheet
    // loading on. The armature is registered, but its sheet is not handed to the loader.
    CCDataReaderHelper::addDataFromJson(exportText("d", {V::string("d.plist")}), &info);
    EXPECT_NE(manager()->getArmatureData("d"), nullptr);
    EXPECT_TRUE(sheets.empty());
}

}  // namespace

namespace {

// The reviewed exports under tests/data/armature/, read through the manager from that folder.
class ReviewedExportsTest : public armaturetest::ArmatureTestFixture {
protected:
    void SetUp() override {
        ArmatureTestFixture::SetUp();
        // The trailing slash lets the tests append file names directly, also when they build the
        // expected sheet paths.
        dir = enginetest::dataPath("armature") + "/";
    }
    std::string dir;
};

TEST_F(ReviewedExportsTest, Version025) {
    manager()->addArmatureFileInfo((dir + "old025.ExportJson").c_str());
    CCArmatureData* old = manager()->getArmatureData("old");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->dataVersion, 0.25f);
    CCBoneData* arm = old->getBoneData("arm");
    EXPECT_FALSE(arm->useColorInfo);  // colour only from 1.1
    // The parsed display keeps an offset of 0. For an old armature the skin takes its place from
    // the bone data when the armature is created.
    EXPECT_EQ(static_cast<CCSpriteDisplayData*>(arm->getDisplayData(0))->skinData.x, 0.0f);
    CCMovementBoneData* t = manager()->getAnimationData("old")->getMovement("wave")->getMovementBoneData("arm");
    ASSERT_EQ(t->frameList.count(), 4u);
    EXPECT_EQ(t->getFrameData(2)->frameID, 5);
    EXPECT_EQ(t->getFrameData(3)->frameID, 9);
    // 3.0 was stored as 3.0 - 2 pi, about -3.283: the same direction, one whole turn lower. The
    // pose at the key is unchanged, but a tween runs through the values between two keys and would
    // otherwise turn by another amount.
    EXPECT_FLOAT_EQ(t->getFrameData(0)->skewX, static_cast<float>(3.0 - 2 * M_PI));
    auto* contour = static_cast<CCContourData*>(manager()->getTextureData("arm")->contourDataList.objectAtIndex(0));
    EXPECT_EQ(static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(0))->x, 3.0f);
    EXPECT_EQ(sheets, (std::vector<std::pair<std::string, std::string>>{{dir + "old0.plist", dir + "old0.png"}}));
}

TEST_F(ReviewedExportsTest, Version09) {
    manager()->addArmatureFileInfo((dir + "old09.ExportJson").c_str());
    CCBoneData* b = manager()->getArmatureData("skew")->getBoneData("b");
    ASSERT_EQ(b->displayDataList.count(), 3u);
    // This display names a plist, and the reader puts the folder of the export in front of it, so
    // later code can open it without knowing where the export lay.
    EXPECT_EQ(b->getDisplayData(2)->displayName, dir + "fire.plist");
    CCMovementData* spin = manager()->getAnimationData("skew")->getMovement("spin");
    EXPECT_FALSE(spin->loop);
    CCMovementBoneData* t = spin->getMovementBoneData("b");
    EXPECT_EQ(t->delay, 0.5f);
    ASSERT_EQ(t->frameList.count(), 2u);
    EXPECT_EQ(t->getFrameData(1)->frameID, 19);
    EXPECT_FLOAT_EQ(t->getFrameData(0)->skewX, static_cast<float>(3.0 - 2 * M_PI));
    // The two axes are corrected separately and in opposite directions: skewX drops to about
    // -3.283 while skewY rises from -3.0 to about 3.283.
    EXPECT_FLOAT_EQ(t->getFrameData(0)->skewY, static_cast<float>(-3.0 + 2 * M_PI));
    EXPECT_EQ(t->getFrameData(0)->easingParamNumber, 8);
    EXPECT_EQ(sheets.size(), 1u);  // the list ends at its null
}

TEST_F(ReviewedExportsTest, Xml) {
    manager()->addArmatureFileInfo((dir + "skeleton.xml").c_str());
    ASSERT_NE(manager()->getArmatureData("hand"), nullptr);
    CCMovementData* wave = manager()->getAnimationData("hand")->getMovement("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->tweenEasing, 3);
    CCMovementBoneData* arm = wave->getMovementBoneData("arm");
    EXPECT_EQ(arm->delay, 2.0f);
    // (11, -5) in the frame of the parent's (10, -5) turned by -30 degrees: (cos 30, sin 30).
    EXPECT_NEAR(arm->getFrameData(0)->x, 0.8660254f, 1e-5f);
    // The offset from the parent is (11 - 10, -5 + 5) = (1, 0), a vector of length 1, so x and y
    // are just the cosine and sine of 30 degrees.
    EXPECT_NEAR(arm->getFrameData(0)->y, 0.5f, 1e-5f);
    EXPECT_EQ(arm->getFrameData(0)->a, 127);
    EXPECT_EQ(manager()->getTextureData("arm")->pivotX, 0.25f);
    // Sheet loading is on here, as after any add through the manager, yet reading this XML file
    // hands nothing to the loader.
    EXPECT_TRUE(sheets.empty());
}

}  // namespace
