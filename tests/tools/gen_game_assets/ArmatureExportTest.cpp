// The armature manifest line: the generated exports read through the armature data manager
// with their sheet, for a small manifest and for every export the project's manifests list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/CCPlist.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

using engine::extension::CCArmatureDataManager;
using engine::extension::CCSpriteSheetLoader;

// What the data manager holds after reading one export, as the armature-dump tool reads it (the
// sheet recorded, not loaded: no GL).
struct ReadExport {
    // The data manager is shared by the whole process, so it is emptied first; otherwise the
    // counts would include exports read earlier.
    explicit ReadExport(const std::string& path) {
        engine::extension::resetArmatureDataForTesting();
        // The hook has to be in place before the export is read, because that read is what names
        // the sheet. It records the two paths instead of loading a texture.
        auto previous = CCSpriteSheetLoader::setLoadHook(
            [this](const std::string& plist, const std::string& image) { sheets.emplace_back(plist, image); });
        auto* manager = CCArmatureDataManager::sharedArmatureDataManager();
        manager->addArmatureFileInfo(path.c_str());
        // The hook captures this object, so the earlier one is put back before the constructor
        // ends; left in place it could run after the object is gone.
        CCSpriteSheetLoader::setLoadHook(previous);
        armatures = manager->getArmatureDatas()->count();
        animations = manager->getAnimationDatas()->count();
        textures = manager->getTextureDatas()->count();
    }
    // Empties the manager again for the next reader. Pointers from armature() and animation()
    // belong to that shared data, so use them while this object lives, and keep one ReadExport
    // alive at a time.
    ~ReadExport() { engine::extension::resetArmatureDataForTesting(); }

    engine::extension::CCArmatureData* armature(const std::string& name) const {
        return CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData(name.c_str());
    }
    engine::extension::CCAnimationData* animation(const std::string& name) const {
        return CCArmatureDataManager::sharedArmatureDataManager()->getAnimationData(name.c_str());
    }

    // Plist path first, image path second, in the order the hook was called.
    std::vector<std::pair<std::string, std::string>> sheets;
    unsigned armatures = 0;
    unsigned animations = 0;
    unsigned textures = 0;
};

// Checks one generated export under `root` against its manifest entry: one armature named like
// the file with one bone showing the entry's frame, one movement at index 0 with the entry's
// length, speed and loop flag, and its sheet beside it holding that frame as its role draws it.
void expectExport(const std::string& root, const assetgen::Armature& entry) {
    SCOPED_TRACE(entry.path);
    ReadExport read(root + "/" + entry.path);
    // A failed ASSERT leaves this function but not the caller's loop, so the remaining entries are
    // still checked; the trace above tells which entry failed.
    ASSERT_EQ(read.armatures, 1u);
    ASSERT_EQ(read.animations, 1u);
    EXPECT_EQ(read.textures, 1u);
    engine::extension::CCArmatureData* armature = read.armature(entry.name);
    ASSERT_NE(armature, nullptr);
    ASSERT_EQ(armature->boneDataDic.count(), 1u);
    // Bone and movement data are both looked up under the name "layer", so the two have to match
    // for the movement to drive the bone.
    engine::extension::CCBoneData* bone = armature->getBoneData("layer");
    ASSERT_NE(bone, nullptr);
    ASSERT_EQ(bone->displayDataList.count(), 1u);
    auto* display = static_cast<engine::extension::CCDisplayData*>(bone->displayDataList.objectAtIndex(0));
    EXPECT_EQ(display->displayName, entry.name + ".png");
    // The frame's centre sits `offset` points from the armature's origin.
    auto* sprite = dynamic_cast<engine::extension::CCSpriteDisplayData*>(display);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->skinData.x, static_cast<float>(entry.offsetX));
    EXPECT_FLOAT_EQ(sprite->skinData.y, static_cast<float>(entry.offsetY));

    engine::extension::CCAnimationData* animation = read.animation(entry.name);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->movementNames.size(), 1u);
    // The movement is fetched by the name listed at index 0, so the test does not depend on what
    // the generator calls it.
    engine::extension::CCMovementData* movement = animation->getMovement(animation->movementNames[0].c_str());
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->duration, entry.frames);
    EXPECT_EQ(movement->durationTo, 0);
    // Speed is held as a fraction of 60 frames a second: fps=30 gives 0.5 and fps=60 gives 1.
    EXPECT_FLOAT_EQ(movement->scale, entry.fps / 60.0f);
    EXPECT_EQ(movement->loop, entry.loop);
    EXPECT_NE(movement->getMovementBoneData("layer"), nullptr);

    // The sheet named by the export is the one beside it, and holds the frame.
    ASSERT_EQ(read.sheets.size(), 1u);
    // The full paths are compared, so the sheet must resolve to the export's own folder under
    // root, not merely have the right file name.
    EXPECT_EQ(read.sheets[0].first, root + "/" + entry.sheetPath);
    EXPECT_EQ(read.sheets[0].second, root + "/" + entry.texturePath);
    std::string text = enginetest::readFile(root + "/" + entry.sheetPath);
    std::string problem;
    // The caller owns the object that read returns and releases it below. The dictionaries and
    // strings taken out of it are borrowed, so they are used before that release.
    engine::CCObject* rootObject = engine::plist::read(text.data(), text.size(), &problem);
    auto* plist = dynamic_cast<engine::CCDictionary*>(rootObject);
    ASSERT_NE(plist, nullptr) << problem;
    auto* frames = dynamic_cast<engine::CCDictionary*>(plist->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->count(), 1u);
    auto* frame = dynamic_cast<engine::CCDictionary*>(frames->objectForKey(entry.name + ".png"));
    ASSERT_NE(frame, nullptr);
    auto* rect = dynamic_cast<engine::CCString*>(frame->objectForKey("frame"));
    ASSERT_NE(rect, nullptr);
    // The frame starts at the texture's corner: for a 90 by 60 frame the text is {{0,0},{90,60}},
    // without spaces.
    EXPECT_EQ(rect->m_sString, "{{0,0},{" + std::to_string(entry.frame.width) + "," +
                                   std::to_string(entry.frame.height) + "}}");
    plist->release();
    std::string bytes = enginetest::readFile(root + "/" + entry.texturePath);
    engine::CCImage* image = new engine::CCImage();
    ASSERT_TRUE(image->initWithImageData(bytes.data(), static_cast<long>(bytes.size())));
    // The frame's place in the texture holds it drawn by its role (the decoder premultiplies).
    const assetgen::Canvas drawn = assetgen::drawEntry(entry.frame);
    int differing = 0;
    for (int y = 0; y < entry.frame.height; ++y) {
        for (int x = 0; x < entry.frame.width; ++x) {
            // Rows are stepped by the texture's width, not the frame's, so the lookup still holds
            // if the texture is larger than the frame. Four bytes make a pixel.
            const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
            const assetgen::Rgba want = drawn.at(x, y);
            // Must round as the decoder does, or translucent pixels would differ by one. For
            // example, 201 at alpha 128 gives (25728 + 127) / 255 = 101.
            auto pre = [&want](uint8_t c) { return static_cast<unsigned char>((c * want.a + 127) / 255); };
            // Differences are counted and checked once after the loops, so a wrong picture gives
            // one failure instead of thousands. Alpha is compared as it is, since premultiplying
            // leaves it unchanged.
            if (p[0] != pre(want.r) || p[1] != pre(want.g) || p[2] != pre(want.b) || p[3] != want.a) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    image->release();
}

TEST(ArmatureExports, SmallManifestWritesTheExportAndItsSheetAndReadsBack) {
    enginetest::ensurePool();
    enginetest::TempDir dir;
    // Each folder is made before the ones inside it, because mkdir does not create missing
    // parents.
    mkdir(dir.file("data").c_str(), 0755);
    mkdir(dir.file("data/config").c_str(), 0755);
    mkdir(dir.file("data/lang").c_str(), 0755);
    // The data sources are opened on data/config, while this file and the lang folder sit one
    // level above it, as they would in a real data tree.
    enginetest::writeFile(dir.file("data/game.cfg"), "LangFile=t.xml\n");
    enginetest::writeFile(dir.file("data/lang/t.xml"), "<texts/>");
    // Four lines make five armatures, since {n} in the first stands for once and then twice. The
    // lines also vary what is left out: some give no size, some no fps or loop, and just the last
    // gives an offset.
    const std::string text =
        "armature fx/{n}/{n}.ExportJson 90x60 frames=6 fps=30 loop=0 role=effect  n = once,twice\n"
        "armature fx/spin/spin.ExportJson frames=12 fps=60 loop=1 role=title caption=旋转\n"
        "armature fx/still/still.ExportJson frames=1 role=plate\n"
        "armature fx/low/low.ExportJson 200x60 offset=-12,-80 role=title caption=旗\n";
    assetgen::DataSources data(dir.file("data/config"));
    assetgen::Manifest manifest;
    assetgen::Error error;
    ASSERT_TRUE(assetgen::readManifestTexts({{"m.txt", text}}, data, &manifest, &error)) << error.text();
    ASSERT_EQ(manifest.armatures.size(), 5u);
    for (const assetgen::Armature& entry : manifest.armatures) {
        // The other four lines give no offset and must come out as zero, which keeps their frames
        // centred on the armature's origin.
        const bool low = entry.name == "low";
        EXPECT_EQ(entry.offsetX, low ? -12 : 0) << entry.path;
        EXPECT_EQ(entry.offsetY, low ? -80 : 0) << entry.path;
    }
    mkdir(dir.file("out").c_str(), 0755);
    assetgen::Stats stats;
    std::string message;
    ASSERT_TRUE(assetgen::generateAssets(manifest, dir.file("out"), &stats, &message)) << message;
    EXPECT_EQ(stats.armatures, 5);
    // The sheets that belong to armatures are not counted here, although five of them are written.
    EXPECT_EQ(stats.sheets, 0);
    // Three files for each of the five armatures, sorted by path. Both checks compare vectors, so
    // the order matters as well as the names.
    const std::vector<std::string> expected{
        "fx/low/low.ExportJson",     "fx/low/low0.plist",     "fx/low/low0.png",
        "fx/once/once.ExportJson",   "fx/once/once0.plist",   "fx/once/once0.png",
        "fx/spin/spin.ExportJson",   "fx/spin/spin0.plist",   "fx/spin/spin0.png",
        "fx/still/still.ExportJson", "fx/still/still0.plist", "fx/still/still0.png",
        "fx/twice/twice.ExportJson", "fx/twice/twice0.plist", "fx/twice/twice0.png"};
    EXPECT_EQ(stats.paths, expected);
    // Looks at the disk itself, so a file that was written but not reported, or reported but not
    // written, is caught.
    EXPECT_EQ(assetgen::listFilesBelow(dir.file("out")), expected);
    // Runs last because it reads back the files generated above.
    for (const assetgen::Armature& entry : manifest.armatures) expectExport(dir.file("out"), entry);
}

TEST(ArmatureExports, EveryEffectOfTheProjectReadsWithItsSheetAndLoopFlag) {
    enginetest::ensurePool();
    assetgen::DataSources data(std::string(GAME_SOURCE_DIR) + "/resources/config");
    assetgen::Manifest all;
    assetgen::Error error;
    ASSERT_TRUE(assetgen::readManifestFiles(
        assetgen::manifestFilesIn(std::string(GAME_SOURCE_DIR) + "/resources/assets"), data, &all, &error))
        << error.text();
    // Copies just the armature entries into an empty manifest, so the project's other assets are
    // not generated for this test.
    assetgen::Manifest armatures;
    armatures.armatures = all.armatures;
    enginetest::TempDir dir;
    assetgen::Stats stats;
    std::string message;
    ASSERT_TRUE(assetgen::generateAssets(armatures, dir.path(), &stats, &message)) << message;

    // The seventeen interface effects; the kinds their users play looping are exported looping.
    const std::set<std::string> looping{"eft_jiemian_jinjie",  "eft_jiemian_shendian", "eft_xitong_daojukguang",
                                        "eft_jiemian_zhanshi", "eft_jiemian_jiaosedi", "eft_jiemian_zhuangbeidi"};
    // Eleven names that play once; with the six looping ones they make the seventeen.
    const std::set<std::string> once{"eft_jiemian_huodekapai",       "eft_jiemian_jinhuachenggong",
                                     "eft_jiemian_jinjiechenggong",  "eft_jiemian_chouka",
                                     "eft_jiemian_shilianchou",      "eft_jiemian_zhaohuachenggong",
                                     "eft_jiemian_ronghechenggong",  "eft_jiemian_zhuangbeiqianghua",
                                     "eft_jiemian_liangjingshegji",  "eft_jiemian_shendianshengji",
                                     "eft_jiemian_jiaoseshengji"};
    std::set<std::string> seen;
    for (const assetgen::Armature& entry : armatures.armatures) {
        // rfind with position 0 can match at the start alone, so this is a prefix test. Armatures
        // elsewhere are generated too, but are not checked here.
        if (entry.path.rfind("image/effects/", 0) != 0) continue;
        seen.insert(entry.name);
        EXPECT_EQ(entry.path, "image/effects/" + entry.name + "/" + entry.name + ".ExportJson");
        // A name in neither set is expected not to loop at this point; the comparison of the sets
        // at the end is what reports it as unknown.
        EXPECT_EQ(entry.loop, looping.count(entry.name) == 1) << entry.name;
        EXPECT_EQ(entry.frames, 6) << entry.name;
        EXPECT_EQ(entry.fps, 30) << entry.name;
        expectExport(dir.path(), entry);
    }
    std::set<std::string> expected = looping;
    expected.insert(once.begin(), once.end());
    // Works in both directions: an effect dropped from the manifests is missing from seen, and a
    // new one has to be added to one of the two sets above before this passes.
    EXPECT_EQ(seen, expected);
}

}  // namespace
