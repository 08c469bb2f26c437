// The bytes as a JSON widget file through GUIReader's data entry: the tree walk, every widget
// reader and the action timelines.  Nothing may crash, hang or leak.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_json_fuzz {

ENGINE_FUZZ_INITIALIZE(widget_json_fuzz)(int*, char***) {
    widgetfuzz::initialise();
    return 0;
}

ENGINE_FUZZ_TARGET(widget_json_fuzz)(const uint8_t* data, size_t size) {
    widgetfuzz::runOne([&] {
        engine::extension::DictionaryHelper::TypeReport report("fuzz.json");
        engine::extension::GUIReader::getInstance()->widgetFromJsonData(reinterpret_cast<const char*>(data), size,
                                                                        "fuzz.json", "bundle/");
    });
    return 0;
}

}  // namespace widget_json_fuzz
