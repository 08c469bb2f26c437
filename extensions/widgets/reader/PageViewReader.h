#pragma once
// Reads the properties of a PageView from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "PageViewReader".
#include "extensions/widgets/reader/LayoutReader.h"

namespace engine {
namespace extension {

class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    PageViewReader() = default;
};

}  // namespace extension
}  // namespace engine
