#pragma once
// The tree reader of the old 0.2.5 generation of widget editor files (JSON below version 250
// or without a version).  It knows a fixed list of node classes, creates each widget itself
// and sets every property through the widget's own operations: no readers, no registry, no
// custom widgets, and no binary files (they yield no widget).
//
// Images are plain file names relative to the widget file, with one "useMergedTexture" flag
// per widget that makes them sprite-frame names instead; sizes and positions are absolute.
// Every file name is checked before the folder is put in front of it: an unsafe one loads
// nothing (one log line).
#include "extensions/widgets/reader/WidgetPropertiesReader.h"

namespace engine {
namespace extension {

class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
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

    // Each kind's operation runs the common keys, its own keys, then the colour keys (the
    // scroll view runs the whole layout operation first).  A missing required text ("text"
    // of a label or text field, "fileName" or "text" of a bitmap-font label) skips that one
    // call.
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
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);

private:
    // An image name of the record: the folder's file, or with "useMergedTexture" the bare
    // sprite-frame name; null for no file.
    struct Image {
        bool given = false;
        std::string name;
        const char* get() const { return given ? name.c_str() : nullptr; }
    };
    Image image(const rapidjson::Value& options, const char* key, bool merged) const;
    // filePath + name, or false for a missing, empty or unsafe name.
    bool folderFile(const rapidjson::Value& options, const char* key, std::string* file) const;
};

}  // namespace extension
}  // namespace engine
