/*
 * Turns the property list of one scene-file node into calls on that node, as a template-method
 * base class. loadNode comes first and yields the node through createNode; parseProperties is a
 * separate public step that then fills the node in. A parsePropType method takes a value from the
 * reader, and the onHandlePropType method of the same suffix receives it with the property's name.
 * Subclasses mostly override the second group, so reading and applying stay apart. The state a
 * loader carries between calls is the custom-property dictionary, which belongs to a single node
 * at a time.
 */
#pragma once
// The base of every scene-file node loader: creates the node of its class, reads the node's
// property list and applies each property.  Subclasses replace createNode and the handlers of
// their class's property names and pass every other name to their base.  Float, Integer,
// Check and String properties no loader handles become custom properties of the node.
#include <string>

#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {

// Forward declarations are enough because these classes appear here just as pointers. CCPoint,
// CCSize and the colour types are passed or returned by value, so their headers are included
// above.
class CCAnimation;
class CCBReader;
class CCDictionary;
class CCNode;
class CCSpriteFrame;
class CCTexture2D;

// A resolved menu callback (Block): the target (not retained) and its member.
struct BlockData {
    // A pointer to member, so it can be called only together with an object: both fields have to
    // be set before use, and both start null.
    SEL_MenuHandler mSELMenuHandler = nullptr;
    // Deleting the record leaves the target's reference count alone, and nothing here keeps the
    // target alive. Whoever stores the callback for later must make sure the target still exists.
    CCObject* mTarget = nullptr;
};
// A resolved control callback (BlockCCControl) with its event mask.
struct BlockCCControlData {
    // A different pointer type from the menu handler's, which is why control callbacks have a
    // record of their own.
    extension::SEL_CCControlHandler mSELCCControlHandler = nullptr;
    CCObject* mTarget = nullptr;
    // Events are combined as bits, so one record can register the same handler for several of
    // them; 0 selects none.
    int mControlEvents = 0;
};
// The names the reader's interfaces use for the two callback records.
using BlockValue = BlockData;
using BlockCCControlValue = BlockCCControlData;

// One loader can serve many nodes in turn. Since loadNode drops the previous node's custom
// properties, fetch them with getCustomProperties before the same loader starts its next node, for
// example a child of the same class.
class CCNodeLoader : public CCObject {
public:
    // m_pCustomProperties has no initialiser of its own, so the constructor must null it:
    // customProperties() recognises the first use by that null.
    CCNodeLoader();
    ~CCNodeLoader() override;
    // A new autoreleased loader.
    static CCNodeLoader* loader();

    // createNode, then the custom properties of the previous node are dropped.
    virtual CCNode* loadNode(CCNode* pParent, CCBReader* pCCBReader);
    // Needs the node that loadNode returned, and must run after it: a later loadNode would discard
    // the custom properties gathered here.
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The custom properties of the node parsed last (name to CCBValue).
    virtual CCDictionary* getCustomProperties();

protected:
    // The usual override point for a new node class. It is protected, so outside code reaches it
    // through loadNode, which also resets the custom properties.
    virtual CCNode* createNode(CCNode* pParent, CCBReader* pCCBReader);

    // Unlike the plain point parser, this one is told the property's name, so an override can
    // treat one property differently from another of the same type.
    virtual CCPoint parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    // Values come out of the reader one after another. An override must therefore consume the same
    // data as the base even if it ignores the value, or the properties after it are read from the
    // wrong place.
    virtual CCPoint parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCPoint parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCSize parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // Two floats (x, y), written into `out`.
    virtual void parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                        const char* pPropertyName, float out[2]);
    virtual float parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                       const char* pPropertyName);
    virtual float parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // As a parameter, out[2] is just a float pointer and the compiler does not check its length;
    // the caller must supply room for two elements.
    virtual void parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float out[2]);
    virtual bool parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual CCSpriteFrame* parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                    const char* pPropertyName);
    virtual CCAnimation* parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCTexture2D* parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual unsigned char parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName);
    virtual ccColor3B parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                          const char* pPropertyName);
    // Colour, then variance.
    virtual void parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, ccColor4F out[2]);
    virtual void parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, bool out[2]);
    virtual ccBlendFunc parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The text values: a refused file name gives the empty text and `refused` set.
    virtual std::string parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, bool* refused);
    // Has no refused flag, unlike the two file-name parsers, so an empty result here is simply an
    // empty text.
    virtual std::string parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The flag lets the caller tell a refused name from one that was really empty, since both come
    // back as the empty text.
    virtual std::string parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, bool* refused);
    // Null, or a record the caller deletes.
    virtual BlockData* parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The record is a plain struct and not a CCObject, so it is freed with delete and never with
    // release().
    virtual BlockCCControlData* parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCNode* parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual void parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, float out[2]);

    // An override compares pPropertyName with the names it knows and otherwise calls its base with
    // the same arguments. Leaving out that base call loses the property silently: it is neither
    // applied nor reported by unexpectedProperty.
    virtual void onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          CCPoint pPosition, CCBReader* pCCBReader);
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCPoint pPointLock, CCBReader* pCCBReader);
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader);
    // Points to the two floats the parser wrote: a scale of 2 across and 0.5 up arrives as
    // pScaleLock[0] = 2 and pScaleLock[1] = 0.5. Copy them if they are needed after the call.
    virtual void onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           float* pScaleLock, CCBReader* pCCBReader);
    // The base version is where an unclaimed float ends up: a property "speed" of 1.5 that no
    // subclass handles is kept in the dictionary under "speed".
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pDegrees,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader);
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                         CCBReader* pCCBReader);
    // Separate from the Integer handler: an unclaimed labelled integer does not become a custom
    // property.
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          float* pFloatVar, CCBReader* pCCBReader);
    // Has the same parameter types as the FloatVar handler, so the compiler cannot notice an
    // override written under the wrong one of the two names.
    virtual void onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFoatVar,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader);
    virtual void onHandlePropTypeAnimation(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCAnimation* pCCAnimation, CCBReader* pCCBReader);
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader);
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                      unsigned char pByte, CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader);
    // Two elements: pCCColor4FVar[0] is the colour and pCCColor4FVar[1] its variance.
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader);
    // The parser returns a std::string but the handler gets a bare pointer, valid only while the
    // caller's string lives. Copy the text to keep it.
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFntFile, CCBReader* pCCBReader);
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        const char* pString, CCBReader* pCCBReader);
    // Kept apart from String because just the String type falls back to a custom property;
    // unclaimed Text does not.
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader);
    // The record is lent for the call and belongs to the caller, who deletes it. Copy the target
    // and selector out; do not delete the record or store its address.
    virtual void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       BlockData* pBlockData, CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader);
    // pCCBFileNode is the node the CCBFile parser returned, while pNode is the one whose property
    // is being set.
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader);
    // A property type above 27: never reached, as the reader refuses such files first.
    virtual bool onHandlePropTypeOther(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       CCBReader* pCCBReader);

    // Logs "Unexpected property: '%s'!\n": the end of every name no loader handles.
    static void unexpectedProperty(const char* pPropertyName);

    // The custom-property dictionary, made on first use (null until then).
    CCDictionary* customProperties();
    // Null until a custom property is stored, so code that adds one should go through
    // customProperties() and not use this pointer directly.
    CCDictionary* m_pCustomProperties;
};

}  // namespace engine
