// Sheets without a hook, on the context: an export naming a sheet written by the sprite
// writers loads the sheet's frames into the sprite-frame cache (its texture through the
// texture cache), and removing the export removes them again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/CCConfiguration.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/armature/ExportWriter.h"
#include "tools/sprites/SpriteWriters.h"

namespace {

using namespace engine::extension;
using V = armaturewriters::ExportValue;

// Fixture whose bundle root is a fresh temporary directory, so the relative paths given to the
// armature manager name files written under `bundle_`.
class SpriteSheetGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // The root is set before the file utils are purged, so lookups made after this point start
        // from the new root and not from an earlier test's.
        engine::CCFileUtilsLinux::setBundleRoot(bundle_.path());
        engine::CCFileUtils::purgeFileUtils();
        enginetest::ensurePool();
        resetArmatureDataForTesting();
    }
    void TearDown() override {
        // Armature data goes before the sprite-frame and texture caches, and the pool is drained
        // once both caches have been purged.
        resetArmatureDataForTesting();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        enginetest::drainPool();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }
    enginetest::TempDir bundle_;
};

TEST_F(SpriteSheetGLTest, SheetFramesComeAndGoWithTheExport) {
    const std::string folder = bundle_.file("image/effects/e1");
    std::filesystem::create_directories(folder);
    spritewriters::SheetOptions options;
    options.textureFileName = "";
    ASSERT_TRUE(spritewriters::writeSheet(folder, "e10", spritewriters::standardSheet(), options));
    V tree = armaturewriters::rigTree();
    // The export names the sheet by its bare file name. It is looked up beside the export, so
    // "e10.plist" becomes "image/effects/e1/e10.plist", the key expected in the cache below.
    tree["config_file_path"] = V::array({V::string("e10.plist")});
    ASSERT_TRUE(enginetest::writeFile(folder + "/e1.ExportJson", armaturewriters::toExportJson(tree)));

    auto* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    auto* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo("image/effects/e1/e1.ExportJson");
    ASSERT_NE(manager->getArmatureData("rig"), nullptr);
    engine::CCSpriteFrame* plain = cache->spriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getTexture(), nullptr);
    // 128 is the width of the whole sheet texture, not of the frame.
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 128u);
    EXPECT_NE(cache->spriteFrameByName("rotated.png"), nullptr);
    EXPECT_TRUE(cache->isLoaded("image/effects/e1/e10.plist"));

    // Removal takes the same path string as the add. `plain` is not used after this call, since
    // the cache may have held the last reference. The checks then cover separate stores: the
    // frames by name, the record of loaded sheets and the manager's armatures.
    manager->removeArmatureFileInfo("image/effects/e1/e1.ExportJson");
    EXPECT_EQ(cache->spriteFrameByName("plain.png"), nullptr);
    EXPECT_FALSE(cache->isLoaded("image/effects/e1/e10.plist"));
    EXPECT_EQ(manager->getArmatureData("rig"), nullptr);
}

}  // namespace
