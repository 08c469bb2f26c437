// Asks the registry for the widget and reader type names by text alone: no widget or reader
// class is referenced here, so only the registry's own registration can make them known.
#include <cstdio>

#include "engine/base/CCAutoreleasePool.h"
#include "extensions/widgets/reader/ObjectFactory.h"

int main() {
    static const char* const kNames[] = {"Layout",           "ScrollView",     "ListView",       "PageView",
                                         "ImageView",        "WidgetReader",   "LayoutReader",   "ScrollViewReader",
                                         "ListViewReader",   "PageViewReader", "ImageViewReader",
                                         "Button",           "CheckBox",       "Slider",         "LoadingBar",
                                         "LabelBMFont",      "Label",          "LabelAtlas",     "ButtonReader",
                                         "CheckBoxReader",   "SliderReader",   "LoadingBarReader", "LabelBMFontReader",
                                         "LabelReader",      "LabelAtlasReader", "TextField",      "TextFieldReader",
                                         "CCComAttribute",   "CCComAudio",     "CCComController",  "CCComRender"};
    int found = 0;
    for (const char* name : kNames) {
        if (engine::extension::ObjectFactory::getInstance()->createObject(name) != nullptr) {
            ++found;
        } else {
            std::printf("missing: %s\n", name);
        }
    }
    const int total = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
    std::printf("registered %d of %d\n", found, total);
    engine::CCPoolManager::purgePoolManager();
    return found == total ? 0 : 1;
}
