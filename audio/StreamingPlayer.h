#pragma once
// Streams MP3 files through OpenAL.  A music channel owns one context on the sound engine's
// device (so the music is outside the effects' listener gain), one source with its buffers and
// one worker thread; the tracks played on the channel one after another share them, so a
// track change makes no context and no thread.  A player is one open track on a channel: its
// commands go to the worker through the channel's locked queue, and "finished" comes back
// through the track's event list, drained by poll().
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

class MusicChannel {
public:
    // Null when no context can be made on the device.
    static std::shared_ptr<MusicChannel> create(std::shared_ptr<AlDevice> device);
    // Stops the worker (quit flag, wake-up, join), then destroys the context.
    ~MusicChannel();
    MusicChannel(const MusicChannel&) = delete;
    MusicChannel& operator=(const MusicChannel&) = delete;

    // Buffers kept queued and the length of each.
    static constexpr int kQueuedBuffers = 4;
    static constexpr int kBufferMilliseconds = 250;

private:
    friend class StreamingPlayer;

    // One open file; the player and, while it is the channel's track, the worker hold it.
    struct Track {
        std::unique_ptr<Mp3Stream> stream;  // the worker's once attached
        std::atomic<bool> sourceStarted{false};
        std::vector<unsigned> finishedEvents;  // under the channel's mutex
    };
    enum class Op { Attach, Detach, Play, Pause, Stop, Rewind, Volume, Loops };
    struct Command {
        Op op;
        std::shared_ptr<Track> track;
        float volume;
        long long loops;
        unsigned generation;
    };
    enum class State { Idle, Playing, Paused };

    MusicChannel(std::shared_ptr<AlDevice> device, ALCcontext* context);
    void send(Command command);
    void workerMain();
    void run(const Command& c);
    // Worker-only helpers.
    bool fillBuffer(ALuint buffer);
    // Queues up to `most` more buffers (all free ones by default).
    void refill(int most = kQueuedBuffers);
    void unqueueProcessed();
    void resetQueue();
    void startSource();
    void service();
    void finish();

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    bool quit_ = false;

    // Worker thread only (after construction).
    std::shared_ptr<AlDevice> device_;
    ALCcontext* context_;
    ALuint source_ = 0;
    std::vector<ALuint> freeBuffers_;
    ALuint buffers_[kQueuedBuffers] = {};
    bool ready_ = false;
    std::shared_ptr<Track> track_;  // the track the source plays, if any
    State state_ = State::Idle;
    bool endOfStream_ = false;
    long long loopsLeft_ = 0;
    long long workerLoops_ = 0;
    unsigned workerGeneration_ = 0;
    std::vector<unsigned char> chunk_;

    std::thread worker_;
};

class StreamingPlayer : public ILongAudioPlayer {
public:
    // Opens the file on a channel of its own (made here, ended with the player).  Null when the
    // file cannot be read or decoded, or no context can be made on the device.
    static std::unique_ptr<StreamingPlayer> open(std::shared_ptr<AlDevice> device, const std::string& path);
    // Opens the file on a shared channel; it replaces the channel's current track, which is
    // stopped before any of this file is queued.  Null when the file cannot be read or decoded.
    static std::unique_ptr<StreamingPlayer> openOnChannel(std::shared_ptr<MusicChannel> channel, const std::string& path);
    // Takes the track off the channel if it is still the channel's; never waits for the worker.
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
    bool sourceStarted() const { return track_->sourceStarted.load(); }

    static constexpr int kQueuedBuffers = MusicChannel::kQueuedBuffers;
    static constexpr int kBufferMilliseconds = MusicChannel::kBufferMilliseconds;

private:
    StreamingPlayer(std::shared_ptr<MusicChannel> channel, std::shared_ptr<MusicChannel::Track> track);
    // The player of `stream` on `channel`; null when either is missing.
    static std::unique_ptr<StreamingPlayer> start(std::shared_ptr<MusicChannel> channel, std::unique_ptr<Mp3Stream> stream);
    void send(MusicChannel::Op op, float volume, long long loops, unsigned generation);

    // Main thread.
    bool playing_ = false;
    float volume_ = 1.0f;
    long long loops_ = 0;
    unsigned generation_ = 0;
    std::function<void()> finished_;

    std::shared_ptr<MusicChannel> channel_;
    std::shared_ptr<MusicChannel::Track> track_;
};

}  // namespace platform
}  // namespace audio
