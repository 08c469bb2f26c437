/*
 * Builds three widget export trees in memory and writes no file itself: the main demo, a smaller
 * one in an older form, and one with two text fields. Small helpers turn values into key and value
 * lists, others wrap such a list and its children into a widget, and each tree function nests
 * these under a root that widgetFile closes. Children are moved into their parent, so a tree is
 * built from the leaves up. Image names come from the demo assets with their folder prefix cut
 * off.
 */
#include "tools/widgets/WidgetDemoFile.h"

#include <string>

#include "tools/widgets/WidgetDemoAssets.h"
#include "tools/widgets/WidgetsDemo.h"

namespace widgetdemo {

namespace {

using widgetwriters::ExportValue;
using widgetwriters::Members;
using widgetwriters::widget;

// Takes a double so that ints, floats and colour bytes can all be passed without a cast; each of
// them converts exactly.
ExportValue num(double value) { return ExportValue::number(value); }
ExportValue str(const std::string& text) { return ExportValue::string(text); }
ExportValue flag(bool value) { return ExportValue::boolean(value); }

// The demo names its images "widgets/<file>"; the file sits in that folder.
std::string local(const char* name) { return std::string(name).substr(std::string("widgets/").size()); }

// Appends without looking for duplicates, so callers must not restate a key that is already in
// members. layout() does its own replacing for that reason. more is taken by value, so its entries
// can be moved out.
void add(Members& members, Members more) {
    for (auto& m : more) members.push_back(std::move(m));
}

// Keys every widget states, so that nothing depends on a form's defaults or on what the
// binary readers stage from the widget before.
Members placed(float x, float y, float w, float h) {
    // x and y are written as given. layout() passes a box's own x and y, while the callers of
    // image() and at() pass middle points.
    return {{"tag", num(0)},        {"x", num(x)},          {"y", num(y)},           {"width", num(w)},           {"height", num(h)},
            {"sizePercentX", num(0)}, {"sizePercentY", num(0)}, {"positionPercentX", num(0)}, {"positionPercentY", num(0)},
            {"adaptScreen", flag(false)}};
}

// A layout with no background unless the extra keys give one.
ExportValue layout(const Box& box, Members more, std::vector<ExportValue> children = {}, const char* classname = "Layout") {
    // The defaults come first and the caller's keys are laid over them below, so a caller states
    // only what differs: solid() turns colorType 0 into 1, and its bgColorR, which has no default
    // here, is appended.
    Members members = placed(box.x, box.y, box.w, box.h);
    add(members, {{"colorType", num(0)}, {"bgColorOpacity", num(255)}, {"clipAble", flag(false)},
                  {"vectorX", num(0)},   {"vectorY", num(-1)}});
    // Later keys win in the binary form and are looked up first in JSON: drop the defaults
    // the extra keys restate.
    for (auto& m : more) {
        bool replaced = false;
        for (auto& have : members) {
            if (have.first == m.first) {
                // The value is copied, not moved, because the loop goes on over the remaining
                // members and m must stay whole until it ends.
                have.second = m.second;
                replaced = true;
            }
        }
        // Reached with m untouched only when no default had its key, so moving it is fine here.
        if (!replaced) members.push_back(std::move(m));
    }
    return widget(classname, ExportValue::object(std::move(members)), std::move(children));
}

// For colours kept as three raw bytes. The parameter is really a pointer, so the array must hold
// at least three. bgColorOpacity is not among the keys: layout() supplies 255, and a widget built
// without layout() has to state it.
Members solid(const unsigned char c[3]) {
    return {{"colorType", num(1)}, {"bgColorR", num(c[0])}, {"bgColorG", num(c[1])}, {"bgColorB", num(c[2])}};
}
// Goes through the array form, so the key names stand in one place.
Members solid(Colour c) {
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    return solid(rgb);
}

// An image view at its own size, or stretched to (w, h).
ExportValue image(const char* name, float x, float y, float w = 0, float h = 0, Members more = {}) {
    Members members = placed(x, y, w, h);
    // Both sides must be above zero for the size to count: (48, 48) gives false, while (0, 0), or
    // just one side given, gives true and the image keeps its own size.
    members.push_back({"ignoreSize", flag(!(w > 0 && h > 0))});
    members.push_back({"fileNameData", widgetwriters::resource(0, local(name))});
    add(members, std::move(more));
    return widget("ImageView", ExportValue::object(std::move(members)));
}

// Sets gravity and two margins only; the type and the other margins stay at the defaults of
// LayoutParameterSpec.
ExportValue linear(int gravity, float top, float left) {
    widgetwriters::LayoutParameterSpec spec;
    spec.gravity = gravity;
    spec.marginTop = top;
    spec.marginLeft = left;
    return widgetwriters::layoutParameter(spec);
}

// relativeTo is the name another child gave itself through name; callers pass "" for it when the
// parent is meant. Both names are plain strings, so a misspelt one is not noticed here.
ExportValue relative(int align, const char* relativeTo, const char* name, float left = 0, float top = 0) {
    widgetwriters::LayoutParameterSpec spec;
    spec.type = 2;
    spec.align = align;
    spec.relativeToName = relativeTo;
    spec.relativeName = name;
    spec.marginLeft = left;
    spec.marginTop = top;
    return widgetwriters::layoutParameter(spec);
}

// Callers index this with i % 3, so the divisor must change with the number of tiles.
const char* const kTiles[] = {kRedTile, kGreenTile, kBlueTile};

// Clip inside clip: the outer box holds a 200 × 200 image and a second clipping layout, which
// holds its own 200 × 200 image. Each image is centred in its own box, in that box's coordinates.
ExportValue clipping(const Box& box, const char* outerTile, const char* innerTile) {
    // Called on the spot to join the background keys with clipAble, which then replaces the false
    // that layout() starts from.
    return layout(box, [&] {
        Members m = solid(kClipBackground);
        m.push_back({"clipAble", flag(true)});
        return m;
    }(),
                  {image(outerTile, box.w / 2, box.h / 2, 200, 200),
                   layout(kNestedClip, {{"clipAble", flag(true)}},
                          {image(innerTile, kNestedClip.w / 2, kNestedClip.h / 2, 200, 200)})});
}

ExportValue cap9(Members more) {
    // 48 - 2 * 16 = 16, so the insets are the 16 × 16 square at (16, 16), just the centre that
    // writeFrame paints in the other colour. Image and insets share the constants and change
    // together.
    const float inner = static_cast<float>(kFrameSide - 2 * kFrameCap);
    add(more, {{"capInsetsX", num(kFrameCap)}, {"capInsetsY", num(kFrameCap)}, {"capInsetsWidth", num(inner)},
               {"capInsetsHeight", num(inner)}});
    // Returns a finished object, so every other key must already be in the list when cap9 is
    // called.
    return ExportValue::object(std::move(more));
}

// One action for the node tagged kPulseTag, the number demoFileTree writes as "actiontag" on the
// red tile. The first frame has that tile's own position, (35, 105), so the action starts where
// the layout puts it.
ExportValue pulse() {
    using widgetwriters::FrameSpec;
    // All five switches are on in each frame, so a frame states position, scale, rotation, tint
    // and opacity together and leaves none to its neighbours. y is fixed: the tile moves sideways
    // only.
    auto at = [](int index, float x, float scale, float rotation, int r, int g, int b, int opacity) {
        FrameSpec f;
        f.frameid = index;
        f.move = true;
        f.x = x;
        f.y = 105;
        f.scale = true;
        f.scaleX = f.scaleY = scale;
        f.rotate = true;
        f.rotation = rotation;
        f.tint = true;
        f.red = r;
        f.green = g;
        f.blue = b;
        f.fade = true;
        f.opacity = opacity;
        // The first frame gets tween type 0 and the later ones 6.
        f.tweenType = index == 0 ? 0 : 6;
        return widgetwriters::frame(f);
    };
    return widgetwriters::animation({widgetwriters::action(
        kPulseAction, true, 0.1,
        {widgetwriters::actionNode(kPulseTag, {at(0, 35, 1, 0, 255, 255, 255, 255), at(10, 70, 1.5, 90, 255, 230, 60, 120),
                                               at(20, 35, 1, 180, 255, 255, 255, 255)})})});
}

// A plain widget at a middle point: its size follows its content unless `w` and `h` are given.
Members at(const char* name, float x, float y, bool touch, float w = 0, float h = 0) {
    Members members = placed(x, y, w, h);
    // The same rule as in image(): both w and h above zero turn ignoreSize off, otherwise it is
    // on.
    add(members, {{"name", str(name)}, {"ignoreSize", flag(!(w > 0 && h > 0))}, {"touchAble", flag(touch)}});
    return members;
}

// For members built by hand; image() makes the same resource value itself.
ExportValue res(const char* name) { return widgetwriters::resource(0, local(name)); }

// Title keys every button states (the forms' defaults differ).
void title(Members& members, const char* text) {
    add(members, {{"text", str(text)}, {"fontName", str(kLabelFont)}, {"fontSize", num(16)},
                  {"textColorR", num(20)}, {"textColorG", num(20)}, {"textColorB", num(20)}});
}

// Appends the buttons, check boxes, sliders, loading bars and labels to top. They are siblings at
// root level, placed by middle point in the root's coordinates.
void addPlainWidgets(std::vector<ExportValue>& top) {
    // The pair type is spelled out because a loop over a braced list needs elements of one known
    // type.
    for (const auto& [name, box] : {std::pair<const char*, Box>{kButtonPlainName, kButtonPlain},
                                    std::pair<const char*, Box>{kButtonDisabledName, kButtonDisabled},
                                    std::pair<const char*, Box>{kButtonTitledName, kButtonTitled}}) {
        Members m = at(name, box.midX(), box.midY(), true);
        // All three buttons get the same images and touch flag; nothing here marks
        // kButtonDisabledName as disabled, the file only gives it its name and place.
        add(m, {{"normalData", res(kButtonNormalImage)}, {"pressedData", res(kButtonPressedImage)},
                {"disabledData", res(kButtonDisabledImage)}, {"scale9Enable", flag(false)}});
        // Compared as std::string so that the characters count and not the pointers.
        const bool titled = std::string(name) == kButtonTitledName;
        title(m, titled ? kButtonTitle : "");
        top.push_back(widget("Button", ExportValue::object(std::move(m))));
    }
    {
        // The size is given twice, as width and height through at() and as scale9Width and
        // scale9Height below, both from the same box so they cannot drift apart.
        Members m = at(kButtonNineSliceName, kButtonNineSlice.midX(), kButtonNineSlice.midY(), true, kButtonNineSlice.w,
                       kButtonNineSlice.h);
        add(m, {{"scale9Enable", flag(true)}, {"normalData", res(kFrameImage)}, {"scale9Width", num(kButtonNineSlice.w)},
                {"scale9Height", num(kButtonNineSlice.h)}});
        title(m, "");
        // cap9 comes last because it closes the member list.
        top.push_back(widget("Button", cap9(std::move(m))));
    }
    for (const auto& [name, box] : {std::pair<const char*, Box>{kCheckUnselectedName, kCheckUnselected},
                                    std::pair<const char*, Box>{kCheckSelectedName, kCheckSelected},
                                    std::pair<const char*, Box>{kCheckDisabledName, kCheckDisabled}}) {
        Members m = at(name, box.midX(), box.midY(), true);
        // As with the buttons, the three boxes differ only in name and place, so the selected and
        // the disabled state are not in these keys.
        add(m, {{"backGroundBoxData", res(kBoxNormalImage)}, {"backGroundBoxSelectedData", res(kBoxPressedImage)},
                {"frontCrossData", res(kCrossImage)}, {"backGroundBoxDisabledData", res(kBoxDisabledImage)},
                {"frontCrossDisabledData", res(kCrossDisabledImage)}});
        top.push_back(widget("CheckBox", ExportValue::object(std::move(m))));
    }
    {
        // No size is passed, so ignoreSize is on for this slider. The second one passes its box,
        // which turns it off, and repeats the width as "length".
        Members m = at(kSliderPlainName, kSliderPlain.midX(), kSliderPlain.midY(), true);
        add(m, {{"scale9Enable", flag(false)}, {"barFileNameData", res(kTrackImage)}, {"ballNormalData", res(kThumbNormalImage)},
                {"ballPressedData", res(kThumbPressedImage)}, {"ballDisabledData", res(kThumbDisabledImage)},
                {"percent", num(0)}, {"progressBarData", res(kProgressImage)}});
        top.push_back(widget("Slider", ExportValue::object(std::move(m))));
        Members n = at(kSliderNineSliceName, kSliderNineSlice.midX(), kSliderNineSlice.midY(), true, kSliderNineSlice.w,
                       kSliderNineSlice.h);
        add(n, {{"scale9Enable", flag(true)}, {"length", num(kSliderNineSlice.w)}, {"barFileNameData", res(kTrackImage)},
                {"ballNormalData", res(kThumbNormalImage)}, {"ballPressedData", res(kThumbPressedImage)},
                {"ballDisabledData", res(kThumbDisabledImage)}, {"percent", num(kSliderNineSlicePercent)},
                {"progressBarData", res(kProgressImage)}});
        top.push_back(widget("Slider", ExportValue::object(std::move(n))));
    }
    {
        // The left and right bars share one image and differ in direction, 0 and 1, and in
        // percent. None of the bars takes touches.
        Members left = at(kBarLeftName, kBarLeft.midX(), kBarLeft.midY(), false);
        add(left, {{"textureData", res(kBarImage)}, {"scale9Enable", flag(false)}, {"direction", num(0)},
                   {"percent", num(kBarLeftPercent)}});
        top.push_back(widget("LoadingBar", ExportValue::object(std::move(left))));
        Members right = at(kBarRightName, kBarRight.midX(), kBarRight.midY(), false);
        add(right, {{"textureData", res(kBarImage)}, {"scale9Enable", flag(false)}, {"direction", num(1)},
                    {"percent", num(kBarRightPercent)}});
        top.push_back(widget("LoadingBar", ExportValue::object(std::move(right))));
        Members nine = at(kBarNineSliceName, kBarNineSlice.midX(), kBarNineSlice.midY(), false, kBarNineSlice.w,
                          kBarNineSlice.h);
        // Insets leave 4 pixels on each side of the 80 × 16 bar image: a 72 × 8 middle at (4, 4).
        add(nine, {{"textureData", res(kBarImage)}, {"scale9Enable", flag(true)}, {"capInsetsX", num(4)},
                   {"capInsetsY", num(4)}, {"capInsetsWidth", num(kBarWidth - 8)}, {"capInsetsHeight", num(kBarHeight - 8)},
                   {"direction", num(0)}, {"percent", num(kBarNineSlicePercent)}});
        top.push_back(widget("LoadingBar", ExportValue::object(std::move(nine))));
    }
    // The font stands in each row because the Chinese label uses a different one from the other
    // two.
    struct Text {
        const char* name;
        float x;
        const char* text;
        const char* font;
        bool touchScale;
    };
    const Text texts[] = {{kLabelLatinName, kLabelLatinX, kLabelLatinText, kLabelFont, false},
                          {kLabelChineseName, kLabelChineseX, kLabelChineseText, kLabelChineseFont, false},
                          {kLabelTouchName, kLabelTouchX, kLabelTouchText, kLabelFont, true}};
    for (const Text& text : texts) {
        // touchScale feeds both touchAble here and touchScaleEnable below, so only the last label
        // takes touches.
        Members m = at(text.name, text.x, kLabelRowY, text.touchScale);
        add(m, {{"touchScaleEnable", flag(text.touchScale)}, {"text", str(text.text)}, {"fontSize", num(kLabelFontSize)},
                {"fontName", str(text.font)}});
        top.push_back(widget("Label", ExportValue::object(std::move(m))));
    }
    Members bitmap = at(kBitmapLabelName, kBitmapLabelX, kLabelRowY, false);
    add(bitmap, {{"fileNameData", res(kDemoFont)}, {"text", str(kBitmapLabelText)}});
    top.push_back(widget("LabelBMFont", ExportValue::object(std::move(bitmap))));
    Members atlas = at(kAtlasLabelName, kAtlasLabelX, kLabelRowY, false);
    // The strip follows character order from ".", so a cell is the character's code less that of
    // ".": "5" is 53 - 46 = 7, which starts at x = 7 * 12 = 84. Cell size and start character must
    // match the strip.
    add(atlas, {{"stringValue", str(kAtlasLabelText)}, {"charMapFileData", res(kDigitsImage)}, {"itemWidth", num(kDigitWidth)},
                {"itemHeight", num(kDigitHeight)}, {"startCharMap", str(".")}});
    top.push_back(widget("LabelAtlas", ExportValue::object(std::move(atlas))));
}

}  // namespace

// Builds the main tree. Each block pushes finished widgets onto top, and their order there is the
// order of the root's children.
ExportValue demoFileTree() {
    std::vector<ExportValue> top;

    // The explicit zeros for w and h keep the tile's own size; they are there only to reach the
    // extra keys. "actiontag" is separate from the "tag" 0 that placed() writes, and ties this
    // tile to pulse().
    top.push_back(layout(kAbsolute, solid(kAbsoluteBackground),
                         {image(kRedTile, 35, 105, 0, 0, {{"actiontag", num(kPulseTag)}}), image(kGreenTile, 95, 70),
                          image(kBlueTile, 155, 35)}));
    std::vector<ExportValue> down, across;
    for (const char* tile : kTiles) {
        // Position (0, 0) is a filler: the place comes from the layout parameter, with a top
        // margin of 10 in the column and a left margin of 20 in the row.
        down.push_back(image(tile, 0, 0, 0, 0, {{"layoutParameter", linear(6, 10, 0)}}));
        across.push_back(image(tile, 0, 0, 0, 0, {{"layoutParameter", linear(5, 0, 20)}}));
    }
    Members vertical = solid(kVerticalBackground);
    vertical.push_back({"layoutType", num(1)});
    top.push_back(layout(kLinearVertical, vertical, std::move(down)));
    Members horizontal = solid(kHorizontalBackground);
    horizontal.push_back({"layoutType", num(2)});
    top.push_back(layout(kLinearHorizontal, horizontal, std::move(across)));

    std::vector<ExportValue> markers;
    // The one marker with a name. The blue markers below refer to "centre", so the two spellings
    // must agree.
    markers.push_back(image(kWhiteTile, 0, 0, 48, 48, {{"layoutParameter", relative(5, "", "centre")}}));
    // Walks 22 alignments: 0 to 9 against the parent, yellow and 16 wide, and 10 to 21 against
    // "centre", blue and 12 wide. With the white one that makes 23 children. Value 5 occurs twice,
    // on the white marker and on a smaller yellow one pushed after it. Only 0 gets margins, 24
    // left and top.
    for (int align = 0; align <= 21; ++align) {
        const bool toParent = align <= 9;
        const float side = toParent ? 16 : 12;
        markers.push_back(image(toParent ? kYellowTile : kBlueTile, 0, 0, side, side,
                                {{"layoutParameter", relative(align, toParent ? "" : "centre", "", align == 0 ? 24 : 0,
                                                              align == 0 ? 24 : 0)}}));
    }
    Members rel = solid(kRelativeBackground);
    rel.push_back({"layoutType", num(3)});
    top.push_back(layout(kRelative, rel, std::move(markers)));

    // Both calls write the same keys with other boxes and tiles; nothing in the tree itself says
    // which way of clipping is used.
    top.push_back(clipping(kStencil, kRedTile, kGreenTile));
    top.push_back(clipping(kScissor, kYellowTile, kBlueTile));

    top.push_back(image(kPictureImage, kImagePlain.midX(), kImagePlain.midY()));
    {
        // Built by hand because cap9 needs an open member list, while image() returns a finished
        // widget.
        Members nine = placed(kImageNineSlice.midX(), kImageNineSlice.midY(), kImageNineSlice.w, kImageNineSlice.h);
        add(nine, {{"scale9Enable", flag(true)},
                   {"fileNameData", widgetwriters::resource(0, local(kFrameImage))},
                   {"scale9Width", num(kImageNineSlice.w)},
                   {"scale9Height", num(kImageNineSlice.h)}});
        top.push_back(widget("ImageView", cap9(std::move(nine))));
    }
    top.push_back(image(kPictureImage, kImageFlipped.midX(), kImageFlipped.midY(), 0, 0, {{"flipX", flag(true)}}));

    // colorType stays at layout()'s 0, so the panel image is the only background stated.
    top.push_back(layout(kBackgroundNone, {{"backGroundImageData", widgetwriters::resource(0, local(kPanelImage))}}));
    top.push_back(layout(kBackgroundSolid, solid(kSolidBackground)));
    top.push_back(layout(kBackgroundGradient,
                         {{"colorType", num(2)}, {"bgStartColorR", num(kRed.r)}, {"bgStartColorG", num(kRed.g)},
                          {"bgStartColorB", num(kRed.b)}, {"bgEndColorR", num(kBlue.r)}, {"bgEndColorG", num(kBlue.g)},
                          {"bgEndColorB", num(kBlue.b)}, {"vectorX", num(0)}, {"vectorY", num(-1)}}));
    {
        // cap9 cannot serve here, since it returns an object and layout() wants members. The same
        // inset sum is therefore repeated and has to stay in step with cap9.
        Members framed = {{"backGroundScale9Enable", flag(true)},
                          {"backGroundImageData", widgetwriters::resource(0, local(kFrameImage))}};
        const float inner = static_cast<float>(kFrameSide - 2 * kFrameCap);
        add(framed, {{"capInsetsX", num(kFrameCap)}, {"capInsetsY", num(kFrameCap)}, {"capInsetsWidth", num(inner)},
                     {"capInsetsHeight", num(inner)}});
        top.push_back(layout(kBackgroundNineSlice, framed));
    }

    addPlainWidgets(top);

    std::vector<ExportValue> bands;
    // The cast drops a fraction, so the content height should be a whole multiple of the band
    // height for the bands to cover it.
    const int bandCount = static_cast<int>(kScrollContentHeight / kScrollBandHeight);
    for (int i = 0; i < bandCount; ++i) {
        // Middle of band i counted from the top. With a content height of 200 and bands of 50, for
        // example, the middles are 175, 125, 75 and 25.
        const float y = kScrollContentHeight - kScrollBandHeight * (static_cast<float>(i) + 0.5f);
        bands.push_back(image(kTiles[i % 3], kScroll.w / 2, y, kScroll.w, kScrollBandHeight));
    }
    // innerWidth equals the view's own width, so only the height can exceed the view.
    top.push_back(layout(kScroll,
                         {{"name", str(kScrollName)}, {"clipAble", flag(true)}, {"innerWidth", num(kScroll.w)},
                          {"innerHeight", num(kScrollContentHeight)}, {"direction", num(1)}, {"bounceEnable", flag(true)}},
                         std::move(bands), "ScrollView"));

    const Colour itemColours[] = {kRed, kGreen, kBlue, kYellow};
    std::vector<ExportValue> items;
    for (int i = 0; i < kListItems; ++i) {
        // Each item is 20 narrower than the list. i % 4 goes with the four colours above.
        items.push_back(layout(Box{0, 0, kList.w - 20, kListItemHeight}, solid(itemColours[i % 4])));
    }
    top.push_back(layout(kList,
                         {{"name", str(kListName)}, {"clipAble", flag(true)}, {"innerWidth", num(0)}, {"innerHeight", num(0)},
                          {"direction", num(1)}, {"bounceEnable", flag(true)}, {"gravity", num(2)}, {"itemMargin", num(kListMargin)}},
                         std::move(items), "ListView"));

    const Colour pageColours[] = {kRed, kGreen, kBlue};
    std::vector<ExportValue> pages;
    for (const Colour& colour : pageColours) {
        // Every page has the size of the view and differs only in colour, with a 64 × 64 white
        // tile in its middle.
        pages.push_back(layout(Box{0, 0, kPage.w, kPage.h}, solid(colour), {image(kWhiteTile, kPage.w / 2, kPage.h / 2, 64, 64)}));
    }
    top.push_back(layout(kPage, {{"name", str(kPageName)}, {"clipAble", flag(true)}}, std::move(pages), "PageView"));

    ExportValue root = layout(Box{0, 0, kDesignWidth, kDesignHeight}, {{"name", str("demo.root")}}, std::move(top));
    // The root is moved in, so it must be complete by now. Of the three trees only this one passes
    // an animation.
    return widgetwriters::widgetFile("1.2.0.0", kDesignWidth, kDesignHeight, {}, std::move(root), pulse());
}

// The older form in small: other class names (Panel, DragPanel, TextButton), and images given as
// plain strings under keys such as "fileName" where the main tree uses resource values.
ExportValue demo025FileTree() {
    // Hides the at() above inside this function: it writes just four keys, with no name, touch
    // flag or ignoreSize, so each widget below adds what it needs.
    const auto at = [](float x, float y, float w, float h) {
        return Members{{"x", num(x)}, {"y", num(y)}, {"width", num(w)}, {"height", num(h)}};
    };
    const auto with = [](Members members, Members more) {
        add(members, std::move(more));
        return ExportValue::object(std::move(members));
    };
    std::vector<ExportValue> bands;
    for (int i = 0; i < 4; ++i) {
        // The middles 25, 75, 125 and 175 fill the inner height of 200 exactly. Here the bands run
        // upwards, red first and red again at the top, while the main tree counts from the top
        // down.
        bands.push_back(widget("ImageView", with(at(45, 25 + 50 * static_cast<float>(i), 90, 50),
                                                 {{"fileName", str(local(kTiles[i % 3]))}})));
    }
    std::vector<ExportValue> children;
    // The view is 100 high over 200 of content, so half of the bands lie outside it at any time.
    children.push_back(widget("DragPanel",
                              with(at(10, 10, 90, 100), {{"name", str("old.drag")}, {"clipAble", flag(true)},
                                                         {"innerWidth", num(90)}, {"innerHeight", num(200)},
                                                         {"direction", num(1)}, {"bounceEnable", flag(true)}}),
                              std::move(bands)));
    children.push_back(widget("TextButton", with(at(160, 90, 64, 32), {{"name", str("old.button")},
                                                                       {"normal", str(local(kButtonNormalImage))},
                                                                       {"pressed", str(local(kButtonPressedImage))},
                                                                       {"text", str("OLD")},
                                                                       {"fontSize", num(14)}})));
    // The text "025" uses cells 2, 4 and 7 of the same digit strip as the main tree.
    children.push_back(widget("LabelAtlas", with(at(160, 40, 0, 0), {{"name", str("old.atlas")},
                                                                    {"stringValue", str("025")},
                                                                    {"charMapFile", str(local(kDigitsImage))},
                                                                    {"itemWidth", num(kDigitWidth)},
                                                                    {"itemHeight", num(kDigitHeight)},
                                                                    {"startCharMap", str(".")}})));
    // The name is passed as it stands and not through local(), which would cut off its first eight
    // characters.
    children.push_back(widget("ImageView", with(at(255, 60, 0, 0), {{"name", str("old.merged")},
                                                                   {"fileName", str(kOldFrameName)},
                                                                   {"useMergedTexture", flag(true)}})));
    // layout() is not used here, so no defaults are filled in and the opacity has to be stated
    // with the colour.
    ExportValue root = widget("Panel",
                              with(at(0, 0, kOldWidth, kOldHeight),
                                   {{"name", str("old.root")}, {"colorType", num(1)}, {"bgColorR", num(60)},
                                    {"bgColorG", num(40)}, {"bgColorB", num(20)}, {"bgColorOpacity", num(255)}}),
                              std::move(children));
    return widgetwriters::widgetFile("0.2.4.0", kOldWidth, kOldHeight, {}, std::move(root));
}

ExportValue demoFieldsFileTree() {
    // Base keys of both fields; more adds what sets one apart and must not repeat a base key, as
    // add() would leave both in. The size is fixed, with ignoreSize off, because text and
    // placeholder start out empty.
    const auto field = [](const char* name, float y, Members more) {
        Members members = {{"name", str(name)},         {"x", num(150)},           {"y", num(y)},
                           {"ignoreSize", flag(false)}, {"width", num(280)},       {"height", num(30)},
                           {"placeHolder", str("")},    {"text", str("")},         {"fontName", str("Helvetica")},
                           {"fontSize", num(20)},       {"touchAble", flag(true)}};
        add(members, std::move(more));
        return widget("TextField", ExportValue::object(std::move(members)));
    };
    std::vector<ExportValue> fields;
    // The first field is limited to 8 characters; the second shows "*" and has no limit. At a
    // height of 30, middles at 60 and 20 leave a gap of 10 between them.
    fields.push_back(field(kFieldName, 60, {{"maxLengthEnable", flag(true)}, {"maxLength", num(8)}}));
    fields.push_back(field(kPasswordFieldName, 20, {{"passwordEnable", flag(true)}, {"passwordStyleText", str("*")}}));
    // Built with layout(), so bgColorOpacity 255 comes from its defaults and only the colour is
    // stated.
    ExportValue root = layout(Box{0, 0, kFieldsWidth, kFieldsHeight},
                              {{"name", str("fields.root")}, {"colorType", num(1)}, {"bgColorR", num(40)},
                               {"bgColorG", num(40)}, {"bgColorB", num(60)}},
                              std::move(fields));
    return widgetwriters::widgetFile("1.2.0.0", kFieldsWidth, kFieldsHeight, {}, std::move(root));
}

}  // namespace widgetdemo
