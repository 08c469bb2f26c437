// The plain widgets drawn on the test context and read back (200 x 200 frames, points equal to
// pixels, black background): a loading bar cut plain, right to left and nine-slice, a
// nine-slice button's corners, pressed looks after a touch, a check box's cross, a slider's
// progress, atlas digits and a bitmap-font text, and the two kinds of text whose image or font
// does not load.
#include <gtest/gtest.h>

#include "engine/labels/CCLabelBMFont.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/Slider.h"
#include "tests/support/widgets/WidgetStage.h"
#include "tests/support/widgets/WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using enginetest::Rgba;

// Named, not anonymous: the unity build shares one anonymous namespace with the demo's test.
namespace plainwidgetsgl {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

class PlainWidgetsGL : public widgetstest::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        solid("red.png", 100, 20, 255, 0, 0);
        solid("green.png", 100, 20, 0, 255, 0);
        solid("blue.png", 40, 40, 0, 0, 255);
        solid("white.png", 20, 20, 255, 255, 255);
        solid("yellow.png", 20, 20, 255, 255, 0);
        // A 48 x 48 frame of nine 16 x 16 blocks, each its own colour.
        ASSERT_TRUE(widgetstest::writeNineSlicePng(dir_.path() + "/frame.png", 48, 48,
                                                   widgetstest::NineSliceCaps{16, 16, 16, 16}));
        // Ten 10 x 20 white cells, "0" first.
        solid("digits.png", 100, 20, 255, 255, 255);
        ASSERT_TRUE(widgetstest::writeDigitsFont(dir_.path(), "digits.fnt"));
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        WidgetStage::TearDown();
    }
    void solid(const char* name, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
        const unsigned char rgba[4] = {r, g, b, 255};
        ASSERT_TRUE(widgetstest::writeSolidPng(dir_.path() + "/" + name, w, h, rgba));
    }
    template <class T>
    T* add(T* widget, float x, float y) {
        widget->setPosition(CCPoint(x, y));
        group_->addWidget(widget);
        return widget;
    }
};

// Three bars of 100 x 20 at 50 %: plain from the left, plain from the right, nine-slice.
TEST_F(PlainWidgetsGL, LoadingBarsAtHalf) {
    LoadingBar* left = add(LoadingBar::create(), 100, 160);
    left->loadTexture("red.png");
    left->setPercent(50);
    LoadingBar* right = add(LoadingBar::create(), 100, 100);
    right->loadTexture("green.png");
    right->setDirection(kLoadingBarTypeRight);
    right->setPercent(50);
    LoadingBar* nine = add(LoadingBar::create(), 100, 40);
    nine->setScale9Enabled(true);
    nine->loadTexture("red.png");
    nine->setCapInsets(CCRect(4, 4, 92, 12));
    nine->setSize(CCSize(100, 20));
    nine->setPercent(50);
    const enginetest::Image& image = frame();
    // The bars span x 50..150; the cut edge at 100 within a pixel.
    expectAt(image, 52, 160, kRed);
    expectAt(image, 98.5f, 160, kRed);
    expectAt(image, 101.5f, 160, kBlack);
    expectAt(image, 148, 100, kGreen);
    expectAt(image, 101.5f, 100, kGreen);
    expectAt(image, 98.5f, 100, kBlack);
    expectAt(image, 52, 40, kRed);
    expectAt(image, 98.5f, 40, kRed);
    expectAt(image, 101.5f, 40, kBlack);
}

// The colour of a block of the frame (column and row from the top left), scaled by `grey`/255.
Rgba block(int column, int row, int grey = 255) {
    unsigned char c[4];
    widgetstest::blockColor(column, row, c);
    auto times = [grey](unsigned char v) { return static_cast<uint8_t>((v * grey + 127) / 255); };
    return Rgba{times(c[0]), times(c[1]), times(c[2]), 255};
}

TEST_F(PlainWidgetsGL, NineSliceButtonCornersAndGreyPress) {
    Button* button = add(Button::create(), 100, 100);  // x 20..180, y 76..124
    button->setScale9Enabled(true);
    button->loadTextureNormal("frame.png");
    button->setCapInsets(CCRect(16, 16, 16, 16));
    button->setSize(CCSize(160, 48));
    // Corners are the 16-point caps, unstretched, exact but for the filtered pixel or two along
    // their inner edges; edges and the middle are stretched.  Rows count from the image's top.
    struct Spot {
        float x, y;
        int column, row;
    } spots[] = {{20.5f, 123.5f, 0, 0}, {33.5f, 110.5f, 0, 0}, {179.5f, 123.5f, 2, 0}, {166.5f, 110.5f, 2, 0},
                 {20.5f, 76.5f, 0, 2},  {33.5f, 89.5f, 0, 2},   {179.5f, 76.5f, 2, 2},  {166.5f, 89.5f, 2, 2},
                 {100, 100, 1, 1},      {100, 120, 1, 0},       {25, 100, 0, 1},        {40.5f, 100, 1, 1}};
    const enginetest::Image& image = frame();
    for (const Spot& spot : spots) expectAt(image, spot.x, spot.y, block(spot.column, spot.row));
    expectAt(image, 19, 100, kBlack);
    expectAt(image, 181, 100, kBlack);
    // Held without a pressed image: the normal image turns grey (166); released: as before.
    touch(0, CCPoint(100, 100));
    const enginetest::Image& held = frame();
    for (const Spot& spot : spots) expectAt(held, spot.x, spot.y, block(spot.column, spot.row, 166));
    touch(2, CCPoint(100, 100));
    const enginetest::Image& released = frame();
    for (const Spot& spot : spots) expectAt(released, spot.x, spot.y, block(spot.column, spot.row));
}

TEST_F(PlainWidgetsGL, PressedImageWhileHeld) {
    Button* button = add(Button::create(), 100, 100);
    button->loadTextures("red.png", "green.png", "blue.png");
    expectAt(frame(), 100, 100, kRed);
    touch(0, CCPoint(100, 100));
    expectAt(frame(), 100, 100, kGreen);
    touch(2, CCPoint(100, 100));
    expectAt(frame(), 100, 100, kRed);
    button->setBright(false);
    const enginetest::Image& disabled = frame();
    expectAt(disabled, 100, 100, kBlue);
    expectAt(disabled, 60, 100, kBlack);  // the 40 x 40 disabled image
}

TEST_F(PlainWidgetsGL, CheckBoxCross) {
    CheckBox* box = add(CheckBox::create(), 100, 100);
    box->loadTextures("blue.png", "green.png", "white.png", "red.png", "red.png");
    expectAt(frame(), 100, 100, kBlue);
    tap(CCPoint(100, 100));
    EXPECT_TRUE(box->getSelectedState());
    const enginetest::Image& selected = frame();
    expectAt(selected, 100, 100, kWhite);
    expectAt(selected, 85, 100, kBlue);
    tap(CCPoint(100, 100));
    EXPECT_FALSE(box->getSelectedState());
    expectAt(frame(), 100, 100, kBlue);
}

TEST_F(PlainWidgetsGL, SliderProgressHalf) {
    Slider* slider = add(Slider::create(), 100, 100);  // a 100 x 20 track over x 50..150
    slider->loadBarTexture("red.png");
    slider->loadProgressBarTexture("green.png");
    slider->loadBallTextures("white.png", "yellow.png", "blue.png");
    slider->setPercent(50);
    const enginetest::Image& image = frame();
    expectAt(image, 55, 95, kGreen);
    expectAt(image, 85, 95, kGreen);
    expectAt(image, 115, 95, kRed);
    expectAt(image, 145, 95, kRed);
    expectAt(image, 100, 100, kWhite);  // the thumb in the middle
    // A touch at about three quarters: the percent and the picture follow.
    touch(0, CCPoint(126, 100));
    const enginetest::Image& moved = frame();
    // The view's float conversion may land a hair short of 76, which truncates to 75.
    EXPECT_NEAR(slider->getPercent(), 76, 1);
    expectAt(moved, 110, 95, kGreen);
    expectAt(moved, 126, 100, Rgba{255, 255, 0, 255});  // the pressed thumb
    expectAt(moved, 140, 95, kRed);
    touch(2, CCPoint(126, 100));
}

TEST_F(PlainWidgetsGL, AtlasDigitsAndBitmapText) {
    LabelAtlas* atlas = add(LabelAtlas::create(), 100, 150);
    atlas->setProperty("0123456789", "digits.png", 10, 20, "0");
    LabelBMFont* text = add(LabelBMFont::create(), 100, 60);
    text->setFntFile("digits.fnt");
    text->setText("123");
    const enginetest::Image& image = frame();
    // 100 x 20 of digits around (100, 150); 30 x 20 of text around (100, 60); nothing beside.
    EXPECT_TRUE(drawnIn(image, 52, 142, 96, 16));
    expectAt(image, 100, 150, kWhite);
    expectAt(image, 48, 150, kBlack);
    expectAt(image, 152, 150, kBlack);
    expectAt(image, 100, 60, kWhite);
    expectAt(image, 90, 60, kWhite);
    expectAt(image, 83, 60, kBlack);
    expectAt(image, 117, 60, kBlack);
}

// An atlas that cannot initialise draws nothing; a good property set on the same widget then
// shows the digits.
TEST_F(PlainWidgetsGL, AtlasThatCannotInitialise) {
    LabelAtlas* atlas = add(LabelAtlas::create(), 100, 100);
    struct Row {
        const char* name;
        const char* text;
        const char* map;
        int width;
        int height;
    } rows[] = {{"a binary record without keys", "", "", 0, 0},
                {"a missing char map", "0123", "none.png", 10, 20},
                {"item width 0", "0123", "digits.png", 0, 20}};
    atlas->setProperty("0123456789", "digits.png", 10, 20, "0");
    for (const Row& row : rows) {
        atlas->setProperty(row.text, row.map, row.width, row.height, "0");
        EXPECT_FALSE(drawnIn(frame(), 0, 0, 200, 200)) << row.name;
    }
    atlas->setProperty("0123456789", "digits.png", 10, 20, "0");
    const enginetest::Image& image = frame();
    EXPECT_TRUE(drawnIn(image, 52, 92, 96, 16));
    expectAt(image, 100, 100, kWhite);
}

// A bitmap font that does not load: nothing drawn, the text kept, and a good font shows it.
TEST_F(PlainWidgetsGL, BitmapFontThatDoesNotLoad) {
    LabelBMFont* text = add(LabelBMFont::create(), 100, 100);
    text->setFntFile("missing.fnt");
    text->setText("123");
    EXPECT_FALSE(drawnIn(frame(), 0, 0, 200, 200));
    text->setFntFile("digits.fnt");
    const enginetest::Image& image = frame();
    expectAt(image, 100, 100, kWhite);
    EXPECT_TRUE(drawnIn(image, 86, 91, 28, 18));
    EXPECT_FALSE(drawnIn(image, 0, 0, 80, 200));
}

}  // namespace plainwidgetsgl
