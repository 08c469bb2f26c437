// The bytes as a JSON widget file through GUIReader's data entry: the tree walk, every widget
// reader and the action timelines.  Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    widgetfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    widgetfuzz::runOne([&] {
        engine::extension::DictionaryHelper::TypeReport report("fuzz.json");
        engine::extension::GUIReader::getInstance()->widgetFromJsonData(reinterpret_cast<const char*>(data), size,
                                                                        "fuzz.json", "bundle/");
    });
    return 0;
}
