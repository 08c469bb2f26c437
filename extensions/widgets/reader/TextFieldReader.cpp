/*
 * Applies a text field's placeholder, text, font, touch size, length limit and password settings.
 * The JSON path runs the base reader first, then sets each property in a fixed order with defaults
 * for missing keys. The binary path applies each key as it is met, between beginSetBasicProperties
 * and endSetBasicProperties, and leaves the setting of a missing key alone. The text area size and
 * the alignments are matched only in the JSON path.
 */
#include "extensions/widgets/reader/TextFieldReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kTextFieldReaderRecord("TextFieldReader", &TextFieldReader::createInstance);

using readerkeys::is;
}  // namespace

TextFieldReader* TextFieldReader::getInstance() {
    static TextFieldReader* instance = new TextFieldReader();
    return instance;
}

CCObject* TextFieldReader::createInstance() { return getInstance(); }

void TextFieldReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* field = dynamic_cast<ui::TextField*>(widget);
    if (field == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    field->setPlaceHolder(d.getStringValue(options, "placeHolder", "inputs words here"));
    field->setText(d.getStringValue(options, "text", "Text Field"));
    field->setFontSize(d.getIntValue(options, "fontSize", 20));
    field->setFontName(d.getStringValue(options, "fontName", "微软雅黑"));
    // Both sides must be present; a file with just one of them leaves the touch size as it was.
    if (d.checkObjectExist(options, "touchSizeWidth") && d.checkObjectExist(options, "touchSizeHeight")) {
        field->setTouchSize(
            CCSize(d.getFloatValue(options, "touchSizeWidth"), d.getFloatValue(options, "touchSizeHeight")));
    }
    const bool maxLengthEnabled = d.getBooleanValue(options, "maxLengthEnable");
    // The switch goes on before the limit is set, so setMaxLength below acts on a field whose
    // limit is already active.
    field->setMaxLengthEnabled(maxLengthEnabled);
    // With the switch off the limit is not touched, even if the file holds a "maxLength". With it
    // on and no such key, the limit is 10.
    if (maxLengthEnabled) field->setMaxLength(d.getIntValue(options, "maxLength", 10));
    const bool passwordEnabled = d.getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(passwordEnabled);
    // The masking text is read only for password fields and defaults to an asterisk.
    if (passwordEnabled) field->setPasswordStyleText(d.getStringValue(options, "passwordStyleText", "*"));
    if (d.checkObjectExist(options, "areaWidth") && d.checkObjectExist(options, "areaHeight")) {
        field->setTextAreaSize(CCSize(d.getFloatValue(options, "areaWidth"), d.getFloatValue(options, "areaHeight")));
    }
    // Each alignment is set only when its key exists, so the field otherwise keeps its own.
    if (d.checkObjectExist(options, "hAlignment")) {
        field->setTextHorizontalAlignment(d.getIntValue(options, "hAlignment"));
    }
    if (d.checkObjectExist(options, "vAlignment")) {
        field->setTextVerticalAlignment(d.getIntValue(options, "vAlignment"));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void TextFieldReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* field = dynamic_cast<ui::TextField*>(widget);
    if (field == nullptr) return;
    beginSetBasicProperties(widget);
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode*) {
        if (is(key, "placeHolder")) {
            field->setPlaceHolder(value);
        } else if (is(key, "text")) {
            field->setText(value);
        } else if (is(key, "fontSize")) {
            field->setFontSize(valueToInt(value));
        } else if (is(key, "fontName")) {
            field->setFontName(value);
        } else if (is(key, "touchSizeWidth")) {
            // Only one side is known per key, so the other is read back from the field. With a
            // width of 120 followed by a height of 40, the first call changes just the width and
            // the second passes 120 again along with 40.
            field->setTouchSize(CCSize(valueToFloat(value), field->getTouchSize().height));
        } else if (is(key, "touchSizeHeight")) {
            field->setTouchSize(CCSize(field->getTouchSize().width, valueToFloat(value)));
        } else if (is(key, "maxLengthEnable")) {
            field->setMaxLengthEnabled(valueToBool(value));
        } else if (is(key, "maxLength")) {
            field->setMaxLength(valueToInt(value));
        } else if (is(key, "passwordEnable")) {
            // The switch and the masking text are independent here: the text is stored even if the
            // switch is off.
            field->setPasswordEnabled(valueToBool(value));
        } else if (is(key, "passwordStyleText")) {
            field->setPasswordStyleText(value);
        }
    });
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
