/*
 * Packs the quads of a tree of sprites into one texture atlas and draws them together. Adding or
 * removing a child changes the descendants array and the atlas in step, so that a descendant's
 * atlas index is its place in both. A new sprite goes to the end and marks the order dirty; visit
 * then sorts, moves the slots into drawing order, applies the node's transform and draws. Drawing
 * first lets the children refresh their quads, then hands the quads to the shared quad queue or,
 * for a larger batch, to the atlas itself.
 */
#include "engine/sprites/CCSpriteBatchNode.h"

#include "engine/base/CCArray.h"
#include "engine/effects/CCGrid.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccQuadQueue.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/sprites/GridVisit.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

// Gives null for a null array or an index past the end, which is what ends the loops that declare
// their sprite in the condition. The cast is unchecked, so the array must hold sprites only;
// addChild keeps other nodes out.
CCSprite* spriteAt(CCArray* array, unsigned int index) {
    return array != nullptr && index < array->count() ? static_cast<CCSprite*>(array->objectAtIndex(index)) : nullptr;
}

}  // namespace

CCSpriteBatchNode::CCSpriteBatchNode() = default;

CCSpriteBatchNode::~CCSpriteBatchNode() {
    if (m_pobTextureAtlas != nullptr) m_pobTextureAtlas->release();
    if (m_pobDescendants != nullptr) m_pobDescendants->release();
}

// The initialiser's result is not passed on: the caller gets a node even when no atlas could be
// made, and the methods that test for a null atlas then treat the batch as empty.
CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCSpriteBatchNode* node = new CCSpriteBatchNode();
    node->initWithTexture(texture, capacity);
    node->autorelease();
    return node;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
    CCSpriteBatchNode* node = new CCSpriteBatchNode();
    node->initWithFile(fileImage, capacity);
    node->autorelease();
    return node;
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    CCTexture2D* texture =
        fileImage != nullptr ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    if (texture == nullptr) {
        CCLog("CCSpriteBatchNode: cannot load %s; the batch draws nothing", fileImage != nullptr ? fileImage : "");
    }
    return initWithTexture(texture, capacity);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (texture == nullptr) {
        CCTexture2D* empty = new CCTexture2D();
        const bool ok = setUp(empty, capacity);
        // Gives up the creating reference; from here on the texture lives by the reference the
        // atlas holds.
        empty->release();
        return ok;
    }
    return setUp(texture, capacity);
}

bool CCSpriteBatchNode::init() { return initWithTexture(nullptr, 0); }

// The new atlas is complete before the old one is released, so a failed initialisation leaves the
// earlier atlas in place. The blend function is reset before that point and changes even on
// failure. The two arrays are made only once and kept when the node is initialised again.
bool CCSpriteBatchNode::setUp(CCTexture2D* texture, unsigned int capacity) {
    m_blendFunc = kCCBlendFuncPremultiplied;
    if (capacity == 0) capacity = kDefaultCapacity;
    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    if (m_pobTextureAtlas != nullptr) m_pobTextureAtlas->release();
    m_pobTextureAtlas = atlas;
    if (!texture->hasPremultipliedAlpha()) m_blendFunc = kCCBlendFuncAlphaNonPremultiplied;

    if (m_pChildren == nullptr) {
        m_pChildren = CCArray::createWithCapacity(capacity);
        m_pChildren->retain();
    }
    if (m_pobDescendants == nullptr) {
        m_pobDescendants = CCArray::createWithCapacity(capacity);
        m_pobDescendants->retain();
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// ---- texture protocol ----

CCTexture2D* CCSpriteBatchNode::getTexture() {
    return m_pobTextureAtlas != nullptr ? m_pobTextureAtlas->getTexture() : nullptr;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    if (m_pobTextureAtlas == nullptr) return;
    m_pobTextureAtlas->setTexture(texture);
    // Only a missing or non-premultiplied texture changes the blend function here; a premultiplied
    // one leaves whatever was set before.
    if (texture == nullptr || !texture->hasPremultipliedAlpha()) m_blendFunc = kCCBlendFuncAlphaNonPremultiplied;
}

void CCSpriteBatchNode::setBlendFunc(_ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }
_ccBlendFunc CCSpriteBatchNode::getBlendFunc() { return m_blendFunc; }

// ---- children ----

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    CC_REFUSE_IF(child == nullptr, "addChild: null child");
    CC_REFUSE_IF(child->getParent() != nullptr, "addChild: child already has a parent");
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    CC_REFUSE_IF(sprite == nullptr, "CCSpriteBatchNode: only sprites can be children");
    // The base class links the child first, then appendChild gives it and its subtree their slots.
    // Refused children have left before this point, so neither the child list nor the atlas has
    // changed for them.
    CCNode::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (child == nullptr) return;
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    // Only direct children pass; a sprite deeper in the tree is ignored here and has to be removed
    // through its own parent.
    if (sprite == nullptr || m_pChildren == nullptr || !m_pChildren->containsObject(sprite)) return;
    // The atlas is cleared first, while the child list still keeps the sprite alive; the base
    // class may drop the last reference to it.
    removeSpriteFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "reorderChild: null child");
    if (child->getZOrder() == zOrder) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Descendants at every depth are detached, not just direct children, and this comes before the
    // base class lets go of the children, while the pointers in the array are still good.
    for (unsigned int i = 0; CCSprite* sprite = spriteAt(m_pobDescendants, i); ++i) sprite->setBatchNode(nullptr);
    CCNode::removeAllChildrenWithCleanup(cleanup);
    if (m_pobDescendants != nullptr) m_pobDescendants->removeAllObjects();
    if (m_pobTextureAtlas != nullptr) m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::increaseAtlasCapacity() {
    const unsigned int capacity = m_pobTextureAtlas->getCapacity();
    // The added 1 makes the integer division grow even tiny atlases: 0 gives 1, 1 gives 2, and the
    // default 29 gives 30 * 4 / 3 = 40. On failure the capacity stays as it was, so callers that
    // loop must compare it.
    const unsigned int quantity = (capacity + 1) * 4 / 3;
    if (!m_pobTextureAtlas->resizeCapacity(quantity)) {
        CCLog("CCSpriteBatchNode: cannot grow the atlas to %u quads", quantity);
    }
}

// Slots are given out parent first, then each child's subtree, in list order. With 5 descendants
// already present, a sprite with two childless children takes slot 5 and the children 6 and 7.
// This need not be the drawing order, so the dirty flag makes the next sortAllChildren put it
// right.
void CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    if (sprite == nullptr || m_pobTextureAtlas == nullptr || m_pobDescendants == nullptr) return;
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity()) increaseAtlasCapacity();
    m_pobDescendants->addObject(sprite);
    // The index is read after addObject, so the sprite's slot equals its position in the array;
    // insertQuad must use the same number to keep array and atlas parallel.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    const ccSpriteQuad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; CCSprite* child = spriteAt(children, i); ++i) appendChild(child);
}

// Works on one sprite at a time and then recurses. Each step closes the gap before the next
// begins, so a child's index is already corrected when its turn comes. Removing slot 1 of 0 to 3
// turns the later indices 2 and 3 into 1 and 2.
void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    if (sprite == nullptr || m_pobTextureAtlas == nullptr) return;
    if (sprite->getAtlasIndex() != kCCSpriteIndexNotInitialized) {
        m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    }
    sprite->setBatchNode(nullptr);
    if (m_pobDescendants != nullptr) {
        const unsigned int index = m_pobDescendants->indexOfObject(sprite);
        // A sprite placed by insertQuadFromSprite is not in the descendants array; for it no other
        // sprite's index is changed.
        if (index != CC_INVALID_INDEX) {
            m_pobDescendants->removeObjectAtIndex(index);
            for (unsigned int i = index; CCSprite* later = spriteAt(m_pobDescendants, i); ++i) {
                later->setAtlasIndex(later->getAtlasIndex() - 1);
            }
        }
    }
    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; CCSprite* child = spriteAt(children, i); ++i) removeSpriteFromAtlas(child);
}

void CCSpriteBatchNode::insertQuadFromSprite(CCSprite* sprite, unsigned int index) {
    CC_REFUSE_IF(sprite == nullptr || m_pobTextureAtlas == nullptr, "insertQuadFromSprite: no sprite or atlas");
    // Grows until the index fits and one slot is free: from capacity 29, index 50 needs two
    // rounds, 40 and then 54. If a round does not raise the capacity the method gives up, as the
    // loop would otherwise never end; the sprite is then untouched.
    while (index >= m_pobTextureAtlas->getCapacity() ||
           m_pobTextureAtlas->getCapacity() == m_pobTextureAtlas->getTotalQuads()) {
        const unsigned int before = m_pobTextureAtlas->getCapacity();
        increaseAtlasCapacity();
        if (m_pobTextureAtlas->getCapacity() <= before) return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    const ccSpriteQuad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    // The sprite is not added to the child list, so the update loop in draw does not reach it; its
    // transformed quad has to be written now.
    sprite->updateTransform();
}

// ---- ordering ----

void CCSpriteBatchNode::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();
    if (m_pChildren != nullptr && m_pChildren->count() > 0) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->sortAllChildren();
        }
        int index = 0;
        for (unsigned int i = 0; CCSprite* child = spriteAt(m_pChildren, i); ++i) updateAtlasIndex(child, &index);
    }
    m_bReorderChildDirty = false;
}

void CCSpriteBatchNode::swap(int oldIndex, int newIndex) {
    // Works on the array's storage directly. Both pointers stay in the array, so no reference
    // counts change.
    CCObject** items = m_pobDescendants->data->arr;
    ccSpriteQuad* quads = m_pobTextureAtlas->getQuads();
    CCObject* moving = items[oldIndex];
    items[oldIndex] = items[newIndex];
    // Only the displaced sprite gets its index here; placeAt has already set that of the moving
    // one.
    static_cast<CCSprite*>(items[oldIndex])->setAtlasIndex(static_cast<unsigned int>(oldIndex));
    items[newIndex] = moving;
    const ccSpriteQuad quad = quads[oldIndex];
    quads[oldIndex] = quads[newIndex];
    quads[newIndex] = quad;
}

// Slots below the running index are final, so a swap only disturbs sprites still to be placed. For
// slots A B C and drawing order C A B, placing C gives C B A, placing A gives C A B, and B is then
// already in its slot.
void CCSpriteBatchNode::placeAt(CCSprite* sprite, int* curIndex) {
    const int oldIndex = static_cast<int>(sprite->getAtlasIndex());
    sprite->setAtlasIndex(static_cast<unsigned int>(*curIndex));
    sprite->setOrderOfArrival(0);
    if (oldIndex != *curIndex) swap(oldIndex, *curIndex);
    ++*curIndex;
}

// Children with negative z order are drawn behind their parent and so get lower slots. With a
// running index of 4 and childless children at z -1, 0 and 2, the slots are 4 for the first child,
// 5 for the sprite, then 6 and 7.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, int* curIndex) {
    CCArray* children = sprite->getChildren();
    const unsigned int count = children != nullptr ? children->count() : 0;
    if (count == 0) {
        placeAt(sprite, curIndex);
        return;
    }
    bool placed = false;
    if (spriteAt(children, 0)->getZOrder() >= 0) {
        placeAt(sprite, curIndex);
        placed = true;
    }
    for (unsigned int i = 0; CCSprite* child = spriteAt(children, i); ++i) {
        if (!placed && child->getZOrder() >= 0) {
            placeAt(sprite, curIndex);
            placed = true;
        }
        updateAtlasIndex(child, curIndex);
    }
    // Every child had a negative z order, so the sprite comes after all of them.
    if (!placed) placeAt(sprite, curIndex);
}

// ---- drawing ----

namespace {
// A small batch (a nine-slice frame, a few sprites of a sheet) joins the quad queue, so it
// shares one draw with the sprites beside it; a large one keeps drawing from its own buffer,
// which is uploaded only when a quad changes.
constexpr unsigned int kQueuedBatchMaxQuads = 64;
}  // namespace

void CCSpriteBatchNode::draw() {
    if (m_pobTextureAtlas == nullptr || m_pobTextureAtlas->getTotalQuads() == 0) return;
    // A batch over an empty texture (an image that could not be loaded) draws nothing.
    CCTexture2D* texture = m_pobTextureAtlas->getTexture();
    if (m_pShaderProgram == nullptr || texture == nullptr || texture->getName() == 0) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    // Quads must be current before either path below reads them. Only direct children are called;
    // a sprite deeper down is reached through its parent's updateTransform.
    for (unsigned int i = 0; m_pChildren != nullptr && i < m_pChildren->count(); ++i) {
        static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->updateTransform();
    }
    const unsigned int quads = m_pobTextureAtlas->getTotalQuads();
    // The queue is given the program, texture name and blend function with the quads, so this path
    // sets none of them itself. A batch of exactly 64 quads still qualifies; 65 take the direct
    // path.
    if (quads <= kQueuedBatchMaxQuads && ccQuadQueueAccepts(m_pShaderProgram)) {
        ccQuadQueueAppendQuads(m_pShaderProgram, texture->getName(), m_blendFunc, m_pobTextureAtlas->getQuads(), quads);
        return;
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

// Children are not visited one by one, since draw covers them all. Sorting has to precede draw, or
// quads would appear in their old order, and an invisible node leaves before the grid visit
// begins, so begin and end stay paired.
void CCSpriteBatchNode::visit() {
    if (!m_bVisible) return;
    const bool gridActive = beginGridVisit(this);
    sortAllChildren();
    transform();
    draw();
    endGridVisit(this, gridActive);
}

}  // namespace engine
