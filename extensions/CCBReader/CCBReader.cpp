/*
 * Turns a binary scene file into a tree of engine nodes, together with its timelines, member
 * bindings and nested scene files. firstPass checks the file and notes where node records start
 * and end; readFile then walks the same bytes in order: header, string cache, sequences, node
 * records. Loaders from the library create the nodes and read their properties through the reader,
 * so a value read too many or too few puts the rest out of step. A sub-file gets its own reader,
 * which shares the guard, the loaded sheets and the animation managers dictionary, and its root
 * replaces the placeholder node. Only the top-level read finally hangs the managers on their
 * nodes.
 */
#include "extensions/CCBReader/CCBReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/ResourceName.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/CCBReader/format/Cursor.h"
#include "extensions/CCBReader/format/Decoder.h"

namespace engine {

namespace {

// How far sub-files may nest, and how many one top-level read may open.
constexpr size_t kMaxSubFileChain = 16;
// Counted over the whole top-level read, across branches, whereas the chain limit above looks only
// at how deep one branch goes.
constexpr int kMaxSubFiles = 1024;

}  // namespace

// What a top-level read and all its sub-file readers share.
struct CCBReader::ReadGuard {
    // Sub-files whose bytes could be loaded; refused or missing ones do not count.
    int subFiles = 0;
    // Nodes of the sub-files placed so far, against the budget.
    size_t placedNodes = 0;
    // A setting rather than a counter: it keeps its value from one top-level read to the next,
    // while the counters and the log set start afresh.
    size_t nodeBudget = kDefaultNodeBudget;
    // Lines already written by logOnce, so a sub-file refused in many places is reported once per
    // read.
    std::set<std::string> logged;
    // Every file root registered during the read, held until the read ends, so that the
    // animation managers dictionary (keyed by node, not retained) never outlives a key.
    std::vector<RefPtr<CCNode>> roots;
};

// ---------------------------------------------------------------- construction

CCBReader::CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary, CCBMemberVariableAssigner* pCCBMemberVariableAssigner,
                     CCBSelectorResolver* pCCBSelectorResolver, CCNodeLoaderListener* pCCNodeLoaderListener)
    : mLoadedSpriteSheets(std::make_shared<std::set<std::string>>()),
      mCCNodeLoaderLibrary(pCCNodeLoaderLibrary),
      mCCNodeLoaderListener(pCCNodeLoaderListener),
      mCCBMemberVariableAssigner(pCCBMemberVariableAssigner),
      mCCBSelectorResolver(pCCBSelectorResolver),
      mGuard(std::make_shared<ReadGuard>()) {
    // The library is the one collaborator held by a reference. The listener, assigner and resolver
    // are plain pointers that the caller must keep alive while the reader uses them.
    CC_SAFE_RETAIN(mCCNodeLoaderLibrary);
    init();
}

// Makes the reader for a sub-file. The sheet set and the guard are shared through their pointers,
// so limits and loaded sheets count across the whole read; the file chain is copied, so that
// sibling sub-files do not see each other's paths. Owner, data and depth are not taken over here:
// readSubFile fills them in before reading.
CCBReader::CCBReader(CCBReader* pCCBReader)
    : mLoadedSpriteSheets(pCCBReader->mLoadedSpriteSheets),
      mCCNodeLoaderLibrary(pCCBReader->mCCNodeLoaderLibrary),
      mCCNodeLoaderListener(pCCBReader->mCCNodeLoaderListener),
      mCCBMemberVariableAssigner(pCCBReader->mCCBMemberVariableAssigner),
      mCCBSelectorResolver(pCCBReader->mCCBSelectorResolver),
      mCCBRootPath(pCCBReader->mCCBRootPath),
      mGuard(pCCBReader->mGuard),
      mFileChain(pCCBReader->mFileChain),
      mChainLength(pCCBReader->mChainLength + 1) {
    CC_SAFE_RETAIN(mCCNodeLoaderLibrary);
    init();
}

void CCBReader::init() {
    // The reference from new belongs to the reader and is given up in the destructor or in
    // setAnimationManager. Each reader starts with its own manager, so a sub-file has its own root
    // node, sequences and autoplay id.
    mActionManager = new CCBAnimationManager();
    mActionManager->setRootContainerSize(CCDirector::sharedDirector()->getWinSize());
}

// Gives back the references the reader holds. Members that were never filled are null, which
// CC_SAFE_RELEASE passes over.
CCBReader::~CCBReader() {
    CC_SAFE_RELEASE(mOwner);
    CC_SAFE_RELEASE(mData);
    CC_SAFE_RELEASE(mCCNodeLoaderLibrary);
    CC_SAFE_RELEASE(mOwnerOutletNodes);
    CC_SAFE_RELEASE(mOwnerCallbackNodes);
    CC_SAFE_RELEASE(mOwnerCallbackControlEvents);
    CC_SAFE_RELEASE(mNodesWithAnimationManagers);
    CC_SAFE_RELEASE(mAnimationManagersForNodes);
    CC_SAFE_RELEASE(mActionManager);
    CC_SAFE_RELEASE(mAnimationManagers);
}

// Creates the array on first use and stores it through the reference, so the caller's member owns
// it from then on and the destructor releases it.
CCArray* CCBReader::made(CCArray*& array) {
    if (array == nullptr) array = new CCArray();
    return array;
}

// Retains the new manager before releasing the old one, so that passing the manager already held
// does not destroy it in between.
void CCBReader::setAnimationManager(CCBAnimationManager* pAnimationManager) {
    CC_SAFE_RETAIN(pAnimationManager);
    CC_SAFE_RELEASE(mActionManager);
    mActionManager = pAnimationManager;
}

// Same order as in setAnimationManager. The dictionary belongs to the whole read: readFile sets it
// here so that readSubFile can hand the same one to the next reader.
void CCBReader::setAnimationManagers(CCDictionary* x) {
    CC_SAFE_RETAIN(x);
    CC_SAFE_RELEASE(mAnimationManagers);
    mAnimationManagers = x;
}

// ---------------------------------------------------------------- reading

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName) {
    // Without an owner, members and callbacks aimed at the owner have no target.
    return readNodeGraphFromFile(pCCBFileName, nullptr);
}

// Uses the window size as the container in which the root node is laid out.
CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner) {
    return readNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

// Loads the file and passes its bytes to readNodeGraphFromData. A null or empty name and a file
// that cannot be loaded give null without a log line; an oversized file gives null with one.
CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize) {
    if (pCCBFileName == nullptr || *pCCBFileName == 0) return nullptr;
    std::string name = pCCBFileName;
    // "Panel" becomes "Panel.ccbi" and "Panel.ccbi" stays as it is. The test is case-sensitive, so
    // "Panel.CCBI" would become "Panel.CCBI.ccbi".
    if (!endsWith(pCCBFileName, ".ccbi")) name += ".ccbi";
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(name.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    if (bytes == nullptr) return nullptr;
    // Tested before the CCData is made. The buffer from getFileData is owned here, so this early
    // return has to free it as well.
    if (size > ccbi::kMaxFileSize) {
        delete[] bytes;
        CCLog("CCBReader: malformed scene file (%s at byte %u)", ccbi::errorKindName(ccbi::ErrorKind::kTooLarge), 0u);
        return nullptr;
    }
    CCData* data = new CCData(bytes, size);
    delete[] bytes;
    // The chain begins with the resolved path of this file, so that a sub-file which leads back to
    // it is recognised in readSubFile.
    mFileChain.assign(1, path);
    CCNode* root = readNodeGraphFromData(data, pOwner, parentSize);
    // Drops the reference from new. The reader took its own in attach and keeps the data until the
    // next attach or its destruction.
    data->release();
    return root;
}

void CCBReader::setNodeBudget(size_t nodes) { mGuard->nodeBudget = nodes; }

size_t CCBReader::getNodeBudget() const { return mGuard->nodeBudget; }

// Entry point for a top-level read; readSubFile bypasses it, because resetting the shared counters
// halfway would undo the limits. The owner, the container size and the deferred state must be in
// place before readFile, since nodes are bound while they are being read.
CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize) {
    if (!attach(pData)) return nullptr;
    // The guards count (and log) per top-level read, also when one reader reads again.
    mGuard->subFiles = 0;
    // Sub-file nodes are counted against the budget per read, so a reader used twice gets the full
    // budget both times.
    mGuard->placedNodes = 0;
    mGuard->logged.clear();
    CC_SAFE_RETAIN(pOwner);
    CC_SAFE_RELEASE(mOwner);
    mOwner = pOwner;
    // The cached cast belongs to the previous owner and would otherwise be used for the new one.
    mOwnerAssignerKnown = false;
    mActionManager->setRootContainerSize(parentSize);
    mActionManager->setOwner(mOwner);

    CCDictionary* animationManagers = CCDictionary::create();
    // Passing true clears the user objects of the whole finished tree, which must happen before
    // the loop below stores the managers there.
    CCNode* pNodeGraph = readFile(true, animationManagers);
    // An autoplay id of -1 means that no sequence starts by itself. A script-controlled file is
    // not started here either. Both values come from the file, so they can be tested only after
    // readFile.
    if (pNodeGraph != nullptr && mActionManager->getAutoPlaySequenceId() != -1 && !mJSControlled) {
        mActionManager->runAnimationsForSequenceId(mActionManager->getAutoPlaySequenceId(), 0);
    }
    // Starts new arrays for each script-controlled read, so that nodes from an earlier read do not
    // linger in them. The loop below fills both in step: the manager at an index belongs to the
    // node at that index.
    if (mJSControlled) {
        CC_SAFE_RELEASE(mNodesWithAnimationManagers);
        CC_SAFE_RELEASE(mAnimationManagersForNodes);
        mNodesWithAnimationManagers = new CCArray();
        mAnimationManagersForNodes = new CCArray();
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animationManagers, element) {
        // The integer key is the node's address, stored by readFile. Turning it back into a
        // pointer relies on the guard's roots still holding the node.
        CCNode* node = reinterpret_cast<CCNode*>(element->getIntKey());
        CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(element->getObject());
        node->setUserObject(manager);
        if (mJSControlled) {
            mNodesWithAnimationManagers->addObject(node);
            mAnimationManagersForNodes->addObject(manager);
        }
    }
    // Must come after the loop above, which dereferences the dictionary's keys.
    mGuard->roots.clear();
    return pNodeGraph;
}

// Swaps in new data and empties the cursor, so that it no longer points into the bytes just
// released. Returns false for null data, which ends a top-level read before any state is reset.
bool CCBReader::attach(CCData* pData) {
    CC_SAFE_RETAIN(pData);
    CC_SAFE_RELEASE(mData);
    mData = pData;
    mCursor = ccbi::Cursor(nullptr, 0);
    mCursorBase = 0;
    return mData != nullptr;
}

// Checks the whole file before a single node is made and fills mExtents with the bounds of its
// node records. On failure the reason is logged, except for files that do not look like scene
// files at all.
bool CCBReader::firstPass() {
    // The capacity is a guess that saves regrowing, not a limit: 6400 bytes reserve 201 entries,
    // and from 131040 bytes on the reserve stays at 4096.
    const uint8_t* bytes = mData->getBytes();
    const size_t size = mData->getSize();
    ccbi::Error error;
    // A node record takes at least six bytes; most take far more.
    mExtents.reserve(std::min<size_t>(size / 32 + 1, 4096));
    if (ccbi::validate(bytes, size, mExtents, error)) return true;

    // A file too short for its header, or with another magic, is refused silently.
    if (size < 4 || std::memcmp(bytes, "ibcc", 4) != 0) return false;
    // The error does not carry the version, so the header is read again from the start for the
    // message below.
    ccbi::Cursor header(bytes, size);
    for (int i = 0; i < 4; ++i) header.readByte();
    const uint32_t version = header.readUInt();
    header.readBool();
    if (!header.ok() && header.error().kind == ccbi::ErrorKind::kTruncated) return false;

    switch (error.kind) {
        case ccbi::ErrorKind::kVersion:
            CCLog("WARNING! Incompatible ccbi file version (file: %u reader: %d)", version, kCCBVersion);
            break;
        case ccbi::ErrorKind::kPropertyType: {
            // Reads the offending type number again at the place where the check stopped, just to
            // print it.
            ccbi::Cursor type(bytes + error.offset, size - error.offset);
            CCLog("Unexpected property type: '%d'!\n", static_cast<int>(type.readUInt()));
            break;
        }
        default:
            CCLog("CCBReader: malformed scene file (%s at byte %u)", ccbi::errorKindName(error.kind),
                  static_cast<unsigned>(error.offset));
            break;
    }
    return false;
}

// Reads one file, top-level or nested, into a node tree and enters its root in the shared
// dictionary am. Checks come first, so a refused file creates no nodes. bCleanUp is true for the
// top-level file alone; sub-file nodes hang in that tree and are cleaned along with it.
CCNode* CCBReader::readFile(bool bCleanUp, CCDictionary* am) {
    if (mData == nullptr || !firstPass()) return nullptr;
    int deepest = 0;
    // Depth is judged across files: mDepthBase holds the levels above this file's root. With a
    // base of 4, a file whose deepest record is at 3 reaches level 7.
    for (const ccbi::NodeExtent& extent : mExtents) deepest = std::max(deepest, extent.depth);
    if (mDepthBase + deepest > ccbi::kMaxNodeDepth) {
        logOnce("CCBReader: sub-file " + (mFileChain.empty() ? std::string() : mFileChain.back()) +
                " refused (nested too deep)");
        return nullptr;
    }
    // Set by readSubFile, so the nodes of the top-level file itself are not charged to the budget.
    if (mPlaced) {
        const size_t nodes = mExtents.size();
        // Compares with what is left of the budget. With a budget of 100 and 90 placed, a file of
        // 10 nodes passes and one of 11 is refused. The min keeps the unsigned subtraction from
        // wrapping if the budget is below the count already placed.
        if (nodes > mGuard->nodeBudget - std::min(mGuard->placedNodes, mGuard->nodeBudget)) {
            logOnce("CCBReader: sub-file " + mFileChain.back() + " refused (its " + std::to_string(nodes) +
                    " nodes would take the read past its budget of " + std::to_string(mGuard->nodeBudget) +
                    " placed nodes; " + std::to_string(mGuard->placedNodes) + " placed so far)");
            // This reader lives until the pool drains: let its file and extents go now.
            std::vector<ccbi::NodeExtent>().swap(mExtents);
            CC_SAFE_RELEASE_NULL(mData);
            return nullptr;
        }
        // Charged before the nodes are built, so sub-files nested in this one already see the
        // reduced remainder.
        mGuard->placedNodes += nodes;
    }
    // Starts over at the first byte; firstPass used only the raw bytes. The depth starts at the
    // base, so the root record ends up one level above it.
    mCursor = ccbi::Cursor(mData->getBytes(), mData->getSize());
    mCursorBase = 0;
    mNextExtent = 0;
    mDepth = mDepthBase;
    // The order is that of the file, and the string cache must be filled before the sequences,
    // which refer to their names by index.
    if (!readHeader() || !readStringCache() || !readSequences()) return nullptr;

    // Must precede readNodeGraph: a sub-file met during the walk passes this dictionary on to its
    // own reader.
    setAnimationManagers(am);
    CCNode* pNodeGraph = readNodeGraph(nullptr);
    if (pNodeGraph != nullptr) {
        // Retained before its address becomes a key, because the dictionary does not keep the node
        // alive.
        mGuard->roots.emplace_back(pNodeGraph);
        am->setObject(mActionManager, reinterpret_cast<intptr_t>(pNodeGraph));
        if (bCleanUp) cleanUpNodeGraph(pNodeGraph);
    }
    return pNodeGraph;
}

// Clears the user object of the node and of its descendants. The top-level read stores the
// animation managers in that slot afterwards, so running this later would wipe them out.
void CCBReader::cleanUpNodeGraph(CCNode* pNode) {
    pNode->setUserObject(nullptr);
    CCArray* children = pNode->getChildren();
    if (children == nullptr) return;
    // Walked in place: the children present at the start, as long as they are still there.
    const unsigned int count = children->data->num;
    // The second test matters if clearing a user object removes nodes from the array: the index
    // then stays within the current length.
    for (unsigned int i = 0; i < count && i < children->data->num; ++i) {
        CCNode* child = static_cast<CCNode*>(children->data->arr[i]);
        if (child == nullptr) break;
        cleanUpNodeGraph(child);
    }
}

// Skips the four magic bytes and keeps two values that steer the rest of the read: the version
// decides whether sequences carry callback and sound channels, and the script flag decides whether
// records hold an extra name and how members are bound.
bool CCBReader::readHeader() {
    for (int i = 0; i < 4; ++i) readByte();
    mVersion = static_cast<int>(mCursor.readUInt());
    mJSControlled = readBool();
    mActionManager->setDeferredBinding(mJSControlled);
    return mCursor.ok();
}

// Reads the type, name index and platform byte that open a property, and remembers the result so
// that an equal head can be recognised from its leading bytes. The name is returned as a pointer
// into mStringCache and so holds only until the cache is refilled.
__attribute__((noinline)) void CCBReader::decodePropertyHead(uint32_t key, int& type, const std::string*& name,
                                                             unsigned char& platform) {
    uint32_t t, index;
    uint8_t p;
    const size_t length = mCursor.peekUIntUIntByte(t, index, p);
    if (length != 0 && index < mStringCache.size()) {
        mCursor.skip(length);
        type = static_cast<int>(t);
        name = &mStringCache[index];
        platform = p;
        // A key of 0 means the caller has no bytes to remember. Only heads that fit into the key's
        // four bytes are stored.
        if (key != 0 && length <= sizeof key) {
            // A three-byte head must ignore the key's fourth byte, which is already part of the
            // value: key 0x44332211 is stored as 0x332211. The slot is hashed from the low 24 bits
            // in both cases, so a lookup finds the slot before it knows the head's length.
            const uint32_t mask = length == 3 ? 0xFFFFFFu : 0xFFFFFFFFu;
            mHeadMemos[((key & 0xFFFFFFu) * 0x9E3779B1u) >> (32 - kHeadMemoBits)] =
                HeadMemo{key & mask, mask, index, static_cast<uint16_t>(t), p, static_cast<uint8_t>(length)};
        }
    } else {
        // The head could not be peeked as a whole or names no cached string. Reading it field by
        // field leaves the outcome to the ordinary stream functions.
        type = readInt(false);
        name = &readCachedString(index);
        platform = readByte();
    }
    // An index outside the cache is replaced by kNoName, so that later code does not use it as a
    // position.
    mCurrentNameIndex = index < mStringCache.size() ? index : kNoName;
}

// Loads the strings that the rest of the file refers to by index, and resets what was remembered
// per index, since the same number means another string in another file.
bool CCBReader::readStringCache() {
    const uint32_t count = mCursor.readUInt();
    mStringCache.clear();
    // The first pass checked the count against the file's size.
    mStringCache.reserve(count);
    for (uint32_t i = 0; i < count && mCursor.ok(); ++i) mStringCache.emplace_back(mCursor.readUTF8());
    mNameMemos.assign(mStringCache.size(), -1);
    mLoaders.clear();  // indexes of another file's cache name other classes
    mCurrentNameIndex = kNoName;
    return mCursor.ok();
}

// Reads the timelines' general data into the animation manager. The keyframes of single nodes
// follow later, in the node records.
bool CCBReader::readSequences() {
    const uint32_t count = mCursor.readUInt();
    // Asked for only when there is a sequence to add: the manager makes it on first use.
    CCArray* sequences = count != 0 ? mActionManager->getSequences() : nullptr;
    for (uint32_t i = 0; i < count && mCursor.ok(); ++i) {
        CCBSequence* seq = new CCBSequence();
        seq->autorelease();
        seq->setDuration(readFloat());
        seq->setName(readCachedString().c_str());
        seq->setSequenceId(readInt(false));
        // Read as signed, unlike the sequence id, so the file can hold a negative number here.
        seq->setChainedSequenceId(readInt(true));
        // Version 5 files carry both channels after each sequence; in a version 4 file the next
        // sequence follows at once, and reading channels there would consume its bytes.
        if (mVersion > 4) {
            readCallbackKeyframesForSeq(seq);
            readSoundKeyframesForSeq(seq);
        }
        sequences->addObject(seq);
    }
    // Stored after the sequences and present even when there are none. It is signed because -1
    // stands for no autoplay.
    mActionManager->setAutoPlaySequenceId(readInt(true));
    return mCursor.ok();
}

// Reads the callbacks fired along one sequence. A count of 0 leaves the sequence without a
// channel, and the return value reports only whether the stream is still intact.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq) {
    const uint32_t count = mCursor.readUInt();
    if (count == 0) return mCursor.ok();
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    for (uint32_t i = 0; i < count && mCursor.ok(); ++i) {
        const float time = readFloat();
        const std::string callbackName = readCachedString();
        const int callbackType = readInt(false);
        // A keyframe carries one value, so name and type travel as an array of two strings, in
        // that order.
        CCArray* value = CCArray::create();
        value->addObject(CCString::create(callbackName));
        value->addObject(CCString::createWithFormat("%d", callbackType));
        CCBKeyframe* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(value);
        if (mJSControlled) {
            // Script-controlled files also list their callbacks with the manager, as type and name
            // in one string: type 1 with the name "onDone" gives "1:onDone".
            mActionManager->getKeyframeCallbacks()->addObject(
                CCString::createWithFormat("%d:%s", callbackType, callbackName.c_str()));
        }
        channel->getKeyframes()->addObject(keyframe);
    }
    seq->setCallbackChannel(channel);
    return mCursor.ok();
}

// Works like the callback channel, but a keyframe's value holds four strings: file, pitch, pan,
// gain. The numbers go through "%f", so 0.5 is stored as "0.500000".
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq) {
    const uint32_t count = mCursor.readUInt();
    if (count == 0) return mCursor.ok();
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    channel->autorelease();
    for (uint32_t i = 0; i < count && mCursor.ok(); ++i) {
        const float time = readFloat();
        const std::string soundFile = readCachedString();
        const float pitch = readFloat();
        const float pan = readFloat();
        const float gain = readFloat();
        CCArray* value = CCArray::create();
        value->addObject(CCString::create(soundFile));
        value->addObject(CCString::createWithFormat("%f", pitch));
        value->addObject(CCString::createWithFormat("%f", pan));
        value->addObject(CCString::createWithFormat("%f", gain));
        CCBKeyframe* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(value);
        channel->getKeyframes()->addObject(keyframe);
    }
    seq->setSoundChannel(channel);
    return mCursor.ok();
}

// Reads one keyframe of a property of the given type. Time and easing come first, then a value
// whose size depends on the type; a type without a case reads no value and leaves it null.
CCBKeyframe* CCBReader::readKeyframe(int type) {
    CCBKeyframe* keyframe = new CCBKeyframe();
    keyframe->autorelease();
    keyframe->setTime(readFloat());
    const int easingType = readInt(false);
    float easingOpt = 0;
    // Only easing types 2 to 7 are followed by a parameter in the file. Reading one for the others
    // would take the first bytes of the value.
    if (easingType >= 2 && easingType <= 7) easingOpt = readFloat();
    keyframe->setEasingType(easingType);
    keyframe->setEasingOpt(easingOpt);

    CCObject* value = nullptr;
    switch (type) {
        case kCCBPropTypeCheck:
            value = CCBValue::create(readBool());
            break;
        case kCCBPropTypeByte:
            value = CCBValue::create(static_cast<unsigned char>(readByte()));
            break;
        case kCCBPropTypeColor3: {
            ccColor3B c;
            c.r = readByte();
            c.g = readByte();
            c.b = readByte();
            value = ccColor3BWapper::create(c);
            break;
        }
        case kCCBPropTypeDegrees:
            value = CCBValue::create(readFloat());
            break;
        case kCCBPropTypeScaleLock:
        case kCCBPropTypePosition:
        case kCCBPropTypeFloatXY: {
            // Read into separate variables because C++ does not fix the order in which function
            // arguments are evaluated; two reads inside the call could swap x and y.
            const float a = readFloat();
            const float b = readFloat();
            value = CCArray::create(CCBValue::create(a), CCBValue::create(b), nullptr);
            break;
        }
        case kCCBPropTypeSpriteFrame: {
            const std::string sheet = readCachedString();
            const std::string file = readCachedString();
            // May be null if the frame cannot be found. The names are consumed either way, so the
            // stream stays in step.
            value = spriteFrameFor(sheet, file);
            break;
        }
        default:
            break;
    }
    keyframe->setValue(value);
    return keyframe;
}

namespace {

// Keeps the reader's current node level while one record is read.
class DepthScope {
public:
    // Holds a reference to the counter itself, so the destructor restores it on every early return
    // of readNodeGraph.
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// Reads one node record and, by recursion, its children. Returns null if the record yields no
// node; unless the stream itself failed, the cursor then stands behind the whole record, so the
// parent can go on with the next sibling. The sequence is fixed: create, timelines, properties,
// sub-file exchange, members, custom properties, children, listener.
CCNode* CCBReader::readNodeGraph(CCNode* pParent) {
    DepthScope depth(mDepth);
    // Taken before anything is read, because records are looked up by the offset of their first
    // byte.
    const size_t start = absoluteOffset();
    // Records come in stream order, so the next extent is the one unless a record was skipped.
    const ccbi::NodeExtent* extent = mNextExtent < mExtents.size() && mExtents[mNextExtent].start == start
                                         ? &mExtents[mNextExtent]
                                         : extentAt(start);
    if (extent == nullptr) {
        // Cannot happen after the first pass; stop rather than read out of step.
        mCursor.fail(ccbi::ErrorKind::kTruncated, mCursor.offset());
        return nullptr;
    }
    // Skipping a record leaves the entries of its children behind in mExtents. If record 2 with
    // children 3 and 4 is skipped, this index says 3 while the stream is at record 5; the starts
    // differ, extentAt finds 5, and the index continues at 6.
    mNextExtent = static_cast<size_t>(extent - mExtents.data()) + 1;
    const size_t end = extent->end;

    uint32_t classIndex;
    const std::string& className = readCachedString(classIndex);
    // Names are used in place: cached strings live as long as the reader.
    static const std::string kEmptyName;
    // Both names here are present only under their condition. Reading one unconditionally would
    // take the following value for a string index.
    const std::string& jsControlledName = mJSControlled ? readCachedString() : kEmptyName;
    const int memberVarAssignmentType = readInt(false);
    const std::string& memberVarAssignmentName =
        memberVarAssignmentType != kCCBTargetTypeNone ? readCachedString() : kEmptyName;

    // An unknown class costs its whole subtree but not the file: the log names the class and the
    // read resumes at the end of the record.
    CCNodeLoader* ccNodeLoader = loaderFor(classIndex, className);
    if (ccNodeLoader == nullptr) {
        CCLog("no corresponding node loader for %s", className.c_str());
        skipTo(end);
        return nullptr;
    }

    CCNode* node = ccNodeLoader->loadNode(pParent, this);
    if (node == nullptr) {
        skipTo(end);
        return nullptr;
    }
    // The first node created becomes this file's root. It has to be known before the members are
    // bound, as it is the target of document-root bindings, including the root's own.
    if (mActionManager->getRootNode() == nullptr) mActionManager->setRootNode(node);
    if (mJSControlled && node == mActionManager->getRootNode()) mActionManager->setControllerName(jsControlledName);

    // The node's timelines.
    std::set<std::string> animatedProps;
    // Points at a local set while the timelines and properties of this node are read. It is
    // cleared right after parseProperties, before the children are read, so it neither outlives
    // the set nor gets mixed up with a child's.
    mAnimatedProps = &animatedProps;
    const uint32_t numSequence = mCursor.readUInt();
    CCDictionary* seqs = numSequence > 0 ? CCDictionary::create() : nullptr;
    for (uint32_t i = 0; i < numSequence && mCursor.ok(); ++i) {
        const int seqId = readInt(false);
        CCDictionary* seqNodeProps = CCDictionary::create();
        const uint32_t numProps = mCursor.readUInt();
        for (uint32_t j = 0; j < numProps && mCursor.ok(); ++j) {
            CCBSequenceProperty* seqProp = new CCBSequenceProperty();
            seqProp->autorelease();
            const std::string name = readCachedString();
            seqProp->setName(name.c_str());
            seqProp->setType(readInt(false));
            animatedProps.insert(name);
            const uint32_t numKeyframes = mCursor.readUInt();
            for (uint32_t k = 0; k < numKeyframes && mCursor.ok(); ++k) {
                // The property's type, read just above, decides how many bytes each keyframe
                // takes.
                seqProp->getKeyframes()->addObject(readKeyframe(seqProp->getType()));
            }
            seqNodeProps->setObject(seqProp, name);
        }
        seqs->setObject(seqNodeProps, static_cast<intptr_t>(seqId));
    }
    // A node without timelines is not registered with the manager.
    if (seqs != nullptr && seqs->count() > 0) mActionManager->addNode(node, seqs);

    // Emptied per node so that the message below cannot name the sub-file of an earlier one.
    // readSubFile fills it in.
    mPendingSubFile.clear();
    ccNodeLoader->parseProperties(node, pParent, this);
    mAnimatedProps = nullptr;

    // A sub-file placeholder gives way to the sub-file's root.
    bool isCCBFileNode = false;
    // Taken while node is still the node the loader made; further down it may have been exchanged
    // for the sub-file's root.
    const NodeKind kind = kindOf(node);
    const bool isListener = kind.listener;
    if (CCBFile* ccbFileNode = kind.placeholder ? dynamic_cast<CCBFile*>(node) : nullptr) {
        CCNode* embeddedNode = ccbFileNode->getCCBFileNode();
        if (embeddedNode == nullptr) {
            CCLog("CCBReader: sub-file %s gave no node", mPendingSubFile.c_str());
            // The placeholder is about to be dropped, so the manager must forget its timelines
            // and, if it was the root, the root pointer too.
            mActionManager->removeNode(node);
            if (mActionManager->getRootNode() == node) mActionManager->setRootNode(nullptr);
            skipTo(end);
            return nullptr;
        }
        // The placeholder gives up its reference a few lines below. This one keeps the root alive
        // until the parent or the caller takes it over.
        embeddedNode->retain();
        embeddedNode->autorelease();
        // The place, rotation, scale and tag set on the placeholder override those of the
        // sub-file's root. Visibility is not copied: the root is shown whatever the placeholder
        // had.
        embeddedNode->setPosition(node->getPosition());
        embeddedNode->setRotation(node->getRotation());
        embeddedNode->setScaleX(node->getScaleX());
        embeddedNode->setScaleY(node->getScaleY());
        embeddedNode->setTag(node->getTag());
        embeddedNode->setVisible(true);
        // The placeholder's timelines were registered under its own address and must follow the
        // node that stays in the tree.
        mActionManager->moveAnimationsFromNode(node, embeddedNode);
        // The root must stay a node of the tree: the placeholder goes with the pool.
        if (mActionManager->getRootNode() == node) mActionManager->setRootNode(embeddedNode);
        ccbFileNode->setCCBFileNode(nullptr);
        node = embeddedNode;
        isCCBFileNode = true;
    }

    // Members.
    if (memberVarAssignmentType != kCCBTargetTypeNone) {
        // Members are bound before the children are read, so the assigner receives a node that
        // does not have its file children yet. For a sub-file it receives the embedded root, not
        // the placeholder.
        if (!mJSControlled) {
            CCObject* target = nullptr;
            if (memberVarAssignmentType == kCCBTargetTypeDocumentRoot) {
                target = mActionManager->getRootNode();
            } else if (memberVarAssignmentType == kCCBTargetTypeOwner) {
                target = mOwner;
            }
            if (target != nullptr) {
                bool assigned = false;
                // The cast of the owner is remembered across nodes; another target is cast anew.
                auto* assigner =
                    target == mOwner ? ownerAssigner() : dynamic_cast<CCBMemberVariableAssigner*>(target);
                if (assigner != nullptr) {
                    assigned = assigner->onAssignCCBMemberVariable(target, memberVarAssignmentName.c_str(), node);
                }
                // The reader's own assigner is asked only if the target is no assigner or declined
                // the name. An assignment type other than document root and owner leaves the
                // target null and is skipped altogether.
                if (!assigned && mCCBMemberVariableAssigner != nullptr) {
                    mCCBMemberVariableAssigner->onAssignCCBMemberVariable(target, memberVarAssignmentName.c_str(),
                                                                          node);
                }
            }
        } else if (memberVarAssignmentType == kCCBTargetTypeDocumentRoot) {
            // Under script control nothing is assigned now. Name and node are recorded in pairs,
            // with equal positions in both lists, for binding later.
            mActionManager->addDocumentOutletName(memberVarAssignmentName);
            mActionManager->addDocumentOutletNode(node);
        } else {
            addOwnerOutletName(memberVarAssignmentName);
            addOwnerOutletNode(node);
        }
    }

    // Custom properties reach only a node that is an assigner.
    CCDictionary* customProperties = ccNodeLoader->getCustomProperties();
    if (customProperties != nullptr && customProperties->count() > 0 && !mJSControlled) {
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node)) {
            CCDictElement* element = nullptr;
            CCDICT_FOREACH(customProperties, element) {
                // Null if the entry is not a CCBValue, and passed on as such, so an assigner has
                // to expect a null value.
                CCBValue* value = dynamic_cast<CCBValue*>(element->getObject());
                bool assigned = assigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
                if (!assigned && mCCBMemberVariableAssigner != nullptr) {
                    mCCBMemberVariableAssigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
                }
            }
        }
    }

    // Children, in file order.
    const uint32_t numChildren = mCursor.readUInt();
    bool roomMade = numChildren < 2;
    for (uint32_t i = 0; i < numChildren && mCursor.ok(); ++i) {
        CCNode* child = readNodeGraph(node);
        // A child that gave no node has already been skipped to its end, so its siblings are
        // unaffected.
        if (child == nullptr) continue;
        node->addChild(child);
        if (!roomMade) {
            // The first child made the array: room for the rest in one step instead of a
            // doubling every few children (the first pass counted the records, so every one
            // of them is there).
            roomMade = true;
            CCArray* children = node->getChildren();
            if (children != nullptr && children->count() == 1) {
                // With 10 children and the first one added at i = 0, room for 9 more is made; had
                // the first two been skipped, i would be 2 and the room 7. The count test above
                // leaves out nodes that already had children before this loop.
                ccArrayEnsureExtraCapacity(children->data, numChildren - 1 - i);
            }
        }
    }

    // The root of a sub-file was already reported by the sub-file's reader and must not be
    // reported twice. The call comes after the children are attached, so children are reported
    // before their parent. A node that is itself a listener is told instead of the reader's
    // listener.
    if (!isCCBFileNode) {
        if (auto* listener = isListener ? dynamic_cast<CCNodeLoaderListener*>(node) : nullptr) {
            listener->onNodeLoaded(node, ccNodeLoader);
        } else if (mCCNodeLoaderListener != nullptr) {
            mCCNodeLoaderListener->onNodeLoaded(node, ccNodeLoader);
        }
    }
    return node;
}

// After a skip the cursor counts from the place it was restarted at: base 200 and cursor offset 30
// give 230. Offsets in mExtents count from the start of the file, so compare them with this value
// and not with the cursor's.
size_t CCBReader::absoluteOffset() const { return mCursorBase + mCursor.offset(); }

void CCBReader::skipTo(size_t offset) {
    const size_t size = mData->getSize();
    // Without the cap, size - offset would wrap around to a huge length.
    if (offset > size) offset = size;
    mCursor = ccbi::Cursor(mData->getBytes() + offset, size - offset);
    mCursorBase = offset;
}

// Finds the record that starts exactly at the offset, or returns null. The binary search needs
// mExtents sorted by start, which stream order provides.
const ccbi::NodeExtent* CCBReader::extentAt(size_t offset) const {
    auto it = std::lower_bound(mExtents.begin(), mExtents.end(), offset,
                               [](const ccbi::NodeExtent& e, size_t at) { return e.start < at; });
    if (it == mExtents.end() || it->start != offset) return nullptr;
    return &*it;
}

// Asks the library once per class and file, then answers by string index. The table is rebuilt
// when the library's generation changes, since a remembered loader may have been replaced. An
// index outside the cache goes straight to the library.
CCNodeLoader* CCBReader::lookUpLoader(uint32_t classIndex, const std::string& className) {
    if (classIndex >= mStringCache.size()) return mCCNodeLoaderLibrary->getCCNodeLoader(className.c_str());
    const unsigned generation = mCCNodeLoaderLibrary->getGeneration();
    if (mLoaders.size() != mStringCache.size() || mLoadersGeneration != generation) {
        mLoaders.assign(mStringCache.size(), CachedLoader());
        mLoadersGeneration = generation;
    }
    CachedLoader& cached = mLoaders[classIndex];
    // The flag is separate from the pointer so that a class without a loader is remembered as well
    // and not looked up again for each of its nodes.
    if (!cached.known) {
        cached.loader = mCCNodeLoaderLibrary->getCCNodeLoader(className.c_str());
        cached.known = true;
    }
    return cached.loader;
}

// Whether a cast succeeds depends only on the node's dynamic type, and a file holds few of
// them: each type is cast once per read.
CCBReader::NodeKind CCBReader::newKind(CCNode* node, const std::type_info* type) {
    // Records the results of both casts for a node type that is not in the table yet.
    NodeKind kind{type, dynamic_cast<CCBFile*>(node) != nullptr, dynamic_cast<CCNodeLoaderListener*>(node) != nullptr};
    if (mNodeKindCount < kNodeKinds) {
        mNodeKinds[mNodeKindCount] = kind;
        return mNodeKinds[mNodeKindCount++];
    }
    // More types than the table holds: the last slot answers for this node only.
    mNodeKinds[kNodeKinds - 1] = kind;
    return mNodeKinds[kNodeKinds - 1];
}

// Casts the owner once and remembers the result, null included. Code that changes mOwner must
// clear mOwnerAssignerKnown, as both the top-level read and readSubFile do.
CCBMemberVariableAssigner* CCBReader::ownerAssigner() {
    if (!mOwnerAssignerKnown) {
        mOwnerAssigner = dynamic_cast<CCBMemberVariableAssigner*>(mOwner);
        mOwnerAssignerKnown = true;
    }
    return mOwnerAssigner;
}

void CCBReader::logOnce(const std::string& line) {
    if (mGuard->logged.insert(line).second) CCLog("%s", line.c_str());
}

// ---------------------------------------------------------------- sub-files

CCNode* CCBReader::readSubFile(const std::string& name, CCNode* pParent) {
    // Loads a sub-file with a reader of its own and returns its root, or null if it is refused or
    // cannot be read. The checks run from cheap to costly: name, inclusion cycle, nesting, file
    // count, then the file access itself. The name is kept for readNodeGraph's message.
    mPendingSubFile = name;
    // The extension is exchanged for the binary one: a root path of "res/" and the name
    // "ui/Panel.ccb" give "res/ui/Panel.ccbi".
    const std::string file = deletePathExtension((mCCBRootPath + name).c_str()) + ".ccbi";
    // Tested on the bare name, because file has at least its extension by now. The call serves
    // only to log a refusal; the result is null either way.
    if (name.empty()) {
        acceptResourceName(name);
        return nullptr;
    }
    if (!acceptResourceName(file)) return nullptr;

    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(file.c_str());
    // Compares resolved paths, so two spellings that lead to the same path count as one file. The
    // chain lists only the files this one is nested in; placing the same sub-file twice side by
    // side is allowed.
    if (std::find(mFileChain.begin(), mFileChain.end(), path) != mFileChain.end()) {
        logOnce("CCBReader: sub-file " + file + " refused (it includes itself)");
        return nullptr;
    }
    // The new reader will have a chain one longer than this one: at 15 it gets 16 and passes, at
    // 16 it is refused.
    if (mChainLength + 1 > static_cast<int>(kMaxSubFileChain)) {
        logOnce("CCBReader: sub-file " + file + " refused (more than 16 nested files)");
        return nullptr;
    }
    if (mGuard->subFiles >= kMaxSubFiles) {
        logOnce("CCBReader: sub-file " + file + " refused (more than 1024 sub-files)");
        return nullptr;
    }
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    if (bytes == nullptr) return nullptr;
    // Counted after loading, so a missing file does not use up the allowance.
    ++mGuard->subFiles;
    CCData* data = new CCData(bytes, size);
    delete[] bytes;

    CCBReader* reader = new CCBReader(this);
    reader->autorelease();
    reader->mFileChain.push_back(path);
    // The sub-file's root takes the placeholder's place and therefore its level: with the
    // placeholder at 5 the base is 4, and the root record raises it to 5 again.
    reader->mDepthBase = mDepth - 1;
    reader->mPlaced = true;
    // The sub-file is laid out in the container of the placeholder's parent, not in the window.
    reader->mActionManager->setRootContainerSize(mActionManager->getContainerSize(pParent));
    reader->attach(data);
    data->release();
    // The sub-reader's destructor releases its owner, so it needs a reference of its own.
    CC_SAFE_RETAIN(mOwner);
    reader->mOwner = mOwner;
    reader->mOwnerAssignerKnown = false;
    reader->mActionManager->setOwner(mOwner);

    // Passes the shared dictionary, so the sub-file's manager is attached by the top-level read
    // together with the others. False leaves the user objects for the top-level clean-up.
    CCNode* root = reader->readFile(false, mAnimationManagers);
    if (root != nullptr && reader->mActionManager->getAutoPlaySequenceId() != -1 && !reader->mJSControlled) {
        reader->mActionManager->runAnimationsForSequenceId(reader->mActionManager->getAutoPlaySequenceId(), 0);
    }
    // Without an owner, the owner bindings of a script-controlled sub-file are handed up to this
    // reader, so that they end up with the top-level one. Names and nodes are matched by index.
    if (mJSControlled && reader->mJSControlled && reader->mOwner == nullptr) {
        for (size_t i = 0; i < reader->mOwnerCallbackNames.size(); ++i) {
            addOwnerCallbackName(reader->mOwnerCallbackNames[i]);
            addOwnerCallbackNode(static_cast<CCNode*>(reader->getOwnerCallbackNodes()->objectAtIndex(i)));
        }
        for (size_t i = 0; i < reader->mOwnerOutletNames.size(); ++i) {
            addOwnerOutletName(reader->mOwnerOutletNames[i]);
            addOwnerOutletNode(static_cast<CCNode*>(reader->getOwnerOutletNodes()->objectAtIndex(i)));
        }
    }
    return root;
}

// ---------------------------------------------------------------- stream primitives

const std::string& CCBReader::badCachedString(size_t at) {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kNone;
    mCursor.fail(ccbi::ErrorKind::kStringIndex, at);  // kept as the first failure if one came before
    return kNone;
}

// ---------------------------------------------------------------- resources

bool CCBReader::acceptResourceName(const std::string& name) {
    // Callers pass the name with the root path in front, so the whole path is judged, and do so
    // before opening the file.
    if (isSafeResourceName(name)) return true;
    CCLog("CCBReader: refused resource name '%s'", name.c_str());
    return false;
}

// Finds the frame for a sheet and file pair. Without a sheet, the file is an image of its own and
// the frame covers its whole texture. With one, the file is merely a key in the frame cache, so
// just the sheet's path is checked. An empty file name gives null even if a sheet is named.
CCSpriteFrame* CCBReader::spriteFrameFor(const std::string& sheet, const std::string& file) {
    if (file.empty()) return nullptr;
    if (sheet.empty()) {
        const std::string path = mCCBRootPath + file;
        if (!acceptResourceName(path)) return nullptr;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        if (texture == nullptr) return nullptr;
        const CCSize size = texture->getContentSize();
        return CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height));
    }
    const std::string sheetPath = mCCBRootPath + sheet;
    if (!acceptResourceName(sheetPath)) return nullptr;
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The set is shared with the sub-file readers, so a sheet used by several files is loaded
    // once. The path is entered before loading, which means a sheet that failed to load is not
    // tried again through this set.
    if (mLoadedSpriteSheets->insert(sheetPath).second) frameCache->addSpriteFramesWithFile(sheetPath.c_str());
    return frameCache->spriteFrameByName(file.c_str());
}

// ---------------------------------------------------------------- binding records

void CCBReader::addOwnerCallbackName(const std::string& name) { mOwnerCallbackNames.push_back(name); }

// Names and nodes sit in separate lists matched by position. Call this together with
// addOwnerCallbackName and with a real node, since null is left out here while the name is still
// kept.
void CCBReader::addOwnerCallbackNode(CCNode* node) {
    if (node != nullptr) getOwnerCallbackNodes()->addObject(node);
}

void CCBReader::addOwnerCallbackControlEvents(int type) {
    getOwnerCallbackControlEvents()->addObject(CCInteger::create(type));
}

// Bindings to the document root are kept by the file's animation manager, those to the owner by
// the reader, because they are handed up from sub-file to parent reader.
void CCBReader::addDocumentCallbackName(const std::string& name) { mActionManager->addDocumentCallbackName(name); }

void CCBReader::addDocumentCallbackNode(CCNode* node) { mActionManager->addDocumentCallbackNode(node); }

void CCBReader::addDocumentCallbackControlEvents(int eventType) {
    mActionManager->addDocumentCallbackControlEvents(eventType);
}

void CCBReader::addOwnerOutletName(const std::string& name) { mOwnerOutletNames.push_back(name); }

void CCBReader::addOwnerOutletNode(CCNode* node) {
    if (node != nullptr) getOwnerOutletNodes()->addObject(node);
}

namespace {

// Builds a new array on each call, so changes a caller makes to it do not reach the reader's
// lists.
CCArray* stringArray(const std::vector<std::string>& names) {
    CCArray* array = CCArray::create();
    for (const std::string& name : names) array->addObject(CCString::create(name));
    return array;
}

}  // namespace

CCArray* CCBReader::getOwnerCallbackNames() { return stringArray(mOwnerCallbackNames); }

CCArray* CCBReader::getOwnerOutletNames() { return stringArray(mOwnerOutletNames); }

// ---------------------------------------------------------------- helpers

float CCBReader::getResolutionScale() { return 1.0f; }

// Returns what follows the last slash: "ui/Panel.ccbi" gives "Panel.ccbi", "ui/" gives an empty
// string, and a path without a slash comes back whole. Null counts as empty.
std::string CCBReader::lastPathComponent(const char* pPath) {
    const std::string path = pPath != nullptr ? pPath : "";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the last extension and leaves the directories alone: "ui/Panel.ccb" gives "ui/Panel",
// and "a.b.c" gives "a.b".
std::string CCBReader::deletePathExtension(const char* pPath) {
    const std::string path = pPath != nullptr ? pPath : "";
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot of the last path component starts an extension: "ui.v2/Panel" has none.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string CCBReader::toLowerCase(const char* pString) {
    std::string text = pString != nullptr ? pString : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool CCBReader::endsWith(const char* pString, const char* pEnding) {
    if (pString == nullptr || pEnding == nullptr) return false;
    const size_t length = std::strlen(pString);
    const size_t ending = std::strlen(pEnding);
    // The length test comes first, since a longer ending would put the pointer before the start of
    // the string. An empty ending matches every string.
    return length >= ending && std::strcmp(pString + length - ending, pEnding) == 0;
}

// Converts a position from the file into one measured from the bottom left corner of the
// container. The corner types mirror an axis: y = 20 from the top of a container 320 high gives
// 300. An unknown type yields the origin.
CCPoint CCBReader::getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char*) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (nType) {
        case kCCBPositionTypeRelativeBottomLeft: return pt;
        case kCCBPositionTypeRelativeTopLeft: return CCPoint(pt.x, h - pt.y);
        case kCCBPositionTypeRelativeTopRight: return CCPoint(w - pt.x, h - pt.y);
        case kCCBPositionTypeRelativeBottomRight: return CCPoint(w - pt.x, pt.y);
        // Percentages are cut to whole units: 50 and 33 percent of 480 by 320 give 240 and 105,
        // not 105.6.
        case kCCBPositionTypePercent: return CCPoint(std::trunc(w * pt.x / 100.0f), std::trunc(h * pt.y / 100.0f));
        case kCCBPositionTypeMultiplyResolution: {
            const float scale = getResolutionScale();
            return CCPoint(pt.x * scale, pt.y * scale);
        }
        default: return CCPoint(0, 0);
    }
}

// Sets both scales, multiplied by the resolution scale for that one type. The scale is 1 here, so
// the stored values currently pass through unchanged.
void CCBReader::setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char*) {
    if (nType == kCCBScaleTypeMultiplyResolution) {
        const float scale = getResolutionScale();
        fScaleX *= scale;
        fScaleY *= scale;
    }
    pNode->setScaleX(fScaleX);
    pNode->setScaleY(fScaleY);
}

// ---------------------------------------------------------------- CCBFile

CCBFile::~CCBFile() { CC_SAFE_RELEASE(mCCBFileNode); }

// Returns an autoreleased placeholder, so a caller that wants to keep it has to retain it or add
// it to a parent.
CCBFile* CCBFile::create() {
    CCBFile* file = new CCBFile();
    file->init();
    file->autorelease();
    return file;
}

// Retains before releasing, so setting the same node again is harmless. Null gives up the held
// node, which is why readNodeGraph takes its own reference before it empties the placeholder.
void CCBFile::setCCBFileNode(CCNode* pNode) {
    CC_SAFE_RETAIN(pNode);
    CC_SAFE_RELEASE(mCCBFileNode);
    mCCBFileNode = pNode;
}

}  // namespace engine
