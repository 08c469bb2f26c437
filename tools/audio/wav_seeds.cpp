// wav-seeds OUTDIR: writes the committed seed inputs of wav_fuzz (small WAV files, regular
// and deliberately odd).
#include <cstdio>
#include <string>

#include "tools/audio/AudioWriters.h"

// Builds a few WAV descriptions in memory and writes each one into the folder named by the only
// argument. The variants start as copies of mono8 or stereo16, so a change to either base before
// its copy also changes the files derived from it.
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wav-seeds OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    using audiowriters::WavSpec;
    struct Seed {
        const char* name;
        WavSpec spec;
    };
    WavSpec mono8;
    mono8.bitsPerSample = 8;
    mono8.frames = 40;
    WavSpec stereo16;
    stereo16.channels = 2;
    stereo16.frames = 20;
    WavSpec ext = stereo16;
    ext.extensible = true;
    WavSpec odd = mono8;
    odd.oddChunkBeforeData = true;
    odd.frames = 9;
    WavSpec liar = stereo16;
    liar.dataSizeField = 100000;
    Seed seeds[] = {{"mono8.wav", mono8}, {"stereo16.wav", stereo16}, {"extensible.wav", ext},
                    {"odd-chunk.wav", odd}, {"lying-size.wav", liar}};
    // Stops at the first file that fails; files written before it stay in place.
    for (const Seed& s : seeds) {
        if (!audiowriters::writeWav(dir + "/" + s.name, s.spec)) {
            fprintf(stderr, "wav-seeds: cannot write %s/%s\n", dir.c_str(), s.name);
            return 1;
        }
    }
    return 0;
}
