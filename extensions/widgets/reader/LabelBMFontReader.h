#pragma once
// Reads the properties of a LabelBMFont from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "LabelBMFontReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class LabelBMFontReader : public WidgetReader {
public:
    static LabelBMFontReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    LabelBMFontReader() = default;
};

}  // namespace extension
}  // namespace engine
