// The standard loaders on the test context: each handled property's effect, the order-
// dependent label properties, and a read screen drawn and touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "engine/base/CCArray.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/CCBReader/CCBReader.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/LoaderTable.h"
#include "tools/ccbi/Writer.h"
#include "tools/sprites/SpriteWriters.h"

namespace {

using namespace engine;
using ccbitest::node;
using ccbitest::prop;
using enginetest::Rgba;


// Builds scene files in memory, reads them with the real reader and loaders, and checks the
// resulting nodes. A test describes nodes and properties, the helpers write them to bytes and
// parse those bytes again, and the assertions look at getters, log lines or drawn pixels. Property
// order is kept from description to loader, which several tests depend on. Tests that need the
// loader library after the read, or a loader of their own, build the reader themselves instead of
// using the helper. Images and sheets go into a temporary bundle folder.
class LoadersGLTest : public enginetest::BundleSceneGLTest {
protected:
    void SetUp() override { setUpBundleScene(bundle_.path(), 100, 100); }

    // A solid 8 x 8 PNG in the bundle.
    void image(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        const std::string path = bundle_.path() + "/" + name;
        // Names may carry folders, such as "img/blue.png", which must exist before the file is
        // written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
        // A failed assertion leaves this helper but not the calling test, which then goes on
        // without the image.
        ASSERT_TRUE(enginetest::writePngPixels(path, 8, 8, 4, pixels));
    }

    // Takes a file description through the writer and back through a reader with a fresh default
    // library, so nothing a previous read registered or loaded in its reader carries over. The
    // parent size is the scene's 100 x 100. Callers go on using the root after the reader is
    // released, and must check it for null.
    CCNode* read(const ccbi::File& file, CCObject* owner = nullptr) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(ccbi::write(file, bytes, error)) << error;
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        CCData* data = new CCData(bytes.data(), bytes.size());
        CCNode* root = reader->readNodeGraphFromData(data, owner, CCSize(100, 100));
        data->release();
        reader->release();
        return root;
    }
    // Makes a single node the root of a file, for tests that need neither an owner nor file-level
    // settings.
    CCNode* readNode(ccbi::Node n) {
        ccbi::File f;
        f.root = std::move(n);
        return read(f);
    }
    // Advances the scene by one step of 1/30 second before handing out the picture, so nodes added
    // since the last call are drawn in it.
    const enginetest::Image& frame() {
        harness_.step(1.0 / 30);
        return harness_.frame();
    }

    // The test framework builds a new fixture for each test, so images written by one test are not
    // found by another.
    enginetest::TempDir bundle_;
};

TEST_F(LoadersGLTest, AReadScreenDrawsAndItsItemCallsTheOwnerOnce) {
    image("img/blue.png", 0, 0, 255);
    image("img/green.png", 0, 255, 0);
    // Covers the left half of the 100 x 100 screen, leaving the right half for the sprite and the
    // item.
    ccbi::Node layer = node("CCLayerColor", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{50, 100, 0}),
                                             prop("color", ccbi::kColor3, ccbi::Color3{255, 0, 0}),
                                             prop("opacity", ccbi::kByte, ccbi::ByteValue{255})});
    ccbi::Node sprite = node("CCSprite", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{75, 75, 0}),
                                          prop("displayFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/blue.png"}),
                                          prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 2, 0})});
    ccbi::Node item = node("CCMenuItemImage",
                           {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{75, 25, 0}),
                            prop("normalSpriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/green.png"}),
                            prop("scale", ccbi::kScaleLock, ccbi::FloatPairUnit{2, 2, 0}),
                            prop("block", ccbi::kBlock, ccbi::BlockValue{"onTap", ccbi::kTargetOwner})});
    ccbi::Node menu = node("CCMenu", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{0, 0, 0})}, {item});
    ccbi::File f;
    f.root = node("CCLayer", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{100, 100, 0})},
                  {layer, sprite, menu});
    scenefiletest::EventLog events;
    scenefiletest::RecordingOwner* owner = new scenefiletest::RecordingOwner(&events);
    // The owner answers for this selector name, which the item's block property asks for below.
    owner->menuSelectors = {"onTap"};
    CCNode* root = read(f, owner);
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    const enginetest::Image& image = frame();
    enginetest::expectPixelNear(image, 25, 50, Rgba{255, 0, 0, 255});
    // The image's rows count down from the top while positions count up, so a node at y 75 is
    // looked for in row 99 - 75 = 24.
    enginetest::expectPixelNear(image, 75, 99 - 75, Rgba{0, 0, 255, 255});
    enginetest::expectPixelNear(image, 75, 99 - 25, Rgba{0, 255, 0, 255});
    // The 8 x 8 images at scale 2 are 16 across: the sprite spans y 67 to 83 and the item 17 to
    // 33. Nothing covers y 50 between them, so the background shows.
    enginetest::expectPixelNear(image, 75, 50, Rgba{0, 0, 0, 255});

    int id = 1;
    // Touches count y from the top, so 75 here is GL 25, the middle of the menu item.
    float x = 75, y = 75;
    CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(owner->menuCalls, 1);
    // The tree goes before the owner does, so that no menu item is left pointing at a released
    // target.
    scene_->removeAllChildrenWithCleanup(true);
    owner->release();
}

TEST_F(LoadersGLTest, LayerLoadersApplyTheirPropertiesAndPassTheRestOn) {
    // One capture spans both reads; the check for no message has to come before the gradient is
    // read, as that read causes one on purpose.
    enginetest::LogCapture log;
    CCLayerColor* color = dynamic_cast<CCLayerColor*>(readNode(node(
        "CCLayerColor", {prop("color", ccbi::kColor3, ccbi::Color3{10, 20, 30}), prop("opacity", ccbi::kByte, ccbi::ByteValue{40}),
                         prop("blendFunc", ccbi::kBlendFunc, ccbi::UIntPair{1, 0x303}),
                         prop("isTouchEnabled", ccbi::kCheck, ccbi::BoolValue{true}),
                         prop("isMouseEnabled", ccbi::kCheck, ccbi::BoolValue{true}),
                         prop("isKeyboardEnabled", ccbi::kCheck, ccbi::BoolValue{true}),
                         prop("tag", ccbi::kInteger, ccbi::IntValue{4})})));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getColor().g, 20);
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(color->getBlendFunc().src, 1u);
    EXPECT_EQ(color->getBlendFunc().dst, 0x303u);
    EXPECT_TRUE(color->isTouchEnabled());
    // "tag" is not a layer property; it arrives by being handed on through the chain to the node
    // loader.
    EXPECT_EQ(color->getTag(), 4);
    // The mouse and keyboard properties have no getter check here; that they are recognised shows
    // in the absence of this message.
    EXPECT_FALSE(log.contains("Unexpected property"));

    CCLayerGradient* gradient = dynamic_cast<CCLayerGradient*>(readNode(node(
        "CCLayerGradient", {prop("startColor", ccbi::kColor3, ccbi::Color3{1, 2, 3}),
                            prop("endColor", ccbi::kColor3, ccbi::Color3{4, 5, 6}),
                            prop("startOpacity", ccbi::kByte, ccbi::ByteValue{7}),
                            prop("endOpacity", ccbi::kByte, ccbi::ByteValue{8}),
                            prop("vector", ccbi::kPoint, ccbi::FloatPair{0, -1}),
                            prop("color", ccbi::kColor3, ccbi::Color3{9, 9, 9})})));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor().b, 3);
    EXPECT_EQ(gradient->getEndColor().r, 4);
    EXPECT_EQ(gradient->getStartOpacity(), 7);
    EXPECT_EQ(gradient->getEndOpacity(), 8);
    // The vector is read back as stored in the file, with the sign of its y kept.
    EXPECT_FLOAT_EQ(gradient->getVector().y, -1);
    EXPECT_TRUE(log.contains("Unexpected property: 'color'!"));  // a gradient has no "color"
}

TEST_F(LoadersGLTest, SpriteAndMenuItemLoaders) {
    image("img/a.png", 255, 255, 255);
    enginetest::LogCapture log;
    CCSprite* sprite = dynamic_cast<CCSprite*>(readNode(node(
        "CCSprite", {prop("displayFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/a.png"}),
                     prop("displayFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/missing.png"}),
                     prop("flip", ccbi::kFlip, ccbi::BoolPair{true, false}),
                     prop("color", ccbi::kColor3, ccbi::Color3{1, 2, 3}), prop("opacity", ccbi::kByte, ccbi::ByteValue{99}),
                     prop("blendFunc", ccbi::kBlendFunc, ccbi::UIntPair{1, 1})})));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);  // the missing frame kept the earlier display
    // 8 is the width of the image in the first "displayFrame", so the size came from the frame
    // that was found.
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 8);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getColor().b, 3);
    EXPECT_EQ(sprite->getOpacity(), 99);
    EXPECT_EQ(sprite->getBlendFunc().dst, 1u);

    CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(readNode(node(
        "CCMenuItemImage", {prop("normalSpriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/a.png"}),
                            prop("isEnabled", ccbi::kCheck, ccbi::BoolValue{false})})));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    // The item's normal image is built from the sprite frame; without it the item would have
    // nothing to draw.
    EXPECT_NE(item->getNormalImageNode(), nullptr);
    EXPECT_FALSE(log.contains("Unexpected property"));
}

TEST_F(LoadersGLTest, LabelOutlineAndShadowDependOnTheirOrder) {
    // "outlineSize" 2 before "outlineColor" red: the stroke goes on with the earlier colour,
    // then again with red at size 2.
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(readNode(node(
        "CCLabelTTF", {prop("string", ccbi::kText, ccbi::StringValue{"Hi"}),
                       prop("fontName", ccbi::kFontTTF, ccbi::StringValue{"DejaVu Sans"}),
                       prop("fontSize", ccbi::kFloatScale, ccbi::FloatUnit{12, 0}),
                       prop("dimensions", ccbi::kSize, ccbi::FloatPairUnit{40, 20, 0}),
                       prop("horizontalAlignment", ccbi::kIntegerLabeled, ccbi::IntValue{2}),
                       prop("verticalAlignment", ccbi::kIntegerLabeled, ccbi::IntValue{1}),
                       prop("outlineSize", ccbi::kInteger, ccbi::IntValue{2}),
                       prop("outlineColor", ccbi::kColor3, ccbi::Color3{255, 0, 0}),
                       prop("color", ccbi::kColor3, ccbi::Color3{0, 0, 255}),
                       prop("shadowOpacity", ccbi::kFloatScale, ccbi::FloatUnit{0.5f, 0}),
                       prop("shadowBlur", ccbi::kFloatScale, ccbi::FloatUnit{3, 0}),
                       prop("shadowOffset", ccbi::kSize, ccbi::FloatPairUnit{2, -2, 0})})));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Hi");
    EXPECT_STREQ(label->getFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(label->getFontSize(), 12);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 40);
    EXPECT_EQ(label->getHorizontalAlignment(), 2);
    EXPECT_EQ(label->getVerticalAlignment(), 1);
    EXPECT_TRUE(label->isStrokeEnabled());
    EXPECT_EQ(label->getStrokeSize(), 2);
    EXPECT_EQ(label->getStrokeColor().r, 255);
    // The fill colour is set after the outline's and stays apart from it: the fill is blue while
    // the stroke is still red.
    EXPECT_EQ(label->getColor().b, 255);
    // Opacity 0.5 turns the shadow on; the truncating getter then reads 0, so blur and offset
    // are only stored.
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOpacity(), 0);
    EXPECT_FLOAT_EQ(label->getShadowBlur(), 3);
    EXPECT_FLOAT_EQ(label->getShadowOffset().width, 2);

    // Size 0 turns the stroke off; opacity 0 the shadow.
    label = dynamic_cast<CCLabelTTF*>(readNode(node(
        "CCLabelTTF", {prop("outlineSize", ccbi::kInteger, ccbi::IntValue{3}),
                       prop("outlineSize", ccbi::kInteger, ccbi::IntValue{0}),
                       prop("shadowOpacity", ccbi::kFloatScale, ccbi::FloatUnit{2, 0}),
                       prop("shadowOpacity", ccbi::kFloatScale, ccbi::FloatUnit{0, 0})})));
    ASSERT_NE(label, nullptr);
    // Both effects are first given a value above zero, 3 and 2, so that the zero that follows has
    // something to turn off.
    EXPECT_FALSE(label->isStrokeEnabled());
    EXPECT_FALSE(label->isShadowEnabled());
}

// Sizes from a file that the label cannot take never reach a conversion: a font size outside
// 1 to 1024 points is skipped with one line (the label keeps 12), an outline is clamped to 64,
// and a shadow opacity of any size reads back saturated.
TEST_F(LoadersGLTest, LabelSizesOutsideTheirRangeNeverReachAConversion) {
    // The table mixes values that are not finite, finite values far too large, values just below
    // the range and both ends of the range, 1 and 1024, which are still accepted.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float size;
        const char* line;  // null: taken
    } fontSizes[] = {
        {std::numeric_limits<float>::quiet_NaN(), "Property 'fontSize' is not a finite number: skipped"},
        {inf, "Property 'fontSize' is not a finite number: skipped"},
        {-inf, "Property 'fontSize' is not a finite number: skipped"},
        {3.4e38f, "Property 'fontSize' is 3.4e+38, outside 1 to 1024: skipped"},
        {2147483647.0f, "Property 'fontSize' is 2.14748e+09, outside 1 to 1024: skipped"},
        {-1, "Property 'fontSize' is -1, outside 1 to 1024: skipped"},
        {0, "Property 'fontSize' is 0, outside 1 to 1024: skipped"},
        {1, nullptr},
        {1024, nullptr},
    };
    for (const auto& row : fontSizes) {
        SCOPED_TRACE(row.size);
        // A new capture for each row, so the counts below start from zero.
        enginetest::LogCapture log;
        auto* label = dynamic_cast<CCLabelTTF*>(readNode(node(
            "CCLabelTTF", {prop("string", ccbi::kText, ccbi::StringValue{"Hi"}),
                           prop("fontSize", ccbi::kFloatScale, ccbi::FloatUnit{row.size, 0})})));
        ASSERT_NE(label, nullptr);
        // Counts lines that name the property at all, so a second message with other wording fails
        // the row as well.
        EXPECT_EQ(log.count("'fontSize'"), row.line != nullptr ? 1u : 0u);
        if (row.line != nullptr) {
            EXPECT_EQ(log.count(row.line), 1u);
        }
        // A skipped size leaves the label's own 12, which also keeps NaN out of this comparison.
        EXPECT_EQ(label->getFontSize(), row.line != nullptr ? 12 : row.size);
    }

    // The pairs sit on both sides of the limit: 65 is cut to 64, 64 and 3 pass, and negative sizes
    // give no stroke. The lowest int is written as a subtraction because 2147483648 does not fit
    // an int literal.
    const struct {
        int outline;
        int stroke;  // what getStrokeSize answers; 0 with the stroke off
    } outlines[] = {{2147483647, 64}, {65, 64}, {64, 64}, {3, 3}, {-2147483647 - 1, 0}, {-1, 0}};
    for (const auto& row : outlines) {
        SCOPED_TRACE(row.outline);
        auto* label = dynamic_cast<CCLabelTTF*>(readNode(node(
            "CCLabelTTF", {prop("string", ccbi::kText, ccbi::StringValue{"Hi"}),
                           prop("outlineSize", ccbi::kInteger, ccbi::IntValue{row.outline}),
                           prop("outlineColor", ccbi::kColor3, ccbi::Color3{255, 0, 0})})));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getStrokeSize(), row.stroke);
        // The colour comes after the size in the file, so this also shows that setting a colour
        // does not switch on a stroke whose size was negative.
        EXPECT_EQ(label->isStrokeEnabled(), row.stroke > 0);
    }

    // Converting a float beyond the int range is undefined in C++, so the large values must be
    // held at 2147483647 before the conversion; 2.5 is inside the range and is simply cut to 2.
    const struct {
        float opacity;
        int read;
    } opacities[] = {{3.4e38f, 2147483647}, {inf, 2147483647}, {2.5f, 2}};
    for (const auto& row : opacities) {
        SCOPED_TRACE(row.opacity);
        auto* label = dynamic_cast<CCLabelTTF*>(readNode(node(
            "CCLabelTTF", {prop("string", ccbi::kText, ccbi::StringValue{"Hi"}),
                           prop("shadowOpacity", ccbi::kFloatScale, ccbi::FloatUnit{row.opacity, 0}),
                           prop("shadowBlur", ccbi::kFloatScale, ccbi::FloatUnit{1, 0})})));
        ASSERT_NE(label, nullptr);
        // The blur follows the opacity in the file, so the value is read back after a second
        // shadow property has been applied.
        EXPECT_EQ(label->getShadowOpacity(), row.read);
    }
}

// The scene compiler's table of handled names against the real loaders: each listed (name,
// type) of a class with a loader here is handled (no message, no custom property); a name it
// does not list, with the same type, ends in the base handler.
TEST_F(LoadersGLTest, TheCompilersLoaderTableMatchesTheLoaders) {
    std::map<std::string, std::string> classOf;  // loader -> a class read through it
    for (const ccbi::LoaderClass& c : ccbi::loaderClasses()) {
        // Loader classes without a class name are passed over. If several classes share a loader,
        // the last one listed is the one tested.
        if (!c.cls.empty()) classOf[std::string(c.loader)] = std::string(c.cls);
    }
    // The rows of these two base loaders are tested through a derived class, whose own loader has
    // to hand the names down to them.
    classOf["CCMenuItemLoader"] = "CCMenuItemImage";
    classOf["CCControlLoader"] = "CCControlButton";
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    // The test's own reference keeps the library, and the loaders asked about afterwards, alive
    // through the reader releases and pool drains in the loop.
    library->retain();
    int checked = 0;
    std::set<std::string> checkedLoaders;
    for (const ccbi::LoaderRow& row : ccbi::loaderTable()) {
        const std::string cls = classOf[std::string(row.loader)];
        CCNodeLoader* loader = library->getCCNodeLoader(cls.c_str());
        if (loader == nullptr) continue;  // its node class is not in this build yet
        // The second name is the control: with the same type and the same class it must end up
        // unhandled, which shows that the check can tell the two cases apart.
        for (const std::string& name : {std::string(row.name), std::string("zzUnlisted")}) {
            const bool listed = name == row.name;
            ccbi::File f;
            // The value is whatever is built for the type's layout, since the test is about which
            // name and type are recognised, not about the effect. The node is read as a child of a
            // plain node.
            f.root = node("CCNode", {}, {node(cls, {prop(name, row.type, ccbi::makeValue(ccbi::propertyLayout(row.type)))})});
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(ccbi::write(f, bytes, error)) << error;
            // Captured anew for each name, so a message from the previous read cannot count
            // against this one.
            enginetest::LogCapture log;
            CCBReader* reader = new CCBReader(library);
            CCData* data = new CCData(bytes.data(), bytes.size());
            ASSERT_NE(reader->readNodeGraphFromData(data, nullptr, CCSize(100, 100)), nullptr);
            data->release();
            reader->release();
            const std::string label = cls + " " + name + " type " + std::to_string(row.type);
            // Custom properties are kept by the loader, not by the node, so they are looked up
            // there once the read is over.
            const bool custom = loader->getCustomProperties()->objectForKey(name) != nullptr;
            const bool unexpected = log.contains("Unexpected property: '" + name + "'!");
            if (listed) {
                EXPECT_FALSE(unexpected) << label;
                EXPECT_FALSE(custom) << label;
            } else if (ccbi::isCustomType(row.type)) {
                // An unhandled name has two possible ends, chosen by its type: custom types are
                // stored silently under the name, other types are logged as unexpected.
                EXPECT_TRUE(custom) << label;
                EXPECT_FALSE(unexpected) << label;
            } else {
                EXPECT_TRUE(unexpected) << label;
            }
            // Nothing from this read is needed any more; draining here keeps the nodes of earlier
            // rows from piling up over the whole table.
            enginetest::drainPool();
        }
        ++checked;
        checkedLoaders.insert(std::string(row.loader));
    }
    EXPECT_GT(checked, 0);
    // Every loader's rows are checked, the extension controls' included.
    for (const char* name : {"CCNodeLoader", "CCLayerLoader", "CCLayerColorLoader", "CCLayerGradientLoader",
                             "CCSpriteLoader", "CCLabelBMFontLoader", "CCLabelTTFLoader", "CCMenuItemLoader",
                             "CCMenuItemImageLoader", "CCParticleSystemQuadLoader", "CCBFileLoader",
                             "CCControlLoader", "CCControlButtonLoader", "CCScrollViewLoader",
                             "CCScale9SpriteLoader"}) {
        // Rows whose loader is missing from the library are skipped above without a failure. This
        // list turns such a skip into one for the loaders named here.
        EXPECT_EQ(checkedLoaders.count(name), 1u) << name;
    }
    library->release();
}

// Every name the particle loader handles, each with its own values, so a swapped setter
// (value for variance, start for end) shows.
TEST_F(LoadersGLTest, ParticleLoaderAppliesEveryHandledName) {
    // The file must exist before the read, as the "texture" property is resolved while the node is
    // being built.
    image("fx/spark.png", 255, 255, 255);
    using Getter = float (CCParticleSystem::*)();
    // Pairs each file name with the two getters that must return its value and its variance, so
    // one table drives both the writing and the checking.
    const struct {
        const char* name;
        Getter value;
        Getter variance;
    } floatVars[] = {
        {"life", &CCParticleSystem::getLife, &CCParticleSystem::getLifeVar},
        {"startSize", &CCParticleSystem::getStartSize, &CCParticleSystem::getStartSizeVar},
        {"endSize", &CCParticleSystem::getEndSize, &CCParticleSystem::getEndSizeVar},
        {"startSpin", &CCParticleSystem::getStartSpin, &CCParticleSystem::getStartSpinVar},
        {"endSpin", &CCParticleSystem::getEndSpin, &CCParticleSystem::getEndSpinVar},
        {"angle", &CCParticleSystem::getAngle, &CCParticleSystem::getAngleVar},
        {"speed", &CCParticleSystem::getSpeed, &CCParticleSystem::getSpeedVar},
        {"tangentialAccel", &CCParticleSystem::getTangentialAccel, &CCParticleSystem::getTangentialAccelVar},
        {"radialAccel", &CCParticleSystem::getRadialAccel, &CCParticleSystem::getRadialAccelVar},
        {"startRadius", &CCParticleSystem::getStartRadius, &CCParticleSystem::getStartRadiusVar},
        {"endRadius", &CCParticleSystem::getEndRadius, &CCParticleSystem::getEndRadiusVar},
        {"rotatePerSecond", &CCParticleSystem::getRotatePerSecond, &CCParticleSystem::getRotatePerSecondVar},
    };
    // The colour lists hold four channels followed by their four variances: in the start colour
    // 0.4 is the alpha and 0.02 the variance of green.
    std::vector<ccbi::Property> props = {
        prop("emitterMode", ccbi::kIntegerLabeled, ccbi::IntValue{1}),
        prop("posVar", ccbi::kPoint, ccbi::FloatPair{3, 4}),
        prop("gravity", ccbi::kPoint, ccbi::FloatPair{-5, 6}),
        prop("emissionRate", ccbi::kFloat, ccbi::FloatValue{12.5f}),
        prop("duration", ccbi::kFloat, ccbi::FloatValue{2.25f}),
        prop("rotation", ccbi::kFloat, ccbi::FloatValue{45}),
        prop("totalParticles", ccbi::kInteger, ccbi::IntValue{300}),
        prop("startColor", ccbi::kColor4FVar, ccbi::Color4FVar{{0.1f, 0.2f, 0.3f, 0.4f, 0.01f, 0.02f, 0.03f, 0.04f}}),
        prop("endColor", ccbi::kColor4FVar, ccbi::Color4FVar{{0.5f, 0.6f, 0.7f, 0.8f, 0.05f, 0.06f, 0.07f, 0.08f}}),
        prop("blendFunc", ccbi::kBlendFunc, ccbi::UIntPair{GL_SRC_ALPHA, GL_ONE}),
        prop("texture", ccbi::kTexture, ccbi::StringValue{"fx/spark.png"}),
    };
    // Each row gets a pair of its own: "life" 10 and 11, "startSize" 20 and 21, up to
    // "rotatePerSecond" with 120 and 121. As no number occurs twice, a value that lands in the
    // wrong field is noticed.
    float base = 10;
    for (const auto& f : floatVars) {
        props.push_back(prop(f.name, ccbi::kFloatVar, ccbi::FloatPair{base, base + 1}));
        base += 10;
    }
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    // Held beyond the reader's release because the loader's custom properties are examined at the
    // end of the test.
    library->retain();
    enginetest::LogCapture log;
    ccbi::File f;
    f.root = node("CCParticleSystemQuad", props);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ccbi::write(f, bytes, error)) << error;
    CCBReader* reader = new CCBReader(library);
    CCData* data = new CCData(bytes.data(), bytes.size());
    CCParticleSystemQuad* system =
        dynamic_cast<CCParticleSystemQuad*>(reader->readNodeGraphFromData(data, nullptr, CCSize(100, 100)));
    data->release();
    reader->release();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(log.contains("Unexpected property"));

    EXPECT_EQ(system->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_FLOAT_EQ(system->getPosVar().x, 3);
    EXPECT_FLOAT_EQ(system->getPosVar().y, 4);
    // Gravity is read back although the emitter is in radius mode, so the loader stores it
    // whichever mode is set.
    EXPECT_FLOAT_EQ(system->getGravity().x, -5);
    EXPECT_FLOAT_EQ(system->getGravity().y, 6);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 12.5f);
    EXPECT_EQ(system->getTotalParticles(), 300u);
    EXPECT_EQ(system->getAllocatedParticles(), 300u);  // the quad system grew its pool
    // Starts again at 10 and steps through the table in the same order, which rebuilds the numbers
    // that were written.
    base = 10;
    for (const auto& fv : floatVars) {
        EXPECT_FLOAT_EQ((system->*fv.value)(), base) << fv.name;
        EXPECT_FLOAT_EQ((system->*fv.variance)(), base + 1) << fv.name;
        base += 10;
    }
    const ccColor4F startColor = system->getStartColor(), startVar = system->getStartColorVar();
    const ccColor4F endColor = system->getEndColor(), endVar = system->getEndColorVar();
    EXPECT_FLOAT_EQ(startColor.r, 0.1f);
    EXPECT_FLOAT_EQ(startColor.a, 0.4f);
    EXPECT_FLOAT_EQ(startVar.g, 0.02f);
    EXPECT_FLOAT_EQ(startVar.a, 0.04f);
    EXPECT_FLOAT_EQ(endColor.b, 0.7f);
    EXPECT_FLOAT_EQ(endColor.a, 0.8f);
    EXPECT_FLOAT_EQ(endVar.r, 0.05f);
    EXPECT_FLOAT_EQ(endVar.a, 0.08f);
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(system->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
    ASSERT_NE(system->getTexture(), nullptr);
    // 8 is the width of the spark image, so the texture is the one from the bundle.
    EXPECT_FLOAT_EQ(system->getTexture()->getContentSize().width, 8);

    // A Float "duration" is the emitter's; a Float "rotation" is no property of it and becomes
    // a custom property, leaving the node unrotated.
    EXPECT_FLOAT_EQ(system->getDuration(), 2.25f);
    EXPECT_FLOAT_EQ(system->getRotation(), 0);
    CCBValue* rotation = dynamic_cast<CCBValue*>(
        library->getCCNodeLoader("CCParticleSystemQuad")->getCustomProperties()->objectForKey("rotation"));
    ASSERT_NE(rotation, nullptr);
    EXPECT_FLOAT_EQ(rotation->getFloatValue(), 45);
    // Exactly one entry: any other property of the list that fell through to the custom ones would
    // raise the count.
    EXPECT_EQ(library->getCCNodeLoader("CCParticleSystemQuad")->getCustomProperties()->count(), 1u);
    library->release();
}

TEST_F(LoadersGLTest, ParticleLoaderRefusesANegativeCountAndKeepsTheTextureForAMissingOne) {
    image("fx/spark.png", 255, 255, 255);
    enginetest::LogCapture log;
    CCParticleSystemQuad* system = dynamic_cast<CCParticleSystemQuad*>(readNode(node(
        "CCParticleSystemQuad", {prop("totalParticles", ccbi::kInteger, ccbi::IntValue{-1}),
                                 prop("texture", ccbi::kTexture, ccbi::StringValue{"fx/spark.png"}),
                                 prop("texture", ccbi::kTexture, ccbi::StringValue{"fx/missing.png"})})));
    ASSERT_NE(system, nullptr);
    // The refused count leaves the system at the 150 particles it already had.
    EXPECT_EQ(system->getTotalParticles(), 150u);
    // A count of -1 is turned down with the message for too many particles, not with one about its
    // sign.
    EXPECT_TRUE(log.contains("more than 16384 particles"));
    // The second "texture" names a file that is not in the bundle; the spark loaded just before it
    // stays in place.
    EXPECT_NE(system->getTexture(), nullptr);
}

// Values from a file may be anything a float holds: a system built from NaN and infinite
// values runs and draws without a fault.
TEST_F(LoadersGLTest, ParticleSystemFromExtremeFileValuesRunsAndDraws) {
    // NaN fails every ordered comparison, so a limit written as a plain less-than test lets it
    // through; infinity does compare, but turns into NaN in sums such as inf - inf. Both are
    // therefore tried.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<ccbi::Property> props = {
        prop("position", ccbi::kPosition, ccbi::FloatPairUnit{50, 50, 0}),
        prop("emitterMode", ccbi::kIntegerLabeled, ccbi::IntValue{7}),
        prop("emissionRate", ccbi::kFloat, ccbi::FloatValue{inf}),
        prop("duration", ccbi::kFloat, ccbi::FloatValue{nan}),
        prop("totalParticles", ccbi::kInteger, ccbi::IntValue{64}),
        prop("gravity", ccbi::kPoint, ccbi::FloatPair{inf, -inf}),
        prop("startColor", ccbi::kColor4FVar, ccbi::Color4FVar{{nan, inf, -inf, 1, inf, nan, 0, 0}}),
        prop("endColor", ccbi::kColor4FVar, ccbi::Color4FVar{{-inf, 2, 0, nan, 0, 0, 0, inf}}),
    };
    for (const char* name : {"life", "startSize", "endSize", "startSpin", "endSpin", "angle", "speed",
                             "tangentialAccel", "radialAccel", "startRadius", "endRadius", "rotatePerSecond"}) {
        // This gives "life" an infinite value as well; the finite "life" appended after the loop
        // is applied later and replaces it.
        props.push_back(prop(name, ccbi::kFloatVar, ccbi::FloatPair{inf, nan}));
    }
    // A finite life keeps the particles alive, so the extreme sizes, colours and motions reach
    // the quads.
    props.push_back(prop("life", ccbi::kFloatVar, ccbi::FloatPair{1, 0}));
    for (const int mode : {0, 7}) {
        // Index 1 is the "emitterMode" entry of the list above, so that entry has to stay second.
        // The other properties are the same in both rounds.
        props[1] = prop("emitterMode", ccbi::kIntegerLabeled, ccbi::IntValue{mode});
        CCParticleSystem* system = dynamic_cast<CCParticleSystem*>(readNode(node("CCParticleSystemQuad", props)));
        ASSERT_NE(system, nullptr);
        scene_->addChild(system);
        // Five steps of 1/30 second come to about 0.17 second, well within the life of 1, so
        // particles emitted on the way are still alive when they are counted.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_GT(system->getParticleCount(), 0u) << mode;
        // Clears the scene so that the next round draws its system alone.
        scene_->removeAllChildrenWithCleanup(true);
    }
}

// A sheet a read has loaded is not read again anywhere in that read, sub-files included; a
// new read loads it again.  Between the two sprites a node makes the frame cache forget the
// sheet, so only a second load could give the later sprites their frame.
TEST_F(LoadersGLTest, ASheetLoadsOncePerReaderTree) {
    // Writes a real sheet, "ui/s.plist" with its texture "s.png", because the test depends on the
    // reader actually going to the file.
    spritewriters::SheetOptions options;
    options.textureFileName = "s.png";
    std::filesystem::create_directories(bundle_.path() + "/ui");
    ASSERT_TRUE(spritewriters::writeSheet(bundle_.path() + "/ui", "s", spritewriters::standardSheet(), options));

    // A loader whose property has a side effect: handling "forgetSheet" removes the sheet's frames
    // from the shared cache. As the reader works through the nodes in file order, this happens
    // between the two sprites and not before or after the read.
    class ForgetLoader : public CCNodeLoaderFor<ForgetLoader, CCNode, CCNodeLoader> {
    protected:
        void onHandlePropTypeCheck(CCNode* node, CCNode* parent, const char* name, bool value,
                                   CCBReader* reader) override {
            if (std::string(name) == "forgetSheet") {
                CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("ui/s.plist");
            } else {
                // Other checks still go to the base loader, so the node otherwise behaves like a
                // plain one.
                CCNodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
            }
        }
    };
    auto sprite = [](int tag) {
        return node("CCSprite", {prop("tag", ccbi::kInteger, ccbi::IntValue{tag}),
                                 prop("displayFrame", ccbi::kSpriteFrame, ccbi::StringPair{"ui/s.plist", "plain.png"})});
    };
    // Uses a non-fatal check because a lambda that returns a value cannot hold a fatal one.
    auto bytes = [](const ccbi::File& f) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_TRUE(ccbi::write(f, out, error)) << error;
        return out;
    };
    ccbi::File sub;
    sub.root = sprite(3);
    const std::vector<uint8_t> subBytes = bytes(sub);
    // The string is just a container for bytes here; it is built from a range, so zero bytes in
    // the data do not end it early.
    enginetest::writeFile(bundle_.path() + "/sub.ccbi", std::string(subBytes.begin(), subBytes.end()));

    ccbi::File outer;
    // The order of the children is the test: index 0 loads the sheet, 1 drops it from the cache, 2
    // asks for it again, and 3 asks from inside a sub-file.
    outer.root = node("CCNode", {},
                      {sprite(1), node("Forget", {prop("forgetSheet", ccbi::kCheck, ccbi::BoolValue{true})}), sprite(2),
                       node("CCBFile", {prop("ccbFile", ccbi::kCCBFile, ccbi::StringValue{"sub.ccbi"})})});
    auto readWithForget = [&](const ccbi::File& f) {
        CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        // Registered in a new library for each call, as the default library has no loader for this
        // class name.
        library->registerCCNodeLoader("Forget", ForgetLoader::loader());
        // A new reader starts without any record of loaded sheets; that record, unlike the frame
        // cache, is what must not outlast a read.
        CCBReader* reader = new CCBReader(library);
        const std::vector<uint8_t> b = bytes(f);
        CCData* data = new CCData(b.data(), b.size());
        CCNode* root = reader->readNodeGraphFromData(data, nullptr, CCSize(100, 100));
        data->release();
        reader->release();
        return root;
    };
    CCNode* root = readWithForget(outer);
    ASSERT_NE(root, nullptr);
    // Four children means the sub-file was found and took up its place; the index checks below
    // rely on it.
    ASSERT_EQ(root->getChildrenCount(), 4u);
    // A sprite without a frame keeps its empty display (0 × 0); "plain.png" is 32 × 32.
    auto widthOf = [root](int index) {
        return static_cast<CCNode*>(root->getChildren()->objectAtIndex(index))->getContentSize().width;
    };
    EXPECT_FLOAT_EQ(widthOf(0), 32);  // the first use loads the sheet
    EXPECT_FLOAT_EQ(widthOf(2), 0);   // the same read does not load it again ...
    EXPECT_FLOAT_EQ(widthOf(3), 0);   // ... nor does its sub-file's reader
    // The sub-file's root really is a sprite, so its zero width comes from the missing frame and
    // not from a plain node standing in its place.
    EXPECT_NE(dynamic_cast<CCSprite*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(3))), nullptr);

    // A new read loads the sheet again.
    CCSprite* again = dynamic_cast<CCSprite*>(readWithForget(sub));
    ASSERT_NE(again, nullptr);
    // The cache was still without the sheet after the first read, so a width of 32 can only come
    // from loading the file again.
    EXPECT_FLOAT_EQ(again->getContentSize().width, 32);
}

}  // namespace
