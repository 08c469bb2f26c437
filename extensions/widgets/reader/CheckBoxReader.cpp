/*
 * Loads the five images of a check box from a JSON record or a binary export tree. Both paths meet
 * in loadImage, where a position in kImageKeys doubles as the image number that picks the setter.
 * The key table and the box's image constants must therefore stay in the same order.
 */
#include "extensions/widgets/reader/CheckBoxReader.h"

#include <cstring>

#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kCheckBoxReaderRecord("CheckBoxReader", &CheckBoxReader::createInstance);

// The five image keys in the box's image order.
constexpr const char* kImageKeys[] = {"backGroundBoxData", "backGroundBoxSelectedData", "frontCrossData",
                                      "backGroundBoxDisabledData", "frontCrossDisabledData"};

// The default branch takes the disabled cross, index 4, and would take any other unlisted number
// too, so callers keep to 0 to 4.
void loadImage(ui::CheckBox* box, int image, const std::string& name, int type) {
    const auto texType = static_cast<ui::TextureResType>(type);
    switch (image) {
    case ui::CheckBox::kBackGround: box->loadTextureBackGround(name.c_str(), texType); break;
    case ui::CheckBox::kBackGroundSelected: box->loadTextureBackGroundSelected(name.c_str(), texType); break;
    case ui::CheckBox::kFrontCross: box->loadTextureFrontCross(name.c_str(), texType); break;
    case ui::CheckBox::kBackGroundDisabled: box->loadTextureBackGroundDisabled(name.c_str(), texType); break;
    default: box->loadTextureFrontCrossDisabled(name.c_str(), texType); break;
    }
}
}  // namespace

CheckBoxReader* CheckBoxReader::getInstance() {
    static CheckBoxReader* instance = new CheckBoxReader();
    return instance;
}

CCObject* CheckBoxReader::createInstance() { return getInstance(); }

void CheckBoxReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* box = dynamic_cast<ui::CheckBox*>(widget);
    if (box == nullptr) return;
    for (int image = 0; image < 5; ++image) {
        // Declared inside the loop so that no image inherits the type of the one before it.
        int type = 0;
        const std::string name = getResourcePathFromJson(options, kImageKeys[image], &type);
        loadImage(box, image, name, type);
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* box = dynamic_cast<ui::CheckBox*>(widget);
    // The cast comes before any reading here, so a widget of another type is returned untouched,
    // whereas the JSON path has applied the shared properties by then.
    if (box == nullptr) return;
    beginSetBasicProperties(widget);
    forEachOption(widget, loader, options, [&](const char* key, const char*, const ExportNode* child) {
        for (int image = 0; image < 5; ++image) {
            // The five names differ, so a key loads at most one image, and keys that match none
            // pass through without effect.
            if (std::strcmp(key, kImageKeys[image]) != 0) continue;
            const int type = getResourceType(loader, child);
            loadImage(box, image, getResourcePath(loader, child, type), type);
        }
    });
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
