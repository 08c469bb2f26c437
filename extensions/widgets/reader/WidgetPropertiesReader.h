#pragma once
// The tree readers of widget editor files: one object per file, made by GUIReader, given one
// entry call and deleted.  WidgetPropertiesReader0300 reads the 0.3 generation in both forms:
// for each node it creates the widget through the type registry and lets the widget's reader
// set its properties; then it attaches the children, records the design size and hands the
// action data to the action manager.
//
// Both walks recurse one level per tree level and stop at kMaxDepth: a deeper node yields no
// widget (one log line per file).
#include <string>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"

namespace engine {
namespace ui {
class Widget;
}

namespace extension {

class WidgetReaderProtocol;

class WidgetPropertiesReader : public CCObject {
public:
    static constexpr int kMaxDepth = 256;

    virtual ui::Widget* createWidget(const rapidjson::Value& root, const char* folder, const char* fileName) = 0;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) = 0;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                        const rapidjson::Value& options) = 0;
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, ui::Widget* widget,
                                                              const rapidjson::Value& customOptions) = 0;
    virtual ui::Widget* createWidgetFromBinary(ExportLoader* loader, const ExportNode* root, const char* fileName) = 0;
    virtual ui::Widget* widgetFromBinary(ExportLoader* loader, const ExportNode* node) = 0;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget, ExportLoader* loader,
                                                const ExportNode* options) = 0;

    // "Panel" -> "Layout", "TextArea" -> "Label", "TextButton" -> "Button".
    static std::string getGUIClassName(const std::string& name);
    // The registry's widget for a class name (after getGUIClassName), or null.
    static ui::Widget* createGUI(const std::string& classname);
    // "Panel" -> "LayoutReader", "LabelArea" -> "LabelReader", "TextButton" -> "ButtonReader",
    // any other name followed by "Reader".
    static std::string getWidgetReaderClassName(const std::string& classname);
    // The reader name for a widget by its class; "" for null.
    static std::string getWidgetReaderClassName(ui::Widget* widget);
    // The registry's reader under a name, or null.
    static WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& readerName);

protected:
    // Counts the walk's depth; false (logging once per file) past kMaxDepth.
    bool enter();
    void leave() { --m_depth; }
    // Loads one sprite sheet named in the file, relative to its folder.
    void loadSheet(const char* name);
    // The JSON file walk both generations share: the sprite sheets, the design size, the tree
    // through widgetFromJsonDictionary, the root's size, then the actions.
    ui::Widget* readJsonFile(const rapidjson::Value& root, const char* folder, const char* fileName);

    std::string m_filePath;

private:
    int m_depth = 0;
    bool m_depthReported = false;
};

class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    ui::Widget* createWidget(const rapidjson::Value& root, const char* folder, const char* fileName) override;
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) override;
    void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                const rapidjson::Value& options) override;
    void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, ui::Widget* widget,
                                                      const rapidjson::Value& customOptions) override;
    ui::Widget* createWidgetFromBinary(ExportLoader* loader, const ExportNode* root, const char* fileName) override;
    ui::Widget* widgetFromBinary(ExportLoader* loader, const ExportNode* node) override;
    void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget, ExportLoader* loader,
                                        const ExportNode* options) override;

    // Direct operations: a widget's properties straight from a 0.3 JSON options record, in the
    // manner of the 0.2.5 generation but with the 0.3 keys (resource records with a
    // "resourceType" and a "path", size and position types, layout parameters, list and page
    // views).  The node walk does not call them; it uses the per-widget readers.
    virtual void setPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForButtonFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForSliderFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForPageViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForListViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);

    // The folder the direct operations prefix to file names (the walk sets it per file).
    void setFilePath(const std::string& folder) { m_filePath = folder; }

private:
    // A resource record: type 0 a file in the folder (none for a missing, empty or unsafe
    // path), type 1 a sprite-frame name, other types nothing to load.
    struct Resource {
        bool load = false;
        bool given = false;
        std::string name;
        int type = 0;
        const char* get() const { return given ? name.c_str() : nullptr; }
    };
    Resource resource(const rapidjson::Value& options, const char* key) const;

    // Attaches a read child the way its parent takes children.
    static void attachChild(ui::Widget* parent, ui::Widget* child);
};

}  // namespace extension
}  // namespace engine
