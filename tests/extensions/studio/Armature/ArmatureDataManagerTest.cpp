// The data manager and the file dispatch: registries by name, per-file lists and removal by
// name, paths read once (a missing file too) until removed, exact path and extension
// matching, and the sprite sheets a file names reaching the sheet loader beside the file.
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "tests/extensions/studio/Armature/support/ArmatureTestFixture.h"
#include "tools/armature/ExportWriter.h"

namespace {

using namespace engine::extension;
using armaturewriters::ExportValue;
using V = armaturewriters::ExportValue;

class ArmatureDataManagerTest : public armaturetest::ArmatureTestFixture {
protected:
    // Stores a new armature record named `name` with `version` under `path`.
    void addArmature(const std::string& name, float version, const char* path) {
        auto* data = new CCArmatureData();
        data->init();
        data->name = name;
        data->dataVersion = version;
        manager()->addArmatureData(name.c_str(), data, path);
        data->release();
    }

    // An export naming one armature, one animation, one texture and the given sheets.
    static std::string exportText(const std::string& name, const std::vector<V>& sheetEntries) {
        V root = V::object();
        V armature = V::object({{"strVersion", V::string("x")}, {"version", V::number("2")}, {"name", V::string(name)},
                                {"bone_data", V::array()}});
        root.add("armature_data", V::array({armature}));
        root.add("animation_data", V::array({V::object({{"name", V::string(name)}, {"mov_data", V::array()}})}));
        root.add("texture_data", V::array({V::object({{"name", V::string(name + ".png")}})}));
        root.add("config_file_path", V::array(sheetEntries));
        return armaturewriters::toExportJson(root);
    }
};

TEST_F(ArmatureDataManagerTest, FreshManager) {
    EXPECT_FALSE(manager()->isAutoLoadSpriteFile());
    EXPECT_EQ(manager()->getArmatureData("x"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("x"), nullptr);
    EXPECT_EQ(manager()->getTextureData("x"), nullptr);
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
    EXPECT_EQ(manager()->getRelativeData("a.ExportJson")->armatures, (std::vector<std::string>{"hero", "hero"}));

    auto* animation = new CCAnimationData();
    manager()->addAnimationData("hero", animation, "a.ExportJson");
    animation->release();
    auto* texture = new CCTextureData();
    manager()->addTextureData("hero.png", texture, "a.ExportJson");
    texture->release();
    EXPECT_EQ(manager()->getAnimationData("hero"), animation);
    EXPECT_EQ(manager()->getTextureData("hero.png"), texture);

    manager()->removeTextureData("hero.png");
    manager()->removeAnimationData("hero");
    manager()->removeArmatureData("hero");
    manager()->removeArmatureData("never");
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(manager()->getTextureData("hero.png"), nullptr);
}

TEST_F(ArmatureDataManagerTest, RemovalWorksOnNames) {
    addArmature("X", 1, "first.ExportJson");
    addArmature("X", 2, "second.ExportJson");
    addArmature("Y", 3, "second.ExportJson");
    manager()->removeArmatureFileInfo("first.ExportJson");
    // The second file's X went too: removal is by name.
    EXPECT_EQ(manager()->getArmatureData("X"), nullptr);
    EXPECT_NE(manager()->getArmatureData("Y"), nullptr);
    EXPECT_EQ(manager()->getRelativeDatas().count("first.ExportJson"), 0u);
    EXPECT_EQ(manager()->getRelativeDatas().count("second.ExportJson"), 1u);
}

TEST_F(ArmatureDataManagerTest, BlankRecordsUnderTheEmptyPath) {
    manager()->addArmatureData("", CCArmatureData::create());
    manager()->addAnimationData("", CCAnimationData::create());
    EXPECT_EQ(manager()->getRelativeData("")->armatures.size(), 1u);
    manager()->removeArmatureFileInfo("");
    EXPECT_EQ(manager()->getArmatureData(""), nullptr);
    EXPECT_EQ(manager()->getAnimationData(""), nullptr);
}

TEST_F(ArmatureDataManagerTest, LongNamesAreKeyedByTheirLastBytes) {
    const std::string tail(256, 't');
    addArmature(std::string(44, 'a') + tail, 1, "");
    addArmature(std::string(44, 'b') + tail, 2, "");
    EXPECT_EQ(manager()->getArmatureData((std::string(44, 'a') + tail).c_str())->dataVersion, 2.0f);
    EXPECT_EQ(manager()->getArmatureDatas()->count(), 1u);
}

TEST_F(ArmatureDataManagerTest, UnregisteredPathStillReachesTheReader) {
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile("orphan.ExportJson");
    ASSERT_EQ(CCDataReaderHelper::configFileList().size(), 1u);
    manager()->removeArmatureFileInfo("orphan.ExportJson");
    EXPECT_TRUE(CCDataReaderHelper::configFileList().empty());
    EXPECT_EQ(manager()->getRelativeDatas().count("orphan.ExportJson"), 0u);
}

TEST_F(ArmatureDataManagerTest, ReadOnceRemoveReadAgain) {
    put("fx/a.ExportJson", exportText("one", {}));
    manager()->addArmatureFileInfo("fx/a.ExportJson");
    EXPECT_TRUE(manager()->isAutoLoadSpriteFile());
    ASSERT_NE(manager()->getArmatureData("one"), nullptr);
    ASSERT_NE(manager()->getAnimationData("one"), nullptr);
    ASSERT_NE(manager()->getTextureData("one.png"), nullptr);

    // The same path again reads nothing new.
    put("fx/a.ExportJson", exportText("two", {}));
    manager()->addArmatureFileInfo("fx/a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("two"), nullptr);

    manager()->removeArmatureFileInfo("fx/a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("one"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("one"), nullptr);
    EXPECT_EQ(manager()->getTextureData("one.png"), nullptr);

    manager()->addArmatureFileInfo("fx/a.ExportJson");
    EXPECT_NE(manager()->getArmatureData("two"), nullptr);
}

TEST_F(ArmatureDataManagerTest, PathsAreExactStringsAndMissingFilesStayListed) {
    put("a/x.ExportJson", exportText("x", {}));
    manager()->addArmatureFileInfo("./a/x.ExportJson");
    manager()->addArmatureFileInfo("a/x.ExportJson");
    EXPECT_EQ(CCDataReaderHelper::configFileList(), (std::vector<std::string>{"./a/x.ExportJson", "a/x.ExportJson"}));
    EXPECT_EQ(manager()->getRelativeData("./a/x.ExportJson")->armatures.size(), 1u);
    EXPECT_EQ(manager()->getRelativeData("a/x.ExportJson")->armatures.size(), 1u);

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
    EXPECT_NE(manager()->getArmatureData("lower"), nullptr);
}

TEST_F(ArmatureDataManagerTest, SheetsLoadBesideTheExport) {
    put("image/effects/e1/e1.ExportJson",
        exportText("e1", {V::string("e10.plist"), V::string("sub/e11.png"), V::string("noext")}));
    manager()->addArmatureFileInfo("image/effects/e1/e1.ExportJson");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"image/effects/e1/e10.plist", "image/effects/e1/e10.png"},
        {"image/effects/e1/sub/e11.plist", "image/effects/e1/sub/e11.png"},
        {"image/effects/e1/noext.plist", "image/effects/e1/noext.png"}};
    EXPECT_EQ(sheets, expected);
    EXPECT_EQ(manager()->getRelativeData("image/effects/e1/e1.ExportJson")->plistFiles,
              (std::vector<std::string>{"image/effects/e1/e10.plist", "image/effects/e1/sub/e11.plist",
                                        "image/effects/e1/noext.plist"}));
    // Removing the file removes its sheets from the frame cache (no GL involved).
    manager()->removeArmatureFileInfo("image/effects/e1/e1.ExportJson");
    EXPECT_TRUE(manager()->getRelativeDatas().empty());
}

TEST_F(ArmatureDataManagerTest, UnsafeSheetNamesAreSkipped) {
    put("fx/u.ExportJson", exportText("u", {V::string("../x.plist"), V::string("/abs.plist"),
                                            V::string("a\\b.plist"), V::string(""), V::number("7"),
                                            V::string("ok.plist")}));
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
    EXPECT_EQ(sheets, (std::vector<std::pair<std::string, std::string>>{{"a.plist", "a.png"}}));
}

TEST_F(ArmatureDataManagerTest, SheetsOnlyWhenAutoLoadIsOn) {
    DataInfo info;
    info.filename = "direct.ExportJson";
    CCDataReaderHelper::addDataFromJson(exportText("d", {V::string("d.plist")}), &info);
    EXPECT_NE(manager()->getArmatureData("d"), nullptr);
    EXPECT_TRUE(sheets.empty());
}

}  // namespace
