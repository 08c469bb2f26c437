/*
 * Builds a widget tree from the 0.2.5 JSON form, without the type registry or the per-widget
 * reader objects. The shared file walk calls widgetFromJsonDictionary for the root; it matches the
 * node's class name in a fixed table, creates the widget, runs that kind's property setter, then
 * recurses into the children and attaches them. Each kind's setter applies the common size and
 * position keys first, its own keys next and the colour keys last. File names are prefixed with
 * m_filePath, so it has to hold the folder before a setter that loads files runs. The binary entry
 * points yield no widget.
 */
#include "extensions/widgets/reader/WidgetPropertiesReader0250.h"

#include <cstdint>

#include "engine/base/CCDirector.h"
#include "engine/support/ResourceName.h"
#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/reader/DirectProperties.h"
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

using direct::has;

namespace {

DictionaryHelper& helper0250() { return *DictionaryHelper::getInstance(); }

// Pairs with image(): the same merged flag has to go to both, or a folder path would be looked up
// as a frame name, or a frame name opened as a file.
ui::TextureResType textureType(bool merged) { return merged ? ui::kTextureResSpriteFrame : ui::kTextureResLocal; }

// Widget kinds by class name, in the order the names are compared.
enum class Kind { Button, CheckBox, Label, LabelAtlas, LoadingBar, ScrollView, TextField, ImageView, Layout, Slider, LabelBMFont };

// Several names may share one kind, so older or alternative names need a row here but no extra
// case in the walk.
struct ClassRow {
    const char* name;
    Kind kind;
};

// Names are matched exactly, including case. "TextArea" makes a Label, "TextButton" a Button,
// "Panel" a Layout and "DragPanel" a ScrollView. No name occurs twice, so the row order does not
// affect the result. A name without a row makes no widget.
constexpr ClassRow kClasses[] = {
    {"Button", Kind::Button},         {"CheckBox", Kind::CheckBox},   {"Label", Kind::Label},
    {"LabelAtlas", Kind::LabelAtlas}, {"LoadingBar", Kind::LoadingBar}, {"ScrollView", Kind::ScrollView},
    {"TextArea", Kind::Label},        {"TextButton", Kind::Button},   {"TextField", Kind::TextField},
    {"ImageView", Kind::ImageView},   {"Panel", Kind::Layout},        {"Slider", Kind::Slider},
    {"LabelBMFont", Kind::LabelBMFont}, {"DragPanel", Kind::ScrollView},
};

}  // namespace

// ---- the walk ----

ui::Widget* WidgetPropertiesReader0250::createWidget(const rapidjson::Value& root, const char* folder,
                                                     const char* fileName) {
    return readJsonFile(root, folder, fileName);
}

// Reads one node and, through recursion, everything below it. The node's own properties are set
// before its children are read, and a child comes back complete with its own subtree before it is
// attached. Past the depth limit the node is not read at all, so its whole subtree is dropped
// while its siblings are still read.
ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& node) {
    if (!enter()) return nullptr;
    DictionaryHelper& d = helper0250();
    const char* classname = d.getStringValue(node, "classname", nullptr);
    const rapidjson::Value& options = d.getSubDictionary(node, "options");
    ui::Widget* widget = nullptr;
    for (const ClassRow& row : kClasses) {
        // The null test comes first because building a std::string from a null pointer is
        // undefined. A node without a class name therefore skips all rows and ends with a null
        // widget.
        if (classname == nullptr || std::string(classname) != row.name) continue;
        // Each case must pair a create() with the setter of the same kind: the setters cast the
        // widget with an unchecked static_cast, so a mismatched pair would compile and then misuse
        // the object.
        switch (row.kind) {
        case Kind::Button:
            widget = ui::Button::create();
            setPropsForButtonFromJsonDictionary(widget, options);
            break;
        case Kind::CheckBox:
            widget = ui::CheckBox::create();
            setPropsForCheckBoxFromJsonDictionary(widget, options);
            break;
        case Kind::Label:
            widget = ui::Label::create();
            setPropsForLabelFromJsonDictionary(widget, options);
            break;
        case Kind::LabelAtlas:
            widget = ui::LabelAtlas::create();
            setPropsForLabelAtlasFromJsonDictionary(widget, options);
            break;
        case Kind::LoadingBar:
            widget = ui::LoadingBar::create();
            setPropsForLoadingBarFromJsonDictionary(widget, options);
            break;
        case Kind::ScrollView:
            widget = ui::ScrollView::create();
            setPropsForScrollViewFromJsonDictionary(widget, options);
            break;
        case Kind::TextField:
            widget = ui::TextField::create();
            setPropsForTextFieldFromJsonDictionary(widget, options);
            break;
        case Kind::ImageView:
            widget = ui::ImageView::create();
            setPropsForImageViewFromJsonDictionary(widget, options);
            break;
        case Kind::Layout:
            widget = ui::Layout::create();
            setPropsForLayoutFromJsonDictionary(widget, options);
            break;
        case Kind::Slider:
            widget = ui::Slider::create();
            setPropsForSliderFromJsonDictionary(widget, options);
            break;
        case Kind::LabelBMFont:
            widget = ui::LabelBMFont::create();
            setPropsForLabelBMFontFromJsonDictionary(widget, options);
            break;
        }
        // Ends the table search. The breaks inside the cases leave just the switch, so without
        // this one the loop would go on comparing the remaining rows.
        break;
    }
    // Children are read even under a node that made no widget; they are then not attached.
    const int count = d.getArrayCount(node, "children");
    for (int i = 0; i < count; ++i) {
        ui::Widget* child = widgetFromJsonDictionary(d.getSubDictionaryAt(node, "children", i));
        // Z-order and tag are read back from the child, so they are whatever its own property
        // setter left there; this is why the child has to be fully set up before it is attached.
        if (child != nullptr && widget != nullptr) widget->addChild(child, child->getZOrder(), child->getTag());
    }
    // Balances the enter() at the top. A return added between the two would leave this level
    // counted, and later siblings would reach the depth limit too early.
    leave();
    return widget;
}

// Ignores its arguments. This generation sets properties through the per-kind methods in this
// class, so no reader object takes part.
void WidgetPropertiesReader0250::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol*, ui::Widget*,
                                                                        const rapidjson::Value&) {}

// Custom options are ignored as well: a custom class has no row in the table, so the walk makes no
// widget for it.
void WidgetPropertiesReader0250::setPropsForAllCustomWidgetFromJsonDictionary(const std::string&, ui::Widget*,
                                                                              const rapidjson::Value&) {}

// Yields null for whatever binary input it is given, so a caller has to be ready for no widget.
ui::Widget* WidgetPropertiesReader0250::createWidgetFromBinary(ExportLoader*, const ExportNode*, const char*) {
    return nullptr;
}

ui::Widget* WidgetPropertiesReader0250::widgetFromBinary(ExportLoader*, const ExportNode*) { return nullptr; }

void WidgetPropertiesReader0250::setPropsForAllWidgetFromBinary(WidgetReaderProtocol*, ui::Widget*, ExportLoader*,
                                                                const ExportNode*) {}

// ---- names ----

bool WidgetPropertiesReader0250::folderFile(const rapidjson::Value& options, const char* key,
                                            std::string* file) const {
    // Gives the path for a file key and returns true, or returns false and leaves *file untouched.
    // Folder and name are joined without a separator, so m_filePath must bring its own: "ui/" and
    // "a.png" give "ui/a.png", while "ui" would give "uia.png".
    const char* name = helper0250().getStringValue(options, key, nullptr);
    if (name == nullptr || name[0] == '\0') return false;
    // The check is on the bare name, before the folder is put in front. A refusal is reported by
    // key and then treated by the callers like a missing name.
    if (!isSafeResourceName(name)) {
        WidgetReader::refuseResourceName(key);
        return false;
    }
    *file = m_filePath + name;
    return true;
}

WidgetPropertiesReader0250::Image WidgetPropertiesReader0250::image(const rapidjson::Value& options, const char* key,
                                                                    bool merged) const {
    Image out;
    // With a folder of "ui/" and the value "btn.png", the unmerged branch gives "ui/btn.png" and
    // the merged one gives "btn.png" unchanged.
    if (!merged) {
        out.given = folderFile(options, key, &out.name);
        return out;
    }
    // A sprite-frame name: looked up in the frame cache, never a path.
    if (const char* name = helper0250().getStringValue(options, key, nullptr)) {
        // An empty frame name still counts as given here, whereas folderFile treats an empty file
        // name as missing.
        out.given = true;
        out.name = name;
    }
    return out;
}

// ---- common and colour keys ----

void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    DictionaryHelper& d = helper0250();
    // The flag is touched just when its key is present, so a file without it keeps the widget's
    // default. Width and height have no such test: the size is set in any case, from whatever the
    // helper returns for a missing key.
    if (has(options, "ignoreSize")) widget->ignoreContentAdaptWithSize(d.getBooleanValue(options, "ignoreSize"));
    widget->setSize(CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    direct::sharedCommonKeys(widget, options);
}

void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options) {
    // The setters call this last, after their textures, fonts and text are in place. A new kind
    // should keep that order.
    direct::colourKeys(widget, options);
}

// ---- kinds ----

void WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* button = static_cast<ui::Button*>(widget);
    DictionaryHelper& d = helper0250();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    // The scale-9 mode is switched before the textures are loaded, and the scale-9 keys are
    // applied after them, when the mode is on.
    button->setScale9Enabled(scale9);
    const bool merged = d.getBooleanValue(options, "useMergedTexture");
    // One useMergedTexture flag covers all three states, so a button cannot mix sprite frames with
    // files. The Image objects stay as locals so that the names outlast the load call below.
    const Image normal = image(options, "normal", merged);
    const Image pressed = image(options, "pressed", merged);
    const Image disabled = image(options, "disabled", merged);
    button->loadTextures(normal.get(), pressed.get(), disabled.get(), textureType(merged));
    if (scale9) direct::buttonScale9Keys(button, options);
    direct::buttonTitleKeys(button, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    const bool merged = helper0250().getBooleanValue(options, "useMergedTexture");
    const Image back = image(options, "backGroundBox", merged);
    const Image backSelected = image(options, "backGroundBoxSelected", merged);
    const Image cross = image(options, "frontCross", merged);
    const Image backDisabled = image(options, "backGroundBoxDisabled", merged);
    const Image crossDisabled = image(options, "frontCrossDisabled", merged);
    // The names are positional and of one type, so the compiler would not notice two of them
    // swapped: box, selected box, cross, disabled box, disabled cross.
    static_cast<ui::CheckBox*>(widget)->loadTextures(back.get(), backSelected.get(), cross.get(), backDisabled.get(),
                                                     crossDisabled.get(), textureType(merged));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* view = static_cast<ui::ImageView*>(widget);
    DictionaryHelper& d = helper0250();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    view->setScale9Enabled(scale9);
    const bool merged = d.getBooleanValue(options, "useMergedTexture");
    // The temporary Image lives until the end of this statement, which covers the load call; the
    // result of get() must not be stored and used later.
    view->loadTexture(image(options, "fileName", merged).get(), textureType(merged));
    if (scale9) direct::imageViewScale9Keys(view, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    direct::labelKeys(static_cast<ui::Label*>(widget), options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    DictionaryHelper& d = helper0250();
    std::string charMap;
    // The atlas needs all five keys together; if one is missing, setProperty is not called and the
    // label gets just its common and colour keys. The file name is looked at after this test, so
    // an incomplete record causes no refusal report.
    const bool complete = has(options, "stringValue") && has(options, "charMapFile") && has(options, "itemWidth") &&
                          has(options, "itemHeight") && has(options, "startCharMap");
    if (complete && folderFile(options, "charMapFile", &charMap)) {
        const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
        const char* text = d.getStringValue(options, "stringValue", "");
        const char* start = d.getStringValue(options, "startCharMap", "");
        // Item sizes in the file are divided by the content scale factor: a width of 48 at scale 2
        // becomes 24, and 33 becomes 16.5, which truncToInt turns into an int. Dividing as double
        // avoids the rounding that a float would bring to integers above 16777216.
        static_cast<ui::LabelAtlas*>(widget)->setProperty(
            text, charMap, truncToInt(d.getIntValue(options, "itemWidth") / static_cast<double>(scale)),
            truncToInt(d.getIntValue(options, "itemHeight") / static_cast<double>(scale)), start);
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    std::string font;
    // The font is a file in the folder whatever useMergedTexture says. Font and text are
    // independent: a missing or refused font file leaves the font alone but the text is still set.
    if (folderFile(options, "fileName", &font)) label->setFntFile(font.c_str());
    if (const char* text = helper0250().getStringValue(options, "text", nullptr)) label->setText(text);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    DictionaryHelper& d = helper0250();
    const bool merged = d.getBooleanValue(options, "useMergedTexture");
    bar->loadTexture(image(options, "texture", merged).get(), textureType(merged));
    // Direction and percent are read without a presence test, so a missing key replaces the bar's
    // own default with the helper's.
    bar->setDirection(d.getIntValue(options, "direction"));
    bar->setPercent(d.getIntValue(options, "percent"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    DictionaryHelper& d = helper0250();
    const bool scale9 = d.getBooleanValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    const bool barGiven = has(options, "barFileName");
    const float length = d.getFloatValue(options, "length");
    const bool merged = d.getBooleanValue(options, "useMergedTexture");
    const ui::TextureResType type = textureType(merged);
    // The bar is loaded just when its key is present, while the ball and progress textures below
    // are passed on even when their keys are missing.
    if (barGiven) {
        slider->loadBarTexture(image(options, "barFileName", merged).get(), type);
        // Replaces the size set from the common keys. The height comes from the slider's content
        // size, so this has to follow the bar load: a length of 200 with a content height of 14
        // gives 200 by 14. Without scale-9 the length is not used.
        if (scale9) slider->setSize(CCSize(length, slider->getContentSize().height));
    }
    const Image normal = image(options, "ballNormal", merged);
    const Image pressed = image(options, "ballPressed", merged);
    const Image disabled = image(options, "ballDisabled", merged);
    slider->loadBallTextures(normal.get(), pressed.get(), disabled.get(), type);
    slider->setPercent(d.getIntValue(options, "percent"));
    slider->loadProgressBarTexture(image(options, "progressBarFileName", merged).get(), type);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    // Text fields load no textures here, so useMergedTexture plays no part; the kind's own keys
    // sit between the common and colour steps as elsewhere.
    direct::textFieldKeys(static_cast<ui::TextField*>(widget), options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    // Applies the background keys and also returns whether the background is scale-9, which
    // decides about the cap insets after the image is set.
    const bool scale9 = direct::layoutBackgroundKeys(layout, options);
    const bool merged = helper0250().getBooleanValue(options, "useMergedTexture");
    layout->setBackGroundImage(image(options, "backGroundImage", merged).get(), textureType(merged));
    if (scale9) layout->setBackGroundImageCapInsets(direct::capInsets(options));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    // The layout setter already covers the common, background and colour keys, which relies on
    // ScrollView being a Layout. The colour keys are thus applied twice for this kind, the second
    // time after the scroll keys.
    setPropsForLayoutFromJsonDictionary(widget, options);
    auto* view = static_cast<ui::ScrollView*>(widget);
    direct::scrollKeys(view, options);
    // Read without a presence test, so a file that lacks the key still overwrites the view's
    // bounce setting.
    view->setBounceEnabled(helper0250().getBooleanValue(options, "bounceEnable"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

}  // namespace extension
}  // namespace engine
