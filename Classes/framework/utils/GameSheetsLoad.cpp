/*
 * Walks the sheet list in order and hands each plist path to the shared sprite frame cache.
 */
#include "Classes/framework/utils/GameSheets.h"

#include "engine/sprites/CCSpriteFrameCache.h"

void loadGameSheets() {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        frames->addSpriteFramesWithFile(sheet->plist);
    }
}
