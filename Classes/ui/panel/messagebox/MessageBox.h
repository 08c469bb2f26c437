#pragma once
// The modal message box, read from "ccb/MessageBox": a text, one or two buttons, an optional
// close button and an optional dim layer.  MessageBoxPanel carries exactly one box on the
// running scene and swallows every touch its buttons do not take (touchprio::kBoxPanel; the
// box's menus at touchprio::kBoxMenu are served first).
//
// Answering (callBackSure, callBackCancel, callBackClose) calls the callback while the box is
// still shown, then removes the carrying panel; a callback may open another box or remove the
// panel itself.
#include "Classes/framework/uiControl/CommonLayer.h"
#include "Classes/ui/panel/messagebox/MessageBoxArg.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/controls/CCScale9Sprite.h"

class MessageBox : public CommonLayer {
public:
    static MessageBox* create();
    MessageBox();
    ~MessageBox() override;

    // Every box alive whose callback is `gone` forgets it: answering such a box only removes
    // its panel.  Called by an object that answers boxes as it is destroyed, so an open
    // question never calls it afterwards.
    static void forgetCallback(const MessageBoxCallBack* gone);

    // The answers; each calls the callback (if any) with null, then removes the panel.
    virtual void callBackClose(engine::CCObject* sender);
    virtual void callBackSure(engine::CCObject* sender);
    virtual void callBackCancel(engine::CCObject* sender);
    // The title and the two-button labels from those cached frames.
    virtual void setMsgLabel(const char* title, const char* first, const char* second);
    // Fills the box (see the algorithm in MessageBox.cpp).  A record is read only by the
    // extended box; the plain box treats it as a null text (one log line).
    virtual void setMsg(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim, bool close);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;

    // The label's dimensions for a text of natural width `width`: wrapped at 500 points from
    // 500 on, else its natural single line (0).
    static float wrapWidthFor(float width);

    MessageBoxCallBack* getCallback() const { return m_pCallback; }
    engine::CCLabelTTF* getMsgLabel() const { return msg; }
    engine::CCMenu* getOneButtonMenu() const { return m_pMenu; }
    engine::CCMenu* getTwoButtonMenu() const { return m_cMenu; }
    engine::CCMenu* getCloseMenu() const { return m_pCloseMenu; }
    engine::CCMenuItemImage* getCloseButton() const { return m_pCloseBtn; }
    engine::CCLayerColor* getDimLayer() const { return m_pBGLayer; }
    engine::CCSprite* getHead() const { return head; }
    engine::CCSprite* getFirstLabel() const { return m_pMsgOneLabel; }
    engine::CCSprite* getSecondLabel() const { return m_pMsgTwoLabel; }
    engine::CCSprite* getCloseLabel() const { return m_pCloseLabel; }

protected:
    void setButtonMode(int mode);
    // Calls `answer` on the callback, then takes the panel off the scene.
    void answer(void (MessageBoxCallBack::*answer)(engine::CCObject*));

    engine::CCLabelTTF* msg = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenu* m_cMenu = nullptr;
    engine::CCSprite* head = nullptr;
    engine::CCSprite* m_pMsgOneLabel = nullptr;
    engine::CCSprite* m_pMsgTwoLabel = nullptr;
    engine::CCSprite* m_pCloseLabel = nullptr;
    engine::extension::CCScale9Sprite* m_sBG = nullptr;
    engine::CCLayerColor* m_pBGLayer = nullptr;
    engine::CCMenu* m_pCloseMenu = nullptr;
    engine::CCMenuItemImage* m_pCloseBtn = nullptr;
    MessageBoxCallBack* m_pCallback = nullptr;  // not retained
};

class MessageBoxLoader : public engine::CCNodeLoaderFor<MessageBoxLoader, MessageBox> {};
