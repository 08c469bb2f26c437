/*
 * Builds a node and fills it from the property records of a scene file. loadNode makes the node
 * and empties the custom properties left by the one before; parseProperties then walks the
 * records, and for each type a parse function takes the value from the reader and a handler
 * applies it by name. Subclasses override createNode and the handlers and pass names they don't
 * know down to the ones here, which set the basic node properties, store plain values in the
 * custom dictionary or log the name. Values must be consumed exactly in file order, even when they
 * are not applied, since the reader moves forward through one stream.
 */
#include "extensions/CCBReader/CCNodeLoader.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "extensions/CCBReader/CCBReader.h"

namespace engine {

// The dictionary is made when first asked for: a library makes every standard loader, and a
// read uses few of them.
CCNodeLoader::CCNodeLoader() : m_pCustomProperties(nullptr) {}

// The dictionary may never have been made, so the release has to accept null.
CCNodeLoader::~CCNodeLoader() { CC_SAFE_RELEASE(m_pCustomProperties); }

// The result is autoreleased: a caller that wants to keep the loader past the current pool must
// retain it.
CCNodeLoader* CCNodeLoader::loader() {
    CCNodeLoader* loader = new CCNodeLoader();
    loader->autorelease();
    return loader;
}

// Asking for the dictionary makes it if need be, so callers get an empty dictionary rather than
// null for a node without custom values.
CCDictionary* CCNodeLoader::getCustomProperties() { return customProperties(); }

// The reference from new belongs to this loader until the destructor releases it. Handlers go
// through this function rather than the field, which stays null until the first custom value is
// stored.
CCDictionary* CCNodeLoader::customProperties() {
    if (m_pCustomProperties == nullptr) m_pCustomProperties = new CCDictionary();
    return m_pCustomProperties;
}

// The properties are not read here; parseProperties does that afterwards on the node returned.
CCNode* CCNodeLoader::loadNode(CCNode* pParent, CCBReader* pCCBReader) {
    CCNode* node = createNode(pParent, pCCBReader);
    // The dictionary belongs to the loader, not to the node, so values of the previous node would
    // otherwise show up on this one. Whoever needs a node's custom properties must take them
    // before the next loadNode on the same loader. The field is tested directly so that a loader
    // without custom values makes no dictionary just to clear it.
    if (m_pCustomProperties != nullptr && m_pCustomProperties->count() != 0) m_pCustomProperties->removeAllObjects();
    return node;
}

// Loaders of other node classes override this; the handlers below rely only on what CCNode itself
// offers.
CCNode* CCNodeLoader::createNode(CCNode*, CCBReader*) { return CCNode::create(); }

// Only logs: by the time a handler runs, the value has been taken from the reader, so loading goes
// on with the next record.
void CCNodeLoader::unexpectedProperty(const char* pPropertyName) {
    CCLog("Unexpected property: '%s'!\n", pPropertyName);
}

namespace {

// Whether an embedded file's root declared `name` among the properties a placing file may
// override: its user object must be an array of strings holding it.
bool declaresProperty(CCNode* embeddedRoot, const std::string& name) {
    // A null user object also gives null from the cast, so a root that declared nothing allows no
    // override.
    CCArray* names = dynamic_cast<CCArray*>(embeddedRoot->getUserObject());
    if (names == nullptr) return false;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(names, object) {
        // Entries that are not strings give null here and are passed over.
        const CCString* text = dynamic_cast<CCString*>(object);
        if (text != nullptr && name == text->getCString()) return true;
    }
    return false;
}

// Appends `name` to the root's array of overridable property names (made when the root has no
// user object; a user object of another class gets nothing).
void declareProperty(CCNode* root, const std::string& name) {
    // Counterpart of declaresProperty: what is appended here while a file is read is what that
    // function looks up when another file places it.
    CCObject* userObject = root->getUserObject();
    if (userObject == nullptr) {
        CCArray* names = CCArray::create();
        root->setUserObject(names);
        // Lets the new array go through the same append below as one that was already there.
        userObject = names;
    }
    if (CCArray* names = dynamic_cast<CCArray*>(userObject)) names->addObject(CCString::create(name));
}

// Whether a property name is `expected`: compared inline, as most names differ from the one
// asked for at their first byte and the rest are short.
inline bool sameName(const char* name, const char* expected) {
    // A shorter name stops the loop at its own end, because its zero byte differs from the
    // expected character: "scale" against "scaleX" fails at index 5, so nothing past the
    // terminator is read.
    for (; *expected != 0; ++name, ++expected) {
        if (*name != *expected) return false;
    }
    // Refuses names that merely begin with the expected one: for "rotationX" against "rotation"
    // the loop runs out with 'X' left over.
    return *name == 0;
}

// The names the base handlers apply.
enum BaseName : signed char {
    // Zero, and so a real answer in the memo of baseName: negative values must stay free there, as
    // they mark a name not yet looked up.
    kOtherName,
    kPositionName,
    kAnchorPointName,
    kContentSizeName,
    kSkewName,
    kScaleName,
    kRotationName,
    kRotationXName,
    kRotationYName,
    kTagName,
    kVisibleName,
    kIgnoreAnchorPointName,
};

// Tries the table from top to bottom. A new base property needs an enum value and a table row, and
// then a handler that tests for it; without the row the name comes out as kOtherName.
BaseName baseNameOf(const char* name) {
    static const struct {
        const char* text;
        BaseName name;
    } kNames[] = {{"position", kPositionName},   {"anchorPoint", kAnchorPointName},
                  {"contentSize", kContentSizeName}, {"skew", kSkewName},
                  {"scale", kScaleName},         {"rotation", kRotationName},
                  {"rotationX", kRotationXName}, {"rotationY", kRotationYName},
                  {"tag", kTagName},             {"visible", kVisibleName},
                  {"ignoreAnchorPointForPosition", kIgnoreAnchorPointName}};
    for (const auto& known : kNames) {
        if (sameName(name, known.text)) return known.name;
    }
    return kOtherName;
}

// Which base name `name` is: worked out once per name of the file when it is the name the
// reader has just read, compared each time otherwise (a name a subclass passes on).
inline BaseName baseName(CCBReader* reader, const char* name) {
    // The reader hands out a memo slot only for the name it has just read. A null slot, or no
    // reader at all, means the full comparison.
    signed char* memo = reader != nullptr ? reader->currentNameMemo(name) : nullptr;
    if (memo == nullptr) return baseNameOf(name);
    // kOtherName is stored as well, so a name the base doesn't know is also searched for only
    // once.
    if (*memo < 0) *memo = baseNameOf(name);
    return static_cast<BaseName>(*memo);
}

// Looking up a C string in a set of std::string builds a temporary string. Keeping that out of
// line leaves isAnimated small where it is inlined.
__attribute__((noinline)) bool isNamedIn(const std::set<std::string>& names, const char* name) {
    return names.count(name) != 0;
}

// Inline: most nodes animate nothing, and the test for that is two loads.
inline bool isAnimated(CCBReader* reader, const char* name) {
    // The set may be missing or empty, and both mean that nothing is animated. The name lookup is
    // the costly part and so comes last.
    std::set<std::string>* animated = reader->getAnimatedProperties();
    return animated != nullptr && !animated->empty() && isNamedIn(*animated, name);
}

// Packs a pair with its unit in the order x, y, unit, the form in which positions and scales are
// recorded as base values. The closing nullptr ends the variable argument list and must stay last.
CCArray* unitValue(float x, float y, int unit) {
    return CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(unit), nullptr);
}

}  // namespace

// Reads two counts and then that many records, the regular properties first and the extra ones
// after them. pCCBReader must stand at the first count; after a full run it stands just behind the
// last value.
void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
    const uint32_t numRegularProps = static_cast<uint32_t>(pCCBReader->readInt(false));
    const uint32_t numExturaProps = static_cast<uint32_t>(pCCBReader->readInt(false));
    // Added in 64 bits, as the sum of two 32-bit counts can wrap: 0xFFFFFFFF and 1 would give 0
    // and skip the whole list, where here they give 0x100000000.
    const uint64_t propertyCount = uint64_t{numRegularProps} + numExturaProps;
    // The node this loader made; an override of a placed file moves `pNode` to that file's root.
    CCNode* const ownNode = pNode;

    for (uint64_t i = 0; i < propertyCount; ++i) {
        // The position in the list alone tells the two kinds apart: with 3 regular and 2 extra
        // properties, indexes 3 and 4 are the extra ones.
        const bool isExtraProp = i >= numRegularProps;
        int type;
        const std::string* nameText;
        unsigned char platform;
        // The head holds type, name and platform. The name comes back as a pointer to a string
        // that is not copied here, and `name` below points into that same string.
        pCCBReader->readPropertyHead(type, nameText, platform);
        const std::string& propertyName = *nameText;
        const char* name = propertyName.c_str();
        // Records with any other platform value are still parsed, because their bytes have to be
        // consumed, but their handler is not called.
        bool setProp = platform == 0 || platform == 1;

        // Only extra properties look for a placeholder (a cast per property costs much).
        CCBFile* ccbFileNode = isExtraProp ? dynamic_cast<CCBFile*>(pNode) : nullptr;
        // A placeholder whose file gave no node fails this test and is treated like an ordinary
        // node.
        if (ccbFileNode != nullptr && ccbFileNode->getCCBFileNode() != nullptr) {
            // An override of the placed file's root: from here on the list applies to that root.
            CCNode* embeddedNode = ccbFileNode->getCCBFileNode();
            // The value of an undeclared override is still parsed below, only its handler is left
            // out.
            if (!declaresProperty(embeddedNode, propertyName)) setProp = false;
            pNode = embeddedNode;
        } else if (isExtraProp && pNode == pCCBReader->getAnimationManager()->getRootNode()) {
            // An extra property on the root of the document being read is both declared and set:
            // its name is recorded for files that will place this one, and its value still goes
            // through the switch as the default.
            declareProperty(pNode, propertyName);
        }

        // Each case parses first and asks setProp afterwards. Moving a parse call under the test
        // would leave the value's bytes in the stream, and the next record head would be read from
        // the middle of this value. A new type needs a case that consumes exactly its own bytes.
        switch (type) {
            case kCCBPropTypePosition: {
                CCPoint position = parsePropTypePosition(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypePosition(pNode, pParent, name, position, pCCBReader);
                break;
            }
            case kCCBPropTypePoint: {
                CCPoint point = parsePropTypePoint(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypePoint(pNode, pParent, name, point, pCCBReader);
                break;
            }
            case kCCBPropTypePointLock: {
                CCPoint pointLock = parsePropTypePointLock(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypePointLock(pNode, pParent, name, pointLock, pCCBReader);
                break;
            }
            case kCCBPropTypeSize: {
                CCSize size = parsePropTypeSize(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeSize(pNode, pParent, name, size, pCCBReader);
                break;
            }
            case kCCBPropTypeScaleLock: {
                // Results of more than one number go into a local array that lives only for this
                // case, so a handler must copy what it wants to keep.
                float scaleLock[2];
                parsePropTypeScaleLock(pNode, pParent, pCCBReader, name, scaleLock);
                if (setProp) onHandlePropTypeScaleLock(pNode, pParent, name, scaleLock, pCCBReader);
                break;
            }
            case kCCBPropTypeFloat: {
                float f = parsePropTypeFloat(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeFloat(pNode, pParent, name, f, pCCBReader);
                break;
            }
            case kCCBPropTypeFloatXY: {
                float xy[2];
                parsePropTypeFloatXY(pNode, pParent, pCCBReader, xy);
                if (setProp) onHandlePropTypeFloatXY(pNode, pParent, name, xy, pCCBReader);
                break;
            }
            case kCCBPropTypeDegrees: {
                float degrees = parsePropTypeDegrees(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypeDegrees(pNode, pParent, name, degrees, pCCBReader);
                break;
            }
            case kCCBPropTypeFloatScale: {
                float floatScale = parsePropTypeFloatScale(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeFloatScale(pNode, pParent, name, floatScale, pCCBReader);
                break;
            }
            case kCCBPropTypeInteger: {
                int integer = parsePropTypeInteger(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeInteger(pNode, pParent, name, integer, pCCBReader);
                break;
            }
            case kCCBPropTypeIntegerLabeled: {
                int integerLabeled = parsePropTypeIntegerLabeled(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeIntegerLabeled(pNode, pParent, name, integerLabeled, pCCBReader);
                break;
            }
            case kCCBPropTypeFloatVar: {
                float floatVar[2];
                parsePropTypeFloatVar(pNode, pParent, pCCBReader, floatVar);
                if (setProp) onHandlePropTypeFloatVar(pNode, pParent, name, floatVar, pCCBReader);
                break;
            }
            case kCCBPropTypeCheck: {
                bool check = parsePropTypeCheck(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypeCheck(pNode, pParent, name, check, pCCBReader);
                break;
            }
            case kCCBPropTypeSpriteFrame: {
                // The frame may be null when none was found, and the handler is called all the
                // same, so overrides have to cope with null.
                CCSpriteFrame* frame = parsePropTypeSpriteFrame(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypeSpriteFrame(pNode, pParent, name, frame, pCCBReader);
                break;
            }
            case kCCBPropTypeAnimation: {
                CCAnimation* animation = parsePropTypeAnimation(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeAnimation(pNode, pParent, name, animation, pCCBReader);
                break;
            }
            case kCCBPropTypeTexture: {
                CCTexture2D* texture = parsePropTypeTexture(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeTexture(pNode, pParent, name, texture, pCCBReader);
                break;
            }
            case kCCBPropTypeByte: {
                unsigned char byte = parsePropTypeByte(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypeByte(pNode, pParent, name, byte, pCCBReader);
                break;
            }
            case kCCBPropTypeColor3: {
                ccColor3B color = parsePropTypeColor3(pNode, pParent, pCCBReader, name);
                if (setProp) onHandlePropTypeColor3(pNode, pParent, name, color, pCCBReader);
                break;
            }
            case kCCBPropTypeColor4FVar: {
                ccColor4F colorVar[2];
                parsePropTypeColor4FVar(pNode, pParent, pCCBReader, colorVar);
                if (setProp) onHandlePropTypeColor4FVar(pNode, pParent, name, colorVar, pCCBReader);
                break;
            }
            case kCCBPropTypeFlip: {
                bool flip[2];
                parsePropTypeFlip(pNode, pParent, pCCBReader, flip);
                if (setProp) onHandlePropTypeFlip(pNode, pParent, name, flip, pCCBReader);
                break;
            }
            case kCCBPropTypeBlendmode: {
                ccBlendFunc blendFunc = parsePropTypeBlendFunc(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeBlendFunc(pNode, pParent, name, blendFunc, pCCBReader);
                break;
            }
            case kCCBPropTypeFntFile: {
                bool refused = false;
                // The string is held in a local so that the pointer from c_str() stays valid
                // during the handler call.
                const std::string fntFile = parsePropTypeFntFile(pNode, pParent, pCCBReader, &refused);
                if (setProp) {
                    // A refused name reaches the handler as null, which keeps it apart from an
                    // empty name that was accepted.
                    onHandlePropTypeFntFile(pNode, pParent, name, refused ? nullptr : fntFile.c_str(), pCCBReader);
                }
                break;
            }
            case kCCBPropTypeFontTTF: {
                bool refused = false;
                const std::string fontTTF = parsePropTypeFontTTF(pNode, pParent, pCCBReader, &refused);
                if (setProp) {
                    // As with bitmap fonts, null stands for a refused name and an empty string for
                    // an empty one.
                    onHandlePropTypeFontTTF(pNode, pParent, name, refused ? nullptr : fontTTF.c_str(), pCCBReader);
                }
                break;
            }
            case kCCBPropTypeString: {
                const std::string text = parsePropTypeString(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeString(pNode, pParent, name, text.c_str(), pCCBReader);
                break;
            }
            case kCCBPropTypeText: {
                const std::string text = parsePropTypeText(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeText(pNode, pParent, name, text.c_str(), pCCBReader);
                break;
            }
            case kCCBPropTypeBlock: {
                // The block is owned here and freed when the case ends, whether or not a handler
                // ran. Handlers get a bare pointer that may be null, and must copy the target and
                // selector rather than keep the block.
                std::unique_ptr<BlockData> block(parsePropTypeBlock(pNode, pParent, pCCBReader));
                if (setProp) onHandlePropTypeBlock(pNode, pParent, name, block.get(), pCCBReader);
                break;
            }
            case kCCBPropTypeBlockCCControl: {
                // Same ownership as for menu blocks: the data is gone after the handler returns,
                // and null means there is nothing to bind.
                std::unique_ptr<BlockCCControlData> block(parsePropTypeBlockCCControl(pNode, pParent, pCCBReader));
                if (setProp) onHandlePropTypeBlockCCControl(pNode, pParent, name, block.get(), pCCBReader);
                break;
            }
            case kCCBPropTypeCCBFile: {
                // ownNode stays at the node the caller passed in, so a difference means that an
                // extra property has already moved the list on to a placed file's root.
                if (pNode != ownNode) {
                    // A placed file's root was read already and takes no file of its own, and
                    // this loader's handlers are not its class's: the named file is not read
                    // (it would bind its members a second time) and the record is refused.
                    pCCBReader->readCachedString();
                    if (setProp) unexpectedProperty(name);
                    break;
                }
                CCNode* ccbFileRoot = parsePropTypeCCBFile(pNode, pParent, pCCBReader);
                if (setProp) onHandlePropTypeCCBFile(pNode, pParent, name, ccbFileRoot, pCCBReader);
                break;
            }
            default:
                // The first pass refuses types above 27, so this is never reached with a file
                // the reader accepted; the value has no length, so the list ends here.
                CCLog("Unexpected property type: '%d'!\n", type);
                return;
        }
    }
}

// ---------------------------------------------------------------- parse operations

CCPoint CCNodeLoader::parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName) {
    // The record is x, y and then the unit, so both numbers are read before it is known how to
    // interpret them.
    const float x = pCCBReader->readFloat();
    const float y = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    // An absolute position, as most are, needs neither the container's size nor a conversion.
    const CCPoint pt =
        type == kCCBPositionTypeRelativeBottomLeft
            ? CCPoint(x, y)
            : CCBReader::getAbsolutePosition(CCPoint(x, y), type,
                                             pCCBReader->getAnimationManager()->getContainerSize(pParent),
                                             pPropertyName);
    pNode->setPosition(pt);
    if (isAnimated(pCCBReader, pPropertyName)) {
        // The base value keeps x and y as they stand in the file, together with their unit, and
        // not the converted point in pt.
        pCCBReader->getAnimationManager()->setBaseValue(unitValue(x, y, type), pNode, pPropertyName);
    }
    return pt;
}

// Plain pair without a unit; it is neither converted nor recorded as a base value.
CCPoint CCNodeLoader::parsePropTypePoint(CCNode*, CCNode*, CCBReader* pCCBReader) {
    const float x = pCCBReader->readFloat();
    const float y = pCCBReader->readFloat();
    return CCPoint(x, y);
}

CCPoint CCNodeLoader::parsePropTypePointLock(CCNode*, CCNode*, CCBReader* pCCBReader) {
    const float x = pCCBReader->readFloat();
    const float y = pCCBReader->readFloat();
    return CCPoint(x, y);
}

// Reads width, height and unit, and turns them into an absolute size. Except for absolute and
// resolution-scaled sizes, the result depends on the container size that the animation manager
// gives for pParent.
CCSize CCNodeLoader::parsePropTypeSize(CCNode*, CCNode* pParent, CCBReader* pCCBReader) {
    float width = pCCBReader->readFloat();
    float height = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    // An absolute size, as most are, is taken as it is.
    if (type == kCCBSizeTypeAbsolute) return CCSize(width, height);
    const CCSize containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
    switch (type) {
        case kCCBSizeTypeAbsolute:
            break;
        case kCCBSizeTypeRelativeContainer:
            // The stored numbers are margins taken off the container: 20 x 40 in a container of
            // 480 x 320 gives 460 x 280. Margins larger than the container give a negative size,
            // which is not clamped.
            width = containerSize.width - width;
            height = containerSize.height - height;
            break;
        case kCCBSizeTypePercent:
            // The fraction is cut off toward zero: 50 percent of a width of 485 is 242.5 and
            // becomes 242.
            width = std::trunc(containerSize.width * width / 100.0f);
            height = std::trunc(containerSize.height * height / 100.0f);
            break;
        case kCCBSizeTypeHorizontalPercent:
            // Only the width is a percentage here; the height stays the absolute number from the
            // file.
            width = std::trunc(containerSize.width * width / 100.0f);
            break;
        case kCCBSizeTypeVerticalPercent:
            // The mirror case: the height is a percentage and the width stays as read.
            height = std::trunc(containerSize.height * height / 100.0f);
            break;
        case kCCBSizeTypeMultiplyResolution: {
            const float scale = CCBReader::getResolutionScale();
            width *= scale;
            height *= scale;
            break;
        }
        default:
            // An unknown unit is only logged, and the numbers are then used as if they were
            // absolute. All three fields have been read, so the stream is still in step.
            CCLog("Unknown CCB type.");
            break;
    }
    return CCSize(width, height);
}

// The scale takes two ways: setRelativeScale gets the raw numbers with their unit, while `out`
// receives the final factors for the handler.
void CCNodeLoader::parsePropTypeScaleLock(CCNode* pNode, CCNode*, CCBReader* pCCBReader, const char* pPropertyName,
                                          float out[2]) {
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    CCBReader::setRelativeScale(pNode, x, y, type, pPropertyName);
    if (isAnimated(pCCBReader, pPropertyName)) {
        // Must come before the multiplication below: the recorded numbers carry their unit, so
        // they have to be the unscaled ones. With 1.5 in the file and a resolution scale of 2, 1.5
        // is recorded and 3 goes to the handler.
        pCCBReader->getAnimationManager()->setBaseValue(unitValue(x, y, type), pNode, pPropertyName);
    }
    if (type == kCCBScaleTypeMultiplyResolution) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    out[0] = x;
    out[1] = y;
}

float CCNodeLoader::parsePropTypeFloat(CCNode*, CCNode*, CCBReader* pCCBReader) { return pCCBReader->readFloat(); }

// Angles have no unit field, so the same number serves as base value and as result.
float CCNodeLoader::parsePropTypeDegrees(CCNode* pNode, CCNode*, CCBReader* pCCBReader, const char* pPropertyName) {
    const float degrees = pCCBReader->readFloat();
    if (isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(degrees), pNode, pPropertyName);
    }
    return degrees;
}

// The unit after the number must be read even when it changes nothing. Only the resolution unit
// scales the value: 12 at a resolution scale of 2 becomes 24, and with any other unit it stays 12.
float CCNodeLoader::parsePropTypeFloatScale(CCNode*, CCNode*, CCBReader* pCCBReader) {
    float f = pCCBReader->readFloat();
    const int type = pCCBReader->readInt(false);
    if (type == kCCBScaleTypeMultiplyResolution) f *= CCBReader::getResolutionScale();
    return f;
}

// Passing true asks for a signed number, unlike the counts, units and target types read with
// false, so a negative tag can be stored.
int CCNodeLoader::parsePropTypeInteger(CCNode*, CCNode*, CCBReader* pCCBReader) { return pCCBReader->readInt(true); }

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode*, CCNode*, CCBReader* pCCBReader) {
    return pCCBReader->readInt(true);
}

// Fills both elements in file order; `out` must have room for two.
void CCNodeLoader::parsePropTypeFloatVar(CCNode*, CCNode*, CCBReader* pCCBReader, float out[2]) {
    out[0] = pCCBReader->readFloat();
    out[1] = pCCBReader->readFloat();
}

// A flag such as "visible" can be animated, so its starting state is recorded for the animation
// manager before the handler applies it.
bool CCNodeLoader::parsePropTypeCheck(CCNode* pNode, CCNode*, CCBReader* pCCBReader, const char* pPropertyName) {
    const bool check = pCCBReader->readBool();
    if (isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(check), pNode, pPropertyName);
    }
    return check;
}

CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* pNode, CCNode*, CCBReader* pCCBReader,
                                                      const char* pPropertyName) {
    // The sheet name comes before the frame name in the file, and both are read before any lookup.
    const std::string spriteSheet = pCCBReader->readCachedString();
    const std::string spriteFile = pCCBReader->readCachedString();
    CCSpriteFrame* frame = pCCBReader->spriteFrameFor(spriteSheet, spriteFile);
    // A missing frame is not recorded as a base value, but null is still returned to the caller.
    if (frame != nullptr && isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(frame, pNode, pPropertyName);
    }
    return frame;
}

// Loads the animation file into the shared cache and then picks one animation from it by name.
// Both strings are read before the first return, so giving up early leaves the reader at the next
// record.
CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode*, CCNode*, CCBReader* pCCBReader) {
    const std::string file = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
    std::string animation = pCCBReader->readCachedString();
    const std::string animationFile = CCBReader::lastPathComponent(file.c_str());
    animation = CCBReader::lastPathComponent(animation.c_str());
    // Without an animation name there is nothing to pick, so the file is not loaded at all.
    if (animation.empty()) return nullptr;
    if (!CCBReader::acceptResourceName(animationFile)) return nullptr;
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    // The file has to be added first, as the lookup by name goes to the shared cache. That cache
    // is keyed by animation name alone, so files that use the same name share one entry.
    cache->addAnimationsWithFile(animationFile.c_str());
    return cache->animationByName(animation.c_str());
}

CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode*, CCNode*, CCBReader* pCCBReader) {
    // The root path is put in front before the checks, so the name that is checked is the very one
    // that is loaded.
    const std::string spriteFile = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
    if (spriteFile.empty()) return nullptr;
    if (!CCBReader::acceptResourceName(spriteFile)) return nullptr;
    // The cache returns the texture it already holds for this path, if there is one, instead of
    // loading the image again.
    return CCTextureCache::sharedTextureCache()->addImage(spriteFile.c_str());
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* pNode, CCNode*, CCBReader* pCCBReader,
                                              const char* pPropertyName) {
    const unsigned char byte = pCCBReader->readByte();
    if (isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(byte), pNode, pPropertyName);
    }
    return byte;
}

// One byte per channel in the order red, green, blue. The base value has to be an object, hence
// the wrapper around the plain struct.
ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* pNode, CCNode*, CCBReader* pCCBReader,
                                            const char* pPropertyName) {
    ccColor3B color;
    color.r = pCCBReader->readByte();
    color.g = pCCBReader->readByte();
    color.b = pCCBReader->readByte();
    if (isAnimated(pCCBReader, pPropertyName)) {
        pCCBReader->getAnimationManager()->setBaseValue(ccColor3BWapper::create(color), pNode, pPropertyName);
    }
    return color;
}

// Reads eight floats: red, green, blue and alpha of the first colour, then the same four of the
// second.
void CCNodeLoader::parsePropTypeColor4FVar(CCNode*, CCNode*, CCBReader* pCCBReader, ccColor4F out[2]) {
    for (int i = 0; i < 2; ++i) {
        out[i].r = pCCBReader->readFloat();
        out[i].g = pCCBReader->readFloat();
        out[i].b = pCCBReader->readFloat();
        out[i].a = pCCBReader->readFloat();
    }
}

// Two flags in file order; `out` must hold both.
void CCNodeLoader::parsePropTypeFlip(CCNode*, CCNode*, CCBReader* pCCBReader, bool out[2]) {
    out[0] = pCCBReader->readBool();
    out[1] = pCCBReader->readBool();
}

// Source factor first, then destination. The numbers are taken over as GL enum values without a
// check here.
ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode*, CCNode*, CCBReader* pCCBReader) {
    ccBlendFunc blendFunc;
    blendFunc.src = static_cast<GLenum>(pCCBReader->readInt(false));
    blendFunc.dst = static_cast<GLenum>(pCCBReader->readInt(false));
    return blendFunc;
}

// Always writes *refused, so the pointer must not be null. The caller needs the flag because the
// returned string is empty for a refused name and may also be empty for an accepted one.
std::string CCNodeLoader::parsePropTypeFntFile(CCNode*, CCNode*, CCBReader* pCCBReader, bool* refused) {
    const std::string fntFile = pCCBReader->readCachedString();
    *refused = !CCBReader::acceptResourceName(fntFile);
    return *refused ? std::string() : fntFile;
}

// Free text, so no resource name check is made, unlike for font files.
std::string CCNodeLoader::parsePropTypeString(CCNode*, CCNode*, CCBReader* pCCBReader) {
    return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeText(CCNode*, CCNode*, CCBReader* pCCBReader) {
    return pCCBReader->readCachedString();
}

// For example "Arial" has neither a slash nor the ending and passes as it is, while
// "fonts/title.ttf" has to pass acceptResourceName.
std::string CCNodeLoader::parsePropTypeFontTTF(CCNode*, CCNode*, CCBReader* pCCBReader, bool* refused) {
    const std::string fontTTF = pCCBReader->readCachedString();
    // A font file (a path or a ".ttf" name) must be a safe name; a family name is just text.
    const bool isFile = fontTTF.find('/') != std::string::npos || CCBReader::endsWith(fontTTF.c_str(), ".ttf");
    *refused = isFile && !CCBReader::acceptResourceName(fontTTF);
    return *refused ? std::string() : fontTTF;
}

namespace {

// The target object of a callback's target type, or null.
CCObject* callbackTarget(CCBReader* reader, int targetType) {
    // The root is the one known to the animation manager at this moment. The owner is whatever the
    // reader was given and may be null, which callers must check along with an unknown target
    // type.
    if (targetType == kCCBTargetTypeDocumentRoot) return reader->getAnimationManager()->getRootNode();
    if (targetType == kCCBTargetTypeOwner) return reader->getOwner();
    return nullptr;
}

}  // namespace

// Reads a menu callback and resolves its selector at once, or queues it for later binding. The
// caller owns the block returned; null means no target, a queued callback, an empty name or a
// selector that nobody resolved.
BlockData* CCNodeLoader::parsePropTypeBlock(CCNode* pNode, CCNode*, CCBReader* pCCBReader) {
    const std::string selectorName = pCCBReader->readCachedString();
    // Both fields are read before the first return, as every way out has to leave the reader
    // behind this record.
    const int selectorTarget = pCCBReader->readInt(false);
    if (selectorTarget == kCCBTargetTypeNone) return nullptr;
    // In deferred mode nothing is resolved here: the reader collects node, name and event mask for
    // the document root or for the owner.
    if (pCCBReader->isDeferredBinding()) {
        if (selectorTarget == kCCBTargetTypeDocumentRoot) {
            pCCBReader->addDocumentCallbackNode(pNode);
            pCCBReader->addDocumentCallbackName(selectorName);
            // A menu record has no event mask of its own, yet an entry is added so that each
            // queued callback contributes to all three lists. Adding to only some of them would
            // pair later callbacks with the wrong entries.
            pCCBReader->addDocumentCallbackControlEvents(1);
        } else {
            pCCBReader->addOwnerCallbackNode(pNode);
            pCCBReader->addOwnerCallbackName(selectorName);
            pCCBReader->addOwnerCallbackControlEvents(1);
        }
        return nullptr;
    }
    CCObject* target = callbackTarget(pCCBReader, selectorTarget);
    if (target == nullptr || selectorName.empty()) return nullptr;
    SEL_MenuHandler selMenuHandler = nullptr;
    // The target gets the first say if it can resolve selectors itself.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target)) {
        selMenuHandler = resolver->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
    }
    // The reader's resolver is only a fallback for what the target left open. It is given the same
    // target, so the selector it returns will be called on that object.
    if (selMenuHandler == nullptr && pCCBReader->getCCBSelectorResolver() != nullptr) {
        selMenuHandler =
            pCCBReader->getCCBSelectorResolver()->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
    }
    if (selMenuHandler == nullptr) return nullptr;
    // Made only once a selector is known, so a block that exists has both a target and a selector.
    // The target is stored without a retain here.
    BlockData* blockData = new BlockData();
    blockData->mSELMenuHandler = selMenuHandler;
    blockData->mTarget = target;
    return blockData;
}

// Works like parsePropTypeBlock, but the record also has an event mask and the selector is of the
// control kind. A change to the order of resolving or to the queueing belongs in both functions.
BlockCCControlData* CCNodeLoader::parsePropTypeBlockCCControl(CCNode* pNode, CCNode*, CCBReader* pCCBReader) {
    const std::string selectorName = pCCBReader->readCachedString();
    const int selectorTarget = pCCBReader->readInt(false);
    // The mask is the last field and must be read before the test for no target; otherwise a
    // record without a target would leave it in the stream.
    const int controlEvents = pCCBReader->readInt(false);
    if (selectorTarget == kCCBTargetTypeNone) return nullptr;
    if (pCCBReader->isDeferredBinding()) {
        if (selectorTarget == kCCBTargetTypeDocumentRoot) {
            pCCBReader->addDocumentCallbackNode(pNode);
            pCCBReader->addDocumentCallbackName(selectorName);
            // Here the mask from the file is queued, since the control needs it when the callback
            // is bound later.
            pCCBReader->addDocumentCallbackControlEvents(controlEvents);
        } else {
            pCCBReader->addOwnerCallbackNode(pNode);
            pCCBReader->addOwnerCallbackName(selectorName);
            pCCBReader->addOwnerCallbackControlEvents(controlEvents);
        }
        return nullptr;
    }
    CCObject* target = callbackTarget(pCCBReader, selectorTarget);
    if (target == nullptr || selectorName.empty()) return nullptr;
    extension::SEL_CCControlHandler selCCControlHandler = nullptr;
    // Same order as for menu items: the target itself first, then the resolver set on the reader.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target)) {
        selCCControlHandler = resolver->onResolveCCBCCControlSelector(target, selectorName.c_str());
    }
    if (selCCControlHandler == nullptr && pCCBReader->getCCBSelectorResolver() != nullptr) {
        selCCControlHandler =
            pCCBReader->getCCBSelectorResolver()->onResolveCCBCCControlSelector(target, selectorName.c_str());
    }
    if (selCCControlHandler == nullptr) return nullptr;
    BlockCCControlData* blockData = new BlockCCControlData();
    blockData->mSELCCControlHandler = selCCControlHandler;
    blockData->mTarget = target;
    // Handed on as read; which events it selects is left to the control that the handler binds.
    blockData->mControlEvents = controlEvents;
    return blockData;
}

// Reads a whole other file in the middle of this record. The name is consumed from the current
// file first, and pParent is passed on for the nested read.
CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode*, CCNode* pParent, CCBReader* pCCBReader) {
    return pCCBReader->readSubFile(pCCBReader->readCachedString(), pParent);
}

void CCNodeLoader::parsePropTypeFloatXY(CCNode*, CCNode*, CCBReader* pCCBReader, float out[2]) {
    out[0] = pCCBReader->readFloat();
    out[1] = pCCBReader->readFloat();
}

// ---------------------------------------------------------------- base handlers

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode*, const char* pPropertyName, CCPoint pPosition,
                                            CCBReader* pCCBReader) {
    // The point is already absolute; units were dealt with in parsePropTypePosition.
    if (baseName(pCCBReader, pPropertyName) == kPositionName) {
        pNode->setPosition(pPosition);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode*, const char* pPropertyName, CCPoint pPoint,
                                         CCBReader* pCCBReader) {
    // Any other point name that a subclass did not take ends in the log.
    if (baseName(pCCBReader, pPropertyName) == kAnchorPointName) {
        pNode->setAnchorPoint(pPoint);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char* pPropertyName, CCPoint, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode*, const char* pPropertyName, CCSize pSize,
                                        CCBReader* pCCBReader) {
    // Subclasses whose size is set in another way must catch "contentSize" before passing names
    // on, or it is applied here.
    if (baseName(pCCBReader, pPropertyName) == kContentSizeName) {
        pNode->setContentSize(pSize);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode*, const char* pPropertyName, float* pFloat,
                                           CCBReader* pCCBReader) {
    // The array holds exactly two values, the x skew first.
    if (baseName(pCCBReader, pPropertyName) == kSkewName) {
        pNode->setSkewX(pFloat[0]);
        pNode->setSkewY(pFloat[1]);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode*, const char* pPropertyName, float* pScaleLock,
                                             CCBReader* pCCBReader) {
    // The factors already include the resolution scale, so they are set as they are and must not
    // be multiplied again.
    if (baseName(pCCBReader, pPropertyName) == kScaleName) {
        pNode->setScaleX(pScaleLock[0]);
        pNode->setScaleY(pScaleLock[1]);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

// The base class knows no float property, so every name that gets this far is kept as a custom
// value instead of being logged. A repeated name replaces the earlier value.
void CCNodeLoader::onHandlePropTypeFloat(CCNode*, CCNode*, const char* pPropertyName, float pFloat, CCBReader*) {
    customProperties()->setObject(CCBValue::create(pFloat), pPropertyName);
}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode*, const char* pPropertyName, float pDegrees,
                                           CCBReader* pCCBReader) {
    const BaseName name = baseName(pCCBReader, pPropertyName);
    // "rotation" sets the node's angle as a whole, while the X and Y names each set one axis;
    // whichever record comes later in the file is applied last.
    if (name == kRotationName) {
        pNode->setRotation(pDegrees);
    } else if (name == kRotationXName) {
        pNode->setRotationX(pDegrees);
    } else if (name == kRotationYName) {
        pNode->setRotationY(pDegrees);
    } else {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char* pPropertyName, float, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Integers other than the tag are kept for the game to read, so a misspelt name shows up among the
// custom properties and not in the log.
void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode*, const char* pPropertyName, int pInteger,
                                           CCBReader* pCCBReader) {
    if (baseName(pCCBReader, pPropertyName) == kTagName) {
        pNode->setTag(pInteger);
    } else {
        customProperties()->setObject(CCBValue::create(pInteger), pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char* pPropertyName, int, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char* pPropertyName, float*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Flags other than the two basic ones become custom values, as with integers.
void CCNodeLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode*, const char* pPropertyName, bool pCheck,
                                         CCBReader* pCCBReader) {
    const BaseName name = baseName(pCCBReader, pPropertyName);
    if (name == kVisibleName) {
        pNode->setVisible(pCheck);
    } else if (name == kIgnoreAnchorPointName) {
        pNode->ignoreAnchorPointForPosition(pCheck);
    } else {
        customProperties()->setObject(CCBValue::create(pCheck), pPropertyName);
    }
}

// A plain node shows no image, so frames are only logged here; loaders such as those for buttons
// and nine-slice sprites override this for their own names.
void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char* pPropertyName, CCSpriteFrame*,
                                               CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeAnimation(CCNode*, CCNode*, const char* pPropertyName, CCAnimation*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char* pPropertyName, CCTexture2D*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char* pPropertyName, unsigned char, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char* pPropertyName, ccColor3B, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char* pPropertyName, ccColor4F*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char* pPropertyName, bool*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char* pPropertyName, ccBlendFunc, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char* pPropertyName, const char*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Strings are kept as custom values. Text and font properties, which are types of their own, are
// logged instead.
void CCNodeLoader::onHandlePropTypeString(CCNode*, CCNode*, const char* pPropertyName, const char* pString,
                                          CCBReader*) {
    customProperties()->setObject(CCBValue::create(pString), pPropertyName);
}

void CCNodeLoader::onHandlePropTypeText(CCNode*, CCNode*, const char* pPropertyName, const char*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char* pPropertyName, const char*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Dropping the block needs no clean-up here, because parseProperties still owns it.
void CCNodeLoader::onHandlePropTypeBlock(CCNode*, CCNode*, const char* pPropertyName, BlockData*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Reached when a control callback is given to a node whose loader does not override this. The
// callback is then not bound.
void CCNodeLoader::onHandlePropTypeBlockCCControl(CCNode*, CCNode*, const char* pPropertyName, BlockCCControlData*,
                                                  CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// The nested file has been read by now; without an override its root node is not attached to
// anything here.
void CCNodeLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char* pPropertyName, CCNode*, CCBReader*) {
    unexpectedProperty(pPropertyName);
}

// Takes no property: neither the node nor the reader is touched, and the answer is false for any
// name.
bool CCNodeLoader::onHandlePropTypeOther(CCNode*, CCNode*, const char*, CCBReader*) { return false; }

}  // namespace engine
