#pragma once
// The install report: once per installation the device's advertising identifier goes to the
// activation server with a key (the MD5 of the identifier and a shared salt), until a reply
// acknowledges it and the user default "osmerAdSupport" becomes true.
//
// Nothing is sent without an identifier, and no machine identifier ever stands in for one:
// the identifier comes only from an installed AdvertisingIdProvider, and Linux installs none.
// The activation server's base URL and the salt are deployment settings, read from
// "install-report.cfg" (keys "ActivationBaseUrl" and "KeySalt") through the search paths;
// the file is never part of the source tree.  Without it nothing is sent (one log line).
#include <string>

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace engine

class AdvertisingIdProvider {
public:
    virtual ~AdvertisingIdProvider() = default;
    // The advertising identifier, or "" when the platform gives none.
    virtual std::string advertisingId() = 0;
};

class OsmerAdSupport : public engine::CCObject {
public:
    // Installs the identifier provider (not owned; null: none, the Linux default).
    static void setIdentifierProvider(AdvertisingIdProvider* provider);
    static AdvertisingIdProvider* identifierProvider();

    struct Settings {
        std::string baseUrl;
        std::string salt;
    };
    // The settings of "install-report.cfg"; false (logged) when the file is missing or lacks
    // a value, or the base is no http or https URL.
    static bool readSettings(Settings* settings);
    // base + "/owtb/active.php?id=" + encoded id + "&key=" + encoded md5Hex(id + salt).
    static std::string reportUrl(const Settings& settings, const std::string& id);

    // Sends one report, or nothing without an identifier or settings.
    void sendInstallReport();
    // Sets the flag when a successful reply's body contains "ok".
    void onInstallReportResponse(engine::extension::CCHttpClient* client, engine::extension::CCHttpResponse* response);
};
