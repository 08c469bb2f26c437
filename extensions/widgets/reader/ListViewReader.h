#pragma once
// Reads the properties of a ListView from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "ListViewReader".
#include "extensions/widgets/reader/ScrollViewReader.h"

namespace engine {
namespace extension {

class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    ListViewReader() = default;
};

}  // namespace extension
}  // namespace engine
