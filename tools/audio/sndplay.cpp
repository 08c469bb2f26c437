// sndplay [--music] [--loop] [--seconds S] FILE...
// Plays each file through the audio facade (as an effect, or as background music with
// --music), waits S seconds (default: the file's length plus 0.2 s) and prints
// "functioning=0|1 id=<id>" for each.  Music also reports "playing=0|1" after the start and
// "finished=0|1" at the end; music that is not looping stops waiting when it finishes.
// Exits 0 even without a sound device (sound is then silence); exits 1 naming what failed when
// a file is missing, empty or not a sound the engine decodes (music must be MP3).
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <climits>
#include <unistd.h>

#include "audio/CDAudioLoader.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SimpleAudioEnginePlatform.h"
#include "engine/platform/PathChecks.h"

namespace {

int usage() {
    fprintf(stderr, "usage: sndplay [--music] [--loop] [--seconds S] FILE...\n");
    return 2;
}

double lengthSeconds(const audio::platform::PcmData& pcm) {
    int frameBytes = 1;
    if (pcm.format == AL_FORMAT_MONO16 || pcm.format == AL_FORMAT_STEREO8) frameBytes = 2;
    if (pcm.format == AL_FORMAT_STEREO16) frameBytes = 4;
    return static_cast<double>(pcm.size) / frameBytes / pcm.frequency;
}

// Why `path` cannot be played, or empty when it can; `pcm` gets the decoded sound.
std::string playProblem(const std::string& path, bool music, audio::platform::PcmData* pcm) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_size == 0) return "empty file";
    if (music && audio::platform::usesWaveReader(path)) {
        return "music needs an MP3 file (WAV files play only as effects)";
    }
    if (!audio::platform::CDLoadAudioFileForOpenAL(path, pcm) || pcm->frequency <= 0) {
        return audio::platform::usesWaveReader(path) ? "not a WAV file the engine decodes"
                                                     : "not an MP3 file the engine decodes";
    }
    return std::string();
}

std::string idText(unsigned int id) {
    char buf[32];
    if (id == audio::platform::kCDSoundNothingPlayed || id == audio::platform::kCDSoundNoSource) {
        snprintf(buf, sizeof buf, "0x%X", id);
    } else {
        snprintf(buf, sizeof buf, "%u", id);
    }
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    bool music = false;
    bool loop = false;
    double seconds = -1.0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--music") {
            music = true;
        } else if (a == "--loop") {
            loop = true;
        } else if (a == "--seconds") {
            if (i + 1 >= argc) return usage();
            char* end = nullptr;
            seconds = strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(seconds >= 0.0) || seconds > 3600.0) return usage();
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            files.push_back(engine::platform::absolutePath(a));
        }
    }
    if (files.empty()) return usage();
    std::vector<audio::platform::PcmData> sounds(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string problem = playProblem(files[i], music, &sounds[i]);
        if (!problem.empty()) {
            fprintf(stderr, "sndplay: %s: %s\n", files[i].c_str(), problem.c_str());
            return 1;
        }
    }

    audio::SimpleAudioEngine* sound = audio::SimpleAudioEngine::sharedEngine();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        double wait = seconds >= 0.0 ? seconds : lengthSeconds(sounds[i]) + 0.2;
        bool finished = false;
        if (music) {
            sound->preloadBackgroundMusic(file.c_str());
            audio::platform::SimpleAudioEngine::sharedEngine()->audioManager()->setBackgroundMusicCompletionListener(
                [&finished] { finished = true; });
            sound->playBackgroundMusic(file.c_str(), loop);
        }
        unsigned int id = music ? 0 : sound->playEffect(file.c_str(), loop);
        bool functioning = audio::platform::SimpleAudioEngine::sharedEngine()->soundEngine()->functioning();
        if (music) {
            printf("functioning=%d id=music playing=%d\n", functioning ? 1 : 0,
                   sound->isBackgroundMusicPlaying() ? 1 : 0);
        } else {
            printf("functioning=%d id=%s\n", functioning ? 1 : 0, idText(id).c_str());
        }
        fflush(stdout);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (music) {
                sound->isBackgroundMusicPlaying();  // each facade call delivers the player's events
                if (finished && !loop) break;
            }
        }
        if (music) {
            printf("finished=%d playing=%d\n", finished ? 1 : 0, sound->isBackgroundMusicPlaying() ? 1 : 0);
            sound->stopBackgroundMusic();
        } else {
            sound->stopEffect(id);
        }
    }
    // Closing the device ends the output (and finalises a file written by the wave driver).
    audio::SimpleAudioEngine::end();
    fflush(stdout);
    return 0;
}
