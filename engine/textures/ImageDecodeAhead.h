#pragma once
// Image files decoded ahead of their use, on one worker thread, so that the main thread later
// only uploads them.  The start-up asks for its sheets' pictures while the logo holds, and the
// texture cache takes each one when the sheet that names it is loaded.
//
// Only bytes and pixels cross the thread: the worker reads the file and runs the same decode
// as CCImage::initWithImageData (platform::decodeImageBytes), and makes no engine object, so
// the object log lines and every GL call stay on the main thread.
//
// One entry per full path: queued, decoding, decoded or failed.  take() hands a decoded entry
// over (waiting for it to be decoded, the one asked for first) and answers false for a failed
// one, so the caller loads the file its usual way: a file that fails here fails there again, with the same answer and the
// same log lines at the same point as without the decode ahead (the worker logs nothing; a
// file too large to read is left to the usual path, which logs the refusal).
//
// request() and take() are for one thread (the main thread); shutdown() and the destructor
// may run while the worker decodes: they drop what is queued, wait for the decode under way,
// join the worker and free every picture nobody took.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ImageCodecs.h"

namespace engine {

class CCImage;

class ImageDecodeAhead {
public:
    // Reads and decodes one file into `out`; true when it did.  Runs on the worker thread.
    using Decoder = std::function<bool(const std::string& fullPath, int imageFormat, platform::DecodedImage* out)>;

    // The file's bytes through platform::decodeImageBytes (the default decoder).
    static bool decodeFile(const std::string& fullPath, int imageFormat, platform::DecodedImage* out);

    explicit ImageDecodeAhead(Decoder decoder = &ImageDecodeAhead::decodeFile);
    ~ImageDecodeAhead();
    ImageDecodeAhead(const ImageDecodeAhead&) = delete;
    ImageDecodeAhead& operator=(const ImageDecodeAhead&) = delete;

    // Queues the file at the absolute `fullPath`, decoded as CCImage would decode it with the
    // format number `imageFormat`.  Nothing for a path that has an entry already, an empty
    // path, or after shutdown.  Starts the worker when it is not running; when no thread can
    // be started the entry stays queued, and take() answers false for it.
    void request(const std::string& fullPath, int imageFormat);

    // Takes the entry of `fullPath` out.  Decoded: its pixels go into `image` and the answer
    // is true.  Decoding: waits for the worker to finish it first; queued: moves it to the
    // front of the queue and waits likewise.  Failed, absent, or queued without a worker
    // thread: false and `image` untouched.
    bool take(const std::string& fullPath, CCImage* image);

    // Whether `fullPath` has an entry not taken yet.
    bool holds(const std::string& fullPath) const;
    // How many entries are not taken yet (queued, decoding, decoded or failed).
    size_t pending() const;
    // The full paths whose pictures take() handed over, in that order (diagnostics).
    std::vector<std::string> taken() const;
    // How long take() has waited for the worker in all, in microseconds (diagnostics).
    int64_t waitedMicros() const;

    // Stops the worker: queued entries are dropped, the decode under way finishes, the worker
    // is joined and every picture not taken is freed.  Later requests are ignored.  Safe to
    // call twice.
    void shutdown();

private:
    enum class State { Queued, Decoding, Decoded, Failed };
    struct Entry {
        State state = State::Queued;
        int imageFormat = 0;
        platform::DecodedImage image;
    };

    void work();
    // Frees the entry's pixels (the lock held).
    static void freePixels(Entry* entry);

    const Decoder decoder_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::vector<std::string> taken_;
    int64_t waitedMicros_ = 0;
    std::thread worker_;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace engine
