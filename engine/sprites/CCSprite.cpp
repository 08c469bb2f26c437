/*
 * Keeps one textured, coloured quad and gets it on screen in one of two ways: the sprite draws it
 * itself, or a batch node draws it from a slot in its texture atlas. The creators and initialisers
 * end in the three-argument initWithTexture, and setTextureRect then turns a rect in points into
 * texture coordinates and, for an unbatched sprite, corner positions. A batched sprite instead has
 * its setters raise dirty flags, and updateTransform later works out the corners in the batch's
 * space and copies the quad into its slot. Colour changes go through updateColor, which rewrites
 * the corner colours in both modes. The texture must be set before the rect, because the
 * coordinates are fractions of its pixel size.
 */
#include "engine/sprites/CCSprite.h"

#include <cstring>
#include <utility>

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCImage.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccQuadQueue.h"
#include "engine/sprites/CCAnimationCache.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/support/CCAssert.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

constexpr const char* kWhiteTextureKey = "cc_2x2_white_image";

// Without a director the scale is 1, so points and pixels coincide and sprites can be set up
// before one exists.
float contentScale() {
    CCDirector* director = CCDirector::existingDirector();
    return director != nullptr ? director->getContentScaleFactor() : 1.0f;
}

// Texture sizes are measured in pixels while sprite rects are in points. At a scale of 2, the rect
// (10, 5, 30, 20) becomes (20, 10, 60, 40).
CCRect rectToPixels(const CCRect& r) {
    const float s = contentScale();
    return CCRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// Settles the reference the creator got from new: on success the autorelease pool takes it, so a
// caller who wants to keep the sprite must retain it; on failure it is dropped here and the caller
// gets null.
CCSprite* finish(CCSprite* sprite, bool ok) {
    if (ok) {
        sprite->autorelease();
        return sprite;
    }
    sprite->release();
    return nullptr;
}

}  // namespace

CCSprite::CCSprite() : m_transformToBatch(CCAffineTransformIdentity) {}

// The texture is the one object this class retains. The batch node and atlas pointers are
// borrowed, so they must not be released here.
CCSprite::~CCSprite() {
    if (m_pobTexture != nullptr) m_pobTexture->release();
}

// ---- creators ----

CCSprite* CCSprite::createEmpty() {
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->init());
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->initWithTexture(texture));
}

CCSprite* CCSprite::createWithTextureRect(CCTexture2D* texture, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->initWithTexture(texture, rect));
}

CCSprite* CCSprite::create(const char* file) {
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->initWithFile(file));
}

CCSprite* CCSprite::createWithFileRect(const char* file, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->initWithFile(file, rect));
}

// A null frame is turned away before anything is allocated; createWithSpriteFrameName relies on
// this for a null or unknown name.
CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    if (frame == nullptr) return nullptr;
    CCSprite* sprite = new CCSprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* name) {
    CCSpriteFrame* frame = name != nullptr ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)
                                           : nullptr;
    return createWithSpriteFrame(frame);
}

// ---- initialisers ----

bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

// A null texture takes the route through init, which passes a zero rect on and ends with the
// shared white texture from setTexture.
bool CCSprite::initWithTexture(CCTexture2D* texture) {
    if (texture == nullptr) return init();
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false);
}

// The other initialisers end here. It can run again on a live sprite, so it resets the quad,
// flips, offset and colours rather than trusting the values set at construction.
bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    // A sprite re-initialised inside a batch keeps its batch node and slot: dropping them
    // would leave its stale quad drawn and put every later slot out of step.
    const bool batched = m_pobBatchNode != nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);

    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kCCBlendFuncPremultiplied;
    m_bFlipX = m_bFlipY = false;

    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    m_bHasChildren = false;

    // Zeroing the whole quad matters because setTextureCoords may return early; the coordinates
    // then stay 0 instead of keeping those of an earlier texture.
    std::memset(&m_sQuad, 0, sizeof(m_sQuad));
    const ccColor4B white{255, 255, 255, 255};
    m_sQuad.bl.colors = white;
    m_sQuad.br.colors = white;
    m_sQuad.tl.colors = white;
    m_sQuad.tr.colors = white;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

    // Order matters: setTextureRect divides by the size of the texture in place, so the new one
    // has to be there first.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // The setters above may already have raised the recursive flag. It is cleared so that a later
    // move is not ignored by markTransformDirtyForBatch, while the plain dirty flag makes the next
    // updateTransform write the new quad into the kept slot.
    if (batched) {
        m_bRecursiveDirty = false;
        setDirty(true);
    } else {
        setBatchNode(nullptr);
    }
    return true;
}

// The texture comes from the shared cache. If loading fails, the function returns before touching
// the sprite, so its earlier state stands.
bool CCSprite::initWithFile(const char* file) {
    CC_REFUSE_IF_RET(file == nullptr, "CCSprite: no file name", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (texture == nullptr) return false;
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* file, const CCRect& rect) {
    CC_REFUSE_IF_RET(file == nullptr, "CCSprite: no file name", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (texture == nullptr) return false;
    return initWithTexture(texture, rect);
}

// The first call sets the sprite up with the frame's rect alone; setDisplayFrame then adds what
// that call cannot know: the trim offset, the rotation and the untrimmed size.
bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (frame == nullptr) return false;
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return ok;
}

bool CCSprite::initWithSpriteFrameName(const char* name) {
    if (name == nullptr) return false;
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (frame == nullptr) return false;
    return initWithSpriteFrame(frame);
}

// ---- texture and blending ----

void CCSprite::setTexture(CCTexture2D* texture) {
    // A batched sprite is drawn with the atlas texture, so it cannot change texture on its own;
    // the call is ignored.
    if (m_pobBatchNode != nullptr) return;
    // A null texture stands for plain white, so the sprite shows as a solid block in its own
    // colour. The pixels are 2 × 2 × 4 bytes = 16, all 0xff, and the cache key lets later sprites
    // share the same texture. If the image cannot be made, the texture stays null and draw does
    // nothing.
    if (texture == nullptr) {
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        texture = cache->textureForKey(kWhiteTextureKey);
        if (texture == nullptr) {
            unsigned char white[16];
            std::memset(white, 0xff, sizeof(white));
            CCImage* image = new CCImage();
            if (image->initWithImageData(white, sizeof(white), CCImage::kFmtRawData, 2, 2, 8)) {
                texture = cache->addUIImage(image, kWhiteTextureKey);
            }
            image->release();
        }
    }
    // The new texture is retained before the old one is released, so the member never holds an
    // unowned pointer. Blending is derived again only on a real change: a function chosen with
    // setBlendFunc survives setting the same texture but is replaced along with a different one.
    if (texture != m_pobTexture) {
        if (texture != nullptr) texture->retain();
        if (m_pobTexture != nullptr) m_pobTexture->release();
        m_pobTexture = texture;
        updateBlendFunc();
    }
}

CCTexture2D* CCSprite::getTexture() { return m_pobTexture; }
void CCSprite::setBlendFunc(_ccBlendFunc blendFunc) { m_sBlendFunc = blendFunc; }
_ccBlendFunc CCSprite::getBlendFunc() { return m_sBlendFunc; }

// Keeps blending and vertex colours in step. With premultiplied alpha the texels are already
// scaled by their alpha, so the vertex colour has to be scaled by the opacity too; otherwise a
// faded sprite would look too bright.
void CCSprite::updateBlendFunc() {
    if (m_pobTexture != nullptr && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = kCCBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = kCCBlendFuncAlphaNonPremultiplied;
        setOpacityModifyRGB(false);
    }
}

// ---- rect and texture coordinates ----

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

// `rect` is the part of the texture to show and `untrimmedSize` the size before transparent
// borders were cut off, which becomes the content size. The rotated flag is stored first because
// setTextureCoords reads it.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // Places the trimmed rect within the content size; the stored offset is between centres, and a
    // flip mirrors it. For a 60 × 40 rect in a 100 × 80 content size with offset (5, -3), the
    // lower left corner is at (5 + 20, -3 + 20) = (25, 17); with flipX it is at (-5 + 20, 17) =
    // (15, 17).
    CCPoint relative = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relative.x = -relative.x;
    if (m_bFlipY) relative.y = -relative.y;
    m_obOffsetPosition.x = relative.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relative.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    // In a batch the corners also depend on the node transforms, so they are left to
    // updateTransform.
    if (m_pobBatchNode != nullptr) {
        setDirty(true);
    } else {
        setQuadPositionsFromRect();
    }
}

// Corners in the sprite's own space, for the unbatched case where the model-view matrix does the
// placing. An offset of (25, 17) and a 60 × 40 rect give corners from (25, 17) to (85, 57).
void CCSprite::setQuadPositionsFromRect() {
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = ccVertex3F{x1, y1, 0};
    m_sQuad.br.vertices = ccVertex3F{x2, y1, 0};
    m_sQuad.tl.vertices = ccVertex3F{x1, y2, 0};
    m_sQuad.tr.vertices = ccVertex3F{x2, y2, 0};
}

void CCSprite::setVertexRect(const CCRect& rect) { m_obRect = rect; }

void CCSprite::setTextureCoords(CCRect rect) {
    rect = rectToPixels(rect);
    // The divisor must be the size of the texture that will really be bound, which for a batched
    // sprite is the atlas's, not its own m_pobTexture.
    CCTexture2D* texture = m_pobBatchNode != nullptr ? (m_pobTextureAtlas != nullptr ? m_pobTextureAtlas->getTexture()
                                                                                    : nullptr)
                                                     : m_pobTexture;
    if (texture == nullptr) return;
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    // A texture without pixels (GL-free, or an empty batch texture) has no coordinates.
    if (w <= 0 || h <= 0) return;

    // A rotated frame lies on its side in the texture: its width runs down and its height across.
    // A 60 × 40 rect at (10, 20) in a 200 × 100 texture, at scale 1, gives left 0.05, right (10 +
    // 40) / 200 = 0.25, top 0.2 and bottom (20 + 60) / 100 = 0.8. For the same reason flipX swaps
    // top and bottom, and flipY left and right.
    if (m_bRectRotated) {
        float left = rect.origin.x / w;
        float right = (rect.origin.x + rect.size.height) / w;
        float top = rect.origin.y / h;
        float bottom = (rect.origin.y + rect.size.width) / h;
        if (m_bFlipX) std::swap(top, bottom);
        if (m_bFlipY) std::swap(left, right);
        m_sQuad.bl.texCoords = ccTex2F{left, top};
        m_sQuad.br.texCoords = ccTex2F{left, bottom};
        m_sQuad.tl.texCoords = ccTex2F{right, top};
        m_sQuad.tr.texCoords = ccTex2F{right, bottom};
    } else {
        // Upright case: the same rect gives 0.05 to 0.35 across and 0.2 to 0.6 down. The lower
        // corners take `bottom`, the larger value, because image rows count downwards while the
        // sprite's y axis points up.
        float left = rect.origin.x / w;
        float right = (rect.origin.x + rect.size.width) / w;
        float top = rect.origin.y / h;
        float bottom = (rect.origin.y + rect.size.height) / h;
        if (m_bFlipX) std::swap(left, right);
        if (m_bFlipY) std::swap(top, bottom);
        m_sQuad.bl.texCoords = ccTex2F{left, bottom};
        m_sQuad.br.texCoords = ccTex2F{right, bottom};
        m_sQuad.tl.texCoords = ccTex2F{left, top};
        m_sQuad.tr.texCoords = ccTex2F{right, top};
    }
}

// ---- batched mode ----

CCSpriteBatchNode* CCSprite::getBatchNode() { return m_pobBatchNode; }

// Switches between the two modes. The node is not retained, so whoever detaches the sprite must
// pass null before the node goes away. Joining a batch does not assign a slot here; leaving one
// forgets it.
void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    m_pobBatchNode = batchNode;
    if (batchNode != nullptr) {
        m_transformToBatch = CCAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
    } else {
        m_uAtlasIndex = kCCSpriteIndexNotInitialized;
        m_pobTextureAtlas = nullptr;
        m_bRecursiveDirty = false;
        setDirty(false);
        // The quad may still hold corners in the batch's space, or the collapsed ones of a hidden
        // sprite, so they are rebuilt in local space for draw.
        setQuadPositionsFromRect();
    }
}

bool CCSprite::isDirty() { return m_bDirty; }
// Touches this sprite's flag only; use setDirtyRecursively when the children's corners are
// affected as well.
void CCSprite::setDirty(bool dirty) { m_bDirty = dirty; }

// `value` applies to this sprite, while child sprites are always marked dirty, since their corners
// are built on this sprite's transform.
void CCSprite::setDirtyRecursively(bool value) {
    m_bRecursiveDirty = value;
    setDirty(value);
    if (!m_bHasChildren) return;
    for (unsigned int i = 0; m_pChildren != nullptr && i < m_pChildren->count(); ++i) {
        if (CCSprite* child = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i))) child->setDirtyRecursively(true);
    }
}

// Flags the sprite and its ancestors up to the batch node, so that sortAllChildren can find its
// way down to the changed level. The early return ends the climb at sprites already flagged, and a
// parent that is not a sprite stops it.
void CCSprite::setReorderChildDirtyRecursively() {
    if (m_bReorderChildDirty) return;
    m_bReorderChildDirty = true;
    for (CCNode* node = m_pParent; node != nullptr && node != m_pobBatchNode; node = node->getParent()) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(node);
        if (sprite == nullptr) break;
        sprite->setReorderChildDirtyRecursively();
    }
}

// Parents must be updated before children, because a child reads its parent's m_transformToBatch
// and m_bShouldBeHidden. That is why the sprite finishes its own work before the base call at the
// end.
void CCSprite::updateTransform() {
    if (m_bDirty) {
        const bool parentIsBatch = m_pParent == nullptr || m_pParent == static_cast<CCNode*>(m_pobBatchNode);
        CCSprite* parentSprite = parentIsBatch ? nullptr : dynamic_cast<CCSprite*>(m_pParent);
        // A slot cannot simply be left out of the atlas, so a hidden sprite's corners all collapse
        // to one point, which covers no pixels. m_bShouldBeHidden hands the state down, hiding the
        // children of a hidden sprite even if they are visible themselves.
        if (!m_bVisible || (!parentIsBatch && parentSprite != nullptr && parentSprite->m_bShouldBeHidden)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices =
                ccVertex3F{0, 0, 0};
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (parentIsBatch || parentSprite == nullptr) {
                m_transformToBatch = nodeToParentTransform();
            } else {
                // The sprite's own transform applies first, then its parent's. A point that the
                // child moves to (10, 0), under a parent that scales by 2 and shifts by (100, 50),
                // lands at (120, 50) in the batch.
                m_transformToBatch = CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            }
            // The matrix is applied here on the CPU, as the sprites of a batch share one draw.
            // With scale 2 and shift (100, 50), the corner (25, 17) becomes (2 × 25 + 100, 2 × 17
            // + 50) = (150, 84).
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width;
            const float y2 = y1 + m_obRect.size.height;
            const float z = m_fVertexZ;
            m_sQuad.bl.vertices = ccVertex3F{t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z};
            m_sQuad.br.vertices = ccVertex3F{t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z};
            m_sQuad.tr.vertices = ccVertex3F{t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z};
            m_sQuad.tl.vertices = ccVertex3F{t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z};
        }
        if (m_pobTextureAtlas != nullptr) m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    CCNode::updateTransform();
}

// Called after a change that moves the corners. An unbatched sprite needs nothing, as its quad is
// in local space. If the recursive flag is already up, the mark has been made since the last
// updateTransform, so several setters in one frame cost a single walk through the children.
void CCSprite::markTransformDirtyForBatch() {
    if (m_pobBatchNode == nullptr || m_bRecursiveDirty) return;
    m_bRecursiveDirty = true;
    setDirty(true);
    if (m_bHasChildren) setDirtyRecursively(true);
}

// The setters from here on share a pattern: the base class stores the value first, then the sprite
// is marked so that updateTransform rebuilds its corners from it. Here the value becomes the z of
// the four corners.
void CCSprite::setVertexZ(float z) {
    CCNodeRGBA::setVertexZ(z);
    markTransformDirtyForBatch();
}
void CCSprite::setScaleX(float sx) {
    CCNodeRGBA::setScaleX(sx);
    markTransformDirtyForBatch();
}
void CCSprite::setScaleY(float sy) {
    CCNodeRGBA::setScaleY(sy);
    markTransformDirtyForBatch();
}
void CCSprite::setScale(float s) {
    CCNodeRGBA::setScale(s);
    markTransformDirtyForBatch();
}
void CCSprite::setScaleXY(float sx, float sy) {
    CCNodeRGBA::setScaleXY(sx, sy);
    markTransformDirtyForBatch();
}
void CCSprite::setPosition(const CCPoint& position) {
    CCNodeRGBA::setPosition(position);
    markTransformDirtyForBatch();
}
void CCSprite::setSkewX(float sx) {
    CCNodeRGBA::setSkewX(sx);
    markTransformDirtyForBatch();
}
void CCSprite::setSkewY(float sy) {
    CCNodeRGBA::setSkewY(sy);
    markTransformDirtyForBatch();
}
void CCSprite::setAnchorPoint(const CCPoint& point) {
    CCNodeRGBA::setAnchorPoint(point);
    markTransformDirtyForBatch();
}
// Visibility counts as a transform change in a batch, because hiding and showing are done by
// collapsing and rebuilding the quad.
void CCSprite::setVisible(bool visible) {
    CCNodeRGBA::setVisible(visible);
    markTransformDirtyForBatch();
}
void CCSprite::setRotation(float rotation) {
    CCNodeRGBA::setRotation(rotation);
    markTransformDirtyForBatch();
}
void CCSprite::setRotationX(float rotation) {
    CCNodeRGBA::setRotationX(rotation);
    markTransformDirtyForBatch();
}
void CCSprite::setRotationY(float rotation) {
    CCNodeRGBA::setRotationY(rotation);
    markTransformDirtyForBatch();
}
void CCSprite::ignoreAnchorPointForPosition(bool ignore) { CCNodeRGBA::ignoreAnchorPointForPosition(ignore); }

// ---- children ----

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
    // The refusals come before the batch is told, so a rejected child leaves no slot behind.
    CC_REFUSE_IF(child == nullptr, "addChild: null child");
    CC_REFUSE_IF(child->getParent() != nullptr, "addChild: child already has a parent");
    // Descendants of a batched sprite are drawn from the same atlas, so each must be a sprite able
    // to fill a slot. The reorder flag is raised because the new child's place in the drawing
    // order still has to be settled.
    if (m_pobBatchNode != nullptr) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        CC_REFUSE_IF(sprite == nullptr, "CCSprite: a batched sprite takes only sprites as children");
        CC_REFUSE_IF(child == this, "addChild: a node cannot be its own child");
        m_pobBatchNode->appendChild(sprite);
        if (!m_bReorderChildDirty) setReorderChildDirtyRecursively();
    }
    CCNodeRGBA::addChild(child, zOrder, tag);
    // Lets the dirty marking skip the child walk for sprites that have no children.
    m_bHasChildren = true;
}

// The containsObject test keeps a sprite that belongs elsewhere from losing its slot. The slot is
// given up before the base call, which may drop the last reference to the child.
void CCSprite::removeChild(CCNode* child, bool cleanup) {
    if (m_pobBatchNode != nullptr) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        if (sprite != nullptr && m_pChildren != nullptr && m_pChildren->containsObject(sprite)) {
            m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    CCNodeRGBA::removeChild(child, cleanup);
}

void CCSprite::reorderChild(CCNode* child, int zOrder) {
    CC_REFUSE_IF(child == nullptr, "reorderChild: null child");
    if (child->getZOrder() == zOrder) return;
    // The batch is asked for a reorder only when the flag is not yet up; a pending one will cover
    // this change as well.
    if (m_pobBatchNode != nullptr && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNodeRGBA::reorderChild(child, zOrder);
}

// Slots are freed while the children are still alive and listed; after the base call there would
// be nothing left to walk.
void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pobBatchNode != nullptr && m_pChildren != nullptr) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i))) {
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

// In a batch the sort continues into the children, because the order of the whole subtree decides
// the slots. Levels without the reorder flag return at once.
void CCSprite::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    CCNodeRGBA::sortAllChildren();
    if (m_pobBatchNode != nullptr && m_pChildren != nullptr) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->sortAllChildren();
        }
    }
}

// ---- drawing ----

void CCSprite::draw() {
    if (m_pobTexture == nullptr || m_pShaderProgram == nullptr) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    // When the queue accepts this shader, the quad is handed over with its texture and blend
    // function for a later draw, and the immediate GL calls below are skipped.
    if (ccQuadQueueAccepts(m_pShaderProgram)) {
        ccQuadQueueAppendStrip(m_pShaderProgram, m_pobTexture->getName(), m_sBlendFunc, m_sQuad);
        return;
    }
    // The program must be current before its uniforms are set, since GL writes uniforms to the
    // program in use.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture->getName());
    // Client arrays: ccGLEnableVertexAttribs unbinds any vertex array object, and the
    // atlases leave no GL_ARRAY_BUFFER bound.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    // The pointers lead straight into m_sQuad, with no buffer object. Colour bytes are normalised,
    // so 255 reaches the shader as 1.0. The strip takes the four corners in their memory order, so
    // the layout of the quad struct decides which triangles appear.
    const gl::Api& g = gl::api();
    const GLsizei stride = sizeof(ccSpriteVertex);
    const char* base = reinterpret_cast<const char*>(&m_sQuad);
    g.glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                            base + offsetof(ccSpriteVertex, vertices));
    g.glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                            base + offsetof(ccSpriteVertex, texCoords));
    g.glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            base + offsetof(ccSpriteVertex, colors));
    g.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCount();
}

// ---- colour ----

void CCSprite::updateColor() {
    // Works from the displayed values, which include what is passed down from the parent. With
    // m_bOpacityModifyRGB set, red 200 at opacity 128 becomes 200 × 128 / 255 = 100, cut to a
    // whole number; alpha itself stays 128.
    ccColor4B colour{_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    if (m_bOpacityModifyRGB) {
        colour.r = static_cast<uint8_t>(colour.r * (_displayedOpacity / 255.0f));
        colour.g = static_cast<uint8_t>(colour.g * (_displayedOpacity / 255.0f));
        colour.b = static_cast<uint8_t>(colour.b * (_displayedOpacity / 255.0f));
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = colour;
    // A sprite with a slot updates it at once, since a colour change does not move the corners.
    // Without one yet, the dirty flag leaves the copy to updateTransform.
    if (m_pobBatchNode != nullptr) {
        if (m_uAtlasIndex != kCCSpriteIndexNotInitialized && m_pobTextureAtlas != nullptr) {
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        } else {
            setDirty(true);
        }
    }
}

// Here and in the three methods below, the base call comes first because it settles the displayed
// values that updateColor reads.
void CCSprite::setOpacity(uint8_t opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}
void CCSprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}
void CCSprite::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}
void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}
void CCSprite::setOpacityModifyRGB(bool value) {
    if (m_bOpacityModifyRGB == value) return;
    m_bOpacityModifyRGB = value;
    updateColor();
}
bool CCSprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

// ---- flipping and frames ----

void CCSprite::setFlipX(bool flipX) {
    // A flip leaves the node's scale alone: the stored rect, itself unflipped, is applied again so
    // that setTextureRect swaps the texture coordinates and mirrors the trim offset.
    if (m_bFlipX == flipX) return;
    m_bFlipX = flipX;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::setFlipY(bool flipY) {
    if (m_bFlipY == flipY) return;
    m_bFlipY = flipY;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

// The offset and the texture go in before setTextureRect, which reads both. A null frame leaves
// the current picture in place.
void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (frame == nullptr) return;
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    if (texture != m_pobTexture) setTexture(texture);
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

// Compares the rect, the GL texture name and the trim offset, so two frame objects describing the
// same picture count as equal. A missing texture compares as name 0.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
    if (frame == nullptr) return false;
    CCTexture2D* texture = frame->getTexture();
    const GLuint frameName = texture != nullptr ? texture->getName() : 0;
    const GLuint ownName = m_pobTexture != nullptr ? m_pobTexture->getName() : 0;
    return frame->getRect().equals(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

// Builds a new frame from the current state, converting the stored points back to pixels. The
// offset passed is the unflipped one, so the sprite's flips are not part of the frame.
CCSpriteFrame* CCSprite::displayFrame() {
    const float s = contentScale();
    return CCSpriteFrame::createWithTexture(
        m_pobTexture, rectToPixels(m_obRect), m_bRectRotated,
        CCPoint(m_obUnflippedOffsetPositionFromCenter.x * s, m_obUnflippedOffsetPositionFromCenter.y * s),
        CCSize(m_obContentSize.width * s, m_obContentSize.height * s));
}

// `index` counts from 0, so an animation of 5 frames accepts 0 to 4. An unknown name or an index
// out of range leaves the current frame showing. Negative values are refused before the cast to
// unsigned, which would turn them into huge numbers.
void CCSprite::setDisplayFrameWithAnimationName(const char* name, int index) {
    if (name == nullptr || index < 0) return;
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(name);
    if (animation == nullptr) return;
    CCArray* frames = animation->getFrames();
    if (frames == nullptr || static_cast<unsigned int>(index) >= frames->count()) return;
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(index)));
    if (frame == nullptr) return;
    setDisplayFrame(frame->getSpriteFrame());
}

}  // namespace engine
