// The demo "tilemap": a generated orthogonal map whose bottom row shows the flip and rotation
// combinations, and an isometric map with flipped and rotated tiles and automatic vertex z,
// over a dark background.  The maps come from the generated "world/" demo assets.
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "tools/scene-demo/Demos.h"
#include "tools/world/TileMapDemo.h"

namespace scenedemo {

engine::CCScene* makeTileMapDemo(const DemoContext& context) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(16, 18, 32, 255), context.design.width,
                                                          context.design.height));
    scene->addChild(worlddemo::createTileMapDemo());
    return scene;
}

}  // namespace scenedemo
