#pragma once
// Interfaces that nodes of different families share.
#include "engine/base/ccTypes.h"

namespace engine {

class CCTexture2D;

// Colour and opacity: driven by fade and tint actions, menus, labels and the scene reader.
// Real values are the ones a node was given; displayed values are the real ones modulated by
// the parent's displayed values when cascading is on.
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;

    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    virtual const ccColor3B& getDisplayedColor() = 0;
    virtual uint8_t getDisplayedOpacity() = 0;
    virtual uint8_t getOpacity() = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

// The blend pair of a drawing node (glBlendFunc's source and destination factors).
class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;

    virtual void setBlendFunc(_ccBlendFunc blendFunc) = 0;
    virtual _ccBlendFunc getBlendFunc() = 0;
};

// A drawing node that draws one texture.  Setting a texture retains it and releases the one
// it replaces; nodes that pick their blend pair from the texture do so in setTexture.
class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual CCTexture2D* getTexture() = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

// The string of a label: the system-font label, the bitmap-font label and the character-map
// label.  getString answers the text as last set (never null).
class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;

    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

}  // namespace engine
