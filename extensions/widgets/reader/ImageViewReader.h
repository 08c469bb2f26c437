#pragma once
// Reads the properties of a ImageView from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "ImageViewReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    ImageViewReader() = default;
};

}  // namespace extension
}  // namespace engine
