// The frame decoder and the receive loop over memory.
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Classes/framework/net/FrameReader.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/SocketLayer.h"
#include "tests/support/TestSupport.h"
#include "tools/netdemo/Loopback.h"
#include "tools/netdemo/MemoryStream.h"

namespace {

using netloop::MemoryByteSource;
using netloop::RecordingFrameSink;
using netloop::serverFrame;

// A byte source fed by hand in the given chunk sizes.
class ChunkSource : public ByteSource {
public:
    // The cuts are absolute stream positions, not lengths, and must be ascending and above zero:
    // read() subtracts the current position from the next cut. With {7} and a 20-byte header, the
    // first read gives 7 bytes and the second the other 13.
    ChunkSource(std::string data, std::vector<size_t> cuts) : m_data(std::move(data)), m_cuts(std::move(cuts)) {}
    int read(char* buffer, int length) override {
        // Recorded before the end check, so the last read, the one that throws, is in the list
        // too.
        asked.push_back({m_pos, static_cast<size_t>(length)});
        if (m_pos >= m_data.size()) throw SocketException(28);
        size_t limit = m_data.size() - m_pos;
        // No read crosses a cut, however many bytes were asked for.
        if (m_next < m_cuts.size()) limit = std::min(limit, m_cuts[m_next] - m_pos);
        size_t n = std::min(static_cast<size_t>(length), limit);
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        // A read that stops short of the cut leaves it pending for the next read.
        if (m_next < m_cuts.size() && m_pos == m_cuts[m_next]) ++m_next;
        return static_cast<int>(n);
    }

    // Each read: the stream position and the number of bytes asked for.
    std::vector<std::pair<size_t, size_t>> asked;

private:
    std::string m_data;
    std::vector<size_t> m_cuts;
    size_t m_pos = 0;
    size_t m_next = 0;
};

std::string threeFrames() {
    // Four frames, each a different case: an empty body, a negative sequence, a heartbeat, and a
    // header whose last two values have all bits set. Those last two values do not show in
    // describe(), so they must not disturb the fields that do.
    return serverFrame(1, 0, "") + serverFrame(3, -1, "abcdef") + serverFrame(1011, 0, "hb", netloop::kNoOverride, 7, 9) +
           serverFrame(2, 5, "xyz", netloop::kNoOverride, 0xFFFFFFFF, 0xFFFFFFFF);
}

// Flattens the frames to name/length/body/number/sequence records, so that one string comparison
// covers count, order and content. A frame without a name is written as "<null>", which keeps it
// apart from one with an empty name.
std::string describe(const RecordingFrameSink& sink) {
    std::string out;
    for (const auto& f : sink.frames)
        out += (f.named ? f.name : "<null>") + "/" + std::to_string(f.length) + "/" + f.body + "/" +
               std::to_string(f.number) + "/" + std::to_string(f.sequence) + ";";
    return out;
}

class FrameReaderTest : public testing::Test {
protected:
    void SetUp() override { initGoogleProtoTypeNames(); }
};

TEST_F(FrameReaderTest, SameFramesAtEverySplitAndByteByByte) {
    const std::string stream = threeFrames();
    RecordingFrameSink whole;
    {
        ChunkSource source(stream, {});
        EXPECT_EQ(runReceiveLoop(source, whole), ReceiveEnd::LostConnection);
    }
    // The frame with sequence -1 arrives as "removeLoading" with length 0, although six body bytes
    // were sent: they are read off the stream but not handed on. The heartbeat keeps its body but
    // has no name.
    const std::string expected =
        "CharacterLogin/0//1/0;removeLoading/0//3/-1;<null>/2/hb/1011/0;CharacterInfo/3/xyz/2/5;";
    ASSERT_EQ(describe(whole), expected);
    // Covers every split into two non-empty pieces, inside headers and bodies as well as between
    // frames. A cut at 0 would produce an empty read, so k starts at 1.
    for (size_t k = 1; k < stream.size(); ++k) {
        RecordingFrameSink sink;
        ChunkSource source(stream, {k});
        runReceiveLoop(source, sink);
        ASSERT_EQ(describe(sink), expected) << "split at " << k;
        ASSERT_TRUE(sink.nullData == false);
    }
    enginetest::LogCapture log;
    RecordingFrameSink bytes;
    std::vector<size_t> cuts;
    // A cut at every position limits each read to a single byte.
    for (size_t i = 1; i < stream.size(); ++i) cuts.push_back(i);
    ChunkSource source(stream, cuts);
    runReceiveLoop(source, bytes);
    EXPECT_EQ(describe(bytes), expected);
    // One line per body chunk of the logged frames (6 + 3 bytes), none for the heartbeat.
    EXPECT_EQ(log.count("temp=="), 9u);
    EXPECT_TRUE(log.contains("temp==6,iBytesRec==1"));
    EXPECT_FALSE(log.contains("协议内容号转换后 = 1011"));
}

TEST_F(FrameReaderTest, HeaderInTwoPiecesAndTheLogLines) {
    const std::string stream = serverFrame(1, 0, "");
    enginetest::LogCapture log;
    RecordingFrameSink sink;
    // Splits the 20-byte header into 7 and 13 bytes, so no field may be decoded before the second
    // piece is in.
    ChunkSource source(stream, {7});
    runReceiveLoop(source, sink);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].length, 0);
    EXPECT_FALSE(sink.nullData);
    EXPECT_TRUE(log.contains("协议内容号转换后 = 1"));
    EXPECT_TRUE(log.contains("协议数据长度==0"));
    EXPECT_TRUE(log.contains("协议号为1的数据包收到的数据长度为0"));
    EXPECT_TRUE(log.contains("协议传递号 = 0"));
    EXPECT_TRUE(log.contains("收到的消息名称为: CharacterLogin"));

    // A number no message has is named by the number.
    log.clear();
    const std::string unknown = serverFrame(12, 0, "x");
    ChunkSource unknownSource(unknown, {});
    RecordingFrameSink unknownSink;
    runReceiveLoop(unknownSource, unknownSink);
    ASSERT_EQ(unknownSink.frames.size(), 1u);
    EXPECT_TRUE(log.contains("收到的消息名称为: (no message has number 12)"));
    // The missing name must be replaced before formatting, not passed to it as a null pointer.
    EXPECT_FALSE(log.contains("(null)"));
}

TEST_F(FrameReaderTest, TheLinesForANegativeSequenceAndForTheEndOfReading) {
    const size_t header = kFrameHeaderSize;
    // The end-of-reading line belongs to logged frames with a sequence of 0 or more. A negative
    // sequence gets the error line in its place, and a heartbeat gets neither, even when its
    // sequence is negative. In the two-read row the cut leaves one body byte for the first read
    // and two for the second: temp is the whole 3, iBytesRec the last read's 2.
    const struct {
        const char* what;
        std::string stream;
        std::vector<size_t> cuts;
        int badSequenceLines;     // "数据的传递号错误"
        const char* endLine;      // the end-of-reading line, or null for none
    } rows[] = {
        {"negative sequence", serverFrame(3, -1, "abcdef"), {}, 1, nullptr},
        {"sequence 5 in one read", serverFrame(2, 5, "xyz"), {}, 0, "stop reviceData,temp == 3,iBytesRec==3"},
        {"sequence 5 in two reads", serverFrame(2, 5, "xyz"), {header + 1}, 0, "stop reviceData,temp == 3,iBytesRec==2"},
        {"sequence 0, empty body", serverFrame(1, 0, ""), {}, 0, "stop reviceData,temp == 0,iBytesRec==0"},
        {"heartbeat, negative sequence", serverFrame(1011, -1, "hb"), {}, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        enginetest::LogCapture log;
        RecordingFrameSink sink;
        ChunkSource source(row.stream, row.cuts);
        runReceiveLoop(source, sink);
        ASSERT_EQ(sink.frames.size(), 1u);
        EXPECT_EQ(log.count("数据的传递号错误"), static_cast<size_t>(row.badSequenceLines));
        if (row.endLine != nullptr) {
            EXPECT_EQ(log.count(row.endLine), 1u);
        } else {
            EXPECT_EQ(log.count("stop reviceData"), 0u);
        }
    }
}

TEST_F(FrameReaderTest, TenThousandFramesInOneBuffer) {
    std::string stream;
    // The index serves as both sequence and body, so a frame can be recognised by its place in the
    // list.
    for (int i = 0; i < 10000; ++i) stream += serverFrame(1 + (i % 2), i, std::to_string(i));
    RecordingFrameSink sink;
    MemoryByteSource source(stream, 0, MemoryByteSource::Ending::EndOfStream);
    runReceiveLoop(source, sink);
    ASSERT_EQ(sink.frames.size(), 10000u);
    // A sample is enough: a frame lost or doubled shifts all later ones, and the count above is
    // exact. The step visits 0, 997, 1994 and so on up to 9970.
    for (int i = 0; i < 10000; i += 997) {
        EXPECT_EQ(sink.frames[i].body, std::to_string(i));
        EXPECT_EQ(sink.frames[i].sequence, i);
    }
    // The end of the stream is reported once, after the frames before it have been delivered.
    ASSERT_EQ(sink.lost.size(), 1u);
    EXPECT_EQ(sink.lost[0], "Illegal operation on an unconnected Socket\n");
}

TEST_F(FrameReaderTest, LengthsOutOfRangeLoseTheConnection) {
    // Both negative extremes, the first value past the limit and the largest 32-bit value. The
    // limit itself is valid and has its own test below.
    const int64_t bad[] = {-1, INT32_MIN, kMaxFrameBodyLength + 1LL, 0x7FFFFFFF};
    for (int64_t length : bad) {
        enginetest::LogCapture log;
        RecordingFrameSink sink;
        // A good frame follows the bad header and must not be delivered: without a usable length
        // there is no telling where the next frame starts, so the loop gives up the connection.
        MemoryByteSource source(serverFrame(1, 0, "", length) + serverFrame(2, 0, "x"), 0,
                                MemoryByteSource::Ending::EndOfStream);
        EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::LostConnection) << length;
        EXPECT_TRUE(sink.frames.empty());
        ASSERT_EQ(sink.lost.size(), 1u);
        EXPECT_EQ(sink.lost[0], "Frame body length out of range\n");
        EXPECT_TRUE(log.contains("收到参数意外"));
        // The message shows the length as a signed 32-bit number, so -1 is logged as (-1).
        EXPECT_TRUE(log.contains("recvDatas Error: Frame body length out of range (" +
                                 std::to_string(static_cast<int32_t>(length)) + ") "));
    }
}

TEST_F(FrameReaderTest, SixteenMebibytesAreAccepted) {
    FrameDecoder decoder;
    // The last argument overrides the announced length, so the header promises a full-size body
    // while none is attached.
    const std::string header = serverFrame(1, 0, "", kMaxFrameBodyLength);
    EXPECT_EQ(decoder.feed(header.data(), header.size()), FrameDecoder::State::Body);
    std::string chunk(kFrameReadAhead, 'q');
    size_t fed = 0;
    while (decoder.state() == FrameDecoder::State::Body) {
        size_t n = decoder.wanted();
        // Must hold before the feed below, which reads n bytes from a chunk of just
        // kFrameReadAhead.
        ASSERT_LE(n, kFrameReadAhead);
        decoder.feed(chunk.data(), n);
        fed += n;
        // Memory follows the bytes that have arrived, with at most one read-ahead on top, and not
        // the announced length.
        ASSERT_LE(decoder.bodyReserved(), fed + kFrameReadAhead);
    }
    EXPECT_EQ(decoder.state(), FrameDecoder::State::Frame);
    Frame frame = decoder.take();
    EXPECT_EQ(frame.length, kMaxFrameBodyLength);
    EXPECT_EQ(frame.body[kMaxFrameBodyLength - 1], 'q');
}

TEST_F(FrameReaderTest, AnnouncedLengthReservesNothingAhead) {
    FrameDecoder decoder;
    // Announces the largest body but carries only 100 bytes of it.
    const std::string start = serverFrame(1, 0, std::string(100, 'b'), kMaxFrameBodyLength);
    decoder.feed(start.data(), kFrameHeaderSize);
    // The header alone reserves no body memory, whatever length it names.
    EXPECT_EQ(decoder.bodyReserved(), 0u);
    decoder.feed(start.data() + kFrameHeaderSize, 100);
    EXPECT_LE(decoder.bodyReserved(), kFrameReadAhead);
    EXPECT_EQ(decoder.bodyReceived(), 100u);
}

TEST_F(FrameReaderTest, LargeBodiesKeepTheirBytesAndReadSizesWhereverTheyAreCut) {
    std::string body(200000, '\0');
    // The pattern repeats every 251 bytes, which does not divide 64 KiB: 65536 leaves 25 over. A
    // block that is swapped, repeated or shifted by a block length therefore changes the bytes and
    // fails the comparison.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 131) % 251);
    const std::string stream = serverFrame(1, 0, body) + serverFrame(2, 4, "tail");
    const size_t bodyEnd = kFrameHeaderSize + body.size();
    std::vector<size_t> every4099;
    // 4099 is 4096 + 3, so each cut lands three bytes further off the block grid than the one
    // before, giving 48 cuts at varied offsets.
    for (size_t k = 4099; k < stream.size(); k += 4099) every4099.push_back(k);
    // Whole reads; cuts in the header, at, before and after the 64 KiB block edges; many cuts.
    const std::vector<std::vector<size_t>> cutSets = {
        {},
        {7, 20 + 1000, 20 + 65536, 20 + 70000, 20 + 131071, 20 + 131072 + 5},
        {20 + 65535, 20 + 65537, 20 + 196608, bodyEnd + 3},
        every4099};
    for (const auto& cuts : cutSets) {
        ChunkSource source(stream, cuts);
        RecordingFrameSink sink;
        EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::LostConnection);
        ASSERT_EQ(sink.frames.size(), 2u) << cuts.size() << " cuts";
        // Compared inside EXPECT_TRUE so that a failure does not print 200000 bytes twice.
        EXPECT_TRUE(sink.frames[0].body == body) << cuts.size() << " cuts";
        EXPECT_EQ(sink.frames[1].body, "tail");
        // Each read asks for the rest of the header, else the rest of the body up to 64 KiB,
        // however the blocks behind it are laid out.
        for (const auto& [position, asked] : source.asked) {
            // A read that starts exactly at bodyEnd belongs to the second frame's header.
            size_t frameStart = position < bodyEnd ? 0 : bodyEnd;
            // The final read, which throws, starts at the end of the stream. It counts as the
            // start of a third frame, so a full header of 20 bytes is expected to be asked for.
            if (position >= stream.size()) frameStart = stream.size();
            const size_t frameEnd = frameStart == 0 ? bodyEnd : stream.size();
            const size_t intoFrame = position - frameStart;
            // At position 7 the header still lacks 13 bytes. At 1020 the first body has 199000
            // left, capped to 65536. At 20 + 196608 only the remaining 3392 are asked for, so a
            // read does not run into the next frame.
            const size_t expected = intoFrame < kFrameHeaderSize
                                        ? kFrameHeaderSize - intoFrame
                                        : std::min(frameEnd - position, kFrameReadAhead);
            ASSERT_EQ(asked, expected) << "read at " << position << ", " << cuts.size() << " cuts";
        }
    }
}

TEST_F(FrameReaderTest, InPlaceWindowCoversAllThatIsWantedOrNothing) {
    FrameDecoder decoder;
    const std::string header = serverFrame(1, 0, "", 100000);
    // window() gives a place to write the wanted bytes directly and commit() then says how many
    // were written, whereas feed() takes them from the caller's buffer. Before the header is
    // complete, the window is the place for the header.
    char* at = decoder.window();
    ASSERT_NE(at, nullptr);
    std::memcpy(at, header.data(), kFrameHeaderSize);
    EXPECT_EQ(decoder.commit(kFrameHeaderSize), FrameDecoder::State::Body);
    // Finishing the header does not allocate yet; the window() call that follows does.
    EXPECT_EQ(decoder.bodyReserved(), 0u);
    at = decoder.window();  // a fresh block of 64 KiB
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(decoder.bodyReserved(), kFrameReadAhead);
    std::memset(at, 'x', 1000);
    decoder.commit(1000);
    // 64 KiB are wanted but the block has room for 1000 fewer: the bytes go through feed().
    EXPECT_EQ(decoder.wanted(), kFrameReadAhead);
    EXPECT_EQ(decoder.window(), nullptr);
    const std::string chunk(kFrameReadAhead, 'z');
    // The first block has 64536 bytes free, so this feed fills it and puts the last 1000 bytes
    // into a second one.
    decoder.feed(chunk.data(), decoder.wanted());
    EXPECT_EQ(decoder.bodyReceived(), 1000u + kFrameReadAhead);
    EXPECT_LE(decoder.bodyReserved(), decoder.bodyReceived() + kFrameReadAhead);
    // The rest fits the second block exactly.
    EXPECT_EQ(decoder.wanted(), 100000u - 1000u - kFrameReadAhead);
    at = decoder.window();
    ASSERT_NE(at, nullptr);
    std::memset(at, 'y', decoder.wanted());
    EXPECT_EQ(decoder.commit(decoder.wanted()), FrameDecoder::State::Frame);
    // A finished frame has to be taken before there is room for more bytes.
    EXPECT_EQ(decoder.window(), nullptr);
    Frame frame = decoder.take();
    // These indexes sit on the seams between the three writes: 999 is the last 'x', 66535 the last
    // 'z', 66536 the first 'y' and 99999 the end of the body.
    EXPECT_EQ(frame.body[999], 'x');
    EXPECT_EQ(frame.body[999 + kFrameReadAhead], 'z');
    EXPECT_EQ(frame.body[1000 + kFrameReadAhead], 'y');
    EXPECT_EQ(frame.body[99999], 'y');
}

TEST_F(FrameReaderTest, SessionEndingFramesStopTheLoop) {
    for (int number : {1002, 1003, 1005}) {
        // A negative sequence hands the frame over as "removeLoading", and still ends.
        for (int sequence : {0, -1}) {
            SCOPED_TRACE(std::to_string(number) + " sequence " + std::to_string(sequence));
            RecordingFrameSink sink;
            // The second frame is complete and ready to read, so only the number of the first one
            // can stop the loop.
            MemoryByteSource source(serverFrame(number, sequence, "bye") + serverFrame(1, 0, "later"), 0,
                                    MemoryByteSource::Ending::EndOfStream);
            EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::ServerEnded);
            // The ending frame itself is still delivered before the loop returns.
            ASSERT_EQ(sink.frames.size(), 1u);
            EXPECT_EQ(sink.frames[0].name, sequence < 0 ? "removeLoading" : getGoogleProtoTypeName(number));
            EXPECT_EQ(sink.frames[0].body, sequence < 0 ? "" : "bye");
            EXPECT_TRUE(sink.lost.empty());
            // 20 header bytes and the 3 of "bye". This works because the loop asks for no more
            // than the current frame needs.
            EXPECT_EQ(source.consumed(), 23u);  // later bytes stay unread
        }
    }
}

TEST_F(FrameReaderTest, EndingsAndInterruptions) {
    const std::string stream = serverFrame(1, 0, "abc") + serverFrame(2, 3, "defg");
    struct Row {
        MemoryByteSource::Ending ending;
        const char* lost;
    };
    char reset[64];
    // Built from ECONNRESET because its value differs between platforms. The rows keep a pointer
    // to this buffer, so it must outlive them.
    std::snprintf(reset, sizeof reset, "An unknown error occured (errno = 0x%08x)\n", ECONNRESET);
    const Row rows[] = {{MemoryByteSource::Ending::EndOfStream, "Illegal operation on an unconnected Socket\n"},
                        {MemoryByteSource::Ending::Reset, reset},
                        {MemoryByteSource::Ending::InterruptThenMore, "Illegal operation on an unconnected Socket\n"}};
    for (const Row& row : rows) {
        enginetest::LogCapture log;
        RecordingFrameSink sink;
        MemoryByteSource source(stream, 3, row.ending);
        EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::LostConnection);
        // Both frames arrive in each row, so an interruption does not cost the bytes around it or
        // end the loop.
        ASSERT_EQ(sink.frames.size(), 2u);
        ASSERT_EQ(sink.lost.size(), 1u);
        EXPECT_EQ(sink.lost[0], row.lost);
        EXPECT_EQ(log.count("收到参数意外"), 1u);  // the interruption itself is not logged
    }
}

// A source that hands out `data` as asked and then runs `raise`, which throws.
class ThrowingSource : public ByteSource {
public:
    ThrowingSource(std::string data, std::function<void()> raise) : m_data(std::move(data)), m_raise(std::move(raise)) {}
    int read(char* buffer, int length) override {
        // m_raise has to throw: if it returned, the read would go on and report 0 bytes. It runs
        // only once the data has been used up, so whatever came before the exception has already
        // reached the loop.
        if (m_pos == m_data.size()) m_raise();
        const size_t n = std::min(static_cast<size_t>(length), m_data.size() - m_pos);
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        return static_cast<int>(n);
    }

private:
    std::string m_data;
    size_t m_pos = 0;
    std::function<void()> m_raise;
};

TEST_F(FrameReaderTest, OtherExceptionsLoseTheConnection) {
    struct Row {
        const char* name;
        std::function<void()> raise;
        const char* lost;
    };
    // The reported text is what() plus a newline. A thrown int has no what(), so a fixed text
    // stands in for it. The wording of bad_alloc comes from the standard library in use.
    const Row rows[] = {{"bad_alloc", [] { throw std::bad_alloc(); }, "std::bad_alloc\n"},
                        {"runtime_error", [] { throw std::runtime_error("odd"); }, "odd\n"},
                        {"not an exception", [] { throw 42; }, "unknown exception\n"}};
    // The first frame and half of the second header arrive, then the read throws.
    const std::string stream = serverFrame(1, 0, "a") + serverFrame(2, 0, "b").substr(0, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enginetest::LogCapture log;
        RecordingFrameSink sink;
        ThrowingSource source(stream, row.raise);
        EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::LostConnection);
        ASSERT_EQ(sink.frames.size(), 1u);
        // Comparing the whole list also proves that the loss is reported just once.
        EXPECT_EQ(sink.lost, std::vector<std::string>{row.lost});
        EXPECT_EQ(log.count("recvDatas Error: unexpected exception: "), 1u);

        // A connection being closed ends without a word, as for a socket error.
        RecordingFrameSink closing;
        ThrowingSource late(stream, [&] {
            // The stop is set inside the read, just before the throw, so the loop can learn of it
            // only while handling the exception. It must check for a stop before it reports a
            // loss.
            closing.stopAfter(0);
            row.raise();
        });
        EXPECT_EQ(runReceiveLoop(late, closing), ReceiveEnd::Stopped);
        EXPECT_TRUE(closing.lost.empty());
    }
}

TEST_F(FrameReaderTest, StopEndsSilently) {
    enginetest::LogCapture log;
    RecordingFrameSink sink;
    // Stops after the first frame although the second is already available, which shows that the
    // loop checks between frames and not only when a read fails.
    sink.stopAfter(1);
    // Reading on to the end would meet the reset and log it, so the absence of that line below
    // shows the loop stopped earlier.
    MemoryByteSource source(serverFrame(1, 0, "a") + serverFrame(2, 0, "b"), 0,
                            MemoryByteSource::Ending::Reset);
    EXPECT_EQ(runReceiveLoop(source, sink), ReceiveEnd::Stopped);
    EXPECT_EQ(sink.frames.size(), 1u);
    EXPECT_TRUE(sink.lost.empty());
    EXPECT_FALSE(log.contains("收到参数意外"));
}

}  // namespace
