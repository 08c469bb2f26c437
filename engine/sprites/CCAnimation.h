#pragma once
// Frame animations as data: a named sequence of sprite frames with relative delays.  No
// timed action plays them here; sprites show one of their frames by index.
#include "engine/base/CCObject.h"

namespace engine {

class CCArray;
class CCDictionary;
class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame();
    ~CCAnimationFrame() override;

    // Sets the three values through the setters.  True.
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);
    // A new frame owned by the caller over a copy of the sprite frame and of the user info.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual CCSpriteFrame* getSpriteFrame();
    virtual void setSpriteFrame(CCSpriteFrame* frame);
    virtual float getDelayUnits();
    virtual void setDelayUnits(float delayUnits);
    virtual CCDictionary* getUserInfo();
    virtual void setUserInfo(CCDictionary* userInfo);

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0;
    CCDictionary* m_pUserInfo = nullptr;
};

class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;

    // Autoreleased, after initWithAnimationFrames.
    static CCAnimation* create(CCArray* frames, float delayPerUnit, unsigned int loops);
    // Copies every animation frame of `frames` (which may be null) and sums their delay
    // units.  True.
    bool initWithAnimationFrames(CCArray* frames, float delayPerUnit, unsigned int loops);
    // A new animation owned by the caller with copies of the frames.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual float getTotalDelayUnits();
    virtual float getDelayPerUnit();
    virtual void setDelayPerUnit(float delayPerUnit);
    // Total delay units × delay per unit.
    virtual float getDuration();
    virtual CCArray* getFrames();
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreOriginalFrame();
    virtual void setRestoreOriginalFrame(bool restore);
    virtual unsigned int getLoops();
    virtual void setLoops(unsigned int loops);

private:
    float m_fTotalDelayUnits = 0;
    float m_fDelayPerUnit = 0;
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 0;
};

}  // namespace engine
