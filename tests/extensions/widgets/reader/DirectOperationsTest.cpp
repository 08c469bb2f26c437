// The fifteen direct property operations of the 0.3 tree reader, each driven on its own
// widget from a JSON options record: the common keys and layout parameters, resource records
// of each type, and the per-kind differences from the 0.2.5 generation.
#include "engine/base/CCDirector.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LayoutParameter.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/reader/WidgetPropertiesReader.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"

namespace readertest {
namespace {

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::ccc3;
using engine::extension::WidgetPropertiesReader0300;
using widgetstest::near;
using widgetwriters::Members;
using widgetwriters::resource;

// Each test gets its own reader and document. A test creates a bare widget, turns a few members
// into an options record with `opts` and hands both to a single reader operation, so no tree is
// read and no earlier operation has touched the widget.
class DirectOperationsTest : public ImageReaderTest {
protected:
    void SetUp() override {
        // The base SetUp runs before `folder_` is handed to the reader.
        ImageReaderTest::SetUp();
        // Resource names in the records are relative. The reader needs this folder before the
        // first operation that loads a picture, and `file()` gives the full path expected in
        // return.
        reader_.setFilePath(folder_);
    }
    // The options record of the members (kept until the next call).
    const rapidjson::Value& opts(const Members& members) {
        // The members are written out as JSON text and parsed again, so the reader sees values
        // exactly as they would come from a file. The result refers to `document_`, so two records
        // cannot be held side by side.
        const std::string text = armaturewriters::toExportJson(ExportValue::object(members));
        // An EXPECT and not an ASSERT, because the function returns a value and a fatal assertion
        // works only in functions returning void.
        EXPECT_TRUE(engine::extension::DictionaryHelper::parse(document_, text.data(), text.size()));
        return document_;
    }
    WidgetPropertiesReader0300 reader_;
    // Backs the reference returned by `opts` and is overwritten by each call.
    rapidjson::Document document_;
};

TEST_F(DirectOperationsTest, CommonKeysAndLayoutParameters) {
    engine::ui::Widget* w = engine::ui::Widget::create();
    // "sizeType" and "positionType" 1 switch both to percent. Only one axis of each percentage is
    // given, so the other axis shows its default.
    reader_.setPropsForWidgetFromJsonDictionary(w, opts({{"sizeType", num(1)},
                                                         {"positionType", num(1)},
                                                         {"sizePercentX", num(0.5)},
                                                         {"positionPercentY", num(0.25)},
                                                         {"width", num(99)},
                                                         {"tag", num(4)},
                                                         {"x", num(10)},
                                                         {"y", num(20)}}));
    EXPECT_EQ(w->getSizeType(), engine::ui::kSizePercent);
    EXPECT_EQ(w->getPositionType(), engine::ui::kPositionPercent);
    // "sizePercentY" is absent and counts as 0, giving (0.5, 0). In the same way the absent
    // "positionPercentX" gives (0, 0.25) on the next line.
    EXPECT_TRUE(near(w->getSizePercent(), CCPoint(0.5f, 0)));
    EXPECT_TRUE(near(w->getPositionPercent(), CCPoint(0, 0.25f)));
    EXPECT_FALSE(near(w->getSize(), CCSize(99, 0)));  // "width" is not read here
    EXPECT_EQ(w->getTag(), 4);
    // With no "name" key the widget does not stay unnamed but is called "default". Code that looks
    // widgets up by name can meet several of these.
    EXPECT_EQ(w->getName(), std::string("default"));
    // "x" and "y" are still applied when the position type is percent, so the widget holds both
    // (10, 20) and the percentage.
    EXPECT_TRUE(near(w->getPosition(), CCPoint(10, 20)));

    using engine::ui::LayoutParameter;
    struct Row {
        const char* name;
        Members parameter;
        // None means that the widget must have neither kind of parameter afterwards. The rows with
        // type 0, no type and type 3 all expect that, even where a margin is given, so a margin
        // alone does not create a parameter.
        engine::ui::LayoutParameterType type;
    } rows[] = {
        {"type 0", {{"type", num(0)}, {"marginLeft", num(5)}}, engine::ui::kLayoutParameterNone},
        {"no type", {{"marginLeft", num(5)}}, engine::ui::kLayoutParameterNone},
        {"linear", {{"type", num(1)}, {"gravity", num(2)}, {"marginLeft", num(5)}}, engine::ui::kLayoutParameterLinear},
        {"relative",
         {{"type", num(2)},
          {"relativeName", str("me")},
          {"relativeToName", str("other")},
          {"align", num(3)},
          {"marginTop", num(6)},
          {"marginDown", num(7)}},
         engine::ui::kLayoutParameterRelative},
        {"type 3", {{"type", num(3)}}, engine::ui::kLayoutParameterNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new widget for each row, so that a parameter set by one row cannot be seen by the
        // next.
        engine::ui::Widget* widget = engine::ui::Widget::create();
        reader_.setPropsForWidgetFromJsonDictionary(widget,
                                                    opts({{"layoutParameter", ExportValue::object(row.parameter)}}));
        // A widget keeps its parameters by kind, so both kinds are asked for. That shows the right
        // one was added and also that the other was not.
        LayoutParameter* linear = widget->getLayoutParameter(engine::ui::kLayoutParameterLinear);
        LayoutParameter* relative = widget->getLayoutParameter(engine::ui::kLayoutParameterRelative);
        // These checks do not stop the row when they fail, which is why the details below are
        // guarded by null tests.
        EXPECT_EQ(linear != nullptr, row.type == engine::ui::kLayoutParameterLinear);
        EXPECT_EQ(relative != nullptr, row.type == engine::ui::kLayoutParameterRelative);
        if (linear != nullptr) {
            // The cast relies on the lookup above, which was made by the linear kind. The same
            // holds for the relative one below.
            EXPECT_EQ(static_cast<engine::ui::LinearLayoutParameter*>(linear)->getGravity(), 2);
            EXPECT_FLOAT_EQ(linear->getMargin().left, 5);
        }
        if (relative != nullptr) {
            auto* r = static_cast<engine::ui::RelativeLayoutParameter*>(relative);
            // The widget's own name in the layout and the name of the one it is placed against are
            // different strings, so mixing up "relativeName" and "relativeToName" would show.
            EXPECT_STREQ(r->getRelativeName(), "me");
            EXPECT_STREQ(r->getRelativeToWidgetName(), "other");
            EXPECT_EQ(r->getAlign(), 3);
            EXPECT_FLOAT_EQ(r->getMargin().top, 6);
            // The key for the bottom margin is "marginDown". Top is 6 and bottom 7, so the two
            // cannot be swapped unnoticed.
            EXPECT_FLOAT_EQ(r->getMargin().bottom, 7);
        }
    }
}

TEST_F(DirectOperationsTest, ColourKeys) {
    engine::ui::Widget* w = engine::ui::Widget::create();
    // One colour channel and one anchor axis are given, and the rest shows the defaults: 255 for
    // red, blue and opacity, 0.5 for the horizontal anchor. Green 20 therefore gives (255, 20,
    // 255), and the anchor is (0.5, 1).
    reader_.setColorPropsForWidgetFromJsonDictionary(w, opts({{"colorG", num(20)}, {"anchorPointY", num(1)}}));
    EXPECT_TRUE(sameColour(w->getColor(), ccc3(255, 20, 255)));
    EXPECT_TRUE(near(w->getAnchorPoint(), CCPoint(0.5f, 1)));
    EXPECT_EQ(w->getOpacity(), 255);
}

TEST_F(DirectOperationsTest, ButtonResourceRecords) {
    struct Row {
        const char* name;
        ExportValue record;
        // The normal image expected after the read. A file of type 0 comes back with the folder in
        // front, while a sprite frame of type 1 keeps its bare name, "f".
        std::string file;
        engine::ui::TextureResType type;
    } rows[] = {
        {"file", resource(0, "n.png"), file("n.png"), engine::ui::kTextureResLocal},
        {"frame", resource(1, "f"), "f", engine::ui::kTextureResSpriteFrame},
        {"type 2 keeps the earlier image", resource(2, "n.png"), file("p.png"), engine::ui::kTextureResLocal},
        // No file: the button keeps the image it had.
        {"empty path", resource(0, ""), file("p.png"), engine::ui::kTextureResLocal},
        {"unsafe path", resource(0, "../n.png"), file("p.png"), engine::ui::kTextureResLocal},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* button = engine::ui::Button::create();
        // The button starts with another picture so that "left alone" can be told from "cleared".
        // The last three rows expect p.png to be still there, with its local type.
        button->loadTextureNormal(file("p.png").c_str());
        // Each row also carries an inset and a title. Nine-slice is off, so "capInsetsX" 3 must
        // have no effect, and the title must be set even in the rows whose picture is not loaded.
        reader_.setPropsForButtonFromJsonDictionary(
            button, opts({{"normalData", row.record}, {"capInsetsX", num(3)}, {"text", str("Go")}}));
        EXPECT_EQ(std::string(button->getNormalFile()), row.file);
        EXPECT_EQ(button->getNormalTexType(), row.type);
        EXPECT_TRUE(button->getCapInsetsNormalRenderer().equals(CCRect(0, 0, 0, 0)));  // scale9 off
        EXPECT_STREQ(button->getTitleText(), "Go");
    }
    auto* nine = engine::ui::Button::create();
    // With nine-slice on, the inset now counts. The three inset keys left out are 0, which gives
    // (3, 0, 0, 0), and the size comes from "scale9Width" and "scale9Height", not from the
    // picture.
    reader_.setPropsForButtonFromJsonDictionary(nine, opts({{"scale9Enable", flag(true)},
                                                            {"normalData", resource(0, "n.png")},
                                                            {"capInsetsX", num(3)},
                                                            {"scale9Width", num(70)},
                                                            {"scale9Height", num(30)}}));
    EXPECT_TRUE(nine->getCapInsetsNormalRenderer().equals(CCRect(3, 0, 0, 0)));
    EXPECT_TRUE(near(nine->getSize(), CCSize(70, 30)));
}

TEST_F(DirectOperationsTest, CheckBoxAndImageView) {
    auto* box = engine::ui::CheckBox::create();
    // Two of the check box's image slots are filled in one call, one from a file and one from a
    // sprite frame, so the resource type has to be kept per slot.
    reader_.setPropsForCheckBoxFromJsonDictionary(
        box, opts({{"backGroundBoxData", resource(0, "n.png")}, {"frontCrossDisabledData", resource(1, "f")}}));
    EXPECT_EQ(std::string(box->getImageFile(engine::ui::CheckBox::kBackGround)), file("n.png"));
    EXPECT_EQ(std::string(box->getImageFile(engine::ui::CheckBox::kFrontCrossDisabled)), "f");
    EXPECT_EQ(box->getImageTexType(engine::ui::CheckBox::kFrontCrossDisabled), engine::ui::kTextureResSpriteFrame);

    auto* view = engine::ui::ImageView::create();
    // The nine-slice size of 40 x 30 becomes the size of the view, as no plain "width" or "height"
    // is given here.
    reader_.setPropsForImageViewFromJsonDictionary(view, opts({{"fileNameData", resource(0, "bar.png")},
                                                               {"scale9Enable", flag(true)},
                                                               {"scale9Width", num(40)},
                                                               {"scale9Height", num(30)},
                                                               {"capInsetsWidth", num(2)}}));
    EXPECT_EQ(std::string(view->getTextureFile()), file("bar.png"));
    EXPECT_TRUE(near(view->getSize(), CCSize(40, 30)));
    // "capInsetsWidth" is the one inset given, and the others count as 0. This differs from the
    // JSON image view in ImageViewReaderTest, where absent insets come out as (0, 0, 1, 1).
    EXPECT_TRUE(view->getCapInsets().equals(CCRect(0, 0, 2, 0)));
}

TEST_F(DirectOperationsTest, LabelsAndTextField) {
    auto* label = engine::ui::Label::create();
    reader_.setPropsForLabelFromJsonDictionary(label, opts({{"text", str("hi")}, {"fontSize", num(25)}}));
    EXPECT_STREQ(label->getStringValue(), "hi");
    EXPECT_EQ(label->getFontSize(), 25);

    // The keys that all rows share. The map file record is left out, because its type is what
    // varies, and each row appends its own.
    const Members atlasKeys = {{"stringValue", str("12")}, {"charMapFile", str("")},   {"itemWidth", num(25)},
                               {"itemHeight", num(32)},    {"startCharMap", str("0")}};
    struct Row {
        const char* name;
        ExportValue record;
        // Tells whether the atlas was set up: 25 is the width from the options, and 0 is what a
        // new atlas has when the record's type is not 0.
        int itemWidth;
    } rows[] = {
        {"type 0 as stored", resource(0, "digits.png"), 25},
        {"type 1 keeps the defaults", resource(1, "digits.png"), 0},
        {"type 2 keeps the defaults", resource(2, "digits.png"), 0},
    };
    // With a factor of 2, a reader that scaled the item size would give 50 or 12 rather than the
    // 25 expected for type 0.
    engine::CCDirector::sharedDirector()->setContentScaleFactor(2.0f);  // not applied here
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Copied for each row, so that the record appended next does not pile up in the shared
        // keys.
        Members members = atlasKeys;
        members.emplace_back("charMapFileData", row.record);
        auto* atlas = engine::ui::LabelAtlas::create();
        reader_.setPropsForLabelAtlasFromJsonDictionary(atlas, opts(members));
        EXPECT_EQ(atlas->getItemWidth(), row.itemWidth);
    }
    // The director is shared by the whole process, so the factor has to go back to 1 before
    // anything else runs. The loop uses only non-fatal checks. A fatal one there could leave the
    // test before this line.
    engine::CCDirector::sharedDirector()->setContentScaleFactor(1.0f);

    auto* bm = engine::ui::LabelBMFont::create();
    // A font record of type 0 loads the font file, and the text is set with it. The same record
    // with type 1, below, loads no font.
    reader_.setPropsForLabelBMFontFromJsonDictionary(bm, opts({{"fileNameData", resource(0, "digits.fnt")}, {"text", str("3")}}));
    EXPECT_TRUE(bm->isFntFileLoaded());
    EXPECT_STREQ(bm->getStringValue(), "3");
    auto* bmFrame = engine::ui::LabelBMFont::create();
    reader_.setPropsForLabelBMFontFromJsonDictionary(bmFrame, opts({{"fileNameData", resource(1, "digits.fnt")}}));
    EXPECT_FALSE(bmFrame->isFntFileLoaded());

    auto* field = engine::ui::TextField::create();
    // The limit applies to the text given in the same record: "abcdef" with a maximum length of 2
    // is cut to "ab".
    reader_.setPropsForTextFieldFromJsonDictionary(
        field, opts({{"text", str("abcdef")}, {"maxLengthEnable", flag(true)}, {"maxLength", num(2)}}));
    EXPECT_STREQ(field->getStringValue(), "ab");
}

TEST_F(DirectOperationsTest, LoadingBarAndSlider) {
    auto* bar = engine::ui::LoadingBar::create();
    // Unlike the image view above, the bar takes its nine-slice size from "width" and "height":
    // 120 x 16.
    reader_.setPropsForLoadingBarFromJsonDictionary(bar, opts({{"textureData", resource(0, "bar.png")},
                                                               {"scale9Enable", flag(true)},
                                                               {"capInsetsX", num(4)},
                                                               {"width", num(120)},
                                                               {"height", num(16)},
                                                               {"direction", num(1)},
                                                               {"percent", num(70)}}));
    EXPECT_EQ(std::string(bar->getTextureFile()), file("bar.png"));
    EXPECT_TRUE(bar->isScale9Enabled());
    EXPECT_TRUE(bar->getCapInsets().equals(CCRect(4, 0, 0, 0)));
    EXPECT_TRUE(near(bar->getSize(), CCSize(120, 16)));
    // The direction is compared as the plain number from the file, so 1 has to pass through
    // unchanged.
    EXPECT_EQ(bar->getDirection(), 1);
    EXPECT_EQ(bar->getPercent(), 70);

    // The record is complete, but the older key "barFileName" is missing, so the bar picture is
    // not loaded and its name stays empty.
    auto* noBar = engine::ui::Slider::create();
    reader_.setPropsForSliderFromJsonDictionary(noBar, opts({{"barFileNameData", resource(0, "track.png")}}));
    EXPECT_STREQ(noBar->getBarFile(), "");
    auto* slider = engine::ui::Slider::create();
    // Here "barFileName" is present but empty, and the record is now used. The presence of the key
    // decides, not its value. The ball and progress pictures load from their records with no such
    // companion key.
    reader_.setPropsForSliderFromJsonDictionary(slider, opts({{"barFileName", str("")},
                                                              {"barFileNameData", resource(0, "track.png")},
                                                              {"ballPressedData", resource(0, "p.png")},
                                                              {"percent", num(20)},
                                                              {"progressBarData", resource(0, "bar.png")}}));
    EXPECT_EQ(std::string(slider->getBarFile()), file("track.png"));
    EXPECT_EQ(std::string(slider->getBallPressedFile()), file("p.png"));
    EXPECT_EQ(std::string(slider->getProgressBarFile()), file("bar.png"));
    EXPECT_EQ(slider->getPercent(), 20);
}

TEST_F(DirectOperationsTest, LayoutAndViews) {
    struct Row {
        const char* name;
        Members members;
        // The size expected afterwards. "adaptScreen" makes the reader drop the stated 100 x 50 in
        // favour of 480 x 320.
        CCSize size;
    } rows[] = {
        {"own size", {{"width", num(100)}, {"height", num(50)}}, CCSize(100, 50)},
        {"adapt screen", {{"adaptScreen", flag(true)}, {"width", num(100)}, {"height", num(50)}}, CCSize(480, 320)},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new layout for each row, so the size from the first row cannot carry over into the
        // second.
        auto* layout = engine::ui::Layout::create();
        reader_.setPropsForLayoutFromJsonDictionary(layout, opts(row.members));
        EXPECT_TRUE(near(layout->getSize(), row.size));
    }
    auto* layout = engine::ui::Layout::create();
    reader_.setPropsForLayoutFromJsonDictionary(layout, opts({{"clipAble", flag(true)},
                                                              {"backGroundImageData", resource(0, "n.png")},
                                                              {"bgColorOpacity", num(9)},
                                                              {"layoutType", num(1)}}));
    EXPECT_TRUE(layout->isClippingEnabled());
    EXPECT_EQ(std::string(layout->getBackGroundImageFileName()), file("n.png"));
    EXPECT_EQ(layout->getBackGroundColorOpacity(), 9);
    // "layoutType" 1 is the vertical linear layout. The value 2, used in LayoutKeysBothForms, is
    // the horizontal one.
    EXPECT_EQ(layout->getLayoutType(), engine::ui::kLayoutLinearVertical);
    // No anchor is given, and a layout ends at (0, 0). The colour operation, by contrast, puts an
    // absent "anchorPointX" at 0.5.
    EXPECT_TRUE(near(layout->getAnchorPoint(), CCPoint(0, 0)));

    auto* pages = engine::ui::PageView::create();
    // The page view takes its size from the same "width" and "height" keys as a plain layout.
    reader_.setPropsForPageViewFromJsonDictionary(pages, opts({{"width", num(90)}, {"height", num(60)}}));
    EXPECT_TRUE(near(pages->getSize(), CCSize(90, 60)));

    auto* scroll = engine::ui::ScrollView::create();
    reader_.setPropsForScrollViewFromJsonDictionary(scroll, opts({{"width", num(90)},
                                                                  {"height", num(60)},
                                                                  {"clipAble", flag(false)},
                                                                  {"innerWidth", num(300)},
                                                                  {"innerHeight", num(200)},
                                                                  {"direction", num(2)},
                                                                  {"bounceEnable", flag(true)}}));
    // The content is larger than the 90 x 60 view on both axes, so the stated 300 x 200 is kept as
    // it is.
    EXPECT_TRUE(near(scroll->getInnerContainerSize(), CCSize(300, 200)));
    EXPECT_EQ(scroll->getDirection(), engine::ui::kScrollViewDirectionHorizontal);
    EXPECT_TRUE(scroll->isBounceEnabled());

    auto* list = engine::ui::ListView::create();
    // The direction is given as 1.7 to show how a fraction is handled. It is cut to 1, which is
    // vertical. Rounding would make it 2, which is horizontal.
    reader_.setPropsForListViewFromJsonDictionary(list, opts({{"width", num(90)},
                                                              {"height", num(60)},
                                                              {"innerWidth", num(90)},
                                                              {"innerHeight", num(400)},
                                                              {"direction", num(1.7)},
                                                              {"gravity", num(2)},
                                                              {"itemMargin", num(6)},
                                                              {"bounceEnable", flag(true)}}));
    EXPECT_EQ(list->getDirection(), engine::ui::kScrollViewDirectionVertical);
    // Gravity 2 from the file is the centred horizontal value, the one a binary list has by
    // default in ListKeys.
    EXPECT_EQ(list->getGravity(), engine::ui::kListViewGravityCenterHorizontal);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 6);
    EXPECT_FALSE(list->isBounceEnabled());  // not read for a list
}

}  // namespace
}  // namespace readertest
