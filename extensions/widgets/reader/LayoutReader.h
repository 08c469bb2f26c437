#pragma once
// Reads the properties of a Layout from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "LayoutReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    LayoutReader() = default;
};

}  // namespace extension
}  // namespace engine
