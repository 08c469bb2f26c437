#pragma once
// Reads the properties of a Label from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "LabelReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class LabelReader : public WidgetReader {
public:
    static LabelReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    LabelReader() = default;
};

}  // namespace extension
}  // namespace engine
