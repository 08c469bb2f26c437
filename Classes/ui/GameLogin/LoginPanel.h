#pragma once
// The login screen, read from "ccb/LoginPanel" with LoginPanelLoader: the client version,
// whether an account is saved on the device, the chosen game server, and six buttons (start,
// server choice, account, guest, announcements, switch account).  It hosts four sub-layers,
// known by number and found again by the same child tag: 1 the main layer, 2 the server
// layer (the server list at tag 251 inside it), 3 LoginAccountLayer, 4 LoginRegistLayer;
// the announcement board sits at tag 5.  Account-server replies become the start of the game
// connection; a game-server login of an account without a character hands over to character
// creation.
//
// The guest flow makes an account on the device: ten candidate names and passwords from the
// system's generator, one pair registered (a name that exists draws again, at most five
// times per press), saved under "GuestA"/"GuestP" at once, a recovery picture, then the login.
// Credentials live only in the settings file and never reach a log line.
#include <memory>
#include <string>

#include "Classes/framework/uiControl/AutoLayer.h"
#include "Classes/ui/GameLogin/GuestAccount.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCLayer;
}  // namespace engine

class LoginPanel : public AutoLayer,
                   public engine::CCBSelectorResolver,
                   public engine::CCNodeLoaderListener,
                   public MessageBoxCallBack {
public:
    // Sub-layer numbers (and their child tags), and the other tags the panel uses.
    enum SubLayer { kMainLayer = 1, kServiceLayer = 2, kAccountLayer = 3, kRegistLayer = 4 };
    static constexpr int kAnnounceTag = 5;
    static constexpr int kServiceListTag = 251;
    static constexpr int kAccountZ = 7;
    static constexpr int kRegistZ = 8;
    // Regenerations after "the name exists" in one press of the guest button.
    static constexpr int kMaxGuestRegenerations = 5;

    static LoginPanel* create();
    LoginPanel();
    ~LoginPanel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The buttons.
    void onAccount(engine::CCObject* sender);
    void onService(engine::CCObject* sender);
    void onStartGame(engine::CCObject* sender);
    void onGuest(engine::CCObject* sender);
    void giveInfo(engine::CCObject* sender);
    void onTurnAccount(engine::CCObject* sender);

    // The observed notifications.
    void onServiceChecked(engine::CCObject* object);
    void onLoadOK(engine::CCObject* object);
    void onLoginResult(engine::CCObject* object);
    void onLoginOptOK(engine::CCObject* object);
    void onShowRegist(engine::CCObject* object);
    void onDoLogin(engine::CCObject* object);

    // Leaves the shown sub-layer and shows sub-layer `n` (1 to 4).
    void showLayer(int n);
    void refreshMainLayer();
    void refreshServiceLayer();

    // The account-server login and its reply.
    void loginWithAccount(const std::string& name, const std::string& password);
    void onLoginResponse(engine::CCObject* reply);
    // A refused login: `account` is the name the refused request carried.
    void optErrorMsg(const std::string& reply, const std::string& account);

    // The guest flow.
    void createGuestAccount();
    void onGuestRegistResponse(engine::CCObject* reply);
    void optErrorMsg1(const std::string& reply);
    // The source of the guest draws; null for the system's.  Not owned.
    void setGuestRandom(GuestRandom* random) { m_guestRandom = random; }
    const GuestCandidates& getGuestCandidates() const { return m_guestCandidates; }

    int getCurLayer() const { return m_curLayer; }
    char getServerStatus() const { return m_serverStatus; }
    bool isGuest() const { return m_isGuest; }
    engine::CCLayer* getMainLayer() const { return m_mainLayer; }
    engine::CCLayer* getServiceLayer() const { return m_serviceLayer; }
    engine::CCLabelTTF* getZoneLabel() const { return m_start_s; }
    engine::CCLabelTTF* getServerNameLabel() const { return m_start_n; }
    engine::CCLabelTTF* getVersionLabel() const { return m_lVersionLabel; }
    engine::CCNode* getNodeData() const { return m_nodeData; }
    engine::CCNode* getNodeDataBtn() const { return m_nodeDataBtn; }
    engine::CCNode* getNodeNodata() const { return m_nodeNodata; }

    // The root slot's test: whether `node` is a login panel.
    static bool isLoginPanel(engine::CCNode* node);

private:
    // Places a pop-up read from the scene file at the screen centre and adds it.
    void addCentred(engine::CCNode* node, int z, int tag);
    GuestRandom& guestRandom();

    engine::CCLayer* m_serviceLayer = nullptr;  // retained while bound
    engine::CCLayer* m_mainLayer = nullptr;     // retained while bound
    engine::CCLabelTTF* m_start_s = nullptr;    // retained while bound
    engine::CCLabelTTF* m_start_n = nullptr;    // retained while bound
    engine::CCLabelTTF* m_lVersionLabel = nullptr;  // retained while bound
    engine::CCNode* m_nodeData = nullptr;       // retained while bound
    engine::CCNode* m_nodeDataBtn = nullptr;    // retained while bound
    engine::CCNode* m_nodeNodata = nullptr;     // retained while bound
    int m_curLayer = -1;
    char m_serverStatus = '1';
    // Set by the guest flow.  Which pair a reply concerns follows the account its request
    // carried, never this flag.
    bool m_isGuest = false;

    // Where the scene file put the top node: every entry lifts it from there.
    bool m_topBaseSaved = false;
    engine::CCPoint m_topBase;
    bool m_shownLogged = false;

    GuestCandidates m_guestCandidates;
    GuestRandom* m_guestRandom = nullptr;
    SystemGuestRandom m_systemRandom;
    int m_guestRegenerations = 0;
};

class LoginPanelLoader : public engine::CCNodeLoaderFor<LoginPanelLoader, LoginPanel> {};
