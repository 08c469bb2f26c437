// The socket layer: exception texts, the errno tables, addresses, locks, resolution and the
// loopback behaviour of connect, send and receive.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "Classes/framework/net/NetConfig.h"
#include "Classes/framework/net/SocketLayer.h"
#include "tests/support/net/NetTestSupport.h"
#include "tools/netdemo/Loopback.h"
#include "engine/support/SanitizerBuild.h"

namespace {

// Checks the socket layer from its tables up to real connections. The first tests pin down the
// exception texts and the mapping from system error numbers to exception kinds; later ones rely on
// those kinds to tell which failure occurred. Address and lock tests need no network, while the
// resolution tests run inside a NetEnvironment that can replace the resolver. The connection tests
// start a FakeGameServer on the loopback address, let it accept, refuse, stall or close, and
// compare the kind thrown on the client side.
std::string textOf(const SocketException& e) {
    const char* text = e;
    // A std::string must not be built from a null pointer, so a missing text becomes a marker that
    // can be compared like any other.
    return text != nullptr ? text : "<null>";
}

IPAddress loopbackAddress() {
    IPAddress address;  // 127.0.0.1
    return address;
}

TEST(SocketExceptionTest, EveryKindHasItsText) {
    struct Row {
        int kind;
        const char* text;
    };
    const Row rows[] = {
        {0, "Specified Host Name is Invalid\n"},
        {1, "No IP Address for this host\n"},
        {2, "DNS Error - Try again later\n"},
        {10, "Bad Socket Descriptor\n"},
        {13, "Server refused the Connection\n"},
        {14, "Timeout while attempting connection\n"},
        {21, "Broadcast flag was not enabled\n"},
        {28, "Illegal operation on an unconnected Socket\n"},
        {31, "An invalid argument was presented\n"},
        {34, "This options is unsupported at the specified Code Level\n"},
        {35, "An unknown error occured\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(textOf(SocketException(row.kind)), row.text) << row.kind;
    // The rows above sample the exact wording; this loop covers the whole range from 0 to 35 and
    // asks only that a text exists and ends in a newline.
    for (int kind = 0; kind <= 35; ++kind) {
        ASSERT_NE(SocketException::textOf(kind), nullptr) << kind;
        const std::string text = SocketException::textOf(kind);
        EXPECT_EQ(text.back(), '\n') << kind;
    }
    // The values just outside both ends of the table give a null text instead of reading past it.
    EXPECT_EQ(textOf(SocketException(36)), "<null>");
    EXPECT_EQ(textOf(SocketException(-1)), "<null>");
}

TEST(SocketExceptionTest, UnknownKindCarriesTheSystemNumber) {
    char expected[64];
    // The expected text is formatted from the platform's own ECONNRESET, since that number differs
    // between systems.
    std::snprintf(expected, sizeof expected, "An unknown error occured (errno = 0x%08x)\n", ECONNRESET);
    EXPECT_EQ(textOf(SocketException(35, ECONNRESET)), expected);
    // An error number of 0 counts as no number, so the text stays without the part in brackets.
    EXPECT_EQ(textOf(SocketException(35, 0)), "An unknown error occured\n");
    SocketException copy = SocketException(35, 54);
    // The number is printed in hexadecimal with eight digits: 54 is 0x36.
    EXPECT_EQ(textOf(copy), "An unknown error occured (errno = 0x00000036)\n");
}

TEST(ThreadExceptionTest, SevenKindsThenNull) {
    const char* const texts[] = {
        "Unknown Mutual Exclusion Error\n",
        "Error Checking MutEx - Calling Thread has already locked this MutEx\n",
        "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n",
        "Unknown Semaphore Error\n",
        "Operation would increase the Semaphore Count above the maximum value\n",
        "Unable to create a process to support the new thread\n",
        "An unknown error occured\n",
    };
    for (int kind = 0; kind < 7; ++kind) {
        ThreadException e(kind);
        EXPECT_STREQ(static_cast<const char*>(e), texts[kind]);
    }
    // Seven texts occupy kinds 0 to 6, so 7 is the first one without a text.
    EXPECT_EQ(static_cast<const char*>(ThreadException(7)), nullptr);
}

TEST(SocketErrorKindTest, WholeTable) {
    // error, creation, connect, receive, send, address queries; 35 = unknown with number.
    struct Row {
        int error;
        int kinds[5];
    };
    // The same error can mean different things depending on the operation: ECONNREFUSED gives 13
    // while connecting but 28 while receiving or sending. ECONNRESET has no kind of its own in any
    // column, so it comes out as 35.
    const Row rows[] = {
        {EINTR, {35, 35, 30, 30, 35}},        {EBADF, {35, 10, 10, 10, 10}},
        {ENOTSOCK, {35, 10, 10, 10, 10}},     {ENOMEM, {8, 35, 35, 4, 35}},
        {EACCES, {7, 21, 35, 35, 35}},        {EFAULT, {35, 11, 11, 11, 11}},
        {EINVAL, {9, 35, 31, 31, 35}},        {ENFILE, {4, 35, 35, 35, 35}},
        {EMFILE, {6, 35, 35, 35, 35}},        {EPIPE, {35, 35, 35, 28, 35}},
        {EAGAIN, {35, 35, 29, 29, 35}},       {EINPROGRESS, {35, 18, 35, 35, 35}},
        {EALREADY, {35, 19, 35, 35, 35}},     {EMSGSIZE, {35, 35, 35, 32, 35}},
        {EPROTONOSUPPORT, {3, 35, 35, 35, 35}}, {EPFNOSUPPORT, {3, 35, 35, 35, 35}},
        {EAFNOSUPPORT, {3, 20, 35, 35, 35}},  {EADDRINUSE, {35, 17, 35, 35, 35}},
        {ENETUNREACH, {35, 15, 35, 35, 35}},  {ENOBUFS, {35, 35, 35, 4, 4}},
        {EISCONN, {35, 12, 35, 35, 35}},      {ENOTCONN, {35, 35, 28, 35, 35}},
        {ETIMEDOUT, {35, 14, 35, 35, 35}},    {ECONNREFUSED, {35, 13, 28, 28, 35}},
        {EHOSTUNREACH, {35, 16, 35, 16, 35}}, {ECONNRESET, {35, 35, 35, 35, 35}},
        {ENETDOWN, {35, 35, 35, 35, 35}},
    };
    // The order has to match the columns of kinds, because one index is used for both.
    const SocketOp ops[] = {SocketOp::Create, SocketOp::Connect, SocketOp::Receive, SocketOp::Send,
                            SocketOp::AddressQuery};
    for (const Row& row : rows)
        for (int op = 0; op < 5; ++op)
            EXPECT_EQ(socketErrorKind(ops[op], row.error), row.kinds[op])
                << "errno " << row.error << " op " << op;
}

TEST(IPAddressTest, DefaultIsLoopback) {
    IPAddress address;
    // A new address is complete without any lookup: the family, the four bytes, the name and the
    // text are all set, and neither stale flag is raised.
    EXPECT_EQ(address.GetAddressFamily(), AF_INET);
    EXPECT_EQ(address.Get_in_addr_length(), 4);
    const unsigned char expected[4] = {0x7F, 0, 0, 1};
    EXPECT_EQ(std::memcmp(address.Get_in_addr(), expected, 4), 0);
    EXPECT_EQ(address.GetHostName(), "localhost");
    EXPECT_STREQ(address.GetAddressString(), "127.0.0.1");
    EXPECT_FALSE(address.hostNameStale());
    EXPECT_FALSE(address.textStale());
}

TEST(IPAddressTest, SettingAnAddressMarksNameAndTextStale) {
    IPAddress address;
    // The value is given in network byte order; 0x0A000102 holds the bytes 10, 0, 1 and 2. Both
    // flags are looked at before the text is requested, and the text must then show the new
    // address, not the loopback one.
    address.SetIPv4Address(htonl(0x0A000102));
    EXPECT_TRUE(address.hostNameStale());
    EXPECT_TRUE(address.textStale());
    EXPECT_STREQ(address.GetAddressString(), "10.0.1.2");
    unsigned char v6[16] = {};
    // Fifteen zero bytes followed by a 1 form the IPv6 loopback address, which is written "::1".
    v6[15] = 1;
    address.SetIPv6Address(v6);
    EXPECT_EQ(address.GetAddressFamily(), AF_INET6);
    EXPECT_EQ(address.Get_in_addr_length(), 16);
    EXPECT_STREQ(address.GetAddressString(), "::1");
}

TEST(SocketAddressTest, SizesAndPortBytes) {
    SocketAddress empty;
    // Without an address the size is that of the larger IPv6 structure, 28 bytes; setting an IPv4
    // address brings it down to 16.
    EXPECT_EQ(empty.Size(), 28);
    SocketAddress address;
    address.SetIPAddress(IPAddress());
    EXPECT_EQ(address.Size(), 16);
    // 2346 is 0x092A. The port is stored high byte first behind the two bytes of the family, so
    // offset 2 holds 0x09 and offset 3 holds 0x2A.
    address.SetPortNumber(2346);
    const unsigned char* bytes = address.bytes();
    EXPECT_EQ(bytes[2], 0x09);
    EXPECT_EQ(bytes[3], 0x2A);
    int port = 0;
    address.GetPortNumber(port);
    EXPECT_EQ(port, 2346);
    IPAddress back;
    back.SetIPv4Address(0);
    address.GetIPAddress(back);
    EXPECT_STREQ(back.GetAddressString(), "127.0.0.1");

    SocketAddress v6;
    unsigned char bytes6[16] = {};
    bytes6[15] = 1;
    IPAddress ip6;
    ip6.SetIPv6Address(bytes6);
    v6.SetIPAddress(ip6);
    // The highest port number has all 16 bits set and would come back as -1 if it were read as a
    // signed value.
    v6.SetPortNumber(65535);
    EXPECT_EQ(v6.Size(), 28);
    v6.GetPortNumber(port);
    EXPECT_EQ(port, 65535);
}

TEST(MutualExclusionTest, ErrorCheckingKinds) {
    // Kind 2 checks for errors: locking again from the owning thread throws kind 1 instead of
    // blocking for good.
    MutualExclusion lock(2);
    lock.Lock();
    try {
        lock.Lock();
        FAIL() << "second lock did not throw";
    } catch (const ThreadException& e) {
        EXPECT_EQ(e.kind(), 1);
    }
    // Ownership belongs to a thread, so the foreign unlock has to be tried from a second one.
    std::thread other([&] {
#if !defined(ENGINE_THREAD_SANITIZER)
        // ThreadSanitizer reports a foreign unlock itself, before the mutex can refuse it.
        try {
            lock.Unlock();
            ADD_FAILURE() << "foreign unlock did not throw";
        } catch (const ThreadException& e) {
            EXPECT_EQ(e.kind(), 2);
        }
#endif
        // For a lock held elsewhere TryLock returns false and does not throw. This also shows that
        // the refused unlock did not free the lock.
        EXPECT_FALSE(lock.TryLock());
    });
    other.join();
    lock.Unlock();
    // Success here shows that the failed second Lock left nothing behind: a single Unlock was
    // enough to free the mutex.
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
}

TEST(MutualExclusionTest, DestructionWaitsForTheHolder) {
    auto* lock = new MutualExclusion(0);
    // The promise makes sure the other thread owns the lock before the delete begins; without it
    // the delete could run first and the holder would lock a destroyed object.
    std::promise<void> held;
    std::thread holder([&] {
        lock->Lock();
        held.set_value();
        // Keeps the lock held long enough for the destructor to meet it while it is still taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lock->Unlock();
    });
    held.get_future().wait();
    delete lock;  // returns only once the holder has let go
    holder.join();
}

TEST(ResolutionTest, ResolverCodesMapToKinds) {
    struct Row {
        int code;
        int kind;
    };
    const Row rows[] = {{EAI_NONAME, 0}, {EAI_NODATA, 1}, {EAI_ADDRFAMILY, 1},
                        {EAI_AGAIN, 2},  {EAI_FAIL, 2},   {EAI_MEMORY, 35}};
    for (const Row& row : rows) {
        // The resolver is replaced by one that fails with the code of this row, so the outcome
        // does not depend on the machine's name service.
        nettest::NetEnvironment env([&](NetConfig& c) { c.resolver = nettest::resolverFailingWith(row.code); });
        IPAddress address;
        try {
            address.SetHostName("game.invalid", false);
            ADD_FAILURE() << "no throw for " << row.code;
        } catch (const SocketException& e) {
            EXPECT_EQ(e.kind(), row.kind) << row.code;
            // Kind 35 is the catch-all, so the resolver's code is kept as the error number to show
            // what went wrong.
            if (row.kind == 35) {
                EXPECT_EQ(e.error(), row.code);
            }
        }
        // The lock is free again: a real lookup goes through.
        address.SetHostName("127.0.0.1", false);
        EXPECT_STREQ(address.GetAddressString(), "127.0.0.1");
    }
}

TEST(ResolutionTest, LocalhostResolvesToLoopback) {
    nettest::NetEnvironment env;
    IPAddress address;
    address.SetHostName("localhost", false);
    EXPECT_EQ(address.GetAddressFamily(), AF_INET);
    EXPECT_STREQ(address.GetAddressString(), "127.0.0.1");
}

TEST(TCPClientSocketTest, RoundTripThenClosedSocketRefusesWithoutSystemCall) {
    netloop::FakeGameServer server;
    TCPClientSocket client(loopbackAddress(), server.port());
    // The constructor has already connected; accepting fetches the server's end of that same
    // connection.
    auto peer = server.accept(5000);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(client.peerPort(), server.port());
    const std::string frame = netloop::clientFrame("GetRanks");
    int sent = 0;
    client.SendAll(frame.data(), static_cast<int>(frame.size()), 2000, &sent);
    EXPECT_EQ(sent, static_cast<int>(frame.size()));
    std::string body;
    ASSERT_TRUE(peer->readClientFrame(&body, 5000));
    // The server takes the frame apart again, so getting the bare name back shows that the whole
    // frame arrived intact.
    EXPECT_EQ(body, "GetRanks");
    ASSERT_TRUE(peer->send("pong"));
    // Eight zeroed bytes leave a terminator behind the four that are received, so the buffer can
    // be compared as a C string. TCP may deliver fewer bytes than asked for, hence the loop that
    // continues at the current offset.
    char buffer[8] = {};
    int got = 0;
    while (got < 4) got += client.RecvData(buffer + got, 4 - got, 0);
    EXPECT_STREQ(buffer, "pong");

    client.Close();
    EXPECT_EQ(client.descriptor(), -1);
    // Sending and receiving are tried in turn on the closed socket, and both must throw kind 28.
    for (int which = 0; which < 2; ++which) {
        try {
            if (which == 0) client.SendData("x", 1, 0);
            else client.RecvData(buffer, 1, 0);
            ADD_FAILURE() << "no throw";
        } catch (const SocketException& e) {
            EXPECT_EQ(e.kind(), 28);
        }
    }
}

// Turns the outcome of a connect into one number: the kind of the exception, or -1 when the
// connection succeeds. No kind has the value -1, so a success cannot be mistaken for a failure.
int connectKind(int port, int timeoutMs) {
    try {
        TCPClientSocket client(loopbackAddress(), port, timeoutMs);
    } catch (const SocketException& e) {
        return e.kind();
    }
    return -1;
}

TEST(TCPClientSocketTest, RefusedConnect) {
    netloop::FakeGameServer::Options options;
    options.refuse = true;
    netloop::FakeGameServer server(options);
    EXPECT_EQ(connectKind(server.port(), 5000), 13);
}

TEST(TCPClientSocketTest, FullBacklogTimesOut) {
    netloop::FakeGameServer::Options options;
    // With the backlog full the connect gets no answer, neither success nor refusal, so the
    // client's own limit of 200 has to end it with kind 14.
    options.fullBacklog = true;
    netloop::FakeGameServer server(options);
    const int64_t start = nettest::nowMs();
    EXPECT_EQ(connectKind(server.port(), 200), 14);
    // Without its own time-out the connect would wait for the system's SYN retries (about two
    // minutes): far above this bound, which a loaded machine never reaches.
    EXPECT_LT(nettest::nowMs() - start, 20000);
}

TEST(TCPClientSocketTest, WakeDescriptorAbortsConnect) {
    netloop::FakeGameServer::Options options;
    options.fullBacklog = true;
    netloop::FakeGameServer server(options);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // The byte is written before the connect starts, so the wake descriptor is readable from the
    // beginning and the test needs no second thread.
    ASSERT_EQ(write(pipes[1], "x", 1), 1);
    bool aborted = false;
    try {
        TCPClientSocket client(loopbackAddress(), server.port(), 10000, pipes[0]);
    } catch (const ConnectAborted&) {
        // Being woken is reported through a type of its own, which lets a caller tell a deliberate
        // stop from a failed connection.
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    close(pipes[0]);
    close(pipes[1]);
}

// Reads and discards data until RecvData throws; that is the only way out of the loop. The system
// number is handed back through the pointer because kind 35 alone does not name the cause.
int receiveKind(TCPClientSocket& client, int* error) {
    char buffer[16];
    try {
        for (;;) client.RecvData(buffer, sizeof buffer, 0);
    } catch (const SocketException& e) {
        *error = e.error();
        return e.kind();
    }
}

TEST(TCPClientSocketTest, FinGivesUnconnectedAndResetGivesUnknownWithNumber) {
    netloop::FakeGameServer server;
    {
        TCPClientSocket client(loopbackAddress(), server.port());
        auto peer = server.accept(5000);
        ASSERT_TRUE(peer);
        // An orderly close makes the receive end with kind 28, the same kind as for a socket that
        // is not connected.
        peer->closeFin();
        int error = 0;
        EXPECT_EQ(receiveKind(client, &error), 28);
    }
    {
        TCPClientSocket client(loopbackAddress(), server.port());
        auto peer = server.accept(5000);
        ASSERT_TRUE(peer);
        // A reset reaches the client as ECONNRESET. The table has no receive kind for it, so it
        // arrives as 35 and the number has to identify it.
        peer->closeReset();
        int error = 0;
        EXPECT_EQ(receiveKind(client, &error), 35);
        EXPECT_EQ(error, ECONNRESET);
        EXPECT_EQ(textOf(SocketException(35, error)), textOf(SocketException(35, ECONNRESET)));
    }
}

}  // namespace
