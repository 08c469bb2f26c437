#pragma once
// The one-step guide laid over the whole running scene when the new-function pop-up announces
// the temple: the screen dimmed except one lit hole over the main interface's temple entry, a
// glowing button in the hole, a bobbing finger and a text box with a portrait.  Every touch
// that misses the button is swallowed; the button asks for the current temple task and
// removes the layer (the hub opens the temple when the answer arrives).
//
// It lays out its step from a GuideData record, as the tutorial's step layer does; its table
// has one row, step 0.
//
// The guide sheet is shared with the opening story and the tutorial overlay, so the layer
// counts itself among the sheet's users (GuideSheet) instead of unloading it, and on leaving
// puts the depth test back as it found it, so a tutorial running underneath keeps its state.
//
// Main thread only.
#include <string>

#include "engine/layers/CCLayer.h"

namespace engine {
class CCClippingNode;
class CCLabelTTF;
class CCLayerColor;
class CCMenu;
class CCMenuItemSprite;
class CCMoveTo;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class GuideData;

class NewFunStep : public engine::CCLayer {
public:
    // On the running scene, in front of everything the hub shows.
    static constexpr int kZOrder = 46000;
    static constexpr int kTouchPriority = -46001;
    static constexpr int kMenuPriority = -46002;
    static constexpr int kDimTag = 1;
    static constexpr int kDimOpacity = 102;
    static constexpr const char* kButtonFrame = "bg_xinshou_003.png";
    static constexpr const char* kFingerFrame = "bg_xinshou_001.png";
    static constexpr const char* kPortraitFrame = "rw_xingongneng_004.png";
    static constexpr const char* kHoleImage = "image/ui/guide/bg_xinshou_003.png";

    static NewFunStep* create();
    ~NewFunStep() override;

    // Touch on, the guide sheet taken, depth test and alpha blending on (the depth test's state
    // before is kept for the destructor).
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Logs both priorities and takes the touch: whatever the button's menu leaves ends here.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Shows step `step`; the first call also returns the hub to the main interface and builds
    // the view.
    void setStep(int step);
    // The button: at step 0 the guide flag off and "GetCurrentTempleTask" sent; then the layer
    // removes itself.
    void onGuideButton(engine::CCObject* sender);

    // The row of the step table for `step` (only step 0 exists; any other is laid out as 0),
    // on a screen `screenHeight` points tall.
    static void fillGuideData(GuideData* data, int step, float screenHeight);

    int getStep() const { return m_nNewFunStep; }
    bool isViewBuilt() const { return m_bViewBuilt; }
    GuideData* getGuideData() const { return m_pGuideData; }
    engine::CCClippingNode* getClip() const { return m_pClip; }
    engine::CCNode* getHoles() const { return m_pHoles; }
    engine::CCLayerColor* getDim() const { return m_pDim; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemSprite* getButton() const { return m_pButton; }
    engine::CCSprite* getFinger() const { return m_pFinger; }
    engine::CCLayer* getTextBox() const { return m_pTextBox; }
    engine::CCLabelTTF* getLabel() const { return m_pLabel; }
    engine::CCSprite* getIcon() const { return m_pIcon; }

private:
    NewFunStep() = default;

    void changeToInterface();
    void buildGuideData();
    void initView();
    void buildTextBox();
    void addHole(const engine::CCPoint& position, float scale);

    engine::CCLabelTTF* m_pLabel = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemSprite* m_pButton = nullptr;
    engine::CCSprite* m_pFinger = nullptr;
    engine::extension::CCScale9Sprite* m_pTextBoxFrame = nullptr;
    engine::extension::CCScale9Sprite* m_pTextBoxInner = nullptr;
    engine::CCLayer* m_pTextBox = nullptr;
    engine::CCClippingNode* m_pClip = nullptr;  // retained
    engine::CCNode* m_pContent = nullptr;       // retained
    engine::CCNode* m_pHoles = nullptr;         // retained
    engine::CCMoveTo* m_pMoveUp = nullptr;      // retained
    engine::CCMoveTo* m_pMoveBack = nullptr;    // retained
    GuideData* m_pGuideData = nullptr;          // owned
    engine::CCLayerColor* m_pDim = nullptr;     // a child of the inner clipping node
    int m_nNewFunStep = 0;
    bool m_bViewBuilt = false;
    // What init found and took, so the destructor gives back exactly that.
    bool m_bDepthTestBefore = false;
    bool m_bSheetHeld = false;
};
