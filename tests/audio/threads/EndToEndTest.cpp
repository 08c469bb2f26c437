// The two end-to-end runs: real playback through the facade, captured by OpenAL Soft's wave
// writer.  Each runs sndplay in a child process, because OpenAL reads its driver settings once
// per process; the child gets ALSOFT_DRIVERS=wave and a configuration naming the output file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/audio/support/AudioTestSupport.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// If the pipe or the spawn fails, status stays -1. WIFEXITED is false for that value, so the
// callers' first assertion fails.
struct ChildResult {
    int status = -1;
    std::string out;
};

// Starts sndplay with a rebuilt environment, collects its standard output through a pipe until end
// of file or the time limit, then reaps it. Standard error is not redirected and goes where the
// test's own goes.
ChildResult runSndplay(const std::vector<std::string>& args, const std::string& conf) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        // Inherited ALSOFT_ settings are dropped, so the three added below are the only ones the
        // child sees.
        if (v.rfind("ALSOFT_", 0) == 0) continue;
        env.push_back(v);
    }
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_LOGLEVEL=0");
    env.push_back("ALSOFT_CONF=" + conf);
    std::vector<char*> envp;
    // Pointers are taken only once the vector is complete. A later push_back could move the
    // strings and leave the pointers dangling. The argument list below follows the same order.
    for (auto& v : env) envp.push_back(&v[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {AUDIO_SNDPLAY_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int fds[2];
    ChildResult result;
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a usable path to the program.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would never report end of file after the
    // child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    // Read until the child closes its output; a hung child is killed after 60 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buf[4096];
    for (;;) {
        pollfd p = {fds[0], POLLIN, 0};
        // The 100 ms timeout lets the deadline be checked even while the child prints nothing.
        int ready = ::poll(&p, 1, 100);
        if (ready > 0) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            // Zero is end of file and a negative value is an error; both end the reading.
            if (n <= 0) break;
            result.out.append(buf, static_cast<size_t>(n));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(fds[0]);
    // Waiting comes after reading: a child blocked on a full pipe would never exit. It also reaps
    // a killed child, whose status then fails WIFEXITED.
    waitpid(pid, &result.status, 0);
    return result;
}

// The first channel of a PCM16 or float32 WAV file (plain or EXTENSIBLE), as floats.
bool readWaveChannel0(const std::string& path, std::vector<float>* samples, int* rate) {
    std::string bytes = enginetest::readFile(path);
    // The unsigned casts stop bytes of 0x80 and above from being sign-extended. The low byte comes
    // first: 0x44, 0xAC gives 0xAC44, or 44100.
    auto u16 = [&](size_t o) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[o]) |
                                                           (static_cast<unsigned char>(bytes[o + 1]) << 8)); };
    auto u32 = [&](size_t o) { return u16(o) | (u16(o + 2) << 16); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return false;
    size_t pos = 12;
    int channels = 0, bits = 0;
    uint32_t tag = 0;
    // Walks the chunks, each an 8-byte header of id and size followed by its body. Unknown chunks
    // are skipped, and the walk ends at the first data chunk.
    while (pos + 8 <= bytes.size()) {
        std::string id = bytes.substr(pos, 4);
        size_t size = u32(pos + 4);
        size_t body = pos + 8;
        if (id == "fmt ") {
            tag = u16(body);
            channels = static_cast<int>(u16(body + 2));
            *rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
            // In the EXTENSIBLE form the real format tag is the first two bytes of the sub-format
            // field, 24 bytes into the body.
            if (tag == 0xFFFE) tag = u16(body + 24);
        } else if (id == "data") {
            // A declared size that runs past the end of the file is cut to the bytes present.
            size = std::min(size, bytes.size() - body);
            int frameBytes = channels * bits / 8;
            // The frame size is zero when no format chunk came before the data. Stereo float32
            // gives 2 * 32 / 8 = 8 bytes.
            if (frameBytes <= 0) return false;
            for (size_t f = 0; f + static_cast<size_t>(frameBytes) <= size; f += static_cast<size_t>(frameBytes)) {
                const char* p = bytes.data() + body + f;
                if (tag == 3 && bits == 32) {
                    float v;
                    // Copied rather than cast, because a sample need not be aligned for a float
                    // within the string.
                    memcpy(&v, p, 4);
                    samples->push_back(v);
                } else if (tag == 1 && bits == 16) {
                    int16_t v;
                    memcpy(&v, p, 2);
                    samples->push_back(v / 32768.0f);
                } else {
                    return false;
                }
            }
            return true;
        }
        // Chunk bodies are padded to an even length, so a body of 5 bytes takes up 6.
        pos = body + size + (size & 1u);
    }
    return false;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before each test, so the wave driver's output lands in that test's own bundle.
        conf_ = bundle_.raw("alsoft.conf", "[general]\n[wave]\nfile=" + bundle_.path("out.wav") + "\n");
    }
    audiotest::AudioBundle bundle_;
    std::string conf_;
};

}  // namespace

TEST_F(EndToEnd, EffectIsAudibleAtItsPitch) {
    std::string tone = bundle_.mp3("tone.mp3", 1000, 200, 22050, 1);
    ChildResult r = runSndplay({"--seconds", "0.4", tone}, conf_);
    ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << r.out;
    EXPECT_NE(r.out.find("functioning=1 id="), std::string::npos) << r.out;
    std::vector<float> s;
    int rate = 0;
    ASSERT_TRUE(readWaveChannel0(bundle_.path("out.wav"), &s, &rate));
    ASSERT_GT(rate, 0);
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.05f) << "the output has energy";
    // The zero-crossing rate over the sounding part: a 1 kHz tone crosses 2000 times a second.
    size_t first = 0, last = s.size() - 1;
    while (first < s.size() && std::fabs(s[first]) < 0.1f * peak) ++first;
    while (last > first && std::fabs(s[last]) < 0.1f * peak) --last;
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i) {
        // Zero counts as positive here, so a sample of exactly 0 between two negative ones adds
        // two crossings.
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    }
    // At 44100 Hz, for example, a sounding part of 8820 samples lasts 0.2 s and should hold about
    // 400 crossings.
    double seconds = static_cast<double>(last - first) / rate;
    ASSERT_GT(seconds, 0.1);
    // The 10% margin leaves room for the edges of the sounding part, where the tone starts and
    // fades.
    EXPECT_NEAR(crossings / seconds, 2000.0, 200.0);
}

TEST_F(EndToEnd, MusicPlaysToTheEndAndReportsCompletion) {
    std::string track = bundle_.mp3("track.mp3", 440, 500, 44100, 2);
    // The limit of 3 seconds leaves the short track time to end by itself, which the finished=1
    // line below confirms.
    ChildResult r = runSndplay({"--music", "--seconds", "3", track}, conf_);
    ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << r.out;
    EXPECT_NE(r.out.find("functioning=1 id=music playing=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("finished=1 playing=0"), std::string::npos) << r.out;
    std::vector<float> s;
    int rate = 0;
    ASSERT_TRUE(readWaveChannel0(bundle_.path("out.wav"), &s, &rate));
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "the music is not silent";
}
