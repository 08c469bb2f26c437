// The extension controls' loaders on the test context: every handled name of the button,
// scroll-view and nine-slice loaders with its setter's effect, the names they accept and
// ignore, the values they skip, the control callback bound through the owner, and one read
// screen drawn and touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCControlLoaders.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLPixels.h"
#include "tests/support/BundleSceneGLTest.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/controls/ControlsTestSupport.h"
#include "tests/support/writers/ImageWriters.h"
#include "tests/tools/ccbi/Fixtures.h"
#include "tools/ccbi/Writer.h"

namespace {

using namespace engine;
using namespace engine::extension;
using ccbitest::node;
using ccbitest::prop;
using enginetest::Rgba;


// An owner that binds "onPress" to its handler and counts the calls.
class Owner : public CCObject, public CCBSelectorResolver {
public:
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char*) override { return nullptr; }
    // Accepts the name only when the owner itself is the target. The std::string makes this a
    // comparison of text; == on two char pointers would compare addresses.
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject* target, const char* name) override {
        if (target == this && std::string(name) == "onPress") return cccontrol_selector(Owner::onPress);
        return nullptr;
    }
    // `event` is the bit that fired, so the list shows which events arrived and in what order.
    void onPress(CCObject*, int event) { events.push_back(event); }
    std::vector<int> events;
};

// Builds a scene file in memory, compiles it and reads it back through the default loaders. Images
// and sub-files named by the file must be put into the temporary bundle with image() and
// writeFile() before read() or readNode() runs. library_ then holds the loaders of the latest
// read, which customProperties() looks into.
class ControlLoadersTest : public enginetest::BundleSceneGLTest {
protected:
    // The side of the square scene, and also the parent size given to the reader. Touch and pixel
    // checks use it to turn heights from the bottom into rows from the top.
    static constexpr int kSize = 200;
    void SetUp() override { setUpBundleScene(bundle_.path(), kSize, kSize); }
    // A solid w x h PNG in the bundle.
    void image(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        const std::string path = bundle_.path() + "/" + name;
        // Names such as img/up.png carry a folder that the bundle does not have at first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
        // In a helper, a failed ASSERT returns from the helper only, and the test that called it
        // goes on.
        ASSERT_TRUE(enginetest::writePngPixels(path, w, h, 4, pixels));
    }
    // Compiles `file` into the bundle as `name`.
    void writeFile(const std::string& name, const ccbi::File& file) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ccbi::write(file, bytes, error)) << error;
        // The bytes go into the string by range, so zero bytes in the compiled file are kept.
        ASSERT_TRUE(enginetest::writeFile(bundle_.path() + "/" + name,
                                          std::string(bytes.begin(), bytes.end())));
    }
    CCNode* read(const ccbi::File& file, CCObject* owner = nullptr) {
        std::vector<uint8_t> bytes;
        std::string error;
        // EXPECT, because gtest allows ASSERT only in functions that return void. Callers
        // therefore check the root for null themselves.
        EXPECT_TRUE(ccbi::write(file, bytes, error)) << error;
        // Each read replaces library_, so customProperties() speaks only of the latest one; ask it
        // before reading again.
        library_ = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        CCBReader* reader = new CCBReader(library_);
        CCData* data = new CCData(bytes.data(), bytes.size());
        CCNode* root = reader->readNodeGraphFromData(data, owner, CCSize(kSize, kSize));
        data->release();
        reader->release();
        return root;
    }
    CCNode* readNode(ccbi::Node n) {
        ccbi::File f;
        f.root = std::move(n);
        return read(f);
    }
    // The properties are kept by the loader of the class, not by the node, so they are looked up
    // by class name after the read.
    CCDictionary* customProperties(const char* cls) { return library_->getCCNodeLoader(cls)->getCustomProperties(); }
    // Steps the harness by one frame of 1/30 s first, so the image shows what was added since the
    // last call.
    const enginetest::Image& frame() {
        harness_.step(1.0 / 30);
        return harness_.frame();
    }

    enginetest::TempDir bundle_;
    CCNodeLoaderLibrary* library_ = nullptr;
};

TEST_F(ControlLoadersTest, TheButtonLoaderAppliesEveryHandledName) {
    // Two pictures for two states, while img/missing.png is left unwritten on purpose so that
    // state 3 names a frame that cannot be loaded.
    image("img/up.png", 30, 30, 0, 0, 255);
    image("img/down.png", 30, 30, 0, 255, 0);
    enginetest::LogCapture log;
    // The suffixes |1, |2 and |3 stand for normal, highlighted and disabled. A suffix is an index
    // and not the state value itself: the disabled state has the value 4, and |3 must reach it.
    auto* button = dynamic_cast<CCControlButton*>(readNode(node(
        "CCControlButton",
        {prop("title|1", ccbi::kString, ccbi::StringValue{"normal"}),
         prop("title|2", ccbi::kString, ccbi::StringValue{"pressed"}),
         prop("title|3", ccbi::kString, ccbi::StringValue{"off"}),
         prop("titleTTF|1", ccbi::kFontTTF, ccbi::StringValue{"Helvetica"}),
         prop("titleTTF|3", ccbi::kFontTTF, ccbi::StringValue{"Courier"}),
         prop("titleTTFSize|1", ccbi::kFloatScale, ccbi::FloatUnit{20, 0}),
         prop("titleTTFSize|3", ccbi::kFloatScale, ccbi::FloatUnit{9, 0}),
         prop("titleColor|1", ccbi::kColor3, ccbi::Color3{10, 20, 30}),
         prop("titleColor|2", ccbi::kColor3, ccbi::Color3{40, 50, 60}),
         prop("titleColor|3", ccbi::kColor3, ccbi::Color3{70, 80, 90}),
         prop("labelAnchorPoint", ccbi::kPoint, ccbi::FloatPair{0.25f, 0.75f}),
         prop("backgroundSpriteFrame|1", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/up.png"}),
         prop("backgroundSpriteFrame|2", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/down.png"}),
         prop("backgroundSpriteFrame|3", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/missing.png"}),
         prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{120, 40, 0}),
         prop("zoomOnTouchDown", ccbi::kCheck, ccbi::BoolValue{false}),
         prop("selected", ccbi::kCheck, ccbi::BoolValue{true}),
         prop("enabled", ccbi::kCheck, ccbi::BoolValue{false}),
         prop("note", ccbi::kString, ccbi::StringValue{"kept"})})));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->getTitleForState(CCControlStateNormal)->getCString(), "normal");
    EXPECT_STREQ(button->getTitleForState(CCControlStateHighlighted)->getCString(), "pressed");
    EXPECT_STREQ(button->getTitleForState(CCControlStateDisabled)->getCString(), "off") << "|3 is state 4";
    EXPECT_STREQ(button->getTitleTTFForState(CCControlStateNormal), "Helvetica");
    EXPECT_STREQ(button->getTitleTTFForState(CCControlStateDisabled), "Courier");
    EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateNormal), 20);
    EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateDisabled), 9);
    // Only red is read for each state; the nine components in the file all differ, so a color that
    // went to the wrong state shows.
    EXPECT_EQ(button->getTitleColorForState(CCControlStateNormal).r, 10);
    EXPECT_EQ(button->getTitleColorForState(CCControlStateHighlighted).r, 40);
    EXPECT_EQ(button->getTitleColorForState(CCControlStateDisabled).r, 70);
    EXPECT_TRUE(button->getLabelAnchorPoint().equals(CCPoint(0.25f, 0.75f)));
    EXPECT_TRUE(button->getPreferredSize().equals(CCSize(120, 40)));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    // The button is both selected and disabled here: the two flags are set apart and neither
    // clears the other, even though `enabled` comes after `selected`.
    EXPECT_TRUE(button->isSelected());
    EXPECT_FALSE(button->isEnabled());
    // Normal and highlighted got their pictures; the missing one left state 4 falling back.
    CCScale9Sprite* up = button->getBackgroundSpriteForState(CCControlStateNormal);
    CCScale9Sprite* down = button->getBackgroundSpriteForState(CCControlStateHighlighted);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_NE(up, down);
    // A sprite without a picture has no batch node, so this tells a loaded background from an
    // empty one.
    EXPECT_NE(up->getBatchNode(), nullptr);
    // Same object as the normal one, since a state without its own sprite is answered with the
    // normal state's.
    EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateDisabled), up);
    // A String name the loader does not list becomes a custom property.
    EXPECT_NE(customProperties("CCControlButton")->objectForKey("note"), nullptr);
    EXPECT_FALSE(log.contains("Unexpected property"));
}

// A state suffix is a bar and one digit 1-3 ending the name; any other name is one the button
// does not know and goes on to its base: a String becomes a custom property, a SpriteFrame is
// unexpected.  A name that ends at the bar is read no further than its end (the long name lives
// on the heap, where a byte past it would be caught).
TEST_F(ControlLoadersTest, OnlyABarAndOneDigitOneToThreeAddressAState) {
    image("img/up.png", 30, 30, 0, 0, 255);
    struct Row {
        const char* name;
        bool frame;  // a SpriteFrame property, else a String
        int state;   // the state addressed, 0 for none
    };
    // The refused names cover several ways to break the rule: no digit, a digit below or above 1
    // to 3, and two digits. The two good rows show that the same checks do notice an accepted
    // state.
    const Row rows[] = {
        {"title|", false, 0},  {"backgroundSpriteFrame|", true, 0}, {"title|0", false, 0},
        {"title|4", false, 0}, {"title|12", false, 0},               {"title|1", false, CCControlStateNormal},
        {"backgroundSpriteFrame|2", true, CCControlStateHighlighted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::LogCapture log;
        auto* button = dynamic_cast<CCControlButton*>(readNode(node(
            "CCControlButton", {row.frame ? prop(row.name, ccbi::kSpriteFrame, ccbi::StringPair{"", "img/up.png"})
                                          : prop(row.name, ccbi::kString, ccbi::StringValue{"go"})})));
        ASSERT_NE(button, nullptr);
        CCObject* custom = customProperties("CCControlButton")->objectForKey(row.name);
        const bool unexpected = log.contains(std::string("Unexpected property: '") + row.name + "'");
        if (row.frame) {
            // A non-null sprite does not yet mean that a picture arrived, as an empty sprite or a
            // fallback could be returned. The batch node decides.
            CCScale9Sprite* highlighted = button->getBackgroundSpriteForState(CCControlStateHighlighted);
            EXPECT_EQ(highlighted != nullptr && highlighted->getBatchNode() != nullptr, row.state != 0);
            EXPECT_EQ(unexpected, row.state == 0);
            EXPECT_EQ(custom, nullptr);
        } else {
            // Of the String rows only title|1 has a state, the normal one, so reading the normal
            // title is enough for them all.
            EXPECT_STREQ(button->getTitleForState(CCControlStateNormal)->getCString(), row.state != 0 ? "go" : "");
            EXPECT_EQ(custom != nullptr, row.state == 0) << "an unknown String name is a custom property";
            EXPECT_FALSE(unexpected);
        }
    }
}

TEST_F(ControlLoadersTest, TheScrollViewLoaderAppliesEveryHandledName) {
    ccbi::File list;
    list.root = node("CCLayerColor", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{300, 80, 0}),
                                      prop("color", ccbi::kColor3, ccbi::Color3{255, 0, 0}),
                                      prop("opacity", ccbi::kByte, ccbi::ByteValue{255})});
    // The container property names this file, so it has to be in the bundle before the scroll view
    // is read.
    writeFile("list.ccbi", list);
    enginetest::LogCapture log;
    // The view is 100 wide and its container 300, so the two widths cannot be confused in the
    // checks below.
    auto* view = dynamic_cast<CCScrollView*>(readNode(node(
        "CCScrollView", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{100, 80, 0}),
                         prop("container", ccbi::kCCBFile, ccbi::StringValue{"list.ccbi"}),
                         prop("clipsToBounds", ccbi::kCheck, ccbi::BoolValue{false}),
                         prop("bounces", ccbi::kCheck, ccbi::BoolValue{false}),
                         prop("scale", ccbi::kFloat, ccbi::FloatValue{1.5f}),
                         prop("direction", ccbi::kIntegerLabeled, ccbi::IntValue{0}),
                         prop("speed", ccbi::kFloat, ccbi::FloatValue{3})})));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getViewSize().equals(CCSize(100, 80)));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_NE(dynamic_cast<CCLayerColor*>(view->getContainer()), nullptr) << "the sub-file's root";
    EXPECT_TRUE(view->getContentSize().equals(CCSize(300, 80))) << "the container's size";
    // updateInset ran: the limits are the offset range widened by a fifth of the view.
    EXPECT_FLOAT_EQ(view->getMinInset().x, -200 - 20);
    // The offset can go from 100 - 300 = -200 to 0, and a fifth of the 100-wide view is 20, so the
    // limits are -220 and 20. They depend on both the view size and the container, so they come
    // out right only if they are worked out after both are set.
    EXPECT_FLOAT_EQ(view->getMaxInset().x, 0 + 20);
    // The plain view below, which does not set this flag, reads true, so false here comes from the
    // file.
    EXPECT_FALSE(view->isClippingToBounds());
    EXPECT_FALSE(view->isBounceable());
    EXPECT_FLOAT_EQ(view->getScale(), 1.5f);
    // 0 differs from the default direction 2, so the value was applied.
    EXPECT_EQ(view->getDirection(), 0);
    EXPECT_NE(customProperties("CCScrollView")->objectForKey("speed"), nullptr);
    EXPECT_FALSE(log.contains("Unexpected property"));

    // Without a container file the view keeps its own; the view size still sets the node's.
    auto* plain = dynamic_cast<CCScrollView*>(readNode(
        node("CCScrollView", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{60, 40, 0}),
                              prop("direction", ccbi::kIntegerLabeled, ccbi::IntValue{1})})));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getViewSize().equals(CCSize(60, 40)));
    EXPECT_EQ(plain->getDirection(), 1);
    // Not set in this file, so the default of clipping stays.
    EXPECT_TRUE(plain->isClippingToBounds());
}

TEST_F(ControlLoadersTest, TheNineSliceLoaderAppliesItsNamesAndIgnoresSizeAndBlend) {
    image("img/frame.png", 30, 30, 255, 255, 255);
    enginetest::LogCapture log;
    // contentSize comes before preferedSize here and after it in the second file, so neither order
    // lets 11 x 12 through. The blend pair is likewise accepted without a warning.
    auto* sprite = dynamic_cast<CCScale9Sprite*>(readNode(node(
        "CCScale9Sprite", {prop("spriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/frame.png"}),
                           prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{11, 12, 0}),
                           prop("blendFunc", ccbi::kBlendFunc, ccbi::UIntPair{0, 0}),
                           prop("color", ccbi::kColor3, ccbi::Color3{200, 100, 50}),
                           prop("opacity", ccbi::kByte, ccbi::ByteValue{128}),
                           prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{90, 60, 0}),
                           prop("insetLeft", ccbi::kFloat, ccbi::FloatValue{5}),
                           prop("insetTop", ccbi::kFloat, ccbi::FloatValue{6}),
                           prop("insetRight", ccbi::kFloat, ccbi::FloatValue{7}),
                           prop("insetBottom", ccbi::kFloat, ccbi::FloatValue{8}),
                           prop("weight", ccbi::kFloat, ccbi::FloatValue{2})})));
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->getBatchNode(), nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(90, 60))) << "the preferred size, not contentSize";
    // (Each inset rebuilds the pieces, which keeps the content size.)
    EXPECT_EQ(sprite->getColor().g, 100);
    EXPECT_EQ(sprite->getOpacity(), 128);
    // Four different numbers, so a loader that mixed up two sides would fail one of these checks.
    EXPECT_EQ(sprite->getInsetLeft(), 5);
    EXPECT_EQ(sprite->getInsetTop(), 6);
    EXPECT_EQ(sprite->getInsetRight(), 7);
    EXPECT_EQ(sprite->getInsetBottom(), 8);
    EXPECT_NE(customProperties("CCScale9Sprite")->objectForKey("weight"), nullptr) << "another Float name";
    // A handled name must not be stored a second time as a custom property.
    EXPECT_EQ(customProperties("CCScale9Sprite")->objectForKey("insetLeft"), nullptr);
    EXPECT_FALSE(log.contains("Unexpected property")) << "contentSize and blendFunc are accepted";

    // A content size after the preferred size still changes nothing.
    auto* late = dynamic_cast<CCScale9Sprite*>(readNode(
        node("CCScale9Sprite", {prop("spriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/frame.png"}),
                                prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{40, 30, 0}),
                                prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{11, 12, 0})})));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->getContentSize().equals(CCSize(40, 30)));

    // A missing frame leaves the sprite empty; what follows it is lost on an empty sprite.
    auto* empty = dynamic_cast<CCScale9Sprite*>(readNode(
        node("CCScale9Sprite", {prop("spriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/none.png"})})));
    // The node itself is still made: a frame that cannot be loaded leaves an empty sprite and does
    // not stop the read.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBatchNode(), nullptr);
}

TEST_F(ControlLoadersTest, NonFiniteValuesAndAnUnknownDirectionAreSkippedWithALine) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // `line` is the message expected for the one bad value in `n`; `name` only labels a failure.
    struct Row {
        const char* name;
        ccbi::Node n;
        const char* line;
    };
    // A size or point is refused as a whole when either half is not finite, so rows put the bad
    // half first or second: (nan, 4), (inf, 1), (1, nan), (0, inf). Directions 7 and -1 lie on
    // both sides of the range 0 to 2.
    const std::vector<Row> rows = {
        {"button title size", node("CCControlButton", {prop("titleTTFSize|1", ccbi::kFloatScale, ccbi::FloatUnit{inf, 0})}),
         "Property 'titleTTFSize|1' is not a finite number: skipped"},
        {"button preferred size", node("CCControlButton", {prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{nan, 4, 0})}),
         "Property 'preferedSize' is not a finite number: skipped"},
        {"button label anchor", node("CCControlButton", {prop("labelAnchorPoint", ccbi::kPoint, ccbi::FloatPair{0, inf})}),
         "Property 'labelAnchorPoint' is not a finite number: skipped"},
        {"scroll scale", node("CCScrollView", {prop("scale", ccbi::kFloat, ccbi::FloatValue{nan})}),
         "Property 'scale' is not a finite number: skipped"},
        {"scroll view size", node("CCScrollView", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{inf, 1, 0})}),
         "Property 'contentSize' is not a finite number: skipped"},
        {"scroll direction 7", node("CCScrollView", {prop("direction", ccbi::kIntegerLabeled, ccbi::IntValue{7})}),
         "Property 'direction' is 7, outside 0-2: skipped"},
        {"scroll direction -1", node("CCScrollView", {prop("direction", ccbi::kIntegerLabeled, ccbi::IntValue{-1})}),
         "Property 'direction' is -1, outside 0-2: skipped"},
        {"nine-slice inset", node("CCScale9Sprite", {prop("insetLeft", ccbi::kFloat, ccbi::FloatValue{-inf})}),
         "Property 'insetLeft' is not a finite number: skipped"},
        {"nine-slice preferred size", node("CCScale9Sprite", {prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{1, nan, 0})}),
         "Property 'preferedSize' is not a finite number: skipped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::LogCapture log;
        CCNode* n = readNode(row.n);
        ASSERT_NE(n, nullptr);
        // Exactly one line: the value is dropped once and not reported again further down the
        // loader chain.
        EXPECT_EQ(log.count(row.line), 1u);
        // A row has one root of one class, so one of the three casts succeeds and defaults of that
        // class are checked. For the scroll view three are read, so a bad value that landed in
        // another of them is noticed too.
        if (auto* view = dynamic_cast<CCScrollView*>(n)) {
            EXPECT_TRUE(view->getViewSize().equals(CCSize(200, 200)));
            EXPECT_FLOAT_EQ(view->getScale(), 1);
            EXPECT_EQ(view->getDirection(), 2) << "the default direction (both) stays";
        }
        if (auto* button = dynamic_cast<CCControlButton*>(n)) {
            EXPECT_TRUE(button->getPreferredSize().equals(CCSize(0, 0)));
            // 12 is the size a button has before any title size is set.
            EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateNormal), 12);
        }
        if (auto* sprite = dynamic_cast<CCScale9Sprite*>(n)) {
            EXPECT_EQ(sprite->getInsetLeft(), 0);
        }
    }
}

TEST_F(ControlLoadersTest, TheControlCallbackBindsThroughTheOwnerForEachEventBit) {
    image("img/up.png", 30, 30, 0, 0, 255);
    // adopt takes over the reference that came with new, so the owner is released when this goes
    // out of scope, after the last check on it.
    auto owner = RefPtr<Owner>::adopt(new Owner());
    // The third value of a control block is a mask of event bits. 3 is 1 + 2, touch down and drag
    // inside; 32 is touch up inside. The third button names a handler that the owner does not
    // resolve.
    ccbi::File f;
    f.root = node("CCLayer", {}, {node("CCControlButton",
                                       {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{100, 100, 0}),
                                        prop("backgroundSpriteFrame|1", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/up.png"}),
                                        prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{80, 40, 0}),
                                        prop("ccControl", ccbi::kBlockCCControl,
                                             ccbi::ControlBlockValue{"onPress", ccbi::kTargetOwner, 3})}),
                                  node("CCControlButton",
                                       {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{100, 30, 0}),
                                        prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{80, 40, 0}),
                                        prop("ccControl", ccbi::kBlockCCControl,
                                             ccbi::ControlBlockValue{"onPress", ccbi::kTargetOwner, 32})}),
                                  node("CCControlButton",
                                       {prop("ccControl", ccbi::kBlockCCControl,
                                             ccbi::ControlBlockValue{"unknownName", ccbi::kTargetOwner, 32})})});
    CCNode* root = read(f, owner.get());
    ASSERT_NE(root, nullptr);
    // The children are addressed by index below, in the order in which the file lists them.
    ASSERT_EQ(root->getChildrenCount(), 3u);
    auto* both = dynamic_cast<CCControlButton*>(root->getChildren()->objectAtIndex(0));
    auto* upInside = dynamic_cast<CCControlButton*>(root->getChildren()->objectAtIndex(1));
    auto* unbound = dynamic_cast<CCControlButton*>(root->getChildren()->objectAtIndex(2));
    ASSERT_NE(both, nullptr);
    ASSERT_NE(upInside, nullptr);
    ASSERT_NE(unbound, nullptr);
    // Events 3 registered the owner for 1 and for 2.
    both->sendActionsForControlEvents(CCControlEventTouchDown);
    both->sendActionsForControlEvents(CCControlEventTouchDragInside);
    // Drag outside is sent as well and must not arrive, as its bit is not in the mask 3.
    both->sendActionsForControlEvents(CCControlEventTouchDragOutside);
    EXPECT_EQ(owner->events, (std::vector<int>{1, 2}));
    // Cleared so that the next two checks see only their own calls.
    owner->events.clear();
    unbound->sendActionsForControlEvents(CCControlEventTouchUpInside);
    EXPECT_TRUE(owner->events.empty()) << "an unresolved name binds nothing";

    // A touch on the second button calls the owner once with 32.
    scene_->addChild(root);
    frame();
    int id = 0;
    // The button sits 30 above the bottom, and touches count y from the top: 200 - 30 = 170.
    float x = 100, y = kSize - 30;
    // Begin and end at the same point with the same id make one touch that is lifted inside. The
    // button also sees the touch go down, but only bit 32 is bound, so one call is recorded. The
    // first button spans heights 80 to 120 and is not hit.
    CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(owner->events, std::vector<int>{32});
}

TEST_F(ControlLoadersTest, AReadScreenDrawsItsFrameScrollViewAndButton) {
    image("img/frame.png", 30, 30, 0, 255, 0);
    image("img/button.png", 30, 30, 0, 0, 255);
    ccbi::File list;
    // 400 wide against a view of 80, so the red would reach far beyond the view if it were not
    // clipped.
    list.root = node("CCLayerColor", {prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{400, 60, 0}),
                                      prop("color", ccbi::kColor3, ccbi::Color3{255, 0, 0}),
                                      prop("opacity", ccbi::kByte, ccbi::ByteValue{255})});
    writeFile("list.ccbi", list);
    ccbi::File f;
    f.root = node(
        "CCLayer", {},
        {node("CCScale9Sprite", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{10, 100, 0}),
                                 prop("spriteFrame", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/frame.png"}),
                                 prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{80, 60, 0})}),
         node("CCScrollView", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{100, 70, 0}),
                               prop("contentSize", ccbi::kSize, ccbi::FloatPairUnit{80, 60, 0}),
                               prop("container", ccbi::kCCBFile, ccbi::StringValue{"list.ccbi"})}),
         node("CCControlButton", {prop("position", ccbi::kPosition, ccbi::FloatPairUnit{150, 160, 0}),
                                  prop("backgroundSpriteFrame|1", ccbi::kSpriteFrame, ccbi::StringPair{"", "img/button.png"}),
                                  prop("preferedSize", ccbi::kSize, ccbi::FloatPairUnit{60, 40, 0})})});
    CCNode* root = read(f);
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    const enginetest::Image& image = frame();
    // Image rows run from the top and start at 0, so a height of 105 is row 200 - 1 - 105 = 94.
    // Black is what shows where nothing is drawn.
    const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // The nine-slice frame (anchor (0, 0)) spans 10..90 x 100..160.
    enginetest::expectPixelNear(image, 15, kSize - 1 - 105, green, 2);
    enginetest::expectPixelNear(image, 85, kSize - 1 - 155, green, 2);
    // These two points lie 5 outside the right and the top edge, as the two before lie 5 inside
    // opposite corners. Together they bound the size 80 x 60.
    enginetest::expectPixelNear(image, 95, kSize - 1 - 130, black, 2);
    enginetest::expectPixelNear(image, 50, kSize - 1 - 165, black, 2);
    // The scroll view shows its 400-wide red container only inside 100..180 x 70..130.
    enginetest::expectPixelNear(image, 105, kSize - 1 - 75, red, 2);
    enginetest::expectPixelNear(image, 175, kSize - 1 - 125, red, 2);
    // x = 185 is over the container, which runs on to 100 + 400 = 500, but past the view's right
    // edge at 180. Black here shows the clipping.
    enginetest::expectPixelNear(image, 185, kSize - 1 - 75, black, 2);
    // The button's background spans 120..180 x 140..180.
    enginetest::expectPixelNear(image, 125, kSize - 1 - 145, blue, 2);
}

// A title size the label could not take (its range is 1 to 1024 points) never reaches it:
// each row is skipped with one line and the title keeps its size.
TEST_F(ControlLoadersTest, ButtonTitleSizesOutsideTheLabelsRangeAreSkippedWithALine) {
    const float inf = std::numeric_limits<float>::infinity();
    // The rows around the limits fix them as inclusive: 1 and 1024 are taken, 0 and 1024.5 are
    // not. 2147483647 has no exact float and becomes 2147483648, one more than a 32-bit int can
    // hold.
    const struct {
        float size;
        const char* line;  // null: taken
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), "Property 'titleTTFSize|1' is not a finite number: skipped"},
        {inf, "Property 'titleTTFSize|1' is not a finite number: skipped"},
        {-inf, "Property 'titleTTFSize|1' is not a finite number: skipped"},
        {3.4e38f, "Property 'titleTTFSize|1' is 3.4e+38, outside 1 to 1024: skipped"},
        {2147483647.0f, "Property 'titleTTFSize|1' is 2.14748e+09, outside 1 to 1024: skipped"},
        {-1, "Property 'titleTTFSize|1' is -1, outside 1 to 1024: skipped"},
        {0, "Property 'titleTTFSize|1' is 0, outside 1 to 1024: skipped"},
        {1024.5f, "Property 'titleTTFSize|1' is 1024.5, outside 1 to 1024: skipped"},
        {1, nullptr},
        {1024, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        enginetest::LogCapture log;
        auto* button = dynamic_cast<CCControlButton*>(
            readNode(node("CCControlButton", {prop("titleTTFSize|1", ccbi::kFloatScale, ccbi::FloatUnit{row.size, 0})})));
        ASSERT_NE(button, nullptr);
        // Counts any line that mentions the property, so a second message in other words would
        // also fail; the check on row.line then compares the wording.
        EXPECT_EQ(log.count("titleTTFSize"), row.line != nullptr ? 1u : 0u);
        if (row.line != nullptr) {
            EXPECT_EQ(log.count(row.line), 1u);
            EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateNormal), 12);
        } else {
            EXPECT_EQ(button->getTitleTTFSizeForState(CCControlStateNormal), row.size);
        }
    }
}

}  // namespace
