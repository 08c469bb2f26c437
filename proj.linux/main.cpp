// The Linux entry of the client: options, the platform's launch steps, the game's wiring,
// then the application run by runClientApplication (surface, view, frame loop, screenshot,
// exit status), which ends every run through AppDelegate::quitGame.
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/InstallReport.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/standins/screens/LoginScreenStandin.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/MainThread.h"
#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"

namespace {

void printUsage(FILE* to) {
    fputs(clientUsage(), to);
    fputs(standinUsage(), to);
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: main-thread-only operations check against this thread from here on.
    engine::markMainThread();
    q7proto::initialise();

    StandinOptions standin;
    std::vector<std::string> rest;
    std::string error;
    if (!parseStandinOptions(argc, argv, &standin, &rest, &error)) {
        fprintf(stderr, "client: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    std::vector<const char*> args;
    for (const std::string& arg : rest) args.push_back(arg.c_str());
    ClientOptions options;
    if (!parseClientOptions(static_cast<int>(args.size()), args.data(), &options, &error)) {
        fprintf(stderr, "client: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    // Stored nowhere: the next run reads the setting again.
    if (!options.accountServer.empty()) accountproto::setBaseUrlOverride(options.accountServer);

    // "game.cfg" comes from the bundle the run uses.
    if (!options.resources.empty()) engine::CCFileUtilsLinux::setBundleRoot(options.resources);
    // The version the login sends, from "game.cfg"; then the install report.  (The surface
    // and the view are made by the runner; this platform has no status bar or idle timer.)
    GameInfo::getInstance()->version = GameCfg::getInstance()->getValue("Version");
    sendInstallReportIfNeeded();

    if (!standin.connectHost.empty()) {
        GameInfo::getInstance()->setDefaultServerAddress(standin.connectHost);
        GameInfo::getInstance()->setDefaultServerPort(standin.connectPort);
        // No chosen server: the connection takes the defaults above.
        engine::CCUserDefault::sharedUserDefault()->setStringForKey("s1", "");
    }
    LoginScreenStandin::setStandinAccount(standin.account);

    wireGameServices();
    AppDelegate app;
    return runClientApplication(options, app, "client", "Kelvoran", &AppDelegate::quitGame);
}
