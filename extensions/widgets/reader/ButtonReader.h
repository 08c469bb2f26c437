#pragma once
// Reads the properties of a Button from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "ButtonReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class ButtonReader : public WidgetReader {
public:
    static ButtonReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    ButtonReader() = default;
};

}  // namespace extension
}  // namespace engine
