#pragma once
// The tutorial overlay's content: a mask dimming the whole screen except one hole per shown step,
// a button over the hole, a finger bobbing beside it and, for some steps, a text box with a
// portrait and a line of story.  It holds the fourteen step layouts, the step counter, and answers
// the commands the game intercepts while tutoring ("DataNewPlayerGuide").
//
// All positions are relative to the window centre (the panel sits there); the clipping nodes'
// origin is the screen's bottom-left corner, so a hole at buttonPos + centre lies under the button.
#include <array>

#include "engine/layers/CCLayer.h"

namespace engine {
class CCClippingNode;
class CCLabelTTF;
class CCMenu;
class CCMenuItemSprite;
class CCMoveTo;
class CCSprite;
}  // namespace engine
class GuideData;

class NewPlayerGuideStep : public engine::CCLayer {
public:
    static constexpr int kSteps = 14;
    static constexpr int kLayerTouchPriority = -46001;
    static constexpr int kMenuTouchPriority = -46002;
    static constexpr int kDimTag = 1;
    static constexpr const char* kHoleImage = "image/ui/guide/bg_xinshou_002.png";
    static constexpr const char* kButtonFrame = "bg_xinshou_002.png";
    static constexpr const char* kFingerFrame = "bg_xinshou_001.png";
    static constexpr const char* kPortraitFrame = "rw_xingongneng_004.png";
    // The portrait after the scripted transformation (the companion has changed its form).
    static constexpr const char* kTransformedPortraitFrame = "rw_xingongneng_003.png";

    static NewPlayerGuideStep* create();
    ~NewPlayerGuideStep() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Shows the layout of `step` (building the view first when needed); the counter is not
    // changed and the new hole carries the counter's value.  Steps above 13 show nothing new.
    void setStep(int step);
    void jumpStep(int step) { m_nStep = step; }
    void setGuideTouchEnable(bool on);
    // The button's callback: posts "UINewPlaerGuide" with the step just completed, then shows
    // the next one.
    void onGuideButton(engine::CCObject* sender);
    // An intercepted command (the object is its text, unused: the reply depends on the step).
    void onNewPlayerGuideData(engine::CCObject* object);

    int getStepNumber() const { return m_nStep; }
    bool isViewBuilt() const { return m_bViewBuilt; }
    const GuideData* guideData(int step) const;
    engine::CCLabelTTF* getLabel() const { return m_pLabel; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemSprite* getButton() const { return m_pButton; }
    engine::CCSprite* getFinger() const { return m_pFinger; }
    engine::CCLayer* getTextBox() const { return m_pTextBox; }
    engine::CCClippingNode* getClip() const { return m_pClip; }
    engine::CCNode* getHoles() const { return m_pHoles; }

private:
    void buildGuideData();
    void initView();
    void addHole(const GuideData& shown);
    // Ends a tutorial that has no layout left to show (see onNewPlayerGuideData).
    void endTutorialPastLastLayout();

    engine::CCLabelTTF* m_pLabel = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemSprite* m_pButton = nullptr;
    engine::CCSprite* m_pFinger = nullptr;
    engine::CCLayer* m_pTextBox = nullptr;
    engine::CCClippingNode* m_pClip = nullptr;  // retained
    engine::CCNode* m_pContent = nullptr;       // retained
    engine::CCNode* m_pHoles = nullptr;         // retained
    engine::CCMoveTo* m_pMoveUp = nullptr;
    engine::CCMoveTo* m_pMoveBack = nullptr;
    std::array<GuideData*, kSteps> m_guideData{};  // owned
    int m_nStep = 0;
    bool m_bViewBuilt = false;
    bool m_bSheetHeld = false;
};
