#include "Classes/framework/utils/GameSheets.h"

#include <iterator>

// The list alone, without the frame cache (GameSheetsLoad.cpp), so a tool that only reads the
// names links no cache.

namespace {

const GameSheet kGameSheets[] = {
    {"image/ui/common/commonUI2.plist", "image/ui/common/commonUI2.png"},
};

}  // namespace

const GameSheet* gameSheetsBegin() { return std::begin(kGameSheets); }
const GameSheet* gameSheetsEnd() { return std::end(kGameSheets); }
