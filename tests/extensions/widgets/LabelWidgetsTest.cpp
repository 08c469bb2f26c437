// The three text widgets without a GL context (text textures under the recorder): the
// bitmap-font label's stored text and font (a font that does not load among them), the
// system-font label's size fit and touch-scale effect, and the atlas label's property set
// (images that do not load and zero cells among them).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "tests/extensions/widgets/ImageWidgetFixture.h"

using namespace engine;
using namespace engine::ui;
using widgetstest::near;

namespace {

class LabelWidgetsTest : public widgetstest::ImageWidgetTest {
protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        ASSERT_TRUE(widgetstest::writeDigitsFont(dir_.path(), "digits.fnt"));
        font_ = dir_.file("digits.fnt");
        // Ten 8 x 12 cells, "0" first.
        image(charMap_, "charmap.png", 80, 12, 255, 255, 255);
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        ImageWidgetTest::TearDown();
    }
    std::string font_;
    std::string charMap_;
};

// ---- bitmap-font label ----

TEST_F(LabelWidgetsTest, BitmapFontTextBeforeFont) {
    LabelBMFont* label = LabelBMFont::create();
    EXPECT_EQ(label->getDescription(), "LabelBMFont");
    EXPECT_FALSE(label->isTouchEnabled());
    label->setText("123");
    EXPECT_STREQ(label->getStringValue(), "123");
    EXPECT_FALSE(label->isFntFileLoaded());
    EXPECT_TRUE(near(label->getSize(), CCSize(0, 0)));
    CCNode* first = label->getVirtualRenderer();
    label->setFntFile(font_.c_str());
    EXPECT_TRUE(near(label->getSize(), CCSize(30, 20)));
    EXPECT_STREQ(static_cast<CCLabelBMFont*>(label->getVirtualRenderer())->getString(), "123");
    EXPECT_NE(label->getVirtualRenderer(), first);
    // The same font again: still a new renderer, showing the stored text.
    CCNode* second = label->getVirtualRenderer();
    label->setFntFile(font_.c_str());
    EXPECT_NE(label->getVirtualRenderer(), second);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(label->getVirtualRenderer()->getParent(), label);
    EXPECT_EQ(label->getVirtualRenderer()->getTag(), -1);
    EXPECT_EQ(label->getVirtualRenderer()->getZOrder(), -1);
    EXPECT_TRUE(near(label->getSize(), CCSize(30, 20)));
    // An empty text is passed on; a null text changes nothing.
    label->setText("");
    EXPECT_STREQ(static_cast<CCLabelBMFont*>(label->getVirtualRenderer())->getString(), "");
    label->setText(nullptr);
    EXPECT_STREQ(label->getStringValue(), "");
}

TEST_F(LabelWidgetsTest, BitmapFontScaleAndAnchor) {
    LabelBMFont* label = LabelBMFont::create();
    label->setFntFile(font_.c_str());
    label->setText("12");  // 20 x 20
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(40, 40));
    EXPECT_FLOAT_EQ(label->getVirtualRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(label->getVirtualRenderer()->getScaleY(), 2);
    label->setAnchorPoint(CCPoint(0, 0));
    EXPECT_TRUE(near(label->getVirtualRenderer()->getAnchorPoint(), CCPoint(0, 0)));
    label->setFntFile(font_.c_str());
    EXPECT_TRUE(near(label->getVirtualRenderer()->getAnchorPoint(), CCPoint(0, 0)));
    EXPECT_FLOAT_EQ(label->getVirtualRenderer()->getScaleX(), 2);
}

// A font file that does not load: the new renderer stays empty, the text and the name are
// kept, later texts are taken, and a good font shows the text.
TEST_F(LabelWidgetsTest, BitmapFontThatDoesNotLoad) {
    LabelBMFont* label = LabelBMFont::create();
    label->setFntFile(dir_.file("missing.fnt").c_str());
    EXPECT_STREQ(label->getFntFile(), dir_.file("missing.fnt").c_str());
    label->setText("123");
    auto* renderer = static_cast<CCLabelBMFont*>(label->getVirtualRenderer());
    EXPECT_EQ(renderer->getConfiguration(), nullptr);
    EXPECT_TRUE(near(label->getSize(), CCSize(0, 0)));
    EXPECT_STREQ(label->getStringValue(), "123");
    label->setText("321");
    label->setFntFile(font_.c_str());
    EXPECT_TRUE(near(label->getSize(), CCSize(30, 20)));
    EXPECT_STREQ(static_cast<CCLabelBMFont*>(label->getVirtualRenderer())->getString(), "321");
}

TEST_F(LabelWidgetsTest, BitmapFontClone) {
    LabelBMFont* fontless = LabelBMFont::create();
    fontless->setText("12");
    auto* copy = dynamic_cast<LabelBMFont*>(fontless->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getStringValue(), "12");
    EXPECT_FALSE(copy->isFntFileLoaded());
    fontless->setFntFile(font_.c_str());
    copy = dynamic_cast<LabelBMFont*>(fontless->clone());
    EXPECT_STREQ(copy->getFntFile(), font_.c_str());
    EXPECT_TRUE(near(copy->getSize(), CCSize(20, 20)));
}

// ---- system-font label ----

TEST_F(LabelWidgetsTest, LabelDefaultsAndIgnoreSize) {
    Label* label = Label::create();
    EXPECT_EQ(label->getDescription(), "Label");
    EXPECT_FALSE(label->isTouchEnabled());
    auto* renderer = static_cast<CCLabelTTF*>(label->getVirtualRenderer());
    EXPECT_STREQ(renderer->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(renderer->getFontSize(), 12);
    EXPECT_EQ(label->getFontName(), "Thonburi");  // stored only
    EXPECT_EQ(label->getFontSize(), 10);
    label->setText("Hello");
    EXPECT_GT(renderer->getContentSize().width, 0);
    EXPECT_TRUE(near(label->getSize(), renderer->getContentSize()));
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1);
    EXPECT_TRUE(near(renderer->getDimensions(), CCSize(0, 0)));
    const float width = label->getSize().width;
    label->setText("Hello Hello");
    EXPECT_GT(label->getSize().width, width);
    label->setFontName("ui/fonts/a.ttf");
    EXPECT_STREQ(renderer->getFontName(), "ui/fonts/a.ttf");
}

TEST_F(LabelWidgetsTest, LabelCustomSizeAndTouchScale) {
    Label* label = Label::create();
    label->setText("Press");
    label->setTouchEnabled(true);
    label->setTouchScaleChangeEnabled(true);
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(120, 40));
    auto* renderer = static_cast<CCLabelTTF*>(label->getVirtualRenderer());
    EXPECT_TRUE(near(renderer->getDimensions(), CCSize(120, 40)));
    const CCSize content = renderer->getContentSize();
    ASSERT_GT(content.width, 0);
    const float sx = 120 / content.width;
    const float sy = 40 / content.height;
    EXPECT_FLOAT_EQ(label->getNormalScaleX(), sx);
    EXPECT_FLOAT_EQ(renderer->getScaleY(), sy);
    label->setPosition(CCPoint(100, 100));
    host()->addWidget(label);
    touches_.began(100, 100);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx + 0.5f);
    EXPECT_FLOAT_EQ(renderer->getScaleY(), sy + 0.5f);
    touches_.ended(100, 100);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx);
    // The switch off: pressing changes nothing.
    label->setTouchScaleChangeEnabled(false);
    touches_.began(100, 100);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx);
    touches_.ended(100, 100);
    // Disabled look: nothing either.
    label->setTouchScaleChangeEnabled(true);
    label->setBright(false);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx);
}

// The press adds half a unit to the fit scale, whatever that scale is: a box whose sides are
// no whole number of points renders a text of a slightly different size.
TEST_F(LabelWidgetsTest, ThePressAddsHalfToAFitScaleOtherThanOne) {
    Label* label = Label::create();
    label->setText("Press");
    label->setTouchEnabled(true);
    label->setTouchScaleChangeEnabled(true);
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(120.5f, 40.5f));
    auto* renderer = static_cast<CCLabelTTF*>(label->getVirtualRenderer());
    const float sx = label->getNormalScaleX();
    ASSERT_GT(std::fabs(sx - 1.0f), 1e-3f) << renderer->getContentSize().width;
    label->setPosition(CCPoint(100, 100));
    host()->addWidget(label);
    touches_.began(100, 100);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx + 0.5f);
    touches_.ended(100, 100);
    EXPECT_FLOAT_EQ(renderer->getScaleX(), sx);
}

TEST_F(LabelWidgetsTest, LabelEmptyTextKeepsNormalScales) {
    Label* label = Label::create();
    label->ignoreContentAdaptWithSize(false);
    label->setText("ab");
    label->setSize(CCSize(60, 30));
    CCNode* renderer = label->getVirtualRenderer();
    // The text renderer draws an empty text at the box's size: scale 1.
    label->setText("");
    EXPECT_TRUE(near(renderer->getContentSize(), CCSize(60, 30)));
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1);
    // Without a box an empty text has no size: scale 1, and the normal scales stay.
    label->setText("ab");
    label->setSize(CCSize(0, 0));
    const float kept = label->getNormalScaleX();
    renderer->setScale(3);
    label->setText("");
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 1);
    EXPECT_FLOAT_EQ(label->getNormalScaleX(), kept);
}

TEST_F(LabelWidgetsTest, LabelAreaAlignmentsAndClone) {
    Label* label = Label::create();
    label->setFontName("Helvetica");
    label->setFontSize(18);
    label->setText("clone me");
    label->setTouchScaleChangeEnabled(true);
    label->setTextHorizontalAlignment(2);
    label->setTextVerticalAlignment(1);
    EXPECT_EQ(label->getTextHorizontalAlignment(), 2);
    // The area lasts only for the call in ignore-size mode.
    label->setTextAreaSize(CCSize(200, 50));
    EXPECT_TRUE(near(label->getTextAreaSize(), CCSize(0, 0)));
    auto* copy = dynamic_cast<Label*>(label->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFontName(), "Helvetica");
    EXPECT_EQ(copy->getFontSize(), 18);
    EXPECT_STREQ(copy->getStringValue(), "clone me");
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    EXPECT_EQ(copy->getTextHorizontalAlignment(), 2);
    EXPECT_EQ(copy->getTextVerticalAlignment(), 1);
    label->setFlipX(true);
    EXPECT_TRUE(static_cast<CCSprite*>(label->getVirtualRenderer())->isFlipX());
}

// ---- atlas label ----

TEST_F(LabelWidgetsTest, AtlasPropertyRows) {
    LabelAtlas* atlas = LabelAtlas::create();
    EXPECT_EQ(atlas->getDescription(), "LabelAtlas");
    // Never given a property set: nothing, size 0, scale 1.
    EXPECT_TRUE(near(atlas->getContentSize(), CCSize(0, 0)));
    EXPECT_EQ(static_cast<UICCLabelAtlas*>(atlas->getVirtualRenderer())->getTextureAtlas(), nullptr);
    atlas->ignoreContentAdaptWithSize(false);
    atlas->setSize(CCSize(100, 40));
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleX(), 1);
    atlas->ignoreContentAdaptWithSize(true);
    struct Row {
        const char* name;
        std::string text;
        std::string file;
        int width;
        int height;
        std::string start;
        bool drawn;
        CCSize size;
    } rows[] = {
        {"good", "0123", charMap_, 8, 12, "0", true, CCSize(32, 12)},
        {"no keys in a binary record", "", "", 0, 0, "", false, CCSize(0, 0)},
        {"good again", "789", charMap_, 8, 12, "0", true, CCSize(24, 12)},
        {"missing char map", "12", dir_.file("none.png"), 8, 12, "0", false, CCSize(0, 0)},
        {"item width 0", "12", charMap_, 0, 12, "0", false, CCSize(0, 0)},
        {"negative item height", "12", charMap_, 8, -3, "0", false, CCSize(0, 0)},
        {"digits", "0123456789", charMap_, 8, 12, "0", true, CCSize(80, 12)},
    };
    for (const Row& row : rows) {
        atlas->setProperty(row.text, row.file, row.width, row.height, row.start);
        auto* renderer = static_cast<UICCLabelAtlas*>(atlas->getVirtualRenderer());
        EXPECT_EQ(renderer->getTextureAtlas() != nullptr, row.drawn) << row.name;
        EXPECT_TRUE(near(atlas->getSize(), row.size)) << row.name;
        EXPECT_EQ(atlas->getStringValue(), row.text) << row.name;
        EXPECT_EQ(atlas->getCharMapFile(), row.file) << row.name;
        EXPECT_EQ(atlas->getItemWidth(), row.width) << row.name;
        EXPECT_EQ(atlas->getItemHeight(), row.height) << row.name;
        renderer->draw();  // draws nothing without an atlas, and does not fail
    }
}

TEST_F(LabelWidgetsTest, AtlasScaleStartAndClone) {
    LabelAtlas* atlas = LabelAtlas::create();
    atlas->ignoreContentAdaptWithSize(false);
    atlas->setSize(CCSize(100, 40));
    // Ten 10 x 20 cells; with an empty start text "0" is cell 48, past the map's end, which
    // the atlas wraps without failing.
    std::string tall;
    image(tall, "tall-map.png", 100, 20, 255, 255, 255);
    atlas->setProperty("01234", tall, 10, 20, "");
    EXPECT_TRUE(near(atlas->getContentSize(), CCSize(50, 20)));
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleX(), 2);
    EXPECT_FLOAT_EQ(atlas->getVirtualRenderer()->getScaleY(), 2);
    atlas->setAnchorPoint(CCPoint(0, 0));
    EXPECT_TRUE(near(atlas->getVirtualRenderer()->getAnchorPoint(), CCPoint(0, 0)));
    atlas->setProperty("0123456789", charMap_, 8, 12, "0");
    auto* copy = dynamic_cast<LabelAtlas*>(atlas->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getStringValue(), "0123456789");
    EXPECT_EQ(copy->getCharMapFile(), charMap_);
    EXPECT_EQ(copy->getItemWidth(), 8);
    EXPECT_EQ(copy->getStartCharMap(), "0");
    EXPECT_TRUE(near(copy->getContentSize(), CCSize(80, 12)));
    atlas->setOpacity(100);
    EXPECT_EQ(static_cast<UICCLabelAtlas*>(atlas->getVirtualRenderer())->getOpacity(), 100);
}

// The first byte of the start text is the character of the map's first cell, and the
// renderer takes the widget's anchor when the property set arrives.
TEST_F(LabelWidgetsTest, AtlasStartCharacterAndAnchor) {
    std::string tall;
    image(tall, "tall-map.png", 100, 20, 255, 255, 255);
    auto firstU = [&](const char* start) {
        LabelAtlas* atlas = LabelAtlas::create();
        atlas->setAnchorPoint(CCPoint(0.25f, 0.75f));
        atlas->setProperty("1", tall, 10, 20, start);
        auto* renderer = static_cast<UICCLabelAtlas*>(atlas->getVirtualRenderer());
        EXPECT_TRUE(near(renderer->getAnchorPoint(), CCPoint(0.25f, 0.75f))) << start;
        return renderer->getTextureAtlas()->getQuads()[0].tl.texCoords.u;
    };
    EXPECT_FLOAT_EQ(firstU("1"), 0);  // "1" is the first cell
    EXPECT_GT(firstU("0"), 0);        // "1" is the second cell
    EXPECT_FLOAT_EQ(firstU("1x"), firstU("1"));  // only the first byte counts
}

}  // namespace
