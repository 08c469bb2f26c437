#pragma once
// Internal to cc_widget_reader: the property steps both generations' direct operations take
// the same way from a JSON options record (the 0.2.5 tree reader and the 0.3 direct
// operations).  Values are read with DictionaryHelper; colours are ints cut to their low byte.
#include <rapidjson/document.h>

#include "engine/math/CCGeometry.h"
#include "engine/base/ccTypes.h"

namespace engine {
namespace ui {
class Button;
class ImageView;
class Label;
class Layout;
class ScrollView;
class TextField;
class Widget;
}  // namespace ui

namespace extension {
namespace direct {

bool has(const rapidjson::Value& options, const char* key);
ccColor3B colourOf(const rapidjson::Value& options, const char* r, const char* g, const char* b, int fallback);
// "capInsetsX", "capInsetsY", "capInsetsWidth", "capInsetsHeight".
CCRect capInsets(const rapidjson::Value& options);
// "ignoreSize", "tag", "actiontag", "touchAble", "name", "x"/"y", "scaleX", "scaleY",
// "rotation", "visible", "ZOrder": the common keys both generations share.
void sharedCommonKeys(ui::Widget* widget, const rapidjson::Value& options);
// "opacity", "colorR"/"colorG"/"colorB" (255 each), the anchor (0.5, or 0 for a container,
// where absent), "flipX", "flipY".
void colourKeys(ui::Widget* widget, const rapidjson::Value& options);
// Nine-slice steps: a button's cap insets, then "scale9Width"/"scale9Height" (both present) as
// its size; an image view's size first, then its cap insets.
void buttonScale9Keys(ui::Button* button, const rapidjson::Value& options);
void imageViewScale9Keys(ui::ImageView* view, const rapidjson::Value& options);
// "text", "textColorR/G/B", "fontSize", "fontName" of a button's title.
void buttonTitleKeys(ui::Button* button, const rapidjson::Value& options);
// A missing or non-text "text" skips setText.
void labelKeys(ui::Label* label, const rapidjson::Value& options);
void textFieldKeys(ui::TextField* field, const rapidjson::Value& options);
// "clipAble" (not for scroll views), "backGroundScale9Enable", the three background colours,
// the vector, the colour type and the opacity.  Returns the scale9 switch.
bool layoutBackgroundKeys(ui::Layout* layout, const rapidjson::Value& options);
// "innerWidth"/"innerHeight" and "direction" (a float cut to an int).
void scrollKeys(ui::ScrollView* view, const rapidjson::Value& options);

}  // namespace direct
}  // namespace extension
}  // namespace engine
