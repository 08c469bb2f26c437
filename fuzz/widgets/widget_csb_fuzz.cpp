// The binary widget file form through GUIReader's data entry.  The first byte chooses: even,
// the rest as raw file bytes (the loader's own checks); odd, the rest as JSON text turned into
// a well-formed binary file by our writer, so that the readers' positional reads meet odd
// shapes the loader accepts.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "fuzz/widgets/WidgetFuzzCommon.h"
#include "tools/widgets/WidgetWriter.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_csb_fuzz {

ENGINE_FUZZ_INITIALIZE(widget_csb_fuzz)(int*, char***) {
    widgetfuzz::initialise();
    return 0;
}

ENGINE_FUZZ_TARGET(widget_csb_fuzz)(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) != 0) {
        bool ok = false;
        const widgetwriters::ExportValue tree = widgetwriters::ExportValue::fromJsonText(bytes, &ok);
        if (!ok) return 0;
        bytes = widgetwriters::toWidgetCsb(tree, (data[0] & 2) != 0);
    }
    widgetfuzz::runOne([&] {
        engine::extension::DictionaryHelper::TypeReport report("fuzz.csb");
        engine::extension::GUIReader::getInstance()->widgetFromBinaryData(bytes.data(), bytes.size(), "fuzz.csb",
                                                                          "bundle/");
    });
    return 0;
}

}  // namespace widget_csb_fuzz
