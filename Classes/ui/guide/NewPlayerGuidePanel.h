#pragma once
// The tutorial overlay's container: the manager puts it on the running scene (tag 10086, z-order
// 46000) and it holds the step layer, which draws the dimmed mask, the lit hole, the button over
// it, the bobbing finger and the text box.  It sits at the window centre, can be shown or hidden,
// and, while guide touch is on, swallows every touch below the step layer's button.
#include "engine/layers/CCLayer.h"

class NewPlayerGuideStep;

class NewPlayerGuidePanel : public engine::CCLayer {
public:
    static constexpr int kTag = 10086;
    static constexpr int kZOrder = 46000;
    static constexpr int kTouchPriority = -46000;

    static NewPlayerGuidePanel* create();
    // Clears the manager's pointer when it names this panel, so an overlay removed by anyone
    // (a scene change, a removeFromParent) never leaves the manager holding a dead node.
    ~NewPlayerGuidePanel() override;
    bool init() override;
    void onEnter() override;

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    // Forgets the step layer when it is the child removed (the next step makes a new one).
    using engine::CCLayer::removeChild;
    void removeChild(engine::CCNode* child, bool cleanup) override;

    // Shows `step` (the step layer is made on first use).
    void setStep(int step);
    // Sets the step counter without showing anything (the step layer is made on first use).
    void jumpStep(int step);
    void setGuideVisible(bool visible);
    // Whether the panel and its step layer swallow touches; the button is not affected.
    void setGuideTouchEnable(bool on);

    NewPlayerGuideStep* getStep() const { return m_pStep; }

private:
    void ensureStep();

    NewPlayerGuideStep* m_pStep = nullptr;  // a child
};
