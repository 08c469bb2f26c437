// Award strings and award lists on any bytes, against the sample data: no crash, no hang, and
// at most one display record per "|" piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "engine/base/CCArray.h"
#include "fuzz/model/ModelFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t pieces = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '|') continue;
        if (i > start) ++pieces;
        start = i + 1;
    }

    auto* list = new engine::CCArray();
    GameHelper::parseAwardList(list, text);
    if (list->count() > pieces) abort();
    list->release();

    int numbers[3] = {0, 0, 0};
    GameHelper::splitColonInts(text, numbers);
    if (AwardV* view = GameHelper::createAwardV(text)) view->release();
    modelfuzz::drain();
    return 0;
}
