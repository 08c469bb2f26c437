/*
 * Copies, subtracts and looks up the skeletal-animation records. Children are kept in arrays by
 * position or in dictionaries by name; adding and finding by name both go through dictionaryKey,
 * so a record needs its name before it is added to its parent. The arithmetic sits in the
 * placement base, where subtract turns two placements into a difference, while key frames add an
 * easing array that every copy duplicates. The init methods that reset a child array belong before
 * the first add.
 */
#include "extensions/studio/Armature/datas/CCDatas.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/support/CCAssert.h"

namespace engine {
namespace extension {

namespace {

// to - from of two colour values read from files, without int overflow.
int colourDifference(int to, int from) {
    // Widened first, since 2147483647 minus -1 is 2147483648, which no int holds; it comes back as
    // 2147483647.
    const int64_t d = static_cast<int64_t>(to) - static_cast<int64_t>(from);
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

constexpr float kTwoPi = 6.2831855f;

}  // namespace

// ---- CCBaseData

CCBaseData::~CCBaseData() = default;

void CCBaseData::copy(const CCBaseData* node) {
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    skewX = node->skewX;
    skewY = node->skewY;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    tweenRotate = node->tweenRotate;
    useColorInfo = node->useColorInfo;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

// Each result field depends on the same field of the two sources, so either may be this record.
// Scales are subtracted, not divided: from 1 to 1.5 gives 0.5. This record's zOrder and
// tweenRotate stay as they were.
void CCBaseData::subtract(CCBaseData* from, CCBaseData* to, bool limit) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // This record's own flag first: a difference that once carried colour keeps carrying it.
    if (useColorInfo || from->useColorInfo || to->useColorInfo) {
        a = colourDifference(to->a, from->a);
        r = colourDifference(to->r, from->r);
        g = colourDifference(to->g, from->g);
        b = colourDifference(to->b, from->b);
        useColorInfo = true;
    } else {
        // Zero means no colour change; a new record would otherwise keep its default 255 as a
        // difference.
        a = r = g = b = 0;
        useColorInfo = false;
    }

    // Turns the short way round: from 3 to -3 is -6, which becomes about 0.283. At most one turn
    // is added or taken per test, so a difference beyond three half turns stays outside the range.
    if (limit) {
        if (static_cast<double>(skewX) > M_PI) skewX -= kTwoPi;
        if (static_cast<double>(skewX) < -M_PI) skewX += kTwoPi;
        if (static_cast<double>(skewY) > M_PI) skewY -= kTwoPi;
        if (static_cast<double>(skewY) < -M_PI) skewY += kTwoPi;
    }

    // Extra turns after the wrap, so they are never wrapped away.
    if (to->tweenRotate != 0) {
        // Only the target's whole turns count, and they move the two skews in opposite directions:
        // with tweenRotate 1, skewX 0.5 becomes about 6.783 and skewY 0.5 about -5.783.
        const double turns = static_cast<double>(to->tweenRotate) * 2 * M_PI;
        skewX = static_cast<float>(skewX + turns);
        skewY = static_cast<float>(skewY - turns);
    }
}

void CCBaseData::setColor(const ccColor4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// The mask wraps instead of clamping, so 300 becomes 44 and -1 becomes 255.
ccColor4B CCBaseData::getColor() {
    return ccc4(static_cast<uint8_t>(r & 0xff), static_cast<uint8_t>(g & 0xff),
                static_cast<uint8_t>(b & 0xff), static_cast<uint8_t>(a & 0xff));
}

// ---- displays

CCDisplayData::~CCDisplayData() = default;

void CCDisplayData::copy(CCDisplayData* displayData) {
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

CCSpriteDisplayData::~CCSpriteDisplayData() = default;

void CCSpriteDisplayData::copy(CCDisplayData* displayData) {
    CCDisplayData::copy(displayData);
    // A source of another display class leaves skinData untouched, though displayType has already
    // been taken from it.
    if (auto* sprite = dynamic_cast<CCSpriteDisplayData*>(displayData)) {
        skinData.copy(&sprite->skinData);
    }
}

CCArmatureDisplayData::~CCArmatureDisplayData() = default;
CCParticleDisplayData::~CCParticleDisplayData() = default;

// ---- bones and armatures

CCBoneData::~CCBoneData() = default;

bool CCBoneData::init() {
    displayDataList.init();
    return true;
}

void CCBoneData::addDisplayData(CCDisplayData* displayData) { displayDataList.addObject(displayData); }

CCDisplayData* CCBoneData::getDisplayData(int index) {
    // Cast to unsigned, -1 would become a huge index. The upper bound is left to objectAtIndex.
    if (index < 0) return nullptr;
    return static_cast<CCDisplayData*>(displayDataList.objectAtIndex(static_cast<unsigned>(index)));
}

CCArmatureData::~CCArmatureData() = default;

CCArmatureData* CCArmatureData::create() {
    auto* data = new CCArmatureData();
    data->init();
    // The pool takes over the creation reference, so a caller that keeps the record must retain
    // it.
    data->autorelease();
    return data;
}

bool CCArmatureData::init() { return true; }

// Two names that agree in their last kMaxKeyLength bytes share one key, and the later bone
// replaces the earlier.
void CCArmatureData::addBoneData(CCBoneData* boneData) { boneDataDic.setObject(boneData, dictionaryKey(boneData->name)); }

CCBoneData* CCArmatureData::getBoneData(const char* boneName) {
    return static_cast<CCBoneData*>(boneDataDic.objectForKey(dictionaryKey(boneName)));
}

// ---- frames, tracks, movements, animations

CCFrameData::~CCFrameData() { delete[] easingParams; }

void CCFrameData::setEasingParams(const float* params, int count) {
    delete[] easingParams;
    // Cleared before the allocation: if new throws, the destructor must not free the old array
    // again.
    easingParams = nullptr;
    easingParamNumber = count > 0 ? count : 0;
    if (easingParamNumber > 0) {
        easingParams = new float[static_cast<size_t>(easingParamNumber)];
        if (params != nullptr) {
            std::memcpy(easingParams, params, sizeof(float) * static_cast<size_t>(easingParamNumber));
        } else {
            std::memset(easingParams, 0, sizeof(float) * static_cast<size_t>(easingParamNumber));
        }
    }
}

void CCFrameData::copy(const CCBaseData* baseData) {
    if (const auto* frame = dynamic_cast<const CCFrameData*>(baseData)) {
        copyFrame(frame);
    } else {
        CCBaseData::copy(baseData);
    }
}

void CCFrameData::copyFrame(const CCFrameData* frame) {
    // The qualified call matters: a plain copy(frame) would dispatch to CCFrameData::copy and from
    // there back here without end.
    CCBaseData::copy(frame);
    // On a self copy, setEasingParams would free the very array it is about to read.
    if (frame == this) return;
    duration = frame->duration;
    displayIndex = frame->displayIndex;
    tweenEasing = frame->tweenEasing;
    blendFunc = frame->blendFunc;
    isTween = frame->isTween;
    // A source whose count is 0 gives no parameters, whatever array it holds.
    setEasingParams(frame->easingParamNumber > 0 ? frame->easingParams : nullptr, frame->easingParamNumber);
}

CCMovementBoneData::~CCMovementBoneData() = default;

bool CCMovementBoneData::init() {
    frameList.init();
    return true;
}

void CCMovementBoneData::addFrameData(CCFrameData* frameData) { frameList.addObject(frameData); }

CCFrameData* CCMovementBoneData::getFrameData(int index) {
    CC_REFUSE_IF_RET(index < 0 || static_cast<unsigned>(index) >= frameList.count(),
                     "frame index outside the track", nullptr);
    return static_cast<CCFrameData*>(frameList.objectAtIndex(static_cast<unsigned>(index)));
}

CCMovementData::~CCMovementData() = default;

void CCMovementData::addMovementBoneData(CCMovementBoneData* movBoneData) {
    // The track's name has to equal its bone's name, because getMovementBoneData searches by bone
    // name.
    movementBoneDataDic.setObject(movBoneData, dictionaryKey(movBoneData->name));
}

CCMovementBoneData* CCMovementData::getMovementBoneData(const char* boneName) {
    return static_cast<CCMovementBoneData*>(
        movementBoneDataDic.objectForKey(dictionaryKey(boneName)));
}

CCAnimationData::~CCAnimationData() = default;

CCAnimationData* CCAnimationData::create() {
    auto* data = new CCAnimationData();
    data->autorelease();
    return data;
}

void CCAnimationData::addMovement(CCMovementData* movData) {
    movementDataDic.setObject(movData, dictionaryKey(movData->name));
    // The list keeps full names and repeats: adding "walk" twice leaves one dictionary entry, so
    // getMovementCount gives 1, but two names here.
    movementNames.push_back(movData->name);
}

CCMovementData* CCAnimationData::getMovement(const char* movementName) {
    return static_cast<CCMovementData*>(
        movementDataDic.objectForKey(dictionaryKey(movementName)));
}

// ---- contours and textures

CCContourVertex2::~CCContourVertex2() = default;

CCContourData::~CCContourData() = default;

bool CCContourData::init() {
    vertexList.init();
    return true;
}

void CCContourData::addVertex(const engine::CCPoint& vertex) {
    auto* v = new CCContourVertex2(vertex.x, vertex.y);
    // The list's own reference keeps the vertex alive once the pool drops the creation reference.
    v->autorelease();
    vertexList.addObject(v);
}

CCTextureData::~CCTextureData() = default;

bool CCTextureData::init() {
    contourDataList.init();
    return true;
}

void CCTextureData::addContourData(CCContourData* contourData) { contourDataList.addObject(contourData); }

CCContourData* CCTextureData::getContourData(int index) {
    if (index < 0) return nullptr;
    return static_cast<CCContourData*>(contourDataList.objectAtIndex(static_cast<unsigned>(index)));
}

}  // namespace extension
}  // namespace engine
