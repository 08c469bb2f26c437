#pragma once
// The game's control core: the start-up of the game's services, the load of every rules
// table, the connection to the game server, the "PlatformLogin" login, the character
// creation command and the send operation of every screen.
//
// The manager is a node only so that it can own scheduled callbacks; it is in no scene, so
// they run on the director's scheduler unpaused.  It owns the connection (Socket), which
// connects on a thread of its own and reports "connected" or "connectError" through the
// dispatcher; the user controller turns those into sendLogin and closeSocket.
//
// Its constructor installs the loading indicator's hooks (reconnect, toast): the one place
// they are installed.
//
// Main thread only.  Account, login token and the login command are never logged.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/CCNode.h"

class ActivityController;
class BattleController;
class CharacterController;
class ConfigHelper;
class ItemController;
class Socket;
class TempleController;
class UserController;

class GameManager : public engine::CCNode {
public:
    // The one manager, made on first use and never freed.
    static GameManager* getInstance();

    // Start-up: the session state, then the five steps below in this order.  True.
    bool init() override;
    // First run only ("isEgist" false): the five default switches; then a flush.
    void initUserDefaults();
    // The common sprite sheet.
    void loadCommonResources();
    // The server-list request and the table of protocol numbers.
    void initServerData();
    // The six controllers, in their fixed order, kept until the director's purge (which ends
    // the notification centre they observe) or the next call, which releases the set before
    // it with its observers.
    void createControllers();
    // Cancels every local notification, then the daily ones at 12:00 and 18:00.
    void scheduleLocalNotifications();

    // Every rules table, in the fixed order, behind the local touch blocker; then one closing
    // line: success, or how many tables were faulty (each has had its own line).
    void loadAllConfig();

    // Starts a connect with this account and login token (a running one is closed first).
    void connect(const std::string& account, const std::string& password);
    // Closes, marks the next login a reconnect and connects again with the saved values.
    void reconnect();
    // Closes and deletes the connection; nothing when there is none.
    void closeSocket();
    // Sends "PlatformLogin" raw on the connection (not when it would be too long).
    void sendLogin();
    // The send operation of every screen (see the .cpp for the rules).
    void sendCommand(const char* command, bool unsequenced);
    // Sends "CreateCharacter <name> <template>" (10901 for hero 1, else 10902).  False, with
    // nothing shown or sent, for a name that is empty, not valid UTF-8, holds a blank, a
    // control character or DEL, or makes the command longer than 99 bytes; false too, with
    // the indicator shown, when there is no connection.
    bool createCharacter(const char* name, int hero);
    // Always true.
    bool checkNetwork() { return true; }
    // The two head sheets; then hides the network-wait indicator.
    void loadHeadImages();

    CharacterController* getCharacterController() const { return m_pCharacterController; }
    ItemController* getItemController() const { return m_pItemController; }
    BattleController* getBattleController() const { return m_pBattleController; }
    UserController* getUserController() const { return m_pUserController; }
    TempleController* getTempleController() const { return m_pTempleController; }
    ActivityController* getActivityController() const { return m_pActivityController; }

    // Whether the current connection is up.
    bool isConnected() const;
    Socket* getSocket() const { return m_pSocket; }
    // The reader the tables were loaded through (openedFiles() gives their order), or null.
    ConfigHelper* getConfigHelper() const { return m_pConfigHelper.get(); }

    // How a text goes to the connection: sequenced (the session's sequence value in front),
    // unsequenced (0 in front) or raw (nothing in front: the login).
    enum class SendForm { Sequenced, Unsequenced, Raw };
    using SendObserver = std::function<void(const char* text, SendForm form)>;
    // Tests only: sees each text handed to the connection and its form (empty in production).
    void setSendObserver(SendObserver observer) { m_sendObserver = std::move(observer); }
    // Tests only: the send observer installed now (empty when none), so one that takes the
    // slot can hand every text on to it and put it back when it ends.
    const SendObserver& getSendObserver() const { return m_sendObserver; }
    // Tests only: the manager as a process starts with it, so that the cases sharing one test
    // process can each start it again: the saved account and login token and the reconnect
    // mark back to their start (empty, not a reconnect), no command waiting for its answer
    // (PendingRequests), the connection closed, the rules
    // tables' reader dropped, and the six controllers released with their observers removed
    // from the current centre (the next createControllers, or init, makes a new set).  It never
    // makes the manager.
    static void resetForTesting();

    // The 30-s connect check (then once more a second later): hides the indicator when the
    // connection is not up.
    void checkConnectTimeout(float dt);

private:
    GameManager();
    void handOver(const std::string& text, bool raw, bool unsequenced);
    void releaseControllers();

    Socket* m_pSocket = nullptr;
    UserController* m_pUserController = nullptr;
    CharacterController* m_pCharacterController = nullptr;
    ItemController* m_pItemController = nullptr;
    BattleController* m_pBattleController = nullptr;
    TempleController* m_pTempleController = nullptr;
    ActivityController* m_pActivityController = nullptr;
    std::unique_ptr<ConfigHelper> m_pConfigHelper;
    SendObserver m_sendObserver;

    // The account and login token of the last connect, and whether the next login is an
    // automatic reconnect's (from a reconnect until the next login send, across a manual
    // connect too).
    static std::string s_account;
    static std::string s_password;
    static bool s_autoReconnect;
};
