/*
 * Places a bone's sprite and writes it as a quad into a texture atlas. setSkinData turns a
 * placement into skinTransform, updateArmatureTransform combines that with the bone's matrix in
 * the cached node transform, and updateTransform computes the four corners from the cached result.
 * The bone has to be set before the skin data for its matrix to take part at once. Bone and
 * armature are plain pointers that the skin does not retain.
 */
#include "extensions/studio/Armature/display/CCSkin.h"

#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "extensions/studio/Armature/CCBone.h"

namespace engine {
namespace extension {

namespace {

// Radians to degrees as the placements are converted everywhere: the float 180 / pi.
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

CCSkin* CCSkin::create() {
    CCSkin* skin = new CCSkin();
    if (skin->init()) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

CCSkin* CCSkin::createWithSpriteFrameName(const char* frameName) {
    CCSkin* skin = new CCSkin();
    if (skin->initWithSpriteFrameName(frameName)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

CCSkin::~CCSkin() = default;

bool CCSkin::initWithSpriteFrameName(const char* frameName) {
    if (frameName == nullptr) return false;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (frame == nullptr) return false;
    const bool ok = initWithSpriteFrame(frame);
    displayName = frameName;
    return ok;
}

bool CCSkin::initWithFile(const char* file) {
    const bool ok = CCSprite::initWithFile(file);
    displayName = file != nullptr ? file : "";
    return ok;
}

void CCSkin::setSkinData(const CCBaseData& data) {
    skinData.copy(&data);
    setScaleX(skinData.scaleX);
    setScaleY(skinData.scaleY);
    // The y skew runs opposite to the node's y rotation, hence the minus sign below. Skews of 0.5
    // and -0.5 radians both give about 28.65 degrees, and equal angles on the two axes are a plain
    // rotation.
    setRotationX(skinData.skewX * kRadiansToDegrees);
    setRotationY(-skinData.skewY * kRadiansToDegrees);
    setPosition(engine::CCPoint(skinData.x, skinData.y));
    // The setters above marked the node dirty, so this rebuilds the matrix from the skin data
    // alone; it has to be saved before the next call overwrites the same cache.
    skinTransform = nodeToParentTransform();
    updateArmatureTransform();
}

void CCSkin::updateArmatureTransform() {
    if (bone == nullptr) return;
    // The cached transform is overwritten with skin-to-armature and stays until a setter marks
    // the node dirty again.
    m_sTransform = engine::CCAffineTransformConcat(skinTransform, bone->getNodeToArmatureTransform());
    // With a batch node the armature's own placement goes into the matrix too, which puts the
    // corners in the space of the armature's parent.
    if (armature != nullptr && armature->getBatchNode() != nullptr) {
        m_sTransform = engine::CCAffineTransformConcat(m_sTransform, armature->nodeToParentTransform());
    }
    m_bTransformDirty = false;
    // The stored inverse belongs to the previous matrix, so it is marked for recomputing.
    m_bInverseDirty = true;
}

void CCSkin::updateTransform() {
    if (!isVisible()) {
        // A hidden skin still takes a quad in the atlas, but its corners coincide, so it covers no
        // area.
        m_sQuad.bl.vertices = m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices =
            engine::ccVertex3F{0, 0, 0};
    } else {
        const engine::CCAffineTransform& t = m_sTransform;
        // Offset and size give the rectangle before the transform: offset (2, 3) and size 10 by 20
        // span (2, 3) to (12, 23). Under a plain move by (100, 50), bl lands on (102, 53) and tr
        // on (112, 73).
        const float x1 = m_obOffsetPosition.x;
        const float y1 = m_obOffsetPosition.y;
        const float x2 = x1 + m_obRect.size.width;
        const float y2 = y1 + m_obRect.size.height;
        const float z = m_fVertexZ;
        m_sQuad.bl.vertices = engine::ccVertex3F{x1 * t.a + y1 * t.c + t.tx, x1 * t.b + y1 * t.d + t.ty, z};
        m_sQuad.br.vertices = engine::ccVertex3F{x2 * t.a + y1 * t.c + t.tx, x2 * t.b + y1 * t.d + t.ty, z};
        m_sQuad.tr.vertices = engine::ccVertex3F{x2 * t.a + y2 * t.c + t.tx, x2 * t.b + y2 * t.d + t.ty, z};
        m_sQuad.tl.vertices = engine::ccVertex3F{x1 * t.a + y2 * t.c + t.tx, x1 * t.b + y2 * t.d + t.ty, z};
    }
    // Each call appends one quad; the armature grows the atlas before a full one is written.
    if (m_pobTextureAtlas != nullptr) m_pobTextureAtlas->updateQuad(&m_sQuad, m_pobTextureAtlas->getTotalQuads());
}

engine::CCAffineTransform CCSkin::nodeToWorldTransform() {
    if (armature == nullptr) return m_sTransform;
    return engine::CCAffineTransformConcat(m_sTransform, armature->nodeToWorldTransform());
}

void CCSkin::setBone(CCBone* value) {
    bone = value;
    if (bone != nullptr && bone->getArmature() != nullptr) {
        armature = bone->getArmature();
        // The atlas is chosen by the skin's current texture, so the frame has to be loaded before
        // the bone is set.
        setTextureAtlas(armature->getTextureAtlasForTexture(getTexture()));
    }
}

}  // namespace extension
}  // namespace engine
