// The talent plate of equipment cells: label text and colour, background frame and plate size
// from the talent table, and an unknown talent leaving all three nodes alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TalentManager.h"
#include "engine/base/CCConfiguration.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::CCRect;
using engine::CCSize;
using engine::extension::CCScale9Sprite;

namespace {

// Gives each test a loaded table of three talents and three nodes in a known start state: a label
// reading "old", a background showing start.png, and a plate of 5 by 5 anchored at its centre. The
// frames share one texture and are told apart by size.
class TalentPlateGLTest : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        enginetest::ensurePool();
        // Queries the GL context, so it has to follow the base set-up.
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine::CCFileUtilsLinux::setBundleRoot(bundle.path());
        // Drops the shared file utilities so that nothing they hold from an earlier root is used
        // with the new one.
        engine::CCFileUtils::purgeFileUtils();
        std::filesystem::create_directories(bundle.path() + "/config");
        // The label shows the description column and the quality column picks colour and frame: id
        // 11 gives "IronSkin" with quality 3. Quality 9 of id 13 is the case without a frame.
        ASSERT_TRUE(enginetest::writeFile(bundle.path() + "/config/XTalent.csv",
                                          "id,inbornName,description,inbornType,quality\n"
                                          "11,a,IronSkin,1,3\n"
                                          "12,b,Amuchlongertalentdescription,2,1\n"
                                          "13,c,Odd,2,9\n"));
        {
            // The inner scope ends this capture once the table is loaded, before a test opens its
            // own.
            enginetest::LogCapture quiet;
            TalentManager::getInstance()->loadTalent(&reader);
        }
        // Four bytes a pixel make 16384 bytes of opaque white; the largest frame, 30 by 20, fits
        // well inside the 64 by 64 texture.
        std::vector<uint8_t> pixels(64 * 64 * 4, 0xff);
        // Made with new and not autoreleased, so the fixture holds this reference until TearDown
        // releases it.
        texture = new engine::CCTexture2D();
        ASSERT_TRUE(texture->initWithData(pixels.data(), engine::ccPixelFormat::RGBA8888, 64, 64, CCSize(64, 64)));
        // Strengthen frames of qualities 3 and 1 with distinct sizes; none for quality 9.
        frame(GameHelper::getStrengthenBg("3"), 30, 20);
        frame(GameHelper::getStrengthenBg("1"), 24, 16);
        // Has to be registered before the background and the plate are created, since both look it
        // up by name.
        frame("start.png", 10, 10);
        // The three nodes belong to the autorelease pool and are not retained here, so they stay
        // valid only until the pool is drained.
        label = engine::CCLabelTTF::create("old", "DejaVu Sans", 20);
        background = engine::CCSprite::createWithSpriteFrameName("start.png");
        plate = CCScale9Sprite::createWithSpriteFrameName("start.png");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(plate, nullptr);
        // Size and anchor differ from what showTalentInfo sets (height 38, anchor 0), so a change
        // and the lack of one both show.
        plate->setPreferredSize(CCSize(5, 5));
        plate->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    }
    void TearDown() override {
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        // TearDown also runs when SetUp stops at a failed assertion, and the texture is still null
        // if writing the table failed.
        if (texture) texture->release();
        enginetest::drainPool();
        engine::CCFileUtils::purgeFileUtils();
        // The root is process-wide, so it is reset to keep later tests from reading this test's
        // directory.
        engine::CCFileUtilsLinux::setBundleRoot("");
    }
    // Each rectangle starts at the same corner of the texture, so two frames of equal size could
    // not be told apart by what they show.
    void frame(const std::string& name, float w, float h) {
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            engine::CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, w, h)), name.c_str());
    }
    static engine::CCSpriteFrame* cached(const std::string& name) {
        return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    }

    enginetest::TempDir bundle;
    ConfigHelper reader;
    engine::CCTexture2D* texture = nullptr;
    engine::CCLabelTTF* label = nullptr;
    engine::CCSprite* background = nullptr;
    CCScale9Sprite* plate = nullptr;
};

TEST_F(TalentPlateGLTest, PlateFollowsTheTalentsTextQualityAndLabelWidth) {
    const struct {
        const char* id;
        const char* text;
        const char* quality;
        CCSize backgroundSize;
    } rows[] = {
        {"11", "IronSkin", "3", CCSize(30, 20)},
        {"12", "Amuchlongertalentdescription", "1", CCSize(24, 16)},
    };
    // The rows must stay ordered from the shorter text to the longer one, because each label has
    // to come out wider than the one before.
    float previousWidth = 0;
    for (const auto& row : rows) {
        GameHelper::showTalentInfo(row.id, label, background, plate);
        EXPECT_EQ(std::string(label->getString()), row.text) << row.id;
        const engine::ccColor3B want = GameHelper::getQualityColor(row.quality);
        const engine::ccColor3B got = label->getColor();
        // Channels are compared as ints so that a failure prints numbers and not characters.
        EXPECT_EQ((std::vector<int>{got.r, got.g, got.b}), (std::vector<int>{want.r, want.g, want.b})) << row.id;
        EXPECT_TRUE(background->isFrameDisplayed(cached(GameHelper::getStrengthenBg(row.quality)))) << row.id;
        EXPECT_FLOAT_EQ(background->getContentSize().width, row.backgroundSize.width) << row.id;
        EXPECT_FLOAT_EQ(background->getContentSize().height, row.backgroundSize.height) << row.id;
        // The width of the text just set, not of the text the label held before.
        const float width = label->getContentSize().width;
        EXPECT_GT(width, previousWidth) << row.id;
        previousWidth = width;
        // The plate is the label width plus a fixed 62: a label 80 wide gives a plate 142 wide.
        // The height stays 38 whatever the text.
        EXPECT_FLOAT_EQ(plate->getPreferredSize().width, width + 62) << row.id;
        EXPECT_FLOAT_EQ(plate->getPreferredSize().height, 38) << row.id;
        EXPECT_FLOAT_EQ(plate->getAnchorPoint().x, 0) << row.id;
        EXPECT_FLOAT_EQ(plate->getAnchorPoint().y, 0) << row.id;
    }
}

// The first call puts the quality 3 frame on the background. The second finds no frame for quality
// 9 and leaves that one showing, yet still updates text, colour and plate width.
TEST_F(TalentPlateGLTest, QualityWithoutFrameKeepsTheBackgroundAndStillFillsTheRest) {
    GameHelper::showTalentInfo("11", label, background, plate);
    GameHelper::showTalentInfo("13", label, background, plate);
    EXPECT_EQ(std::string(label->getString()), "Odd");
    const engine::ccColor3B got = label->getColor();
    // Quality 9 still yields a colour, with 37 in each channel.
    EXPECT_EQ((std::vector<int>{got.r, got.g, got.b}), (std::vector<int>{37, 37, 37}));
    EXPECT_TRUE(background->isFrameDisplayed(cached(GameHelper::getStrengthenBg("3"))));
    EXPECT_FLOAT_EQ(plate->getPreferredSize().width, label->getContentSize().width + 62);
}

TEST_F(TalentPlateGLTest, UnknownTalentLogsAndChangesNothing) {
    const CCSize labelSize = label->getContentSize();
    const engine::ccColor3B colour = label->getColor();
    // Ids are matched as text: "011" does not find talent 11 although the numbers are equal. Since
    // no call changes a node, the same three nodes serve for each id.
    for (const char* id : {"99", "", "011"}) {
        // A new capture for each id keeps the count of one message per call.
        enginetest::LogCapture log;
        GameHelper::showTalentInfo(id, label, background, plate);
        EXPECT_EQ(log.count("该天赋id不存在"), 1u) << id;
        EXPECT_EQ(std::string(label->getString()), "old") << id;
        EXPECT_FLOAT_EQ(label->getContentSize().width, labelSize.width) << id;
        EXPECT_EQ((std::vector<int>{label->getColor().r, label->getColor().g, label->getColor().b}),
                  (std::vector<int>{colour.r, colour.g, colour.b}))
            << id;
        EXPECT_TRUE(background->isFrameDisplayed(cached("start.png"))) << id;
        EXPECT_FLOAT_EQ(plate->getPreferredSize().width, 5) << id;
        EXPECT_FLOAT_EQ(plate->getPreferredSize().height, 5) << id;
        EXPECT_FLOAT_EQ(plate->getAnchorPoint().x, 0.5f) << id;
    }
}

TEST_F(TalentPlateGLTest, NullNodesAreLeftOut) {
    GameHelper::showTalentInfo("11", nullptr, background, plate);
    EXPECT_TRUE(background->isFrameDisplayed(cached(GameHelper::getStrengthenBg("3"))));
    // The background is updated without a label, but the plate keeps its start size because its
    // width is derived from the label.
    EXPECT_FLOAT_EQ(plate->getPreferredSize().width, 5) << "no label, no width to size the plate by";
    GameHelper::showTalentInfo("12", label, nullptr, nullptr);
    EXPECT_EQ(std::string(label->getString()), "Amuchlongertalentdescription");
    // Has nothing to compare; the call only has to return with all three nodes null.
    GameHelper::showTalentInfo("11", nullptr, nullptr, nullptr);
}

}  // namespace
