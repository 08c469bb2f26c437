/*
 * Applies a loading bar's texture, nine-patch settings, direction and percentage on top of the
 * general widget properties. The JSON path looks keys up by name in a fixed order and fills in
 * defaults. The binary path meets the keys in file order, so it holds back the values that depend
 * on others and applies them after the walk.
 */
#include "extensions/widgets/reader/LoadingBarReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kLoadingBarReaderRecord("LoadingBarReader", &LoadingBarReader::createInstance);

using readerkeys::is;
}  // namespace

LoadingBarReader* LoadingBarReader::getInstance() {
    static LoadingBarReader* instance = new LoadingBarReader();
    return instance;
}

CCObject* LoadingBarReader::createInstance() { return getInstance(); }

void LoadingBarReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* bar = dynamic_cast<ui::LoadingBar*>(widget);
    if (bar == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    int type = 0;
    const std::string name = getResourcePathFromJson(options, "textureData", &type);
    bar->loadTexture(name.c_str(), static_cast<ui::TextureResType>(type));
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    // Insets and an explicit size are applied only in nine-patch mode. Without inset keys the
    // rectangle is 1 wide and 1 high.
    if (scale9) {
        bar->setCapInsets(CCRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                                 d.getFloatValue(options, "capInsetsWidth", 1.0f),
                                 d.getFloatValue(options, "capInsetsHeight", 1.0f)));
        bar->setSize(CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    }
    bar->setDirection(d.getIntValue(options, "direction"));
    // A file without the key gives a full bar of 100, whereas the binary path starts from 0.
    bar->setPercent(d.getIntValue(options, "percent", 100));
    setColorPropsFromJsonDictionary(widget, options);
}

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* bar = dynamic_cast<ui::LoadingBar*>(widget);
    if (bar == nullptr) return;
    beginSetBasicProperties(widget);
    // The four inset keys arrive separately, so they are gathered here and applied as one
    // rectangle.
    CCRect insets;
    int percent = 0;
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode* child) {
        if (is(key, "scale9Enable")) {
            bar->setScale9Enabled(valueToBool(value));
        } else if (is(key, "textureData")) {
            // The type is worked out first because the path lookup needs it as well as the load.
            const int type = getResourceType(loader, child);
            bar->loadTexture(getResourcePath(loader, child, type).c_str(), static_cast<ui::TextureResType>(type));
        } else if (is(key, "direction")) {
            bar->setDirection(valueToInt(value));
        } else if (is(key, "capInsetsX")) {
            insets.origin.x = valueToFloat(value);
        } else if (is(key, "capInsetsY")) {
            insets.origin.y = valueToFloat(value);
        } else if (is(key, "capInsetsWidth")) {
            insets.size.width = valueToFloat(value);
        } else if (is(key, "capInsetsHeight")) {
            insets.size.height = valueToFloat(value);
        } else if (is(key, "percent")) {
            percent = valueToInt(value);
        }
    });
    endSetBasicProperties(widget);
    // Set once after the walk, so it follows the texture and direction wherever "percent" stands
    // among the keys.
    bar->setPercent(percent);
    // The switch is tested only now because "scale9Enable" may come after the inset keys. With it
    // off, the gathered insets are dropped.
    if (bar->isScale9Enabled()) bar->setCapInsets(insets);
}

}  // namespace extension
}  // namespace engine
