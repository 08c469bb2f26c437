#include "engine/textures/ImageDecodeAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <utility>

#include "engine/platform/CCImage.h"
#include "engine/platform/FileIO.h"
#include "engine/support/Limits.h"

namespace engine {

bool ImageDecodeAhead::decodeFile(const std::string& fullPath, int imageFormat, platform::DecodedImage* out) {
    // What the usual read would refuse with a log line (a file over the cap) is left to it:
    // the worker says nothing, so nothing is said twice or out of its place.
    struct stat info;
    if (fullPath.empty() || fullPath[0] != '/' || stat(fullPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kMaxResourceBytes) {
        return false;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(platform::readRegularFile(fullPath.c_str(), &size));
    if (bytes == nullptr || size == 0) return false;
    return platform::decodeImageBytes(bytes.get(), size, imageFormat, out);
}

ImageDecodeAhead::ImageDecodeAhead(Decoder decoder) : decoder_(std::move(decoder)) {}

ImageDecodeAhead::~ImageDecodeAhead() { shutdown(); }

void ImageDecodeAhead::request(const std::string& fullPath, int imageFormat) {
    if (fullPath.empty() || !decoder_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_ || entries_.count(fullPath) != 0) return;
    entries_[fullPath].imageFormat = imageFormat;
    queue_.push_back(fullPath);
    if (running_) return;
    // A worker that ran dry has cleared running_ under the lock and takes it no more: joining
    // it here cannot wait on this lock.
    if (worker_.joinable()) worker_.join();
    try {
        worker_ = std::thread(&ImageDecodeAhead::work, this);
        running_ = true;
    } catch (const std::system_error&) {
        // No thread: the entry stays queued and its take() sends the caller the usual way.
    }
}

void ImageDecodeAhead::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_ && !queue_.empty()) {
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        auto found = entries_.find(path);
        if (found == entries_.end() || found->second.state != State::Queued) continue;
        // A decoding entry is neither taken nor freed until its state changes, so the
        // iterator stays good while the lock is let go.
        found->second.state = State::Decoding;
        const int imageFormat = found->second.imageFormat;
        lock.unlock();
        platform::DecodedImage decoded;
        const bool ok = decoder_(path, imageFormat, &decoded) && decoded.pixels != nullptr;
        lock.lock();
        Entry& entry = found->second;
        if (ok) {
            entry.image = decoded;
            entry.state = State::Decoded;
        } else {
            delete[] decoded.pixels;
            entry.state = State::Failed;
        }
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
}

bool ImageDecodeAhead::take(const std::string& fullPath, CCImage* image) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = entries_.find(fullPath);
    if (found == entries_.end()) return false;
    if (found->second.state == State::Queued && running_) {
        // Needed now: it goes next, so the wait is at most the decode under way and its own.
        queue_.erase(std::remove(queue_.begin(), queue_.end(), fullPath), queue_.end());
        queue_.push_front(fullPath);
    }
    // Without a worker (none could be started) a queued entry would wait for ever: it is
    // dropped below instead.
    const auto ready = [this, &found] {
        const State state = found->second.state;
        return state == State::Decoded || state == State::Failed || (state == State::Queued && !running_);
    };
    if (!ready()) {
        const auto start = std::chrono::steady_clock::now();
        changed_.wait(lock, ready);
        waitedMicros_ +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    }
    const State state = found->second.state;
    platform::DecodedImage decoded = found->second.image;
    found->second.image = platform::DecodedImage();
    entries_.erase(found);
    if (state == State::Queued) queue_.erase(std::remove(queue_.begin(), queue_.end(), fullPath), queue_.end());
    if (state != State::Decoded) return false;
    taken_.push_back(fullPath);
    lock.unlock();
    if (image == nullptr) {
        delete[] decoded.pixels;
        return false;
    }
    return image->initWithDecodedImage(&decoded);
}

bool ImageDecodeAhead::holds(const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(fullPath) != 0;
}

size_t ImageDecodeAhead::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

std::vector<std::string> ImageDecodeAhead::taken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
}

int64_t ImageDecodeAhead::waitedMicros() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waitedMicros_;
}

void ImageDecodeAhead::freePixels(Entry* entry) {
    delete[] entry->image.pixels;
    entry->image = platform::DecodedImage();
}

void ImageDecodeAhead::shutdown() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        for (const std::string& path : queue_) entries_.erase(path);
        queue_.clear();
        worker = std::move(worker_);
    }
    // The decode under way ends on its own; the worker then sees the stop and returns.
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [path, entry] : entries_) freePixels(&entry);
    entries_.clear();
}

}  // namespace engine
