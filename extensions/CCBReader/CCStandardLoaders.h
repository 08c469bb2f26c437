#pragma once
// The standard node loaders of the engine's own classes.  Each creates its class and handles
// that class's property names; every other name goes to its base loader's handler of the
// same type, and finally to CCNodeLoader.
#include "extensions/CCBReader/CCNodeLoader.h"

namespace engine {

// The `loader` factory of a standard loader: a new autoreleased loader.
#define ENGINE_CCB_LOADER_BODY(Loader)      \
public:                                     \
    static Loader* loader() {               \
        Loader* l = new Loader();           \
        l->autorelease();                   \
        return l;                           \
    }

// Whether a font size read from a file goes to a label: a number within CCLabelTTF's range of
// 1 to 1024 points.  False, with one line naming the property, for any other.
bool acceptFontSize(const char* propertyName, float size);

class CCLayerLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCLayerLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

class CCLayerColorLoader : public CCLayerLoader {
    ENGINE_CCB_LOADER_BODY(CCLayerColorLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

class CCLayerGradientLoader : public CCLayerLoader {
    ENGINE_CCB_LOADER_BODY(CCLayerGradientLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

// A menu takes the layer's properties and the node's.
class CCMenuLoader : public CCLayerLoader {
    ENGINE_CCB_LOADER_BODY(CCMenuLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

class CCSpriteLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCSpriteLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

class CCLabelBMFontLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCLabelBMFontLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFntFile,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
};

// The order of the outline and shadow properties matters: each one turns the stroke or the
// shadow on with the other values stored at that moment, and the label's getters truncate.
class CCLabelTTFLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCLabelTTFLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                    CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                 CCBReader* pCCBReader) override;
};

// The base of menu-item loaders; it creates no node of its own.
class CCMenuItemLoader : public CCNodeLoader {
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, BlockData* pBlockData,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

class CCMenuItemImageLoader : public CCMenuItemLoader {
    ENGINE_CCB_LOADER_BODY(CCMenuItemImageLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
};

// Particle systems configured property by property (the emitter's own names only; position,
// scale, rotation and the other node properties go to CCNodeLoader).  A Float name it does not
// know, such as "rotation", therefore becomes a custom property of the node.
class CCParticleSystemQuadLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCParticleSystemQuadLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                  CCBReader* pCCBReader) override;
    void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                    ccColor4F* pCCColor4FVar, CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) override;
};

// Sub-file placeholders: "ccbFile" names the file whose root takes the placeholder's place.
class CCBFileLoader : public CCNodeLoader {
    ENGINE_CCB_LOADER_BODY(CCBFileLoader)
protected:
    CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                 CCBReader* pCCBReader) override;
};

// A game class's loader in one line:
//   class LoginPanelLoader : public CCNodeLoaderFor<LoginPanelLoader, LoginPanel> {};
// createNode gives Node::create(); the base loader handles the properties.
template <class Derived, class Node, class Base = CCLayerLoader>
class CCNodeLoaderFor : public Base {
public:
    static Derived* loader() {
        Derived* l = new Derived();
        l->autorelease();
        return l;
    }

protected:
    CCNode* createNode(CCNode*, CCBReader*) override { return Node::create(); }
};

}  // namespace engine
