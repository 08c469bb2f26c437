// tone-mp3 --hz H --ms M --rate R --channels C [--tag-frames N] OUT.mp3
// Writes a sine tone as an MP3 (with the LAME tag holding the exact length).  The asset build
// generates the game's placeholder sounds with it.  --tag-frames makes the tag claim N frames
// instead, a lying file for decoder tests and fuzz seeds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/audio/AudioWriters.h"

namespace {

int usage() {
    fprintf(stderr, "usage: tone-mp3 --hz H --ms M --rate R --channels C [--tag-frames N] OUT.mp3\n");
    return 2;
}

bool parseInt(const char* text, int* out) {
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text || *end != '\0' || v <= 0 || v > 10000000) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int hz = 1000, ms = 200, rate = 22050, channels = 1;
    std::string out;
    long long tagFrames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        int* target = nullptr;
        if (a == "--hz") target = &hz;
        else if (a == "--ms") target = &ms;
        else if (a == "--rate") target = &rate;
        else if (a == "--channels") target = &channels;
        if (a == "--tag-frames") {
            char* end = nullptr;
            if (i + 1 >= argc) return usage();
            tagFrames = strtoll(argv[++i], &end, 0);
            if (end == argv[i] || *end != '\0' || tagFrames < 0 || tagFrames > 0xFFFFFFFFll) return usage();
        } else if (target != nullptr) {
            if (i + 1 >= argc || !parseInt(argv[++i], target)) return usage();
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (out.empty() || (channels != 1 && channels != 2)) return usage();
    if (!audiowriters::writeToneMp3(out, hz, ms, rate, channels, tagFrames)) {
        fprintf(stderr, "tone-mp3: cannot encode or write %s (the rate must be an MPEG rate, e.g. 22050 or 44100)\n",
                out.c_str());
        return 1;
    }
    return 0;
}
