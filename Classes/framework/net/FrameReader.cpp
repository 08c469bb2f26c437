/*
 * Turns a byte stream into whole frames and passes each one to a FrameSink. runReceiveLoop wraps
 * receiveFrames, which alternates between asking the decoder what it wants, reading that much from
 * the ByteSource, and taking the frame once it is complete. Reads go straight into the decoder's
 * own memory when window() offers room, else through a stack buffer that feed() splits over two
 * blocks. The sink is asked whether to stop around reads and hand-overs, so a connection that is
 * being closed ends quietly instead of being reported as lost.
 */
#include "Classes/framework/net/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/SocketLayer.h"
#include "Classes/framework/utils/Utils.h"
#include "engine/support/CCLog.h"

namespace {

// The memcpy keeps the bit pattern, so a word with its top bit set comes out negative. The length
// check in decodeHeader and the sequence test in receiveFrames both depend on that.
int32_t headerWord(const unsigned char* header, size_t offset) {
    uint32_t value = readUInt32BE(header + offset);
    if (!isBigEndian()) value = __builtin_bswap32(value);
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

}  // namespace

size_t FrameDecoder::wanted() const {
    switch (m_state) {
        case State::Header:
            return kFrameHeaderSize - m_headerFill;
        case State::Body:
            // Capped by the block size, not by the room in the current block. With length 100000
            // and 10000 bytes received this gives 65536, although the first block has only 55536
            // left; window() then refuses and feed() splits the bytes.
            return std::min(static_cast<size_t>(m_length) - m_received, kFrameReadAhead);
        default:
            return 0;
    }
}

FrameDecoder::State FrameDecoder::feed(const char* data, size_t n) {
    n = std::min(n, wanted());
    if (m_state == State::Header) {
        std::memcpy(m_header + m_headerFill, data, n);
        return commit(n);
    }
    if (m_state == State::Body) {
        while (n > 0) {
            // Both values are 0 before the first block, so this also creates that one.
            if (m_lastBlockFill == m_lastBlockSize) addBlock();
            size_t part = std::min(n, m_lastBlockSize - m_lastBlockFill);
            std::memcpy(m_blocks.back().get() + m_lastBlockFill, data, part);
            // commit() moves the fill, the received count and the state, so feed() and in-place
            // reads share one set of bookkeeping.
            commit(part);
            data += part;
            n -= part;
        }
    }
    return m_state;
}

char* FrameDecoder::window() {
    if (m_state == State::Header) return reinterpret_cast<char*>(m_header) + m_headerFill;
    if (m_state != State::Body) return nullptr;
    if (m_lastBlockFill == m_lastBlockSize) addBlock();
    // A fresh block always has room for wanted(); a part-filled one only when the rest of
    // the body fits in it.
    if (m_lastBlockSize - m_lastBlockFill < wanted()) return nullptr;
    return m_blocks.back().get() + m_lastBlockFill;
}

FrameDecoder::State FrameDecoder::commit(size_t n) {
    n = std::min(n, wanted());
    if (m_state == State::Header) {
        m_headerFill += n;
        if (m_headerFill == kFrameHeaderSize) decodeHeader();
    } else if (m_state == State::Body) {
        // Never past the end of the last block: window() only offers a block with room.
        n = std::min(n, m_lastBlockSize - m_lastBlockFill);
        m_lastBlockFill += n;
        m_received += n;
        // Completion is judged by the received count alone; a full last block with bytes still to
        // come only leads to another addBlock().
        if (m_received == static_cast<size_t>(m_length)) m_state = State::Frame;
    }
    return m_state;
}

void FrameDecoder::addBlock() {
    // For a body of 100000 bytes the first block is 65536 and the second 34464. Every block but
    // the last is therefore exactly kFrameReadAhead long, which take() relies on.
    m_lastBlockSize = std::min(static_cast<size_t>(m_length) - m_received, kFrameReadAhead);
    m_lastBlockFill = 0;
    m_blocks.emplace_back(new char[m_lastBlockSize]);
    m_reserved += m_lastBlockSize;
}

void FrameDecoder::decodeHeader() {
    // The words at offsets 0 and 16 are read with the header but not examined.
    m_number = headerWord(m_header, 4);
    m_length = headerWord(m_header, 8);
    m_sequence = headerWord(m_header, 12);
    if (m_length < 0 || m_length > kMaxFrameBodyLength) {
        m_state = State::BadLength;
    } else if (m_length == 0) {
        // An empty body must skip the Body state, where wanted() would be 0 and the reader would
        // ask for a read of no bytes.
        m_state = State::Frame;
    } else {
        m_state = State::Body;
    }
}

// Call it only in state Frame, since it does not check. A body that fits one block is moved out
// without a copy; a longer one is joined into a new buffer.
Frame FrameDecoder::take() {
    Frame frame;
    frame.number = m_number;
    frame.length = m_length;
    frame.sequence = m_sequence;
    if (m_blocks.size() == 1 && m_lastBlockSize == m_received) {
        frame.body = std::move(m_blocks.front());
    } else {
        // With no blocks, as for length 0, one byte is still allocated so that the body is never
        // null.
        frame.body.reset(new char[m_received > 0 ? m_received : 1]);
        size_t offset = 0;
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            size_t size = i + 1 == m_blocks.size() ? m_lastBlockFill : kFrameReadAhead;
            std::memcpy(frame.body.get() + offset, m_blocks[i].get(), size);
            offset += size;
        }
    }
    reset();
    return frame;
}

void FrameDecoder::reset() {
    // The number, length and sequence keep their old values until the next header is decoded;
    // m_headerFill at 0 makes that header overwrite the old bytes.
    m_state = State::Header;
    m_headerFill = 0;
    m_blocks.clear();
    m_lastBlockSize = 0;
    m_lastBlockFill = 0;
    m_received = 0;
    m_reserved = 0;
}

namespace {

enum class ReadResult { Bytes, Stop, Lost };

// One read for at most `wanted` bytes; interrupted calls are repeated.
ReadResult readSome(ByteSource& source, FrameSink& sink, char* buffer, size_t wanted, int* got) {
    for (;;) {
        try {
            *got = source.read(buffer, static_cast<int>(wanted));
        } catch (const SocketException& e) {
            // Asked before the error is looked at: closing a connection can make its pending read
            // fail, and that must not be reported as a loss.
            if (sink.shouldStop()) return ReadResult::Stop;
            if (e.kind() == 30) continue;
            const char* text = e;
            CCLog("收到参数意外");
            CCLog("recvDatas Error: %s \n\n", text != nullptr ? text : "");
            sink.lostConnection(text != nullptr ? text : "");
            return ReadResult::Lost;
        }
        if (sink.shouldStop()) return ReadResult::Stop;
        return ReadResult::Bytes;
    }
}

// One read of at most decoder.wanted() bytes, straight into the decoder where it has
// room, else through `staging` (a body read that straddles two blocks).
ReadResult readInto(FrameDecoder& decoder, ByteSource& source, FrameSink& sink, char* staging, int* got) {
    const size_t wanted = decoder.wanted();
    // May add a block, which leaves wanted() unchanged, so the count taken above still holds.
    char* in = decoder.window();
    ReadResult result = readSome(source, sink, in != nullptr ? in : staging, wanted, got);
    if (result != ReadResult::Bytes) return result;
    if (in != nullptr) decoder.commit(static_cast<size_t>(*got));
    else decoder.feed(staging, static_cast<size_t>(*got));
    return result;
}

ReceiveEnd receiveFrames(ByteSource& source, FrameSink& sink) {
    FrameDecoder decoder;
    // As large as the most wanted() can return, so a staged read cannot overrun it.
    char buffer[kFrameReadAhead];
    for (;;) {
        if (sink.shouldStop()) return ReceiveEnd::Stopped;
        // Header.
        while (decoder.state() == FrameDecoder::State::Header) {
            int got = 0;
            ReadResult result = readInto(decoder, source, sink, buffer, &got);
            if (result == ReadResult::Stop) return ReceiveEnd::Stopped;
            if (result == ReadResult::Lost) return ReceiveEnd::LostConnection;
        }
        const int number = decoder.number();
        const int length = decoder.length();
        const int sequence = decoder.sequence();
        const bool quiet = number == kHeartbeatNumber;
        if (!quiet) {
            CCLog("协议内容号转换后 = %d", number);
            CCLog("协议数据长度==%d", length);
            if (length == 0) CCLog("协议号为%d的数据包收到的数据长度为0", number);
            CCLog("协议传递号 = %d", sequence);
        }
        // Without a usable length the start of the next header cannot be found, so the stream is
        // given up.
        if (decoder.state() == FrameDecoder::State::BadLength) {
            CCLog("收到参数意外");
            CCLog("recvDatas Error: Frame body length out of range (%d) \n\n", length);
            sink.lostConnection("Frame body length out of range\n");
            return ReceiveEnd::LostConnection;
        }
        if (sequence < 0 && !quiet) CCLog("数据的传递号错误");
        // Body, read in every case so the stream stays in step.
        int total = 0;
        int last = 0;
        while (decoder.state() == FrameDecoder::State::Body) {
            int got = 0;
            ReadResult result = readInto(decoder, source, sink, buffer, &got);
            if (result == ReadResult::Stop) return ReceiveEnd::Stopped;
            if (result == ReadResult::Lost) return ReceiveEnd::LostConnection;
            total += got;
            last = got;
            if (!quiet) CCLog("temp==%d,iBytesRec==%d", total, last);
        }
        Frame frame = decoder.take();
        // On this path the unique_ptr frees the body; after release() below, the sink owns it.
        if (sink.shouldStop()) return ReceiveEnd::Stopped;
        if (sequence >= 0) {
            if (!quiet) CCLog("stop reviceData,temp == %d,iBytesRec==%d", total, last);
            const char* name = getGoogleProtoTypeName(number);
            if (!quiet) {
                if (name != nullptr) {
                    CCLog("收到的消息名称为: %s", name);
                } else {
                    CCLog("收到的消息名称为: (no message has number %d)", number);
                }
            }
            sink.handOver(name, frame.body.release(), length, number, sequence);
        } else {
            // A negative sequence is handed over as "removeLoading" with length 0, whatever the
            // protocol number, and its body still passes to the sink.
            sink.handOver("removeLoading", frame.body.release(), 0, number, sequence);
        }
        // Tested after the hand-over, so the sink gets the closing message before the loop ends.
        if (number == kKickedOffNumber || number == kAnotherOnlineNumber ||
            number == kAccountFrozenNumber)
            return ReceiveEnd::ServerEnded;
    }
}

}  // namespace

ReceiveEnd runReceiveLoop(ByteSource& source, FrameSink& sink) {
    // The loop is the receive thread's whole work: an exception that leaves it would end the
    // process.  Whatever it is (a failed allocation, a fault of a callee), the connection is
    // given up as for a socket error, and the reconnect path takes over.
    std::string text;
    try {
        return receiveFrames(source, sink);
    } catch (const std::exception& e) {
        // Copied, because the exception and its text are gone once the catch block ends.
        text = e.what();
    } catch (...) {
        text = "unknown exception";
    }
    CCLog("recvDatas Error: unexpected exception: %s", text.c_str());
    if (sink.shouldStop()) return ReceiveEnd::Stopped;
    sink.lostConnection((text + "\n").c_str());
    return ReceiveEnd::LostConnection;
}
