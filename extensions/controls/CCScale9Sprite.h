#pragma once
// A nine-slice sprite: one rectangle of an image drawn at any size with its four corners at
// their natural size.  The rectangle is cut into a 3 x 3 grid by the cap insets; each piece
// is a sprite in one batch node (one draw call), and layout stretches the edges along their
// length and the centre both ways.
//
// Empty (no batch node) after createEmpty: colour, opacity and insets given then are lost;
// sizes are kept on the node.  Every rebuild (a new image, frame or insets) makes nine new
// pieces and resets the preferred size to the natural size.
#include <array>

#include "engine/base/CCNode.h"
#include "extensions/controls/Scale9Geometry.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;

namespace extension {

class CCScale9Sprite : public engine::CCNodeRGBA {
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    // Each answers the object autoreleased, or null (and frees it) when initialisation fails.
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* create(const char* file, const engine::CCRect& rect);
    static CCScale9Sprite* create(const char* file, const engine::CCRect& rect, const engine::CCRect& capInsets);
    static CCScale9Sprite* createWithCapInsets(const engine::CCRect& capInsets, const char* file);
    static CCScale9Sprite* createWithSpriteFrame(engine::CCSpriteFrame* frame);
    static CCScale9Sprite* createWithSpriteFrame(engine::CCSpriteFrame* frame, const engine::CCRect& capInsets);
    static CCScale9Sprite* createWithSpriteFrameName(const char* name);
    static CCScale9Sprite* createWithSpriteFrameName(const char* name, const engine::CCRect& capInsets);
    static CCScale9Sprite* createEmpty();

    // An empty nine-slice sprite (no batch node).
    bool init() override;
    void setContentSize(const engine::CCSize& size) override;
    // Places the pieces first when a size or a rebuild asked for it.
    void visit() override;

    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    const engine::ccColor3B& getColor() override;
    void setColor(const engine::ccColor3B& color) override;
    void updateDisplayedColor(const engine::ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual engine::CCSize getNaturalSize() { return m_naturalSize; }
    virtual engine::CCSize getPreferredSize() { return m_preferredSize; }
    // setContentSize, then remembers the size.
    virtual void setPreferredSize(const engine::CCSize& size);
    virtual engine::CCRect getCapInsets() { return m_capInsets; }
    // Rebuilds with the new insets and keeps the content size; nothing while empty.
    virtual void setCapInsets(const engine::CCRect& capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float value);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float value);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float value);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float value);

    // A zero rectangle means the whole texture, zero insets mean thirds.  The batch-node
    // forms always succeed; a null batch node leaves the sprite empty.
    virtual bool initWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& rect, bool rotated,
                                   const engine::CCRect& capInsets);
    virtual bool initWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& rect,
                                   const engine::CCRect& capInsets);
    // False, with the sprite untouched, when the image cannot be loaded.
    virtual bool initWithFile(const char* file, const engine::CCRect& rect, const engine::CCRect& capInsets);
    virtual bool initWithFile(const char* file, const engine::CCRect& rect);
    virtual bool initWithFile(const engine::CCRect& capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    // False (refused) for a null frame.
    virtual bool initWithSpriteFrame(engine::CCSpriteFrame* frame, const engine::CCRect& capInsets);
    virtual bool initWithSpriteFrame(engine::CCSpriteFrame* frame);
    // False when the shared frame cache does not know the name.
    virtual bool initWithSpriteFrameName(const char* name, const engine::CCRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name);
    // Throws the pieces away and cuts new ones from the rectangle.  True.
    virtual bool updateWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& rect, bool rotated,
                                     const engine::CCRect& capInsets);
    // Rebuilds from the frame, cut by thirds, and zeroes the four inset fields.  Null is
    // refused.
    virtual void setSpriteFrame(engine::CCSpriteFrame* frame);

    // Inspection.
    engine::CCSpriteBatchNode* getBatchNode() const { return m_batchNode; }
    engine::CCSprite* getPiece(scale9::Piece piece) const { return m_pieces[piece]; }
    const engine::CCRect& getSpriteRect() const { return m_spriteRect; }
    bool isSpriteFrameRotated() const { return m_spriteFrameRotated; }

protected:
    // Cap insets from the four inset fields, then setCapInsets.
    void updateCapInset();
    // Puts the pieces where the current content size wants them.
    void updatePositions();
    void releasePieces();

    engine::CCSize m_naturalSize;
    engine::CCSize m_preferredSize;
    engine::CCRect m_capInsets;
    float m_insetLeft = 0;
    float m_insetTop = 0;
    float m_insetRight = 0;
    float m_insetBottom = 0;
    bool m_spritesGenerated = false;
    engine::CCRect m_spriteRect;
    bool m_spriteFrameRotated = false;
    engine::CCRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    engine::CCSpriteBatchNode* m_batchNode = nullptr;
    std::array<engine::CCSprite*, scale9::kPieceCount> m_pieces{};
    bool m_opacityModifyRGB = false;
    uint8_t m_opacity = 255;
    engine::ccColor3B m_color{255, 255, 255};
};

}  // namespace extension
}  // namespace engine
