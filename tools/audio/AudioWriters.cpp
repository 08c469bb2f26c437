/*
 * Builds WAV and MP3 tones as byte vectors in memory, and opens the output file only once the
 * bytes are complete. WAV output is assembled from small little-endian helpers: samples first,
 * then the chunks, then the outer header, because each size field needs the length of what follows
 * it. MP3 output goes through one LAME session that encodes, flushes and then patches the tag into
 * the first frame. Failures travel as an empty vector, which the file writer turns into false.
 */
#include "tools/audio/AudioWriters.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace audiowriters {

namespace {

void put16(std::vector<unsigned char>& v, uint32_t x) {
    v.push_back(static_cast<unsigned char>(x & 0xFF));
    v.push_back(static_cast<unsigned char>((x >> 8) & 0xFF));
}

// Low half first, so 0x11223344 is stored as 44 33 22 11.
void put32(std::vector<unsigned char>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// Copies exactly four characters without a terminator, so `id` must have at least four readable
// bytes.
void putId(std::vector<unsigned char>& v, const char* id) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(id[i]));
}

// Empty input is refused before fopen, so a failed encode does not truncate an existing file.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write; it can also report buffered
    // data that failed to reach the disk.
    ok = fclose(f) == 0 && ok;
    return ok;
}

double sample(const WavSpec& spec, uint32_t frame) {
    return 0.5 * std::sin(2.0 * M_PI * spec.toneHz * frame / static_cast<double>(spec.sampleRate));
}

}  // namespace

std::vector<unsigned char> makeWav(const WavSpec& spec) {
    const int bytesPerSample = spec.bitsPerSample / 8;
    // An override changes only the header's block align and byte rate; the samples keep their real
    // layout. By default 24-bit stereo gives 2 * 3 = 6.
    const uint32_t blockAlign = spec.blockAlign >= 0 ? static_cast<uint32_t>(spec.blockAlign)
                                                     : static_cast<uint32_t>(spec.channels * bytesPerSample);
    std::vector<unsigned char> samples;
    for (uint32_t f = 0; f < spec.frames; ++f) {
        double s = sample(spec, f);
        for (int c = 0; c < spec.channels; ++c) {
            if (spec.bitsPerSample == 8) {
                // 8-bit WAV samples are unsigned around 128; at half amplitude they stay within 64
                // to 192.
                samples.push_back(static_cast<unsigned char>(128 + std::lround(s * 127)));
            } else {
                // 16, 24 or 32 bits, little-endian, the top 16 bits carrying the value.
                long v = std::lround(s * 32767);
                // Low-order zero bytes come first: none for 16 bits, one for 24, two for 32.
                for (int b = 0; b < bytesPerSample - 2; ++b) samples.push_back(0);
                put16(samples, static_cast<uint32_t>(v) & 0xFFFF);
            }
        }
    }

    std::vector<unsigned char> body;
    putId(body, spec.waveId);
    if (spec.withFmt) {
        putId(body, "fmt ");
        // 40 is the 16 basic bytes, the 2-byte extension size and the 22-byte extension (2 + 4 +
        // 16).
        put32(body, spec.extensible ? 40 : 16);
        put16(body, spec.extensible ? 0xFFFE : spec.formatTag);
        put16(body, static_cast<uint32_t>(spec.channels));
        put32(body, spec.sampleRate);
        put32(body, spec.sampleRate * blockAlign);
        put16(body, blockAlign);
        put16(body, static_cast<uint32_t>(spec.bitsPerSample));
        if (spec.extensible) {
            put16(body, 22);
            put16(body, static_cast<uint32_t>(spec.bitsPerSample));
            put32(body, spec.channels == 1 ? 0x4 : 0x3);
            const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            put16(body, spec.subFormatTag);
            body.insert(body.end(), tail, tail + 14);
        }
    }
    if (spec.oddChunkBeforeData) {
        putId(body, "junk");
        put32(body, 3);
        body.push_back('a');
        body.push_back('b');
        body.push_back('c');
        body.push_back(0);  // pad byte
    }
    if (spec.withData) {
        putId(body, "data");
        // The size excludes the pad byte added below: 3 bytes of samples declare 3 but occupy 4.
        put32(body, spec.dataSizeField >= 0 ? static_cast<uint32_t>(spec.dataSizeField)
                                            : static_cast<uint32_t>(samples.size()));
        body.insert(body.end(), samples.begin(), samples.end());
        if (samples.size() & 1u) body.push_back(0);
    }
    std::vector<unsigned char> out;
    putId(out, spec.riffId);
    // Counts the real body, form id and padding included, even when the "data" size is overridden.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool writeWav(const std::string& path, const WavSpec& spec) {
    return writeBytes(path, makeWav(spec));
}

std::vector<unsigned char> makeToneMp3(int hz, int ms, int rate, int channels) {
    if (hz <= 0 || ms <= 0 || rate <= 0 || (channels != 1 && channels != 2)) return {};
    lame_global_flags* gf = lame_init();
    if (gf == nullptr) return {};
    lame_set_in_samplerate(gf, rate);
    // Equal input and output rates avoid resampling, so the encoded length still matches
    // toneFrames.
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, channels);
    lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(gf, channels == 1 ? 64 : 128);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    const uint32_t frames = toneFrames(ms, rate);
    std::vector<short> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (uint32_t f = 0; f < frames; ++f) {
        double s = 0.5 * std::sin(2.0 * M_PI * hz * f / static_cast<double>(rate));
        for (int c = 0; c < channels; ++c) pcm[f * channels + c] = static_cast<short>(std::lround(s * 32767));
    }
    // Room for LAME's worst case of 1.25 bytes per sample plus 7200, with 16384 more for the
    // flush. 44100 frames reserve 55125 + 23584 = 78709 bytes.
    std::vector<unsigned char> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int n;
    if (channels == 2) {
        n = lame_encode_buffer_interleaved(gf, pcm.data(), static_cast<int>(frames), out.data(),
                                           static_cast<int>(out.size()));
    } else {
        n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(frames), out.data(),
                               static_cast<int>(out.size()));
    }
    if (n < 0) {
        lame_close(gf);
        return {};
    }
    size_t used = static_cast<size_t>(n);
    // The flush emits the frames LAME still holds and appends them after the `used` bytes; without
    // it the end of the tone would be lost.
    int tail = lame_encode_flush(gf, out.data() + used, static_cast<int>(out.size() - used));
    if (tail < 0) {
        lame_close(gf);
        return {};
    }
    used += static_cast<size_t>(tail);
    out.resize(used);
    // The first frame was reserved for the tag: fill it in now that the length is known.
    unsigned char tag[2880];
    // Must come after the flush, when the totals are final, and before lame_close frees the
    // encoder. The copy overwrites the reserved frame in place, so the file length stays the same.
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) memcpy(out.data(), tag, tagSize);
    lame_close(gf);
    return out;
}

bool setInfoTagFrames(std::vector<unsigned char>* mp3, uint32_t frames) {
    // The tag sits after the 4-byte header and the side information (at most 32 bytes).
    const size_t limit = std::min<size_t>(mp3->size(), 64);
    // Twelve bytes are needed from `i`: the 4-byte id, 4 bytes of flags and the 4-byte count.
    // Input shorter than 16 bytes therefore never enters the loop.
    for (size_t i = 4; i + 12 <= limit; ++i) {
        unsigned char* p = mp3->data() + i;
        if (memcmp(p, "Xing", 4) != 0 && memcmp(p, "Info", 4) != 0) continue;
        if ((p[7] & 1u) == 0) return false;  // no frame-count field
        // The tag is big-endian, unlike the WAV fields: 258 frames become 00 00 01 02.
        p[8] = static_cast<unsigned char>(frames >> 24);
        p[9] = static_cast<unsigned char>(frames >> 16);
        p[10] = static_cast<unsigned char>(frames >> 8);
        p[11] = static_cast<unsigned char>(frames);
        return true;
    }
    return false;
}

// A negative `tagFrames` keeps LAME's own count. A value beyond 32 bits, or a tag that cannot be
// patched, returns false before any file is opened.
bool writeToneMp3(const std::string& path, int hz, int ms, int rate, int channels, int64_t tagFrames) {
    std::vector<unsigned char> bytes = makeToneMp3(hz, ms, rate, channels);
    if (tagFrames > 0xFFFFFFFFll) return false;
    if (tagFrames >= 0 && !setInfoTagFrames(&bytes, static_cast<uint32_t>(tagFrames))) return false;
    return writeBytes(path, bytes);
}

}  // namespace audiowriters
