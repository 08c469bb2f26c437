// A committed input script as the README tells one to try it: the account server with its
// scripted game server in one process (`account-server serve --port 0 --game-loopback 0`,
// plus PROBE_SERVER_ARGS, plus `--accounts` with a 0600 copy of PROBE_ACCOUNTS when it is
// set), then the client, headless, playing the script PROBE_SCRIPT for PROBE_FRAMES frames
// with fresh settings.  Passes when the client ends with status 0, every screenshot of
// PROBE_SHOTS was written as a PNG, the game server received each command word of
// PROBE_GAME_WORDS, the server printed no line of another shape, its figures lines matched
// PROBE_FIGURES (patterns joined by '/', in order), and neither program printed the password
// typed (PROBE_PASSWORD) or a word of PROBE_SECRETS (RoadVerdict.h), and the client never went
// on past a scripted frame without the replies it waited for.  Its last
// line: "PROBE_NAME: N screenshots, ...".
//
// One source for every road a README names; each probe target sets the definitions.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/probe/RoadVerdict.h"
#include "tests/support/probe/Spawn.h"

namespace {

using roadprobe::spawn;
using roadprobe::split;

int failures = 0;

void fail(const std::string& what) {
    ++failures;
    printf("FAILED: %s\n", what.c_str());
}

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool isPng(const std::string& path) {
    const std::string bytes = readAll(path);
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Reads the server's output until both start lines are there (within 60 s).
bool readStartLines(int fd, std::string* output, std::string* url, std::string* gamePort) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::regex listening("listening (http://127\\.0\\.0\\.1:[0-9]+/relay-kv-master)");
    const std::regex game("game server 127\\.0\\.0\\.1:([0-9]+)");
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch m;
        if (url->empty() && std::regex_search(*output, m, listening)) *url = m[1];
        if (gamePort->empty() && std::regex_search(*output, m, game)) *gamePort = m[1];
        if (!url->empty() && !gamePort->empty()) return true;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        output->append(buffer, static_cast<size_t>(n));
    }
    return false;
}

}  // namespace

int main() {
    char folderTemplate[] = "/tmp/tmp-road-XXXXXX";
    const char* made = mkdtemp(folderTemplate);
    if (made == nullptr) {
        printf("FAILED: no scratch folder\n");
        return 1;
    }
    const std::string dir = made;
    mkdir((dir + "/config").c_str(), 0700);
    mkdir((dir + "/data").c_str(), 0700);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        printf("FAILED: no pipe\n");
        return 1;
    }
    std::vector<std::string> serverArgs = {ACCOUNT_SERVER_PATH, "serve", "--port", "0", "--game-loopback", "0"};
    for (const std::string& arg : split(PROBE_SERVER_ARGS, ' ')) serverArgs.push_back(arg);
    if (PROBE_ACCOUNTS[0] != '\0') {
        // The server takes an accounts file only when no one else may read it.
        const std::string accounts = dir + "/accounts.txt";
        const std::string text = readAll(PROBE_ACCOUNTS);
        const int fd = open(accounts.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool copied = !text.empty() && fd >= 0 && fchmod(fd, 0600) == 0 &&
                            write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) close(fd);
        if (!copied) {
            printf("FAILED: cannot copy the accounts file %s\n", PROBE_ACCOUNTS);
            return 1;
        }
        serverArgs.insert(serverArgs.end(), {"--accounts", accounts});
    }
    const pid_t server = spawn(serverArgs, pipeFds[1], "", {});
    close(pipeFds[1]);
    if (server < 0) {
        // Never signal or wait on -1: that would reach every process of the user.
        printf("FAILED: the account server could not be started\n");
        return 1;
    }
    std::string serverOutput, url, gamePort;
    if (!readStartLines(pipeFds[0], &serverOutput, &url, &gamePort)) {
        fail("the account server did not start: " + serverOutput);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }

    const std::string clientOut = dir + "/client.txt";
    const int outFd = open(clientOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Only the frames whose pictures are taken rasterise: the others cost the software
    // renderer most of a road's time and nobody sees them.
    std::vector<std::string> clientArgs = {CLIENT_PATH,    "--headless",     "--fixed-step", "--frames",
                                           PROBE_FRAMES,   "--account-server", url,          "--input-script",
                                           PROBE_SCRIPT,   "--screenshot",   "last.png", "--cull-unread"};
    // A lying server's script leaves the lies that come back in commands unanswered for good:
    // the road waits a second for each, not the default twenty, which only held a slot.
    if (PROBE_TOLERATE_WAITS) clientArgs.insert(clientArgs.end(), {"--reply-wait", "1"});
    const pid_t client =
        spawn(clientArgs, outFd, dir,
              {{"HOME", dir}, {"XDG_CONFIG_HOME", dir + "/config"}, {"XDG_DATA_HOME", dir + "/data"},
               {"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}, {"no_proxy", "127.0.0.1,localhost"},
               {"NO_PROXY", "127.0.0.1,localhost"}});
    close(outFd);
    int status = 0;
    if (client < 0) {
        fail("the client could not be started");
    } else {
        waitpid(client, &status, 0);
    }
    kill(server, SIGTERM);
    for (;;) {
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        serverOutput.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int serverStatus = 0;
    waitpid(server, &serverStatus, 0);

    const std::string clientOutput = readAll(clientOut);
    roadprobe::Expected expected;
    expected.shots = split(PROBE_SHOTS, ',');
    expected.shots.push_back("last.png");
    expected.gameWords = split(PROBE_GAME_WORDS, ',');
    expected.password = PROBE_PASSWORD;
    expected.secrets = split(PROBE_SECRETS, ',');
    expected.maxFrameProcessingMs = PROBE_MAX_FRAME_PROCESSING_MS;
    expected.figures = split(PROBE_FIGURES, '/');
    roadprobe::Outputs outputs;
    outputs.exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outputs.client = clientOutput;
    outputs.server = serverOutput;
    for (const std::string& failure :
         roadprobe::failures(expected, outputs, [&dir](const std::string& shot) { return isPng(dir + "/" + shot); })) {
        fail(failure);
    }
    // A scripted frame the client played without the reply it waited for: the road's outcome
    // would follow the machine's speed again.  A road against a lying server tolerates it: the
    // lies come back in commands (a friend id INT32_MIN) that the server's script cannot match
    // and leaves unanswered, and the road is to reach its last frame whatever the screens show.
    for (const std::string& line : split(clientOutput, '\n')) {
        if (line.find("input script: before frame") == std::string::npos) continue;
        if (PROBE_TOLERATE_WAITS) {
            printf("tolerated: %s\n", line.c_str());
            // The bound the road asked for is the one the client kept.
            if (line.find("still waiting after 1 s") == std::string::npos) fail("not the 1-second bound: " + line);
        } else {
            fail("the client went on: " + line);
        }
    }
    if (!outputs.exitedZero) {
        printf("the client's exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        const size_t from = clientOutput.size() > 4000 ? clientOutput.size() - 4000 : 0;
        printf("%s\n", clientOutput.substr(from).c_str());
    }
    const size_t shots = expected.shots.size() - 1;
    const size_t frames = roadprobe::gameFrames(serverOutput);

    if (failures == 0) {
        printf("%s: %zu screenshots, %zu game frames, exit 0\n", PROBE_NAME, shots, frames);
        const std::string remove = "rm -rf '" + dir + "'";
        if (system(remove.c_str()) != 0) printf("could not remove %s\n", dir.c_str());
    } else {
        printf("the run's files are in %s\n", dir.c_str());
    }
    return failures == 0 ? 0 : 1;
}
