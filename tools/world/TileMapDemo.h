#pragma once
// The tile-map demo's content: an orthogonal map and an isometric map read from the demo
// assets ("world/ortho.tmx" and "world/iso.tmx", written by gen_world_assets).
namespace engine {
class CCNode;
}

namespace worlddemo {

// Where the two maps sit inside the demo node (points, from its lower left).
constexpr float kOrthoMapX = 32;
constexpr float kOrthoMapY = 32;
constexpr float kIsoMapX = 32;
constexpr float kIsoMapY = 320;

// A node holding both maps: the orthogonal one (its bottom row shows the eight flip and
// rotation combinations) and the isometric one (flipped and rotated tiles, automatic vertex
// z).  A map that cannot be loaded is left out with a log line.  Autoreleased.
engine::CCNode* createTileMapDemo();

}  // namespace worlddemo
