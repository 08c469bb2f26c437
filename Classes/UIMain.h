#pragma once
// The root layer of the run's only scene.  It shows the logo, runs the one-step start-up load
// (language file, game manager, every rules table) while the logo is held, then shows the
// login screen, and from then on owns the top-level screens as tagged children: the login
// screen (10), character creation (11), the hub (12), the opening story (13) and the battle
// screen (15).  Five notifications switch between them.  The screens come from the slots of
// RootScreens.
//
// Main thread only; every handler runs inside a notification post.
#include <string>
#include <vector>

#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"

namespace engine {
class CCScene;
}

class UIMain : public engine::CCLayer, public MessageBoxCallBack {
public:
    static constexpr int kTag = 250;
    enum ChildTag { kTagLogin = 10, kTagHeroCreate = 11, kTagHub = 12, kTagComics = 13, kTagBattle = 15 };
    // The logo sequence: held for kLogoHold seconds, then the load, then faded out over
    // kLogoFade seconds, then the login screen.
    static constexpr float kLogoHold = 1.0f;
    static constexpr float kLogoFade = 1.5f;

    // A scene holding a new UIMain tagged kTag (autoreleased); null when init fails.
    static engine::CCScene* scene();
    static UIMain* create();

    ~UIMain() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The platform's back and menu keys ask for the exit box.
    void keyBackClicked() override;
    void keyMenuClicked() override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The pictures of the start-up's sheets, which showLogo has decoded ahead on the texture
    // cache's worker while the logo holds.
    static const std::vector<std::string>& startupSheetPictures();

    // Reads the sheets that only the screens after the login use (their pictures were decoded
    // on the texture cache's worker while the login screen showed).  Entering the game calls
    // it; a sheet read before is not read again.
    static void loadGameSheets();
    // Has the texture cache's worker decode those sheets' pictures; scheduled by the login
    // screen's appearance for the frame after it.
    void decodeGameSheetsAhead(float);

    // Start-up steps.
    void showLogo();
    void initRoot();
    void loadAll();
    void showLoginPanel();

    // Called by the login flow and the hub.
    void showHeroCreatePanel();
    void showOpeningComicsStep2();

    // The notification handlers.
    void onCreateHelpPage(engine::CCObject* object);
    void onBattleStart(engine::CCObject* object);
    void onFightFinish(engine::CCObject* object);
    void onQuit(engine::CCObject* object);
    void onShowGameForGuide(engine::CCObject* object);
    void onShowExitView(engine::CCObject* object);

    engine::CCNode* getHelpPage() const { return m_pHelpPage; }
    bool isExitViewShown() const { return m_bExitViewShown; }

private:
    // The hub while it exists (owned by the child list as tag 12).
    engine::CCNode* m_pHelpPage = nullptr;
    bool m_bExitViewShown = false;
};
