/*
 * Cuts an image into nine sprites inside one batch node and lays them out for the node's content
 * size. The factories go through makeSprite to an init form, and those that succeed end in the
 * four-argument initWithBatchNode, which hands a non-null node to updateWithBatchNode. That method
 * also serves setSpriteFrame and the inset setters, so pieces are made in one place. It and
 * setContentSize only mark the layout stale; the next visit runs updatePositions before drawing.
 * Colour and opacity are kept here and pushed to the pieces, and a later rebuild applies them
 * again.
 */
#include "extensions/controls/CCScale9Sprite.h"

#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {
namespace extension {

using namespace scale9;

namespace {

// Room for one quad per piece.
constexpr unsigned int kBatchCapacity = 9;

template <class Init>
CCScale9Sprite* makeSprite(Init init) {
    // init runs before autorelease, so a sprite that fails still has this function as its only
    // owner and can be deleted outright.
    auto* sprite = new CCScale9Sprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

CCScale9Sprite::CCScale9Sprite() = default;

// The pieces and the batch node are held by references of this object's own, besides those their
// parents hold, so both are given back here.
CCScale9Sprite::~CCScale9Sprite() {
    for (Piece piece : {kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight}) {
        if (m_pieces[piece] != nullptr) m_pieces[piece]->release();
    }
    if (m_batchNode != nullptr) m_batchNode->release();
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithFile(file); });
}
CCScale9Sprite* CCScale9Sprite::create(const char* file, const engine::CCRect& rect) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithFile(file, rect); });
}
CCScale9Sprite* CCScale9Sprite::create(const char* file, const engine::CCRect& rect, const engine::CCRect& capInsets) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
CCScale9Sprite* CCScale9Sprite::createWithCapInsets(const engine::CCRect& capInsets, const char* file) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithFile(capInsets, file); });
}
CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(engine::CCSpriteFrame* frame) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(frame); });
}
CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(engine::CCSpriteFrame* frame, const engine::CCRect& capInsets) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(name); });
}
CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name, const engine::CCRect& capInsets) {
    return makeSprite([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}
CCScale9Sprite* CCScale9Sprite::createEmpty() {
    return makeSprite([](CCScale9Sprite* s) { return s->init(); });
}

bool CCScale9Sprite::init() { return initWithBatchNode(nullptr, engine::CCRectZero, engine::CCRectZero); }

bool CCScale9Sprite::initWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& rect,
                                       const engine::CCRect& capInsets) {
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& rect, bool rotated,
                                       const engine::CCRect& capInsets) {
    // With a null node the rebuild and the anchor are skipped, so init() on a new sprite leaves
    // the batch node null.
    if (batchNode != nullptr) {
        updateWithBatchNode(batchNode, rect, rotated, capInsets);
        setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, const engine::CCRect& rect, const engine::CCRect& capInsets) {
    // An image that cannot be loaded has no size to cut: fail before anything changes.
    engine::CCTexture2D* texture =
        file != nullptr ? engine::CCTextureCache::sharedTextureCache()->addImage(file) : nullptr;
    if (texture == nullptr) {
        ::CCLog("CCScale9Sprite: cannot load %s", file != nullptr ? file : "(null)");
        return false;
    }
    return initWithBatchNode(engine::CCSpriteBatchNode::createWithTexture(texture, kBatchCapacity), rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, const engine::CCRect& rect) {
    return initWithFile(file, rect, engine::CCRectZero);
}
// Argument order tells the two rectangles apart: before the file name it is the cap insets, after
// it the part of the image to use.
bool CCScale9Sprite::initWithFile(const engine::CCRect& capInsets, const char* file) {
    return initWithFile(file, engine::CCRectZero, capInsets);
}
bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, engine::CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrame(engine::CCSpriteFrame* frame, const engine::CCRect& capInsets) {
    CC_REFUSE_IF_RET(frame == nullptr, "a nine-slice sprite needs a sprite frame", false);
    engine::CCSpriteBatchNode* batch = engine::CCSpriteBatchNode::createWithTexture(frame->getTexture(), kBatchCapacity);
    // The rotated flag must travel with the rectangle, since pieceRects places the piece origins
    // differently for a frame stored rotated.
    return initWithBatchNode(batch, frame->getRect(), frame->isRotated(), capInsets);
}
bool CCScale9Sprite::initWithSpriteFrame(engine::CCSpriteFrame* frame) {
    return initWithSpriteFrame(frame, engine::CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name, const engine::CCRect& capInsets) {
    engine::CCSpriteFrame* frame =
        name != nullptr ? engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
    if (frame == nullptr) return false;
    return initWithSpriteFrame(frame, capInsets);
}
bool CCScale9Sprite::initWithSpriteFrameName(const char* name) {
    return initWithSpriteFrameName(name, engine::CCRectZero);
}

void CCScale9Sprite::releasePieces() {
    for (Piece piece : {kCentre, kTop, kTopLeft, kTopRight, kLeft, kRight, kBottomLeft, kBottom, kBottomRight}) {
        if (m_pieces[piece] != nullptr) m_pieces[piece]->release();
        // A null slot keeps the destructor from releasing the piece a second time and makes
        // updatePositions skip the layout.
        m_pieces[piece] = nullptr;
    }
}

bool CCScale9Sprite::updateWithBatchNode(engine::CCSpriteBatchNode* batchNode, const engine::CCRect& givenRect,
                                         bool rotated, const engine::CCRect& capInsets) {
    m_spriteFrameRotated = rotated;
    // Read up front because the new sprites start with their own defaults; both values are put
    // back on them at the end.
    const uint8_t opacity = getOpacity();
    const engine::ccColor3B color = getColor();

    // The batch node leaves the child list here but lives on through this object's own reference,
    // which setCapInsets depends on when it passes m_batchNode back in. Other children added to
    // this sprite are removed too.
    removeAllChildrenWithCleanup(true);
    releasePieces();

    // A node that is passed back in skips the swap, so its reference count stays balanced.
    if (batchNode != m_batchNode) {
        if (batchNode != nullptr) batchNode->retain();
        if (m_batchNode != nullptr) m_batchNode->release();
        m_batchNode = batchNode;
    }
    // Returning here leaves the rectangle, sizes and insets of the previous build in their fields.
    if (m_batchNode == nullptr) return true;
    // A reused node still holds the previous nine pieces, which would otherwise be drawn along
    // with the new ones.
    m_batchNode->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    engine::CCRect rect = givenRect;
    engine::CCTexture2D* texture = m_batchNode->getTextureAtlas()->getTexture();
    // A zero rectangle becomes the whole texture: for a 90 x 60 texture, (0, 0, 90, 60). Without a
    // texture the size stays zero.
    if (rect.equals(engine::CCRectZero)) {
        const engine::CCSize textureSize = texture != nullptr ? texture->getContentSize() : engine::CCSizeZero;
        rect = engine::CCRect(0, 0, textureSize.width, textureSize.height);
    }
    m_spriteRect = rect;
    m_naturalSize = rect.size;
    m_preferredSize = m_naturalSize;
    // With a 90 x 60 rectangle and zero insets this holds (30, 20, 30, 20), while m_capInsets
    // keeps the zeros as given.
    m_capInsetsInternal = effectiveInsets(rect.size, capInsets);

    const std::array<engine::CCRect, kPieceCount> rects = pieceRects(rect, rotated, capInsets);
    for (int piece = 0; piece < kPieceCount; ++piece) {
        // Not autoreleased: the reference from new is the one m_pieces owns until releasePieces or
        // the destructor.
        auto* sprite = new engine::CCSprite();
        sprite->initWithTexture(texture, rects[piece], rotated);
        m_pieces[piece] = sprite;
        // Corners (z 2) draw over edges (z 1), and edges over the centre (z 0). Tags differ from
        // piece indices, for example kBottom is index 2 but tag 4, so look pieces up through
        // m_pieces.
        m_batchNode->addChild(sprite, kPieceZOrder[piece], kPieceTag[piece]);
    }

    // Besides resetting the size to the natural one, this marks the positions stale, so the new
    // pieces are placed on the next visit.
    setContentSize(rect.size);
    addChild(m_batchNode);

    // Must follow the addChild loop, because the setters reach the pieces through the batch node's
    // children. The first build skips it and keeps the sprites' defaults.
    if (m_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

void CCScale9Sprite::setSpriteFrame(engine::CCSpriteFrame* frame) {
    CC_REFUSE_IF(frame == nullptr, "a nine-slice sprite needs a sprite frame");
    engine::CCSpriteBatchNode* batch = engine::CCSpriteBatchNode::createWithTexture(frame->getTexture(), kBatchCapacity);
    updateWithBatchNode(batch, frame->getRect(), frame->isRotated(), engine::CCRectZero);
    // The fields are cleared directly; going through the inset setters would rebuild all the
    // pieces once per edge.
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
}

void CCScale9Sprite::setContentSize(const engine::CCSize& size) {
    engine::CCNodeRGBA::setContentSize(size);
    // Layout waits for visit, so several size changes between two frames cost one placement.
    m_positionsAreDirty = true;
}

void CCScale9Sprite::setPreferredSize(const engine::CCSize& size) {
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(const engine::CCRect& capInsets) {
    if (m_batchNode == nullptr) return;
    // Copied first because the rebuild sets the content size to the natural one. A 30 x 30 image
    // shown at 200 x 50 drops to 30 x 30 inside the call and is then set back to 200 x 50.
    const engine::CCSize size = getContentSize();
    updateWithBatchNode(m_batchNode, m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(size);
}

// Each of the four inset setters rebuilds at once with the other three fields as they stand. On an
// unrotated 30 x 30 rectangle, a left inset of 10 alone gives insets (10, 0, 20, 30): no top,
// right or bottom strip until those are set.
void CCScale9Sprite::setInsetLeft(float value) {
    m_insetLeft = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetTop(float value) {
    m_insetTop = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetRight(float value) {
    m_insetRight = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetBottom(float value) {
    m_insetBottom = value;
    updateCapInset();
}

// Works from the four edge fields alone, so insets given straight to setCapInsets are replaced as
// soon as one edge is set.
void CCScale9Sprite::updateCapInset() {
    setCapInsets(capInsetsFromEdges(m_insetLeft, m_insetTop, m_insetRight, m_insetBottom, m_spriteRect.size,
                                    m_spriteFrameRotated));
}

void CCScale9Sprite::updatePositions() {
    // An empty sprite has no pieces and leaves here; a later build marks the positions stale
    // again, so clearing the flag in visit loses nothing.
    for (Piece piece : {kTopLeft, kTopRight, kBottomRight, kBottomLeft, kCentre}) {
        if (m_pieces[piece] == nullptr) return;
    }
    std::array<engine::CCSize, kPieceCount> sizes;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        sizes[piece] = m_pieces[piece] != nullptr ? m_pieces[piece]->getContentSize() : engine::CCSizeZero;
    }
    const Placement placement = placePieces(getContentSize(), sizes);
    for (Piece piece : {kBottomLeft, kBottomRight, kTopLeft, kTopRight, kLeft, kRight, kTop, kBottom, kCentre}) {
        engine::CCSprite* sprite = m_pieces[piece];
        if (sprite == nullptr) continue;
        // Placement positions are lower-left corners, so the anchor has to be there too; scaling
        // then grows a piece right and up from its position.
        sprite->setAnchorPoint(engine::CCPoint(0, 0));
        sprite->setPosition(placement.position[piece]);
        sprite->setScaleX(placement.scaleX[piece]);
        sprite->setScaleY(placement.scaleY[piece]);
    }
}

void CCScale9Sprite::visit() {
    // Has to come before the base visit, which draws the children with the positions and scales
    // they have at that moment.
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    engine::CCNodeRGBA::visit();
}

uint8_t CCScale9Sprite::getOpacity() { return m_opacity; }

void CCScale9Sprite::setOpacity(uint8_t opacity) {
    // While empty the call is dropped whole: m_opacity keeps its old value, and a later build does
    // not pick up the new one.
    if (m_batchNode == nullptr) return;
    m_opacity = opacity;
    engine::CCObject* child = nullptr;
    CCARRAY_FOREACH(m_batchNode->getChildren(), child) {
        if (auto* rgba = static_cast<engine::CCNode*>(child)->getRGBAProtocol()) rgba->setOpacity(opacity);
    }
}

void CCScale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    engine::CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parent's value is stored as this sprite's own: with 200 set before, a parent value of
    // 128 makes getOpacity answer 128.
    setOpacity(parentOpacity);
}

const engine::ccColor3B& CCScale9Sprite::getColor() { return m_color; }

void CCScale9Sprite::setColor(const engine::ccColor3B& color) {
    if (m_batchNode == nullptr) return;
    m_color = color;
    engine::CCObject* child = nullptr;
    CCARRAY_FOREACH(m_batchNode->getChildren(), child) {
        if (auto* rgba = static_cast<engine::CCNode*>(child)->getRGBAProtocol()) rgba->setColor(color);
    }
}

void CCScale9Sprite::updateDisplayedColor(const engine::ccColor3B& parentColor) {
    engine::CCNodeRGBA::updateDisplayedColor(parentColor);
    // As with opacity, the parent's colour ends up in m_color and on each piece that has the RGBA
    // protocol.
    setColor(parentColor);
}

void CCScale9Sprite::setOpacityModifyRGB(bool value) {
    // Dropped while empty, like colour and opacity, so the flag stays as it was.
    if (m_batchNode == nullptr) return;
    m_opacityModifyRGB = value;
    engine::CCObject* child = nullptr;
    CCARRAY_FOREACH(m_batchNode->getChildren(), child) {
        if (auto* rgba = static_cast<engine::CCNode*>(child)->getRGBAProtocol()) rgba->setOpacityModifyRGB(value);
    }
}

bool CCScale9Sprite::isOpacityModifyRGB() { return m_opacityModifyRGB; }

}  // namespace extension
}  // namespace engine
