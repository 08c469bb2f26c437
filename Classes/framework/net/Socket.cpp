/*
 * Runs one game connection per Socket: connect, a receive thread, framed sends and an orderly
 * close. The Socket, its connect thread and its receive thread share a ConnState through shared
 * pointers, so a detached connect can outlast the Socket. Connecting hands the client to that
 * state and starts the reader, which queues frames and events on the message handler under the
 * connection's generation. Closing marks the state, wakes whatever waits, retires the generation
 * and then joins the reader. The state's mutex orders the hand-over against the close.
 */
#include "Classes/framework/net/Socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Classes/Singleton.h"
#include "Classes/UILoading.h"
#include "Classes/framework/net/FrameReader.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/utils/Utils.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCLog.h"

const char* const Socket::kReceiveLogFile = " socketException.txt";
const char* const Socket::kConnectLogFile = " connectSocketException.txt";
const char* const Socket::kRedactedCommand = "<raw command redacted>";

namespace {

constexpr uint32_t kCommandMarker = 10000;
constexpr off_t kLogFileLimit = 1024 * 1024;

// Unaffected by wall clock changes. 12 s and 345678901 ns give 12345.
int64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Never freed: a detached connect thread may write a line while the process ends.
std::mutex& logFileMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

// Accepts one to five digits from 1 to 65535 and writes *port only on success. The length cap
// keeps the sum under 100000, so it cannot overflow: "02346" gives 2346, while "65536", "0" and
// "+80" fail.
bool validPort(const std::string& text, int* port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    *port = value;
    return true;
}

bool validHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // Unsigned, so bytes from 0x80 up pass rather than turning negative and being taken for
    // control characters.
    for (unsigned char c : host)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

// Appends one line to a log in the writable folder and gives up silently when the file cannot be
// opened. The folder and name are joined without a separator, so a configured folder must end in
// '/'.
void appendExceptionLine(const char* fileName, const char* prefix, const char* text) {
    std::string folder = netConfig().writableFolder;
    if (folder.empty()) folder = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    if (folder.empty()) return;  // no writable folder (logged once by the file layer)
    const std::string path = folder + fileName;
    time_t now = netConfig().clock();
    tm local;
    std::memset(&local, 0, sizeof local);
    localtime_r(&now, &local);
    // Numbers are not padded: the 5th at 09:03:07 is written as "5  9:3:7 ".
    std::string line = std::to_string(local.tm_mday) + "  " + std::to_string(local.tm_hour) + ":" +
                       std::to_string(local.tm_min) + ":" + std::to_string(local.tm_sec) + " " +
                       prefix + (text != nullptr ? text : "") + "\n";
    // Held over the size check, the rename and the append, so two threads cannot both rotate the
    // file and lose the older text.
    std::lock_guard<std::mutex> lock(logFileMutex());
    struct stat info;
    // Past 1 MiB the log becomes ".old", replacing the previous one, so at most two files remain
    // per name. lstat with S_ISREG leaves a symbolic link alone, and O_NOFOLLOW below refuses to
    // open one.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kLogFileLimit)
        ::rename(path.c_str(), (path + ".old").c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

namespace {
std::atomic<uint64_t> g_commandFramesWritten{0};
std::atomic<uint64_t> g_serverFramesHandedOver{0};
}  // namespace

uint64_t commandFramesWritten() {
    return g_commandFramesWritten.load(std::memory_order_acquire);
}

uint64_t serverFramesHandedOver() {
    return g_serverFramesHandedOver.load(std::memory_order_acquire);
}

// True while a written command has seen no later server frame, or within 3 ms of noticing a new
// one. With 5 commands written at the last arrival, a sixth makes it true until another frame is
// counted. Any frame counts as an answer, heartbeats included. The statics have no lock, so calls
// must come from one thread.
bool gameAnswerOnItsWay(std::chrono::steady_clock::time_point now) {
    // The commands written when a server frame last arrived: one written since has had no
    // answer yet.
    static uint64_t writtenWhenAnswered = 0;
    static uint64_t received = 0;
    static std::chrono::steady_clock::time_point lastArrival;
    const uint64_t writtenNow = commandFramesWritten();
    const uint64_t receivedNow = serverFramesHandedOver();
    if (receivedNow != received) {
        received = receivedNow;
        writtenWhenAnswered = writtenNow;
        lastArrival = now;
    }
    return writtenNow != writtenWhenAnswered || now - lastArrival < std::chrono::milliseconds(3);
}

// What the Socket shares with its connect and receive threads.  The last owner closes the
// descriptors: a reader still looping on a closed number could read another file.
struct ConnState {
    ConnState(uint64_t generation_, MessageHandler* handler_, std::string host_, int port_,
              int endpointError_)
        : generation(generation_), handler(handler_), host(std::move(host_)), port(port_),
          endpointError(endpointError_) {
        wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    ~ConnState() {
        // Destroying a joinable std::thread would end the process, so a reader that close did not
        // take is detached.
        if (reader.joinable()) {
            CCLog("Socket: receive thread still running at release, detached");
            reader.detach();
        }
        // The client was built with wakeFd, so it goes first, while that descriptor is still open.
        client.reset();
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Under `mutex`: still wanted, so it may queue, log or write.
    bool live() const {
        return !closing.load(std::memory_order_acquire) &&
               currentConnectionGeneration() == generation;
    }

    // Queues `name` with this generation (caller decides whether it is still live).
    void queue(const char* name, char* data = nullptr, int length = 0, int sequence = 0) {
        // The new Msg starts with our reference; pushMsg retains its own, and the release below
        // drops ours. The message takes over data, which must come from new[]. Without a handler,
        // the release frees both.
        Msg* msg = new Msg();
        msg->name = name;
        msg->data = data;
        msg->length = length;
        msg->sequence = sequence;
        msg->generation = generation;
        if (handler != nullptr) handler->pushMsg(msg);
        msg->release();
    }

    const uint64_t generation;
    MessageHandler* const handler;
    const std::string host;
    const int port;
    const int endpointError;

    std::mutex mutex;
    std::unique_ptr<TCPClientSocket> client;  // set under mutex by the connect thread
    std::thread reader;                       // started under mutex while not closing
    std::atomic<bool> closing{false};
    // Set once by the first connect and never cleared, so a state serves a single attempt.
    std::atomic<bool> connectStarted{false};
    // 0 until the attempt ends, then 1 for connected or -1 for failed or abandoned.
    std::atomic<int> connectResult{0};
    // Monotonic milliseconds of the last heartbeat frame, 0 before the first.
    std::atomic<int64_t> lastHeartbeat{0};
    // Written by close to interrupt a connect in progress; -1 when eventfd failed, in which case
    // close skips the write.
    int wakeFd = -1;
};

namespace {

class ClientSource : public ByteSource {
public:
    explicit ClientSource(TCPClientSocket* client) : m_client(client) {}
    int read(char* buffer, int length) override { return m_client->RecvData(buffer, length, 0); }

private:
    TCPClientSocket* m_client;
};

class StateSink : public FrameSink {
public:
    explicit StateSink(ConnState* state) : m_state(state) {}
    // Same test as live(), made without the mutex: both values are atomic, and waitForRoom calls
    // this repeatedly while the main thread may be closing.
    bool shouldStop() override {
        return m_state->closing.load(std::memory_order_acquire) ||
               currentConnectionGeneration() != m_state->generation;
    }
    void handOver(const char* name, char* data, int length, int number, int sequence) override {
        if (number == kHeartbeatNumber)
            m_state->lastHeartbeat.store(monotonicMs(), std::memory_order_release);
        m_state->queue(name, data, length, sequence);
        // Counted after queueing, so whoever sees the new count can rely on the record having been
        // pushed already.
        g_serverFramesHandedOver.fetch_add(1, std::memory_order_acq_rel);
        // Over the queue's caps, stop reading until the main thread catches up or we close.
        if (m_state->handler != nullptr) m_state->handler->waitForRoom([this] { return shouldStop(); });
    }
    void lostConnection(const char* text) override {
        appendExceptionLine(Socket::kReceiveLogFile, "SocketException : ", text);
        m_state->queue("reconnect");
    }

private:
    ConnState* m_state;
};

void receiveThreadBody(std::shared_ptr<ConnState> state) {
    // Wait until the connect thread has finished its hand-over ("connected" goes first).
    { std::lock_guard<std::mutex> lock(state->mutex); }
    ClientSource source(state->client.get());
    StateSink sink(state.get());
    runReceiveLoop(source, sink);
}

// Results are ignored, so a refused option does not fail the connection. With the default settings
// a silent peer is given up after about 60 + 3 * 10 = 90 seconds of idleness.
void setStreamOptions(int fd) {
    const NetConfig& config = netConfig();
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &config.keepAliveIdle, sizeof config.keepAliveIdle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &config.keepAliveInterval,
               sizeof config.keepAliveInterval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &config.keepAliveCount, sizeof config.keepAliveCount);
    if (config.sendBufferSize > 0)
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &config.sendBufferSize, sizeof config.sendBufferSize);
}

// The connect of one attempt, on whatever thread calls it.  With `queueResult` the outcome
// is queued as "connected" or "connectError".
bool connectWith(const std::shared_ptr<ConnState>& state, bool queueResult) {
    ConnState& st = *state;
    // The exchange decides between competing callers: the first one connects, and later ones
    // return false without queueing anything.
    if (st.connectStarted.exchange(true)) return false;
    // Records the failure even for a closed or superseded attempt, but queues and logs only while
    // it is live. A SocketException gives "netError" before "connectError"; other failures give at
    // most "connectError". It locks the mutex itself, so it must not be called once the hand-over
    // below holds it.
    auto fail = [&](const SocketException* e) {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.connectResult.store(-1, std::memory_order_release);
        if (!st.live()) return false;
        if (e != nullptr) {
            const char* text = *e;
            CCLog("Socket Exception:%s", text != nullptr ? text : "");
            st.queue("netError");
            appendExceptionLine(Socket::kConnectLogFile, "connect SocketException : ", text);
        }
        if (queueResult) st.queue("connectError");
        return false;
    };
    std::unique_ptr<TCPClientSocket> client;
    try {
        // A bad host or port found at construction is raised here, so it is reported the same way
        // as a failed connect.
        if (st.endpointError >= 0) throw SocketException(st.endpointError);
        IPAddress address;
        address.SetHostName(st.host.c_str(), false);
        // Name resolution can take long and has no timeout here, so look for a close before
        // opening a connection.
        if (st.closing.load(std::memory_order_acquire)) return fail(nullptr);
        client.reset(new TCPClientSocket(address, st.port, netConfig().connectTimeoutMs, st.wakeFd));
        setStreamOptions(client->descriptor());
    } catch (const SocketException& e) {
        return fail(&e);
    } catch (const ConnectAborted&) {
        return fail(nullptr);
    } catch (...) {
        return fail(nullptr);
    }

    // Held until return, so close cannot run between the live check and the hand-over. It also
    // keeps the new reader waiting until "connected" is queued.
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.live()) {
        // Superseded or closed while connecting: give the descriptor back, start nothing.
        client.reset();
        st.connectResult.store(-1, std::memory_order_release);
        return false;
    }
    // Must precede the thread start, since the reader takes its pointer from st.client.
    st.client = std::move(client);
    // The reader owns its own reference, which keeps the client and descriptors open for as long
    // as it loops.
    std::shared_ptr<ConnState> forReader = state;
    bool started = netConfig().threadStarter(
        [forReader]() mutable { receiveThreadBody(std::move(forReader)); }, &st.reader);
    if (!started) {
        CCLog("创建线程失败");
        st.client.reset();
        st.connectResult.store(-1, std::memory_order_release);
        if (queueResult) st.queue("connectError");
        return false;
    }
    st.connectResult.store(1, std::memory_order_release);
    if (queueResult) st.queue("connected");
    return true;
}

}  // namespace

Socket::Socket() {
    std::string host;
    std::string port = "2346";
    bool listed = false;
    // A stored key selects a listed server. An empty key, or one that finds no ServerConfig, leads
    // to the default server.
    const std::string key = engine::CCUserDefault::sharedUserDefault()->getStringForKey("s1");
    if (!key.empty()) {
        ServerConfig* server = dynamic_cast<ServerConfig*>(
            Singleton<ServerManager>::getInstance()->getServerDict()->objectForKey(key));
        if (server != nullptr) {
            // Taken as listed, even empty: the player chose this server, and an address that
            // cannot be used fails the connect rather than reach another server.
            host = server->ip;
            port = server->port;
            listed = true;
            GameInfo::getInstance()->serverId = server->id;
        } else {
            CCLog("Socket: no server listed under \"%s\", using the default server", key.c_str());
        }
    }
    if (!listed) {
        host = GameInfo::getInstance()->getDefaultServerAddress();
        port = std::to_string(GameInfo::getInstance()->getDefaultServerPort());
    }
    init(host, port);
}

Socket::Socket(const std::string& host, const std::string& port) {
    init(host, port);
}

// Stores the endpoint and makes this the current connection. Taking a new generation supersedes an
// earlier Socket: its reader stops and its queued records are dropped. A bad address does not fail
// here; the port is checked first, so its error wins when both are bad.
void Socket::init(const std::string& host, const std::string& port) {
    m_host = host;
    if (!validPort(port, &m_port)) m_endpointError = 31;
    else if (!validHost(host)) m_endpointError = 0;
    m_generation = beginConnectionGeneration();
    m_handler = MessageHandler::getInstance();
    m_state = std::make_shared<ConnState>(m_generation, m_handler, m_host, m_port, m_endpointError);
}

Socket::~Socket() {
    close();
}

// Blocks the calling thread for the whole connect and queues no "connected" or "connectError"; the
// return value gives the outcome. A "netError" can still be queued.
bool Socket::connectServer() {
    if (!m_state) return false;
    return connectWith(m_state, false);
}

// True means only that the thread started; the outcome arrives as a queued event. The early check
// saves a needless thread, while connectWith makes the binding decision.
bool Socket::startConnect() {
    if (!m_state || m_state->connectStarted.load(std::memory_order_acquire)) return false;
    // The detached thread captures this copy instead of the Socket, which may be destroyed before
    // the connect ends.
    std::shared_ptr<ConnState> state = m_state;
    return netConfig().threadStarter([state]() { connectWith(state, true); }, nullptr);
}

// Frames and sends one command, waiting up to the send timeout. Text containing "HTTP" anywhere is
// not sent and just hides the loading indicator. Without a connected client the command is dropped
// silently, though it has already been recorded as the last command.
void Socket::sendCommand(const char* text, bool raw, bool unsequenced) {
    if (text == nullptr) text = "";
    if (std::strstr(text, "HTTP") != nullptr) {
        Singleton<UILoading>::getInstance()->hideLoading();
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    // A raw command is recorded as a placeholder, so its text does not reach the stored last
    // command.
    info->setLastCommand(raw ? kRedactedCommand : text);
    std::string body;
    if (raw) body = text;
    else if (unsequenced) body = std::string("0 ") + text;
    else body = std::to_string(info->getSequence()) + " " + text;

    // Eight header bytes, the marker and then the body length, both little-endian. Sequence 7 with
    // text "abc" gives the body "7 abc", so the length is 5 and the frame 13 bytes.
    std::string frame(8, '\0');
    writeUInt32LE(kCommandMarker, reinterpret_cast<unsigned char*>(&frame[0]));
    writeUInt32LE(static_cast<uint32_t>(body.size()), reinterpret_cast<unsigned char*>(&frame[4]));
    frame += body;

    if (!m_state) return;
    TCPClientSocket* client = nullptr;
    {
        // Locked just to fetch the pointer, so a slow send does not hold up other users of the
        // state. The client stays alive afterwards because m_state still owns it.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->closing.load(std::memory_order_acquire)) client = m_state->client.get();
    }
    if (client == nullptr) return;
    int sent = 0;
    try {
        client->SendAll(frame.data(), static_cast<int>(frame.size()), netConfig().sendTimeoutMs, &sent);
        // Reached only when SendAll did not throw, so a partly sent frame is not counted.
        g_commandFramesWritten.fetch_add(1, std::memory_order_acq_rel);
    } catch (const SocketException& e) {
        const char* message = e;
        CCLog("sendDatas Error: %s \n\n", message != nullptr ? message : "");
        // Part of a frame went out: the server's stream is out of step; end the connection
        // so that the reader reports it.
        if (sent > 0) client->Shutdown();
    } catch (...) {
        CCLog("Error");
    }
}

// Ends the connection and waits for the reader. Repeated calls do nothing, so the destructor may
// follow an explicit close.
void Socket::close() {
    if (m_closed) return;
    m_closed = true;
    // Empties m_state, so later sends and connects on this Socket return at once.
    std::shared_ptr<ConnState> state = std::move(m_state);
    if (!state) return;
    std::thread reader;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Set before anything is woken: a woken waiter tests this flag and would go back to
        // waiting if it were still false.
        state->closing.store(true, std::memory_order_release);
        // Taken out under the lock and joined after it is released, because the reader's first
        // step is to lock this same mutex.
        reader = std::move(state->reader);
        if (state->client) state->client->Shutdown();
    }
    if (state->handler != nullptr) state->handler->wakeWaiters();
    if (state->wakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = ::write(state->wakeFd, &one, sizeof one);
        (void)written;
    }
    // Records still queued from this connection are now dropped when they reach the front. If a
    // newer Socket has taken over, its generation stays current.
    retireConnectionGeneration(m_generation);
    if (reader.joinable()) {
        // A thread cannot join itself, so a close running on the reader detaches it instead.
        if (reader.get_id() == std::this_thread::get_id()) reader.detach();
        else reader.join();
    }
    // Kept for connectState after the shared state is gone. An attempt still in progress leaves 0
    // here.
    m_finalConnectState = state->connectResult.load(std::memory_order_acquire);
}

int Socket::connectState() const {
    if (m_state) return m_state->connectResult.load(std::memory_order_acquire);
    return m_finalConnectState;
}

// Queues an event under this connection's generation, so it is dropped like the others once that
// is retired. The name is kept as a pointer and must outlive the message, as a literal does.
void Socket::queueEvent(const char* name) {
    if (name == nullptr) return;
    Msg* msg = new Msg();
    msg->name = name;
    msg->generation = m_generation;
    if (m_handler != nullptr) m_handler->pushMsg(msg);
    msg->release();
}

// On the CLOCK_MONOTONIC scale, so compare it with that clock and not with wall time. It is 0
// before the first heartbeat and again after close.
int64_t Socket::lastHeartbeatMs() const {
    return m_state ? m_state->lastHeartbeat.load(std::memory_order_acquire) : 0;
}
