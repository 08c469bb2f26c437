#pragma once
// Reads the properties of a Slider from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "SliderReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class SliderReader : public WidgetReader {
public:
    static SliderReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    SliderReader() = default;
};

}  // namespace extension
}  // namespace engine
