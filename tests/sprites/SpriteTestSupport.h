#pragma once
// Shared pieces of the sprite tests: quads tagged by a number, and read access to an atlas's
// index array.
#include <cstdint>

#include "engine/base/ccTypes.h"
#include "engine/sprites/CCTextureAtlas.h"

namespace engine {

class CCTextureAtlasTestAccess {
public:
    // Index k of the atlas's index array, whatever its width.
    static uint32_t index(const CCTextureAtlas* atlas, size_t k) {
        if (atlas->m_bWideIndices) return static_cast<const GLuint*>(atlas->m_pIndices)[k];
        return static_cast<const GLushort*>(atlas->m_pIndices)[k];
    }
};

}  // namespace engine

namespace spritetest {

// A quad whose top-left x is `tag` (the other fields zero but the colours).
inline engine::ccSpriteQuad taggedQuad(float tag) {
    engine::ccSpriteQuad quad{};
    quad.tl.vertices.x = tag;
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = engine::ccColor4B{255, 255, 255, 255};
    return quad;
}

inline float tagOf(const engine::ccSpriteQuad& quad) { return quad.tl.vertices.x; }

}  // namespace spritetest
