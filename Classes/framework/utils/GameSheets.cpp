#include "Classes/framework/utils/GameSheets.h"

#include <iterator>

#include "engine/sprites/CCSpriteFrameCache.h"

namespace {

const GameSheet kGameSheets[] = {
    {"image/ui/common/commonUI2.plist", "image/ui/common/commonUI2.png"},
};

}  // namespace

const GameSheet* gameSheetsBegin() { return std::begin(kGameSheets); }
const GameSheet* gameSheetsEnd() { return std::end(kGameSheets); }

void loadGameSheets() {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const GameSheet& sheet : kGameSheets) frames->addSpriteFramesWithFile(sheet.plist);
}
