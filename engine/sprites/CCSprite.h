#pragma once
// The node that shows a rectangle of a texture as one quad.  Standalone, a sprite draws
// itself with one draw call from its quad in memory; as a descendant of a sprite batch node
// it only keeps its transformed quad up to date in the batch node's texture atlas, which
// draws all of them at once (batched mode).
//
// A sprite made without a GL context keeps no texture (the texture cache refuses every image
// then) and draws nothing.  Main (GL) thread only.
#include <cstdint>

#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCAffineTransform.h"

namespace engine {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

// The atlas index of a sprite that has no slot.
inline constexpr unsigned int kCCSpriteIndexNotInitialized = 0xffffffffu;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    // Creators: autoreleased, or null when the initialiser fails.
    static CCSprite* createEmpty();
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTextureRect(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* create(const char* file);
    static CCSprite* createWithFileRect(const char* file, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    static CCSprite* createWithSpriteFrameName(const char* name);

    // The shared 2 × 2 white texture and a zero rect.
    bool init() override;
    // The whole texture (none behaves as init).
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    // False for no frame (nothing changes).
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    // False when the shared frame cache holds no frame or alias of that name (nothing
    // changes).
    virtual bool initWithSpriteFrameName(const char* name);
    // False when the texture cache cannot load the file.
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const CCRect& rect);

    // Texture protocol.  While batched setTexture changes nothing; no texture means the
    // shared white texture.
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override;
    void setBlendFunc(_ccBlendFunc blendFunc) override;
    _ccBlendFunc getBlendFunc() override;

    virtual CCSpriteBatchNode* getBatchNode();
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);
    // Nothing for no frame.
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    // A new autoreleased frame of what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    // The frame at `index` of the cached animation `name`; nothing when either is missing.
    virtual void setDisplayFrameWithAnimationName(const char* name, int index);
    virtual bool isDirty();
    virtual void setDirty(bool dirty);
    virtual void setTextureCoords(CCRect rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    // Transform setters: batched sprites mark their quad (and their children's) dirty.
    void setVertexZ(float z) override;
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    void setScale(float s) override;
    void setScaleXY(float sx, float sy) override;
    void setPosition(const CCPoint& position) override;
    void setSkewX(float sx) override;
    void setSkewY(float sy) override;
    void setAnchorPoint(const CCPoint& point) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotation) override;
    void setRotationY(float rotation) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    using CCNode::addChild;
    // A child of a batched sprite must be a sprite (others are refused); it joins the batch.
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;

    void draw() override;
    void updateTransform() override;

    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_bFlipY; }
    void updateColor();
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    ccSpriteQuad getQuad() const { return m_sQuad; }
    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas) { m_pobTextureAtlas = atlas; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }
    bool hasChildren() const { return m_bHasChildren; }

protected:
    // The quad's positions: the untransformed rectangle at the offset position.
    void setQuadPositionsFromRect();
    // Batched transform setters: spread dirtiness once until the next update.
    void markTransformDirtyForBatch();

    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    unsigned int m_uAtlasIndex = kCCSpriteIndexNotInitialized;
    CCSpriteBatchNode* m_pobBatchNode = nullptr;
    bool m_bDirty = false;
    bool m_bRecursiveDirty = false;
    bool m_bHasChildren = false;
    bool m_bShouldBeHidden = false;
    CCAffineTransform m_transformToBatch;
    _ccBlendFunc m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCTexture2D* m_pobTexture = nullptr;
    CCRect m_obRect;
    bool m_bRectRotated = false;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccSpriteQuad m_sQuad{};
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

}  // namespace engine
