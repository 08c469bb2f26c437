// The Linux entry of the client: options, the platform's launch steps, the game's wiring,
// then the application run by runClientApplication (surface, view, frame loop, screenshot,
// exit status), which ends every run through AppDelegate::quitGame.
#include <cstdio>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/InstallReport.h"
#include "Classes/main/manager/GameCfg.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/MainThread.h"
#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"

namespace {

void printUsage(FILE* to) {
    fputs(clientUsage(), to);
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: main-thread-only operations check against this thread from here on.
    engine::markMainThread();
    q7proto::initialise();

    std::string error;
    ClientOptions options;
    if (!parseClientOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "client: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    if (!options.accountServer.empty()) {
        // Bad usage, like a --resources that is not a folder.  The URL itself is not repeated:
        // it may carry a user name and password.
        if (accountproto::checkBaseUrl(options.accountServer) != accountproto::BaseUrlState::Usable) {
            fprintf(stderr,
                    "client: --account-server: URL refused (http or https with a host, without user information, "
                    "query or fragment)\n");
            return 2;
        }
        // Stored nowhere: the next run reads the setting again.
        accountproto::setBaseUrlOverride(options.accountServer);
    }

    // "game.cfg" comes from the bundle the run uses.
    if (!options.resources.empty()) engine::CCFileUtilsLinux::setBundleRoot(options.resources);
    // The version the login sends, from "game.cfg"; then the install report.  (The surface
    // and the view are made by the runner; this platform has no status bar or idle timer.)
    GameInfo::getInstance()->version = GameCfg::getInstance()->getValue("Version");
    sendInstallReportIfNeeded();

    wireGameServices();
    // An input script under --fixed-step acts only once the servers have answered.
    setInputScriptWait(&pendingServerReplies);
    // ... and every scripted frame lets an answer on its way land first.
    setFrameSettle([] { return serverAnswerSettling(); });
    AppDelegate app;
    return runClientApplication(options, app, "client", "Kelvoran", &AppDelegate::quitGame);
}
