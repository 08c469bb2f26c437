#pragma once
// Stand-in for the login screen until the login subsystem lands.  It shows the project's
// own scene file, so a run shows the real layout and pictures; its buttons only log
// ("login screen stand-in: <callback>").  Nothing of the finished screens' behaviour is
// imitated, except the start of a game with a known account and token (standinStartGame),
// which lets a run reach a game server.
#include <string>

#include "Classes/RootScreens.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

// The login screen read from "ccb/LoginPanel.ccbi".
class LoginScreenStandin : public engine::CCLayer,
                           public engine::CCBSelectorResolver,
                           public engine::CCBMemberVariableAssigner {
public:
    static LoginScreenStandin* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                         const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onAccount(engine::CCObject* sender);
    void onService(engine::CCObject* sender);
    void onStartGame(engine::CCObject* sender);
    void onGuest(engine::CCObject* sender);
    void giveInfo(engine::CCObject* sender);
    void onTurnAccount(engine::CCObject* sender);

    // Enters the game with a known account and token: "启动游戏!", tutorial mode off, the
    // network check, the token and the login time (local, 14 digits) stored, the local touch
    // blocker shown, then GameManager::connect.  The token is never logged.
    void standinStartGame(const std::string& account, const std::string& token);

    // The account the start button uses (--standin-account); empty: none.  The token comes
    // from the environment variable STANDIN_LOGIN_TOKEN when the button is pressed.
    static void setStandinAccount(const std::string& account);
    static const std::string& standinAccount();

    // How many "uiLoadOK" this screen saw.
    int standinLoadOkCount() const { return m_loadOk; }

    // The slot's source: "LoginPanel" with this class's loader.
    static ScreenSource source();
    static bool isLoginScreen(engine::CCNode* node);

private:
    void onLoadOk(engine::CCObject*);
    void logCallback(const char* name);

    int m_loadOk = 0;
    bool m_shown = false;
};

class LoginScreenStandinLoader : public engine::CCNodeLoaderFor<LoginScreenStandinLoader, LoginScreenStandin> {};
