// The registration records of the widget classes, and the registry's own registration of the
// same pairs (see ObjectFactory.h for why both exist).
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/reader/ButtonReader.h"
#include "extensions/widgets/reader/CheckBoxReader.h"
#include "extensions/widgets/reader/ImageViewReader.h"
#include "extensions/widgets/reader/LabelAtlasReader.h"
#include "extensions/widgets/reader/LabelBMFontReader.h"
#include "extensions/widgets/reader/LabelReader.h"
#include "extensions/widgets/reader/LoadingBarReader.h"
#include "extensions/widgets/reader/SliderReader.h"
#include "extensions/widgets/reader/TextFieldReader.h"
#include "extensions/widgets/reader/LayoutReader.h"
#include "extensions/widgets/reader/ListViewReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/PageViewReader.h"
#include "extensions/widgets/reader/ScrollViewReader.h"
#include "extensions/widgets/reader/WidgetReader.h"
#include "extensions/widgets/reader/components/CCComAttribute.h"
#include "extensions/widgets/reader/components/CCComAudio.h"
#include "extensions/widgets/reader/components/CCComController.h"
#include "extensions/widgets/reader/components/CCComRender.h"

namespace engine {
namespace extension {

namespace {

// One registry pair: the name a type is registered under and the static function that creates an
// instance of it. Both members are plain pointers, to a string literal and to a function, so the
// tables below can be constexpr and hold their values before any constructor at namespace scope
// runs. The records further down depend on that, because they read kWidgetTypes during static
// initialization.
struct BuiltInType {
    const char* name;
    ObjectFactory::Instance creator;
};

// The records below pick their entries by position, 0 for ImageView up to 12 for TextField, so the
// order here matters. An entry inserted in the middle shifts those after it: with a new second
// entry, kLayoutRecord would carry the new type, and TextField would sit at 13 with no record.
// Append a new widget at the end and give it a record with the next index; registerBuiltInTypes
// walks the whole table and needs no change.
constexpr BuiltInType kWidgetTypes[] = {
    {"ImageView", &ui::ImageView::createInstance},   {"Layout", &ui::Layout::createInstance},
    {"ScrollView", &ui::ScrollView::createInstance}, {"ListView", &ui::ListView::createInstance},
    {"PageView", &ui::PageView::createInstance},     {"Button", &ui::Button::createInstance},
    {"CheckBox", &ui::CheckBox::createInstance},     {"Slider", &ui::Slider::createInstance},
    {"LoadingBar", &ui::LoadingBar::createInstance}, {"LabelBMFont", &ui::LabelBMFont::createInstance},
    {"Label", &ui::Label::createInstance},           {"LabelAtlas", &ui::LabelAtlas::createInstance},
    {"TextField", &ui::TextField::createInstance},
};

// The readers register with records in their own files; their pairs are listed here too.
constexpr BuiltInType kReaderTypes[] = {
    {"WidgetReader", &WidgetReader::createInstance},         {"LayoutReader", &LayoutReader::createInstance},
    {"ScrollViewReader", &ScrollViewReader::createInstance}, {"ListViewReader", &ListViewReader::createInstance},
    {"PageViewReader", &PageViewReader::createInstance},     {"ImageViewReader", &ImageViewReader::createInstance},
    {"ButtonReader", &ButtonReader::createInstance},         {"CheckBoxReader", &CheckBoxReader::createInstance},
    {"SliderReader", &SliderReader::createInstance},         {"LoadingBarReader", &LoadingBarReader::createInstance},
    {"LabelBMFontReader", &LabelBMFontReader::createInstance}, {"LabelReader", &LabelReader::createInstance},
    {"LabelAtlasReader", &LabelAtlasReader::createInstance}, {"TextFieldReader", &TextFieldReader::createInstance},
};

// The editor scene components, each also registered by a record in its own file.
constexpr BuiltInType kComponentTypes[] = {
    {"CCComAttribute", &CCComAttribute::createInstance},   {"CCComAudio", &CCComAudio::createInstance},
    {"CCComController", &CCComController::createInstance}, {"CCComRender", &CCComRender::createInstance},
};

// These objects exist for what their constructor does; nothing in this file refers to them by
// name. They are built in the order written, during static initialization. The language does not
// fix their order against the static objects of other source files, so a constructor running there
// cannot count on these records being in place.
const ObjectFactory::TInfo kImageViewRecord(kWidgetTypes[0].name, kWidgetTypes[0].creator);
const ObjectFactory::TInfo kLayoutRecord(kWidgetTypes[1].name, kWidgetTypes[1].creator);
const ObjectFactory::TInfo kScrollViewRecord(kWidgetTypes[2].name, kWidgetTypes[2].creator);
const ObjectFactory::TInfo kListViewRecord(kWidgetTypes[3].name, kWidgetTypes[3].creator);
const ObjectFactory::TInfo kPageViewRecord(kWidgetTypes[4].name, kWidgetTypes[4].creator);
const ObjectFactory::TInfo kButtonRecord(kWidgetTypes[5].name, kWidgetTypes[5].creator);
const ObjectFactory::TInfo kCheckBoxRecord(kWidgetTypes[6].name, kWidgetTypes[6].creator);
const ObjectFactory::TInfo kSliderRecord(kWidgetTypes[7].name, kWidgetTypes[7].creator);
const ObjectFactory::TInfo kLoadingBarRecord(kWidgetTypes[8].name, kWidgetTypes[8].creator);
const ObjectFactory::TInfo kLabelBMFontRecord(kWidgetTypes[9].name, kWidgetTypes[9].creator);
const ObjectFactory::TInfo kLabelRecord(kWidgetTypes[10].name, kWidgetTypes[10].creator);
const ObjectFactory::TInfo kLabelAtlasRecord(kWidgetTypes[11].name, kWidgetTypes[11].creator);
const ObjectFactory::TInfo kTextFieldRecord(kWidgetTypes[12].name, kWidgetTypes[12].creator);

}  // namespace

// Hands the pairs of all three tables, 13 widgets, 14 readers and 4 components, to the factory
// passed in, which makes 31 registerType calls. A type left out of its table is not covered here,
// even when it has a record of its own.
void ObjectFactory::registerBuiltInTypes(ObjectFactory& factory) {
    auto add = [&factory](const BuiltInType& type) {
        // The pair is copied into a default-built TInfo field by field, not through the
        // two-argument constructor that the records use. The object is local to one call of add.
        TInfo info;
        info.name = type.name;
        info.creator = type.creator;
        factory.registerType(info);
    };
    for (const BuiltInType& type : kWidgetTypes) add(type);
    for (const BuiltInType& type : kReaderTypes) add(type);
    for (const BuiltInType& type : kComponentTypes) add(type);
}

}  // namespace extension
}  // namespace engine
