#pragma once
// File names to sound ids of the sound engine, batch loading on a worker thread, and a group
// that mutes or disables several sound objects at once.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/CDAudioProtocols.h"

namespace audio {
namespace platform {

class CDSoundEngine;

// Gives every effect file one sound id: loaded on first use, the same id afterwards, and ids
// of unloaded files (and of failed loads) reused last-freed first.  Keys are the names
// exactly as passed.
class CDBufferManager {
public:
    explicit CDBufferManager(std::shared_ptr<CDSoundEngine> engine);

    // The file's sound id; -1 when it is not loaded and `create` is false, or the load failed
    // (a failed file is not remembered, so the next request tries again).
    int bufferForFile(const std::string& filePath, bool create);
    // Unloads the file's buffer and frees its id; a name never loaded does nothing.
    void releaseBufferForFile(const std::string& filePath);

    // The names loaded now, in name order.
    std::vector<std::string> loadedFiles() const;
    const std::shared_ptr<CDSoundEngine>& soundEngine() const { return soundEngine_; }

private:
    std::map<std::string, int> loadedBuffers_;
    std::vector<int> freedBuffers_;
    std::shared_ptr<CDSoundEngine> soundEngine_;
    int nextBufferId_ = 0;
};

class CDBufferLoadRequest {
public:
    CDBufferLoadRequest(int soundId, std::string filePath) : filePath_(std::move(filePath)), soundId_(soundId) {}
    const std::string& filePath() const { return filePath_; }
    int soundId() const { return soundId_; }

private:
    std::string filePath_;
    int soundId_;
};

// A batch of loads; run() does the work on the calling thread.
class CDAsynchBufferLoader {
public:
    CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests, std::shared_ptr<CDSoundEngine> soundEngine);
    void run();

private:
    std::vector<CDBufferLoadRequest> loadRequests_;
    std::shared_ptr<CDSoundEngine> soundEngine_;
};

// The batch work: progress 0, each request loaded in order with the progress raised by
// 1/count after each, then progress 1.0 and "kCDN_AsynchLoadComplete".  When `cancel` turns
// true (the engine is going away) the batch stops between loads and posts nothing.
void runBufferLoadBatch(CDSoundEngine& engine, const std::vector<CDBufferLoadRequest>& requests,
                        const std::atomic<bool>* cancel);

// Applies mute and enable to every target; a target added later takes the group's flags.
class CDAudioInterruptTargetGroup : public CDAudioInterruptProtocol {
public:
    CDAudioInterruptTargetGroup();
    void addAudioInterruptTarget(std::shared_ptr<CDAudioInterruptProtocol> target);
    void removeAudioInterruptTarget(const CDAudioInterruptProtocol* target);
    size_t targetCount() const { return children_.size(); }

    bool mute() const override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabledValue) override;

private:
    bool mute_ = false;
    bool enabled_ = true;
    std::vector<std::shared_ptr<CDAudioInterruptProtocol>> children_;
};

}  // namespace platform
}  // namespace audio
