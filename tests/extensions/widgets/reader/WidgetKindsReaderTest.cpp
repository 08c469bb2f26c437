// The readers of the button, check box, slider, loading bar and the three labels, in both
// forms: defaults of absent keys, every key, the differences between the forms, the ordering
// of the binary form, unsafe names, and one tree of all seven read from each form.
#include <filesystem>
#include <memory>

#include "engine/base/CCArray.h"
#include "engine/base/CCConfiguration.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/widgets/WidgetTestSupport.h"
#include "tools/sprites/SpriteWriters.h"

namespace readertest {
namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSprite;
using engine::extension::CCScale9Sprite;
using engine::ui::Widget;
using widgetstest::near;
using widgetwriters::Members;
using widgetwriters::resource;
using widgetwriters::widget;

using KindsReaderTest = ImageReaderTest;

// ---- button ----

TEST_F(KindsReaderTest, ButtonDefaultsByForm) {
    // The two forms treat absent keys differently. The JSON reader puts in values of its own, so
    // an empty button ends up with a title size of 14 and its own font family. The stored form
    // changes only what its keys name, so a button that gives just a name keeps the 12 and
    // Helvetica it was built with.
    auto* json = read<engine::ui::Button>("Button", options(), Form::Json);
    auto* binary = read<engine::ui::Button>("Button", options({{"name", str("b")}}), Form::Stored);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_FALSE(json->isScale9Enabled());
    // EXPECT_STREQ tells a null pointer from an empty string, so this also requires an unset image
    // name or title to come back as "" and not as null.
    EXPECT_STREQ(json->getNormalFile(), "");
    EXPECT_STREQ(json->getTitleText(), "");
    EXPECT_FLOAT_EQ(json->getTitleFontSize(), 14);
    EXPECT_STREQ(json->getTitleFontName(), "微软雅黑");
    EXPECT_TRUE(sameColour(json->getTitleColor(), engine::ccc3(255, 255, 255)));
    // Binary: font size and name as the title label had them.
    EXPECT_FLOAT_EQ(binary->getTitleFontSize(), 12);
    EXPECT_STREQ(binary->getTitleFontName(), "Helvetica");
    EXPECT_TRUE(sameColour(binary->getTitleColor(), engine::ccc3(255, 255, 255)));
}

// Partial nine-slice sizes are where the forms part. JSON applies the nine-slice size only when
// both keys are present, so scale9Width 160 alone leaves the common 70 by 30. The stored form
// applies it regardless and counts a missing side as 0: width 50 alone gives 50 by 0, and no keys
// at all give 0 by 0 even though the common size was 70 by 30.
TEST_F(KindsReaderTest, ButtonKeys) {
    // Each row pairs the keys of one widget with the state expected after reading. The order of
    // the members matters for the stored form, which acts on keys in the order they are written,
    // so do not sort or regroup them.
    struct Row {
        const char* name;
        Form form;
        Members members;
        bool nineSlice;
        CCSize size;
        CCRect insets;
        engine::ccColor3B title;
    } rows[] = {
        {"json nine-slice, one inset, no nine-slice size", Form::Json,
         {{"ignoreSize", flag(false)}, {"width", num(70)}, {"height", num(30)}, {"scale9Enable", flag(true)},
          {"normalData", resource(0, "n.png")}, {"capInsetsX", num(4)}},
         true, CCSize(70, 30), CCRect(4, 0, 0, 0), engine::ccc3(255, 255, 255)},
        {"json nine-slice size with both keys", Form::Json,
         {{"scale9Enable", flag(true)}, {"normalData", resource(0, "n.png")}, {"scale9Width", num(160)},
          {"scale9Height", num(48)}, {"textColorR", num(1)}, {"textColorG", num(2)}, {"textColorB", num(3)}},
         true, CCSize(160, 48), CCRect(0, 0, 0, 0), engine::ccc3(1, 2, 3)},
        {"json nine-slice size with one key", Form::Json,
         {{"ignoreSize", flag(false)}, {"width", num(70)}, {"height", num(30)}, {"scale9Enable", flag(true)},
          {"scale9Width", num(160)}},
         true, CCSize(70, 30), CCRect(0, 0, 0, 0), engine::ccc3(255, 255, 255)},
        {"binary nine-slice without sizes", Form::Stored,
         {{"ignoreSize", flag(false)}, {"width", num(70)}, {"height", num(30)}, {"scale9Enable", flag(true)},
          {"normalData", resource(0, "n.png")}},
         true, CCSize(0, 0), CCRect(0, 0, 0, 0), engine::ccc3(255, 255, 255)},
        {"binary colour 300 and one size", Form::Stored,
         {{"scale9Enable", flag(true)}, {"scale9Width", num(50)}, {"textColorG", num(300)}, {"capInsetsY", num(2)}},
         true, CCSize(50, 0), CCRect(0, 2, 0, 0), engine::ccc3(255, 44, 255)},
        {"binary nine-slice after the images", Form::Stored,
         {{"normalData", resource(0, "n.png")}, {"pressedData", resource(0, "p.png")}, {"scale9Enable", flag(true)},
          {"scale9Width", num(120)}, {"scale9Height", num(60)}},
         true, CCSize(120, 60), CCRect(0, 0, 0, 0), engine::ccc3(255, 255, 255)},
        {"plain ignores the nine-slice keys", Form::Stored,
         {{"normalData", resource(0, "n.png")}, {"scale9Width", num(120)}, {"capInsetsX", num(3)}}, false,
         CCSize(100, 50), CCRect(0, 0, 0, 0), engine::ccc3(255, 255, 255)},
    };
    for (const Row& row : rows) {
        auto* button = read<engine::ui::Button>("Button", options(row.members), row.form);
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->isScale9Enabled(), row.nineSlice) << row.name;
        // A plain button takes the size of its normal image, 100 by 50 for n.png, and the
        // nine-slice keys must not change that while scale9Enable is absent.
        EXPECT_TRUE(near(button->getSize(), row.size)) << row.name << ": " << button->getSize();
        // Absent inset keys count as 0 for a button in both forms, so capInsetsX 4 alone gives (4,
        // 0, 0, 0). Plain buttons must keep zero insets even when the file names some.
        EXPECT_TRUE(button->getCapInsetsNormalRenderer().equals(row.insets)) << row.name;
        // Absent colour channels are 255 each. A stored channel is narrowed to one byte, so 300
        // becomes 300 - 256 = 44 while the red and blue beside it stay 255.
        EXPECT_TRUE(sameColour(button->getTitleColor(), row.title)) << row.name;
        // Only rows that name a normal image have a picture to inspect. Wrapping the name in
        // std::string compares the characters; comparing the raw pointer with "" would compare
        // addresses.
        if (row.nineSlice && std::string(button->getNormalFile()) != "") {
            // The cast shows that the renderer really is a nine-slice sprite. A plain sprite
            // stretched to the same size would pass the size checks but fail here.
            EXPECT_NE(dynamic_cast<CCScale9Sprite*>(button->getNormalRenderer()), nullptr) << row.name;
            // The widget's size and the picture's size are held separately, so both are checked.
            // In the row with both images first, the later nine-slice switch has to carry the 120
            // by 60 over to the renderer it puts in place.
            EXPECT_TRUE(near(button->getNormalRenderer()->getContentSize(), row.size)) << row.name;
        }
    }
}

// The resource type is kept per image, not per button: the normal and disabled images are plain
// files (type 0) and the pressed one is a sheet frame (type 1). Mixing them in one button shows
// that the type of one state does not leak into its neighbours.
TEST_F(KindsReaderTest, ButtonEveryKeyAndFrameNames) {
    for (Form form : {Form::Json, Form::Stored}) {
        auto* button = read<engine::ui::Button>(
            "Button",
            options({{"normalData", resource(0, "n.png")},
                     {"pressedData", resource(1, "sheet/pressed.png")},
                     {"disabledData", resource(0, "p.png")},
                     {"text", str("Go")},
                     {"fontSize", num(20)},
                     {"fontName", str("Helvetica")},
                     {"textColorR", num(10)},
                     {"textColorG", num(20)},
                     {"textColorB", num(30)}}),
            form);
        ASSERT_NE(button, nullptr) << formName(form);
        // Type 0 names are relative to the folder of the widget file, so the stored name has the
        // folder in front.
        EXPECT_EQ(std::string(button->getNormalFile()), file("n.png")) << formName(form);
        // Type 1: the frame name exactly as written, no folder.
        EXPECT_STREQ(button->getPressedFile(), "sheet/pressed.png") << formName(form);
        EXPECT_EQ(button->getPressedTexType(), engine::ui::kTextureResSpriteFrame) << formName(form);
        EXPECT_EQ(std::string(button->getDisabledFile()), file("p.png")) << formName(form);
        EXPECT_STREQ(button->getTitleText(), "Go") << formName(form);
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 20) << formName(form);
        EXPECT_STREQ(button->getTitleFontName(), "Helvetica") << formName(form);
        EXPECT_TRUE(sameColour(button->getTitleColor(), engine::ccc3(10, 20, 30))) << formName(form);
        // The size comes from the normal image alone. The disabled image p.png is 20 by 40 and
        // must not affect it.
        EXPECT_TRUE(near(button->getSize(), CCSize(100, 50))) << formName(form);
    }
}

// ---- check box ----

TEST_F(KindsReaderTest, CheckBoxImages) {
    using engine::ui::CheckBox;
    // The background comes first because the loop below picks it out by position. It gets p.png
    // and the other four share n.png, so a background image that lands in another slot, or another
    // image that lands in the background, shows up.
    const char* keys[] = {"backGroundBoxData", "backGroundBoxSelectedData", "frontCrossData",
                          "backGroundBoxDisabledData", "frontCrossDisabledData"};
    for (Form form : {Form::Json, Form::Stored}) {
        Members members;
        // Comparing the pointers is enough here, since key is copied straight out of the keys
        // array.
        for (const char* key : keys) members.push_back({key, resource(0, key == keys[0] ? "p.png" : "n.png")});
        auto* box = read<CheckBox>("CheckBox", options(members), form);
        ASSERT_NE(box, nullptr) << formName(form);
        EXPECT_EQ(std::string(box->getImageFile(CheckBox::kBackGround)), file("p.png")) << formName(form);
        // The four images after the background share one file, so a single expected name serves
        // them all. The cast relies on the Image values 1 to 4 being exactly the ones other than
        // kBackGround.
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(std::string(box->getImageFile(static_cast<CheckBox::Image>(i))), file("n.png")) << formName(form);
        }
        // The size is the background's, whatever the cross.
        EXPECT_TRUE(near(box->getSize(), CCSize(20, 40))) << formName(form);
        // No key here selects the box, so it has to start cleared in both forms even though it has
        // a cross image.
        EXPECT_FALSE(box->getSelectedState()) << formName(form);
        // No cross and a short binary path: empty names.
        auto* noCross = read<CheckBox>(
            "CheckBox", options({{"backGroundBoxData", resource(0, "p.png")}, {"frontCrossData", resource(0, "ab")}}), form);
        ASSERT_NE(noCross, nullptr);
        // The same two-character path is handled differently by form. JSON joins it to the folder
        // whatever its length, while the stored reader takes so short a path as no image and
        // leaves the name empty.
        EXPECT_STREQ(noCross->getImageFile(CheckBox::kFrontCross), form == Form::Json ? (folder_ + "ab").c_str() : "")
            << formName(form);
        // The selected state belongs to the box and not to its cross picture, so selecting must
        // work when no cross image could be loaded.
        noCross->setSelectedState(true);
        EXPECT_TRUE(noCross->getSelectedState());
    }
}

// ---- slider ----

TEST_F(KindsReaderTest, SliderRows) {
    using engine::ui::Slider;
    // The percent column holds the value after clamping, so 150 in the file is expected as 100,
    // and an absent percent as 0. The size column depends on the form when the length is missing:
    // JSON gives 290, which is also the width of track.png, and the stored form gives 0.
    struct Row {
        const char* name;
        Form form;
        Members members;
        bool nineSlice;
        CCSize size;
        int percent;
    } rows[] = {
        // The nine-slice height is the track renderer's, which the common size set first.
        {"json nine-slice without length", Form::Json,
         {{"height", num(16)}, {"scale9Enable", flag(true)}, {"barFileNameData", resource(0, "track.png")}}, true,
         CCSize(290, 16), 0},
        {"binary nine-slice without length", Form::Stored,
         {{"height", num(16)}, {"scale9Enable", flag(true)}, {"barFileNameData", resource(0, "track.png")}}, true,
         CCSize(0, 16), 0},
        {"json percent 150", Form::Json, {{"barFileNameData", resource(0, "track.png")}, {"percent", num(150)}}, false,
         CCSize(290, 10), 100},
        {"json length", Form::Json,
         {{"height", num(16)}, {"scale9Enable", flag(true)}, {"barFileNameData", resource(0, "track.png")},
          {"length", num(100)}, {"percent", num(20)}},
         true, CCSize(100, 16), 20},
        {"binary length and percent", Form::Stored,
         {{"percent", num(40)}, {"height", num(16)}, {"scale9Enable", flag(true)}, {"length", num(120)},
          {"barFileNameData", resource(0, "track.png")}},
         true, CCSize(120, 16), 40},
    };
    for (const Row& row : rows) {
        auto* slider = read<Slider>("Slider", options(row.members), row.form);
        ASSERT_NE(slider, nullptr) << row.name;
        EXPECT_EQ(slider->isScale9Enabled(), row.nineSlice) << row.name;
        // A plain slider has the size of its track image, 290 by 10. A nine-slice one takes its
        // width from length and its height from the common height key, so length 100 with height
        // 16 gives 100 by 16.
        EXPECT_TRUE(near(slider->getSize(), row.size)) << row.name << ": " << slider->getSize();
        EXPECT_EQ(slider->getPercent(), row.percent) << row.name;
    }
    // Binary: the percent before or after the progress image gives the same picture.
    float widths[2] = {};
    // The first pass writes the percent before the progress image and the second writes it after.
    // The stored reader acts on keys in file order, so these are two different sequences of calls
    // on the slider.
    for (int order = 0; order < 2; ++order) {
        Members members = {{"barFileNameData", resource(0, "track.png")}};
        if (order == 0) members.push_back({"percent", num(40)});
        members.push_back({"progressBarData", resource(0, "track.png")});
        if (order == 1) members.push_back({"percent", num(40)});
        auto* slider = read<Slider>("Slider", options(members), Form::Stored);
        ASSERT_NE(slider, nullptr);
        // The number alone would be right in both orders. It is the width taken below that shows
        // whether the picture follows it.
        EXPECT_EQ(slider->getPercent(), 40);
        // The progress picture is cropped through its texture rectangle and not scaled, so the
        // width of that rectangle is what shows the percent. The cast holds because these sliders
        // never switch nine-slice on, which leaves a plain sprite as the renderer.
        widths[order] = static_cast<CCSprite*>(slider->getProgressBarRenderer())->getTextureRect().size.width;
    }
    // The track image is 290 wide and 40 percent of that is 116. If loading the image did not
    // apply the percent already set, the first order would show the full 290.
    EXPECT_FLOAT_EQ(widths[0], 116);
    EXPECT_FLOAT_EQ(widths[1], 116);
    // Type 1: the frame name as written.
    auto* frame = read<Slider>("Slider", options({{"barFileNameData", resource(1, "sheet/track.png")}}), Form::Json);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->getBarFile(), "sheet/track.png");
    // Each thumb image goes to its own state, in both forms.
    for (Form form : {Form::Json, Form::Stored}) {
        // Every key names a different file, so two thumb states swapped in the reader, or a thumb
        // image sent to the bar, cannot go unnoticed.
        auto* thumbs = read<Slider>("Slider",
                                    options({{"ballNormalData", resource(0, "n.png")},
                                             {"ballPressedData", resource(0, "p.png")},
                                             {"ballDisabledData", resource(0, "bar.png")},
                                             {"progressBarData", resource(0, "track.png")}}),
                                    form);
        ASSERT_NE(thumbs, nullptr) << formName(form);
        EXPECT_EQ(std::string(thumbs->getBallNormalFile()), file("n.png")) << formName(form);
        EXPECT_EQ(std::string(thumbs->getBallPressedFile()), file("p.png")) << formName(form);
        EXPECT_EQ(std::string(thumbs->getBallDisabledFile()), file("bar.png")) << formName(form);
        EXPECT_EQ(std::string(thumbs->getProgressBarFile()), file("track.png")) << formName(form);
    }
}

// ---- loading bar ----

TEST_F(KindsReaderTest, LoadingBarRows) {
    using engine::ui::LoadingBar;
    // An absent percent means a full bar (100) in JSON and an empty one (0) in the stored form. A
    // JSON nine-slice bar without width and height is a special case: its percent is not applied
    // either, so 30 in the file still reads as 100.
    struct Row {
        const char* name;
        Form form;
        Members members;
        int percent;
        CCSize size;
        CCRect insets;
        int direction;
    } rows[] = {
        {"json without percent", Form::Json, {{"textureData", resource(0, "bar.png")}}, 100, CCSize(200, 20),
         CCRect(0, 0, 0, 0), 0},
        {"binary without percent", Form::Stored, {{"textureData", resource(0, "bar.png")}}, 0, CCSize(200, 20),
         CCRect(0, 0, 0, 0), 0},
        {"json nine-slice without width and height", Form::Json,
         {{"textureData", resource(0, "bar.png")}, {"scale9Enable", flag(true)}, {"percent", num(30)}}, 100,
         CCSize(0, 0), CCRect(0, 0, 1, 1), 0},
        {"json nine-slice with size", Form::Json,
         {{"textureData", resource(0, "bar.png")}, {"scale9Enable", flag(true)}, {"width", num(300)},
          {"height", num(40)}, {"percent", num(30)}, {"capInsetsX", num(2)}},
         30, CCSize(300, 40), CCRect(2, 0, 1, 1), 0},
        {"binary percent 150", Form::Stored, {{"textureData", resource(0, "bar.png")}, {"percent", num(150)}}, 100,
         CCSize(200, 20), CCRect(0, 0, 0, 0), 0},
        {"binary nine-slice insets", Form::Stored,
         {{"ignoreSize", flag(false)}, {"width", num(300)}, {"height", num(40)}, {"scale9Enable", flag(true)},
          {"textureData", resource(0, "bar.png")}, {"capInsetsWidth", num(5)}, {"percent", num(30)}, {"direction", num(1)}},
         30, CCSize(300, 40), CCRect(0, 0, 5, 0), 1},
        {"json direction 1", Form::Json, {{"textureData", resource(0, "bar.png")}, {"direction", num(1)}, {"percent", num(25)}},
         25, CCSize(200, 20), CCRect(0, 0, 0, 0), 1},
    };
    for (const Row& row : rows) {
        auto* bar = read<LoadingBar>("LoadingBar", options(row.members), row.form);
        ASSERT_NE(bar, nullptr) << row.name;
        EXPECT_EQ(bar->getPercent(), row.percent) << row.name;
        // For a plain bar this is the size of bar.png, 200 by 20, whatever the percent: filling
        // crops the picture and leaves the widget's size alone.
        EXPECT_TRUE(near(bar->getSize(), row.size)) << row.name << ": " << bar->getSize();
        // Absent inset width and height count as 1 in a JSON nine-slice bar but as 0 in a stored
        // one. So capInsetsX 2 in JSON gives (2, 0, 1, 1), while capInsetsWidth 5 in the stored
        // form gives (0, 0, 5, 0). Plain bars keep all zeros.
        EXPECT_TRUE(bar->getCapInsets().equals(row.insets)) << row.name;
        EXPECT_EQ(bar->getDirection(), row.direction) << row.name;
        // Only a plain bar draws with a CCSprite, so the static_cast inside is valid only under
        // this test. Nine-slice bars are covered by the size and inset checks above.
        if (!bar->isScale9Enabled()) {
            auto* sprite = static_cast<CCSprite*>(bar->getVirtualRenderer());
            // The visible part is the percent of the 200 wide image: 25 gives 50, and 150, clamped
            // to 100, gives the whole 200. An empty bar has a rectangle 0 wide.
            EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 200.0f * row.percent / 100) << row.name;
            // Direction 1 is shown by mirroring the sprite, so the flip has to agree with the
            // direction even when it was never set.
            EXPECT_EQ(sprite->isFlipX(), row.direction == 1) << row.name;
        }
    }
}

// ---- bitmap-font label ----

TEST_F(KindsReaderTest, BitmapFontLabelRows) {
    using engine::ui::LabelBMFont;
    // The digits in this font are 10 wide and 20 high, so "123" measures 30 by 20 and "12"
    // measures 20 by 20. Without a font there is nothing to measure, and the size stays 0 by 0
    // whatever the text.
    struct Row {
        const char* name;
        Form form;
        Members members;
        const char* text;
        bool font;
        CCSize size;
    } rows[] = {
        {"json common keys only", Form::Json, {}, "Text Label", false, CCSize(0, 0)},
        {"binary common keys only", Form::Stored, {{"name", str("l")}}, "", false, CCSize(0, 0)},
        {"json frame record", Form::Json, {{"fileNameData", resource(1, "digits.fnt")}, {"text", str("12")}}, "12", false,
         CCSize(0, 0)},
        {"json font", Form::Json, {{"fileNameData", resource(0, "digits.fnt")}, {"text", str("123")}}, "123", true,
         CCSize(30, 20)},
        {"binary text before the font", Form::Stored, {{"text", str("12")}, {"fileNameData", resource(0, "digits.fnt")}},
         "12", true, CCSize(20, 20)},
        {"binary frame record", Form::Stored, {{"fileNameData", resource(1, "digits.fnt")}}, "", false, CCSize(0, 0)},
    };
    for (const Row& row : rows) {
        auto* label = read<LabelBMFont>("LabelBMFont", options(row.members), row.form);
        ASSERT_NE(label, nullptr) << row.name;
        // The text is kept whether or not a font could be loaded. That is what lets the stored
        // form give the text first: it is held, then measured once the font arrives. JSON puts
        // "Text Label" where the key is absent, the stored form leaves the text empty.
        EXPECT_STREQ(label->getStringValue(), row.text) << row.name;
        // A font is loaded only from a plain file. A record of type 1 names a sheet frame, which
        // cannot be a bitmap font, so the label stays without one in both forms.
        EXPECT_EQ(label->isFntFileLoaded(), row.font) << row.name;
        EXPECT_TRUE(near(label->getSize(), row.size)) << row.name << ": " << label->getSize();
        if (row.font) {
            EXPECT_EQ(std::string(label->getFntFile()), file("digits.fnt")) << row.name;
        }
    }
}

// ---- label ----

TEST_F(KindsReaderTest, LabelRows) {
    using engine::ui::Label;
    // The font name is a std::string because some rows build it from folder_ at run time. JSON
    // puts the folder only before names ending in .ttf or .TTF and keeps others, such as Helvetica
    // or a.otf, as written. The stored form puts it before every name, so even a family name
    // becomes folder_ + "Helvetica".
    struct Row {
        const char* name;
        Form form;
        Members members;
        std::string text;
        int fontSize;
        std::string fontName;
        bool touchScale;
    } rows[] = {
        {"json empty", Form::Json, {}, "Text Label", 20, "微软雅黑", false},
        {"binary empty", Form::Stored, {{"name", str("l")}}, "", 10, "Thonburi", false},
        {"json ttf name", Form::Json, {{"fontName", str("fonts/a.ttf")}}, "Text Label", 20, folder_ + "fonts/a.ttf", false},
        {"json TTF name", Form::Json, {{"fontName", str("fonts/A.TTF")}}, "Text Label", 20, folder_ + "fonts/A.TTF", false},
        {"json family name", Form::Json, {{"fontName", str("Helvetica")}}, "Text Label", 20, "Helvetica", false},
        {"json other extension", Form::Json, {{"fontName", str("a.otf")}}, "Text Label", 20, "a.otf", false},
        {"binary family name", Form::Stored, {{"fontName", str("Helvetica")}}, "", 10, folder_ + "Helvetica", false},
        {"every key", Form::Stored,
         {{"touchScaleEnable", flag(true)}, {"text", str("hi")}, {"fontSize", num(30)}, {"hAlignment", num(1)}},
         "hi", 30, "Thonburi", true},
        {"every key", Form::Json,
         {{"touchScaleEnable", flag(true)}, {"text", str("hi")}, {"fontSize", num(30)}, {"hAlignment", num(1)}},
         "hi", 30, "微软雅黑", true},
    };
    for (const Row& row : rows) {
        auto* label = read<Label>("Label", options(row.members), row.form);
        ASSERT_NE(label, nullptr) << row.name;
        // Two rows share the name "every key", one for each form, so the form is printed too or a
        // failure could not be told apart.
        EXPECT_EQ(std::string(label->getStringValue()), row.text) << row.name << " " << formName(row.form);
        // An absent size is 20 in JSON, where the reader supplies it, and 10 in the stored form,
        // where the label keeps its own. The stored form likewise keeps Thonburi as the font.
        EXPECT_EQ(label->getFontSize(), row.fontSize) << row.name << " " << formName(row.form);
        EXPECT_EQ(label->getFontName(), row.fontName) << row.name << " " << formName(row.form);
        EXPECT_EQ(label->isTouchScaleChangeEnabled(), row.touchScale) << row.name;
    }
    auto* aligned = read<Label>("Label", options({{"hAlignment", num(2)}, {"vAlignment", num(1)}}), Form::Json);
    ASSERT_NE(aligned, nullptr);
    // The alignment numbers in the file are passed on unchanged. Two different values are used so
    // that a reader that swapped the horizontal and vertical keys would fail.
    EXPECT_EQ(aligned->getTextHorizontalAlignment(), 2);
    EXPECT_EQ(aligned->getTextVerticalAlignment(), 1);
}

// ---- text field ----

TEST_F(KindsReaderTest, TextFieldRows) {
    using engine::ui::TextField;
    // The text column is the value the field holds and shown is what its renderer draws. They
    // differ in two cases: a password is drawn masked, so "abc" shows as "***" or, with its own
    // style, "###"; and an empty field draws its place holder. The default place holders differ by
    // one letter between the forms ("inputs" and "input"), so they must not be merged.
    struct Row {
        const char* name;
        Form form;
        Members members;
        std::string text;
        std::string placeHolder;
        int fontSize;
        std::string fontName;
        bool maxLength;
        int max;
        bool password;
        std::string shown;
    } rows[] = {
        {"json empty", Form::Json, {}, "Text Field", "inputs words here", 20, "微软雅黑", false, 0, false, "Text Field"},
        {"binary empty", Form::Stored, {{"name", str("t")}}, "", "input words here", 20, "Thonburi", false, 0, false,
         "input words here"},
        {"json cut at five", Form::Json,
         {{"text", str("abcdefghijkl")}, {"maxLengthEnable", flag(true)}, {"maxLength", num(5)}}, "abcde",
         "inputs words here", 20, "微软雅黑", true, 5, false, "abcde"},
        {"json maximum without its switch", Form::Json, {{"text", str("abcdefghijkl")}, {"maxLength", num(5)}},
         "abcdefghijkl", "inputs words here", 20, "微软雅黑", false, 0, false, "abcdefghijkl"},
        {"json switch without maximum", Form::Json, {{"text", str("abcdefghijkl")}, {"maxLengthEnable", flag(true)}},
         "abcdefghij", "inputs words here", 20, "微软雅黑", true, 10, false, "abcdefghij"},
        {"json password without style", Form::Json, {{"text", str("abc")}, {"passwordEnable", flag(true)}}, "abc",
         "inputs words here", 20, "微软雅黑", false, 0, true, "***"},
        {"json password with style", Form::Json,
         {{"text", str("abc")}, {"passwordEnable", flag(true)}, {"passwordStyleText", str("#")}}, "abc",
         "inputs words here", 20, "微软雅黑", false, 0, true, "###"},
        {"json style without password", Form::Json, {{"text", str("abc")}, {"passwordStyleText", str("#")}}, "abc",
         "inputs words here", 20, "微软雅黑", false, 0, false, "abc"},
        {"json keys", Form::Json,
         {{"placeHolder", str("who")}, {"text", str("")}, {"fontSize", num(30)}, {"fontName", str("a.ttf")}}, "",
         "who", 30, "a.ttf", false, 0, false, "who"},
        {"binary keys", Form::Stored,
         {{"placeHolder", str("who")}, {"text", str("hi")}, {"fontSize", num(30)}, {"fontName", str("a.ttf")}}, "hi",
         "who", 30, "a.ttf", false, 0, false, "hi"},
        // File order: a maximum before its switch is only stored; after it, it cuts.
        {"binary maximum first", Form::Stored,
         {{"text", str("abcdefgh")}, {"maxLength", num(3)}, {"maxLengthEnable", flag(true)}}, "abcdefgh",
         "input words here", 20, "Thonburi", true, 3, false, "abcdefgh"},
        {"binary switch first", Form::Stored,
         {{"text", str("abcdefgh")}, {"maxLengthEnable", flag(true)}, {"maxLength", num(3)}}, "abc",
         "input words here", 20, "Thonburi", true, 3, false, "abc"},
        {"binary style without password", Form::Stored,
         {{"passwordStyleText", str("#")}, {"text", str("ab")}, {"passwordEnable", flag(true)}}, "ab",
         "input words here", 20, "Thonburi", false, 0, true, "##"},
    };
    for (const Row& row : rows) {
        // The trace adds the row's name to each failure inside this pass, so the checks below do
        // not have to print it themselves.
        SCOPED_TRACE(row.name);
        auto* field = read<TextField>("TextField", options(row.members), row.form);
        ASSERT_NE(field, nullptr);
        // A maximum cuts the held text itself and not just the picture: twelve letters with
        // maxLength 5 become "abcde". In JSON a switch without a number means 10, giving
        // "abcdefghij", and a number without the switch cuts nothing.
        EXPECT_EQ(std::string(field->getStringValue()), row.text);
        EXPECT_EQ(std::string(field->getPlaceHolder()), row.placeHolder);
        EXPECT_EQ(field->getFontSize(), row.fontSize);
        // Unlike the plain label, a text field takes its font name as written in both forms, so
        // "a.ttf" gets no folder.
        EXPECT_EQ(std::string(field->getFontName()), row.fontName);
        EXPECT_EQ(field->isMaxLengthEnabled(), row.maxLength);
        // The maximum has a meaning only while its switch is on. The 0 in the other rows just
        // fills the column and is not compared.
        if (row.maxLength) {
            EXPECT_EQ(field->getMaxLength(), row.max);
        }
        EXPECT_EQ(field->isPasswordEnabled(), row.password);
        // This is the only check that sees the mask character, because the held string stays
        // readable. It also shows that a style given without passwordEnable has no visible effect.
        EXPECT_EQ(std::string(field->getTextFieldRenderer()->getShownString()), row.shown);
    }
}

// JSON takes the touch size only when both sides are given, so a width of 30 alone leaves 0 by 0.
// The stored form sets each side as its key arrives and keeps the other, so 30 alone gives 30 by
// 0, and both keys give 30 by 12 in either order.
TEST_F(KindsReaderTest, TextFieldTouchSizeAndArea) {
    using engine::ui::TextField;
    struct Row {
        const char* name;
        Form form;
        Members members;
        CCSize touch;
        CCSize area;
        int hAlignment;
    } rows[] = {
        {"json both sides", Form::Json, {{"touchSizeWidth", num(30)}, {"touchSizeHeight", num(12)}}, CCSize(30, 12),
         CCSize(0, 0), 0},
        {"json one side", Form::Json, {{"touchSizeWidth", num(30)}}, CCSize(0, 0), CCSize(0, 0), 0},
        {"binary one side", Form::Stored, {{"touchSizeWidth", num(30)}}, CCSize(30, 0), CCSize(0, 0), 0},
        {"binary other side", Form::Stored, {{"touchSizeHeight", num(12)}}, CCSize(0, 12), CCSize(0, 0), 0},
        {"binary both sides", Form::Stored, {{"touchSizeWidth", num(30)}, {"touchSizeHeight", num(12)}},
         CCSize(30, 12), CCSize(0, 0), 0},
        {"binary height first", Form::Stored, {{"touchSizeHeight", num(12)}, {"touchSizeWidth", num(30)}},
         CCSize(30, 12), CCSize(0, 0), 0},
        {"binary area ignored", Form::Stored, {{"areaWidth", num(50)}, {"areaHeight", num(20)}, {"hAlignment", num(2)}},
         CCSize(0, 0), CCSize(0, 0), 0},
        {"json alignment", Form::Json, {{"hAlignment", num(2)}}, CCSize(0, 0), CCSize(0, 0), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* field = read<TextField>("TextField", options(row.members), row.form);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(near(field->getTouchSize(), row.touch)) << field->getTouchSize();
        // Only JSON passes the alignment on to the renderer. A stored field with hAlignment 2 is
        // still expected at 0, so the two forms must not be brought into line here without
        // changing how existing files look.
        EXPECT_EQ(field->getTextFieldRenderer()->getHorizontalAlignment(), row.hAlignment);
    }
}

// ---- atlas label ----

TEST_F(KindsReaderTest, AtlasLabelRows) {
    using engine::ui::LabelAtlas;
    // The size is the number of characters times the cell width, by the cell height: ten default
    // digits in JSON at 24 by 32 give 240 by 32. The stored form has no default text or cell size,
    // so without keys everything is empty or 0.
    struct Row {
        const char* name;
        Form form;
        Members members;
        std::string text;
        std::string map;
        int width;
        int height;
        CCSize size;
    } rows[] = {
        {"json path only", Form::Json, {{"charMapFileData", resource(0, "digits.png")}, {"startCharMap", str("0")}},
         "0123456789", folder_ + "digits.png", 24, 32, CCSize(240, 32)},
        {"json frame record", Form::Json, {{"charMapFileData", resource(1, "digits.png")}}, "", "", 0, 0, CCSize(0, 0)},
        {"json no record", Form::Json, {}, "0123456789", folder_, 24, 32, CCSize(0, 0)},
        {"binary no keys", Form::Stored, {{"name", str("a")}}, "", "", 0, 0, CCSize(0, 0)},
        {"binary decimal sizes", Form::Stored,
         {{"stringValue", str("12")}, {"itemWidth", num(20.7)}, {"itemHeight", num(32)}, {"startCharMap", str("0")},
          {"charMapFileData", resource(0, "digits.png")}},
         "12", folder_ + "digits.png", 20, 32, CCSize(40, 32)},
        {"binary negative size", Form::Stored,
         {{"stringValue", str("12")}, {"itemWidth", num(-24)}, {"itemHeight", num(32)},
          {"charMapFileData", resource(0, "digits.png")}},
         "12", folder_ + "digits.png", 0, 32, CCSize(0, 0)},
        {"binary without a file", Form::Stored, {{"stringValue", str("12")}, {"itemWidth", num(20)}}, "12", "", 20, 0,
         CCSize(0, 0)},
        {"binary frame record", Form::Stored,
         {{"stringValue", str("12")}, {"charMapFileData", resource(1, "digits.png")}}, "", "", 0, 0, CCSize(0, 0)},
    };
    for (const Row& row : rows) {
        auto* atlas = read<LabelAtlas>("LabelAtlas", options(row.members), row.form);
        ASSERT_NE(atlas, nullptr) << row.name;
        // A frame record (type 1) cannot serve as a character map, and the atlas is then not set
        // up at all: even the text "12", written before the record in the stored file, is expected
        // to be empty. With no record at all, by contrast, the text is kept.
        EXPECT_EQ(atlas->getStringValue(), row.text) << row.name;
        // In JSON an absent record still joins an empty path to the folder, which leaves the
        // folder alone as the map name. A frame record leaves the name empty instead.
        EXPECT_EQ(atlas->getCharMapFile(), row.map) << row.name;
        // Stored cell sizes are whole numbers: 20.7 is cut to 20, so "12" measures 2 x 20 = 40
        // wide. A negative width becomes 0, and with a side of 0 the label has no size.
        EXPECT_EQ(atlas->getItemWidth(), row.width) << row.name;
        EXPECT_EQ(atlas->getItemHeight(), row.height) << row.name;
        EXPECT_TRUE(near(atlas->getSize(), row.size)) << row.name << ": " << atlas->getSize();
    }
}

// ---- unsafe names ----

TEST_F(KindsReaderTest, UnsafeNamesLoadNothing) {
    // The names cover several ways of leaving the folder: a leading "..", a ".." further in that
    // climbs past the start, a backslash in place of a slash, and an absolute path. Each row gives
    // one class a single key, so the message and the empty name can come only from that key.
    struct Row {
        const char* classname;
        const char* key;
        Form form;
        ExportValue value;
        const char* logKey;
    } rows[] = {
        {"Button", "normalData", Form::Json, resource(0, "../n.png"), "normalData"},
        {"Button", "disabledData", Form::Stored, resource(0, "/etc/n.png"), "disabledData"},
        {"CheckBox", "frontCrossData", Form::Stored, resource(0, "a/../../n.png"), "frontCrossData"},
        {"Slider", "progressBarData", Form::Json, resource(0, "..\\n.png"), "progressBarData"},
        {"LoadingBar", "textureData", Form::Stored, resource(0, "../bar.png"), "textureData"},
        {"LabelBMFont", "fileNameData", Form::Json, resource(0, "../digits.fnt"), "fileNameData"},
        {"LabelBMFont", "fileNameData", Form::Stored, resource(0, "/digits.fnt"), "fileNameData"},
        {"LabelAtlas", "charMapFileData", Form::Json, resource(0, "../digits.png"), "charMapFileData"},
        {"LabelAtlas", "charMapFileData", Form::Stored, resource(0, "../digits.png"), "charMapFileData"},
        {"Label", "fontName", Form::Json, str("../fonts/a.ttf"), "fontName"},
        {"Label", "fontName", Form::Stored, str("../x"), "fontName"},
    };
    for (const Row& row : rows) {
        // The capture is made anew for each row, so the count below starts from zero and a message
        // from an earlier row cannot satisfy a later one.
        enginetest::LogCapture log;
        Widget* widget = read<Widget>(row.classname, options({{row.key, row.value}}), row.form);
        // A rejected name costs the widget its image or font and nothing more. The widget itself
        // must still be built, or one bad name would lose a whole screen.
        ASSERT_NE(widget, nullptr) << row.classname;
        const std::string line = std::string("Widget file ui/kinds.json: the file name under \"") + row.logKey +
                                 "\" is not a safe relative name";
        // Exactly one message is expected: none would hide the problem, and two would mean the
        // same name is checked or reported twice on its way through the reader.
        EXPECT_EQ(log.count(line), 1u) << row.classname << " " << formName(row.form);
        std::string loaded;
        // The rows name different classes, so each line tries one cast and only the one that
        // matches sets the result. For the button both images are joined, because one row tests
        // the normal image and another the disabled one.
        if (auto* b = dynamic_cast<engine::ui::Button*>(widget)) loaded = std::string(b->getNormalFile()) + b->getDisabledFile();
        if (auto* c = dynamic_cast<engine::ui::CheckBox*>(widget)) loaded = c->getImageFile(engine::ui::CheckBox::kFrontCross);
        if (auto* s = dynamic_cast<engine::ui::Slider*>(widget)) loaded = s->getProgressBarFile();
        if (auto* l = dynamic_cast<engine::ui::LoadingBar*>(widget)) loaded = l->getTextureFile();
        if (auto* f = dynamic_cast<engine::ui::LabelBMFont*>(widget)) loaded = f->getFntFile();
        if (auto* a = dynamic_cast<engine::ui::LabelAtlas*>(widget)) loaded = a->getCharMapFile();
        // A label has a font name even when none is given, so an empty name cannot be asked for.
        // Instead any ".." left in the name is turned into a marker that fails the comparison
        // below.
        if (auto* t = dynamic_cast<engine::ui::Label*>(widget)) loaded = t->getFontName().find("..") != std::string::npos ? "x" : "";
        EXPECT_EQ(loaded, "") << row.classname << " " << formName(row.form);
    }
}

// ---- the seven kinds read from each form ----

TEST_F(KindsReaderTest, FormsAgree) {
    // Builds the options each child shares, then adds the keys of its own kind after them. The x
    // position doubles as the tag, so widgets in the same column have equal tags; the checks
    // further down therefore find children by position or by name, never by tag.
    auto common = [](const char* name, double x, double y, Members more) {
        Members members = {{"name", str(name)},         {"x", num(x)},        {"y", num(y)},
                           {"anchorPointX", num(0.5)},  {"anchorPointY", num(0.5)}, {"opacity", num(220)},
                           {"colorR", num(250)},        {"colorG", num(240)}, {"colorB", num(230)},
                           {"touchAble", flag(true)},   {"tag", num(x)}};
        // Appending keeps the order, so in the stored form the common keys are read before those
        // of the kind. The additions are taken by value, which is why they can be moved out.
        for (auto& m : more) members.push_back(std::move(m));
        return options(std::move(members));
    };
    // Where the forms treat an absent key differently, as with font sizes, font names and
    // percents, the tree gives the value outright, or the forms could not agree. The label uses a
    // .ttf name for the same reason: JSON would leave a family name as it is, while the stored
    // form would put the folder before it.
    const ExportValue tree = widget(
        "Layout", options({{"name", str("root")}, {"width", num(480)}, {"height", num(320)}}),
        {widget("Button", common("button", 60, 280,
                                 {{"normalData", resource(0, "n.png")}, {"pressedData", resource(0, "p.png")},
                                  {"text", str("Go")}, {"fontSize", num(16)}, {"fontName", str("Helvetica")},
                                  {"textColorR", num(1)}, {"textColorG", num(2)}, {"textColorB", num(3)}})),
         widget("CheckBox", common("check", 200, 280,
                                   {{"backGroundBoxData", resource(0, "p.png")}, {"frontCrossData", resource(0, "p.png")}})),
         widget("Slider", common("slider", 200, 200,
                                 {{"barFileNameData", resource(0, "track.png")}, {"progressBarData", resource(0, "track.png")},
                                  {"ballNormalData", resource(0, "p.png")}, {"percent", num(30)}})),
         widget("LoadingBar", common("bar", 200, 150,
                                     {{"textureData", resource(0, "bar.png")}, {"direction", num(1)}, {"percent", num(60)}})),
         widget("LabelBMFont", common("bmfont", 100, 100,
                                      {{"fileNameData", resource(0, "digits.fnt")}, {"text", str("321")}})),
         widget("Label", common("label", 250, 100,
                                {{"text", str("words")}, {"fontSize", num(18)}, {"fontName", str("fonts/a.ttf")},
                                 {"touchScaleEnable", flag(true)}})),
         widget("LabelAtlas", common("atlas", 250, 50,
                                     {{"stringValue", str("42")}, {"charMapFileData", resource(0, "digits.png")},
                                      {"itemWidth", num(24)}, {"itemHeight", num(32)}, {"startCharMap", str("0")}}))});
    // From here on this local hides the file() helper that the other tests use to build full
    // paths, which is why the font path at the end is put together from folder_.
    const ExportValue file = fileWith(tree);
    Widget* json = readFile(file, Form::Json, "ui/kinds.json", folder_);
    Widget* stored = readFile(file, Form::Stored, "ui/kinds.csb", folder_);
    Widget* compressed = readFile(file, Form::Compressed, "ui/kinds.csb", folder_);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(compressed, nullptr);
    // JSON serves as the reference for both other forms, so its number of children is settled
    // before the loop indexes 0 to 6 in it.
    ASSERT_EQ(json->getChildrenCount(), 7u);
    for (Widget* other : {stored, compressed}) {
        ASSERT_EQ(other->getChildrenCount(), 7u);
        for (unsigned i = 0; i < 7; ++i) {
            auto* a = static_cast<Widget*>(json->getChildren()->objectAtIndex(i));
            auto* b = static_cast<Widget*>(other->getChildren()->objectAtIndex(i));
            const std::string name = a->getName();
            EXPECT_EQ(a->getDescription(), b->getDescription()) << name;
            EXPECT_EQ(std::string(a->getName()), b->getName());
            // None of the seven children gives a size of its own, so this compares sizes worked
            // out from images, fonts and text, not numbers copied from the file.
            EXPECT_TRUE(near(a->getSize(), b->getSize())) << name << " " << a->getSize() << " vs " << b->getSize();
            EXPECT_TRUE(near(a->getPosition(), b->getPosition())) << name;
            EXPECT_TRUE(sameColour(a->getColor(), b->getColor())) << name;
            EXPECT_EQ(a->getOpacity(), b->getOpacity()) << name;
            EXPECT_EQ(a->isTouchEnabled(), b->isTouchEnabled()) << name;
            CCNode* ra = a->getVirtualRenderer();
            CCNode* rb = b->getVirtualRenderer();
            // This has to stop the test on a mismatch, because the block below checks only ra
            // before it uses rb.
            ASSERT_EQ(ra != nullptr, rb != nullptr) << name;
            if (ra != nullptr) {
                EXPECT_TRUE(near(ra->getContentSize(), rb->getContentSize())) << name;
                // The widget's size can agree while its picture is stretched differently, so the
                // scale of the renderer is compared as well as its content size.
                EXPECT_FLOAT_EQ(ra->getScaleX(), rb->getScaleX()) << name;
                EXPECT_TRUE(near(ra->getPosition(), rb->getPosition())) << name;
            }
        }
        // The loop above shows only that the forms agree, which they would also do if all of them
        // dropped a key. From here the values are compared with what the tree wrote.
        auto* button = dynamic_cast<engine::ui::Button*>(other->getChildByName("button"));
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->getTitleText(), "Go");
        EXPECT_TRUE(sameColour(button->getTitleColor(), engine::ccc3(1, 2, 3)));
        EXPECT_EQ(dynamic_cast<engine::ui::Slider*>(other->getChildByName("slider"))->getPercent(), 30);
        EXPECT_EQ(dynamic_cast<engine::ui::LoadingBar*>(other->getChildByName("bar"))->getPercent(), 60);
        EXPECT_STREQ(dynamic_cast<engine::ui::LabelBMFont*>(other->getChildByName("bmfont"))->getStringValue(), "321");
        EXPECT_EQ(dynamic_cast<engine::ui::LabelAtlas*>(other->getChildByName("atlas"))->getStringValue(), "42");
        auto* label = dynamic_cast<engine::ui::Label*>(other->getChildByName("label"));
        // The folder goes before a .ttf name in each form, so the same path is expected from the
        // stored and the compressed file.
        EXPECT_EQ(label->getFontName(), folder_ + "fonts/a.ttf");
        EXPECT_TRUE(label->isTouchScaleChangeEnabled());
    }
}

// The sheets a file names under "textures" are loaded from the file's folder before its
// widgets are read, in every form and generation, so the widgets can show their frames.
TEST_F(KindsReaderTest, TheFilesSheetsAreLoadedFromItsFolder) {
    // The sheet has to be on disk before any file is read, and in the same folder that is passed
    // to the reader, because the widget file names it only as "sheet.plist".
    ASSERT_TRUE(spritewriters::writeSheet(folder_, "sheet", spritewriters::standardSheet(), {}));
    for (const char* version : {"1.2.0.0", "0.2.4.0"}) {
        for (Form form : {Form::Json, Form::Stored}) {
            // The older generation is read only as JSON here, which leaves three passes: the newer
            // version in both forms and the older one in JSON.
            if (std::string(version) == "0.2.4.0" && form != Form::Json) continue;
            SCOPED_TRACE(std::string(version) + " " + formName(form));
            // The frame cache is shared by the whole process, so frames loaded by an earlier pass
            // or test would make this one succeed without loading anything. The purge has to come
            // before the cache is fetched, since it discards the shared object.
            engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
            engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
            // Confirms the starting point: if the frame were already known, finding it after the
            // read would prove nothing.
            ASSERT_EQ(frames->spriteFrameByName("plain.png"), nullptr);
            // The panel uses no image, so the frame can reach the cache only through the list of
            // sheets and not as a side effect of reading a widget.
            const ExportValue file = widgetwriters::widgetFile(
                version, 480, 320, {"sheet.plist"}, widget("Panel", options({{"width", num(480)}, {"height", num(320)}})));
            ASSERT_NE(readFile(file, form, "ui/sheeted.json", folder_), nullptr);
            // The check above it must stay fatal, as the next line reads the size through the
            // pointer. The width of 32 then shows that a frame with real data was loaded and not
            // just a name registered.
            ASSERT_NE(frames->spriteFrameByName("plain.png"), nullptr);
            EXPECT_EQ(frames->spriteFrameByName("plain.png")->getOriginalSize().width, 32);
        }
    }
}

}  // namespace
}  // namespace readertest
