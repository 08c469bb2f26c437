// The registration records of the widget classes, and the registry's own registration of the
// same pairs (see ObjectFactory.h for why both exist).
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {

struct BuiltInType {
    const char* name;
    ObjectFactory::Instance creator;
};

constexpr BuiltInType kWidgetTypes[] = {
    {"ImageView", &ui::ImageView::createInstance},   {"Layout", &ui::Layout::createInstance},
    {"ScrollView", &ui::ScrollView::createInstance}, {"ListView", &ui::ListView::createInstance},
    {"PageView", &ui::PageView::createInstance},
};

const ObjectFactory::TInfo kImageViewRecord(kWidgetTypes[0].name, kWidgetTypes[0].creator);
const ObjectFactory::TInfo kLayoutRecord(kWidgetTypes[1].name, kWidgetTypes[1].creator);
const ObjectFactory::TInfo kScrollViewRecord(kWidgetTypes[2].name, kWidgetTypes[2].creator);
const ObjectFactory::TInfo kListViewRecord(kWidgetTypes[3].name, kWidgetTypes[3].creator);
const ObjectFactory::TInfo kPageViewRecord(kWidgetTypes[4].name, kWidgetTypes[4].creator);

}  // namespace

void ObjectFactory::registerBuiltInTypes(ObjectFactory& factory) {
    for (const BuiltInType& type : kWidgetTypes) {
        TInfo info;
        info.name = type.name;
        info.creator = type.creator;
        factory.registerType(info);
    }
}

}  // namespace extension
}  // namespace engine
