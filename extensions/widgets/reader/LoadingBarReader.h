#pragma once
// Reads the properties of a LoadingBar from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "LoadingBarReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class LoadingBarReader : public WidgetReader {
public:
    static LoadingBarReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    LoadingBarReader() = default;
};

}  // namespace extension
}  // namespace engine
