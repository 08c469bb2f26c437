#pragma once
// Streams one MP3 file through OpenAL on its own worker thread and its own context on the
// sound engine's device, so the music is outside the effects' listener gain.  Commands go to
// the worker through a locked queue; "finished" comes back through another, drained by poll().
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/AlcApi.h"
#include "audio/LongAudioPlayer.h"

namespace audio {
namespace platform {

class Mp3Stream;

class StreamingPlayer : public ILongAudioPlayer {
public:
    // Null when the file cannot be read or decoded, or no context can be made on the device.
    static std::unique_ptr<StreamingPlayer> open(std::shared_ptr<AlDevice> device, const std::string& path);
    ~StreamingPlayer() override;
    StreamingPlayer(const StreamingPlayer&) = delete;
    StreamingPlayer& operator=(const StreamingPlayer&) = delete;

    bool play() override;
    void pause() override;
    void stop() override;
    void setCurrentTimeZero() override;
    void setVolume(float volume) override;
    float volume() const override { return volume_; }
    void setNumberOfLoops(long long loops) override;
    long long numberOfLoops() const override { return loops_; }
    bool isPlaying() const override { return playing_; }
    void setFinishedCallback(std::function<void()> callback) override { finished_ = std::move(callback); }
    void poll() override;

    // Whether the worker has started the OpenAL source since the last play (for measurements).
    bool sourceStarted() const { return sourceStarted_.load(); }

    // Buffers kept queued and the length of each.
    static constexpr int kQueuedBuffers = 4;
    static constexpr int kBufferMilliseconds = 250;

private:
    enum class Op { Play, Pause, Stop, Rewind, Volume, Loops, Quit };
    struct Command {
        Op op;
        float volume;
        long long loops;
        unsigned generation;
    };
    enum class State { Idle, Playing, Paused };

    StreamingPlayer(std::shared_ptr<AlDevice> device, ALCcontext* context, std::unique_ptr<Mp3Stream> stream);
    void send(Command command);
    void workerMain();
    // Worker-only helpers.
    bool fillBuffer(ALuint buffer);
    // Queues up to `most` more buffers (all free ones by default).
    void refill(int most = kQueuedBuffers);
    void unqueueProcessed();
    void resetQueue();
    void service();
    void finish();

    // Main thread.
    bool playing_ = false;
    float volume_ = 1.0f;
    long long loops_ = 0;
    unsigned generation_ = 0;
    std::function<void()> finished_;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    std::vector<unsigned> finishedEvents_;
    std::atomic<bool> sourceStarted_{false};

    // Worker thread only (after construction).
    std::shared_ptr<AlDevice> device_;
    ALCcontext* context_;
    std::unique_ptr<Mp3Stream> stream_;
    ALuint source_ = 0;
    std::vector<ALuint> freeBuffers_;
    ALuint buffers_[kQueuedBuffers] = {};
    bool ready_ = false;
    State state_ = State::Idle;
    bool endOfStream_ = false;
    long long loopsLeft_ = 0;
    long long workerLoops_ = 0;
    unsigned workerGeneration_ = 0;
    std::vector<unsigned char> chunk_;

    std::thread worker_;
};

}  // namespace platform
}  // namespace audio
