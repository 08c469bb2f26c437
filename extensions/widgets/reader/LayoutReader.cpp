/*
 * Fills a Layout, or a widget that Layout::asLayout accepts, with its size, clipping, background
 * colour or gradient, background image and layout type. The base reader runs first in both forms,
 * and a widget that is no layout stops there. The JSON method looks up each key and takes missing
 * background colours from a table by widget class. The binary method walks the nodes, applies the
 * flags and the image at once, gathers the rest in locals and sets them after the loop. It also
 * uses the colour and opacity held in the shared reader itself.
 */
#include "extensions/widgets/reader/LayoutReader.h"

#include <cstring>

#include "engine/base/CCDirector.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {

const ObjectFactory::TInfo kLayoutReaderRecord("LayoutReader", &LayoutReader::createInstance);

// Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
uint8_t byte(int value) { return static_cast<uint8_t>(value); }

// The JSON background colours a layout gets without keys, by its class.
struct BackgroundDefaults {
    // The plain background colour; `end` is the last colour of the gradient. The gradient's start
    // has no entry, as it defaults to white for every class.
    ccColor3B colour;
    ccColor3B end;
};

// The first match wins, so a class that derives from another one tested here must come before it.
// Plain layouts fall through to the last line. Only the page view has an end colour that differs
// from its plain colour.
BackgroundDefaults defaultsFor(ui::Widget* widget) {
    if (dynamic_cast<ui::PageView*>(widget) != nullptr) return {ccc3(150, 150, 100), ccc3(255, 150, 100)};
    if (dynamic_cast<ui::ListView*>(widget) != nullptr) return {ccc3(150, 150, 255), ccc3(150, 150, 255)};
    if (dynamic_cast<ui::ScrollView*>(widget) != nullptr) return {ccc3(255, 150, 100), ccc3(255, 150, 100)};
    return {ccc3(150, 200, 255), ccc3(150, 200, 255)};
}

}  // namespace

LayoutReader* LayoutReader::getInstance() {
    static LayoutReader* instance = new LayoutReader();
    return instance;
}

CCObject* LayoutReader::createInstance() { return getInstance(); }

void LayoutReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::Layout* layout = ui::Layout::asLayout(widget);
    if (layout == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();

    // With adaptScreen on, the window size is used and the width and height keys are ignored.
    if (d.getBooleanValue(options, "adaptScreen")) {
        layout->setSize(CCDirector::sharedDirector()->getWinSize());
    } else {
        layout->setSize(CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    }
    layout->setClippingEnabled(d.getBooleanValue(options, "clipAble"));
    // Kept in a local because it also decides, further down, whether the cap insets are read.
    const bool scale9 = d.getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);

    const BackgroundDefaults defaults = defaultsFor(widget);
    // Each channel falls back by itself: a list view with only bgColorR set to 10 gets (10, 150,
    // 255).
    const ccColor3B colour = ccc3(byte(d.getIntValue(options, "bgColorR", defaults.colour.r)),
                                  byte(d.getIntValue(options, "bgColorG", defaults.colour.g)),
                                  byte(d.getIntValue(options, "bgColorB", defaults.colour.b)));
    const ccColor3B start = ccc3(byte(d.getIntValue(options, "bgStartColorR", 255)),
                                 byte(d.getIntValue(options, "bgStartColorG", 255)),
                                 byte(d.getIntValue(options, "bgStartColorB", 255)));
    const ccColor3B end = ccc3(byte(d.getIntValue(options, "bgEndColorR", defaults.end.r)),
                               byte(d.getIntValue(options, "bgEndColorG", defaults.end.g)),
                               byte(d.getIntValue(options, "bgEndColorB", defaults.end.b)));
    // Without a vectorY key the gradient's y component is -0.5.
    layout->setBackGroundColorVector(CCPoint(d.getFloatValue(options, "vectorX"), d.getFloatValue(options, "vectorY", -0.5f)));
    const int colourOpacity = d.getIntValue(options, "bgColorOpacity", 100);
    layout->setBackGroundColorType(static_cast<ui::LayoutBackGroundColorType>(d.getIntValue(options, "colorType", 1)));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(colour);
    layout->setBackGroundColorOpacity(byte(colourOpacity));

    int type = 0;
    const std::string image = getResourcePathFromJson(options, "backGroundImageData", &type);
    // No image name means no call, so an existing background image is left alone.
    if (!image.empty()) layout->setBackGroundImage(image.c_str(), static_cast<ui::TextureResType>(type));

    // These keys tint the background image and default to white at full opacity; the bgColor keys
    // above are for the colour behind it.
    layout->setBackGroundImageColor(ccc3(byte(d.getIntValue(options, "colorR", 255)), byte(d.getIntValue(options, "colorG", 255)),
                                         byte(d.getIntValue(options, "colorB", 255))));
    layout->setBackGroundImageOpacity(byte(d.getIntValue(options, "opacity", 255)));
    if (scale9) {
        layout->setBackGroundImageCapInsets(CCRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                                                   d.getFloatValue(options, "capInsetsWidth", 1.0f),
                                                   d.getFloatValue(options, "capInsetsHeight", 1.0f)));
    }
    layout->setLayoutType(static_cast<ui::LayoutType>(d.getIntValue(options, "layoutType")));
    setColorPropsFromJsonDictionary(widget, options);
}

void LayoutReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    WidgetReader::setPropsFromBinary(widget, loader, options);
    ui::Layout* layout = ui::Layout::asLayout(widget);
    if (layout == nullptr) return;
    beginSetBasicProperties(widget);

    // These starting values are what a missing key gives: black, opacity 0 and type 0. They differ
    // from the JSON form, where a page view without bgColorR gets a red of 150 and the opacity
    // defaults to 100.
    ccColor3B colour = ccc3(0, 0, 0);
    ccColor3B start = ccc3(0, 0, 0);
    ccColor3B end = ccc3(0, 0, 0);
    CCPoint vector;
    int colourOpacity = 0;
    int colourType = 0;
    CCRect insets;
    int layoutType = 0;

    // Null options count as no children. The loop is then skipped, but the setters after it still
    // run with the starting values.
    const int count = options != nullptr ? options->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        const ExportNode* child = &children[i];
        // A node the base reader takes is done; the keys below are compared only for the others.
        if (setBasicPropFromBinary(widget, loader, child)) continue;
        const char* key = child->GetName(loader);
        const char* value = child->GetValue(loader);
        auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
        if (is("clipAble")) {
            layout->setClippingEnabled(valueToBool(value));
        } else if (is("backGroundScale9Enable")) {
            layout->setBackGroundImageScale9Enabled(valueToBool(value));
        } else if (is("bgColorR")) {
            // One channel per node, so the colour is complete only when the loop ends.
            colour.r = byte(valueToInt(value));
        } else if (is("bgColorG")) {
            colour.g = byte(valueToInt(value));
        } else if (is("bgColorB")) {
            colour.b = byte(valueToInt(value));
        } else if (is("bgStartColorR")) {
            start.r = byte(valueToInt(value));
        } else if (is("bgStartColorG")) {
            start.g = byte(valueToInt(value));
        } else if (is("bgStartColorB")) {
            start.b = byte(valueToInt(value));
        } else if (is("bgEndColorR")) {
            end.r = byte(valueToInt(value));
        } else if (is("bgEndColorG")) {
            end.g = byte(valueToInt(value));
        } else if (is("bgEndColorB")) {
            end.b = byte(valueToInt(value));
        } else if (is("vectorX")) {
            vector.x = valueToFloat(value);
        } else if (is("vectorY")) {
            vector.y = valueToFloat(value);
        } else if (is("bgColorOpacity")) {
            colourOpacity = valueToInt(value);
        } else if (is("colorType")) {
            colourType = valueToInt(value);
        } else if (is("backGroundImageData")) {
            // The type comes first, as it is needed both to resolve the path and to load the
            // image.
            const int type = getResourceType(loader, child);
            const std::string image = getResourcePath(loader, child, type);
            layout->setBackGroundImage(image.c_str(), static_cast<ui::TextureResType>(type));
        } else if (is("capInsetsX")) {
            insets.origin.x = valueToFloat(value);
        } else if (is("capInsetsY")) {
            insets.origin.y = valueToFloat(value);
        } else if (is("capInsetsWidth")) {
            insets.size.width = valueToFloat(value);
        } else if (is("capInsetsHeight")) {
            insets.size.height = valueToFloat(value);
        } else if (is("layoutType")) {
            layoutType = valueToInt(value);
        }
    }
    // From here on the gathered values are applied, in the same order as in the JSON method.
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorType(static_cast<ui::LayoutBackGroundColorType>(colourType));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(colour);
    layout->setBackGroundColorOpacity(byte(colourOpacity));
    // Colour and opacity are members of the reader, not locals of this method. The reader is one
    // object shared by all the layouts it reads, so these values must be used before the next
    // widget is begun.
    layout->setBackGroundImageColor(m_color);
    layout->setBackGroundImageOpacity(byte(m_opacity));
    // Asks the layout itself, after the loop, so the place of backGroundScale9Enable among the
    // nodes does not matter.
    if (layout->isBackGroundImageScale9Enabled()) layout->setBackGroundImageCapInsets(insets);
    endSetBasicProperties(widget);
    // Set last, after the basic properties are closed; a file without the key sets type 0.
    layout->setLayoutType(static_cast<ui::LayoutType>(layoutType));
}

}  // namespace extension
}  // namespace engine
