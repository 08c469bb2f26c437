#pragma once
// What a road probe (ScriptRoadProbe.cpp) checks once both programs have ended: the client's
// exit status, its screenshots, the command words the game server received, the shape of
// every server line, that neither program printed the password typed or another secret word,
// and, when asked, that the client never processed for longer than a bound between two frames,
// and the figures the game server told the client, in order.  Header-only, so the probe stays
// one source; the login tests check it on made-up outputs.
#include <cstddef>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace roadprobe {

struct Expected {
    std::vector<std::string> shots;      // files the script writes, relative to its folder
    std::vector<std::string> gameWords;  // command words the game server must receive
    std::string password;                // the password the script types
    std::vector<std::string> secrets;    // further words neither program may print
    // When above 0: a frame gap (the frame driver's line, CCDirectorCaller.h) with more than
    // this many milliseconds of the client's processing fails the road.
    long maxFrameProcessingMs = 0;
    // Patterns the game server's "game figures: ..." lines must match, in this order (each on
    // a later line than the one before): the figures the updates told the client, step by step.
    std::vector<std::string> figures;
};

struct Outputs {
    bool exitedZero = false;  // the client ended with status 0
    std::string client;       // the client's standard output and error
    std::string server;       // the account server's
};

// The words of `text` split at `separator` (empty words dropped).
inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// The lines the account server and its scripted game server print: the start, requests and
// frames by name and length, and what was left unanswered and why.
inline bool isServerLine(const std::string& line) {
    static const std::regex shape(
        "listening http://127\\.0\\.0\\.1:[0-9]+/relay-kv-master|"
        "game server 127\\.0\\.0\\.1:[0-9]+|"
        "(GET|POST) /relay-kv-master/[a-z/]+ [0-9]{3}|game [<>] [A-Za-z0-9_()]+ [0-9]+ bytes|"
        "game connection [0-9]+ (opened|closed)|game login refused: the token was not issued to this account|"
        "game [A-Za-z0-9_]+ (before a login|without a character): not answered|"
        "game [A-Za-z0-9_]+ not answered: arguments out of bounds|"
        "game [A-Za-z0-9_]+ not answered: [a-z][a-z ]*( -?[0-9]+)?|"
        "game [A-Za-z0-9_]+ not answered: [a-z ]+|"
        "game > [A-Za-z0-9_()]+ not sent: (no such reply|incomplete message)|"
        "game replies for [A-Za-z0-9_()]+ refused: [a-z ]+|"
        "game battles: every battle lies \\(--lying-battle [a-z0-9-]+\\)|"
        "game replies: every reply after the login lies \\(--lie [a-z0-9-]+\\)|"
        "game figures: level [0-9]+ exp [0-9]+ stamina [0-9]+ qi [0-9]+ coin [0-9]+ dollar [0-9]+ merit [0-9]+ "
        "battle power [0-9]+");
    return std::regex_match(line, shape);
}

// The game frames the server received.
inline size_t gameFrames(const std::string& server) {
    std::istringstream lines(server);
    size_t frames = 0;
    for (std::string line; std::getline(lines, line);) frames += line.rfind("game < ", 0) == 0;
    return frames;
}

// One line per failure, empty when the road passed.  A line names a secret by its place in
// the list, never by the word itself.
inline std::vector<std::string> failures(const Expected& expected, const Outputs& outputs,
                                         const std::function<bool(const std::string& shot)>& written) {
    auto holdsSecret = [&expected](const std::string& text) {
        if (!expected.password.empty() && text.find(expected.password) != std::string::npos) return true;
        for (const std::string& secret : expected.secrets) {
            if (!secret.empty() && text.find(secret) != std::string::npos) return true;
        }
        return false;
    };
    std::vector<std::string> failed;
    if (!outputs.exitedZero) failed.push_back("the client's exit status");
    for (const std::string& shot : expected.shots) {
        if (!written(shot)) failed.push_back("no screenshot " + shot);
    }
    const struct {
        const char* name;
        const std::string& text;
    } programs[] = {{"client", outputs.client}, {"server", outputs.server}};
    for (const auto& program : programs) {
        if (!expected.password.empty() && program.text.find(expected.password) != std::string::npos) {
            failed.push_back(std::string("the password in the ") + program.name + "'s output");
        }
        for (size_t i = 0; i < expected.secrets.size(); ++i) {
            if (!expected.secrets[i].empty() && program.text.find(expected.secrets[i]) != std::string::npos) {
                failed.push_back("secret word " + std::to_string(i + 1) + " in the " + program.name +
                                 "'s output");
            }
        }
    }
    // The frame driver's line for a frame that started more than a second after the one
    // before it, when the client's own processing filled more than the bound: the road stood
    // still for work of the client's, not for a busy machine.
    if (expected.maxFrameProcessingMs > 0) {
        static const std::regex gapLine(
            "frame driver: a gap of [0-9]+ ms before frame [0-9]+, ([0-9]+) ms of it processing");
        std::istringstream clientLines(outputs.client);
        for (std::string line; std::getline(clientLines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, gapLine)) continue;
            const bool over = m[1].length() > 9 || std::stol(m[1]) > expected.maxFrameProcessingMs;
            if (!over) continue;
            failed.push_back("a frame gap of over " + std::to_string(expected.maxFrameProcessingMs) +
                             " ms of processing: " + (holdsSecret(line) ? std::string("(it holds a secret)") : line));
        }
    }
    std::istringstream lines(outputs.server);
    for (std::string line; std::getline(lines, line);) {
        if (isServerLine(line)) continue;
        failed.push_back("a server line of another shape: " +
                         (holdsSecret(line) ? std::string("(it holds a secret)") : line));
    }
    for (const std::string& word : expected.gameWords) {
        if (outputs.server.find("game < " + word + " ") == std::string::npos) {
            failed.push_back("the game server received no " + word);
        }
    }
    std::vector<std::string> told;
    std::istringstream all(outputs.server);
    for (std::string line; std::getline(all, line);) {
        if (line.rfind("game figures: ", 0) == 0) told.push_back(line);
    }
    size_t next = 0;
    for (const std::string& pattern : expected.figures) {
        const std::regex wanted(pattern);
        while (next < told.size() && !std::regex_search(told[next], wanted)) ++next;
        if (next == told.size()) {
            failed.push_back("no figures line, in order, matching: " + pattern);
            break;
        }
        ++next;
    }
    return failed;
}

}  // namespace roadprobe
