#pragma once
// Turns one audio file into a block of PCM samples that OpenAL accepts.
//  - WAV: our own RIFF reader (little-endian PCM, 1-2 channels, 8 or 16 bits).
//  - MP3: libmpg123, fed from memory, output locked to the file's rate and channel count in
//    signed 16-bit samples.
// Audio bytes are untrusted: every header length is checked against the bytes present, and
// neither the file nor the decoded samples may exceed kAudioByteCap.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace audio {
namespace platform {

// The largest audio file read and the largest block of samples produced, in bytes.
constexpr size_t kAudioByteCap = size_t(64) * 1024 * 1024;

// Decoded samples with their OpenAL description.
struct PcmData {
    std::vector<unsigned char> bytes;  // size() == size
    int size = 0;                      // bytes of samples, whole frames
    int format = 0;                    // AL_FORMAT_MONO8 / MONO16 / STEREO8 / STEREO16
    int frequency = 0;                 // Hz
};

// Dispatcher: the extension of the last path component decides.  "wav" in any letter case,
// or no extension at all, takes the WAV reader; any other extension the MP3 decoder.
// Each answers false and leaves `out` untouched when the file cannot be read.
bool CDLoadAudioFileForOpenAL(const std::string& path, PcmData* out);
bool CDLoadPCMFromWaveFile(const std::string& path, PcmData* out);
bool CDLoadPCMFromCompressedFile(const std::string& path, PcmData* out);

// Whether the dispatcher sends `path` to the WAV reader.
bool usesWaveReader(const std::string& path);

// The readers over bytes in memory (also the fuzz entry points).
bool decodeWavMemory(const unsigned char* data, size_t size, PcmData* out);
// `capBytes` bounds the decoded samples; a stream that decodes to more gives none.
bool decodeMp3Memory(const unsigned char* data, size_t size, PcmData* out,
                     size_t capBytes = kAudioByteCap);

// Reads a whole file of at most `cap` bytes; false when it cannot be read or is larger.
bool readFileCapped(const std::string& path, size_t cap, std::vector<unsigned char>* out);

// An MP3 stream decoded piece by piece (the music player's source), with the feed interface:
// the decoder is fed the next piece of the bytes whenever it needs more.  The bytes are held in
// memory, or read from an open file as they are needed (at most kAudioByteCap either way).
class Mp3Stream {
public:
    // Over bytes the caller keeps alive for the stream's lifetime.  None when the bytes hold
    // no decodable MP3 frame or more than two channels.
    static std::unique_ptr<Mp3Stream> openBorrowed(const unsigned char* data, size_t size);
    // Over a regular file of at most `cap` bytes, kept open and read piece by piece; only the
    // bytes it held when opened are read, and a read error or a shortened file ends the stream.
    // None when it cannot be opened, is larger, or does not start a decodable stream.
    static std::unique_ptr<Mp3Stream> openFile(const std::string& path, size_t cap = kAudioByteCap);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    int channels() const { return channels_; }
    long rate() const { return rate_; }
    int alFormat() const;
    size_t bytesPerFrame() const { return size_t(channels_) * 2; }
    // Decodes up to `capacity` bytes (whole frames) into `out`; 0 at the end of the stream.
    size_t read(unsigned char* out, size_t capacity);
    // Back to the first sample; false when the stream cannot be restarted.
    bool rewind();

private:
    Mp3Stream() = default;
    bool start();
    // Feeds the decoder the next piece of the bytes; false when all were fed or it fails.
    bool feedMore();
    static constexpr size_t kFeedBytes = 16 * 1024;

    struct Handle;
    std::unique_ptr<Handle> handle_;
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t fed_ = 0;  // bytes given to the decoder since the last (re)start
    int fd_ = -1;     // the open file, when the bytes are read from one
    std::vector<unsigned char> feedBuffer_;
    long rate_ = 0;
    int channels_ = 0;
    bool ended_ = false;
    bool formatSeen_ = false;
};

}  // namespace platform
}  // namespace audio
