#pragma once
// Writers of audio files for fixtures, fuzz seeds and the game's placeholder sounds.
//  - writeWav: a RIFF/WAVE file whose every header field can be overridden, to produce
//    well-formed and deliberately broken files alike.
//  - writeToneMp3: a sine tone encoded with LAME; the first frame holds the LAME tag so a
//    decoder can trim the encoder delay and padding and knows the exact length.
#include <cstdint>
#include <string>
#include <vector>

namespace audiowriters {

struct WavSpec {
    int channels = 1;
    int bitsPerSample = 16;
    uint32_t sampleRate = 22050;
    uint32_t frames = 2205;   // sample frames written into "data"
    double toneHz = 440.0;    // content: a sine at half amplitude

    const char* riffId = "RIFF";  // "RIFX" gives a big-endian-declared file
    const char* waveId = "WAVE";
    uint16_t formatTag = 1;       // 1 PCM, 3 float; ignored when extensible
    bool extensible = false;      // WAVE_FORMAT_EXTENSIBLE with `subFormatTag`
    uint16_t subFormatTag = 1;    // 1 PCM, 3 float
    int blockAlign = -1;          // -1: channels * bits / 8
    int64_t dataSizeField = -1;   // -1: the true size; otherwise written as given (a lie)
    bool oddChunkBeforeData = false;  // an odd-sized "junk" chunk (padded) before "data"
    bool withData = true;
    bool withFmt = true;
};

std::vector<unsigned char> makeWav(const WavSpec& spec);
bool writeWav(const std::string& path, const WavSpec& spec);

// A sine tone of `hz` for `ms` milliseconds at `rate` Hz, 1 or 2 channels; empty on failure.
std::vector<unsigned char> makeToneMp3(int hz, int ms, int rate, int channels);
// With `tagFrames` of 0 or more, the tag claims that many frames (setInfoTagFrames).
bool writeToneMp3(const std::string& path, int hz, int ms, int rate, int channels, int64_t tagFrames = -1);

// Overwrites the frame count of the Xing/Info tag in the first frame of `mp3` (as makeToneMp3
// writes it) with `frames`, to make a file whose tag lies; false when there is no such tag.
bool setInfoTagFrames(std::vector<unsigned char>* mp3, uint32_t frames);

// The number of sample frames makeToneMp3 encodes.
inline uint32_t toneFrames(int ms, int rate) {
    return static_cast<uint32_t>(static_cast<uint64_t>(rate) * static_cast<uint64_t>(ms) / 1000u);
}

}  // namespace audiowriters
