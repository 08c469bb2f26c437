/*
 * Plays decoded MP3 data on a worker thread while the player object stays on the caller's thread.
 * Player methods change their own fields at once and queue a command; workerMain() takes the queue
 * in batches, run() applies each command, and service() keeps the source fed while it plays. The
 * end of a track travels back as a generation number that finish() stores and poll() compares with
 * the player's current one. The mutex guards just the queue, the quit flag and the event lists, so
 * decoding and OpenAL calls run without it.
 */
#include "audio/StreamingPlayer.h"

// Must precede alext.h, which declares extension functions such as alcSetThreadContext only when
// this is defined.
#define AL_ALEXT_PROTOTYPES 1
#include <AL/alext.h>

#include <chrono>

#include "audio/CDAudioLoader.h"

namespace audio {
namespace platform {

// ---- the channel ----------------------------------------------------------------------------

std::shared_ptr<MusicChannel> MusicChannel::create(std::shared_ptr<AlDevice> device) {
    if (!device || device->get() == nullptr) return nullptr;
    ALCcontext* context = device->api().createContext(device->get(), nullptr);
    if (context == nullptr) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<MusicChannel>(new MusicChannel(std::move(device), context));
}

MusicChannel::MusicChannel(std::shared_ptr<AlDevice> device, ALCcontext* context)
    : device_(std::move(device)), context_(context) {
    // Started in the body, once the other members are built, because workerMain() uses them
    // straight away.
    worker_ = std::thread([this] { workerMain(); });
}

MusicChannel::~MusicChannel() {
    {
        // Set under the mutex so the worker cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
    // The worker has let go of the context; destroying it here is the last use.
    device_->api().destroyContext(context_);
}

void MusicChannel::send(Command command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(command));
    }
    wake_.notify_one();
}

// ---- a player: one track on a channel -------------------------------------------------------

std::unique_ptr<StreamingPlayer> StreamingPlayer::open(std::shared_ptr<AlDevice> device, const std::string& path) {
    if (!device || device->get() == nullptr) return nullptr;
    // The file is checked before a context is made for it.
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::openFile(path);
    if (!stream) return nullptr;
    return start(MusicChannel::create(std::move(device)), std::move(stream));
}

std::unique_ptr<StreamingPlayer> StreamingPlayer::openOnChannel(std::shared_ptr<MusicChannel> channel,
                                                                const std::string& path) {
    if (!channel) return nullptr;
    // An unreadable file makes start() return null before any Attach is sent, so the channel's
    // current track plays on.
    return start(std::move(channel), Mp3Stream::openFile(path));
}

std::unique_ptr<StreamingPlayer> StreamingPlayer::start(std::shared_ptr<MusicChannel> channel,
                                                        std::unique_ptr<Mp3Stream> stream) {
    if (!channel || !stream) return nullptr;
    auto track = std::make_shared<MusicChannel::Track>();
    track->stream = std::move(stream);
    return std::unique_ptr<StreamingPlayer>(new StreamingPlayer(std::move(channel), std::move(track)));
}

StreamingPlayer::StreamingPlayer(std::shared_ptr<MusicChannel> channel, std::shared_ptr<MusicChannel::Track> track)
    : channel_(std::move(channel)), track_(std::move(track)) {
    // Generation 0 matches the value the worker resets to on Attach.
    channel_->send({MusicChannel::Op::Attach, track_, 0.0f, 0, 0});
}

StreamingPlayer::~StreamingPlayer() {
    // This only queues the Detach. If the player held the last reference to the channel, the
    // channel is destroyed next, and that does join the worker.
    send(MusicChannel::Op::Detach, 0.0f, 0, generation_);
}

void StreamingPlayer::send(MusicChannel::Op op, float volume, long long loops, unsigned generation) {
    channel_->send({op, track_, volume, loops, generation});
}

// Returns before the worker has acted: true means the command is queued, not that sound has begun.
bool StreamingPlayer::play() {
    playing_ = true;
    track_->sourceStarted.store(false);
    // The new number makes events of earlier plays stale. For example, play() gives 1 and a rewind
    // gives 2, so an event still carrying 1 is dropped by poll().
    send(MusicChannel::Op::Play, 0.0f, 0, ++generation_);
    return true;
}

void StreamingPlayer::pause() {
    // Cleared at once, so poll() ignores a finish event that is already waiting.
    playing_ = false;
    send(MusicChannel::Op::Pause, 0.0f, 0, generation_);
}

void StreamingPlayer::stop() {
    playing_ = false;
    send(MusicChannel::Op::Stop, 0.0f, 0, generation_);
}

void StreamingPlayer::setCurrentTimeZero() {
    send(MusicChannel::Op::Rewind, 0.0f, 0, ++generation_);
}

void StreamingPlayer::setVolume(float volume) {
    volume_ = volume;
    send(MusicChannel::Op::Volume, volume, 0, generation_);
}

void StreamingPlayer::setNumberOfLoops(long long loops) {
    loops_ = loops;
    send(MusicChannel::Op::Loops, 0.0f, loops, generation_);
}

void StreamingPlayer::poll() {
    std::vector<unsigned> events;
    {
        std::lock_guard<std::mutex> lock(channel_->mutex_);
        // Taken out under the lock and handled outside it, because the callback may call play(),
        // which locks the same mutex in send().
        events.swap(track_->finishedEvents);
    }
    for (unsigned generation : events) {
        // An event of a play that was since restarted or rewound is stale.
        if (generation != generation_ || !playing_) continue;
        // Cleared before the callback, so a play() made inside it is not overwritten.
        playing_ = false;
        if (finished_) finished_();
        break;  // the listener may have started this player again
    }
}

// ---- worker ---------------------------------------------------------------------------------

void MusicChannel::workerMain() {
    // Makes the context current for this thread alone, leaving the context other threads use as it
    // is.
    alcSetThreadContext(context_);
    // Clears any older error, so the check below speaks only for alGenSources.
    alGetError();
    alGenSources(1, &source_);
    bool ok = alGetError() == AL_NO_ERROR;
    if (ok) {
        alGenBuffers(kQueuedBuffers, buffers_);
        ok = alGetError() == AL_NO_ERROR;
        if (!ok) alDeleteSources(1, &source_);
    }
    if (ok) {
        // Music is not positioned: it stays at the listener.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_GAIN, 1.0f);
        freeBuffers_.assign(buffers_, buffers_ + kQueuedBuffers);
        alGetError();
    }
    ready_ = ok;

    for (;;) {
        std::deque<Command> commands;
        bool quit = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            auto due = [&] { return quit_ || !commands_.empty(); };
            // While playing, the worker wakes at least every 20 ms to refill; four buffers of 250
            // ms hold about a second, which leaves ample margin. Otherwise it sleeps until a
            // command or quit arrives.
            if (state_ == State::Playing) {
                wake_.wait_for(lock, std::chrono::milliseconds(20), due);
            } else {
                wake_.wait(lock, due);
            }
            quit = quit_;
            commands.swap(commands_);
        }
        // Commands taken together with the quit flag are dropped unrun.
        if (quit) break;
        // Without a source and buffers the queue is still emptied, but nothing is run.
        if (ready_) {
            for (const Command& c : commands) {
                run(c);
                alGetError();
            }
            if (state_ == State::Playing) service();
        }
    }

    if (ready_) {
        // The source lets go of its buffers before they are deleted, since OpenAL refuses to
        // delete a buffer still attached to a source.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kQueuedBuffers, buffers_);
        alGetError();
    }
    track_.reset();
    // Releases the context from this thread so that the destructor can destroy it after the join.
    alcSetThreadContext(nullptr);
}

void MusicChannel::run(const Command& c) {
    // Handled ahead of the track check below, which a new track could not pass.
    if (c.op == Op::Attach) {
        // The previous track stops and gives back every buffer before the new one queues any,
        // so nothing of it is heard after the new start.
        resetQueue();
        track_ = c.track;
        state_ = State::Idle;
        loopsLeft_ = 0;
        workerLoops_ = 0;
        workerGeneration_ = 0;
        alSourcef(source_, AL_GAIN, 1.0f);
        Mp3Stream& stream = *track_->stream;
        // At 44100 Hz this is 44100 * 250 / 1000 = 11025 frames. The minimum of one frame below
        // keeps the chunk from being empty at a tiny rate.
        size_t frames = static_cast<size_t>(stream.rate()) * kBufferMilliseconds / 1000;
        chunk_.resize((frames > 0 ? frames : 1) * stream.bytesPerFrame());
        return;
    }
    // Commands of a track that was replaced or closed since are void.
    if (!track_ || c.track != track_) return;
    switch (c.op) {
        case Op::Detach:
            resetQueue();
            state_ = State::Idle;
            track_.reset();
            break;
        case Op::Play:
            // Taken even if the source already plays, so that the eventual finish event carries
            // the number poll() expects.
            workerGeneration_ = c.generation;
            if (state_ == State::Paused) {
                alSourcePlay(source_);
                state_ = State::Playing;
                track_->sourceStarted.store(true);
            } else if (state_ == State::Idle) {
                // The source starts on its first buffer; the rest are decoded while it plays.
                refill(1);
                ALint queued = 0;
                alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
                if (queued > 0) {
                    startSource();
                } else {
                    // Nothing could be queued, so the play is reported as finished instead of
                    // waiting for ever.
                    finish();
                }
            }
            break;
        case Op::Pause:
        case Op::Stop:
            // Both keep the position; only a rewind goes back to the start.
            if (state_ == State::Playing) {
                alSourcePause(source_);
                state_ = State::Paused;
            }
            break;
        case Op::Rewind: {
            workerGeneration_ = c.generation;
            // Remembered because a rewind during play goes on playing from the start, while a
            // paused track becomes idle and waits for Play.
            bool wasPlaying = state_ == State::Playing;
            resetQueue();
            track_->stream->rewind();
            loopsLeft_ = workerLoops_;
            state_ = State::Idle;
            if (wasPlaying) {
                refill(1);
                startSource();
            }
            break;
        }
        case Op::Volume:
            alSourcef(source_, AL_GAIN, c.volume);
            break;
        case Op::Loops:
            // Kept as the full count that finish() and Rewind restore; loopsLeft_ is the one that
            // counts down.
            workerLoops_ = c.loops;
            loopsLeft_ = c.loops;
            break;
        case Op::Attach:
            break;
    }
}

// Expects a first buffer to be queued already, so sound begins before the others are decoded.
void MusicChannel::startSource() {
    alSourcePlay(source_);
    state_ = State::Playing;
    track_->sourceStarted.store(true);
    refill();
}

bool MusicChannel::fillBuffer(ALuint buffer) {
    Mp3Stream& stream = *track_->stream;
    size_t got = stream.read(chunk_.data(), chunk_.size());
    if (got == 0) {
        // End of the stream: go round again while loops remain (-1: for ever).
        if (loopsLeft_ != 0 && stream.rewind()) {
            // With one loop, the first end takes the count from 1 to 0 and the second ends the
            // stream. -1 is never lowered.
            if (loopsLeft_ > 0) --loopsLeft_;
            got = stream.read(chunk_.data(), chunk_.size());
        }
        // Also catches a stream that yields nothing after its rewind, so endless looping cannot
        // spin here.
        if (got == 0) {
            endOfStream_ = true;
            return false;
        }
    }
    // Uses the bytes actually read, so the last buffer of a pass may be short.
    alBufferData(buffer, stream.alFormat(), chunk_.data(), static_cast<ALsizei>(got),
                 static_cast<ALsizei>(stream.rate()));
    return alGetError() == AL_NO_ERROR;
}

void MusicChannel::refill(int most) {
    for (int filled = 0; filled < most && !freeBuffers_.empty() && !endOfStream_; ++filled) {
        ALuint buffer = freeBuffers_.back();
        if (!fillBuffer(buffer)) break;
        alSourceQueueBuffers(source_, 1, &buffer);
        // Removed only after a successful fill, so a buffer that got no data stays on the free
        // list.
        freeBuffers_.pop_back();
    }
}

void MusicChannel::unqueueProcessed() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        // Stops before a failed call could put the invalid buffer 0 on the free list.
        if (alGetError() != AL_NO_ERROR) break;
        freeBuffers_.push_back(buffer);
    }
}

void MusicChannel::resetQueue() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // unqueues everything of a stopped source
    alGetError();
    // Rebuilt whole rather than appended to, so no buffer is listed twice. The stream position and
    // loop count are left to the caller.
    freeBuffers_.assign(buffers_, buffers_ + kQueuedBuffers);
    endOfStream_ = false;
}

void MusicChannel::service() {
    unqueueProcessed();
    refill();
    ALint state = 0;
    ALint queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Even at the end of the stream, what is queued must be heard before finish() may run.
    if (state == AL_PLAYING) return;
    if (queued > 0) {
        alSourcePlay(source_);  // an underrun: data remains, so start again
    } else if (endOfStream_) {
        finish();
    }
    alGetError();
}

void MusicChannel::finish() {
    // The next play starts from the beginning with the full loop count.
    state_ = State::Idle;
    resetQueue();
    track_->stream->rewind();
    loopsLeft_ = workerLoops_;
    std::lock_guard<std::mutex> lock(mutex_);
    // Posted last, when the stream and loop count are already reset for the next play.
    track_->finishedEvents.push_back(workerGeneration_);
}

}  // namespace platform
}  // namespace audio
