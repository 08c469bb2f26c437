/*
 * Routes session events from the notification center to the player and the connection. init
 * subscribes one handler per event name; a handler that needs the message body parses it with
 * parseMsgBody under the name it was registered for. The handlers then show a box or a toast,
 * record flags in GameInfo, post UI events, or call GameManager and UILoading. They keep no state
 * in the controller itself: the one decision that depends on earlier events, in onAnotherOnline,
 * reads its flag from GameInfo.
 */
#include "Classes/main/manager/UserController.h"

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/Controller.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCSelectors.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

// Each name is the key the observer is registered under and, for events with a body, also the name
// given to parseMsgBody, so both uses must share one constant. The spelling and mixed case are
// part of the key.
const char* const kGeneralError = "generalError";
const char* const kAnotherOnline = "AnotherOnline";
const char* const kAccountFrozen = "AccountFrozen";
const char* const kLevelUpAward = "LevelUpAward";
const char* const kRetrieveLevelAward = "RetrieveLevelAward";
const char* const kExecutionError = "ExecutionError";
const char* const kNetError = "netError";
const char* const kKickedOff = "KickedOff";
const char* const kSystemMessage = "SystemMessage";
const char* const kVersionTooLow = "VersionTooLow";
const char* const kReconnect = "reconnect";
const char* const kConnectError = "connectError";
const char* const kConnected = "connected";
const char* const kRemoveLoading = "removeLoading";

engine::CCNotificationCenter* sessionCenter() {
    return engine::CCNotificationCenter::sharedNotificationCenter();
}

// A one-button box with the dim layer and no close button; it also hides the indicator.
void sessionBox(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->show(text.c_str(), 0, nullptr, true, false);
}

void sessionToast(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->toast(text.c_str());
}

// Back to the login screen.
void postQuitToLogin() {
    // The payload is the text "1" in a CCString, not a number, so a listener has to read it as
    // text.
    sessionCenter()->postNotification("uiQuit", engine::CCString::create("1"));
}

}  // namespace

UserController* UserController::create() {
    return createController<UserController>();
}

bool UserController::init() {
    struct Entry {
        const char* name;
        engine::SEL_CallFuncO handler;
    };
    // A new event needs a name above, a handler taking a CCObject*, and a row here; the loop below
    // does the registration.
    const Entry entries[] = {
        {kGeneralError, callfuncO_selector(UserController::getGeneralErrorData)},
        {kAnotherOnline, callfuncO_selector(UserController::onAnotherOnline)},
        {kAccountFrozen, callfuncO_selector(UserController::onAccountFrozen)},
        {kLevelUpAward, callfuncO_selector(UserController::getLevelUpAwardData)},
        {kRetrieveLevelAward, callfuncO_selector(UserController::getRetrieveLevelAwardData)},
        {kExecutionError, callfuncO_selector(UserController::onExecutionError)},
        {kNetError, callfuncO_selector(UserController::onNetError)},
        {kKickedOff, callfuncO_selector(UserController::getKickedOffData)},
        {kSystemMessage, callfuncO_selector(UserController::getSystemMessageData)},
        {kVersionTooLow, callfuncO_selector(UserController::getVersionTooLowData)},
        {kReconnect, callfuncO_selector(UserController::onReconnect)},
        {kConnectError, callfuncO_selector(UserController::onConnectError)},
        {kConnected, callfuncO_selector(UserController::onConnected)},
        {kRemoveLoading, callfuncO_selector(UserController::onRemoveLoading)},
    };
    for (const Entry& entry : entries) sessionCenter()->addObserver(this, entry.handler, entry.name, nullptr);
    return true;
}

void UserController::getGeneralErrorData(engine::CCObject* object) {
    Q7::Protocol::GeneralError error;
    if (!parseMsgBody(object, kGeneralError, &error)) {
        // An unreadable body still tells the player that something failed, with the same general
        // text that stands in for an empty message.
        sessionToast(LangMgr::getInstance()->getText(431));
        return;
    }
    CCLog("generalError %s", error.message().c_str());
    sessionToast(error.message().empty() ? LangMgr::getInstance()->getText(431) : error.message());
}

// With the flag clear, one notice passes silently and the next one ends the session; with the flag
// already set, the first notice ends it.
void UserController::onAnotherOnline(engine::CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    if (!info->isAnotherOnlineFatal()) {
        // Must be set before returning: otherwise each later notice would take this branch too and
        // the session would not be ended here.
        info->setAnotherOnlineFatal(true);
        return;
    }
    sessionBox(LangMgr::getInstance()->getText(519));
    postQuitToLogin();
}

// Only informs the player: no quit is posted here, unlike in onAnotherOnline and onNetError.
void UserController::onAccountFrozen(engine::CCObject*) {
    sessionBox(LangMgr::getInstance()->getText(256));
}

void UserController::getLevelUpAwardData(engine::CCObject* object) {
    Q7::Protocol::LevelUpAward award;
    if (!parseMsgBody(object, kLevelUpAward, &award)) return;
    GameInfo* info = GameInfo::getInstance();
    // Despite its name, ischaracter is used as a number from 0 to 2 that picks one of three flags.
    // The flags are only raised here, not cleared. Another value raises none, yet both
    // notifications below still go out.
    switch (award.ischaracter()) {
        case 0: info->setLevelUpAward0(true); break;
        case 1: info->setLevelUpAward1(true); break;
        case 2: info->setLevelUpAward2(true); break;
        default: break;
    }
    // Posted after the flag is set, so a listener that reads GameInfo finds the new award already
    // recorded.
    sessionCenter()->postNotification("uiLevelUpAward");
    sessionCenter()->postNotification("UIUpdatePersonData");
}

void UserController::getRetrieveLevelAwardData(engine::CCObject* object) {
    Q7::Protocol::RetrieveLevelAward award;
    if (!parseMsgBody(object, kRetrieveLevelAward, &award)) return;
    // The awards are handed over before the notification, so its listeners run after takeAwards.
    // An unreadable body has already returned: nothing is taken and no screen is told.
    GameHelper::takeAwards(award.awards(), nullptr, 0);
    sessionCenter()->postNotification("uiRetrieveLevelAward");
}

void UserController::onExecutionError(engine::CCObject*) {
    sessionToast(LangMgr::getInstance()->getText(583));
}

// The event's object is ignored, so the player sees the same fixed text whatever the cause.
void UserController::onNetError(engine::CCObject*) {
    sessionBox(LangMgr::getInstance()->getText(426));
    postQuitToLogin();
    Singleton<UILoading>::getInstance()->hideLoading();
}

void UserController::getKickedOffData(engine::CCObject* object) {
    Q7::Protocol::KickedOff kicked;
    // The parse comes first in the condition because the message is meaningful only once it
    // succeeds. A missing or empty text skips just the box; the quit below happens in either case,
    // since the session is over.
    if (parseMsgBody(object, kKickedOff, &kicked) && !kicked.message().empty()) sessionBox(kicked.message());
    postQuitToLogin();
}

void UserController::getSystemMessageData(engine::CCObject* object) {
    Q7::Protocol::SystemMessage message;
    // The text comes only from the body, so without a readable one there is nothing to show.
    if (!parseMsgBody(object, kSystemMessage, &message)) return;
    sessionBox(message.message());
}

void UserController::getVersionTooLowData(engine::CCObject* object) {
    Q7::Protocol::VersionTooLow tooLow;
    if (!parseMsgBody(object, kVersionTooLow, &tooLow)) return;
    sessionBox(tooLow.message());
}

void UserController::onReconnect(engine::CCObject*) {
    GameManager::getInstance()->reconnect();
}

// Closes the socket and nothing more; a new attempt starts only through the separate "reconnect"
// event.
void UserController::onConnectError(engine::CCObject*) {
    GameManager::getInstance()->closeSocket();
}

// Logs in on each "connected" event without asking whether it is the first, so a connection that
// is re-established and reported this way logs in again.
void UserController::onConnected(engine::CCObject*) {
    GameManager::getInstance()->sendLogin();
}

void UserController::onRemoveLoading(engine::CCObject*) {
    Singleton<UILoading>::getInstance()->hideLoading();
}
