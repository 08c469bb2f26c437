#pragma once
// Reads the properties of a TextField from a widget editor file in both forms, after those its
// base reader reads.  A shared singleton registered as "TextFieldReader".
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

class TextFieldReader : public WidgetReader {
public:
    static TextFieldReader* getInstance();
    static CCObject* createInstance();

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // Keys act in file order: a "maxLength" before "maxLengthEnable" is stored before the
    // switch turns on, so it does not cut the text.
    void setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) override;

protected:
    TextFieldReader() = default;
};

}  // namespace extension
}  // namespace engine
