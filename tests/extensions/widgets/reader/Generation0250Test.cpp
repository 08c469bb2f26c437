// The 0.2.5 generation of widget files: a table per widget kind over its keys (each row a small
// old file read through GUIReader), the walk's class list, unsafe names, and the same tree
// written in both generations read widget by widget.
#include "engine/base/CCDirector.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "tests/extensions/widgets/WidgetFixture.h"
#include "tests/extensions/widgets/reader/ReaderFixture.h"

namespace readertest {
namespace {

using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::ccc3;
using engine::ui::Widget;
using widgetstest::near;
using widgetwriters::Members;
using widgetwriters::widget;

// Checks how GUIReader turns files of the older generation into widgets, one key or default at a
// time. Each test describes a widget as a list of members; old() puts it under a Panel root,
// readOld() stamps the old version on the file and reads it as JSON, and the typed child comes
// back for the getters to be compared. Images and fonts come from the folder the base fixture
// writes, so sizes expected here follow from those files, such as 100 x 50 for n.png. A null
// result stands for a failed read, a child that was not attached or a class mismatch, so tests
// assert on it before using the pointer.
class Generation0250Test : public ImageReaderTest {
protected:
    // Runs even when an ASSERT has left the test early, so the factor of 2 set in AtlasRows cannot
    // leak into later tests through the shared director. The reset comes before the base teardown,
    // which purges that director.
    void TearDown() override {
        engine::CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        ImageReaderTest::TearDown();
    }
    // A file of version 0.2.4.0 whose root is `tree`.
    Widget* readOld(ExportValue tree) {
        ExportValue file = fileWith(std::move(tree));
        file["version"] = str("0.2.4.0");
        return readFile(file, Form::Json, "ui/old.json", folder_);
    }
    // One widget of the class under a 480 x 320 "Panel".
    template <typename T>
    T* old(const std::string& classname, Members members) {
        // The root has a fixed size and exactly one child, so the count check below tells an
        // attached widget from one the reader dropped.
        Widget* root = readOld(widget("Panel", options({{"width", num(480)}, {"height", num(320)}}),
                                      {widget(classname, options(std::move(members)))}));
        if (root == nullptr || root->getChildrenCount() != 1) return nullptr;
        // A widget of another class gives null here rather than a wrongly typed pointer. The
        // result is borrowed: nothing here retains it, and the fixture drains the pool in its
        // teardown, so it must not be kept beyond the test.
        return dynamic_cast<T*>(root->getChildren()->objectAtIndex(0));
    }
};

// Maps each class name of the old files to the description of the widget it must produce. An empty
// description marks a name that yields no child: "Layout" is refused although newer files use it,
// and "panel" shows that the match depends on case.
TEST_F(Generation0250Test, ClassList) {
    struct Row {
        const char* classname;
        std::string description;
    } rows[] = {
        {"Button", "Button"},         {"TextButton", "Button"},       {"CheckBox", "CheckBox"},
        {"Label", "Label"},           {"TextArea", "Label"},          {"LabelAtlas", "LabelAtlas"},
        {"LoadingBar", "LoadingBar"}, {"ScrollView", "ScrollView"},   {"DragPanel", "ScrollView"},
        {"TextField", "TextField"},   {"ImageView", "ImageView"},     {"Panel", "Layout"},
        {"Slider", "Slider"},         {"LabelBMFont", "LabelBMFont"}, {"Layout", ""},
        {"ListView", ""},             {"PageView", ""},               {"Widget", ""},
        {"panel", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.classname);
        // Read as the base Widget so that one call serves every row; the concrete kind is then
        // told by its description.
        Widget* w = old<Widget>(row.classname, {});
        // old() returns null when the child was not attached, and that is turned into the empty
        // string the table uses for such names.
        EXPECT_EQ(w != nullptr ? w->getDescription() : std::string(), row.description);
    }
    // A root of an unknown class gives no widget; its children are read but not attached.
    EXPECT_EQ(readOld(widget("Layout", options(), {widget("Panel", options())})), nullptr);
}

// Covers the keys shared by the widget kinds, with some left out on purpose: what is absent either
// keeps the widget's own value or gets a fallback, and the two must not be mixed up.
TEST_F(Generation0250Test, CommonAndColourKeys) {
    Widget* plain = old<Widget>("ImageView", {{"width", num(40)},
                                              {"height", num(30)},
                                              {"tag", num(7)},
                                              {"actiontag", num(9)},
                                              {"touchAble", flag(true)},
                                              {"x", num(12)},
                                              {"y", num(-5)},
                                              {"scaleX", num(2)},
                                              {"rotation", num(45)},
                                              {"visible", flag(false)},
                                              {"ZOrder", num(3)},
                                              {"opacity", num(300)},
                                              {"colorG", num(20)},
                                              {"colorB", num(30)},
                                              {"flipX", flag(true)}});
    ASSERT_NE(plain, nullptr);
    // The members carry no "name", so this is the fallback the reader supplies.
    EXPECT_EQ(plain->getName(), std::string("default"));
    EXPECT_EQ(plain->getTag(), 7);
    EXPECT_EQ(plain->getActionTag(), 9);
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_TRUE(near(plain->getPosition(), CCPoint(12, -5)));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1);  // absent: not applied
    EXPECT_FLOAT_EQ(plain->getRotation(), 45);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getZOrder(), 3);
    // Opacity is cut to its low byte, not clamped: 300 is 256 + 44, so 44 is stored rather than
    // 255.
    EXPECT_EQ(plain->getOpacity(), 300 & 0xFF);
    // A missing "colorR" is 255; the others are still read.
    EXPECT_TRUE(sameColour(plain->getColor(), ccc3(255, 20, 30)));
    // Neither anchor key is given. A plain widget falls back to its centre, unlike the Panel
    // below, which falls back to its corner.
    EXPECT_TRUE(near(plain->getAnchorPoint(), CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(plain->isFlipX());
    EXPECT_FALSE(plain->isFlipY());

    // Gives one anchor key out of two, so the fallback is seen to work per axis: x is taken from
    // the file as 1 while y takes the container's 0.
    auto* panel = old<engine::ui::Layout>("Panel", {{"width", num(50)}, {"height", num(60)}, {"anchorPointX", num(1)}});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(near(panel->getAnchorPoint(), CCPoint(1, 0)));  // container: 0 where absent
    EXPECT_TRUE(near(panel->getSize(), CCSize(50, 60)));
    EXPECT_EQ(panel->getOpacity(), 255);  // "opacity" absent: not applied
}

// Checks a Panel with no keys at all, then one with many, then the link between cap insets and
// scale9.
TEST_F(Generation0250Test, PanelRows) {
    using engine::ui::Layout;
    auto* bare = old<Layout>("Panel", {});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getBackGroundColorType(), engine::ui::kLayoutBackGroundColorNone);
    // Missing background channels count as 0, whereas a missing channel of the widget's own colour
    // counts as 255 in CommonAndColourKeys. Sharing one fallback between the two would break one
    // of these tests.
    EXPECT_TRUE(sameColour(bare->getBackGroundColor(), ccc3(0, 0, 0)));
    EXPECT_TRUE(sameColour(bare->getBackGroundStartColor(), ccc3(0, 0, 0)));
    EXPECT_TRUE(sameColour(bare->getBackGroundEndColor(), ccc3(0, 0, 0)));
    EXPECT_TRUE(near(bare->getBackGroundColorVector(), CCPoint(0, 0)));
    // An absent "bgColorOpacity" gives 0, in contrast to the widget's own "opacity", which stays
    // at 255 when its key is missing.
    EXPECT_EQ(bare->getBackGroundColorOpacity(), 0);
    EXPECT_FALSE(bare->isClippingEnabled());

    // The start and end colours each name a single channel, and the insets just x and width, so
    // the fallbacks for the remaining parts show up next to values that were read.
    auto* full = old<Layout>("Panel", {{"clipAble", flag(true)},
                                       {"backGroundScale9Enable", flag(true)},
                                       {"bgColorR", num(1)},
                                       {"bgColorG", num(2)},
                                       {"bgColorB", num(259)},
                                       {"bgStartColorR", num(10)},
                                       {"bgEndColorB", num(30)},
                                       {"vectorX", num(1)},
                                       {"vectorY", num(-1)},
                                       {"bgColorOpacity", num(128)},
                                       {"colorType", num(2)},
                                       {"backGroundImage", str("n.png")},
                                       {"capInsetsX", num(3)},
                                       {"capInsetsWidth", num(4)}});
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isClippingEnabled());
    EXPECT_EQ(full->getBackGroundColorType(), engine::ui::kLayoutBackGroundColorGradient);
    // Blue was written as 259, which is 256 + 3, so keeping the low byte gives 3.
    EXPECT_TRUE(sameColour(full->getBackGroundColor(), ccc3(1, 2, 3)));
    EXPECT_TRUE(sameColour(full->getBackGroundStartColor(), ccc3(10, 0, 0)));
    EXPECT_TRUE(sameColour(full->getBackGroundEndColor(), ccc3(0, 0, 30)));
    EXPECT_TRUE(near(full->getBackGroundColorVector(), CCPoint(1, -1)));
    EXPECT_EQ(full->getBackGroundColorOpacity(), 128);
    // The file holds the bare name; the reader puts the folder passed to it in front, which is
    // what file() rebuilds.
    EXPECT_EQ(std::string(full->getBackGroundImageFileName()), file("n.png"));
    // The rectangle is x, y, width, height; the missing y and height are 0.
    EXPECT_TRUE(full->getBackGroundImageCapInsets().equals(CCRect(3, 0, 4, 0)));
    // Insets are read only with scale9 on.
    auto* flat = old<Layout>("Panel", {{"backGroundImage", str("n.png")}, {"capInsetsX", num(3)}});
    // Same image and same "capInsetsX" as above, but without "backGroundScale9Enable", so the
    // inset of 3 must be ignored.
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->getBackGroundImageCapInsets().equals(CCRect(0, 0, 0, 0)));
}

// Both old class names must lead to the same widget and the same keys, so the body runs once for
// each of them.
TEST_F(Generation0250Test, ScrollViewRows) {
    for (const char* classname : {"ScrollView", "DragPanel"}) {
        SCOPED_TRACE(classname);
        auto* view = old<engine::ui::ScrollView>(classname, {{"width", num(100)},
                                                             {"height", num(80)},
                                                             {"clipAble", flag(false)},
                                                             {"innerWidth", num(300)},
                                                             {"innerHeight", num(200)},
                                                             {"direction", num(2.9)},
                                                             {"bounceEnable", flag(true)},
                                                             {"bgColorOpacity", num(50)}});
        ASSERT_NE(view, nullptr);
        // The inner size of 300 x 200 is larger than the view's 100 x 80 on both axes, so a value
        // mistakenly taken from the outer size would be noticed.
        EXPECT_TRUE(near(view->getInnerContainerSize(), CCSize(300, 200)));
        // The file holds 2.9, so a fractional direction must still end up as a valid enum value,
        // here the horizontal one.
        EXPECT_EQ(view->getDirection(), engine::ui::kScrollViewDirectionHorizontal);
        EXPECT_TRUE(view->isBounceEnabled());
        // A scroll view reads the background keys of a Panel as well as its own.
        EXPECT_EQ(view->getBackGroundColorOpacity(), 50);
    }
    // A direction far outside the int range saturates instead of overflowing.
    auto* huge = old<engine::ui::ScrollView>("DragPanel", {{"direction", num(1e30)}});
    // Converting 1e30 straight to int is undefined behaviour in C++. What is asked here is that
    // such a file still yields a widget.
    ASSERT_NE(huge, nullptr);
}

// Runs through a plain button, a scale9 button and one whose images are sprite frames.
TEST_F(Generation0250Test, ButtonRows) {
    using engine::ui::Button;
    // The inset and scale9 sizes are given while "scale9Enable" is missing, so the checks below
    // can show that they have no effect on their own.
    auto* flat = old<Button>("Button", {{"normal", str("n.png")},
                                        {"pressed", str("p.png")},
                                        {"capInsetsX", num(5)},
                                        {"scale9Width", num(300)},
                                        {"scale9Height", num(90)},
                                        {"text", str("Go")},
                                        {"textColorG", num(0)},
                                        {"fontSize", num(18)},
                                        {"fontName", str("Sans")}});
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->isScale9Enabled());
    EXPECT_EQ(std::string(flat->getNormalFile()), file("n.png"));
    EXPECT_EQ(std::string(flat->getPressedFile()), file("p.png"));
    // "disabled" is not among the members, so no file is set for that state, not even the bare
    // folder path.
    EXPECT_EQ(std::string(flat->getDisabledFile()), "");
    EXPECT_TRUE(flat->getCapInsetsNormalRenderer().equals(CCRect(0, 0, 0, 0)));
    EXPECT_TRUE(near(flat->getSize(), CCSize(100, 50)));  // the image's size, not scale9's
    EXPECT_EQ(std::string(flat->getTitleText()), "Go");
    // Red and blue are missing and become 255, while the green of 0 in the file is kept: a zero
    // must not be taken for an absent key.
    EXPECT_TRUE(sameColour(flat->getTitleColor(), ccc3(255, 0, 255)));
    EXPECT_FLOAT_EQ(flat->getTitleFontSize(), 18);
    EXPECT_EQ(std::string(flat->getTitleFontName()), "Sans");

    // Uses the other class name for a button and switches scale9 on, which makes the same kinds of
    // keys count.
    auto* nine = old<Button>("TextButton", {{"scale9Enable", flag(true)},
                                            {"normal", str("n.png")},
                                            {"capInsetsX", num(5)},
                                            {"capInsetsHeight", num(6)},
                                            {"scale9Width", num(300)},
                                            {"scale9Height", num(90)}});
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->isScale9Enabled());
    EXPECT_TRUE(nine->getCapInsetsNormalRenderer().equals(CCRect(5, 0, 0, 6)));
    // The size now comes from the scale9 keys instead of the 100 x 50 of n.png.
    EXPECT_TRUE(near(nine->getSize(), CCSize(300, 90)));

    // Merged: the bare names are frame names of the cache.
    auto* merged = old<Button>("Button", {{"normal", str("f")}, {"useMergedTexture", flag(true)}});
    ASSERT_NE(merged, nullptr);
    // The name must stay "f" without the folder, since a frame is looked up by its exact name. No
    // such frame is put in the cache here, so the checks concern the recorded name and texture
    // type.
    EXPECT_EQ(std::string(merged->getNormalFile()), "f");
    EXPECT_EQ(merged->getNormalTexType(), engine::ui::kTextureResSpriteFrame);
}

TEST_F(Generation0250Test, CheckBoxImageViewBarAndSliderRows) {
    auto* box = old<engine::ui::CheckBox>("CheckBox", {{"backGroundBox", str("n.png")}, {"frontCross", str("p.png")}});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->getImageFile(engine::ui::CheckBox::kBackGround)), file("n.png"));
    EXPECT_EQ(std::string(box->getImageFile(engine::ui::CheckBox::kFrontCross)), file("p.png"));
    // The selected background has no key in this file and stays empty.
    EXPECT_EQ(std::string(box->getImageFile(engine::ui::CheckBox::kBackGroundSelected)), "");

    auto* image = old<engine::ui::ImageView>("ImageView", {{"fileName", str("bar.png")},
                                                           {"scale9Enable", flag(true)},
                                                           {"scale9Width", num(50)},
                                                           {"scale9Height", num(30)},
                                                           {"capInsetsY", num(2)}});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(image->getTextureFile()), file("bar.png"));
    // With scale9 on, the size is the 50 x 30 of the file and not the 200 x 20 of bar.png.
    EXPECT_TRUE(near(image->getSize(), CCSize(50, 30)));
    EXPECT_TRUE(image->getCapInsets().equals(CCRect(0, 2, 0, 0)));
    auto* frame = old<engine::ui::ImageView>("ImageView", {{"fileName", str("f")}, {"useMergedTexture", flag(true)}});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(frame->getTextureFile()), "f");
    EXPECT_EQ(frame->getTextureResType(), engine::ui::kTextureResSpriteFrame);

    auto* bar = old<engine::ui::LoadingBar>("LoadingBar",
                                            {{"texture", str("bar.png")}, {"direction", num(1)}, {"percent", num(40)}});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string(bar->getTextureFile()), file("bar.png"));
    EXPECT_EQ(bar->getDirection(), 1);
    EXPECT_EQ(bar->getPercent(), 40);
    // Each kind's one flag turns its image names into frame names, unprefixed.
    auto* frameBar = old<engine::ui::LoadingBar>("LoadingBar", {{"texture", str("b")}, {"useMergedTexture", flag(true)}});
    ASSERT_NE(frameBar, nullptr);
    EXPECT_EQ(std::string(frameBar->getTextureFile()), "b");
    auto* frameBox = old<engine::ui::CheckBox>("CheckBox", {{"frontCross", str("c")}, {"useMergedTexture", flag(true)}});
    ASSERT_NE(frameBox, nullptr);
    EXPECT_EQ(std::string(frameBox->getImageFile(engine::ui::CheckBox::kFrontCross)), "c");
    // One flag covers the bar and the ball together, so both names have to come back without the
    // folder.
    auto* frameSlider = old<engine::ui::Slider>(
        "Slider", {{"barFileName", str("t")}, {"ballNormal", str("k")}, {"useMergedTexture", flag(true)}});
    ASSERT_NE(frameSlider, nullptr);
    EXPECT_EQ(std::string(frameSlider->getBarFile()), "t");
    EXPECT_EQ(std::string(frameSlider->getBallNormalFile()), "k");

    auto* slider = old<engine::ui::Slider>("Slider", {{"barTextureScale9Enable", flag(true)},
                                                      {"barFileName", str("track.png")},
                                                      {"length", num(150)},
                                                      {"ballNormal", str("p.png")},
                                                      {"percent", num(30)},
                                                      {"progressBarFileName", str("bar.png")}});
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(std::string(slider->getBarFile()), file("track.png"));
    // track.png is 290 wide, so a width of 150 can only come from "length" applied with scale9 on.
    EXPECT_FLOAT_EQ(slider->getSize().width, 150);
    EXPECT_EQ(std::string(slider->getBallNormalFile()), file("p.png"));
    EXPECT_EQ(slider->getPercent(), 30);
    EXPECT_EQ(std::string(slider->getProgressBarFile()), file("bar.png"));
    // Without "barFileName" no bar is loaded.
    auto* noBar = old<engine::ui::Slider>("Slider", {{"length", num(150)}, {"barTextureScale9Enable", flag(true)}});
    ASSERT_NE(noBar, nullptr);
    EXPECT_EQ(std::string(noBar->getBarFile()), "");
}

// Covers the labels, the bitmap font label and the text field, mostly for what happens to the text
// when a related key is missing.
TEST_F(Generation0250Test, TextRows) {
    using engine::ui::Label;
    auto* label = old<Label>("TextArea", {{"text", str("hi")}, {"fontSize", num(30)}, {"hAlignment", num(2)}});
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getStringValue(), "hi");
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getTextHorizontalAlignment(), 2);
    // A missing or non-text "text" skips the call: the widget keeps its own.
    for (Members members : {Members{}, Members{{"text", num(5)}}}) {
        // The second pass holds the number 5 as "text"; it is not converted to "5", so both passes
        // must end with an empty string.
        auto* bare = old<Label>("Label", members);
        ASSERT_NE(bare, nullptr);
        EXPECT_STREQ(bare->getStringValue(), "");
    }

    auto* bm = old<engine::ui::LabelBMFont>("LabelBMFont", {{"fileName", str("digits.fnt")}, {"text", str("12")}});
    ASSERT_NE(bm, nullptr);
    EXPECT_TRUE(bm->isFntFileLoaded());
    EXPECT_STREQ(bm->getStringValue(), "12");
    auto* noFont = old<engine::ui::LabelBMFont>("LabelBMFont", {{"text", str("3")}});
    ASSERT_NE(noFont, nullptr);
    EXPECT_FALSE(noFont->isFntFileLoaded());
    // The text is kept even though no font was loaded, so a missing "fileName" must not end the
    // read early.
    EXPECT_STREQ(noFont->getStringValue(), "3");

    // The text has 8 characters against a limit of 3, and password mode is on, so the limit and
    // the masking are checked on the same value.
    auto* field = old<engine::ui::TextField>("TextField", {{"placeHolder", str("who")},
                                                           {"text", str("abcdefgh")},
                                                           {"maxLengthEnable", flag(true)},
                                                           {"maxLength", num(3)},
                                                           {"passwordEnable", flag(true)},
                                                           {"passwordStyleText", str("#")},
                                                           {"touchSizeWidth", num(20)},
                                                           {"touchSizeHeight", num(10)}});
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->getPlaceHolder(), "who");
    EXPECT_STREQ(field->getStringValue(), "abc");
    // Masking affects only what is shown: the stored value above is still "abc", and the renderer
    // shows one "#" for each of its 3 characters.
    EXPECT_EQ(std::string(field->getTextFieldRenderer()->getShownString()), "###");
    EXPECT_TRUE(near(field->getTouchSize(), CCSize(20, 10)));
    auto* bareField = old<engine::ui::TextField>("TextField", {});
    ASSERT_NE(bareField, nullptr);
    EXPECT_STREQ(bareField->getStringValue(), "");
    // With no "placeHolder" key the field ends up with this default text, while its value above is
    // empty.
    EXPECT_STREQ(bareField->getPlaceHolder(), "input words here");
}

TEST_F(Generation0250Test, AtlasRows) {
    using engine::ui::LabelAtlas;
    // "startCharMap" has to stay last, because the partial list below is made by dropping the
    // final member. The width of 25 is odd on purpose for the scaled case: halving it leaves a
    // fraction.
    const Members complete = {{"stringValue", str("123")},
                              {"charMapFile", str("digits.png")},
                              {"itemWidth", num(25)},
                              {"itemHeight", num(32)},
                              {"startCharMap", str("0")}};
    auto* atlas = old<LabelAtlas>("LabelAtlas", complete);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getStringValue(), "123");
    EXPECT_EQ(atlas->getCharMapFile(), file("digits.png"));
    EXPECT_EQ(atlas->getItemWidth(), 25);
    // Without "startCharMap" the atlas keeps its defaults entirely.
    Members partial(complete.begin(), complete.end() - 1);
    auto* bare = old<LabelAtlas>("LabelAtlas", partial);
    ASSERT_NE(bare, nullptr);
    // The other four keys are still present, so an empty string and a width of 0 show that the
    // atlas is set up from the complete set or not at all.
    EXPECT_EQ(bare->getStringValue(), "");
    EXPECT_EQ(bare->getItemWidth(), 0);
    // Item sizes are divided by the content scale factor.
    engine::CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    auto* scaled = old<LabelAtlas>("LabelAtlas", complete);
    ASSERT_NE(scaled, nullptr);
    // 25 / 2 is 12.5 and comes out as 12, while the height of 32 divides evenly to 16. The file is
    // the same as in the first read; just the director's factor has changed.
    EXPECT_EQ(scaled->getItemWidth(), 12);
    EXPECT_EQ(scaled->getItemHeight(), 16);
}

// Names that leave the folder must be refused with one log message, yet the widget itself is still
// created. The rows cover a parent step, an absolute path, a path that goes down one level and up
// two, and a backslash separator. The LabelAtlas row lists all its keys because an incomplete set
// leaves the atlas at its defaults.
TEST_F(Generation0250Test, UnsafeNamesLoadNothing) {
    struct Row {
        const char* classname;
        Members members;
    } rows[] = {
        {"Button", {{"normal", str("../n.png")}}},
        {"ImageView", {{"fileName", str("/etc/passwd")}}},
        {"LabelBMFont", {{"fileName", str("a/../../x.fnt")}, {"text", str("1")}}},
        {"LabelAtlas",
         {{"stringValue", str("1")}, {"charMapFile", str("../d.png")}, {"itemWidth", num(8)}, {"itemHeight", num(8)},
          {"startCharMap", str("0")}}},
        {"Panel", {{"backGroundImage", str("..\\\\n.png")}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.classname);
        // Created before the read and destroyed with each pass, so the count of 1 belongs to the
        // current row.
        enginetest::LogCapture log;
        Widget* w = old<Widget>(row.classname, row.members);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(log.count("not a safe relative name"), 1u);
    }
    auto* button = old<engine::ui::Button>("Button", {{"normal", str("../n.png")}});
    ASSERT_NE(button, nullptr);
    // The refused name is not stored either: the getter returns an empty string, as for a button
    // without that key.
    EXPECT_EQ(std::string(button->getNormalFile()), "");
}

// The same tree in both generations reads to the same widgets, given the documented
// differences (images by plain names, absolute sizes and positions).
TEST_F(Generation0250Test, SameTreeInBothGenerations) {
    // Appended to each child in both trees, so any difference in position comes from the reading
    // and not from the input.
    const Members place = {{"x", num(100)}, {"y", num(60)}};
    // Takes the first list by value and appends to that copy, so the shared list can be reused for
    // every widget.
    auto with = [](Members members, const Members& more) {
        members.insert(members.end(), more.begin(), more.end());
        return options(std::move(members));
    };
    // Uses the old names where the generations differ: "Panel", "TextButton", and images as plain
    // strings under "normal", "fileName" and "charMapFile".
    const ExportValue oldTree = widget(
        "Panel", options({{"name", str("root")}, {"width", num(480)}, {"height", num(320)}}),
        {widget("TextButton", with({{"name", str("button")}, {"normal", str("n.png")}, {"text", str("Go")}}, place)),
         widget("ImageView", with({{"name", str("image")}, {"fileName", str("bar.png")}}, place)),
         widget("LabelAtlas", with({{"name", str("atlas")},
                                    {"stringValue", str("12")},
                                    {"charMapFile", str("digits.png")},
                                    {"itemWidth", num(24)},
                                    {"itemHeight", num(32)},
                                    {"startCharMap", str("0")}},
                                   place))});
    // The counterpart of the tree above: "Layout" and "Button" replace the old class names, and
    // each image is a resource value under a key ending in "Data". Names, texts and numbers have
    // to stay equal in both trees, or the comparison below loses its meaning.
    const ExportValue newTree = widget(
        "Layout", options({{"name", str("root")}, {"width", num(480)}, {"height", num(320)}}),
        {widget("Button", with({{"name", str("button")}, {"normalData", widgetwriters::resource(0, "n.png")},
                                {"text", str("Go")}},
                               place)),
         widget("ImageView", with({{"name", str("image")}, {"fileNameData", widgetwriters::resource(0, "bar.png")}}, place)),
         widget("LabelAtlas", with({{"name", str("atlas")},
                                    {"stringValue", str("12")},
                                    {"charMapFileData", widgetwriters::resource(0, "digits.png")},
                                    {"itemWidth", num(24)},
                                    {"itemHeight", num(32)},
                                    {"startCharMap", str("0")}},
                                   place))});
    Widget* oldRoot = readOld(oldTree);
    Widget* newRoot = readFile(fileWith(newTree), Form::Json, "ui/new.json", folder_);
    ASSERT_NE(oldRoot, nullptr);
    ASSERT_NE(newRoot, nullptr);
    EXPECT_TRUE(near(oldRoot->getSize(), newRoot->getSize()));
    for (const char* name : {"button", "image", "atlas"}) {
        SCOPED_TRACE(name);
        Widget* a = oldRoot->getChildByName(name);
        Widget* b = newRoot->getChildByName(name);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // The button was written as "TextButton" in one tree and "Button" in the other, so the
        // comparison is made on the resulting widget kind.
        EXPECT_EQ(a->getDescription(), b->getDescription());
        EXPECT_TRUE(near(a->getPosition(), b->getPosition())) << a->getPosition() << " " << b->getPosition();
        EXPECT_TRUE(near(a->getSize(), b->getSize())) << a->getSize() << " " << b->getSize();
        EXPECT_TRUE(near(a->getAnchorPoint(), b->getAnchorPoint()));
    }
    // The casts are unchecked and rely on the loop above, whose ASSERTs end the test if a named
    // child is missing. Equal paths show that a plain name and a resource value resolve to the
    // same file.
    EXPECT_STREQ(static_cast<engine::ui::Button*>(oldRoot->getChildByName("button"))->getNormalFile(),
                 static_cast<engine::ui::Button*>(newRoot->getChildByName("button"))->getNormalFile());
    EXPECT_EQ(static_cast<engine::ui::LabelAtlas*>(oldRoot->getChildByName("atlas"))->getCharMapFile(),
              static_cast<engine::ui::LabelAtlas*>(newRoot->getChildByName("atlas"))->getCharMapFile());
}

}  // namespace
}  // namespace readertest
