/*
 * Turns the options of a button record into calls on a ui::Button, from a JSON value or a binary
 * export tree. In both forms the base reader applies the shared properties first, and the button's
 * own follow if the widget really is a button. The JSON path looks keys up by name in a fixed
 * order, so it can apply each value at once. The binary path takes options in the order they are
 * stored, so values that belong together are gathered in locals and applied after the walk.
 */
#include "extensions/widgets/reader/ButtonReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
// A namespace-scope object, so it registers the reader during static initialisation, before a load
// can look the name up.
const ObjectFactory::TInfo kButtonReaderRecord("ButtonReader", &ButtonReader::createInstance);

using readerkeys::is;

// The low eight bits, as the editor stores a channel.
uint8_t channel(int value) { return static_cast<uint8_t>(value & 0xff); }
}  // namespace

ButtonReader* ButtonReader::getInstance() {
    // Built on the first call and held by pointer, so no destructor runs for it at exit.
    static ButtonReader* instance = new ButtonReader();
    return instance;
}

CCObject* ButtonReader::createInstance() { return getInstance(); }

void ButtonReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* button = dynamic_cast<ui::Button*>(widget);
    // The shared properties are already applied here; a widget of another type keeps them and gets
    // no button settings.
    if (button == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    // The nine-slice switch comes before the image loads, so each image arrives with the button
    // already in its final mode.
    button->setScale9Enabled(scale9);
    // One type and one name serve three images, so each load must directly follow its own lookup.
    int type = 0;
    std::string name = getResourcePathFromJson(options, "normalData", &type);
    button->loadTextureNormal(name.c_str(), static_cast<ui::TextureResType>(type));
    name = getResourcePathFromJson(options, "pressedData", &type);
    button->loadTexturePressed(name.c_str(), static_cast<ui::TextureResType>(type));
    name = getResourcePathFromJson(options, "disabledData", &type);
    button->loadTextureDisabled(name.c_str(), static_cast<ui::TextureResType>(type));
    if (scale9) {
        button->setCapInsets(CCRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                                    d.getFloatValue(options, "capInsetsWidth"),
                                    d.getFloatValue(options, "capInsetsHeight")));
        // The size changes only when both sides are given; one side alone leaves the button's size
        // as it is.
        if (d.checkObjectExist(options, "scale9Width") && d.checkObjectExist(options, "scale9Height")) {
            button->setSize(CCSize(d.getFloatValue(options, "scale9Width"), d.getFloatValue(options, "scale9Height")));
        }
    }
    // The null fallback tells a missing text from an empty one: a missing text leaves the title
    // alone, while colour, size and font below are set from defaults.
    if (const char* text = d.getStringValue(options, "text", nullptr)) button->setTitleText(text);
    // Missing channels count as 255, so a record without a colour gives a white title. A stored
    // 300 becomes 300 & 0xff = 44.
    button->setTitleColor(ccc3(channel(d.getIntValue(options, "textColorR", 255)),
                               channel(d.getIntValue(options, "textColorG", 255)),
                               channel(d.getIntValue(options, "textColorB", 255))));
    button->setTitleFontSize(d.getFloatValue(options, "fontSize", 14.0f));
    button->setTitleFontName(d.getStringValue(options, "fontName", "微软雅黑"));
    setColorPropsFromJsonDictionary(widget, options);
}

void ButtonReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* button = dynamic_cast<ui::Button*>(widget);
    if (button == nullptr) return;
    beginSetBasicProperties(widget);
    CCRect insets;
    CCSize nineSliceSize;
    int red = 255, green = 255, blue = 255;
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode* child) {
        if (is(key, "scale9Enable")) {
            button->setScale9Enabled(valueToBool(value));
        } else if (is(key, "normalData") || is(key, "pressedData") || is(key, "disabledData")) {
            // An image's type and path sit in the child node, not in the value text. The type is
            // read first because the path lookup takes it.
            const int type = getResourceType(loader, child);
            const std::string name = getResourcePath(loader, child, type);
            const auto texType = static_cast<ui::TextureResType>(type);
            if (is(key, "normalData")) {
                button->loadTextureNormal(name.c_str(), texType);
            } else if (is(key, "pressedData")) {
                button->loadTexturePressed(name.c_str(), texType);
            } else {
                button->loadTextureDisabled(name.c_str(), texType);
            }
        } else if (is(key, "capInsetsX")) {
            insets.origin.x = valueToFloat(value);
        } else if (is(key, "capInsetsY")) {
            insets.origin.y = valueToFloat(value);
        } else if (is(key, "capInsetsWidth")) {
            insets.size.width = valueToFloat(value);
        } else if (is(key, "capInsetsHeight")) {
            insets.size.height = valueToFloat(value);
        } else if (is(key, "scale9Width")) {
            nineSliceSize.width = valueToFloat(value);
        } else if (is(key, "scale9Height")) {
            nineSliceSize.height = valueToFloat(value);
        } else if (is(key, "text")) {
            button->setTitleText(value);
        } else if (is(key, "textColorR")) {
            red = valueToInt(value);
        } else if (is(key, "textColorG")) {
            green = valueToInt(value);
        } else if (is(key, "textColorB")) {
            blue = valueToInt(value);
        } else if (is(key, "fontSize")) {
            button->setTitleFontSize(valueToFloat(value));
        } else if (is(key, "fontName")) {
            button->setTitleFontName(value);
        }
    });
    endSetBasicProperties(widget);
    // The button is asked, not a local flag, because the switch may come anywhere among the
    // options. Insets and size follow endSetBasicProperties, so the nine-slice size is the last
    // one set here.
    if (button->isScale9Enabled()) {
        button->setCapInsets(insets);
        button->setSize(nineSliceSize);
    }
    // The setter takes a whole colour, so it waits until the three channels are known; one that
    // never came stays 255.
    button->setTitleColor(ccc3(channel(red), channel(green), channel(blue)));
}

}  // namespace extension
}  // namespace engine
