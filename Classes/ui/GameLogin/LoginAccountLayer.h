#pragma once
// The login screen's two account pop-ups, each in the common frame and read from its scene
// file ("ccb/LoginAccountLayer", "ccb/LoginRegistLayer") with the "CommonInfo" pair:
//
// LoginAccountLayer logs in to the account server with a typed account name and password
// (boxes 250 and 251, pre-filled with the saved "username" and "password"); a good login saves
// the pair, marks the run logged in and posts "UI_LOGIN_OPT_OK".
//
// LoginRegistLayer registers a new account (boxes 250-252, the last the confirmation); "ok"
// saves the pair and posts "UI_LOGIN_SHOW_LOGIN", so the login layer opens pre-filled.
//
// Each button removes the layer before it posts.  The typed text is checked first (empty,
// blank, confirmation); a refused check shows its toast and sends nothing.  A reply for a
// layer that has left the screen reaches nobody (Validation drops it).  The saved pair is
// written to the settings file at once and never logged.
#include <string>

#include "Classes/framework/uiControl/CommonLayer.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

class CommonInfo;

class LoginAccountLayer : public CommonLayer {
public:
    static LoginAccountLayer* create();
    ~LoginAccountLayer() override;

    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The frame's buttons: left, right, close.
    void onRegist(engine::CCObject* sender);
    void onLogin(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);
    // The account server's reply to onLogin (a CCString).
    void onLoginResponse(engine::CCObject* reply);
    void optErrorMsg(const std::string& reply);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCNode* getAccountNode() const { return m_accountNode; }

    static constexpr int kTouchPriority = -2048;  // touchprio::kHostBase, the first pop-up's place

private:
    engine::CCNode* m_accountNode = nullptr;   // retained while bound
    engine::CCNode* m_passwordNode = nullptr;  // retained while bound
    CommonInfo* m_pInfo = nullptr;             // retained while bound
};

class LoginAccountLayerLoader : public engine::CCNodeLoaderFor<LoginAccountLayerLoader, LoginAccountLayer> {};

class LoginRegistLayer : public TipLayer,
                         public engine::CCBMemberVariableAssigner,
                         public engine::CCBSelectorResolver,
                         public engine::CCNodeLoaderListener {
public:
    static LoginRegistLayer* create();
    ~LoginRegistLayer() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;

    // The frame's buttons: left, right, close.
    void onBackToLogin(engine::CCObject* sender);
    void onRegist(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);
    // The account server's reply to onRegist (a CCString).
    void onRegistResponse(engine::CCObject* reply);
    void optErrorMsg(const std::string& reply);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCNode* getRepasswordNode() const { return m_repasswordNode; }

private:
    engine::CCNode* m_accountNode = nullptr;     // retained while bound
    engine::CCNode* m_passwordNode = nullptr;    // retained while bound
    engine::CCNode* m_repasswordNode = nullptr;  // retained while bound
    CommonInfo* m_pInfo = nullptr;               // retained while bound
};

class LoginRegistLayerLoader : public engine::CCNodeLoaderFor<LoginRegistLayerLoader, LoginRegistLayer> {};
