#pragma once
// Reads the properties of a ScrollView from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "ScrollViewReader".
#include "extensions/widgets/reader/LayoutReader.h"

namespace engine {
namespace extension {

class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    ScrollViewReader() = default;
};

}  // namespace extension
}  // namespace engine
