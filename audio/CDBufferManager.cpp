/*
 * Maps effect file names to the sound engine's integer buffer ids, loads batches of files with
 * progress reporting, and passes mute and enable on to a group of sound objects. The single-file
 * path goes from name to id to the engine's loadBuffer, while batch requests already carry the ids
 * chosen by the caller. A batch runs on the calling thread through CDAsynchBufferLoader or on a
 * thread the engine starts, and both use runBufferLoadBatch.
 */
#include "audio/CDBufferManager.h"

#include <algorithm>

#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"

namespace audio {
namespace platform {

CDBufferManager::CDBufferManager(std::shared_ptr<CDSoundEngine> engine) : soundEngine_(std::move(engine)) {}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto it = loadedBuffers_.find(filePath);
    if (it != loadedBuffers_.end()) return it->second;
    if (!create) return -1;
    int soundId;
    // Freed ids go first, which keeps the engine's buffer table small: with ids 0, 1 and 2 loaded
    // and 1 released, the next new file gets 1, not 3.
    if (!freedBuffers_.empty()) {
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (soundEngine_ && soundEngine_->loadBuffer(soundId, filePath)) {
        loadedBuffers_[filePath] = soundId;
        return soundId;
    }
    // A failed load gives its id back, new or reused, so the next new file takes the same number.
    freedBuffers_.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    if (soundEngine_) soundEngine_->unloadBuffer(soundId);
    loadedBuffers_.erase(filePath);
    freedBuffers_.push_back(soundId);
}

std::vector<std::string> CDBufferManager::loadedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : loadedBuffers_) names.push_back(entry.first);
    return names;
}

// ---- batch loading ------------------------------------------------------------------------

void runBufferLoadBatch(CDSoundEngine& engine, const std::vector<CDBufferLoadRequest>& requests,
                        const std::atomic<bool>* cancel) {
    engine.setAsynchLoadProgress(0.0f);
    if (!requests.empty()) {
        // Four requests give steps of 0.25. With a count such as 3 the rounded steps need not add
        // up to exactly 1, so the end sets 1.0 outright.
        float step = 1.0f / static_cast<float>(requests.size());
        for (const CDBufferLoadRequest& request : requests) {
            if (cancel != nullptr && cancel->load()) return;
            // The result is not checked: a file that fails still raises the progress and the batch
            // goes on.
            engine.loadBuffer(request.soundId(), request.filePath());
            engine.setAsynchLoadProgress(engine.asynchLoadProgress() + step);
        }
    }
    if (cancel != nullptr && cancel->load()) return;
    engine.setAsynchLoadProgress(1.0f);
    NotificationHub::shared().post(kCDN_AsynchLoadComplete);
}

CDAsynchBufferLoader::CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests,
                                           std::shared_ptr<CDSoundEngine> soundEngine)
    : loadRequests_(std::move(loadRequests)), soundEngine_(std::move(soundEngine)) {}

void CDAsynchBufferLoader::run() {
    // With a null cancel flag the batch runs to its end; the shared pointer keeps the engine alive
    // meanwhile.
    if (soundEngine_) runBufferLoadBatch(*soundEngine_, loadRequests_, nullptr);
}

void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& loadRequests) {
    std::lock_guard<std::mutex> lock(loaderMutex_);
    // Reset before the thread starts, so a caller polling right after this call does not read an
    // earlier batch's 1.0.
    setAsynchLoadProgress(0.0f);
    // The thread uses the engine without owning it: the destructor cancels and joins every
    // loader thread before it frees anything.
    std::vector<CDBufferLoadRequest> requests = loadRequests;
    loaderThreads_.emplace_back(
        [this, requests = std::move(requests)] { runBufferLoadBatch(*this, requests, &cancelLoads_); });
}

// ---- interrupt target group ---------------------------------------------------------------

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup() {
    // Room for 32 targets without reallocating, not a limit.
    children_.reserve(32);
}

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(std::shared_ptr<CDAudioInterruptProtocol> target) {
    if (!target) return;
    target->setMute(mute_);
    target->setEnabled(enabled_);
    children_.push_back(std::move(target));
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(const CDAudioInterruptProtocol* target) {
    // Every entry with this address goes, so a target added twice is removed completely.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [&](const std::shared_ptr<CDAudioInterruptProtocol>& c) { return c.get() == target; }),
                    children_.end());
}

void CDAudioInterruptTargetGroup::setMute(bool muteValue) {
    // An equal value stops here, so repeating the group's value does not realign a child that was
    // changed on its own.
    if (muteValue == mute_) return;
    mute_ = muteValue;
    for (auto& child : children_) child->setMute(muteValue);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabledValue) {
    if (enabledValue == enabled_) return;
    enabled_ = enabledValue;
    for (auto& child : children_) child->setEnabled(enabledValue);
}

}  // namespace platform
}  // namespace audio
