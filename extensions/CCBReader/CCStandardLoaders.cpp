/*
 * Turns the typed properties that a reader delivers for a node into setter calls on that node. A
 * loader's createNode makes a bare node; the handler for a property's type then compares the name
 * with those its class knows, casts the node and sets the value. An unknown name goes to the same
 * handler of a base loader, so it climbs the chain until something takes it. The handlers use no
 * loader fields: what must last from one property to the next, such as a shadow's blur, is kept in
 * the node. Most casts are static, so the node must be of the class the loader creates.
 */
#include "extensions/CCBReader/CCStandardLoaders.h"

#include <cmath>
#include <cstring>

#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCBFile.h"

namespace engine {

namespace {

// Whether a property name is `expected`, compared inline: most names differ from the one asked
// for at their first or second byte, and a call to strcmp per comparison cost more than that.
inline bool isNamed(const char* name, const char* expected) {
    // The loop runs over `expected`, and a shorter `name` stops it by itself: for "col" against
    // "color" the terminator differs from the second 'o', so nothing past the end of `name` is
    // read. Both pointers must be non-null.
    for (; *expected != 0; ++name, ++expected) {
        if (*name != *expected) return false;
    }
    // `expected` is used up here, so `name` matches only if it ends at the same place. "flipX"
    // against "flip" gets through the loop and fails on the 'X'.
    return *name == 0;
}

}  // namespace

// Decides whether a size may be given to a label and logs the reason when it may not. It changes
// nothing itself: the caller skips its setter on false, and the label keeps the size it had.
bool acceptFontSize(const char* propertyName, float size) {
    // Must come before the range test: a NaN compares false with both limits and would pass as a
    // valid size.
    if (!std::isfinite(size)) {
        CCLog("Property '%s' is not a finite number: skipped", propertyName);
        return false;
    }
    // Both limits are themselves accepted; just the values beyond them are refused.
    if (size < CCLabelTTF::kMinFontSize || size > CCLabelTTF::kMaxFontSize) {
        CCLog("Property '%s' is %g, outside %g to %g: skipped", propertyName, static_cast<double>(size),
              static_cast<double>(CCLabelTTF::kMinFontSize), static_cast<double>(CCLabelTTF::kMaxFontSize));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- CCLayerLoader

CCNode* CCLayerLoader::createNode(CCNode*, CCBReader*) { return CCLayer::create(); }

// Handles the layer's own switches and leaves the other boolean names to CCNodeLoader. The two
// names with an empty branch have to be listed, since otherwise they would go on to the base
// handler as names this class does not know.
void CCLayerLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                          CCBReader* pCCBReader) {
    CCLayer* layer = static_cast<CCLayer*>(pNode);
    if (isNamed(pPropertyName, "isTouchEnabled")) {
        layer->setTouchEnabled(pCheck);
    } else if (isNamed(pPropertyName, "isAccelerometerEnabled")) {
        layer->setAccelerometerEnabled(pCheck);
    } else if (isNamed(pPropertyName, "isMouseEnabled") || isNamed(pPropertyName, "isKeyboardEnabled")) {
        // Accepted from the editor and ignored: no mouse or keyboard layers here.
    } else {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCLayerColorLoader

CCNode* CCLayerColorLoader::createNode(CCNode*, CCBReader*) { return CCLayerColor::createEmpty(); }

// Names other than "color" go to CCLayerLoader, the direct base, rather than straight to
// CCNodeLoader, so a handler added to the layer loader would also serve color layers.
void CCLayerColorLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "color")) {
        static_cast<CCLayerColor*>(pNode)->setColor(pCCColor3B);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

// The opacity comes as one byte, 0 to 255, and is handed on without scaling.
void CCLayerColorLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              unsigned char pByte, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "opacity")) {
        static_cast<CCLayerColor*>(pNode)->setOpacity(pByte);
    } else {
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        static_cast<CCLayerColor*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCLayerGradientLoader

CCNode* CCLayerGradientLoader::createNode(CCNode*, CCBReader*) { return CCLayerGradient::create(); }

// A gradient has two colors in place of one. The fallback skips CCLayerColorLoader and goes to
// CCLayerLoader, so a plain "color" on a gradient is not applied through CCLayerColor::setColor
// here; it is treated as a name the gradient does not know.
void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    CCLayerGradient* gradient = static_cast<CCLayerGradient*>(pNode);
    if (isNamed(pPropertyName, "startColor")) {
        gradient->setStartColor(pCCColor3B);
    } else if (isNamed(pPropertyName, "endColor")) {
        gradient->setEndColor(pCCColor3B);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

// Works like the color handler above: each end of the gradient has its own opacity byte, and a
// plain "opacity" goes to CCLayerLoader, not to the color layer's handler.
void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 unsigned char pByte, CCBReader* pCCBReader) {
    CCLayerGradient* gradient = static_cast<CCLayerGradient*>(pNode);
    if (isNamed(pPropertyName, "startOpacity")) {
        gradient->setStartOpacity(pByte);
    } else if (isNamed(pPropertyName, "endOpacity")) {
        gradient->setEndOpacity(pByte);
    } else {
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

// "vector" travels as a point property, so it is handled here and its x and y reach setVector as
// they came.
void CCLayerGradientLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "vector")) {
        static_cast<CCLayerGradient*>(pNode)->setVector(pPoint);
    } else {
        CCLayerLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
    }
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        // The setter is called through CCLayerColor, so this cast is valid as long as
        // CCLayerGradient derives from that class. The name has to be tested here again because
        // the fallback does not pass through CCLayerColorLoader.
        static_cast<CCLayerColor*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCMenuLoader

CCNode* CCMenuLoader::createNode(CCNode*, CCBReader*) { return CCMenu::create(); }

// ---------------------------------------------------------------- CCSpriteLoader

CCNode* CCSpriteLoader::createNode(CCNode*, CCBReader*) { return CCSprite::createEmpty(); }

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "displayFrame")) {
        // A null frame is dropped, so the sprite keeps what it showed before. The name still
        // counts as handled and is not passed to the base loader.
        if (pCCSpriteFrame != nullptr) static_cast<CCSprite*>(pNode)->setDisplayFrame(pCCSpriteFrame);
    } else {
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

// One property carries both axes. `pFlip` must point to two bools, horizontal first: {true, false}
// mirrors the sprite along x and leaves y unflipped. Both setters are called each time, so a false
// also undoes an earlier flip.
void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                          CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "flip")) {
        static_cast<CCSprite*>(pNode)->setFlipX(pFlip[0]);
        static_cast<CCSprite*>(pNode)->setFlipY(pFlip[1]);
    } else {
        CCNodeLoader::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
    }
}

// Sets the sprite's color. CCSpriteLoader falls back to CCNodeLoader in all its handlers, as no
// other loader stands between the two.
void CCSpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "color")) {
        static_cast<CCSprite*>(pNode)->setColor(pCCColor3B);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCSpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          unsigned char pByte, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "opacity")) {
        static_cast<CCSprite*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

// The blend function is passed as one value, so the source and destination factors change
// together.
void CCSpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        static_cast<CCSprite*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCLabelBMFontLoader

CCNode* CCLabelBMFontLoader::createNode(CCNode*, CCBReader*) { return CCLabelBMFont::createEmpty(); }

// The label loaders repeat the color, opacity and blend handlers of the sprite loader because
// their casts differ: the setter has to be called on the label's own class, and the label loaders
// fall back to CCNodeLoader, not to CCSpriteLoader.
void CCLabelBMFontLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "color")) {
        static_cast<CCLabelBMFont*>(pNode)->setColor(pCCColor3B);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               unsigned char pByte, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "opacity")) {
        static_cast<CCLabelBMFont*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        static_cast<CCLabelBMFont*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

// Sets the font file separately from the text, which comes through onHandlePropTypeText. The node
// starts without either, since createEmpty() is given no arguments.
void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  const char* pFntFile, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "fntFile")) {
        // A refused name arrives as null and changes nothing.
        if (pFntFile != nullptr) static_cast<CCLabelBMFont*>(pNode)->setFntFile(pFntFile);
    } else {
        CCNodeLoader::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
    }
}

// The text property is called "string" in the data, for this label and for CCLabelTTF alike; any
// other text name goes to CCNodeLoader.
void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pText, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "string")) {
        static_cast<CCLabelBMFont*>(pNode)->setString(pText);
    } else {
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCLabelTTFLoader

CCNode* CCLabelTTFLoader::createNode(CCNode*, CCBReader*) { return CCLabelTTF::createEmpty(); }

// Handles the text color and the outline color. The outline needs two properties, this color and
// the "outlineSize" of onHandlePropTypeInteger, and the two handlers are written so that either
// may come first.
void CCLabelTTFLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    CCLabelTTF* label = static_cast<CCLabelTTF*>(pNode);
    if (isNamed(pPropertyName, "color")) {
        label->setColor(pCCColor3B);
    } else if (isNamed(pPropertyName, "outlineColor")) {
        // A size above 0 means the outline is already on, so it is enabled again with the new
        // color and its present size. Otherwise the color is just stored. For example, with
        // "outlineColor" red before "outlineSize" 2, red is stored here and the size handler then
        // reads it back and enables a red outline of 2; in the reverse order this branch does the
        // enabling.
        if (label->getStrokeSize() > 0) {
            label->enableStroke(pCCColor3B, static_cast<float>(label->getStrokeSize()), true);
        } else {
            label->setStrokeColor(pCCColor3B);
        }
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            unsigned char pByte, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "opacity")) {
        static_cast<CCLabelTTF*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        static_cast<CCLabelTTF*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pFontTTF, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "fontName")) {
        // A null font name is dropped and the label keeps its present font, as with the sprite
        // frames and the bitmap font file.
        if (pFontTTF != nullptr) static_cast<CCLabelTTF*>(pNode)->setFontName(pFontTTF);
    } else {
        CCNodeLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            const char* pText, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "string")) {
        static_cast<CCLabelTTF*>(pNode)->setString(pText);
    } else {
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
    }
}

// Handles the font size and two of the three shadow properties; the third, "shadowOffset", comes
// through onHandlePropTypeSize. Opacity acts as the shadow's switch. Blur and offset are stored
// while the shadow is off and applied at once while it is on, so the three can come in any order.
void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloatScale, CCBReader* pCCBReader) {
    CCLabelTTF* label = static_cast<CCLabelTTF*>(pNode);
    if (isNamed(pPropertyName, "fontSize")) {
        // This is the one value in this handler that is checked first. A refused size is logged by
        // acceptFontSize and the name still counts as handled.
        if (acceptFontSize(pPropertyName, pFloatScale)) label->setFontSize(pFloatScale);
    } else if (isNamed(pPropertyName, "shadowOpacity")) {
        // Turning the shadow on picks up the offset and blur stored so far: a "shadowBlur" of 3
        // followed by a "shadowOpacity" of 0.5 ends in enableShadow(offset, 0.5, 3, true). Zero
        // and negative values switch the shadow off, and so does a NaN, because it compares false.
        if (pFloatScale > 0) {
            label->enableShadow(label->getShadowOffset(), pFloatScale, label->getShadowBlur(), true);
        } else {
            label->disableShadow(true);
        }
    } else if (isNamed(pPropertyName, "shadowBlur")) {
        // With a shadow showing, the new blur is applied by enabling the shadow again with its
        // present offset and opacity. With none, enabling would turn on a shadow that was not
        // asked for, so the blur is just kept for a later "shadowOpacity".
        if (label->getShadowOpacity() > 0) {
            label->enableShadow(label->getShadowOffset(), static_cast<float>(label->getShadowOpacity()), pFloatScale,
                                true);
        } else {
            label->setShadowBlur(pFloatScale);
        }
    } else {
        CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
    }
}

// The alignment numbers are passed on as read, without any mapping, so the numbering in the data
// has to agree with the one the label's setters use.
void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      int pIntegerLabeled, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "horizontalAlignment")) {
        static_cast<CCLabelTTF*>(pNode)->setHorizontalAlignment(pIntegerLabeled);
    } else if (isNamed(pPropertyName, "verticalAlignment")) {
        static_cast<CCLabelTTF*>(pNode)->setVerticalAlignment(pIntegerLabeled);
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
    }
}

// Handles the label's box and the shadow's offset, which is delivered as a size: its width and
// height stand for the x and y distances.
void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                            CCBReader* pCCBReader) {
    CCLabelTTF* label = static_cast<CCLabelTTF*>(pNode);
    if (isNamed(pPropertyName, "dimensions")) {
        label->setDimensions(pSize);
    } else if (isNamed(pPropertyName, "shadowOffset")) {
        // Same rule as for "shadowBlur": a visible shadow is enabled again with the new offset and
        // its present opacity and blur, while a hidden one just stores the offset, which
        // "shadowOpacity" reads back through getShadowOffset().
        if (label->getShadowOpacity() > 0) {
            label->enableShadow(pSize, static_cast<float>(label->getShadowOpacity()), label->getShadowBlur(), true);
        } else {
            label->setShadowOffset(pSize);
        }
    } else {
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

// The size half of the outline, the counterpart of "outlineColor". A positive size enables the
// outline with whatever color the label holds by then, so a color that came earlier is used and
// one that comes later replaces it.
void CCLabelTTFLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               int pInteger, CCBReader* pCCBReader) {
    CCLabelTTF* label = static_cast<CCLabelTTF*>(pNode);
    if (isNamed(pPropertyName, "outlineSize")) {
        // Zero and negative sizes both mean no outline. A size of 2 is passed as 2.0, since
        // enableStroke is given a float.
        if (pInteger > 0) {
            label->enableStroke(label->getStrokeColor(), static_cast<float>(pInteger), true);
        } else {
            label->disableStroke(true);
        }
    } else {
        CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
    }
}

// ---------------------------------------------------------------- menu items

void CCMenuItemLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             BlockData* pBlockData, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "block")) {
        // Null block data leaves the item's target and handler as they were. Otherwise the object
        // and its selector are set in one call, so they stay a matching pair. The two members are
        // read out here; this handler neither keeps nor frees the structure.
        if (pBlockData != nullptr) {
            static_cast<CCMenuItem*>(pNode)->setTarget(pBlockData->mTarget, pBlockData->mSELMenuHandler);
        }
    } else {
        CCNodeLoader::onHandlePropTypeBlock(pNode, pParent, pPropertyName, pBlockData, pCCBReader);
    }
}

// Written against CCMenuItem, so it also serves loaders of derived items: CCMenuItemImageLoader
// adds its pictures and leaves the remaining names to this class.
void CCMenuItemLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                             CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "isEnabled")) {
        static_cast<CCMenuItem*>(pNode)->setEnabled(pCheck);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

// The item starts without pictures. They come one by one through the sprite frame handler below,
// while the target and the enabled state come through CCMenuItemLoader.
CCNode* CCMenuItemImageLoader::createNode(CCNode*, CCBReader*) { return CCMenuItemImage::create(); }

// Sets up to three pictures, one per property. Null is tested separately in each branch, so a
// picture that is absent leaves that state as it was and does not affect the other two.
void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    CCMenuItemImage* item = static_cast<CCMenuItemImage*>(pNode);
    if (isNamed(pPropertyName, "normalSpriteFrame")) {
        if (pCCSpriteFrame != nullptr) item->setNormalSpriteFrame(pCCSpriteFrame);
    } else if (isNamed(pPropertyName, "selectedSpriteFrame")) {
        if (pCCSpriteFrame != nullptr) item->setSelectedSpriteFrame(pCCSpriteFrame);
    } else if (isNamed(pPropertyName, "disabledSpriteFrame")) {
        if (pCCSpriteFrame != nullptr) item->setDisabledSpriteFrame(pCCSpriteFrame);
    } else {
        // Goes to CCMenuItemLoader, the direct base, so that a sprite frame handler added there
        // would be reached from here.
        CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCParticleSystemQuadLoader

namespace {

// The FloatVar names of a particle system and the setter pair each one feeds: the value, then
// its variance.
struct FloatVarSetters {
    // The property name as it stands in the data, compared exactly and with regard to case.
    const char* name;
    // Pointers to members of CCParticleSystem, not of the quad class, so a call through them needs
    // the system as that base type.
    void (CCParticleSystem::*value)(float);
    void (CCParticleSystem::*variance)(float);
};

// Supporting another value with a variance takes one more row here and no new branch in
// onHandlePropTypeFloatVar. The rows are searched from the top and the first match wins, so names
// must be unique; their order has no other effect.
const FloatVarSetters kParticleFloatVars[] = {
    {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
    {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
    {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
    {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
    {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
    {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
    {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
    {"tangentialAccel", &CCParticleSystem::setTangentialAccel, &CCParticleSystem::setTangentialAccelVar},
    {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
    {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
    {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond, &CCParticleSystem::setRotatePerSecondVar},
};

}  // namespace

// Creates the system without settings; the handlers below fill it in property by property.
CCNode* CCParticleSystemQuadLoader::createNode(CCNode*, CCBReader*) { return CCParticleSystemQuad::createEmpty(); }

// The mode number goes to the system as read, so the data and setEmitterMode must agree on its
// meaning.
void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName, int pIntegerLabeled,
                                                                CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "emitterMode")) {
        static_cast<CCParticleSystemQuad*>(pNode)->setEmitterMode(pIntegerLabeled);
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
    }
}

// Takes the position variance and the gravity, both of which are x and y pairs. The variance has a
// property of its own here, unlike those in kParticleFloatVars, which arrive together with their
// value.
void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCPoint pPoint, CCBReader* pCCBReader) {
    CCParticleSystemQuad* system = static_cast<CCParticleSystemQuad*>(pNode);
    if (isNamed(pPropertyName, "posVar")) {
        system->setPosVar(pPoint);
    } else if (isNamed(pPropertyName, "gravity")) {
        system->setGravity(pPoint);
    } else {
        CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
    }
}

// Takes the two plain numbers of a system, those that come without a variance.
void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloat, CCBReader* pCCBReader) {
    CCParticleSystemQuad* system = static_cast<CCParticleSystemQuad*>(pNode);
    if (isNamed(pPropertyName, "emissionRate")) {
        system->setEmissionRate(pFloat);
    } else if (isNamed(pPropertyName, "duration")) {
        system->setDuration(pFloat);
    } else {
        // Any other Float (a "rotation" too) becomes a custom property there.
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
    }
}

// The count is signed in the data and unsigned in the setter. With a 32-bit unsigned int, -1
// becomes 4294967295, while counts from 0 up keep their value.
void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         int pInteger, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "totalParticles")) {
        // A negative count turns into one above the pool's limit, which the system refuses
        // with its own log line and no change.
        static_cast<CCParticleSystemQuad*>(pNode)->setTotalParticles(static_cast<unsigned int>(pInteger));
    } else {
        CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
    }
}

// Finds the name in kParticleFloatVars and feeds the two numbers to the setters of that row.
// `pFloatVar` must point to two floats, value first: "speed" with {100, 20} calls setSpeed(100)
// and then setSpeedVar(20).
void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                          float* pFloatVar, CCBReader* pCCBReader) {
    // Cast down to the class createNode makes, then held as its base, the type that the table's
    // member pointers belong to.
    CCParticleSystem* system = static_cast<CCParticleSystemQuad*>(pNode);
    for (const FloatVarSetters& setters : kParticleFloatVars) {
        if (isNamed(pPropertyName, setters.name)) {
            (system->*setters.value)(pFloatVar[0]);
            (system->*setters.variance)(pFloatVar[1]);
            // The base loader below is reached only when no row matched; without this return a
            // handled property would be passed on as well.
            return;
        }
    }
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
}

// `pCCColor4FVar` must point to two colors, the value and then its variance, in the same order as
// the float pairs. The names match those of CCLayerGradientLoader, but that one takes them through
// the Color3 handler, so the two do not meet.
void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                            const char* pPropertyName, ccColor4F* pCCColor4FVar,
                                                            CCBReader* pCCBReader) {
    CCParticleSystemQuad* system = static_cast<CCParticleSystemQuad*>(pNode);
    if (isNamed(pPropertyName, "startColor")) {
        system->setStartColor(pCCColor4FVar[0]);
        system->setStartColorVar(pCCColor4FVar[1]);
    } else if (isNamed(pPropertyName, "endColor")) {
        system->setEndColor(pCCColor4FVar[0]);
        system->setEndColorVar(pCCColor4FVar[1]);
    } else {
        CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, pCCColor4FVar, pCCBReader);
    }
}

// Sets the blend function as given. It does not depend on the texture handler below, and this code
// asks for no order between the two properties.
void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "blendFunc")) {
        static_cast<CCParticleSystemQuad*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

// The one picture setter here that is called without a null test in the loader; the sprite frame
// handlers above make that test themselves.
void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "texture")) {
        // A missing or refused texture arrives as null, which the system ignores.
        static_cast<CCParticleSystemQuad*>(pNode)->setTexture(pCCTexture2D);
    } else {
        CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
    }
}

// ---------------------------------------------------------------- CCBFileLoader

CCNode* CCBFileLoader::createNode(CCNode*, CCBReader*) { return CCBFile::create(); }

// Puts the root of a nested file into its placeholder. The name is tested before the node's type,
// so other names go to CCNodeLoader whatever the node is. This handler uses dynamic_cast where the
// others use static_cast, since its node may be of another class; the cast then gives null and the
// property is reported instead of being written to the wrong type.
void CCBFileLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCNode* pCCBFileNode, CCBReader* pCCBReader) {
    if (isNamed(pPropertyName, "ccbFile")) {
        // Only a placeholder holds a placed file; any other node (a placed file's root the
        // record was moved to) is refused like an unknown name.
        if (auto* placeholder = dynamic_cast<CCBFile*>(pNode)) {
            placeholder->setCCBFileNode(pCCBFileNode);
        } else {
            unexpectedProperty(pPropertyName);
        }
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

}  // namespace engine
