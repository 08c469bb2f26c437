#pragma once
// One player's session with the scripted game server as the client has it: the account
// server's login over plain HTTP (the scrambled password, the token in the reply), the game
// login with that token, then commands, each answered by every frame the server wrote for it.
// The servers are the real ones of the tool, in this process; the frames are named by the
// client's protocol table and parsed as the client parses them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "tools/account-server/AccountLoopback.h"
#include "tools/account-server/GameScript.h"
#include "tools/netdemo/Loopback.h"

namespace serverstest {

constexpr int kWaitMs = 30000;
// A login time of the right form; the scrambler's shift comes from its seconds.
constexpr char kLoginTime[] = "20261215103007";

struct Frame {
    std::string name;
    int sequence = -1;
    std::string body;
};

inline std::string nameOf(int number) {
    size_t count = 0;
    const GoogleProtoTypeEntry* entries = googleProtoTypeEntries(&count);
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].number == number) return entries[i].name;
    }
    return "#" + std::to_string(number);
}

template <class Message>
Message parsed(const Frame& frame) {
    Message message;
    EXPECT_EQ(q7proto::parse(frame.body.data(), frame.body.size(), &message), q7proto::ParseResult::Ok) << frame.name;
    return message;
}

inline std::vector<std::string> namesOf(const std::vector<Frame>& frames) {
    std::vector<std::string> names;
    for (const Frame& frame : frames) names.push_back(frame.name);
    return names;
}

// The last frame named `name`, or null.
inline const Frame* lastNamed(const std::vector<Frame>& frames, const std::string& name) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

inline int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

inline bool readExact(int fd, char* out, size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (n > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t got = ::recv(fd, out, n, 0);
        if (got <= 0) return false;
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// The token the account server issues to `name` for `password` (its plain-HTTP login).
inline std::string tokenFor(const accountloop::AccountServer& accounts, const std::string& name,
                            const std::string& password) {
    const std::string base = accounts.baseUrl();  // http://127.0.0.1:P/relay-kv-master
    const size_t colon = base.rfind(':');
    const size_t slash = base.find('/', colon);
    const int port = std::atoi(base.substr(colon + 1, slash - colon - 1).c_str());
    const std::string scrambled =
        accountproto::scramblePassword(password, accountproto::shiftForTimestamp(kLoginTime));
    const std::string request = "GET " + base.substr(slash) + "/api/user/login?username=" + name +
                                "&password=" + scrambled + "&time=" + kLoginTime +
                                "&platformAlias=qarblenfour HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const int fd = connectTo(port);
    if (fd < 0) return std::string();
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kWaitMs) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    const size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

// One game connection of a player.
class Session {
public:
    Session(accountloop::GameScript& game, int port) : m_game(game), m_fd(connectTo(port)) {}
    ~Session() { close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool connected() const { return m_fd >= 0; }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    // The game login with `token`; the frames it answered (the record, the snapshot, the login
    // frames).
    std::vector<Frame> login(const std::string& account, const std::string& token) {
        return exchange("{\"Command\":\"PlatformLogin\",\"Account\":\"" + account + "\",\"Password\":\"" + token +
                        "\",\"Time\":\"" + kLoginTime + "\",\"Version\":\"0.1.0\",\"DeviceId\":\"\",\"Platform\":\"linux\"}");
    }

    // "SEQUENCE TEXT", as the connection sends a command; every frame the server wrote for it.
    std::vector<Frame> command(const std::string& text) { return exchange(std::to_string(++m_sequence) + " " + text); }

private:
    std::vector<Frame> exchange(const std::string& body) {
        std::vector<Frame> frames;
        const accountloop::GameTraffic before = m_game.traffic();
        const std::string frame = netloop::clientFrame(body);
        if (m_fd < 0 || ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
            ADD_FAILURE() << "not sent";
            return frames;
        }
        // The server handles one command at a time: wait until this one is handled, then read
        // every frame it wrote.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (m_game.traffic().commandsHandled <= before.commandsHandled) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the server never handled the command";
                return frames;
            }
            netloop::sleepMs(1);
        }
        const size_t written = m_game.traffic().framesSent - before.framesSent;
        for (size_t i = 0; i < written; ++i) {
            char header[20];
            if (!readExact(m_fd, header, sizeof header)) {
                ADD_FAILURE() << "a frame the server wrote never came";
                return frames;
            }
            auto word = [&header](int at) {
                const auto* p = reinterpret_cast<const unsigned char*>(header + at);
                return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
            };
            Frame read;
            read.name = nameOf(static_cast<int>(word(4)));
            read.sequence = static_cast<int>(word(12));
            read.body.assign(word(8), '\0');
            if (!read.body.empty() && !readExact(m_fd, &read.body[0], read.body.size())) {
                ADD_FAILURE() << "a frame's body never came";
                return frames;
            }
            frames.push_back(read);
        }
        return frames;
    }

    accountloop::GameScript& m_game;
    int m_fd = -1;
    int m_sequence = 0;
};

}  // namespace serverstest
