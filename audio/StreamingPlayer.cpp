#include "audio/StreamingPlayer.h"

#define AL_ALEXT_PROTOTYPES 1
#include <AL/alext.h>

#include <chrono>

#include "audio/CDAudioLoader.h"

namespace audio {
namespace platform {

std::unique_ptr<StreamingPlayer> StreamingPlayer::open(std::shared_ptr<AlDevice> device, const std::string& path) {
    if (!device || device->get() == nullptr) return nullptr;
    std::vector<unsigned char> bytes;
    if (!readFileCapped(path, kAudioByteCap, &bytes)) return nullptr;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(std::move(bytes));
    if (!stream) return nullptr;
    ALCcontext* context = device->api().createContext(device->get(), nullptr);
    if (context == nullptr) return nullptr;
    return std::unique_ptr<StreamingPlayer>(new StreamingPlayer(std::move(device), context, std::move(stream)));
}

StreamingPlayer::StreamingPlayer(std::shared_ptr<AlDevice> device, ALCcontext* context,
                                 std::unique_ptr<Mp3Stream> stream)
    : device_(std::move(device)), context_(context), stream_(std::move(stream)) {
    size_t frames = static_cast<size_t>(stream_->rate()) * kBufferMilliseconds / 1000;
    chunk_.resize((frames > 0 ? frames : 1) * stream_->bytesPerFrame());
    worker_ = std::thread([this] { workerMain(); });
}

StreamingPlayer::~StreamingPlayer() {
    send({Op::Quit, 0.0f, 0, 0});
    worker_.join();
    // The worker has let go of the context; destroying it here is the last use.
    device_->api().destroyContext(context_);
}

void StreamingPlayer::send(Command command) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(command);
    }
    wake_.notify_one();
}

bool StreamingPlayer::play() {
    playing_ = true;
    sourceStarted_.store(false);
    send({Op::Play, 0.0f, 0, ++generation_});
    return true;
}

void StreamingPlayer::pause() {
    playing_ = false;
    send({Op::Pause, 0.0f, 0, generation_});
}

void StreamingPlayer::stop() {
    playing_ = false;
    send({Op::Stop, 0.0f, 0, generation_});
}

void StreamingPlayer::setCurrentTimeZero() {
    send({Op::Rewind, 0.0f, 0, ++generation_});
}

void StreamingPlayer::setVolume(float volume) {
    volume_ = volume;
    send({Op::Volume, volume, 0, generation_});
}

void StreamingPlayer::setNumberOfLoops(long long loops) {
    loops_ = loops;
    send({Op::Loops, 0.0f, loops, generation_});
}

void StreamingPlayer::poll() {
    std::vector<unsigned> events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events.swap(finishedEvents_);
    }
    for (unsigned generation : events) {
        // An event of a play that was since restarted or rewound is stale.
        if (generation != generation_ || !playing_) continue;
        playing_ = false;
        if (finished_) finished_();
        break;  // the listener may have started this player again
    }
}

// ---- worker ---------------------------------------------------------------------------------

void StreamingPlayer::workerMain() {
    alcSetThreadContext(context_);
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
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (state_ == State::Playing) {
                wake_.wait_for(lock, std::chrono::milliseconds(20), [&] { return !commands_.empty(); });
            } else {
                wake_.wait(lock, [&] { return !commands_.empty(); });
            }
            commands.swap(commands_);
        }
        bool quit = false;
        for (const Command& c : commands) {
            if (c.op == Op::Quit) {
                quit = true;
                break;
            }
            if (!ready_) continue;
            switch (c.op) {
                case Op::Play:
                    workerGeneration_ = c.generation;
                    if (state_ == State::Paused) {
                        alSourcePlay(source_);
                        state_ = State::Playing;
                        sourceStarted_.store(true);
                    } else if (state_ == State::Idle) {
                        // The source starts on its first buffer; the rest are decoded while
                        // it plays.
                        refill(1);
                        ALint queued = 0;
                        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
                        if (queued > 0) {
                            alSourcePlay(source_);
                            state_ = State::Playing;
                            sourceStarted_.store(true);
                            refill();
                        } else {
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
                    bool wasPlaying = state_ == State::Playing;
                    resetQueue();
                    stream_->rewind();
                    loopsLeft_ = workerLoops_;
                    state_ = State::Idle;
                    if (wasPlaying) {
                        refill(1);
                        alSourcePlay(source_);
                        state_ = State::Playing;
                        refill();
                    }
                    break;
                }
                case Op::Volume:
                    alSourcef(source_, AL_GAIN, c.volume);
                    break;
                case Op::Loops:
                    workerLoops_ = c.loops;
                    loopsLeft_ = c.loops;
                    break;
                case Op::Quit:
                    break;
            }
            alGetError();
        }
        if (quit) break;
        if (ready_ && state_ == State::Playing) service();
    }

    if (ready_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kQueuedBuffers, buffers_);
        alGetError();
    }
    alcSetThreadContext(nullptr);
}

bool StreamingPlayer::fillBuffer(ALuint buffer) {
    size_t got = stream_->read(chunk_.data(), chunk_.size());
    if (got == 0) {
        // End of the stream: go round again while loops remain (-1: for ever).
        if (loopsLeft_ != 0 && stream_->rewind()) {
            if (loopsLeft_ > 0) --loopsLeft_;
            got = stream_->read(chunk_.data(), chunk_.size());
        }
        if (got == 0) {
            endOfStream_ = true;
            return false;
        }
    }
    alBufferData(buffer, stream_->alFormat(), chunk_.data(), static_cast<ALsizei>(got),
                 static_cast<ALsizei>(stream_->rate()));
    return alGetError() == AL_NO_ERROR;
}

void StreamingPlayer::refill(int most) {
    for (int filled = 0; filled < most && !freeBuffers_.empty() && !endOfStream_; ++filled) {
        ALuint buffer = freeBuffers_.back();
        if (!fillBuffer(buffer)) break;
        alSourceQueueBuffers(source_, 1, &buffer);
        freeBuffers_.pop_back();
    }
}

void StreamingPlayer::unqueueProcessed() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) break;
        freeBuffers_.push_back(buffer);
    }
}

void StreamingPlayer::resetQueue() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // unqueues everything of a stopped source
    alGetError();
    freeBuffers_.assign(buffers_, buffers_ + kQueuedBuffers);
    endOfStream_ = false;
}

void StreamingPlayer::service() {
    unqueueProcessed();
    refill();
    ALint state = 0;
    ALint queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_PLAYING) return;
    if (queued > 0) {
        alSourcePlay(source_);  // an underrun: data remains, so start again
    } else if (endOfStream_) {
        finish();
    }
    alGetError();
}

void StreamingPlayer::finish() {
    // The next play starts from the beginning with the full loop count.
    state_ = State::Idle;
    resetQueue();
    stream_->rewind();
    loopsLeft_ = workerLoops_;
    std::lock_guard<std::mutex> lock(mutex_);
    finishedEvents_.push_back(workerGeneration_);
}

}  // namespace platform
}  // namespace audio
