/*
 * Fills a LabelAtlas, whose text, character map file, cell width, cell height and first character
 * go to the widget in one setProperty call. The JSON method looks these up with defaults and
 * builds the file path itself from GUIReader's current folder. The binary method collects them
 * from the nodes into locals and makes the call after the walk. In both forms the call is made
 * only when the map is a local file.
 */
#include "extensions/widgets/reader/LabelAtlasReader.h"

#include <cstring>

#include "engine/support/ResourceName.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kLabelAtlasReaderRecord("LabelAtlasReader", &LabelAtlasReader::createInstance);

using readerkeys::is;

// A negative cell size from a file is no size.
int cellSize(int value) { return value > 0 ? value : 0; }
}  // namespace

LabelAtlasReader* LabelAtlasReader::getInstance() {
    static LabelAtlasReader* instance = new LabelAtlasReader();
    return instance;
}

CCObject* LabelAtlasReader::createInstance() { return getInstance(); }

void LabelAtlasReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* atlas = dynamic_cast<ui::LabelAtlas*>(widget);
    if (atlas == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    const rapidjson::Value& record = d.getSubDictionary(options, "charMapFileData");
    // A record without a resourceType counts as 0, the local file type. For another type the text
    // and cell size are skipped too, and only the colour properties still follow.
    if (d.getIntValue(record, "resourceType", 0) == ui::kTextureResLocal) {
        const char* path = d.getStringValue(record, "path", "");
        std::string file;
        // A refused path leaves `file` empty, but setProperty still runs, so text and cell size
        // are set all the same.
        if (path[0] != '\0' && !isSafeResourceName(path)) {
            refuseResourceName("charMapFileData");
        } else {
            file = GUIReader::getInstance()->getFilePath() + path;
        }
        // Without keys a cell is 24 by 32. A width of -5 in the file reaches the widget as 0.
        atlas->setProperty(d.getStringValue(options, "stringValue", "0123456789"), file,
                           cellSize(d.getIntValue(options, "itemWidth", 24)),
                           cellSize(d.getIntValue(options, "itemHeight", 32)),
                           d.getStringValue(options, "startCharMap", ""));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelAtlasReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* atlas = dynamic_cast<ui::LabelAtlas*>(widget);
    if (atlas == nullptr) return;
    beginSetBasicProperties(widget);
    std::string stringValue, charMapFile, startCharMap;
    // `type` starts as local so that a widget with no charMapFileData node still gets its text.
    // The cell size starts at 0 here, not at the 24 by 32 of the JSON form.
    int itemWidth = 0, itemHeight = 0, type = ui::kTextureResLocal;
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode* child) {
        if (is(key, "stringValue")) {
            stringValue = value;
        } else if (is(key, "itemWidth")) {
            itemWidth = cellSize(floatToInt(valueToFloat(value)));
        } else if (is(key, "itemHeight")) {
            itemHeight = cellSize(floatToInt(valueToFloat(value)));
        } else if (is(key, "startCharMap")) {
            startCharMap = value;
        } else if (is(key, "charMapFileData")) {
            // The type must be read first, because getResourcePath needs it to resolve the name.
            type = getResourceType(loader, child);
            charMapFile = getResourcePath(loader, child, type);
        }
    });
    // Waits for the whole walk, since the nodes may bring the five values in any order.
    if (type == ui::kTextureResLocal) atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
