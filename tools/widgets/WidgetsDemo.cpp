/*
 * Builds one touch group that shows the widget set section by section, with boxes, colours, names
 * and image files taken from shared constants. The add functions create widgets, configure them
 * and hand them to the group; small helpers cover the repeated placing, layout parameters and
 * colours. States such as disabled or selected are put on afterwards by looking widgets up by
 * name, so that step must follow the building. Event logging is a separate step on a finished
 * tree: it walks the widgets and attaches one shared listener object that turns their events into
 * text lines for a callback.
 */
#include "tools/widgets/WidgetsDemo.h"

#include <memory>
#include <vector>

#include "engine/base/CCArray.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TouchGroup.h"
#include "tools/widgets/WidgetDemoAssets.h"

namespace widgetdemo {

using engine::ccc3;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using namespace engine::ui;

namespace {

// The two overloads take the two forms colours have in the constants: a byte triple in red, green,
// blue order and a Colour.
engine::ccColor3B rgb(const unsigned char c[3]) { return ccc3(c[0], c[1], c[2]); }
engine::ccColor3B rgb(Colour c) { return ccc3(c.r, c.g, c.b); }

// Layouts are placed by the x and y of their box, as are the scrolling widgets, while images,
// buttons and bars get midX and midY. Mixing the two up shifts a widget by half its size.
Layout* layoutAt(const Box& box) {
    Layout* layout = Layout::create();
    layout->setSize(CCSize(box.w, box.h));
    layout->setPosition(CCPoint(box.x, box.y));
    return layout;
}

Layout* solidLayoutAt(const Box& box, engine::ccColor3B colour) {
    Layout* layout = layoutAt(box);
    layout->setBackGroundColor(colour);
    layout->setBackGroundColorType(kLayoutBackGroundColorSolid);
    return layout;
}

// An image view showing `image` at its own size, or stretched to (w, h) when both are set.
ImageView* image(const char* name, float x, float y, float w = 0, float h = 0) {
    ImageView* view = ImageView::create();
    view->loadTexture(name);
    // Both sides must be positive, so a width alone leaves the image at its own size. Adapting to
    // the content is switched off before setSize, because a view that still follows its texture
    // would not take the given size.
    if (w > 0 && h > 0) {
        view->ignoreContentAdaptWithSize(false);
        view->setSize(CCSize(w, h));
    }
    view->setPosition(CCPoint(x, y));
    return view;
}

// The parameter only describes the placement; it acts once it is set on a child of a linear
// layout. Margins run left, top, right, bottom.
LinearLayoutParameter* linear(LinearGravity gravity, const Margin& margin) {
    LinearLayoutParameter* parameter = LinearLayoutParameter::create();
    parameter->setGravity(gravity);
    parameter->setMargin(margin);
    return parameter;
}

// `relativeTo` names the sibling to align against and is empty when aligning to the layout; `name`
// is what this widget itself can be referred to by. The align comes as an int so that a caller can
// count through the values.
RelativeLayoutParameter* relative(int align, const char* relativeTo, const char* name = "",
                                  const Margin& margin = Margin()) {
    RelativeLayoutParameter* parameter = RelativeLayoutParameter::create();
    parameter->setAlign(static_cast<RelativeAlign>(align));
    parameter->setRelativeToWidgetName(relativeTo);
    parameter->setRelativeName(name);
    parameter->setMargin(margin);
    return parameter;
}

// Shared by the linear layouts and the scroll view, which picks from it with i % 3; a change in
// the number of tiles has to change that divisor too.
const char* const kTiles[] = {kRedTile, kGreenTile, kBlueTile};

void addLayouts(TouchGroup* group) {
    Layout* absolute = solidLayoutAt(kAbsolute, rgb(kAbsoluteBackground));
    // The tiles run down a diagonal, each 60 further right and 35 lower than the one before: (35,
    // 105), (95, 70), (155, 35). The absolute layout leaves them exactly there.
    absolute->addChild(image(kRedTile, 35, 105));
    absolute->addChild(image(kGreenTile, 95, 70));
    absolute->addChild(image(kBlueTile, 155, 35));
    group->addWidget(absolute);

    Layout* vertical = solidLayoutAt(kLinearVertical, rgb(kVerticalBackground));
    vertical->setLayoutType(kLayoutLinearVertical);
    Layout* horizontal = solidLayoutAt(kLinearHorizontal, rgb(kHorizontalBackground));
    horizontal->setLayoutType(kLayoutLinearHorizontal);
    for (const char* tile : kTiles) {
        // Each tile is made twice because a widget can have only one parent. The position (0, 0)
        // is just a filler: the linear layouts place their children from gravity, margin and the
        // order of adding.
        ImageView* down = image(tile, 0, 0);
        // The margin sits on the side the layout grows from: 10 above each tile in the column, 20
        // to the left of each tile in the row below.
        down->setLayoutParameter(linear(kLinearGravityCenterHorizontal, Margin(0, 10, 0, 0)));
        vertical->addChild(down);
        ImageView* across = image(tile, 0, 0);
        across->setLayoutParameter(linear(kLinearGravityCenterVertical, Margin(20, 0, 0, 0)));
        horizontal->addChild(across);
    }
    group->addWidget(vertical);
    group->addWidget(horizontal);

    // Every align: 0 to 9 against the layout (yellow), 10 to 21 against the white centre tile
    // (blue).  Align 0 means top left too; its margin sets it apart from align 1.
    Layout* relativeLayout = solidLayoutAt(kRelative, rgb(kRelativeBackground));
    relativeLayout->setLayoutType(kLayoutRelative);
    ImageView* centre = image(kWhiteTile, 0, 0, 48, 48);
    // The relative name "centre" is what the later markers refer to. Renaming it here alone would
    // leave aligns 10 to 21 without their reference widget.
    centre->setLayoutParameter(relative(kRelativeAlignParentCenter, "", "centre"));
    relativeLayout->addChild(centre);
    // The loop relies on the align values being consecutive, and makes 22 markers, 0 to 21.
    for (int align = kRelativeAlignNone; align <= kRelativeAlignBelowRight; ++align) {
        // This one test picks tile, size and reference together. Align 9 gives a yellow 16 x 16
        // marker with no reference name, align 10 a blue 12 x 12 marker tied to "centre".
        const bool toParent = align <= kRelativeAlignParentRightBottom;
        ImageView* marker =
            image(toParent ? kYellowTile : kBlueTile, 0, 0, toParent ? 16 : 12, toParent ? 16 : 12);
        const Margin margin = align == kRelativeAlignNone ? Margin(24, 24, 0, 0) : Margin();
        marker->setLayoutParameter(relative(align, toParent ? "" : "centre", "", margin));
        relativeLayout->addChild(marker);
    }
    group->addWidget(relativeLayout);
}

// A clipping layout with an oversized picture, and a clipping layout nested inside it with
// another.
void addClipping(TouchGroup* group, const Box& box, LayoutClippingType type, const char* outerTile,
                 const char* innerTile) {
    // The clipping type is set on both levels, so each call shows nesting within one method and
    // the two methods can be compared side by side.
    Layout* outer = solidLayoutAt(box, rgb(kClipBackground));
    outer->setClippingType(type);
    outer->setClippingEnabled(true);
    outer->addChild(image(outerTile, box.w / 2, box.h / 2, 200, 200));
    // kNestedClip is in the coordinates of the outer layout, since the inner one becomes its
    // child. The inner layout has no background, so only its clipped picture shows where it is.
    Layout* inner = layoutAt(kNestedClip);
    inner->setClippingType(type);
    inner->setClippingEnabled(true);
    inner->addChild(image(innerTile, kNestedClip.w / 2, kNestedClip.h / 2, 200, 200));
    outer->addChild(inner);
    group->addWidget(outer);
}

void addImagesAndBackgrounds(TouchGroup* group) {
    group->addWidget(image(kPictureImage, kImagePlain.midX(), kImagePlain.midY()));
    ImageView* nine = ImageView::create();
    // Nine-slice mode goes on before the cap insets and the size, which are meant for the sliced
    // renderer and not for a plain sprite.
    nine->setScale9Enabled(true);
    nine->loadTexture(kFrameImage);
    // The insets describe the stretchable middle as origin and size, not as four border widths.
    // With a side of 30 and a cap of 10 it would be the square at (10, 10) of size 10 x 10,
    // leaving 10 pixel corners unstretched.
    nine->setCapInsets(CCRect(kFrameCap, kFrameCap, kFrameSide - 2 * kFrameCap, kFrameSide - 2 * kFrameCap));
    nine->setSize(CCSize(kImageNineSlice.w, kImageNineSlice.h));
    nine->setPosition(CCPoint(kImageNineSlice.midX(), kImageNineSlice.midY()));
    group->addWidget(nine);
    // Uses the same picture as the plain image view above, so the mirroring can be seen by
    // comparison.
    ImageView* flipped = image(kPictureImage, kImageFlipped.midX(), kImageFlipped.midY());
    flipped->setFlipX(true);
    group->addWidget(flipped);

    // No colour type is set here, so the background image stands alone, at its own size inside the
    // box.
    Layout* none = layoutAt(kBackgroundNone);
    none->setBackGroundImage(kPanelImage);
    group->addWidget(none);
    group->addWidget(solidLayoutAt(kBackgroundSolid, rgb(kSolidBackground)));
    Layout* gradient = layoutAt(kBackgroundGradient);
    gradient->setBackGroundGradientColors(rgb(kRed), rgb(kBlue));
    // The vector points straight down, so the gradient runs from red at the top to blue at the
    // bottom.
    gradient->setBackGroundColorVector(CCPoint(0, -1));
    gradient->setBackGroundColorType(kLayoutBackGroundColorGradient);
    group->addWidget(gradient);
    Layout* framed = layoutAt(kBackgroundNineSlice);
    framed->setBackGroundImageScale9Enabled(true);
    framed->setBackGroundImage(kFrameImage);
    framed->setBackGroundImageCapInsets(
        CCRect(kFrameCap, kFrameCap, kFrameSide - 2 * kFrameCap, kFrameSide - 2 * kFrameCap));
    group->addWidget(framed);
}

void addScrolling(TouchGroup* group) {
    ScrollView* scroll = ScrollView::create();
    scroll->setName(kScrollName);
    scroll->setSize(CCSize(kScroll.w, kScroll.h));
    scroll->setPosition(CCPoint(kScroll.x, kScroll.y));
    scroll->setBounceEnabled(true);
    // The view's own size is set first, because the inner container is not allowed to be smaller
    // than the view. Its width equals the view's, which leaves only vertical scrolling.
    scroll->setInnerContainerSize(CCSize(kScroll.w, kScrollContentHeight));
    // The cast drops a fraction, so only whole bands are made; a content height that is no
    // multiple of the band height leaves a gap at the bottom.
    const int bands = static_cast<int>(kScrollContentHeight / kScrollBandHeight);
    for (int i = 0; i < bands; ++i) {
        // y grows upwards, so band 0 is the top one, and the half puts y at the band's middle. For
        // a content height of 400 and bands of 50, the first lies at 375 and the last, i = 7, at
        // 25.
        const float y = kScrollContentHeight - kScrollBandHeight * (static_cast<float>(i) + 0.5f);
        scroll->addChild(image(kTiles[i % 3], kScroll.w / 2, y, kScroll.w, kScrollBandHeight));
    }
    group->addWidget(scroll);

    ListView* list = ListView::create();
    list->setName(kListName);
    list->setSize(CCSize(kList.w, kList.h));
    list->setPosition(CCPoint(kList.x, kList.y));
    list->setItemsMargin(kListMargin);
    list->setBounceEnabled(true);
    const Colour itemColours[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < kListItems; ++i) {
        // Items get a size but no position: the list stacks them in the order they are pushed,
        // with the items margin between them. Colours repeat after four items.
        Layout* item = Layout::create();
        item->setSize(CCSize(kList.w - 20, kListItemHeight));
        item->setBackGroundColor(rgb(itemColours[i % 4]));
        item->setBackGroundColorType(kLayoutBackGroundColorSolid);
        list->pushBackCustomItem(item);
    }
    group->addWidget(list);

    PageView* pages = PageView::create();
    pages->setName(kPageName);
    pages->setSize(CCSize(kPage.w, kPage.h));
    pages->setPosition(CCPoint(kPage.x, kPage.y));
    const Colour pageColours[] = {kRed, kGreen, kBlue};
    for (const Colour& colour : pageColours) {
        // A page gets neither size nor position here; the page view fits it to its own size when
        // it is added. That is why half of kPage puts the white tile in the middle of the page.
        Layout* page = Layout::create();
        page->setBackGroundColor(rgb(colour));
        page->setBackGroundColorType(kLayoutBackGroundColorSolid);
        page->addChild(image(kWhiteTile, kPage.w / 2, kPage.h / 2, 64, 64));
        pages->addPage(page);
    }
    group->addWidget(pages);
}

// Returns the widget in its own type, so that creating, naming and placing fit in one expression
// and the type's own setters can follow. The names matter beyond display: applyStates finds its
// targets by them, and the event log prints them.
template <class T>
T* placed(T* widget, const char* name, float x, float y) {
    widget->setName(name);
    widget->setPosition(CCPoint(x, y));
    return widget;
}

// The stretchable middle of the frame image, the same rectangle the image view and the framed
// layout use.
CCRect frameInsets() {
    return CCRect(kFrameCap, kFrameCap, kFrameSide - 2 * kFrameCap, kFrameSide - 2 * kFrameCap);
}

void addButtons(TouchGroup* group) {
    Button* plain = placed(Button::create(), kButtonPlainName, kButtonPlain.midX(), kButtonPlain.midY());
    plain->loadTextures(kButtonNormalImage, kButtonPressedImage, kButtonDisabledImage);
    group->addWidget(plain);

    Button* nine = placed(Button::create(), kButtonNineSliceName, kButtonNineSlice.midX(), kButtonNineSlice.midY());
    nine->setScale9Enabled(true);
    nine->loadTextureNormal(kFrameImage);
    nine->setCapInsets(frameInsets());
    nine->setSize(CCSize(kButtonNineSlice.w, kButtonNineSlice.h));
    group->addWidget(nine);

    // Built like the plain button and still enabled at this point; applyStates turns it off later,
    // and the disabled image loaded here is what it then shows.
    Button* off = placed(Button::create(), kButtonDisabledName, kButtonDisabled.midX(), kButtonDisabled.midY());
    off->loadTextures(kButtonNormalImage, kButtonPressedImage, kButtonDisabledImage);
    group->addWidget(off);

    Button* titled = placed(Button::create(), kButtonTitledName, kButtonTitled.midX(), kButtonTitled.midY());
    titled->loadTextures(kButtonNormalImage, kButtonPressedImage, kButtonDisabledImage);
    titled->setTitleText(kButtonTitle);
    titled->setTitleFontName(kLabelFont);
    titled->setTitleFontSize(16);
    titled->setTitleColor(ccc3(20, 20, 20));
    group->addWidget(titled);
}

void addCheckBoxes(TouchGroup* group) {
    const std::pair<const char*, Box> boxes[] = {{kCheckUnselectedName, kCheckUnselected},
                                                 {kCheckSelectedName, kCheckSelected},
                                                 {kCheckDisabledName, kCheckDisabled}};
    // The three boxes differ only in name and place here. They start unselected and enabled, until
    // applyStates sets the selected and the disabled one.
    for (const auto& [name, box] : boxes) {
        CheckBox* check = placed(CheckBox::create(), name, box.midX(), box.midY());
        check->loadTextures(kBoxNormalImage, kBoxPressedImage, kCrossImage, kBoxDisabledImage, kCrossDisabledImage);
        group->addWidget(check);
    }
}

void addSlidersAndBars(TouchGroup* group) {
    // Without a size or a percent this slider keeps the size of its track image and its starting
    // value, in contrast to the stretched one below.
    Slider* plain = placed(Slider::create(), kSliderPlainName, kSliderPlain.midX(), kSliderPlain.midY());
    plain->loadBarTexture(kTrackImage);
    plain->loadProgressBarTexture(kProgressImage);
    plain->loadBallTextures(kThumbNormalImage, kThumbPressedImage, kThumbDisabledImage);
    group->addWidget(plain);

    Slider* nine = placed(Slider::create(), kSliderNineSliceName, kSliderNineSlice.midX(), kSliderNineSlice.midY());
    nine->setScale9Enabled(true);
    nine->loadBarTexture(kTrackImage);
    nine->loadProgressBarTexture(kProgressImage);
    nine->loadBallTextures(kThumbNormalImage, kThumbPressedImage, kThumbDisabledImage);
    nine->setSize(CCSize(kSliderNineSlice.w, kSliderNineSlice.h));
    nine->setPercent(kSliderNineSlicePercent);
    group->addWidget(nine);

    LoadingBar* left = placed(LoadingBar::create(), kBarLeftName, kBarLeft.midX(), kBarLeft.midY());
    left->loadTexture(kBarImage);
    left->setPercent(kBarLeftPercent);
    group->addWidget(left);

    LoadingBar* right = placed(LoadingBar::create(), kBarRightName, kBarRight.midX(), kBarRight.midY());
    right->loadTexture(kBarImage);
    // Fills from the right end towards the left, so the part that is missing below 100 percent is
    // on the left.
    right->setDirection(kLoadingBarTypeRight);
    right->setPercent(kBarRightPercent);
    group->addWidget(right);

    LoadingBar* nineBar = placed(LoadingBar::create(), kBarNineSliceName, kBarNineSlice.midX(), kBarNineSlice.midY());
    nineBar->loadTexture(kBarImage);
    nineBar->setScale9Enabled(true);
    // Leaves a border of 4 on each side of the bar image, hence the 8 taken off width and height.
    nineBar->setCapInsets(CCRect(4, 4, kBarWidth - 8, kBarHeight - 8));
    nineBar->setSize(CCSize(kBarNineSlice.w, kBarNineSlice.h));
    nineBar->setPercent(kBarNineSlicePercent);
    group->addWidget(nineBar);
}

void addLabels(TouchGroup* group) {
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
    // `touchScale` drives two settings, since a label that does not accept touches would never
    // zoom on a press. Only the third label has it, so the first two ignore touches.
    for (const Text& text : texts) {
        Label* label = placed(Label::create(), text.name, text.x, kLabelRowY);
        label->setTouchScaleChangeEnabled(text.touchScale);
        label->setTouchEnabled(text.touchScale);
        label->setText(text.text);
        label->setFontSize(kLabelFontSize);
        label->setFontName(text.font);
        group->addWidget(label);
    }
    LabelBMFont* bitmap = placed(LabelBMFont::create(), kBitmapLabelName, kBitmapLabelX, kLabelRowY);
    bitmap->setFntFile(kDemoFont);
    bitmap->setText(kBitmapLabelText);
    group->addWidget(bitmap);
    LabelAtlas* atlas = placed(LabelAtlas::create(), kAtlasLabelName, kAtlasLabelX, kLabelRowY);
    // "." is the character of the first cell in the digit strip; others are found by their
    // distance in character code. "." is 46 and "0" is 48, so "0" is taken from the cell at index
    // 2, and the strip needs a cell for "/" in between.
    atlas->setProperty(kAtlasLabelText, kDigitsImage, kDigitWidth, kDigitHeight, ".");
    group->addWidget(atlas);
}

// Depth-first search that tests the root itself first, so with duplicate names the first in child
// order wins. A null root gives null, which also covers a child that is not a widget, and a widget
// without a child array ends its branch.
Widget* findNamed(Widget* root, const char* name) {
    if (root == nullptr) return nullptr;
    if (std::string(root->getName()) == name) return root;
    engine::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (Widget* found = findNamed(Widget::asWidget(static_cast<engine::CCNode*>(children->objectAtIndex(i))), name)) {
            return found;
        }
    }
    return nullptr;
}

// What a widget file cannot say: the disabled look, the selected state and the press zoom.
void applyStates(Widget* root) {
    // The lookup and the cast share one test: a missing name and a widget of another type both
    // give null, and the state is skipped without notice. The same code can therefore run on a
    // tree that holds only part of the demo.
    if (auto* titled = dynamic_cast<Button*>(findNamed(root, kButtonTitledName))) titled->setPressedActionEnabled(true);
    if (auto* off = dynamic_cast<Button*>(findNamed(root, kButtonDisabledName))) {
        // Two separate switches: setBright changes the look only, and setTouchEnabled stops the
        // input. With just the first, the button would look disabled but still react.
        off->setBright(false);
        off->setTouchEnabled(false);
    }
    if (auto* on = dynamic_cast<CheckBox*>(findNamed(root, kCheckSelectedName))) on->setSelectedState(true);
    if (auto* off = dynamic_cast<CheckBox*>(findNamed(root, kCheckDisabledName))) {
        off->setSelectedState(true);
        off->setBright(false);
        off->setTouchEnabled(false);
    }
}

// The listener target of logWidgetEvents.
class EventLog : public engine::CCObject {
public:
    explicit EventLog(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
    void onTouch(Widget* sender, TouchEventType event) {
        static const char* const kPhases[] = {"began", "moved", "ended", "canceled"};
        // The event value is the index into the phase names, so 2 logs "ended". The range check
        // keeps any other value from reading past the array; it is logged as "touch".
        write(sender, event >= 0 && event <= 3 ? kPhases[event] : "touch");
    }
    void onSelect(engine::CCObject* sender, CheckBoxEventType event) {
        // The downcast holds because listen registers this method on check boxes only.
        write(static_cast<Widget*>(sender), event == kCheckBoxStateEventSelected ? "selected" : "unselected");
    }
    // The event type is ignored; the value is read from the slider at the moment of the call. The
    // cast to Slider relies on listen attaching this method to sliders alone.
    void onPercent(engine::CCObject* sender, SliderEventType) {
        auto* slider = static_cast<Slider*>(sender);
        write(slider, "percent " + std::to_string(slider->getPercent()));
    }

private:
    void write(Widget* sender, const std::string& event) {
        // An empty callback is allowed and drops the event; calling it unchecked would throw. A
        // slider named "volume" at 40 gives: scene-demo: widget "volume": percent 40.
        if (sink_) sink_(std::string("scene-demo: widget \"") + sender->getName() + "\": " + event);
    }
    std::function<void(const std::string&)> sink_;
};

// Attaches `log` to buttons, check boxes and sliders and passes over other types, so the touchable
// label is not logged. The walk goes on into the children of a matched widget as well, and the
// null test ends it at children that are not widgets.
void listen(Widget* widget, EventLog* log) {
    if (widget == nullptr) return;
    if (auto* button = dynamic_cast<Button*>(widget)) {
        button->setTouchEventListener(log, toucheventselector(EventLog::onTouch));
    } else if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        // Check boxes, like sliders, get two listeners, so one tap can produce both touch lines
        // and a line for the changed state.
        box->setTouchEventListener(log, toucheventselector(EventLog::onTouch));
        box->setSelectedEventListener(log, checkboxselectedeventselector(EventLog::onSelect));
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        slider->setTouchEventListener(log, toucheventselector(EventLog::onTouch));
        slider->setPercentEventListener(log, sliderpercentchangedselector(EventLog::onPercent));
    }
    engine::CCArray* children = widget->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        listen(Widget::asWidget(static_cast<engine::CCNode*>(children->objectAtIndex(i))), log);
    }
}

}  // namespace

// The returned group follows the engine's create() convention: it is autoreleased, so the caller
// has to add it to a parent or retain it.
TouchGroup* createWidgetsDemo() {
    TouchGroup* group = TouchGroup::create();
    addLayouts(group);
    addClipping(group, kStencil, kLayoutClippingStencil, kRedTile, kGreenTile);
    addClipping(group, kScissor, kLayoutClippingScissor, kYellowTile, kBlueTile);
    addImagesAndBackgrounds(group);
    addButtons(group);
    addCheckBoxes(group);
    addSlidersAndBars(group);
    addLabels(group);
    addScrolling(group);
    // Has to come after the sections are added: the states are found by widget name, and on a tree
    // without the buttons and check boxes the lookups would fail silently, leaving them enabled
    // and unselected.
    applyDemoStates(group->getRootWidget());
    return group;
}

// Makes the state step available on its own, so a tree read from a widget file can be given what
// the file does not carry.
void applyDemoStates(Widget* root) { applyStates(root); }

// Each call adds one more log that is never freed, so call it once per tree and not per frame.
// Whatever `sink` captures must stay valid as long as the widgets can send events.
void logWidgetEvents(Widget* root, std::function<void(const std::string&)> sink) {
    // Listeners keep no reference to their target: the log lives for the program.
    static std::vector<std::unique_ptr<EventLog>>* logs = new std::vector<std::unique_ptr<EventLog>>();
    // The widgets hold raw pointers to the logs. Owning each through unique_ptr keeps its address
    // fixed when the vector grows; storing EventLog objects directly would leave earlier trees
    // with dangling listeners.
    logs->push_back(std::make_unique<EventLog>(std::move(sink)));
    listen(root, logs->back().get());
}

}  // namespace widgetdemo
