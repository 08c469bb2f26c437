/*
 * Holds a frame animation as reference-counted data: each animation frame pairs a sprite frame
 * with a delay in units and optional user info, and an animation holds an array of them with a
 * loop count. Building an animation copies the frames handed in and adds up their units, and the
 * duration comes from that sum. The pointer setters share one helper that keeps the reference
 * counts balanced, and the destructors drop what the setters retained.
 */
#include "engine/sprites/CCAnimation.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/sprites/CCSpriteFrame.h"

namespace engine {

namespace {

template <typename T>
void assignRetained(T*& field, T* value) {
    // Setting the value already held changes no count. For a different one the retain comes before
    // the release, because the old object may hold the last other reference to the new one.
    if (field == value) return;
    if (value != nullptr) value->retain();
    if (field != nullptr) field->release();
    field = value;
}

}  // namespace

CCAnimationFrame::CCAnimationFrame() = default;

CCAnimationFrame::~CCAnimationFrame() {
    if (m_pSpriteFrame != nullptr) m_pSpriteFrame->release();
    if (m_pUserInfo != nullptr) m_pUserInfo->release();
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

CCObject* CCAnimationFrame::copyWithZone(CCZone* zone) {
    (void)zone;
    CCAnimationFrame* copy = new CCAnimationFrame();
    CCSpriteFrame* frame = nullptr;
    if (m_pSpriteFrame != nullptr) {
        frame = static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy());
        // The copy arrives owned by this method and the setter takes its own reference, so the
        // autorelease gives up the first one. The user info below is treated the same way.
        frame->autorelease();
    }
    CCDictionary* info = nullptr;
    if (m_pUserInfo != nullptr) {
        info = static_cast<CCDictionary*>(m_pUserInfo->copy());
        if (info != nullptr) info->autorelease();
    }
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    return copy;
}

CCSpriteFrame* CCAnimationFrame::getSpriteFrame() { return m_pSpriteFrame; }
void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* frame) { assignRetained(m_pSpriteFrame, frame); }
float CCAnimationFrame::getDelayUnits() { return m_fDelayUnits; }
void CCAnimationFrame::setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
CCDictionary* CCAnimationFrame::getUserInfo() { return m_pUserInfo; }
void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) { assignRetained(m_pUserInfo, userInfo); }

CCAnimation::CCAnimation() = default;

CCAnimation::~CCAnimation() {
    if (m_pFrames != nullptr) m_pFrames->release();
}

CCAnimation* CCAnimation::create(CCArray* frames, float delayPerUnit, unsigned int loops) {
    CCAnimation* animation = new CCAnimation();
    animation->initWithAnimationFrames(frames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool CCAnimation::initWithAnimationFrames(CCArray* frames, float delayPerUnit, unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    CCArray* copies = CCArray::create();
    for (unsigned int i = 0; frames != nullptr && i < frames->count(); ++i) {
        CCAnimationFrame* frame = dynamic_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        if (frame == nullptr) continue;
        // Copying keeps later changes to the caller's frame objects out of this animation. The
        // array takes its own reference, so the one from the copy is released.
        CCObject* copy = frame->copy();
        copies->addObject(copy);
        copy->release();
        m_fTotalDelayUnits += frame->getDelayUnits();
    }
    setFrames(copies);
    return true;
}

CCObject* CCAnimation::copyWithZone(CCZone* zone) {
    (void)zone;
    CCAnimation* copy = new CCAnimation();
    // The total is summed again from the copied frames; the restore flag is no parameter of the
    // initialiser and has to be carried over separately.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

float CCAnimation::getTotalDelayUnits() { return m_fTotalDelayUnits; }
float CCAnimation::getDelayPerUnit() { return m_fDelayPerUnit; }
void CCAnimation::setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
// Frames of 1, 2 and 1 units at 0.25 per unit give 4 × 0.25 = 1. Changing the delay per unit takes
// effect here at once, as the product is not stored.
float CCAnimation::getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }
CCArray* CCAnimation::getFrames() { return m_pFrames; }
void CCAnimation::setFrames(CCArray* frames) { assignRetained(m_pFrames, frames); }
bool CCAnimation::getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
void CCAnimation::setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
unsigned int CCAnimation::getLoops() { return m_uLoops; }
void CCAnimation::setLoops(unsigned int loops) { m_uLoops = loops; }

}  // namespace engine
