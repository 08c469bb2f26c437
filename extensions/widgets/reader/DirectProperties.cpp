/*
 * Copies values from a JSON options record onto widgets, one group of keys per function, so that
 * different readers can combine the groups they need. The functions keep no state: each reads
 * through the shared DictionaryHelper and calls the widget's setters directly. Some keys are
 * applied even when missing, with a default, while others are tested with has() or a null fallback
 * and leave the widget's present value alone. That difference, and the order of setters within a
 * group, is part of the result, so keep both when changing a step.
 */
#include "extensions/widgets/reader/DirectProperties.h"

#include <cstdint>

#include "engine/support/Saturate.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/TextField.h"

namespace engine {
namespace extension {
namespace direct {

namespace {
DictionaryHelper& json() { return *DictionaryHelper::getInstance(); }
// Conversion to uint8_t wraps modulo 256: 256 becomes 0 and -1 becomes 255; nothing is clamped.
uint8_t lowByte(int value) { return static_cast<uint8_t>(value); }
}  // namespace

bool has(const rapidjson::Value& options, const char* key) { return json().checkObjectExist(options, key); }

// The fallback works per channel: with fallback 0 and only the red key present at 200, the colour
// is (200, 0, 0).
ccColor3B colourOf(const rapidjson::Value& options, const char* r, const char* g, const char* b, int fallback) {
    DictionaryHelper& d = json();
    return ccc3(lowByte(d.getIntValue(options, r, fallback)), lowByte(d.getIntValue(options, g, fallback)),
                lowByte(d.getIntValue(options, b, fallback)));
}

CCRect capInsets(const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    return CCRect(d.getFloatValue(options, "capInsetsX"), d.getFloatValue(options, "capInsetsY"),
                  d.getFloatValue(options, "capInsetsWidth"), d.getFloatValue(options, "capInsetsHeight"));
}

// Tag, action tag, touch, name, position and z-order are overwritten even when their keys are
// missing. Scale, rotation and visibility change only when present, so a sparse record does not
// reset them.
void sharedCommonKeys(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    widget->setTag(d.getIntValue(options, "tag"));
    widget->setActionTag(d.getIntValue(options, "actiontag"));
    widget->setTouchEnabled(d.getBooleanValue(options, "touchAble"));
    widget->setName(d.getStringValue(options, "name", "default"));
    widget->setPosition(CCPoint(d.getFloatValue(options, "x"), d.getFloatValue(options, "y")));
    if (has(options, "scaleX")) widget->setScaleX(d.getFloatValue(options, "scaleX"));
    if (has(options, "scaleY")) widget->setScaleY(d.getFloatValue(options, "scaleY"));
    if (has(options, "rotation")) widget->setRotation(d.getFloatValue(options, "rotation"));
    if (has(options, "visible")) widget->setVisible(d.getBooleanValue(options, "visible"));
    widget->setZOrder(d.getIntValue(options, "ZOrder"));
}

void colourKeys(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    // Guarded because opacity has no explicit default here; colour, just below, falls back to
    // white instead.
    if (has(options, "opacity")) widget->setOpacity(lowByte(d.getIntValue(options, "opacity")));
    widget->setColor(colourOf(options, "colorR", "colorG", "colorB", 255));
    // Each axis falls back on its own: a plain widget with only anchorPointX = 1 gets the anchor
    // (1, 0.5), and a widget of another type gets (1, 0).
    const float fallback = widget->getWidgetType() == ui::kWidgetTypePlain ? 0.5f : 0.0f;
    const float x = has(options, "anchorPointX") ? d.getFloatValue(options, "anchorPointX") : fallback;
    const float y = has(options, "anchorPointY") ? d.getFloatValue(options, "anchorPointY") : fallback;
    widget->setAnchorPoint(CCPoint(x, y));
    widget->setFlipX(d.getBooleanValue(options, "flipX"));
    widget->setFlipY(d.getBooleanValue(options, "flipY"));
}

namespace {
// Both sides or nothing: on false *size is not written, so callers must test the result before
// using it.
bool scale9Size(const rapidjson::Value& options, CCSize* size) {
    if (!has(options, "scale9Width") || !has(options, "scale9Height")) return false;
    *size = CCSize(json().getFloatValue(options, "scale9Width"), json().getFloatValue(options, "scale9Height"));
    return true;
}
}  // namespace

void buttonScale9Keys(ui::Button* button, const rapidjson::Value& options) {
    button->setCapInsets(capInsets(options));
    CCSize size;
    if (scale9Size(options, &size)) button->setSize(size);
}

// Size and insets go in the opposite order to buttonScale9Keys. Merging the two would change which
// setter acts last on one of the widgets.
void imageViewScale9Keys(ui::ImageView* view, const rapidjson::Value& options) {
    CCSize size;
    if (scale9Size(options, &size)) view->setSize(size);
    view->setCapInsets(capInsets(options));
}

void buttonTitleKeys(ui::Button* button, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    if (const char* text = d.getStringValue(options, "text", nullptr)) button->setTitleText(text);
    button->setTitleColor(colourOf(options, "textColorR", "textColorG", "textColorB", 255));
    // A missing size or font keeps what the button has, unlike ButtonReader, which sets 14 and a
    // named font in that case. The size is read as an int and widened for the float setter.
    if (has(options, "fontSize")) button->setTitleFontSize(static_cast<float>(d.getIntValue(options, "fontSize")));
    if (const char* font = d.getStringValue(options, "fontName", nullptr)) button->setTitleFontName(font);
}

void labelKeys(ui::Label* label, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    label->setTouchScaleChangeEnabled(d.getBooleanValue(options, "touchScaleEnable"));
    if (const char* text = d.getStringValue(options, "text", nullptr)) label->setText(text);
    if (has(options, "fontSize")) label->setFontSize(d.getIntValue(options, "fontSize"));
    if (const char* font = d.getStringValue(options, "fontName", nullptr)) label->setFontName(font);
    // The text area needs both sides; a lone width or height is ignored.
    if (has(options, "areaWidth") && has(options, "areaHeight")) {
        label->setTextAreaSize(CCSize(d.getFloatValue(options, "areaWidth"), d.getFloatValue(options, "areaHeight")));
    }
    if (has(options, "hAlignment")) label->setTextHorizontalAlignment(d.getIntValue(options, "hAlignment"));
    if (has(options, "vAlignment")) label->setTextVerticalAlignment(d.getIntValue(options, "vAlignment"));
}

void textFieldKeys(ui::TextField* field, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    if (const char* placeHolder = d.getStringValue(options, "placeHolder", nullptr)) field->setPlaceHolder(placeHolder);
    if (const char* text = d.getStringValue(options, "text", nullptr)) field->setText(text);
    if (has(options, "fontSize")) field->setFontSize(d.getIntValue(options, "fontSize"));
    if (const char* font = d.getStringValue(options, "fontName", nullptr)) field->setFontName(font);
    // As with the label's area, the touch size is set only when both sides are present.
    if (has(options, "touchSizeWidth") && has(options, "touchSizeHeight")) {
        field->setTouchSize(
            CCSize(d.getFloatValue(options, "touchSizeWidth"), d.getFloatValue(options, "touchSizeHeight")));
    }
    // The switch is written even when its key is missing, but the limit is read only when the
    // switch is on, so a stored maxLength without maxLengthEnable has no effect.
    const bool maxLength = d.getBooleanValue(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLength);
    if (maxLength) field->setMaxLength(d.getIntValue(options, "maxLength"));
    const bool password = d.getBooleanValue(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password) field->setPasswordStyleText(d.getStringValue(options, "passwordStyleText", nullptr));
}

bool layoutBackgroundKeys(ui::Layout* layout, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    // The cast also matches classes derived from ScrollView, so those keep their own clipping and
    // "clipAble" is ignored for them.
    if (dynamic_cast<ui::ScrollView*>(layout) == nullptr) {
        layout->setClippingEnabled(d.getBooleanValue(options, "clipAble"));
    }
    const bool scale9 = d.getBooleanValue(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);
    // Background colours fall back to black, not to the white used for widget and title colours.
    // Solid and gradient colours are both set whatever the colour type, so the type does not
    // decide which keys are read.
    const ccColor3B solid = colourOf(options, "bgColorR", "bgColorG", "bgColorB", 0);
    const ccColor3B start = colourOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", 0);
    const ccColor3B end = colourOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", 0);
    layout->setBackGroundColorVector(CCPoint(d.getFloatValue(options, "vectorX"), d.getFloatValue(options, "vectorY")));
    const int opacity = d.getIntValue(options, "bgColorOpacity");
    layout->setBackGroundColorType(static_cast<ui::LayoutBackGroundColorType>(d.getIntValue(options, "colorType")));
    layout->setBackGroundGradientColors(start, end);
    layout->setBackGroundColor(solid);
    layout->setBackGroundColorOpacity(lowByte(opacity));
    // Handed back so that the caller can decide on further nine-slice steps without reading the
    // key again.
    return scale9;
}

void scrollKeys(ui::ScrollView* view, const rapidjson::Value& options) {
    DictionaryHelper& d = json();
    view->setInnerContainerSize(CCSize(d.getFloatValue(options, "innerWidth"), d.getFloatValue(options, "innerHeight")));
    // The direction is read as a float and its fraction dropped before the cast to the enum, so
    // 1.0 and 1.9 both give 1.
    view->setDirection(static_cast<ui::ScrollViewDirection>(truncToInt(d.getFloatValue(options, "direction"))));
}

}  // namespace direct
}  // namespace extension
}  // namespace engine
