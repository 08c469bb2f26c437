/*
 * Fills an ImageView from a widget record, in JSON or binary form. Both methods let the base
 * reader run first, then cast the widget and return if it is no ImageView, so such a widget keeps
 * only its base properties. The JSON path looks keys up by name and can supply defaults; the
 * binary path walks the child nodes in file order and compares each key. The cap insets are
 * therefore gathered in a local and applied after the loop.
 */
#include "extensions/widgets/reader/ImageViewReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kImageViewReaderRecord("ImageViewReader", &ImageViewReader::createInstance);
}

ImageViewReader* ImageViewReader::getInstance() {
    static ImageViewReader* instance = new ImageViewReader();
    return instance;
}

// Gives out the one shared reader, not a new object, so whoever creates through the registered
// record must not treat the result as its own.
CCObject* ImageViewReader::createInstance() { return getInstance(); }

void ImageViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::ImageView* image = dynamic_cast<ui::ImageView*>(widget);
    if (image == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    int type = 0;
    const std::string name = getResourcePathFromJson(options, "fileNameData", &type);
    // An empty name loads nothing, so the widget keeps the texture it had.
    if (!name.empty()) image->loadTexture(name.c_str(), static_cast<ui::TextureResType>(type));

    const bool scale9 = d.checkObjectExist(options, "scale9Enable") && d.getBooleanValue(options, "scale9Enable");
    image->setScale9Enabled(scale9);
    // Size and insets from these keys count only in scale9 mode. With the flag on and no size keys
    // the image becomes 80 by 80, replacing any size set earlier.
    if (scale9) {
        image->setSize(CCSize(d.getFloatValue(options, "scale9Width", 80.0f), d.getFloatValue(options, "scale9Height", 80.0f)));
        image->setCapInsets(CCRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                                   d.getFloatValue(options, "capInsetsWidth", 1.0f),
                                   d.getFloatValue(options, "capInsetsHeight", 1.0f)));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void ImageViewReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    WidgetReader::setPropsFromBinary(widget, loader, options);
    ui::ImageView* image = dynamic_cast<ui::ImageView*>(widget);
    if (image == nullptr) return;
    beginSetBasicProperties(widget);
    // Filled piece by piece, as the four inset keys are separate nodes.
    CCRect insets;
    const int count = options != nullptr ? options->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        const ExportNode* child = &children[i];
        // The base reader has first claim on each node; a key it accepts never reaches the
        // comparisons below.
        if (setBasicPropFromBinary(widget, loader, child)) continue;
        const char* key = child->GetName(loader);
        const char* value = child->GetValue(loader);
        if (std::strcmp(key, "scale9Enable") == 0) {
            image->setScale9Enabled(valueToBool(value));
        } else if (std::strcmp(key, "fileNameData") == 0) {
            const int type = getResourceType(loader, child);
            const std::string name = getResourcePath(loader, child, type);
            image->loadTexture(name.c_str(), static_cast<ui::TextureResType>(type));
        } else if (std::strcmp(key, "scale9Width") == 0) {
            // Width and height come as separate nodes, so each replaces its own half: at 100 by
            // 50, a scale9Width of 80 gives 80 by 50.
            image->setSize(CCSize(valueToFloat(value), image->getSize().height));
        } else if (std::strcmp(key, "scale9Height") == 0) {
            image->setSize(CCSize(image->getSize().width, valueToFloat(value)));
        } else if (std::strcmp(key, "capInsetsX") == 0) {
            insets.origin.x = valueToFloat(value);
        } else if (std::strcmp(key, "capInsetsY") == 0) {
            insets.origin.y = valueToFloat(value);
        } else if (std::strcmp(key, "capInsetsWidth") == 0) {
            insets.size.width = valueToFloat(value);
        } else if (std::strcmp(key, "capInsetsHeight") == 0) {
            insets.size.height = valueToFloat(value);
        }
    }
    // Tested after the loop, so scale9Enable may stand before or after the inset keys.
    if (image->isScale9Enabled()) image->setCapInsets(insets);
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
