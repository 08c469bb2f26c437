#pragma once
// The grey look of a sprite that marks something not available yet (a caption, an icon): each
// texel drawn as its luminance (weights 0.299, 0.587, 0.114) with the texel's own alpha.  The
// sprite's colour and opacity no longer tint it; re-initialising the sprite from a texture or
// a frame gives it the ordinary program again, so a screen that rebuilds a caption greys it
// again.
//
// Every screen greys through this one routine.  The program is built once per GL context and
// kept in the shared shader cache under kShaderSpriteGrey; each call only hands that program
// to the sprite, so a page may grey its captions on every refresh.
namespace engine {
class CCGLProgram;
class CCSprite;
}  // namespace engine

// The shader cache key of the grey program.
inline constexpr const char* kShaderSpriteGrey = "ShaderSpriteGrey";

// From now on the sprite draws in grey.  A null sprite does nothing (logged once).  Without
// a GL context the sprite still receives the (unbuilt) program, so code without GL can tell
// that it is grey.
void greySprite(engine::CCSprite* sprite);

// The grey program of the current context from the shared shader cache, built and stored on
// the first call (and again when the stored one was made before a context existed).
engine::CCGLProgram* greySpriteProgram();
