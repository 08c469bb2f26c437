// A committed input script as the README tells one to try it: the account server with its
// scripted game server in one process (`account-server serve --port 0 --game-loopback 0`,
// plus PROBE_SERVER_ARGS), then the client, headless, playing the script PROBE_SCRIPT for
// PROBE_FRAMES frames with fresh settings.  Passes when the client ends with status 0, every
// screenshot of PROBE_SHOTS was written as a PNG, the game server received each command word
// of PROBE_GAME_WORDS, and neither program printed the password typed (PROBE_PASSWORD) or a
// line of another shape from the server.  Its last line: "PROBE_NAME: N screenshots, ...".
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

namespace {

// The password the script types.
const char* const kPassword = PROBE_PASSWORD;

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

// The words of `text` split at `separator` (empty words dropped).
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

bool isPng(const std::string& path) {
    const std::string bytes = readAll(path);
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Starts `argv` with stdout (and stderr) into `outFd`, in `dir` with the environment changes.
pid_t spawn(const std::vector<std::string>& argv, int outFd, const std::string& dir,
            const std::vector<std::pair<std::string, std::string>>& env) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& pair : env) {
        if (pair.second.empty()) {
            unsetenv(pair.first.c_str());
        } else {
            setenv(pair.first.c_str(), pair.second.c_str(), 1);
        }
    }
    dup2(outFd, 1);
    dup2(outFd, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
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
    const pid_t server = spawn(serverArgs, pipeFds[1], "", {});
    close(pipeFds[1]);
    std::string serverOutput, url, gamePort;
    if (!readStartLines(pipeFds[0], &serverOutput, &url, &gamePort)) {
        fail("the account server did not start: " + serverOutput);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }

    const std::string clientOut = dir + "/client.txt";
    const int outFd = open(clientOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t client =
        spawn({CLIENT_PATH, "--headless", "--fixed-step", "--frames", PROBE_FRAMES, "--account-server", url,
               "--input-script", PROBE_SCRIPT, "--screenshot", "last.png"},
              outFd, dir,
              {{"HOME", dir}, {"XDG_CONFIG_HOME", dir + "/config"}, {"XDG_DATA_HOME", dir + "/data"},
               {"ALSOFT_DRIVERS", "null"}, {"DISPLAY", ""}, {"no_proxy", "127.0.0.1,localhost"},
               {"NO_PROXY", "127.0.0.1,localhost"}});
    close(outFd);
    int status = 0;
    waitpid(client, &status, 0);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("the client's exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
        const size_t from = clientOutput.size() > 4000 ? clientOutput.size() - 4000 : 0;
        printf("%s\n", clientOutput.substr(from).c_str());
    }
    const std::vector<std::string> shots = split(PROBE_SHOTS, ',');
    for (const std::string& shot : shots) {
        if (!isPng(dir + "/" + shot)) fail("no screenshot " + shot);
    }
    if (!isPng(dir + "/last.png")) fail("no last.png");
    if (clientOutput.find(kPassword) != std::string::npos) fail("the password in the client's output");
    // The server's lines: its start, requests and frames by name and length.
    const std::regex shape(
        "Engine: [+-]{8} : [0-9]+|listening http://127\\.0\\.0\\.1:[0-9]+/relay-kv-master|game server 127\\.0\\.0\\.1:[0-9]+|"
        "(GET|POST) /relay-kv-master/[a-z/]+ [0-9]{3}|game [<>] [A-Za-z0-9_()]+ [0-9]+ bytes|"
        "game connection [0-9]+ (opened|closed)|game login refused: the token was not issued to this account|"
        "game CreateCharacter before a login: not answered");
    std::istringstream lines(serverOutput);
    size_t frames = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, shape)) fail("a server line of another shape: " + line);
        frames += line.rfind("game < ", 0) == 0;
    }
    for (const std::string& word : split(PROBE_GAME_WORDS, ',')) {
        if (serverOutput.find("game < " + word + " ") == std::string::npos) fail("the game server received no " + word);
    }

    if (failures == 0) {
        printf("%s: %zu screenshots, %zu game frames, exit 0\n", PROBE_NAME, shots.size(), frames);
        const std::string remove = "rm -rf '" + dir + "'";
        if (system(remove.c_str()) != 0) printf("could not remove %s\n", dir.c_str());
    } else {
        printf("the run's files are in %s\n", dir.c_str());
    }
    return failures == 0 ? 0 : 1;
}
