// Audio file loading: the RIFF reader, the MP3 decoder and the dispatcher.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/CDAudioLoader.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::PcmData;
using audiowriters::WavSpec;

namespace {

// Feeds generated sound files to the WAV reader, the MP3 decoder and the function that picks
// between them by extension. Each WAV row describes a file to synthesize and the result expected
// from it; the table test builds the bytes, decodes them from memory and compares format, size and
// rate. The MP3 tests encode a short tone and compare its decoded length with the input, then
// alter the length tag or set a cap on the output. Refused input must give false, and in the
// checked cases the caller's output stays as it was.
struct WavRow {
    const char* name;
    WavSpec spec;
    bool accepted;
    int format;     // when accepted
    int size;       // when accepted; -1: frames * block alignment
    int frequency;  // when accepted
};

// Sets the two fields that decide the OpenAL format and leaves the rest at the WavSpec defaults;
// the rows show 22050 as the default rate.
WavSpec wavSpec(int channels, int bits) {
    WavSpec s;
    s.channels = channels;
    s.bitsPerSample = bits;
    return s;
}

std::vector<WavRow> wavRows() {
    std::vector<WavRow> rows;
    rows.push_back({"mono8", wavSpec(1, 8), true, AL_FORMAT_MONO8, -1, 22050});
    rows.push_back({"mono16", wavSpec(1, 16), true, AL_FORMAT_MONO16, -1, 22050});
    rows.push_back({"stereo8", wavSpec(2, 8), true, AL_FORMAT_STEREO8, -1, 22050});
    rows.push_back({"stereo16", wavSpec(2, 16), true, AL_FORMAT_STEREO16, -1, 22050});
    rows.push_back({"bits24", wavSpec(1, 24), false, 0, 0, 0});
    WavSpec rifx = wavSpec(1, 16);
    // RIFX marks the big-endian variant of the container, which the reader refuses.
    rifx.riffId = "RIFX";
    rows.push_back({"rifx", rifx, false, 0, 0, 0});
    rows.push_back({"threeChannels", wavSpec(3, 16), false, 0, 0, 0});
    WavSpec flt = wavSpec(1, 16);
    // Format tag 3 is IEEE float in the WAVE format. The rest of the header describes valid 16-bit
    // mono, so the tag alone causes the refusal.
    flt.formatTag = 3;
    rows.push_back({"floatTag", flt, false, 0, 0, 0});
    WavSpec extFloat = wavSpec(2, 16);
    extFloat.extensible = true;
    // An extensible header keeps the real format in its sub-format, so the reader must look there:
    // float is refused here, PCM is accepted in the next row.
    extFloat.subFormatTag = 3;
    rows.push_back({"extensibleFloat", extFloat, false, 0, 0, 0});
    WavSpec extPcm = wavSpec(2, 16);
    extPcm.extensible = true;
    rows.push_back({"extensiblePcm", extPcm, true, AL_FORMAT_STEREO16, -1, 22050});
    WavSpec liar = wavSpec(1, 16);
    liar.frames = 100;
    // The header claims 1000000 bytes, but 100 mono frames of 2 bytes are present, so the size is
    // clamped to 200.
    liar.dataSizeField = 1000000;
    rows.push_back({"dataSizeLargerThanFile", liar, true, AL_FORMAT_MONO16, 200, 22050});
    WavSpec partial = wavSpec(2, 16);
    partial.frames = 10;
    // Stereo 16-bit has 4-byte frames: 39 / 4 gives 9 whole frames, and 9 * 4 = 36 bytes.
    partial.dataSizeField = 39;  // 9.75 frames: rounded down to whole frames
    rows.push_back({"partialFrame", partial, true, AL_FORMAT_STEREO16, 36, 22050});
    WavSpec odd = wavSpec(1, 8);
    // RIFF chunks start on even offsets, so a chunk of odd length is followed by a pad byte. A
    // reader that does not skip it would miss the data chunk.
    odd.oddChunkBeforeData = true;
    rows.push_back({"oddChunkBeforeData", odd, true, AL_FORMAT_MONO8, -1, 22050});
    WavSpec noData = wavSpec(1, 16);
    noData.withData = false;
    rows.push_back({"noData", noData, false, 0, 0, 0});
    WavSpec noFmt = wavSpec(1, 16);
    noFmt.withFmt = false;
    rows.push_back({"noFmt", noFmt, false, 0, 0, 0});
    WavSpec badAlign = wavSpec(2, 16);
    // Two channels of 16 bits need a block alignment of 4, so 2 contradicts the other fields.
    badAlign.blockAlign = 2;
    rows.push_back({"blockAlignMismatch", badAlign, false, 0, 0, 0});
    WavSpec rate = wavSpec(1, 16);
    rate.sampleRate = 44100;
    rows.push_back({"rate44100", rate, true, AL_FORMAT_MONO16, -1, 44100});
    return rows;
}

}  // namespace

TEST(WavReader, Table) {
    for (const WavRow& row : wavRows()) {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> bytes = audiowriters::makeWav(row.spec);
        PcmData out;
        // A size no decode can produce, so any write to the output by a refused file would show.
        out.size = -7;
        bool ok = audio::platform::decodeWavMemory(bytes.data(), bytes.size(), &out);
        ASSERT_EQ(ok, row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(out.size, -7) << "outputs are written only on success";
            continue;
        }
        int frameBytes = row.spec.channels * row.spec.bitsPerSample / 8;
        // Rows with -1 expect every frame that was written. The clamped and rounded rows give
        // their size directly.
        int size = row.size >= 0 ? row.size : static_cast<int>(row.spec.frames) * frameBytes;
        EXPECT_EQ(out.format, row.format);
        EXPECT_EQ(out.size, size);
        EXPECT_EQ(out.bytes.size(), static_cast<size_t>(size));
        EXPECT_EQ(out.frequency, row.frequency);
    }
}

TEST(WavReader, SamplesAreTheDataChunkBytes) {
    WavSpec spec = wavSpec(1, 16);
    spec.frames = 4;
    // The extra chunk moves the samples away from the usual offset 44, so a reader with a fixed
    // offset would return the wrong bytes.
    spec.oddChunkBeforeData = true;
    std::vector<unsigned char> bytes = audiowriters::makeWav(spec);
    PcmData out;
    ASSERT_TRUE(audio::platform::decodeWavMemory(bytes.data(), bytes.size(), &out));
    // The data chunk is the last 8 bytes of the file (4 frames of 2 bytes, even: no pad).
    std::vector<unsigned char> expected(bytes.end() - 8, bytes.end());
    EXPECT_EQ(out.bytes, expected);
}

TEST(WavReader, TruncatedAndGarbageInputGivesNone) {
    std::vector<unsigned char> good = audiowriters::makeWav(wavSpec(1, 16));
    PcmData out;
    // Every prefix shorter than the 44-byte header plus one whole frame fails cleanly
    // (ASan checks the reads); with one frame present the clamp makes it a 1-frame sound.
    for (size_t cut = 0; cut < 46; ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(audio::platform::decodeWavMemory(good.data(), cut, &out));
    }
    ASSERT_TRUE(audio::platform::decodeWavMemory(good.data(), 46, &out));
    EXPECT_EQ(out.size, 2);
    // A "fmt " chunk that claims more bytes than are left.
    std::vector<unsigned char> lying = good;
    // Bytes 16 to 19 hold the length of the "fmt " chunk, low byte first. Setting the lower two to
    // 0xFF turns 16 into 65535, far past the end of the file.
    lying[16] = 0xFF;
    lying[17] = 0xFF;
    EXPECT_FALSE(audio::platform::decodeWavMemory(lying.data(), lying.size(), &out));
    EXPECT_FALSE(audio::platform::decodeWavMemory(nullptr, 0, &out));
}

TEST(WavReader, FileRateIsTheHeaderIntegerRate) {
    audiotest::AudioBundle bundle;
    std::string path = bundle.wav("r.wav", wavSpec(1, 16));
    PcmData out;
    ASSERT_TRUE(audio::platform::CDLoadPCMFromWaveFile(path, &out));
    EXPECT_EQ(out.frequency, 22050);
    EXPECT_FALSE(audio::platform::CDLoadPCMFromWaveFile(bundle.path("missing.wav"), &out));
}

TEST(Mp3Decoder, MonoAndStereoFormatsAndLength) {
    struct Row {
        int rate;
        int channels;
        int format;
    } rows[] = {{22050, 1, AL_FORMAT_MONO16}, {44100, 2, AL_FORMAT_STEREO16}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channels);
        std::vector<unsigned char> mp3 = audiowriters::makeToneMp3(1000, 300, row.rate, row.channels);
        ASSERT_FALSE(mp3.empty());
        PcmData out;
        ASSERT_TRUE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &out));
        EXPECT_EQ(out.format, row.format);
        EXPECT_EQ(out.frequency, row.rate);
        // The decoder delivers 16-bit samples, so a frame is 2 bytes in mono and 4 in stereo.
        int frameBytes = 2 * row.channels;
        EXPECT_EQ(out.size % frameBytes, 0);
        EXPECT_EQ(out.bytes.size(), static_cast<size_t>(out.size));
        long frames = out.size / frameBytes;
        long input = static_cast<long>(audiowriters::toneFrames(300, row.rate));
        // The length may differ from the input by up to 1152 samples, one MPEG-1 Layer III frame,
        // which leaves room for encoder delay and padding.
        EXPECT_NEAR(frames, input, 1152);
    }
}

TEST(Mp3Decoder, AnHonestTagGivesTheExactLengthALyingOneIsIgnored) {
    struct Row {
        int rate;
        int channels;
        long samplesPerFrame;  // MPEG-2 Layer III 576, MPEG-1 1152
    } rows[] = {{22050, 1, 576}, {44100, 2, 1152}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        const long frameBytes = 2L * row.channels;
        std::vector<unsigned char> mp3 = audiowriters::makeToneMp3(1000, 200, row.rate, row.channels);
        PcmData honest;
        ASSERT_TRUE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &honest));
        const long exact = static_cast<long>(audiowriters::toneFrames(200, row.rate));
        // This is an exact comparison, unlike the tolerance in the test above.
        EXPECT_EQ(honest.size / frameBytes, exact);  // delay and padding trimmed by the tag

        // A tag claiming billions of frames in a file of a few kilobytes: decoded as plain MPEG
        // data, every frame whole (the tag frame's silence included), nothing trimmed.
        ASSERT_TRUE(audiowriters::setInfoTagFrames(&mp3, 0xFA000005u));
        PcmData lying;
        ASSERT_TRUE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &lying));
        const long samples = lying.size / frameBytes;
        // Without trimming, the output is made of whole MPEG frames, so the count divides by 576
        // or 1152.
        EXPECT_EQ(samples % row.samplesPerFrame, 0) << samples;
        EXPECT_GT(samples, exact);
        // An MPEG frame starts with a 4-byte header, so the file cannot hold more than size / 4
        // frames. The bound follows the real file size and not the count claimed in the tag.
        EXPECT_LE(samples, static_cast<long>(mp3.size() / 4 + 1) * row.samplesPerFrame);
    }
}

TEST(Mp3Decoder, CapOnDecodedBytesGivesNone) {
    std::vector<unsigned char> mp3 = audiowriters::makeToneMp3(1000, 300, 22050, 1);
    PcmData out;
    ASSERT_TRUE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &out));
    size_t full = out.bytes.size();
    PcmData capped;
    // The cap is inclusive: an output of exactly that many bytes still passes.
    EXPECT_TRUE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &capped, full));
    // Two bytes are one mono 16-bit sample, so a cap one sample too small must refuse the file and
    // not cut it short.
    EXPECT_FALSE(audio::platform::decodeMp3Memory(mp3.data(), mp3.size(), &capped, full - 2));
}

TEST(Mp3Decoder, EmptyOrTextGivesNone) {
    audiotest::AudioBundle bundle;
    PcmData out;
    EXPECT_FALSE(audio::platform::CDLoadPCMFromCompressedFile(bundle.raw("empty.mp3", ""), &out));
    EXPECT_FALSE(audio::platform::CDLoadPCMFromCompressedFile(
        bundle.raw("text.mp3", "this is not an mp3 file, just some words\n"), &out));
    // A missing file goes through the dispatcher here, so the failure has to travel back through
    // it.
    EXPECT_FALSE(audio::platform::CDLoadAudioFileForOpenAL(bundle.path("missing.mp3"), &out));
}

// A name takes the WAV reader when its last component ends in .wav, in upper or lower case, or has
// no extension. The dot in "dir.v2/a" belongs to the folder and does not count, while "a.wav.mp3"
// goes by its final part.
TEST(AudioLoaderDispatch, ExtensionOfTheLastComponent) {
    struct Row {
        const char* path;
        bool wave;
    } rows[] = {
        {"a.wav", true},      {"a.WAV", true},       {"dir/a.Wav", true}, {"a", true},
        {"dir.v2/a", true},   {"/abs/dir.v2/a", true}, {"a.mp3", false},  {"a.wav.mp3", false},
        {"a.ogg", false},     {"a.wave", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(audio::platform::usesWaveReader(row.path), row.wave) << row.path;
    }
}

TEST(AudioLoaderDispatch, FilesTakeTheirReader) {
    audiotest::AudioBundle bundle;
    // A WAV under an extension-less name and an MP3 under ".mp3" both load; a WAV named
    // ".mp3" goes to the decoder and fails there.
    std::string wavBytes = enginetest::readFile(bundle.wav("x.wav", wavSpec(1, 8)));
    PcmData out;
    // The folder name has a dot and the file name has none, which covers the extension rule with a
    // real load.
    EXPECT_TRUE(audio::platform::CDLoadAudioFileForOpenAL(bundle.raw("sub.v2/noext", wavBytes), &out));
    EXPECT_EQ(out.format, AL_FORMAT_MONO8);
    EXPECT_TRUE(audio::platform::CDLoadAudioFileForOpenAL(bundle.mp3("t.mp3"), &out));
    EXPECT_EQ(out.format, AL_FORMAT_MONO16);
    PcmData untouched;
    EXPECT_FALSE(audio::platform::CDLoadAudioFileForOpenAL(bundle.raw("w.mp3", wavBytes), &untouched));
    // out already holds results from the loads above, so a separate object is used to show that a
    // failed load leaves the default size of 0.
    EXPECT_EQ(untouched.size, 0);
}
