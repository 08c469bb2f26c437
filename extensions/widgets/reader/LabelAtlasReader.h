#pragma once
// Reads the properties of a LabelAtlas from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "LabelAtlasReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class LabelAtlasReader : public WidgetReader {
public:
    static LabelAtlasReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    LabelAtlasReader() = default;
};

}  // namespace extension
}  // namespace engine
