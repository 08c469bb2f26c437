/*
 * Fills a LabelBMFont with its font file and text. The JSON method looks both up after the base
 * reader has run and then sets the colour properties; the binary method applies each one as its
 * node is met, between the begin and end calls for the basic properties. A widget of another class
 * gets nothing from the binary method, but its base properties from the JSON one.
 */
#include "extensions/widgets/reader/LabelBMFontReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kLabelBMFontReaderRecord("LabelBMFontReader", &LabelBMFontReader::createInstance);

using readerkeys::is;
}  // namespace

LabelBMFontReader* LabelBMFontReader::getInstance() {
    static LabelBMFontReader* instance = new LabelBMFontReader();
    return instance;
}

CCObject* LabelBMFontReader::createInstance() { return getInstance(); }

void LabelBMFontReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* label = dynamic_cast<ui::LabelBMFont*>(widget);
    if (label == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    // Sprite frames are no source of bitmap fonts: only a file (type 0) sets one.
    int type = 0;
    const std::string font = getResourcePathFromJson(options, "fileNameData", &type);
    if (type == ui::kTextureResLocal) label->setFntFile(font.c_str());
    // Set even when the font was skipped; a missing key shows the placeholder text.
    label->setText(d.getStringValue(options, "text", "Text Label"));
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelBMFontReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* label = dynamic_cast<ui::LabelBMFont*>(widget);
    if (label == nullptr) return;
    beginSetBasicProperties(widget);
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode* child) {
        if (is(key, "fileNameData")) {
            const int type = getResourceType(loader, child);
            // The path is resolved only for a local file; with another type the label keeps its
            // font.
            if (type == ui::kTextureResLocal) label->setFntFile(getResourcePath(loader, child, type).c_str());
        } else if (is(key, "text")) {
            label->setText(value);
        }
    });
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
