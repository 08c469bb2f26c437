/*
 * Applies the inner container size, scroll direction and bounce switch after the layout reader has
 * run. The list view reader calls both methods as its own first step, so whatever is set here also
 * reaches list views and may be overwritten there.
 */
#include "extensions/widgets/reader/ScrollViewReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kScrollViewReaderRecord("ScrollViewReader", &ScrollViewReader::createInstance);
}

ScrollViewReader* ScrollViewReader::getInstance() {
    static ScrollViewReader* instance = new ScrollViewReader();
    return instance;
}

CCObject* ScrollViewReader::createInstance() { return getInstance(); }

void ScrollViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
    ui::ScrollView* view = dynamic_cast<ui::ScrollView*>(widget);
    if (view == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    // Each side has its own default: an "innerWidth" of 300 without "innerHeight" gives 300 by
    // 200.
    view->setInnerContainerSize(CCSize(d.getFloatValue(options, "innerWidth", 200.0f), d.getFloatValue(options, "innerHeight", 200.0f)));
    // Read as a float and then converted; a file without the key gets direction 1.
    view->setDirection(static_cast<ui::ScrollViewDirection>(floatToInt(d.getFloatValue(options, "direction", 1.0f))));
    view->setBounceEnabled(d.getBooleanValue(options, "bounceEnable"));
    setColorPropsFromJsonDictionary(widget, options);
}

void ScrollViewReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    LayoutReader::setPropsFromBinary(widget, loader, options);
    ui::ScrollView* view = dynamic_cast<ui::ScrollView*>(widget);
    if (view == nullptr) return;
    // Width and height are separate keys in no fixed order, so they are collected here and applied
    // together after the loop.
    CCSize inner;
    const int count = options != nullptr ? options->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        const char* key = children[i].GetName(loader);
        const char* value = children[i].GetValue(loader);
        if (std::strcmp(key, "innerWidth") == 0) {
            inner.width = valueToFloat(value);
        } else if (std::strcmp(key, "innerHeight") == 0) {
            inner.height = valueToFloat(value);
        } else if (std::strcmp(key, "direction") == 0) {
            // Applied as soon as it is met, so a missing key leaves the direction unchanged.
            view->setDirection(static_cast<ui::ScrollViewDirection>(valueToInt(value)));
        } else if (std::strcmp(key, "bounceEnable") == 0) {
            view->setBounceEnabled(valueToBool(value));
        }
    }
    // Runs even when neither key was present, in which case the default-constructed size is
    // passed; the 200 by 200 default belongs to the JSON path.
    view->setInnerContainerSize(inner);
}

}  // namespace extension
}  // namespace engine
