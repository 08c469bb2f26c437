#pragma once
// Turns the connection's own events and the server's session notices into actions: it logs
// in when the connection is up, closes or reconnects on failures, hides the network-wait
// indicator when asked, shows the server's notices, sends the player back to the login
// screen ("uiQuit" with "1") when the session is lost, and records level-up awards.
//
// "AnotherOnline" ends the session while GameInfo's another-online flag is set (it starts
// set); after the loading indicator's own reconnect, which clears it, the first notice is
// absorbed and sets it again.
//
// Created first of the six controllers by the game manager.  Main thread only.
#include "engine/base/CCNode.h"

class UserController : public engine::CCNode {
public:
    static UserController* create();

    // Registers the fourteen observers.  True.
    bool init() override;

    void getGeneralErrorData(engine::CCObject* object);
    void onAnotherOnline(engine::CCObject* object);
    void onAccountFrozen(engine::CCObject* object);
    void getLevelUpAwardData(engine::CCObject* object);
    void getRetrieveLevelAwardData(engine::CCObject* object);
    void onExecutionError(engine::CCObject* object);
    void onNetError(engine::CCObject* object);
    void getKickedOffData(engine::CCObject* object);
    void getSystemMessageData(engine::CCObject* object);
    void getVersionTooLowData(engine::CCObject* object);
    void onReconnect(engine::CCObject* object);
    void onConnectError(engine::CCObject* object);
    void onConnected(engine::CCObject* object);
    void onRemoveLoading(engine::CCObject* object);
};
