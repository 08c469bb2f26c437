#pragma once
// The standard frame of the game's pop-ups, read from "ccb/CommonInfo" with CommonInfoLoader:
// a stretchable background, a title image on its own stretched base, a sub-title, a close
// button and up to three bottom buttons (left, middle, right) with label images.  It is a
// pop-up itself (dim opacity 155, swallowing at touchprio::kPopup once entered), also when
// another pop-up embeds it; its menu is served first (touchprio::kFrameMenu, or the frame's
// priority - 1 after setPriority).
//
// Button tags from the scene file choose the callback pair: middle 0, close 1, left 2, right 3.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/controls/CCScale9Sprite.h"

class CommonInfo : public TipLayer,
                   public engine::CCBMemberVariableAssigner,
                   public engine::CCBSelectorResolver,
                   public engine::CCNodeLoaderListener {
public:
    static CommonInfo* create();
    ~CommonInfo() override;

    virtual engine::CCSize getPopupSize() { return m_popupSize; }
    // Stores the size and lays out the frame; the buttons stay where they were.
    virtual void setPopupSize(engine::CCSize size);
    virtual int getBtnMode() { return m_nBtnMode; }
    // Clamps into 0..2 (0 no bottom button, 1 middle, 2 left and right), then lays out the
    // frame and the buttons.
    virtual void setBtnMode(int mode);
    virtual std::string getPanelName() { return m_panelName; }
    virtual void setPanelName(std::string name) { m_panelName = std::move(name); }
    virtual int getBtnOffsetX() { return m_nBtnOffsetX; }
    virtual void setBtnOffsetX(int offset);
    virtual int getBtnOffsetY() { return m_nBtnOffsetY; }
    virtual void setBtnOffsetY(int offset);
    virtual int getTitleOffset() { return m_nTitleOffset; }
    virtual void setTitleOffset(int offset);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Calls the pair stored for the pressed item's tag, if it has a target.
    virtual void callBackBtn(engine::CCObject* sender);

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    // Logs the touch and takes it.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Kind 0 left (tag 2), 1 middle (tag 0), 2 right (tag 3), 3 close (tag 1); others nothing.
    void setBtnCallBack(int kind, engine::CCObject* target, engine::SEL_MenuHandler selector);
    void setBtnCallBack0(engine::CCObject* target, engine::SEL_MenuHandler selector);
    void setBtnCallBack1(engine::CCObject* target, engine::SEL_MenuHandler selector);
    void setBtnCallBack2(engine::CCObject* target, engine::SEL_MenuHandler selector);
    void setBtnCallBack3(engine::CCObject* target, engine::SEL_MenuHandler selector);
    // Kind 0 left, 1 middle, 2 right, 3 close; others null.
    engine::CCMenuItemImage* getButton(int kind);
    // Kind 0 left, 2 right, any other the middle label.
    engine::CCSprite* getBtnFont(int kind);
    // Kind 0 left, 1 middle, 2 right: the label image from that cached frame; others nothing.
    void setBtnFontFrame(int kind, const char* frameName);
    // A cached frame becomes the title (its base stretched to fit); an absent one changes only
    // the visibility.
    void setTitle(const char* frameName, bool visible);
    void setSubTitle(const char* text, bool visible);
    // The frame at `priority`, its menu one in front; the flag changes nothing.
    void setPriority(int priority, bool flag = false);
    void showDownBg(bool) {}

    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCSprite* getTitleSprite() const { return m_sTitle; }
    engine::CCLabelTTF* getSubTitleLabel() const { return m_lSubTitle; }
    engine::extension::CCScale9Sprite* getBackground() const { return m_pScale9Bg; }
    engine::extension::CCScale9Sprite* getBasemap() const { return m_Basemap; }

protected:
    void layoutFrame();
    void layoutButtons();

    engine::CCSize m_popupSize{580, 480};
    int m_nBtnMode = 1;
    std::string m_panelName;
    int m_nBtnOffsetX = 0;
    int m_nBtnOffsetY = 0;
    int m_nTitleOffset = 0;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_sTitle = nullptr;
    engine::CCMenuItemImage* m_pCloseBtn = nullptr;
    engine::extension::CCScale9Sprite* m_pScale9Bg = nullptr;
    engine::CCMenuItemImage* m_pMiddleBtn = nullptr;
    engine::CCMenuItemImage* m_pLeftBtn = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCSprite* m_pLeftFont = nullptr;
    engine::CCSprite* m_pMiddleFont = nullptr;
    engine::CCSprite* m_pRightFont = nullptr;
    engine::CCLabelTTF* m_lSubTitle = nullptr;
    engine::extension::CCScale9Sprite* m_Basemap = nullptr;

    struct Callback {
        engine::CCObject* target = nullptr;  // not retained
        engine::SEL_MenuHandler selector = nullptr;
    };
    Callback m_callbacks[4];  // by button tag
};

class CommonInfoLoader : public engine::CCNodeLoaderFor<CommonInfoLoader, CommonInfo> {};
