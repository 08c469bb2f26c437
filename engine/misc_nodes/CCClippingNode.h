#pragma once
// Draws its children only where its stencil node draws (or only where it does not, when
// inverted), with one bit of the stencil buffer per nesting level.  The stencil is not a
// child: it is drawn in this node's space into the stencil buffer only, and it enters and
// leaves the scene with this node.
//
// The stencil bit count is read at the first visit made with a GL context (so a clipping
// node can be built without one); a count of 0 draws every clipping node unclipped.
#include "engine/base/CCNode.h"

namespace engine {

class CCClippingNode : public CCNode {
public:
    ~CCClippingNode() override;
    // Without a stencil.
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* stencil);

    bool init() override;
    // Stores (retains) the stencil; alpha threshold 1; not inverted.  True.
    virtual bool initWithStencilNode(CCNode* stencil);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* stencil);
    // Stencil pixels with alpha not above the threshold do not count; 1 counts every pixel
    // drawn.
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float threshold) { m_fAlphaThreshold = threshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool inverted) { m_bInverted = inverted; }

    // The process-wide stencil bit count (-1 until read) and current layer (-1 outside any
    // clipping level), and a reset of both for tests that change the surface.  These are the
    // values of StencilLayers, which every stencil-clipping node of the engine shares.
    static int stencilBits();
    static int currentLayer();
    static void resetStencilStateForTesting();

protected:
    CCClippingNode() = default;

    CCNode* m_pStencil = nullptr;
    float m_fAlphaThreshold = 0.0f;
    bool m_bInverted = false;
};

}  // namespace engine
