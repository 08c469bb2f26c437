// The fifteen direct property operations of the 0.3 tree reader.
#include "engine/base/CCDirector.h"
#include "engine/support/ResourceName.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/reader/DirectProperties.h"
#include "extensions/widgets/reader/WidgetPropertiesReader.h"
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

using direct::has;

namespace {
// The dictionary helper is a process-wide singleton, so each operation takes a reference to it
// instead of keeping one in the reader.
DictionaryHelper& helper0300() { return *DictionaryHelper::getInstance(); }
// A plain cast with no range check. The callers here pass a type after seeing the resource's load
// flag, which resource() sets for types 0 and 1 alone.
ui::TextureResType texType(int type) { return static_cast<ui::TextureResType>(type); }
}  // namespace

// Turns one image record into a load decision in three steps: type 0 is a file, type 1 a sprite
// frame, and any other type leaves load false so that the caller skips its setter. With load true
// and given false the setter still runs, but with no name to load. With m_filePath "ui/" and path
// "a.png", type 0 gives "ui/a.png" and type 1 gives "a.png".
WidgetPropertiesReader0300::Resource WidgetPropertiesReader0300::resource(const rapidjson::Value& options,
                                                                          const char* key) const {
    DictionaryHelper& d = helper0300();
    const rapidjson::Value& record = d.getSubDictionary(options, key);
    Resource out;
    out.type = d.getIntValue(record, "resourceType", 0);
    const char* path = d.getStringValue(record, "path", nullptr);
    if (out.type == 0) {
        out.load = true;
        if (path != nullptr && path[0] != '\0') {
            // The name is checked before the folder is joined on, because the check is about the
            // relative name itself. A refused name is logged and then ends like an empty one: load
            // stays true and given stays false.
            if (isSafeResourceName(path)) {
                out.given = true;
                out.name = m_filePath + path;
            } else {
                WidgetReader::refuseResourceName(key);
            }
        }
    } else if (out.type == 1) {
        out.load = true;
        // An empty path still counts as given for a sprite frame, unlike a file. A missing path
        // does not, and testing it first keeps a null pointer out of the string assignment below.
        out.given = path != nullptr;
        if (out.given) out.name = path;
    }
    return out;
}

// The base step that each operation below reaches first, directly or through the layout operation.
// It applies the size and position modes and the percentages, then hands the remaining shared keys
// to the direct helpers and the layout parameter to WidgetReader, so both readers build layout
// parameters with the same code.
void WidgetPropertiesReader0300::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    DictionaryHelper& d = helper0300();
    // Applied when the key is present, so a record without it leaves the widget's own setting
    // alone. The types and percentages below have no such test and overwrite what the widget had.
    if (has(options, "ignoreSize")) widget->ignoreContentAdaptWithSize(d.getBooleanValue(options, "ignoreSize"));
    widget->setSizeType(static_cast<ui::SizeType>(d.getIntValue(options, "sizeType")));
    widget->setPositionType(static_cast<ui::PositionType>(d.getIntValue(options, "positionType")));
    widget->setSizePercent(CCPoint(d.getFloatValue(options, "sizePercentX"), d.getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(
        CCPoint(d.getFloatValue(options, "positionPercentX"), d.getFloatValue(options, "positionPercentY")));
    direct::sharedCommonKeys(widget, options);
    WidgetReader::setLayoutParameterFromJson(widget, options);
}

// The closing step of the operations. It is kept apart from the common keys so that it can run
// after the textures, texts and sizes of the particular kind.
void WidgetPropertiesReader0300::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options) {
    direct::colourKeys(widget, options);
}

void WidgetPropertiesReader0300::setPropsForButtonFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    // The cast is unchecked, here and in the operations below: the caller must pair the widget's
    // real class with the matching operation, or the calls that follow are undefined behaviour.
    auto* button = static_cast<ui::Button*>(widget);
    DictionaryHelper& d = helper0300();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    // The scale-9 mode is switched before the three textures load, while the keys that depend on
    // it wait until after them. The flag is kept in a local so both places agree.
    button->setScale9Enabled(scale9);
    const Resource normal = resource(options, "normalData");
    // The three states are independent: a record with an unsupported type skips its own loader and
    // leaves the other two to load.
    if (normal.load) button->loadTextureNormal(normal.get(), texType(normal.type));
    const Resource pressed = resource(options, "pressedData");
    if (pressed.load) button->loadTexturePressed(pressed.get(), texType(pressed.type));
    const Resource disabled = resource(options, "disabledData");
    if (disabled.load) button->loadTextureDisabled(disabled.get(), texType(disabled.type));
    if (scale9) direct::buttonScale9Keys(button, options);
    direct::buttonTitleKeys(button, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* box = static_cast<ui::CheckBox*>(widget);
    // The five loaders share one signature, so a table of key and member pointer replaces five
    // copies of the same steps. Another image needs a row here and a loader of this exact
    // signature.
    typedef void (ui::CheckBox::*Loader)(const char*, ui::TextureResType);
    const struct {
        const char* key;
        Loader load;
    } images[] = {
        {"backGroundBoxData", &ui::CheckBox::loadTextureBackGround},
        {"backGroundBoxSelectedData", &ui::CheckBox::loadTextureBackGroundSelected},
        {"frontCrossData", &ui::CheckBox::loadTextureFrontCross},
        {"backGroundBoxDisabledData", &ui::CheckBox::loadTextureBackGroundDisabled},
        {"frontCrossDisabledData", &ui::CheckBox::loadTextureFrontCrossDisabled},
    };
    for (const auto& image : images) {
        const Resource r = resource(options, image.key);
        // Calls the row's member function on this box. The images load in table order, background
        // first, and a row whose type is neither 0 nor 1 is passed over.
        if (r.load) (box->*image.load)(r.get(), texType(r.type));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForImageViewFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* view = static_cast<ui::ImageView*>(widget);
    DictionaryHelper& d = helper0300();
    const Resource image = resource(options, "fileNameData");
    // Here the image loads before scale-9 is switched, the reverse of the button. The scale-9 keys
    // still come last of the three, so they apply to a view that has both its image and its mode.
    if (image.load) view->loadTexture(image.get(), texType(image.type));
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    view->setScale9Enabled(scale9);
    if (scale9) direct::imageViewScale9Keys(view, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    // The text and font keys go through a helper that takes the typed label. The common keys run
    // before it and the colour keys after it, as for the other kinds.
    direct::labelKeys(static_cast<ui::Label*>(widget), options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    DictionaryHelper& d = helper0300();
    // All five keys must be present, because setProperty takes text, file, cell size and first
    // character in one call. With one missing, the atlas is left unset while the common and colour
    // keys still apply. The test looks at "charMapFile", but the name itself is read from the
    // "charMapFileData" record.
    const bool complete = has(options, "stringValue") && has(options, "charMapFile") && has(options, "itemWidth") &&
                          has(options, "itemHeight") && has(options, "startCharMap");
    if (complete) {
        const Resource charMap = resource(options, "charMapFileData");
        // Only a file sets the property; the sizes are taken as stored.
        if (charMap.load && charMap.type == 0 && charMap.given) {
            static_cast<ui::LabelAtlas*>(widget)->setProperty(
                d.getStringValue(options, "stringValue", ""), charMap.name, d.getIntValue(options, "itemWidth"),
                d.getIntValue(options, "itemHeight"), d.getStringValue(options, "startCharMap", ""));
        }
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* label = static_cast<ui::LabelBMFont*>(widget);
    const Resource font = resource(options, "fileNameData");
    // A font must be a file, so a sprite-frame record is ignored here. Testing given as well means
    // a missing or refused name leaves the current font in place instead of passing on an empty
    // one.
    if (font.load && font.type == 0 && font.given) label->setFntFile(font.name.c_str());
    // The font is set before the text. A missing text skips this call, whereas an empty string is
    // still passed on and sets an empty text.
    if (const char* text = helper0300().getStringValue(options, "text", nullptr)) label->setText(text);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* bar = static_cast<ui::LoadingBar*>(widget);
    DictionaryHelper& d = helper0300();
    const Resource texture = resource(options, "textureData");
    if (texture.load) bar->loadTexture(texture.get(), texType(texture.type));
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    if (scale9) {
        // Cap insets and an explicit size are applied in scale-9 mode alone. Otherwise this
        // operation sets no size of its own, and the bar keeps what the common keys and the
        // texture gave it.
        bar->setCapInsets(direct::capInsets(options));
        bar->setSize(CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    }
    bar->setDirection(d.getIntValue(options, "direction"));
    bar->setPercent(d.getIntValue(options, "percent"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForSliderFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* slider = static_cast<ui::Slider*>(widget);
    DictionaryHelper& d = helper0300();
    const bool scale9 = d.getBooleanValue(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    // "barFileName" acts as a switch for the whole block, including the size, while the image is
    // described by "barFileNameData". Without the key, a scale-9 slider does not get its "length".
    if (has(options, "barFileName")) {
        const Resource bar = resource(options, "barFileNameData");
        if (bar.load) slider->loadBarTexture(bar.get(), texType(bar.type));
        // Only the width comes from the record; the height is whatever the slider reports at this
        // point, so the bar must be loaded first. With "length" 200 and a reported height of 14,
        // the size becomes 200 by 14.
        if (scale9) slider->setSize(CCSize(d.getFloatValue(options, "length"), slider->getContentSize().height));
    }
    const Resource normal = resource(options, "ballNormalData");
    if (normal.load) slider->loadBallTextureNormal(normal.get(), texType(normal.type));
    const Resource pressed = resource(options, "ballPressedData");
    if (pressed.load) slider->loadBallTexturePressed(pressed.get(), texType(pressed.type));
    const Resource disabled = resource(options, "ballDisabledData");
    if (disabled.load) slider->loadBallTextureDisabled(disabled.get(), texType(disabled.type));
    slider->setPercent(d.getIntValue(options, "percent"));
    const Resource progress = resource(options, "progressBarData");
    if (progress.load) slider->loadProgressBarTexture(progress.get(), texType(progress.type));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForTextFieldFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    // The field's own keys are applied by a shared helper, between the common and the colour keys.
    direct::textFieldKeys(static_cast<ui::TextField*>(widget), options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options) {
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* layout = static_cast<ui::Layout*>(widget);
    DictionaryHelper& d = helper0300();
    // "adaptScreen" replaces both dimensions with the window size, and the stored width and height
    // are then not read here. With a window of 960 by 640 and a stored 100 by 50, the layout
    // becomes 960 by 640.
    const CCSize size = d.getBooleanValue(options, "adaptScreen")
                            ? CCDirector::sharedDirector()->getWinSize()
                            : CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height"));
    layout->setSize(size);
    // The helper applies the background keys and returns the scale-9 flag, which is needed again
    // after the image is loaded: the cap insets are set last so that they apply to the new
    // background.
    const bool scale9 = direct::layoutBackgroundKeys(layout, options);
    const Resource image = resource(options, "backGroundImageData");
    if (image.load) layout->setBackGroundImage(image.get(), texType(image.type));
    if (scale9) layout->setBackGroundImageCapInsets(direct::capInsets(options));
    layout->setLayoutType(static_cast<ui::LayoutType>(d.getIntValue(options, "layoutType")));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForPageViewFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options) {
    // A page view reads no keys of its own. The layout operation already covers the common and
    // colour keys, so nothing is repeated.
    setPropsForLayoutFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options) {
    // This runs the complete layout operation, colour keys included. The colour keys therefore run
    // a second time at the end, with the same options, after the scroll settings.
    setPropsForLayoutFromJsonDictionary(widget, options);
    auto* view = static_cast<ui::ScrollView*>(widget);
    direct::scrollKeys(view, options);
    view->setBounceEnabled(helper0300().getBooleanValue(options, "bounceEnable"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForListViewFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options) {
    // The colour keys are applied inside the layout operation and are not run again here, unlike
    // in the scroll view.
    setPropsForLayoutFromJsonDictionary(widget, options);
    auto* list = static_cast<ui::ListView*>(widget);
    DictionaryHelper& d = helper0300();
    // The list is passed as a scroll view, so both kinds share one reading of the scroll keys.
    // "bounceEnable" is not read by this operation.
    direct::scrollKeys(list, options);
    list->setGravity(static_cast<ui::ListViewGravity>(d.getIntValue(options, "gravity")));
    list->setItemsMargin(d.getFloatValue(options, "itemMargin"));
}

}  // namespace extension
}  // namespace engine
