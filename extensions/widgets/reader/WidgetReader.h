#pragma once
// The reader interface of widget editor files and the base of every widget reader: the keys
// all widgets share, in the JSON form (applied directly) and in the binary form (applied
// directly, or staged between beginSetBasicProperties and endSetBasicProperties so that
// percents, size, opacity, colour, anchor and position land in a fixed order whatever the
// file's order).
//
// Readers are shared singletons; their staged values carry over from one widget to the next
// of the same reader where a binary widget leaves a key out.  Main thread only.
#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace engine {
namespace ui {
class Widget;
}

namespace extension {

namespace readerkeys {
// Whether a property key read from a file is `name`: the readers' one key comparison.
inline bool is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }
}  // namespace readerkeys

class WidgetReaderProtocol {
public:
    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) = 0;

protected:
    ~WidgetReaderProtocol() = default;
};

class WidgetReader : public CCObject, public WidgetReaderProtocol {
public:
    static WidgetReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

    // The staging frame of the binary readers.
    void beginSetBasicProperties(ui::Widget* widget);
    void endSetBasicProperties(ui::Widget* widget);
    // Handles one option child if it is a common key of the staging frame; false otherwise.
    bool setBasicPropFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* child);

    // The image name a binary resource node gives for a texture type: "" for a value under
    // three characters, for an unsafe file name and for a type other than 0 and 1; the file's
    // folder followed by the value for type 0; the value itself for type 1.
    std::string getResourcePath(ExportLoader* loader, const ExportNode* resource, int textureType);
    // The resource type of a binary resource node (its third child).
    static int getResourceType(ExportLoader* loader, const ExportNode* resource);
    // The image name and type of a JSON resource record under `key`: type 0 prefixes the
    // folder (an empty or unsafe path gives ""); type 1 is the stored name; other types "".
    static std::string getResourcePathFromJson(const rapidjson::Value& options, const char* key, int* type);

    // Texts of the binary form as numbers: atoi's reading saturated; a finite float or 0;
    // true only for an integer value of 1.
    static int valueToInt(const char* text);
    static float valueToFloat(const char* text);
    static bool valueToBool(const char* text);
    // A float cut toward zero and saturated to the int range (NaN gives 0).
    static int floatToInt(float value);
    // The value text of child `index` of a node, "" when there is no such child.
    static const char* childValue(ExportLoader* loader, const ExportNode* node, int index);
    // The "layoutParameter" record of JSON options: type 1 linear (gravity), type 2 relative
    // (names and align), each with its margin; any other type sets none.
    static void setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options);
    // Logs that a file name from the widget file was refused.
    static void refuseResourceName(const char* key);

protected:
    WidgetReader() = default;

    // The binary loop of the widget readers: every option child in file order, the common keys
    // of the staging frame handled here and the others handed to fn(key, value, child).
    template <typename Fn>
    void forEachOption(ui::Widget* widget, ExportLoader* loader, const ExportNode* options, Fn fn) {
        const int count = options != nullptr ? options->GetChildNum(loader) : 0;
        const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
        for (int i = 0; i < count; ++i) {
            const ExportNode* child = &children[i];
            if (setBasicPropFromBinary(widget, loader, child)) continue;
            fn(child->GetName(loader), child->GetValue(loader), child);
        }
    }

    float m_sizePercentX = 0;
    float m_sizePercentY = 0;
    float m_positionPercentX = 0;
    float m_positionPercentY = 0;
    float m_width = 0;
    float m_height = 0;
    ccColor3B m_color = {255, 255, 255};
    int m_opacity = 0;
    CCPoint m_position;
    bool m_isAdaptScreen = false;
    CCPoint m_anchorPoint;

private:
    void setLayoutParameterFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* node);
    // A common key applied directly; false for other names.
    bool setDirectPropFromBinary(ui::Widget* widget, const char* key, const char* value);
};

}  // namespace extension
}  // namespace engine
