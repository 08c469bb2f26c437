/*
 * Applies the properties of a scene file to buttons, scroll views and nine-part sprites. For each
 * property a handler compares the name, casts the node to the class its loader's createNode makes,
 * and calls the matching setter; a name it does not know goes on to the base loader. Button
 * properties pass through CCControlLoader before CCNodeLoader, while the scroll view and sprite
 * loaders hand theirs straight to CCNodeLoader. Handlers for floats, points and sizes drop a value
 * that is not finite before they look at the name, so neither a setter here nor a base handler
 * receives it. The loaders keep no state of their own between calls.
 */
#include "extensions/CCBReader/CCControlLoaders.h"

#include <cmath>
#include <cstring>

#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"

namespace engine {

namespace {

using extension::CCControl;
using extension::CCControlButton;
using extension::CCScale9Sprite;
using extension::CCScrollView;

// Exact and case-sensitive; neither pointer may be null, since strcmp reads both.
bool is(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

// The control state of a "base|N" name (N 1, 2 or 3 for states 1, 2 and 4); 0 when the name
// is not base followed by one of the three suffixes.  The bytes are read in order and each
// only after the one before it was not the end: "base|" ends at the byte after the bar.
int stateOf(const char* name, const char* base) {
    // For base "title", n is 5. "title|2" has the bar at index 5, '2' at 6 and the terminator at
    // 7, so it gives the highlighted state. "titleTTF|2" has 'T' at index 5 and gives 0, so a base
    // that is the start of a longer one does not catch the longer one's names.
    const size_t n = std::strlen(base);
    // Equal first n bytes prove that the name has at least n characters, so name[n] is at worst
    // its terminator. The || keeps that byte unread when the comparison fails.
    if (std::strncmp(name, base, n) != 0 || name[n] != '|') return 0;
    int state = 0;
    switch (name[n + 1]) {
        case '1': state = extension::CCControlStateNormal; break;
        case '2': state = extension::CCControlStateHighlighted; break;
        case '3': state = extension::CCControlStateDisabled; break;
        // Also taken for the terminator in "title|", which keeps the read of name[n + 2] below
        // inside the string.
        default: return 0;
    }
    // The name must end right after the digit: "title|12" matches up to the '1' but still gives 0.
    return name[n + 2] == '\0' ? state : 0;
}

// False, with one line, for a value that is not finite.
bool finite(const char* name, float a, float b = 0) {
    // Rejects NaN and both infinities. A caller with one number leaves b at 0, which is finite, so
    // only a decides.
    if (std::isfinite(a) && std::isfinite(b)) return true;
    CCLog("Property '%s' is not a finite number: skipped", name);
    return false;
}

}  // namespace

// ---- CCControlLoader ----

void CCControlLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                            CCBReader* pCCBReader) {
    // The cast is unchecked: this loader and those derived from it must only be given nodes that
    // are CCControl objects.
    if (is(pPropertyName, "enabled")) {
        static_cast<CCControl*>(pNode)->setEnabled(pCheck);
    } else if (is(pPropertyName, "selected")) {
        static_cast<CCControl*>(pNode)->setSelected(pCheck);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

void CCControlLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader) {
    // The name alone decides who handles the block. A "ccControl" block without a usable target
    // ends here and is not passed to the base loader.
    if (is(pPropertyName, "ccControl")) {
        // Unresolved callbacks arrive as null and leave the control without that target.
        if (pBlockCCControlData != nullptr && pBlockCCControlData->mTarget != nullptr &&
            pBlockCCControlData->mSELCCControlHandler != nullptr) {
            static_cast<CCControl*>(pNode)->addTargetWithActionForControlEvents(
                pBlockCCControlData->mTarget, pBlockCCControlData->mSELCCControlHandler,
                pBlockCCControlData->mControlEvents);
        }
    } else {
        CCNodeLoader::onHandlePropTypeBlockCCControl(pNode, pParent, pPropertyName, pBlockCCControlData, pCCBReader);
    }
}

// ---- CCControlButtonLoader ----

CCNode* CCControlButtonLoader::createNode(CCNode*, CCBReader*) { return CCControlButton::create(); }

// Only the button's own flag is handled here; "enabled" and "selected" reach CCControlLoader
// through the fallback, so calling CCNodeLoader directly would lose them.
void CCControlButtonLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  bool pCheck, CCBReader* pCCBReader) {
    if (is(pPropertyName, "zoomOnTouchDown")) {
        static_cast<CCControlButton*>(pNode)->setZoomOnTouchDown(pCheck);
    } else {
        CCControlLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   const char* pString, CCBReader* pCCBReader) {
    // stateOf answers 0 for a name that is not a title, and 0 is false, so the condition both
    // tests the name and yields the state for the setter.
    if (const int state = stateOf(pPropertyName, "title")) {
        // Null text sets an empty title for the state, unlike a null font name or sprite frame,
        // which leaves the button as it was.
        static_cast<CCControlButton*>(pNode)->setTitleForState(CCString::create(pString != nullptr ? pString : ""),
                                                               state);
    } else {
        CCControlLoader::onHandlePropTypeString(pNode, pParent, pPropertyName, pString, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    const char* pFontTTF, CCBReader* pCCBReader) {
    if (const int state = stateOf(pPropertyName, "titleTTF")) {
        // A font name the reader refused arrives as null: the title keeps its label.
        if (pFontTTF != nullptr) static_cast<CCControlButton*>(pNode)->setTitleTTFForState(pFontTTF, state);
    } else {
        CCControlLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloatScale, CCBReader* pCCBReader) {
    // Runs before the name is known, so a bad number is also kept from the base loader, whatever
    // property it belongs to.
    if (!finite(pPropertyName, pFloatScale)) return;
    if (const int state = stateOf(pPropertyName, "titleTTFSize")) {
        // A finite size can still be refused here. The return then drops the property, leaving the
        // state's size as it was and not offering the name to the base loader.
        if (!acceptFontSize(pPropertyName, pFloatScale)) return;
        static_cast<CCControlButton*>(pNode)->setTitleTTFSizeForState(pFloatScale, state);
    } else {
        CCControlLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader) {
    // One bad coordinate drops the whole point: (0.5, NaN) changes neither x nor y.
    if (!finite(pPropertyName, pPoint.x, pPoint.y)) return;
    if (is(pPropertyName, "labelAnchorPoint")) {
        static_cast<CCControlButton*>(pNode)->setLabelAnchorPoint(pPoint);
    } else {
        CCControlLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSize pSize, CCBReader* pCCBReader) {
    if (!finite(pPropertyName, pSize.width, pSize.height)) return;
    // The name is matched byte for byte, so this spelling with a single r must stay as it is; with
    // any other, the property would go to the base loader and the button would not get its size.
    if (is(pPropertyName, "preferedSize")) {
        static_cast<CCControlButton*>(pNode)->setPreferredSize(pSize);
    } else {
        CCControlLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (const int state = stateOf(pPropertyName, "backgroundSpriteFrame")) {
        // A null frame leaves the state's background unchanged. The name still counts as handled,
        // so the base loader is not asked.
        if (pCCSpriteFrame != nullptr) {
            static_cast<CCControlButton*>(pNode)->setBackgroundSpriteFrameForState(pCCSpriteFrame, state);
        }
    } else {
        CCControlLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (const int state = stateOf(pPropertyName, "titleColor")) {
        static_cast<CCControlButton*>(pNode)->setTitleColorForState(pCCColor3B, state);
    } else {
        CCControlLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloat, CCBReader* pCCBReader) {
    // This override adds only the check for finite values; each name is left to the base loaders.
    if (!finite(pPropertyName, pFloat)) return;
    CCControlLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

// ---- CCScrollViewLoader ----

CCNode* CCScrollViewLoader::createNode(CCNode*, CCBReader*) { return CCScrollView::createEmpty(); }

void CCScrollViewLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              CCSize pSize, CCBReader* pCCBReader) {
    if (!finite(pPropertyName, pSize.width, pSize.height)) return;
    // The file's "contentSize" sets the size of the view here and does not reach the base handler.
    if (is(pPropertyName, "contentSize")) {
        static_cast<CCScrollView*>(pNode)->setViewSize(pSize);
    } else {
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCNode* pCCBFileNode, CCBReader* pCCBReader) {
    if (is(pPropertyName, "container")) {
        auto* view = static_cast<CCScrollView*>(pNode);
        // A null node keeps whatever container the view already has. The inset is updated in both
        // cases, and after setContainer, so that it is worked out with the new container in place.
        if (pCCBFileNode != nullptr) view->setContainer(pCCBFileNode);
        view->updateInset();
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               bool pCheck, CCBReader* pCCBReader) {
    if (is(pPropertyName, "clipsToBounds")) {
        static_cast<CCScrollView*>(pNode)->setClippingToBounds(pCheck);
    } else if (is(pPropertyName, "bounces")) {
        static_cast<CCScrollView*>(pNode)->setBounceable(pCheck);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               float pFloat, CCBReader* pCCBReader) {
    if (!finite(pPropertyName, pFloat)) return;
    // Takes the one factor straight to the node's setScale, ahead of the base loader's float
    // handling.
    if (is(pPropertyName, "scale")) {
        pNode->setScale(pFloat);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        int pIntegerLabeled, CCBReader* pCCBReader) {
    if (is(pPropertyName, "direction")) {
        // The bounds are inclusive: 0, 1 and 2 pass, while -1 and 3 are logged and leave the
        // direction as it was. The number comes from the file, so it is checked before the view
        // sees it.
        if (pIntegerLabeled < 0 || pIntegerLabeled > 2) {
            CCLog("Property 'direction' is %d, outside 0-2: skipped", pIntegerLabeled);
            return;
        }
        static_cast<CCScrollView*>(pNode)->setDirection(pIntegerLabeled);
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               CCPoint pPoint, CCBReader* pCCBReader) {
    // No point name is special to a scroll view; the override exists for this check, and finite
    // points go on to the base loader unchanged.
    if (!finite(pPropertyName, pPoint.x, pPoint.y)) return;
    CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    float pFloatScale, CCBReader* pCCBReader) {
    // Same pattern as for points: check the number, then leave the name to the base loader.
    if (!finite(pPropertyName, pFloatScale)) return;
    CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

// ---- CCScale9SpriteLoader ----

CCNode* CCScale9SpriteLoader::createNode(CCNode*, CCBReader*) { return CCScale9Sprite::createEmpty(); }

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (is(pPropertyName, "spriteFrame")) {
        // With a null frame the sprite keeps its current one, and the property still counts as
        // handled.
        if (pCCSpriteFrame != nullptr) static_cast<CCScale9Sprite*>(pNode)->setSpriteFrame(pCCSpriteFrame);
    } else {
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    // Colour, and opacity in the byte handler below, go to the sprite's own setters and do not
    // reach the base loader.
    if (is(pPropertyName, "color")) {
        static_cast<CCScale9Sprite*>(pNode)->setColor(pCCColor3B);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                unsigned char pByte, CCBReader* pCCBReader) {
    if (is(pPropertyName, "opacity")) {
        static_cast<CCScale9Sprite*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    // Returning here also keeps the name from the base loader; other blend properties still go
    // there.
    if (is(pPropertyName, "blendFunc")) return;  // accepted and ignored
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                CCSize pSize, CCBReader* pCCBReader) {
    // Comes before the ignored name below, so a "contentSize" that is not finite is still logged.
    if (!finite(pPropertyName, pSize.width, pSize.height)) return;
    // Without this line "contentSize" would fall through to the base loader, whose handling could
    // then compete with the preferred size.
    if (is(pPropertyName, "contentSize")) return;  // accepted and ignored: the preferred size rules
    if (is(pPropertyName, "preferedSize")) {
        static_cast<CCScale9Sprite*>(pNode)->setPreferredSize(pSize);
    } else {
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 float pFloat, CCBReader* pCCBReader) {
    if (!finite(pPropertyName, pFloat)) return;
    // The cast can precede the name tests because it depends on the node and not on the property.
    auto* sprite = static_cast<CCScale9Sprite*>(pNode);
    // Each inset is a property of its own and is set as it arrives, so a file may give some of
    // them and leave the others as the sprite has them.
    if (is(pPropertyName, "insetLeft")) {
        sprite->setInsetLeft(pFloat);
    } else if (is(pPropertyName, "insetTop")) {
        sprite->setInsetTop(pFloat);
    } else if (is(pPropertyName, "insetRight")) {
        sprite->setInsetRight(pFloat);
    } else if (is(pPropertyName, "insetBottom")) {
        sprite->setInsetBottom(pFloat);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCPoint pPoint, CCBReader* pCCBReader) {
    // As in the scroll view loader, only the check is added; the sprite has no point property of
    // its own here.
    if (!finite(pPropertyName, pPoint.x, pPoint.y)) return;
    CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      float pFloatScale, CCBReader* pCCBReader) {
    // Keeps NaN and infinities from the base loader's scaled floats; a finite value passes through
    // unchanged.
    if (!finite(pPropertyName, pFloatScale)) return;
    CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

}  // namespace engine
