#pragma once
// The client's command line.
#include <string>
#include <vector>

struct ClientOptions {
    bool headless = false;
    int frames = 0;              // 0: run until the window closes or a signal arrives
    std::string screenshot;      // "" for none
    int width = 640;
    int height = 960;
    bool fixedStep = false;
    std::string resources;       // "" for the default bundle folder
    std::string accountServer;   // "" for the "AccountServer" setting; used for this run only
    std::string inputScript;     // --input-script: "" for none (read by runClientApplication)
    bool help = false;
};

// The usage text.
const char* clientUsage();

// Parses argv[1..].  Answers true with `options` filled, or false with the reason in `error`
// (bad usage: exit status 2).  --frames takes a positive count; --size takes WxH with each
// side from 1 to 16384.
bool parseClientOptions(int argc, const char* const argv[], ClientOptions* options, std::string* error);

// The client's options that stand in for the login screens until they land: a game server
// to connect to and an account to start with.  They are the client's only, so the other
// programs that share parseClientOptions never see them.
struct StandinOptions {
    std::string connectHost;  // --standin-connect HOST:PORT; "" for none
    int connectPort = 0;
    std::string account;      // --standin-account NAME; "" for none
};

// Their lines of the client's usage text.
const char* standinUsage();

// Takes --standin-connect and --standin-account (each with its value) out of argv[1..] into
// `options` and answers the remaining arguments, argv[0] first, in `rest`.  False with the
// reason in `error` for a missing value or a HOST:PORT without a host or with a port outside
// 1 to 65535 (bad usage: exit status 2).
bool parseStandinOptions(int argc, const char* const argv[], StandinOptions* options, std::vector<std::string>* rest,
                         std::string* error);
