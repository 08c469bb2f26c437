#pragma once
// Internal to cc_widgets: what the image and text widgets do the same way to their renderers
// (the plain or nine-slice sprites and labels they draw with).  A renderer is a plain node
// child of its widget, never a widget child or a renderer node.
#include "engine/base/CCNode.h"
#include "engine/math/CCGeometry.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {
namespace renderers {

// A new empty image renderer of the kind: a nine-slice sprite or a plain sprite.
inline CCNode* newImage(bool nineSlice) {
    if (nineSlice) return extension::CCScale9Sprite::createEmpty();
    return CCSprite::createEmpty();
}

// Loads an image into a renderer of the kind: type 0 a file, type 1 a sprite frame, other
// types nothing.  A missing file or frame leaves the renderer as the sprite leaves it.
inline void loadImage(CCNode* renderer, bool nineSlice, const char* name, int type) {
    if (type != kTextureResLocal && type != kTextureResSpriteFrame) return;
    if (nineSlice) {
        auto* sprite = static_cast<extension::CCScale9Sprite*>(renderer);
        if (type == kTextureResLocal) {
            sprite->initWithFile(name);
        } else {
            sprite->initWithSpriteFrameName(name);
        }
    } else {
        auto* sprite = static_cast<CCSprite*>(renderer);
        if (type == kTextureResLocal) {
            sprite->initWithFile(name);
        } else {
            sprite->initWithSpriteFrameName(name);
        }
    }
}

inline extension::CCScale9Sprite* nineSlice(CCNode* renderer) {
    return static_cast<extension::CCScale9Sprite*>(renderer);
}

// Scales a renderer whose unscaled size is `content` so that it covers `size`.  A side of 0
// or less cannot be scaled: the renderer is shown at scale 1 and false comes back.
inline bool scaleToFit(CCNode* renderer, const CCSize& content, const CCSize& size, float* scaleX = nullptr,
                       float* scaleY = nullptr) {
    if (content.width <= 0 || content.height <= 0) {
        renderer->setScale(1.0f);
        return false;
    }
    const float sx = size.width / content.width;
    const float sy = size.height / content.height;
    renderer->setScaleX(sx);
    renderer->setScaleY(sy);
    if (scaleX != nullptr) *scaleX = sx;
    if (scaleY != nullptr) *scaleY = sy;
    return true;
}

// Flips: a nine-slice image mirrors through a negative scale, a plain sprite flips itself.
inline void flipX(CCNode* renderer, bool nineSlice, bool flip) {
    if (nineSlice) {
        renderer->setScaleX(flip ? -1.0f : 1.0f);
    } else {
        static_cast<CCSprite*>(renderer)->setFlipX(flip);
    }
}
inline void flipY(CCNode* renderer, bool nineSlice, bool flip) {
    if (nineSlice) {
        renderer->setScaleY(flip ? -1.0f : 1.0f);
    } else {
        static_cast<CCSprite*>(renderer)->setFlipY(flip);
    }
}

// Cuts a plain sprite to `fraction` of `fullWidth`: the texture rectangle keeps its origin,
// height and rotation, so the image is cut rather than squeezed.
inline void cutWidth(CCNode* renderer, float fullWidth, float fraction) {
    auto* sprite = static_cast<CCSprite*>(renderer);
    CCRect rect = sprite->getTextureRect();
    rect.size.width = fullWidth * fraction;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

// Nine-slice mode keeps the widget at its custom size: turning it on remembers the setting in
// force and turns size-following off; turning it off restores what was remembered.  The widget's
// own ignoreContentAdaptWithSize stores each accepted request in `previous`, so it is set after.
inline void switchSizeFollowing(Widget* widget, bool nineSlice, bool& previous) {
    if (nineSlice) {
        const bool before = widget->isIgnoreContentAdaptWithSize();
        widget->ignoreContentAdaptWithSize(false);
        previous = before;
    } else {
        widget->ignoreContentAdaptWithSize(previous);
    }
}

}  // namespace renderers
}  // namespace ui
}  // namespace engine
