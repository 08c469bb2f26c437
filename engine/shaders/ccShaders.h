#pragma once
// The sources of the engine's built-in shaders.  Each is the text that follows the
// precision line and the built-in uniform block CCGLProgram puts in front of every shader.
// The game's own programs (the grey-out effect) reuse the position-texture-colour vertex
// shader.
namespace engine {

// Attributes a_position, a_texCoord, a_color; varyings v_fragmentColor, v_texCoord.
extern const char* const ccPositionTextureColor_vert;
// v_fragmentColor × the CC_Texture0 colour.
extern const char* const ccPositionTextureColor_frag;
// Discards fragments whose texture alpha is at most CC_alpha_value.
extern const char* const ccPositionTextureColorAlphaTest_frag;

// Attributes a_position, a_color; varying v_fragmentColor.
extern const char* const ccPositionColor_vert;
extern const char* const ccPositionColor_frag;

// Attributes a_position, a_texCoord; varying v_texCoord.
extern const char* const ccPositionTexture_vert;
extern const char* const ccPositionTexture_frag;

// The same vertex stage as ccPositionTexture_vert; the colour comes from u_color.
extern const char* const ccPositionTexture_uColor_vert;
extern const char* const ccPositionTexture_uColor_frag;

// v_fragmentColor with its alpha times the texture's alpha (A8 textures).
extern const char* const ccPositionTextureA8Color_frag;

// Attribute a_position; uniforms u_color and u_pointSize.
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;

// Attributes a_position, a_texcoord, a_color: a disc of premultiplied colour inside the
// unit circle of the texture coordinates.
extern const char* const ccPositionColorLengthTexture_vert;
extern const char* const ccPositionColorLengthTexture_frag;

// u_texture with its alpha times the alpha of u_mask, times v_fragmentColor.
extern const char* const ccControlSwitchMask_frag;

}  // namespace engine
