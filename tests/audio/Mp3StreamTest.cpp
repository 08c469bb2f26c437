// The music source: an MP3 stream read from its file piece by piece.  The files here are
// several feed pieces long, so every row crosses the points where the decoder asks for more.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "audio/CDAudioLoader.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::Mp3Stream;
using audio::platform::PcmData;

namespace {

// Everything the stream decodes, in reads of `chunk` bytes.
std::vector<unsigned char> readAll(Mp3Stream& stream, size_t chunk) {
    std::vector<unsigned char> all;
    std::vector<unsigned char> piece(chunk);
    for (;;) {
        size_t got = stream.read(piece.data(), piece.size());
        if (got == 0) break;
        all.insert(all.end(), piece.begin(), piece.begin() + static_cast<long>(got));
    }
    return all;
}

}  // namespace

TEST(Mp3Stream, FileStreamDecodesTheWholeFileAndRewinds) {
    struct Row {
        int rate;
        int channels;
        int ms;
        bool lyingTag;
    } rows[] = {{44100, 2, 4000, false}, {22050, 1, 6000, false}, {44100, 2, 3000, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate * 10 + row.channels);
        audiotest::AudioBundle bundle;
        std::string path = bundle.path("long.mp3");
        ASSERT_TRUE(audiowriters::writeToneMp3(path, 440, row.ms, row.rate, row.channels, row.lyingTag ? 0x7FFFFFF0 : -1));
        std::string bytes = enginetest::readFile(path);
        ASSERT_GT(bytes.size(), 2u * 16 * 1024) << "the file spans three feed pieces or more";

        auto stream = Mp3Stream::openFile(path);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->rate(), row.rate);
        EXPECT_EQ(stream->channels(), row.channels);
        // A 250 ms read, as the music player makes.
        std::vector<unsigned char> streamed = readAll(*stream, static_cast<size_t>(row.rate / 4 * row.channels * 2));
        const size_t frameBytes = 2u * static_cast<size_t>(row.channels);
        if (row.lyingTag) {
            // The tag is ignored: every frame decodes, more than the tone's own length.
            EXPECT_GT(streamed.size() / frameBytes, audiowriters::toneFrames(row.ms, row.rate));
        } else {
            EXPECT_EQ(streamed.size() / frameBytes, audiowriters::toneFrames(row.ms, row.rate));
        }
        // The same samples as the whole-file decoder.
        PcmData whole;
        ASSERT_TRUE(audio::platform::decodeMp3Memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                     bytes.size(), &whole));
        EXPECT_TRUE(streamed == whole.bytes);
        // A rewind gives them again; an odd read size does too.
        ASSERT_TRUE(stream->rewind());
        EXPECT_TRUE(readAll(*stream, 1000 * frameBytes + frameBytes / 2) == streamed);
    }
}

TEST(Mp3Stream, FileThatIsNotAStreamGivesNone) {
    audiotest::AudioBundle bundle;
    std::string track = bundle.mp3("t.mp3", 440, 300, 22050, 1);
    struct stat st;
    ASSERT_EQ(stat(track.c_str(), &st), 0);
    EXPECT_TRUE(Mp3Stream::openFile(track, static_cast<size_t>(st.st_size)));
    EXPECT_FALSE(Mp3Stream::openFile(track, static_cast<size_t>(st.st_size) - 1)) << "over the cap";
    EXPECT_FALSE(Mp3Stream::openFile(bundle.path("missing.mp3")));
    EXPECT_FALSE(Mp3Stream::openFile(bundle.raw("empty.mp3", "")));
    EXPECT_FALSE(Mp3Stream::openFile(bundle.raw("text.mp3", std::string(40000, 'x'))));
    EXPECT_FALSE(Mp3Stream::openFile(bundle.root())) << "a folder";
}

TEST(Mp3Stream, FileCutShortWhileOpenEndsTheStreamEarly) {
    audiotest::AudioBundle bundle;
    std::string path = bundle.mp3("cut.mp3", 440, 4000, 44100, 2);
    std::string bytes = enginetest::readFile(path);
    auto stream = Mp3Stream::openFile(path);
    ASSERT_TRUE(stream);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bytes.size() / 2)), 0);
    std::vector<unsigned char> streamed = readAll(*stream, 44100);
    EXPECT_GT(streamed.size(), 0u);
    EXPECT_LT(streamed.size() / 4, audiowriters::toneFrames(4000, 44100) * 3 / 4);
    // Growing it again past its first length adds nothing to what is read.
    ASSERT_TRUE(enginetest::writeFile(path, bytes + bytes));
    ASSERT_TRUE(stream->rewind());
    EXPECT_EQ(readAll(*stream, 44100).size() / 4, audiowriters::toneFrames(4000, 44100));
}
