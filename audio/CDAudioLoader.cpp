#include "audio/CDAudioLoader.h"

#include <AL/al.h>
#include <mpg123.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace audio {
namespace platform {

namespace {

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The tail of the KSDATAFORMAT_SUBTYPE_PCM GUID, after its two-byte format tag.
const unsigned char kPcmSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;

int alFormatFor(int channels, int bits) {
    if (bits == 16) return channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    return channels > 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
}

void initMpg123Once() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

bool readFileCapped(const std::string& path, size_t cap, std::vector<unsigned char>* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > cap) {
        fclose(f);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
    size_t got = bytes.empty() ? 0 : fread(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    if (got != bytes.size()) return false;
    *out = std::move(bytes);
    return true;
}

bool decodeWavMemory(const unsigned char* data, size_t size, PcmData* out) {
    if (data == nullptr || size < 12) return false;
    if (memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return false;

    bool haveFmt = false;
    int channels = 0;
    int bits = 0;
    uint32_t rate = 0;
    bool haveData = false;
    size_t dataOffset = 0;
    size_t dataSize = 0;

    size_t pos = 12;
    while (size - pos >= 8 && !(haveFmt && haveData)) {
        const unsigned char* chunk = data + pos;
        size_t chunkSize = le32(chunk + 4);
        size_t bodyOffset = pos + 8;
        size_t left = size - bodyOffset;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFmt || chunkSize > left || chunkSize < 16) return false;
            const unsigned char* f = data + bodyOffset;
            uint16_t tag = le16(f);
            channels = le16(f + 2);
            rate = le32(f + 4);
            int blockAlign = le16(f + 12);
            bits = le16(f + 14);
            if (tag == kTagExtensible) {
                // cbSize (22), valid bits, channel mask, then the sub-format GUID.
                if (chunkSize < 40 || le16(f + 16) < 22) return false;
                if (le16(f + 24) != kTagPcm || memcmp(f + 26, kPcmSubFormatTail, 14) != 0) return false;
            } else if (tag != kTagPcm) {
                return false;
            }
            if (channels < 1 || channels > 2) return false;
            if (bits != 8 && bits != 16) return false;
            if (blockAlign != channels * bits / 8) return false;
            if (rate == 0 || rate > 0x7FFFFFFFu) return false;
            haveFmt = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            // A lying size is clamped to the bytes actually present.
            haveData = true;
            dataOffset = bodyOffset;
            dataSize = chunkSize < left ? chunkSize : left;
        } else if (chunkSize > left) {
            break;
        }
        if (haveFmt && haveData) break;
        // Chunks are padded to an even length.
        size_t advance = chunkSize + (chunkSize & 1u);
        if (advance > size - bodyOffset) break;
        pos = bodyOffset + advance;
    }
    if (!haveFmt || !haveData) return false;

    size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    dataSize -= dataSize % frameBytes;
    if (dataSize == 0 || dataSize > kAudioByteCap) return false;

    out->bytes.assign(data + dataOffset, data + dataOffset + dataSize);
    out->size = static_cast<int>(dataSize);
    out->format = alFormatFor(channels, bits);
    out->frequency = static_cast<int>(rate);
    return true;
}

// ---- MP3 ------------------------------------------------------------------------------------

struct Mp3Stream::Handle {
    mpg123_handle* mh = nullptr;
    ~Handle() {
        if (mh != nullptr) {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
    }
};

Mp3Stream::~Mp3Stream() {
    handle_.reset();
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<Mp3Stream> Mp3Stream::openFile(const std::string& path, size_t cap) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<Mp3Stream> s(new Mp3Stream);
    s->fd_ = fd;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > cap) {
        return nullptr;
    }
    // Only the bytes the file held when it was opened are read, however it changes later.
    s->size_ = static_cast<size_t>(st.st_size);
    s->feedBuffer_.resize(kFeedBytes);
    if (!s->start()) return nullptr;
    return s;
}

std::unique_ptr<Mp3Stream> Mp3Stream::openBorrowed(const unsigned char* data, size_t size) {
    std::unique_ptr<Mp3Stream> s(new Mp3Stream);
    s->data_ = data;
    s->size_ = size;
    if (!s->start()) return nullptr;
    return s;
}

bool Mp3Stream::feedMore() {
    if (fed_ >= size_) return false;
    // The decoder gets the bytes a piece at a time: it copies what it is fed, and a whole file
    // at once would be a second copy of it for every start and every rewind.
    size_t n = std::min(kFeedBytes, size_ - fed_);
    // A file stream has no bytes in memory (data_ is null): offsetting it would be undefined.
    const unsigned char* piece = nullptr;
    if (fd_ < 0) {
        piece = data_ + fed_;
    } else {
        ssize_t got;
        do {
            got = pread(fd_, feedBuffer_.data(), n, static_cast<off_t>(fed_));
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return false;  // a read error or a file cut short ends the stream
        n = static_cast<size_t>(got);
        piece = feedBuffer_.data();
    }
    if (mpg123_feed(handle_->mh, piece, n) != MPG123_OK) return false;
    fed_ += n;
    return true;
}

bool Mp3Stream::start() {
    if ((data_ == nullptr && fd_ < 0) || size_ == 0) return false;
    initMpg123Once();
    handle_.reset(new Handle);
    int err = MPG123_OK;
    handle_->mh = mpg123_new(nullptr, &err);
    if (handle_->mh == nullptr) return false;
    mpg123_handle* mh = handle_->mh;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);

    // Find the stream's own rate and channel count first ...
    if (mpg123_open_feed(mh) != MPG123_OK) return false;
    fed_ = 0;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    int got = MPG123_NEED_MORE;
    while (got == MPG123_NEED_MORE && feedMore()) got = mpg123_getformat(mh, &rate, &channels, &encoding);
    if (got != MPG123_OK) return false;
    // A Xing/Info tag's frame count sets how many samples gapless decoding delivers.  A tag that
    // claims more frames than the bytes can hold (each frame has at least its 4-byte header)
    // makes libmpg123 work through the claimed length, seconds for a file of a few hundred
    // bytes: such a tag is ignored on this handle, and honest files keep gapless playback.
    const off_t claimedFrames = mpg123_framelength(mh);
    const bool lyingTag = claimedFrames > 0 && static_cast<unsigned long long>(claimedFrames) > size_ / 4 + 1;
    mpg123_close(mh);
    if (lyingTag && mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0.0) != MPG123_OK) return false;
    if (channels < 1 || channels > 2 || rate <= 0) return false;
    rate_ = rate;
    channels_ = channels;

    // ... then lock the output to exactly that, in signed 16-bit samples.
    if (mpg123_format_none(mh) != MPG123_OK) return false;
    if (mpg123_format(mh, rate_, channels_ == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
        MPG123_OK) {
        return false;
    }
    return rewind();
}

bool Mp3Stream::rewind() {
    mpg123_handle* mh = handle_->mh;
    mpg123_close(mh);
    ended_ = true;
    formatSeen_ = false;
    fed_ = 0;
    if (mpg123_open_feed(mh) != MPG123_OK) return false;
    if (!feedMore()) return false;
    ended_ = false;
    return true;
}

int Mp3Stream::alFormat() const {
    return channels_ > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

size_t Mp3Stream::read(unsigned char* out, size_t capacity) {
    capacity -= capacity % bytesPerFrame();
    size_t total = 0;
    while (!ended_ && total < capacity) {
        size_t done = 0;
        int r = mpg123_read(handle_->mh, out + total, capacity - total, &done);
        total += done;
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_->mh, &rate, &channels, &encoding);
            // The format is fixed by the first frame; a change inside the stream ends it.
            if (formatSeen_ || rate != rate_ || channels != channels_ || encoding != MPG123_ENC_SIGNED_16) {
                ended_ = true;
            }
            formatSeen_ = true;
        } else if (r == MPG123_NEED_MORE) {
            if (!feedMore()) ended_ = true;  // all input consumed
        } else if (r != MPG123_OK) {
            ended_ = true;  // done, or an error
        } else if (done == 0) {
            ended_ = true;
        }
    }
    total -= total % bytesPerFrame();
    return total;
}

bool decodeMp3Memory(const unsigned char* data, size_t size, PcmData* out, size_t capBytes) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::openBorrowed(data, size);
    if (!stream) return false;
    if (capBytes > kAudioByteCap) capBytes = kAudioByteCap;
    std::vector<unsigned char> pcm;
    const size_t chunk = 64 * 1024;
    for (;;) {
        // At most one chunk past the cap is ever held.
        size_t have = pcm.size();
        pcm.resize(have + chunk);
        size_t got = stream->read(pcm.data() + have, chunk);
        pcm.resize(have + got);
        if (pcm.size() > capBytes) return false;
        if (got == 0) break;
    }
    if (pcm.empty()) return false;
    out->size = static_cast<int>(pcm.size());
    out->format = stream->alFormat();
    out->frequency = static_cast<int>(stream->rate());
    out->bytes = std::move(pcm);
    return true;
}

// ---- files ----------------------------------------------------------------------------------

bool usesWaveReader(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return true;
    std::string ext = name.substr(dot + 1);
    if (ext.size() != 3) return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(ext[0]) == 'w' && lower(ext[1]) == 'a' && lower(ext[2]) == 'v';
}

bool CDLoadPCMFromWaveFile(const std::string& path, PcmData* out) {
    std::vector<unsigned char> bytes;
    if (!readFileCapped(path, kAudioByteCap, &bytes)) return false;
    return decodeWavMemory(bytes.data(), bytes.size(), out);
}

bool CDLoadPCMFromCompressedFile(const std::string& path, PcmData* out) {
    std::vector<unsigned char> bytes;
    if (!readFileCapped(path, kAudioByteCap, &bytes)) return false;
    return decodeMp3Memory(bytes.data(), bytes.size(), out);
}

bool CDLoadAudioFileForOpenAL(const std::string& path, PcmData* out) {
    if (usesWaveReader(path)) return CDLoadPCMFromWaveFile(path, out);
    return CDLoadPCMFromCompressedFile(path, out);
}

}  // namespace platform
}  // namespace audio
