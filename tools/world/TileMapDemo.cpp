/*
 * Loads two map files into one node at fixed positions, skipping a map that fails.
 */
#include "tools/world/TileMapDemo.h"

#include "engine/base/CCNode.h"
#include "engine/support/CCLog.h"
#include "engine/tilemap/CCTMXTiledMap.h"

namespace worlddemo {

namespace {

void addMap(engine::CCNode* parent, const char* file, float x, float y) {
    engine::CCTMXTiledMap* map = engine::CCTMXTiledMap::create(file);
    if (map == nullptr) {
        CCLog("tile map demo: cannot load %s", file);
        return;
    }
    map->setPosition(engine::CCPoint(x, y));
    parent->addChild(map);
}

}  // namespace

engine::CCNode* createTileMapDemo() {
    engine::CCNode* node = engine::CCNode::create();
    addMap(node, "world/ortho.tmx", kOrthoMapX, kOrthoMapY);
    addMap(node, "world/iso.tmx", kIsoMapX, kIsoMapY);
    // The size is 32 + 288 = 320 by 320 + 160 = 480, fixed whether or not the maps loaded, so it
    // must be adjusted by hand if the maps change size.
    node->setContentSize(engine::CCSize(kIsoMapX + 288, kIsoMapY + 160));
    return node;
}

}  // namespace worlddemo
