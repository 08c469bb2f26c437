// The login screen from the build's bundle, drawn: the compiled scene file read with the
// standard loaders (the game class on its base's loader) after the common sheet is loaded, as
// at start-up, on a 640 x 960 surface.  Its sprites must show the colours the generator gave
// their frames, which holds only when generator, sheet list, texture, scene compiler and
// reader agree on every name and rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/GameBundle.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using namespace engine;

class LoginPanelGLTest : public enginetest::BundleSceneGLTest {
protected:
    void SetUp() override { setUpBundleScene(enginetest::gameBundleDir(), 640, 960, 640, 960); }

};

TEST_F(LoginPanelGLTest, SpritesShowTheirGeneratedColoursAtTheirQuarterPoints) {
    // The common sheet is loaded at start-up, before the login screen is read.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    ASSERT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_tankuang_01.png"), nullptr);

    enginetest::LogCapture log;
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    library->registerCCNodeLoader("LoginPanel", CCLayerLoader::loader());
    CCBReader* reader = new CCBReader(library);
    CCNode* root = reader->readNodeGraphFromFile("ccb/LoginPanel.ccbi", nullptr);
    reader->release();
    ASSERT_NE(root, nullptr);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("no corresponding node loader"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unexpected property"), std::string::npos) << line;
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
    scene_->addChild(root);
    harness_.step(1.0 / 30);
    const enginetest::Image& image = harness_.frame();

    // Reading the screen loaded its sheet: the frames the code sets later are there too.
    for (const char* name : {"bg_denglu_04.png", "ft_denglu_11.png"}) {
        EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name), nullptr) << name;
    }

    // The background, the title and the start button's normal picture.
    for (const char* name : {"bg_denglu_01.png", "ft_denglu_01.png", "bt_normal_kaishi.png"}) {
        SCOPED_TRACE(name);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        CCSprite* sprite = enginetest::spriteShowing(root, frame);
        ASSERT_NE(sprite, nullptr);
        // Screen points are pixels here.
        const CCPoint quarter = enginetest::quarterPointInWorld(sprite);
        const int x = static_cast<int>(quarter.x);
        const int y = image.height - 1 - static_cast<int>(quarter.y);
        const assetgen::Rgba c = assetgen::assetColor(name);
        enginetest::expectPixelNear(image, x, y, enginetest::Rgba{c.r, c.g, c.b, 255});
    }
    scene_->removeAllChildrenWithCleanup(true);
}

}  // namespace
