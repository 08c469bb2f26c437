#pragma once
// Cutting the server's byte stream into frames: a 20-byte header (first word, protocol
// number, body length, sequence, last word; each little-endian) and then the body.
//
// FrameDecoder is a pure state machine; runReceiveLoop drives it over any ByteSource, so the
// same code reads a socket, a memory buffer and fuzz input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SocketException;

constexpr size_t kFrameHeaderSize = 20;
// The largest body accepted (16 MiB); anything larger, or negative, is a broken stream.
constexpr int32_t kMaxFrameBodyLength = 16 * 1024 * 1024;
// The most a body buffer grows ahead of the bytes that have arrived.
constexpr size_t kFrameReadAhead = 64 * 1024;
// Protocol numbers handled by number.
constexpr int kHeartbeatNumber = 1011;
constexpr int kAnotherOnlineNumber = 1002;
constexpr int kAccountFrozenNumber = 1003;
constexpr int kKickedOffNumber = 1005;

struct Frame {
    int number = 0;
    int length = 0;
    int sequence = 0;
    // Never null, also for length 0.  Owned by whoever takes the frame.
    std::unique_ptr<char[]> body;
};

class FrameDecoder {
public:
    enum class State { Header, Body, Frame, BadLength };

    // Bytes to ask for next: the rest of the header, else the rest of the body (at most
    // kFrameReadAhead).  0 when a frame or an error is waiting.
    size_t wanted() const;
    // Takes `n` bytes (at most wanted()).  Returns the new state.
    State feed(const char* data, size_t n);
    // Where the next wanted() bytes can be written in place (the header, or the body block
    // that has room for all of them, made now when the last one is full), so a reader skips
    // the copy through feed().  Null when the bytes would straddle two body blocks, or when
    // nothing is wanted; feed() splits them then.
    char* window();
    // Accounts for `n` bytes (at most wanted()) written at window().  Returns the new state.
    State commit(size_t n);
    State state() const { return m_state; }
    // Header fields, valid once the header is complete.
    int number() const { return m_number; }
    int length() const { return m_length; }
    int sequence() const { return m_sequence; }
    size_t bodyReceived() const { return m_received; }
    // Bytes reserved for the body so far.
    size_t bodyReserved() const { return m_reserved; }
    // Hands over the complete frame and starts the next header.
    Frame take();
    // Starts over after an error.
    void reset();

private:
    void decodeHeader();
    // Adds a body block for the rest of the body, at most kFrameReadAhead bytes.
    void addBlock();

    State m_state = State::Header;
    unsigned char m_header[kFrameHeaderSize] = {};
    size_t m_headerFill = 0;
    int m_number = 0;
    int m_length = 0;
    int m_sequence = 0;
    // The body in blocks of at most kFrameReadAhead bytes, each allocated when the previous
    // one is full, so memory follows the bytes that arrived, not the announced length.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_lastBlockSize = 0;
    size_t m_lastBlockFill = 0;
    size_t m_received = 0;
    size_t m_reserved = 0;
};

// Where the receive loop reads from.  read() returns at least one byte or throws
// SocketException (kind 28 for end of stream, 30 for an interrupted call).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int read(char* buffer, int length) = 0;
};

// What the receive loop reports to.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // True once the loop must end without another word: the connection is closing or no
    // longer current.  Asked after every read and before every hand-over.
    virtual bool shouldStop() = 0;
    // A frame to queue: `name` null for a number without a name; `data` is owned by the
    // callee.  `length` is 0 for "removeLoading".
    virtual void handOver(const char* name, char* data, int length, int number, int sequence) = 0;
    // The connection is lost: write the receive file line with `text` and queue "reconnect".
    virtual void lostConnection(const char* text) = 0;
};

// Why the loop ended.
enum class ReceiveEnd { Stopped, LostConnection, ServerEnded };

// Reads frames until the sink says stop, the connection fails or the server ends the session
// (1002, 1003, 1005).  Any other exception thrown while reading or handing over (a failed
// allocation, a fault of the source or the sink) is logged and reported to the sink as a
// lost connection with its text and a newline; it never leaves the loop.
ReceiveEnd runReceiveLoop(ByteSource& source, FrameSink& sink);
