/*
 * Applies a list view's direction, gravity and item margin after the scroll view reader has
 * handled what the two widgets share. A static record enters the reader in the object factory, and
 * its creator hands back the one shared instance. The class adds no fields, so both methods write
 * straight to the widget they are given.
 */
#include "extensions/widgets/reader/ListViewReader.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kListViewReaderRecord("ListViewReader", &ListViewReader::createInstance);
}

ListViewReader* ListViewReader::getInstance() {
    static ListViewReader* instance = new ListViewReader();
    return instance;
}

CCObject* ListViewReader::createInstance() { return getInstance(); }

void ListViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    ui::ListView* list = dynamic_cast<ui::ListView*>(widget);
    // Any other widget keeps just what the base reader applied.
    if (list == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    // The base reader has already set a direction from this key with 1 as its default. This later
    // call wins, so a list view without the key ends with 2.
    list->setDirection(static_cast<ui::ScrollViewDirection>(floatToInt(d.getFloatValue(options, "direction", 2.0f))));
    list->setGravity(static_cast<ui::ListViewGravity>(d.getIntValue(options, "gravity", 3)));
    list->setItemsMargin(d.getFloatValue(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    ScrollViewReader::setPropsFromBinary(widget, loader, options);
    ui::ListView* list = dynamic_cast<ui::ListView*>(widget);
    if (list == nullptr) return;
    // A null options node counts as zero children, which skips the loop.
    const int count = options != nullptr ? options->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? options->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        const char* key = children[i].GetName(loader);
        const char* value = children[i].GetValue(loader);
        // There are no defaults here: a key missing from the node leaves that setting as the base
        // reader left it.
        if (std::strcmp(key, "direction") == 0) {
            list->setDirection(static_cast<ui::ScrollViewDirection>(valueToInt(value)));
        } else if (std::strcmp(key, "gravity") == 0) {
            list->setGravity(static_cast<ui::ListViewGravity>(valueToInt(value)));
        } else if (std::strcmp(key, "itemMargin") == 0) {
            list->setItemsMargin(valueToFloat(value));
        }
    }
}

}  // namespace extension
}  // namespace engine
