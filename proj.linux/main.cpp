// The Linux entry of the client: options, then the application run by runClientApplication
// (surface, view, frame loop, screenshot, exit status).
#include <cstdio>
#include <string>

#include "Classes/AppDelegate.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "engine/support/MainThread.h"
#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"

int main(int argc, char** argv) {
    // First of all: main-thread-only operations check against this thread from here on.
    engine::markMainThread();
    q7proto::initialise();

    ClientOptions options;
    std::string error;
    if (!parseClientOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "client: %s\n%s", error.c_str(), clientUsage());
        return 2;
    }
    if (options.help) {
        fputs(clientUsage(), stdout);
        return 0;
    }
    // Stored nowhere: the next run reads the setting again.
    if (!options.accountServer.empty()) accountproto::setBaseUrlOverride(options.accountServer);
    AppDelegate app;
    return runClientApplication(options, app, "client", "Kelvoran");
}
