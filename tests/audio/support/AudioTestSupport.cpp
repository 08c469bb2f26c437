#include "tests/audio/support/AudioTestSupport.h"

#include <filesystem>
#include <stdexcept>

namespace audiotest {

namespace {
void makeParent(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}
}  // namespace

AudioBundle::AudioBundle() {}

AudioBundle::~AudioBundle() {}

std::string AudioBundle::wav(const std::string& name, const audiowriters::WavSpec& spec) {
    std::string p = path(name);
    makeParent(p);
    if (!audiowriters::writeWav(p, spec)) throw std::runtime_error("cannot write " + p);
    return p;
}

std::string AudioBundle::mp3(const std::string& name, int hz, int ms, int rate, int channels) {
    std::string p = path(name);
    makeParent(p);
    if (!audiowriters::writeToneMp3(p, hz, ms, rate, channels)) throw std::runtime_error("cannot write " + p);
    return p;
}

std::string AudioBundle::raw(const std::string& name, const std::string& bytes) {
    std::string p = path(name);
    makeParent(p);
    if (!enginetest::writeFile(p, bytes)) throw std::runtime_error("cannot write " + p);
    return p;
}

}  // namespace audiotest
