#pragma once
// The player behind a long-audio source: one open file with transport, volume and loops.
// Its "finished" event is delivered by poll() on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace audio {
namespace platform {

class ILongAudioPlayer {
public:
    virtual ~ILongAudioPlayer() = default;
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Stops playing but keeps the position: a later play continues from there.
    virtual void stop() = 0;
    // Back to the start (the only way there).
    virtual void setCurrentTimeZero() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    // -1 repeats for ever, 0 plays once, n > 0 plays n more times.
    virtual void setNumberOfLoops(long long loops) = 0;
    virtual long long numberOfLoops() const = 0;
    // The logical state: true from play() until pause(), stop() or the finished event.
    virtual bool isPlaying() const = 0;
    virtual void setFinishedCallback(std::function<void()> callback) = 0;
    // Delivers pending events on the calling thread.
    virtual void poll() = 0;
};

// Opens a player for a full path; null when the file cannot be opened.
using LongAudioPlayerFactory = std::function<std::unique_ptr<ILongAudioPlayer>(const std::string& fullPath)>;

}  // namespace platform
}  // namespace audio
