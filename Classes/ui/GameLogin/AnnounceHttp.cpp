#include "Classes/ui/GameLogin/AnnounceHttp.h"

#include <json/json.h>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/network/HttpClient.h"

using engine::extension::CCHttpClient;
using engine::extension::CCHttpResponse;

namespace {

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string announceCutText(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

AnnounceHttp::AnnounceHttp() = default;

AnnounceHttp::~AnnounceHttp() {
    CCLog("AnnounceHttp进入析构函数");
}

void AnnounceHttp::requestAnnouncements() {
    std::string base;
    if (!accountproto::takeBaseUrl(&base)) {
        // Posted in the next frame, as a reply would be: the login screen shows its loading
        // indicator after this call.
        engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(AnnounceHttp::endWithoutTransfer), this, 0, 0, 0, false);
        return;
    }
    // The channel is always the configured one, never the test channel.
    const accountproto::WireRequest wire = accountproto::announcementsRequest(
        base, accountproto::setting("Channel"), accountproto::setting("ChannelCode"));
    // The request is made per send and not kept: it retains this object as its target, so
    // holding it here too would keep both alive for good.
    accountproto::sendWire(wire, this, httpresponse_selector(AnnounceHttp::onResponse));
}

void AnnounceHttp::endWithoutTransfer(float) {
    retain();
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(AnnounceHttp::endWithoutTransfer), this);
    onAnnouncementsReply(std::string());
    release();
}

void AnnounceHttp::onResponse(CCHttpClient*, CCHttpResponse* response) {
    if (response == nullptr) return;
    if (!accountproto::isCompletedTransfer(response)) {
        CCLog("response failed");
        CCLog("error buffer:%s", accountproto::failureText(response).c_str());
        // The login screen waits for the notification without a time-out: a failure posts it
        // with an empty array.
        onAnnouncementsReply(std::string());
        return;
    }
    CCLog("response code : %d", response->getResponseCode());
    const std::vector<char>* data = response->getResponseData();
    onAnnouncementsReply(std::string(data->begin(), data->end()));
}

void AnnounceHttp::onAnnouncementsReply(const std::string& body) {
    PersonManager* persons = PersonManager::getInstance();
    engine::CCArray* list = persons->getLoginAnnouncements();
    if (list == nullptr) {
        list = engine::CCArray::create();
        list->retain();
        persons->setLoginAnnouncements(list);
    }
    list->removeAllObjects();

    Json::Value root;
    if (accountproto::listReplyFits(body, "announcements") && accountproto::parseReply(body, &root) &&
        root.isArray()) {
        for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
            const Json::Value& element = root[i];
            if (!element.isObject()) continue;
            if (list->count() == static_cast<unsigned int>(kMaxAnnouncements)) {
                CCLog("announcements: only the first %d are read", kMaxAnnouncements);
                break;
            }
            auto* announce = new Announce();
            announce->subject = announceCutText(accountproto::memberText(element, "n_title"), kMaxTextBytes);
            announce->content.push_back(announceCutText(accountproto::memberText(element, "n_content"), kMaxTextBytes));
            announce->gotopanel = -1;
            list->addObject(announce);
            announce->release();
        }
    }
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIAnnouceOfLogin", nullptr);
}
