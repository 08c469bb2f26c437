/*
 * Sends an install report by HTTP and remembers once it has been acknowledged.
 * sendInstallReportIfNeeded checks the stored flag, then sendInstallReport needs a provider, a
 * non-empty identifier and valid settings before it queues a request. The reply arrives later in
 * onInstallReportResponse, the one place here that sets the flag, so an unanswered or refused
 * report leaves it unset and the next launch tries again.
 */
#include "Classes/OsmerAdSupport.h"

#include "Classes/InstallReport.h"
#include "Classes/MD5.h"
#include "Classes/main/manager/GameCfg.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"
#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpRequest.h"
#include "extensions/network/HttpResponse.h"
#include "extensions/network/HttpUtil.h"

using namespace engine;
using namespace engine::extension;

namespace {

constexpr const char* kFlagKey = "osmerAdSupport";
constexpr const char* kSettingsFile = "install-report.cfg";

// Not owned: nothing here deletes the provider, so it must outlive its use or be replaced with
// null first.
AdvertisingIdProvider* g_provider = nullptr;

// A text shorter than the prefix compares unequal, so it needs no length check.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

void OsmerAdSupport::setIdentifierProvider(AdvertisingIdProvider* provider) {
    g_provider = provider;
}

AdvertisingIdProvider* OsmerAdSupport::identifierProvider() {
    return g_provider;
}

// Fills settings from the configuration file and returns whether they can be used. The fields may
// already be written when it returns false, so the caller must then ignore them.
bool OsmerAdSupport::readSettings(Settings* settings) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(kSettingsFile);
    if (path.empty() || !files->isFileExist(path)) {
        CCLog("install report: no %s; nothing sent", kSettingsFile);
        return false;
    }
    unsigned long size = 0;
    unsigned char* data = files->getFileData(path.c_str(), "r", &size);
    std::map<std::string, std::string> values;
    // A file that cannot be read leaves the map empty; both values then come out as "" and are
    // refused below.
    if (data != nullptr) values = GameCfg::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    delete[] data;
    settings->baseUrl = values["ActivationBaseUrl"];
    settings->salt = values["KeySalt"];
    while (!settings->baseUrl.empty() && settings->baseUrl.back() == '/') settings->baseUrl.pop_back();
    // Tested after the trailing slashes are cut, so a base address made only of slashes counts as
    // missing.
    if (settings->baseUrl.empty() || settings->salt.empty()) {
        CCLog("install report: %s lacks ActivationBaseUrl or KeySalt; nothing sent", kSettingsFile);
        return false;
    }
    if (!startsWith(settings->baseUrl, "http://") && !startsWith(settings->baseUrl, "https://")) {
        CCLog("install report: ActivationBaseUrl is no http or https URL; nothing sent");
        return false;
    }
    return true;
}

// Expects a base address without a trailing slash, as readSettings leaves it. The key is the MD5
// of the raw identifier followed by the salt; encoding applies only to what goes into the query.
std::string OsmerAdSupport::reportUrl(const Settings& settings, const std::string& id) {
    return settings.baseUrl + "/owtb/active.php?id=" + percentEncode(id) +
           "&key=" + percentEncode(md5Hex(id + settings.salt));
}

void OsmerAdSupport::sendInstallReport() {
    // Without a provider or an identifier the report is skipped silently, before the settings file
    // is read.
    if (g_provider == nullptr) return;
    const std::string id = g_provider->advertisingId();
    if (id.empty()) return;
    Settings settings;
    if (!readSettings(&settings)) return;

    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpRequestPost);
    std::vector<std::string> headers = request->getHeaders();
    // Added to the request's existing headers, since setHeaders is given the complete list.
    headers.push_back("Content-Type:application/json");
    request->setHeaders(headers);
    const std::string url = reportUrl(settings, id);
    request->setUrl(url.c_str());
    // The identifier is personal: the log shows the address without the query's values.
    CCLog("url==%s", redactedUrl(url).c_str());
    request->setResponseCallback(this, httpresponse_selector(OsmerAdSupport::onInstallReportResponse));
    CCHttpClient::getInstance()->send(request);
    // Gives up the reference that came from new; while the request is pending, it is the client
    // that must hold it.
    request->release();
}

void OsmerAdSupport::onInstallReportResponse(CCHttpClient*, CCHttpResponse* response) {
    // A failed transfer leaves the flag alone. The status code below is only logged; the body
    // decides.
    if (response == nullptr || !response->isSucceed()) return;
    CCLog("response code : %d", response->getResponseCode());
    const std::vector<char>* data = response->getResponseData();
    const std::string body(data->begin(), data->end());
    // The activation server's acknowledgement: any body containing "ok".
    if (body.find("ok") == std::string::npos) return;
    CCUserDefault::sharedUserDefault()->setBoolForKey(kFlagKey, true);
    // Saved at once, so the flag does not depend on a later flush and the report is not repeated
    // at the next launch.
    CCUserDefault::sharedUserDefault()->flush();
}

void sendInstallReportIfNeeded() {
    if (CCUserDefault::sharedUserDefault()->getBoolForKey(kFlagKey)) return;
    // Kept for the rest of the process: the pending request calls back into it.
    static OsmerAdSupport* sender = nullptr;
    if (sender == nullptr) sender = new OsmerAdSupport();
    sender->sendInstallReport();
}
