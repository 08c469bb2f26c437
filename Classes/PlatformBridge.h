#pragma once
// The small operations through which the game's screens reach the platform and the login
// screens reach the shell.  Stateless; main thread only.
#include <functional>
#include <string>

class RechargeData;

class PlatformBridge {
public:
    // Posts "UI_SHOW_EXITVIEW" with no object.
    static void showExitView();
    // Posts "UI_LOGIN_DO_LOGIN" with no object.
    static void doLogin();
    // Posts "UI_LOGIN_SHOW_LOGIN" with no object.
    static void showLogin();
    // Whether an account-server login succeeded in this run.
    static bool isLoggedIn();
    // The user default "username" ("" when absent).
    static std::string getSavedUsername();
    // A copy of the login password the account-server login stored.
    static std::string getPassword();
    // Nothing to release on this platform, whatever the count.
    static void onRootLayerExit(int removedObservers);

    // The text-input alerts (texts 378/400, 649/650 and 51/338; buttons 216 and 65 or 438;
    // limits 255, 255 and 76).  The chat alert's argument is not used.  Each answers its
    // request id (1 up over the run): the confirmed text is posted under
    // "Data_FromUIAlertView" as an AlertText of that id.
    static int showNameInputAlert(const char* currentName);
    static int showQuantityInputAlert(const char* currentQuantity);
    static int showChatInputAlert(int unused);

    // The rating prompt (RatingPrompt.h).
    static void rateApp();
    // The guest recovery picture: "MyCurScene3.png" in the writable folder (mode 0600), a copy
    // in the private album folder "album/" (0700) as guest-recovery-YYYYmmdd-HHMMSS.png (0600),
    // then the toast "随机生成的账号已截屏保存至相册".  Photo access is granted on this platform.
    static void saveGuestRecoveryPicture();

    // The top-up of one goods entry (a buy button of the top-up screen), handed to the handler
    // the application installed at start-up; without one, one log line and nothing else.  The
    // bridge itself never buys, credits or records anything.
    static void requestTopUp(RechargeData* goods);
    // Installs the platform's top-up (an empty function removes it) and answers the one
    // installed before, so a scope can put it back.
    static std::function<void(RechargeData*)> setTopUpHandler(std::function<void(RechargeData*)> handler);
    static bool hasTopUpHandler();
};
