/*
 * Applies the properties common to all widgets from either a JSON record or a binary node tree,
 * and supplies the value conversions and resource path rules that go with them. JSON is read by
 * key in a fixed order, with defaults for missing keys. Binary children arrive in file order, so
 * they are either applied one at a time or gathered in members between beginSetBasicProperties and
 * endSetBasicProperties. Those members live in one shared instance, so the gathering for one
 * widget must finish before it starts for another on the same reader.
 */
#include "extensions/widgets/reader/WidgetReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/CCDirector.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/ResourceName.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/LayoutParameter.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/TimelineActionData.h"

namespace engine {
namespace extension {

namespace {

// Ties the class name to its creation function for the object factory. The function hands out the
// shared reader, so asking by name does not produce a separate object.
const ObjectFactory::TInfo kWidgetReaderRecord("WidgetReader", &WidgetReader::createInstance);

DictionaryHelper& readerHelper() { return *DictionaryHelper::getInstance(); }

using readerkeys::is;

}  // namespace

// Created on first use and never deleted, so the pointer stays valid until the program ends.
WidgetReader* WidgetReader::getInstance() {
    static WidgetReader* instance = new WidgetReader();
    return instance;
}

// Despite its name it creates nothing after the first call. Callers receive the same object as
// from getInstance and must not treat it as their own.
CCObject* WidgetReader::createInstance() { return getInstance(); }

// ---- conversions ----

int WidgetReader::valueToInt(const char* text) { return c_atoi(text); }

// Parses as double first, so a number too large for float can be recognised before the narrowing,
// which would be undefined. Infinity, NaN and anything beyond FLT_MAX (about 3.4e38) become 0:
// "1e39" gives 0, "1.5" gives 1.5.
float WidgetReader::valueToFloat(const char* text) {
    const double value = c_atof(text);
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return 0.0f;
    return static_cast<float>(value);
}

// True for the number 1 alone. Other non-zero values such as "2" count as false, unlike an
// ordinary conversion from int to bool.
bool WidgetReader::valueToBool(const char* text) { return valueToInt(text) == 1; }

// A float outside the int range cannot be cast without undefined behaviour, so it is clamped. The
// bound is 2147483648 because INT_MAX itself has no exact float; the next float below it is
// 2147483520, which casts without trouble. Otherwise the fraction is cut toward zero: -2.7 gives
// -2.
int WidgetReader::floatToInt(float value) {
    // NaN needs its own test, since it compares false with both bounds and would fall through to
    // the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// A null node or an index outside the child list yields an empty string, never null. The resource
// functions rely on this to read children by position without testing the node first.
const char* WidgetReader::childValue(ExportLoader* loader, const ExportNode* node, int index) {
    if (node == nullptr || index < 0 || index >= node->GetChildNum(loader)) return "";
    return node->GetChildArray(loader)[index].GetValue(loader);
}

// ---- resources ----

void WidgetReader::refuseResourceName(const char* key) {
    // The log gives the widget file and the key, so the entry can be found, but not the refused
    // name itself.
    CCLog("Widget file %s: the file name under \"%s\" is not a safe relative name; nothing is loaded",
          GUIReader::getInstance()->getFileName().c_str(), key);
}

// Child 0 of a resource node holds the name. The result is the folder plus the name for a local
// file, the bare name for a sprite frame, and an empty string for any other type or a refused
// name.
std::string WidgetReader::getResourcePath(ExportLoader* loader, const ExportNode* resource, int textureType) {
    const char* value = childValue(loader, resource, 0);
    // Names shorter than three bytes count as no resource, so "ab" yields an empty string. This
    // also catches a null node, whose value is empty, before the node is used for the log line
    // below.
    if (std::strlen(value) < 3) return std::string();
    switch (textureType) {
    case ui::kTextureResLocal:
        if (!isSafeResourceName(value)) {
            refuseResourceName(resource->GetName(loader));
            return std::string();
        }
        return GUIReader::getInstance()->getFilePath() + value;
    case ui::kTextureResSpriteFrame:
        return value;
    default:
        return std::string();
    }
}

// The type is stored as child 2 of the same node. A node with fewer children gives the empty
// string, which goes through the usual integer conversion.
int WidgetReader::getResourceType(ExportLoader* loader, const ExportNode* resource) {
    return valueToInt(childValue(loader, resource, 2));
}

// Returns the name and reports the stored type through the pointer, which must not be null. The
// type is written before the name is judged, so the caller gets it even when the result is empty.
// An empty result does not tell whether the name was missing, refused or of an unknown type.
// Unlike the binary version, it has no minimum length beyond one character.
std::string WidgetReader::getResourcePathFromJson(const rapidjson::Value& options, const char* key, int* type) {
    const rapidjson::Value& record = readerHelper().getSubDictionary(options, key);
    *type = readerHelper().getIntValue(record, "resourceType", 0);
    const char* path = readerHelper().getStringValue(record, "path", nullptr);
    switch (*type) {
    case ui::kTextureResLocal:
        if (path == nullptr || path[0] == '\0') return std::string();
        if (!isSafeResourceName(path)) {
            refuseResourceName(key);
            return std::string();
        }
        return GUIReader::getInstance()->getFilePath() + path;
    case ui::kTextureResSpriteFrame:
        // A std::string cannot be built from a null pointer, so a missing frame name becomes an
        // empty one.
        return path != nullptr ? path : "";
    default:
        return std::string();
    }
}

// ---- JSON ----

void WidgetReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper& d = readerHelper();
    // "ignoreSize" and "visible" are applied when present and otherwise keep the widget's state.
    // The other keys are written regardless, with the default where one is missing.
    if (d.checkObjectExist(options, "ignoreSize")) {
        widget->ignoreContentAdaptWithSize(d.getBooleanValue(options, "ignoreSize"));
    }
    widget->setSizeType(static_cast<ui::SizeType>(d.getIntValue(options, "sizeType")));
    widget->setPositionType(static_cast<ui::PositionType>(d.getIntValue(options, "positionType")));
    widget->setSizePercent(CCPoint(d.getFloatValue(options, "sizePercentX"), d.getFloatValue(options, "sizePercentY")));
    widget->setPositionPercent(
        CCPoint(d.getFloatValue(options, "positionPercentX"), d.getFloatValue(options, "positionPercentY")));
    widget->setSize(CCSize(d.getFloatValue(options, "width"), d.getFloatValue(options, "height")));
    widget->setTag(d.getIntValue(options, "tag"));
    // Two keys differing in one capital letter are in use: "actiontag" goes to the widget's action
    // tag, while "actionTag" below is wrapped in an object and stored as the user object.
    widget->setActionTag(d.getIntValue(options, "actiontag"));
    widget->setUserObject(studio::timeline::TimelineActionData::create(d.getIntValue(options, "actionTag")));
    widget->setTouchEnabled(d.getBooleanValue(options, "touchAble"));
    const char* name = d.getStringValue(options, "name", nullptr);
    // Tests for null alone, so an empty name in JSON stays empty. The binary path turns an empty
    // name into "default".
    widget->setName(name != nullptr ? name : "default");
    widget->setPosition(CCPoint(d.getFloatValue(options, "x"), d.getFloatValue(options, "y")));
    // A missing scale means 1, the natural size; the zero used for most other numbers would make
    // the widget vanish.
    widget->setScaleX(d.getFloatValue(options, "scaleX", 1.0f));
    widget->setScaleY(d.getFloatValue(options, "scaleY", 1.0f));
    widget->setRotation(d.getFloatValue(options, "rotation"));
    if (d.checkObjectExist(options, "visible")) widget->setVisible(d.getBooleanValue(options, "visible"));
    widget->setZOrder(d.getIntValue(options, "ZOrder"));

    setLayoutParameterFromJson(widget, options);
}

// Builds one parameter according to "type": 2 is relative, 1 is linear. Without a
// "layoutParameter" record, or with another type, the widget keeps the parameter it has. The JSON
// tree reader calls this too, so a change here affects both.
void WidgetReader::setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper& d = readerHelper();
    const rapidjson::Value& layout = d.getSubDictionary(options, "layoutParameter");
    if (d.checkObjectExist(layout)) {
        ui::LayoutParameter* parameter = nullptr;
        switch (d.getIntValue(layout, "type")) {
        case 2: {
            ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
            relative->setRelativeName(d.getStringValue(layout, "relativeName", ""));
            relative->setRelativeToWidgetName(d.getStringValue(layout, "relativeToName", ""));
            relative->setAlign(static_cast<ui::RelativeAlign>(d.getIntValue(layout, "align")));
            parameter = relative;
            break;
        }
        case 1: {
            ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
            linear->setGravity(static_cast<ui::LinearGravity>(d.getIntValue(layout, "gravity")));
            parameter = linear;
            break;
        }
        default:
            break;
        }
        if (parameter != nullptr) {
            // The margin is shared by both kinds, so it is set once through the base pointer. The
            // order is left, top, right, bottom, with "marginDown" as the bottom.
            parameter->setMargin(ui::Margin(d.getFloatValue(layout, "marginLeft"), d.getFloatValue(layout, "marginTop"),
                                            d.getFloatValue(layout, "marginRight"),
                                            d.getFloatValue(layout, "marginDown")));
            widget->setLayoutParameter(parameter);
        }
    }
}

void WidgetReader::setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    DictionaryHelper& d = readerHelper();
    // Narrowing to a byte keeps the low eight bits: 255 is fully opaque, while 256 would become 0.
    // A missing key means opaque.
    widget->setOpacity(static_cast<uint8_t>(d.getIntValue(options, "opacity", 255)));
    // The colour is replaced as a whole: if one of the three channels is missing, the widget keeps
    // its current colour.
    if (d.checkObjectExist(options, "colorR") && d.checkObjectExist(options, "colorG") &&
        d.checkObjectExist(options, "colorB")) {
        widget->setColor(ccc3(static_cast<uint8_t>(d.getIntValue(options, "colorR")),
                              static_cast<uint8_t>(d.getIntValue(options, "colorG")),
                              static_cast<uint8_t>(d.getIntValue(options, "colorB"))));
    }
    // A missing anchor coordinate depends on the kind of widget: 0.5 for plain widgets, 0 for the
    // rest. Each axis falls back separately, so a plain widget with just "anchorPointX" 1 is
    // anchored at (1, 0.5).
    const float fallback = widget->getWidgetType() == ui::kWidgetTypePlain ? 0.5f : 0.0f;
    const float ax = d.checkObjectExist(options, "anchorPointX") ? d.getFloatValue(options, "anchorPointX") : fallback;
    const float ay = d.checkObjectExist(options, "anchorPointY") ? d.getFloatValue(options, "anchorPointY") : fallback;
    widget->setAnchorPoint(CCPoint(ax, ay));
    widget->setFlipX(d.getBooleanValue(options, "flipX"));
    widget->setFlipY(d.getBooleanValue(options, "flipY"));
}

// ---- binary ----

bool WidgetReader::setDirectPropFromBinary(ui::Widget* widget, const char* key, const char* value) {
    if (is(key, "ignoreSize")) {
        widget->ignoreContentAdaptWithSize(valueToBool(value));
    } else if (is(key, "sizeType")) {
        widget->setSizeType(static_cast<ui::SizeType>(valueToInt(value)));
    } else if (is(key, "positionType")) {
        widget->setPositionType(static_cast<ui::PositionType>(valueToInt(value)));
    } else if (is(key, "tag")) {
        widget->setTag(valueToInt(value));
    } else if (is(key, "actiontag")) {
        widget->setActionTag(valueToInt(value));
    } else if (is(key, "touchAble")) {
        widget->setTouchEnabled(valueToBool(value));
    } else if (is(key, "name")) {
        // Testing the first character requires a non-null value, which the callers pass straight
        // from the node.
        widget->setName(value[0] != '\0' ? value : "default");
    } else if (is(key, "scaleX")) {
        widget->setScaleX(valueToFloat(value));
    } else if (is(key, "scaleY")) {
        widget->setScaleY(valueToFloat(value));
    } else if (is(key, "rotation")) {
        widget->setRotation(valueToFloat(value));
    } else if (is(key, "visible")) {
        widget->setVisible(valueToBool(value));
    } else if (is(key, "ZOrder")) {
        widget->setZOrder(valueToInt(value));
    } else {
        return false;
    }
    return true;
}

// The children may come in any order, so the kind can be unknown while margins or alignment are
// being read. Both parameters are therefore filled side by side and one is chosen at the end. For
// "marginLeft" 5 followed by "type" 1, the linear parameter with left margin 5 is used.
void WidgetReader::setLayoutParameterFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* node) {
    ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
    ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
    ui::Margin margin;
    // Stays -1 when no "type" child is found, which matches neither kind and leaves the widget's
    // parameter unchanged.
    int kind = -1;
    const int count = node->GetChildNum(loader);
    const ExportNode* children = node->GetChildArray(loader);
    for (int i = 0; i < count; ++i) {
        const char* key = children[i].GetName(loader);
        const char* value = children[i].GetValue(loader);
        if (is(key, "type")) {
            kind = valueToInt(value);
        } else if (is(key, "gravity")) {
            linear->setGravity(static_cast<ui::LinearGravity>(valueToInt(value)));
        } else if (is(key, "relativeName")) {
            relative->setRelativeName(value);
        } else if (is(key, "relativeToName")) {
            relative->setRelativeToWidgetName(value);
        } else if (is(key, "align")) {
            relative->setAlign(static_cast<ui::RelativeAlign>(valueToInt(value)));
        } else if (is(key, "marginLeft")) {
            margin.left = valueToFloat(value);
        } else if (is(key, "marginTop")) {
            margin.top = valueToFloat(value);
        } else if (is(key, "marginRight")) {
            margin.right = valueToFloat(value);
        } else if (is(key, "marginDown")) {
            margin.bottom = valueToFloat(value);
        }
    }
    // The margin is complete only after the loop, so it is copied to both parameters here rather
    // than as each side is read.
    linear->setMargin(margin);
    relative->setMargin(margin);
    if (kind == 2) {
        widget->setLayoutParameter(relative);
    } else if (kind == 1) {
        widget->setLayoutParameter(linear);
    }
}

// Applies each child to the widget at once, with no begin or end step. A null or childless node
// changes nothing, unknown keys are skipped, and a repeated key takes its last value. Opacity,
// colour, flip and anchor keys are not handled here.
void WidgetReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    const int count = options != nullptr ? options->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        const ExportNode* child = &children[i];
        const char* key = child->GetName(loader);
        const char* value = child->GetValue(loader);
        if (setDirectPropFromBinary(widget, key, value)) continue;
        if (is(key, "sizePercentX")) {
            // The setters take both halves of a pair but a child carries one, so the other half is
            // read back from the widget. Starting at (0, 0), "sizePercentX" 0.5 gives (0.5, 0),
            // and a later "sizePercentY" 0.2 gives (0.5, 0.2). Position and size below work the
            // same way.
            widget->setSizePercent(CCPoint(valueToFloat(value), widget->getSizePercent().y));
        } else if (is(key, "sizePercentY")) {
            widget->setSizePercent(CCPoint(widget->getSizePercent().x, valueToFloat(value)));
        } else if (is(key, "positionPercentX")) {
            widget->setPositionPercent(CCPoint(valueToFloat(value), widget->getPositionPercent().y));
        } else if (is(key, "positionPercentY")) {
            widget->setPositionPercent(CCPoint(widget->getPositionPercent().x, valueToFloat(value)));
        } else if (is(key, "width")) {
            widget->setSize(CCSize(valueToFloat(value), widget->getSize().height));
        } else if (is(key, "height")) {
            widget->setSize(CCSize(widget->getSize().width, valueToFloat(value)));
        } else if (is(key, "x")) {
            widget->setPosition(CCPoint(valueToFloat(value), widget->getPosition().y));
        } else if (is(key, "y")) {
            widget->setPosition(CCPoint(widget->getPosition().x, valueToFloat(value)));
        } else if (is(key, "layoutParameter")) {
            setLayoutParameterFromBinary(widget, loader, child);
        }
    }
}

// Must be called before the first setBasicPropFromBinary for a widget. Position, opacity and
// anchor start from the widget's present values, so keys absent from the file leave them as they
// are. The colour starts from white instead and is set on the widget straight away.
void WidgetReader::beginSetBasicProperties(ui::Widget* widget) {
    m_position = widget->getPosition();
    m_color = ccc3(255, 255, 255);
    widget->setColor(m_color);
    m_opacity = widget->getOpacity();
    m_anchorPoint = widget->getAnchorPoint();
}

// Takes one child and reports whether its key was known, so a caller can try keys of its own after
// false. Single-value settings, flips and the layout parameter reach the widget now; the paired
// values, opacity and colour wait in members until endSetBasicProperties.
bool WidgetReader::setBasicPropFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* child) {
    const char* key = child->GetName(loader);
    const char* value = child->GetValue(loader);
    if (setDirectPropFromBinary(widget, key, value)) return true;
    if (is(key, "sizePercentX")) {
        m_sizePercentX = valueToFloat(value);
    } else if (is(key, "sizePercentY")) {
        m_sizePercentY = valueToFloat(value);
    } else if (is(key, "positionPercentX")) {
        m_positionPercentX = valueToFloat(value);
    } else if (is(key, "positionPercentY")) {
        m_positionPercentY = valueToFloat(value);
    } else if (is(key, "adaptScreen")) {
        // Just remembered here, because "width" and "height" may still follow and must not
        // override the window size.
        m_isAdaptScreen = valueToBool(value);
    } else if (is(key, "width")) {
        m_width = valueToFloat(value);
    } else if (is(key, "height")) {
        m_height = valueToFloat(value);
    } else if (is(key, "x")) {
        m_position.x = valueToFloat(value);
    } else if (is(key, "y")) {
        m_position.y = valueToFloat(value);
    } else if (is(key, "layoutParameter")) {
        setLayoutParameterFromBinary(widget, loader, child);
    } else if (is(key, "opacity")) {
        // Held as an int and narrowed to a byte at the end, whereas the colour channels are
        // narrowed as they are read.
        m_opacity = valueToInt(value);
    } else if (is(key, "colorR")) {
        m_color.r = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "colorG")) {
        m_color.g = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "colorB")) {
        m_color.b = static_cast<uint8_t>(valueToInt(value));
    } else if (is(key, "flipX")) {
        widget->setFlipX(valueToBool(value));
    } else if (is(key, "flipY")) {
        widget->setFlipY(valueToBool(value));
    } else if (is(key, "anchorPointX")) {
        m_anchorPoint.x = valueToFloat(value);
    } else if (is(key, "anchorPointY")) {
        m_anchorPoint.y = valueToFloat(value);
    } else {
        return false;
    }
    return true;
}

// Writes the gathered values to the widget, each pair in one call. Until this runs, the widget
// does not show the file's size, position, anchor, colour or opacity.
void WidgetReader::endSetBasicProperties(ui::Widget* widget) {
    widget->setPositionPercent(CCPoint(m_positionPercentX, m_positionPercentY));
    widget->setSizePercent(CCPoint(m_sizePercentX, m_sizePercentY));
    // Settled after all children have been read, so the window size wins wherever "adaptScreen"
    // stood in the file. It replaces the gathered width and height before setSize uses them.
    if (m_isAdaptScreen) {
        const CCSize window = CCDirector::sharedDirector()->getWinSize();
        m_width = window.width;
        m_height = window.height;
    }
    widget->setOpacity(static_cast<uint8_t>(m_opacity));
    widget->setColor(m_color);
    widget->setSize(CCSize(m_width, m_height));
    widget->setAnchorPoint(m_anchorPoint);
    widget->setPosition(m_position);
}

}  // namespace extension
}  // namespace engine
