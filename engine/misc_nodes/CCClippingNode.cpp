#include "engine/misc_nodes/CCClippingNode.h"

#include "engine/base/CCArray.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/misc_nodes/StencilLayers.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"

namespace engine {

namespace {

void setProgramRecursively(CCNode* node, CCGLProgram* program) {
    node->setShaderProgram(program);
    CCArray* children = node->getChildren();
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i))) setProgramRecursively(child, program);
    }
}

}  // namespace

CCClippingNode::~CCClippingNode() {
    if (m_pStencil != nullptr) m_pStencil->release();
}

CCClippingNode* CCClippingNode::create() { return create(nullptr); }

CCClippingNode* CCClippingNode::create(CCNode* stencil) {
    CCClippingNode* node = new CCClippingNode();
    if (!node->initWithStencilNode(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCClippingNode::init() { return initWithStencilNode(nullptr); }

bool CCClippingNode::initWithStencilNode(CCNode* stencil) {
    setStencil(stencil);
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    return true;
}

void CCClippingNode::setStencil(CCNode* stencil) {
    if (stencil != nullptr) stencil->retain();
    if (m_pStencil != nullptr) m_pStencil->release();
    m_pStencil = stencil;
}

// The stencil runs its actions and timers while this node is in the scene.  A node without
// a stencil simply has nothing to forward to.
void CCClippingNode::onEnter() {
    CCNode::onEnter();
    if (m_pStencil != nullptr) m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil != nullptr) m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart() {
    if (m_pStencil != nullptr) m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    if (m_pStencil != nullptr) m_pStencil->onExit();
    CCNode::onExit();
}

int CCClippingNode::stencilBits() { return StencilLayers::bits(); }
int CCClippingNode::currentLayer() { return StencilLayers::currentLayer(); }

void CCClippingNode::resetStencilStateForTesting() { StencilLayers::resetForTesting(); }

void CCClippingNode::visit() {
    if (StencilLayers::readBits() <= 0) {
        CCNode::visit();
        return;
    }
    if (m_pStencil == nullptr || !m_pStencil->isVisible()) {
        if (m_bInverted) CCNode::visit();
        return;
    }
    const int layer = StencilLayers::enterLayer();
    if (layer < 0) {
        // Nested too deep for the stencil buffer: unclipped.
        CCNode::visit();
        return;
    }
    const GLuint mask = 1u << layer;
    const gl::Api& g = gl::api();
    const StencilLayers::SavedState saved = StencilLayers::beginShape(mask);

    // Reset this layer's bit over the whole surface, whatever the model-view matrix is (a
    // rectangle drawn in the parent's space misses parts of the window under a moved or
    // scaled parent, and bits left from earlier frames would let content through).
    GLint clearValue = 0;
    g.glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    g.glClearStencil(m_bInverted ? static_cast<GLint>(mask) : 0);
    g.glClear(GL_STENCIL_BUFFER_BIT);
    g.glClearStencil(clearValue);

    // Draw the stencil shape into the bit.
    g.glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    g.glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    if (m_fAlphaThreshold < 1.0f) {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program != nullptr) {
            const GLint location = program->getUniformLocationForName(kCCUniformAlphaTestValue);
            program->use();
            program->setUniformLocationWith1f(location, m_fAlphaThreshold);
            setProgramRecursively(m_pStencil, program);
        }
    }
    kmGLPushMatrix();
    transform();
    m_pStencil->visit();
    kmGLPopMatrix();

    // Draw the content where every bit up to this layer is set.
    StencilLayers::beginContent(saved, mask);
    CCNode::visit();

    StencilLayers::restore(saved);
    StencilLayers::leaveLayer(layer);
}

}  // namespace engine
