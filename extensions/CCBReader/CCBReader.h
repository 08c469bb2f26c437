#pragma once
// Reads one scene file of the UI editor (".ccbi") into a tree of nodes through the per-class
// loaders of a CCNodeLoaderLibrary, binds named members and callbacks to an owner, and hands
// the file's timelines to its animation manager, which the root keeps as its user object.
//
// Every read runs in two passes.  The first validates the whole buffer (ccbi::validate:
// bounds, counts, string indexes, depth, types) and builds nothing; a file that fails gives
// null before any node exists or any owner method runs, since owners keep the raw pointers
// they are handed.  Only then does the building pass run, through the bounded cursor.
//
// A reader serves one read; its creator deletes it afterwards.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBFile.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCData.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/format/Cursor.h"

namespace ccbi {
struct NodeExtent;
}  // namespace ccbi

namespace engine {

class CCArray;
class CCDictionary;
class CCSpriteFrame;

// Position types written after a point, and scale types after a scale.
enum {
    kCCBPositionTypeRelativeBottomLeft = 0,
    kCCBPositionTypeRelativeTopLeft = 1,
    kCCBPositionTypeRelativeTopRight = 2,
    kCCBPositionTypeRelativeBottomRight = 3,
    kCCBPositionTypePercent = 4,
    kCCBPositionTypeMultiplyResolution = 5,
};
enum {
    kCCBSizeTypeAbsolute = 0,
    kCCBSizeTypePercent = 1,
    kCCBSizeTypeRelativeContainer = 2,
    kCCBSizeTypeHorizontalPercent = 3,
    kCCBSizeTypeVerticalPercent = 4,
    kCCBSizeTypeMultiplyResolution = 5,
};
enum { kCCBScaleTypeAbsolute = 0, kCCBScaleTypeMultiplyResolution = 1 };
// Targets of members, callbacks and keyframe callbacks.
enum { kCCBTargetTypeNone = 0, kCCBTargetTypeDocumentRoot = 1, kCCBTargetTypeOwner = 2 };
// Property types, as numbered in the file.
enum {
    kCCBPropTypePosition = 0,
    kCCBPropTypeSize,
    kCCBPropTypePoint,
    kCCBPropTypePointLock,
    kCCBPropTypeScaleLock,
    kCCBPropTypeDegrees,
    kCCBPropTypeInteger,
    kCCBPropTypeFloat,
    kCCBPropTypeFloatVar,
    kCCBPropTypeCheck,
    kCCBPropTypeSpriteFrame,
    kCCBPropTypeTexture,
    kCCBPropTypeByte,
    kCCBPropTypeColor3,
    kCCBPropTypeColor4FVar,
    kCCBPropTypeFlip,
    kCCBPropTypeBlendmode,
    kCCBPropTypeFntFile,
    kCCBPropTypeText,
    kCCBPropTypeFontTTF,
    kCCBPropTypeIntegerLabeled,
    kCCBPropTypeBlock,
    kCCBPropTypeAnimation,
    kCCBPropTypeCCBFile,
    kCCBPropTypeString,
    kCCBPropTypeBlockCCControl,
    kCCBPropTypeFloatScale,
    kCCBPropTypeFloatXY,
};

// The newest file version the reader takes.
constexpr int kCCBVersion = 5;

class CCBReader : public CCObject {
public:
    CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary,
              CCBMemberVariableAssigner* pCCBMemberVariableAssigner = nullptr,
              CCBSelectorResolver* pCCBSelectorResolver = nullptr,
              CCNodeLoaderListener* pCCNodeLoaderListener = nullptr);
    // A reader for a sub-file of `pCCBReader`'s file: it shares the parent's loaded sheets,
    // library, assigner, resolver, listener and root path, and the guards of the whole read.
    explicit CCBReader(CCBReader* pCCBReader);
    ~CCBReader() override;

    CCNode* readNodeGraphFromFile(const char* pCCBFileName);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize);
    CCNode* readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize);

    // Reads the file attached to this reader: header, strings, sequences and the root record,
    // registering the root's manager in `am`.  With `bCleanUp` every node of the tree loses
    // its user object.  Null when the file fails its first pass or gives no root.
    CCNode* readFile(bool bCleanUp, CCDictionary* am);

    // Stream primitives over the bounded cursor (inline: a file's every value goes through them).
    unsigned char readByte() { return mCursor.readByte(); }
    bool readBool() { return mCursor.readBool(); }
    int readInt(bool pSigned) { return pSigned ? mCursor.readSInt() : static_cast<int>(mCursor.readUInt()); }
    __attribute__((always_inline)) float readFloat() { return mCursor.readFloat(); }
    // The cached string an index names; it lives as long as the reader (empty after a failure).
    const std::string& readCachedString() {
        uint32_t index;
        return readCachedString(index);
    }

    // A property's type, name and platform byte: readInt(false), readCachedString() and
    // readByte() in one.  A file repeats a few heads (the same names with the same types) on
    // every node, so a head whose code lies in its first four bytes is decoded once and then
    // found by those bytes.
    __attribute__((always_inline)) void readPropertyHead(int& type, const std::string*& name,
                                                         unsigned char& platform) {
        const uint32_t key = mCursor.peekHeadKey();
        // Most heads take three bytes: the slot depends on those only, the value after them may vary.
        const HeadMemo& memo = mHeadMemos[((key & 0xFFFFFFu) * 0x9E3779B1u) >> (32 - kHeadMemoBits)];
        if (key != 0 && (key & memo.mask) == memo.key && memo.index < mStringCache.size()) {
            mCursor.skip(memo.length);
            type = memo.type;
            name = &mStringCache[memo.index];
            platform = memo.platform;
            mCurrentNameIndex = memo.index;
            return;
        }
        decodePropertyHead(key, type, name, platform);
    }
    // A byte the loaders may keep about the name of the property read last, shared by every
    // property of this file with that name (-1 until they set it); null when `name` is not
    // that property's name as readPropertyHead gave it.
    signed char* currentNameMemo(const char* name) {
        if (mCurrentNameIndex == kNoName || name != mStringCache[mCurrentNameIndex].c_str()) return nullptr;
        return &mNameMemos[mCurrentNameIndex];
    }

    CCBAnimationManager* getAnimationManager() { return mActionManager; }
    void setAnimationManager(CCBAnimationManager* pAnimationManager);
    CCDictionary* getAnimationManagers() { return mAnimationManagers; }
    void setAnimationManagers(CCDictionary* x);
    CCObject* getOwner() { return mOwner; }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() { return mCCBMemberVariableAssigner; }
    CCBSelectorResolver* getCCBSelectorResolver() { return mCCBSelectorResolver; }
    // The names animated on the node being read; null outside a node record.
    std::set<std::string>* getAnimatedProperties() { return mAnimatedProps; }
    std::set<std::string>& getLoadedSpriteSheets() { return *mLoadedSpriteSheets; }
    const std::string& getCCBRootPath() const { return mCCBRootPath; }
    bool isDeferredBinding() const { return mJSControlled; }
    int getVersion() const { return mVersion; }
    static float getResolutionScale();

    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(CCNode* node);
    void addOwnerCallbackControlEvents(int type);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* node);
    void addDocumentCallbackControlEvents(int eventType);
    void addOwnerOutletName(const std::string& name);
    void addOwnerOutletNode(CCNode* node);
    CCArray* getOwnerCallbackNames();
    // The three arrays are made on first use: most reads record nothing in them.
    CCArray* getOwnerCallbackNodes() { return made(mOwnerCallbackNodes); }
    CCArray* getOwnerCallbackControlEvents() { return made(mOwnerCallbackControlEvents); }
    CCArray* getOwnerOutletNames();
    CCArray* getOwnerOutletNodes() { return made(mOwnerOutletNodes); }
    CCArray* getNodesWithAnimationManagers() { return mNodesWithAnimationManagers; }
    CCArray* getAnimationManagersForNodes() { return mAnimationManagersForNodes; }

    // The text after the last "/" (all of it when there is none).
    static std::string lastPathComponent(const char* pString);
    // The text before the last "." of the last path component (all of it when there is none).
    static std::string deletePathExtension(const char* pString);
    static std::string toLowerCase(const char* pString);
    static bool endsWith(const char* pString, const char* pEnding);

    // The absolute point of (x, y) of a position type in a container.
    static CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize,
                                       const char* pPropName);
    // Sets the node's scale from (x, y) of a scale type.
    static void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName);

    // The sprite frame a file names (a sheet and a frame, or an image file with no sheet);
    // null when it does not load or a name is refused.
    CCSpriteFrame* spriteFrameFor(const std::string& sheet, const std::string& file);
    // Checks a resource name read from the file; a refused one is logged.
    static bool acceptResourceName(const std::string& name);
    // Reads the sub-file `name` for a placeholder under `pParent` (see CCNodeLoader);
    // null, logged, when it cannot be read or the read guards refuse it.
    CCNode* readSubFile(const std::string& name, CCNode* pParent);

    // How many nodes the sub-files one top-level read places may hold together.  Each file
    // is capped on its own, but a small file can place a large one many times; a placement
    // that would take the read past its budget is refused before any of its nodes exist.
    static constexpr size_t kDefaultNodeBudget = 100000;
    void setNodeBudget(size_t nodes);
    size_t getNodeBudget() const;

private:
    struct ReadGuard;
    // What the casts the reader makes on every node answer for one dynamic type.
    struct NodeKind {
        const std::type_info* type;
        bool placeholder;  // a CCBFile
        bool listener;     // a CCNodeLoaderListener
    };
    // A loader looked up by class name during this read.
    struct CachedLoader {
        bool known = false;
        CCNodeLoader* loader = nullptr;
    };

    // As readCachedString(), also giving the index read (outside the cache after a failure).
    const std::string& readCachedString(uint32_t& index) {
        const size_t at = mCursor.offset();
        index = mCursor.readUInt();
        if (mCursor.ok() && index < mStringCache.size()) return mStringCache[index];
        return badCachedString(at);
    }
    // The library's loader for the class name at `classIndex` of the string cache, looked up
    // once per name and read (again whenever the library changes).
    // Inline for a name and a type met before in this read; the rest out of line.
    CCNodeLoader* loaderFor(uint32_t classIndex, const std::string& className) {
        if (classIndex < mLoaders.size() && mLoaders[classIndex].known &&
            mLoadersGeneration == mCCNodeLoaderLibrary->getGeneration()) {
            return mLoaders[classIndex].loader;
        }
        return lookUpLoader(classIndex, className);
    }
    CCNodeLoader* lookUpLoader(uint32_t classIndex, const std::string& className);
    NodeKind kindOf(CCNode* node) {
        const std::type_info* type = &typeid(*node);
        for (int i = 0; i < mNodeKindCount; ++i) {
            if (mNodeKinds[i].type == type) return mNodeKinds[i];
        }
        return newKind(node, type);
    }
    NodeKind newKind(CCNode* node, const std::type_info* type);
    // The owner as a member assigner, or null; cast once per read.
    CCBMemberVariableAssigner* ownerAssigner();

    void init();
    static CCArray* made(CCArray*& array);
    bool attach(CCData* pData);
    bool firstPass();
    bool readHeader();
    bool readStringCache();
    bool readSequences();
    CCBKeyframe* readKeyframe(int type);
    bool readCallbackKeyframesForSeq(CCBSequence* seq);
    bool readSoundKeyframesForSeq(CCBSequence* seq);
    CCNode* readNodeGraph(CCNode* pParent);
    void skipTo(size_t offset);
    size_t absoluteOffset() const;
    const ccbi::NodeExtent* extentAt(size_t offset) const;
    void cleanUpNodeGraph(CCNode* pNode);
    void logOnce(const std::string& line);

    CCData* mData = nullptr;
    ccbi::Cursor mCursor{nullptr, 0};
    size_t mCursorBase = 0;
    std::vector<ccbi::NodeExtent> mExtents;
    // The extent the next record in stream order has, unless a record was skipped.
    size_t mNextExtent = 0;
    std::vector<CachedLoader> mLoaders;
    unsigned mLoadersGeneration = 0;
    static constexpr int kNodeKinds = 8;
    NodeKind mNodeKinds[kNodeKinds];
    int mNodeKindCount = 0;
    bool mOwnerAssignerKnown = false;
    CCBMemberVariableAssigner* mOwnerAssigner = nullptr;
    int mVersion = 0;
    std::vector<std::string> mStringCache;
    static constexpr uint32_t kNoName = 0xFFFFFFFFu;
    // readPropertyHead without a remembered head: decodes it and remembers it under `key` (the
    // next four bytes, 0 near the end) when its code lies in them.
    void decodePropertyHead(uint32_t key, int& type, const std::string*& name, unsigned char& platform);
    // A decoded property head by the bytes its code takes (the first three or four; an empty
    // entry matches no key but 0, which is never looked up).
    struct HeadMemo {
        uint32_t key = 0;
        uint32_t mask = 0xFFFFFFFFu;
        uint32_t index = 0;
        uint16_t type = 0;
        uint8_t platform = 0;
        uint8_t length = 0;
    };
    static constexpr int kHeadMemoBits = 8;
    std::array<HeadMemo, 1u << kHeadMemoBits> mHeadMemos{};
    uint32_t mCurrentNameIndex = kNoName;
    std::vector<signed char> mNameMemos;  // one per string-cache entry
    // The empty string for a failed read, after recording an index outside the cache.
    const std::string& badCachedString(size_t at);
    std::shared_ptr<std::set<std::string>> mLoadedSpriteSheets;

    CCObject* mOwner = nullptr;
    CCBAnimationManager* mActionManager = nullptr;
    CCDictionary* mAnimationManagers = nullptr;
    std::set<std::string>* mAnimatedProps = nullptr;

    CCNodeLoaderLibrary* mCCNodeLoaderLibrary = nullptr;
    CCNodeLoaderListener* mCCNodeLoaderListener = nullptr;
    CCBMemberVariableAssigner* mCCBMemberVariableAssigner = nullptr;
    CCBSelectorResolver* mCCBSelectorResolver = nullptr;

    std::vector<std::string> mOwnerOutletNames;
    CCArray* mOwnerOutletNodes = nullptr;
    CCArray* mNodesWithAnimationManagers = nullptr;
    CCArray* mAnimationManagersForNodes = nullptr;
    std::vector<std::string> mOwnerCallbackNames;
    CCArray* mOwnerCallbackNodes = nullptr;
    CCArray* mOwnerCallbackControlEvents = nullptr;

    std::string mCCBRootPath;
    bool mJSControlled = false;

    // Shared by a top-level read and all its sub-file readers.
    std::shared_ptr<ReadGuard> mGuard;
    // Full paths of the files being read, outermost first, this reader's file last.
    std::vector<std::string> mFileChain;
    // Node levels above this reader's root (the placeholder's parent level).
    int mDepthBase = 0;
    int mDepth = 0;
    // Files in the chain, this one included (a file read from memory counts too).
    int mChainLength = 1;
    // The sub-file name the current placeholder asked for, for its log line.
    std::string mPendingSubFile;
    // Set on the reader of a placed sub-file: its nodes count against the read's budget.
    bool mPlaced = false;
};

}  // namespace engine
