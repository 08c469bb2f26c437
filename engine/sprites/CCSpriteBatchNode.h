#pragma once
// Draws all its descendant sprites, which share its texture, with one draw call: every
// descendant has one quad slot in the node's texture atlas, kept in drawing order (each
// sprite's atlas index is its position in the descendants array).
//
// Only sprites are taken as children (anything else is refused like a child that already has
// a parent).  A batch node over an image that cannot be loaded, or with no texture, works over
// a new empty texture and draws nothing; one without a texture atlas counts as empty.
#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"

namespace engine {

class CCArray;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    static constexpr unsigned int kDefaultCapacity = 29;

    CCSpriteBatchNode();
    ~CCSpriteBatchNode() override;

    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = kDefaultCapacity);
    // Over the texture cache's texture of the file; an image that cannot be loaded gives a
    // batch node over an empty texture (one log line).
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultCapacity);

    // Capacity 0 means the default.  No texture behaves as an image that cannot be loaded.
    virtual bool initWithTexture(CCTexture2D* texture, unsigned int capacity);
    virtual bool initWithFile(const char* fileImage, unsigned int capacity);
    bool init() override;

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(_ccBlendFunc blendFunc) override;
    _ccBlendFunc getBlendFunc() override;

    void visit() override;
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void draw() override;

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    CCArray* getDescendants() { return m_pobDescendants; }
    // Puts the sprite and its subtree at the end of the atlas.
    void appendChild(CCSprite* sprite);
    // Takes the sprite and its subtree out of the atlas; later slots move down.
    void removeSpriteFromAtlas(CCSprite* sprite);
    // Places a sprite's quad at an atlas slot without making it a child (tile layers); the
    // atlas grows as needed.
    void insertQuadFromSprite(CCSprite* sprite, unsigned int index);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }

protected:
    // Grows the atlas by a third: (capacity + 1) × 4 ÷ 3.
    void increaseAtlasCapacity();
    // Puts the sprite's subtree into atlas order from `curIndex`.
    void updateAtlasIndex(CCSprite* sprite, int* curIndex);
    // Gives the sprite the slot `*curIndex`, swapping with the sprite there.
    void placeAt(CCSprite* sprite, int* curIndex);
    void swap(int oldIndex, int newIndex);
    // Creates the atlas, arrays and program over `texture` (may be an empty texture).
    bool setUp(CCTexture2D* texture, unsigned int capacity);

    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    _ccBlendFunc m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    CCArray* m_pobDescendants = nullptr;
};

}  // namespace engine
