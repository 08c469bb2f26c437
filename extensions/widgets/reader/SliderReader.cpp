/*
 * Applies a slider's five images, nine-patch switch, length and percentage. Both forms pass their
 * image keys through one helper that picks the matching load call. The JSON path starts with the
 * base reader, while the binary path brackets its own walk over the keys with
 * beginSetBasicProperties and endSetBasicProperties and sets percentage and size after it.
 */
#include "extensions/widgets/reader/SliderReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kSliderReaderRecord("SliderReader", &SliderReader::createInstance);

using readerkeys::is;

// The load operation of an image key; false for other keys.
bool loadImage(ui::Slider* slider, const char* key, const std::string& name, int type) {
    const auto texType = static_cast<ui::TextureResType>(type);
    if (is(key, "barFileNameData")) {
        slider->loadBarTexture(name.c_str(), texType);
    } else if (is(key, "ballNormalData")) {
        slider->loadBallTextureNormal(name.c_str(), texType);
    } else if (is(key, "ballPressedData")) {
        slider->loadBallTexturePressed(name.c_str(), texType);
    } else if (is(key, "ballDisabledData")) {
        slider->loadBallTextureDisabled(name.c_str(), texType);
    } else if (is(key, "progressBarData")) {
        slider->loadProgressBarTexture(name.c_str(), texType);
    } else {
        // Neither caller looks at this result, since both pass only the five keys handled above.
        return false;
    }
    return true;
}
}  // namespace

SliderReader* SliderReader::getInstance() {
    static SliderReader* instance = new SliderReader();
    return instance;
}

CCObject* SliderReader::createInstance() { return getInstance(); }

void SliderReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* slider = dynamic_cast<ui::Slider*>(widget);
    if (slider == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    // Resolves the path and type stored under a key, then lets loadImage choose the slider part
    // from that same key.
    auto load = [&](const char* key) {
        int type = 0;
        const std::string name = getResourcePathFromJson(options, key, &type);
        loadImage(slider, key, name, type);
    };
    const bool scale9 = d.getBooleanValue(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    const float length = d.getFloatValue(options, "length", 290.0f);
    load("barFileNameData");
    // Only the width comes from the file. The height is read back from the slider, so this has to
    // follow the loading of the bar image.
    if (scale9) slider->setSize(CCSize(length, slider->getContentSize().height));
    load("ballNormalData");
    load("ballPressedData");
    load("ballDisabledData");
    slider->setPercent(d.getIntValue(options, "percent"));
    load("progressBarData");
    setColorPropsFromJsonDictionary(widget, options);
}

void SliderReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* slider = dynamic_cast<ui::Slider*>(widget);
    if (slider == nullptr) return;
    beginSetBasicProperties(widget);
    int percent = 0;
    // Without a "length" key the width stays 0 here, while the JSON path falls back to 290.
    float length = 0;
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode* child) {
        if (is(key, "scale9Enable")) {
            slider->setScale9Enabled(valueToBool(value));
        } else if (is(key, "percent")) {
            percent = valueToInt(value);
        } else if (is(key, "length")) {
            // Kept for later because the size also needs the nine-patch switch and the slider's
            // height, which other keys may still change.
            length = valueToFloat(value);
        } else if (is(key, "barFileNameData") || is(key, "ballNormalData") || is(key, "ballPressedData") ||
                   is(key, "ballDisabledData") || is(key, "progressBarData")) {
            const int type = getResourceType(loader, child);
            loadImage(slider, key, getResourcePath(loader, child, type), type);
        }
    });
    endSetBasicProperties(widget);
    slider->setPercent(percent);
    // By now every key has been seen, so the switch and the content height are final. A length of
    // 200 on a slider 14 high gives 200 by 14.
    if (slider->isScale9Enabled()) slider->setSize(CCSize(length, slider->getContentSize().height));
}

}  // namespace extension
}  // namespace engine
