#pragma once
// Reads the properties of a CheckBox from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "CheckBoxReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    CheckBoxReader() = default;
};

}  // namespace extension
}  // namespace engine
