#pragma once
// Shows part of a sprite by a percentage: a sector swept clockwise from the top around a
// pivot (radial) or a rectangle growing from a pivot (bar).  It builds its own vertices from
// the sprite's quad and draws the sprite's texture with them from client memory; the sprite
// is not a child.  A timer without a sprite draws nothing.
#include "engine/base/CCNode.h"

namespace engine {

class CCSprite;

enum CCProgressTimerType { kCCProgressTimerTypeRadial = 0, kCCProgressTimerTypeBar = 1 };

class CCProgressTimer : public CCNodeRGBA {
public:
    CCProgressTimer();
    ~CCProgressTimer() override;
    static CCProgressTimer* create(CCSprite* sprite);

    // Radial, pivot (0.5, 0.5), growth (1, 1), 0 %.
    bool initOnSprite(CCSprite* sprite);

    // Clamped to 0..100; rebuilds the geometry when it changes.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }
    // Drops the geometry: nothing is drawn until the percentage changes.
    void setType(int type);
    int getType() const { return m_eType; }
    // Takes the sprite's content size and drops the geometry.  Null keeps no sprite.
    void setSprite(CCSprite* sprite);
    void setProgressSprite(CCSprite* sprite) { setSprite(sprite); }
    CCSprite* getSprite() const { return m_pSprite; }

    // Neither rebuilds the geometry.  The pivot is clamped to 0..1, the growth is not.
    virtual const CCPoint& getPivot() { return m_tPivot; }
    virtual void setPivot(const CCPoint& pivot);
    virtual const CCPoint& getBarGrowth() { return m_tBarGrowth; }
    virtual void setBarGrowth(const CCPoint& growth) { m_tBarGrowth = growth; }
    // Thin forwarders under the names the game's screens use.
    void setMidpoint(const CCPoint& point) { setPivot(point); }
    const CCPoint& getMidpoint() { return getPivot(); }
    void setBarChangeRate(const CCPoint& rate) { setBarGrowth(rate); }
    const CCPoint& getBarChangeRate() { return getBarGrowth(); }

    // To the sprite, then every vertex takes its colour.
    void setColor(const ccColor3B& color) override;
    void setOpacity(uint8_t opacity) override;
    virtual const ccColor3B& getSpriteColor();
    virtual uint8_t getSpriteOpacity();

    void draw() override;

    int getVertexCount() const { return m_nVertexDataCount; }
    const ccV2F_C4B_T2F* getVertexData() const { return m_pVertexData; }

protected:
    ccTex2F texCoordAt(const CCPoint& alpha);
    ccVertex2F vertexAt(const CCPoint& alpha);
    void refreshVertexColors();
    void rebuildGeometry();
    void buildRadialGeometry();
    void buildBarGeometry();
    void freeVertexData();
    void allocateVertexData(int count);

    int m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0;
    CCSprite* m_pSprite = nullptr;
    int m_nVertexDataCount = 0;
    ccV2F_C4B_T2F* m_pVertexData = nullptr;
    CCPoint m_tPivot;
    CCPoint m_tBarGrowth;
};

}  // namespace engine
