// ImageDecodeAhead: pictures decoded on the worker are the usual decode's pixels; a decode
// that fails there hands the caller back to the usual path with nothing said; take() waits for
// the decode under way and drops one not started; a stop in the middle of a decode waits for
// it, runs nothing more and frees what nobody took (the sanitizer's leak check watches that).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/CCImage.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/textures/ImageDecodeAhead.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/ImageWriters.h"

using engine::CCImage;
using engine::ImageDecodeAhead;

namespace {

using Bytes = std::vector<uint8_t>;

// A 5 × 3 picture whose pixels all differ, some of them translucent.
Bytes translucentPixels() {
    Bytes pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            pixels.insert(pixels.end(), {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(70 * y + 5),
                                         static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(80 + 30 * x + 20 * y)});
        }
    }
    return pixels;
}

Bytes rgbOf(const Bytes& rgba) {
    Bytes rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

struct Kind {
    const char* name;
    const char* file;
    int format;  // as the texture cache picks it from the name
    std::function<bool(const std::string&)> write;
};

std::vector<Kind> decodableKinds() {
    const Bytes rgba = translucentPixels();
    return {
        {"png_with_alpha", "a.png", CCImage::kFmtPng,
         [rgba](const std::string& p) { return enginetest::writePngPixels(p, 5, 3, 4, rgba); }},
        {"png_opaque", "b.png", CCImage::kFmtPng,
         [rgba](const std::string& p) { return enginetest::writePngPixels(p, 5, 3, 3, rgbOf(rgba)); }},
        {"jpeg", "c.jpg", CCImage::kFmtJpg,
         [rgba](const std::string& p) { return enginetest::writeJpegFixture(p, 5, 3, rgbOf(rgba)); }},
        {"tiff_straight_alpha", "d.tif", CCImage::kFmtTiff,
         [rgba](const std::string& p) {
             return enginetest::writeTiffFixture(p, 5, 3, rgba, enginetest::TiffAlpha::Unassociated);
         }},
        // WebP stays straight: the one decode whose premultiplied flag differs.
        {"webp_with_alpha", "e.webp", CCImage::kFmtWebp,
         [rgba](const std::string& p) { return enginetest::writeWebpFixture(p, 5, 3, rgba); }},
    };
}

// The lines logged but the object lines (every engine object made or freed logs one).
std::vector<std::string> said(const enginetest::LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        if (line.find("++++++++ : ") == std::string::npos && line.find("-------- : ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

void expectSameImage(CCImage& ahead, CCImage& usual) {
    ASSERT_NE(usual.getData(), nullptr);
    ASSERT_NE(ahead.getData(), nullptr);
    EXPECT_EQ(ahead.getWidth(), usual.getWidth());
    EXPECT_EQ(ahead.getHeight(), usual.getHeight());
    EXPECT_EQ(ahead.getBitsPerComponent(), usual.getBitsPerComponent());
    EXPECT_EQ(ahead.hasAlpha(), usual.hasAlpha());
    EXPECT_EQ(ahead.isPremultipliedAlpha(), usual.isPremultipliedAlpha());
    ASSERT_EQ(ahead.getDataLen(), usual.getDataLen());
    EXPECT_EQ(memcmp(ahead.getData(), usual.getData(), static_cast<size_t>(usual.getDataLen())), 0);
}

TEST(DecodeAhead, EachKindOfFileGivesTheUsualDecodesPixels) {
    enginetest::TempDir dir;
    for (const Kind& kind : decodableKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string path = dir.file(kind.file);
        ASSERT_TRUE(kind.write(path));
        CCImage usual;
        ASSERT_TRUE(usual.initWithImageFile(path.c_str(), kind.format));

        ImageDecodeAhead ahead;
        enginetest::LogCapture log;
        ahead.request(path, kind.format);
        EXPECT_TRUE(ahead.holds(path));
        CCImage taken;
        ASSERT_TRUE(ahead.take(path, &taken));
        expectSameImage(taken, usual);
        EXPECT_FALSE(ahead.holds(path));
        EXPECT_EQ(ahead.pending(), 0u);
        EXPECT_EQ(ahead.taken(), std::vector<std::string>{path});
        // Taken once: a second take finds nothing and leaves the image as it is.
        EXPECT_FALSE(ahead.take(path, &taken));
        EXPECT_NE(taken.getData(), nullptr);
        EXPECT_TRUE(said(log).empty());
    }
}

// A file the worker cannot decode: take() answers false, leaves the image empty and says
// nothing, so the caller's own load of it reports the failure as it always did.
TEST(DecodeAhead, AFailedDecodeAnswersFalseAndSaysNothing) {
    enginetest::TempDir dir;
    const Bytes rgba = translucentPixels();
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("whole.png"), 5, 3, 4, rgba));
    const std::string whole = enginetest::readFile(dir.file("whole.png"));
    ASSERT_TRUE(enginetest::writeWebpFixture(dir.file("real.webp"), 5, 3, rgba));
    std::filesystem::create_directories(dir.file("folder.png"));

    struct Case {
        const char* name;
        std::string path;
        int format;
        bool write;  // `content` is written to `path` first
        std::string content;
    };
    const std::vector<Case> cases = {
        {"missing", dir.file("missing.png"), CCImage::kFmtPng, false, ""},
        {"a_folder", dir.file("folder.png"), CCImage::kFmtPng, false, ""},
        {"empty_file", dir.file("empty.png"), CCImage::kFmtPng, true, ""},
        {"cut_short", dir.file("cut.png"), CCImage::kFmtPng, true, whole.substr(0, whole.size() / 2)},
        {"not_an_image", dir.file("text.png"), CCImage::kFmtPng, true, "plain text, no picture"},
        {"webp_read_as_png", dir.file("real.webp"), CCImage::kFmtPng, false, ""},
        {"png_read_as_webp", dir.file("whole.png"), CCImage::kFmtWebp, false, ""},
        {"raw_data_format", dir.file("whole.png"), CCImage::kFmtRawData, false, ""},
        {"relative_name", "whole.png", CCImage::kFmtPng, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(enginetest::writeFile(c.path, c.content));
        }
        CCImage usual;
        ASSERT_FALSE(usual.initWithImageFile(c.path.c_str(), c.format)) << "the fixture must fail the usual way";

        enginetest::LogCapture log;
        ImageDecodeAhead ahead;
        ahead.request(c.path, c.format);
        CCImage taken;
        EXPECT_FALSE(ahead.take(c.path, &taken));
        EXPECT_EQ(taken.getData(), nullptr);
        EXPECT_EQ(taken.getWidth(), 0);
        EXPECT_EQ(ahead.pending(), 0u);
        EXPECT_TRUE(ahead.taken().empty());
        EXPECT_TRUE(said(log).empty());
    }
}

// A decoder that the test lets go: each call records its file, says it started, and waits at
// the gate while the gate is shut; then it runs the real decode.
class GatedDecoder {
public:
    ImageDecodeAhead::Decoder decoder() {
        return [this](const std::string& path, int format, engine::platform::DecodedImage* out) {
            std::unique_lock<std::mutex> lock(mutex_);
            calls_.push_back(path);
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            lock.unlock();
            return ImageDecodeAhead::decodeFile(path, format, out);
        };
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until `count` calls have started.
    void awaitCalls(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return calls_.size() >= count; });
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    bool open_ = false;
};

class DecodeAheadGated : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            ASSERT_TRUE(enginetest::writePngPixels(dir.file(name), 5, 3, 4, translucentPixels()));
        }
    }
    std::string a() const { return dir.file("a.png"); }
    std::string b() const { return dir.file("b.png"); }
    std::string c() const { return dir.file("c.png"); }

    // Runs `call` here while another thread opens the gate after a moment; true when the call
    // returned only after the gate opened (it waited for the decode, as it should).
    bool waitsForTheGate(const std::function<void()>& call) {
        std::atomic<bool> opened{false};
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            opened = true;
            gate.open();
        });
        call();
        const bool waited = opened;
        opener.join();
        return waited;
    }

    enginetest::TempDir dir;
    GatedDecoder gate;
};

TEST_F(DecodeAheadGated, TakeWaitsForTheDecodeUnderWay) {
    ImageDecodeAhead ahead(gate.decoder());
    ahead.request(a(), CCImage::kFmtPng);
    gate.awaitCalls(1);
    EXPECT_EQ(ahead.waitedMicros(), 0);
    CCImage taken;
    bool ok = false;
    EXPECT_TRUE(waitsForTheGate([&] { ok = ahead.take(a(), &taken); }));
    EXPECT_TRUE(ok);
    EXPECT_GT(ahead.waitedMicros(), 0) << "the wait is counted";
    CCImage usual;
    ASSERT_TRUE(usual.initWithImageFile(a().c_str(), CCImage::kFmtPng));
    expectSameImage(taken, usual);
}

// A picture needed before its turn goes next: the take waits for the decode under way and
// its own, not for the ones asked for before it.
TEST_F(DecodeAheadGated, ATakeBeforeItsTurnPutsThePictureNext) {
    ImageDecodeAhead ahead(gate.decoder());
    ahead.request(a(), CCImage::kFmtPng);
    ahead.request(b(), CCImage::kFmtPng);
    ahead.request(c(), CCImage::kFmtPng);
    gate.awaitCalls(1);
    CCImage image;
    bool ok = false;
    EXPECT_TRUE(waitsForTheGate([&] { ok = ahead.take(c(), &image); }));
    EXPECT_TRUE(ok);
    EXPECT_NE(image.getData(), nullptr);
    EXPECT_TRUE(ahead.take(b(), &image));
    EXPECT_TRUE(ahead.take(a(), &image));
    EXPECT_EQ(gate.calls(), (std::vector<std::string>{a(), c(), b()}));
    EXPECT_EQ(ahead.taken(), (std::vector<std::string>{c(), b(), a()}));
}

// One decode per file however often it is asked for, and the worker, once it ran dry, starts
// again for a later request.
TEST_F(DecodeAheadGated, OneDecodePerFileAndTheWorkerStartsAgainWhenAsked) {
    gate.open();
    ImageDecodeAhead ahead(gate.decoder());
    ahead.request(a(), CCImage::kFmtPng);
    ahead.request(a(), CCImage::kFmtPng);
    CCImage first;
    EXPECT_TRUE(ahead.take(a(), &first));
    ahead.request(b(), CCImage::kFmtPng);
    CCImage second;
    EXPECT_TRUE(ahead.take(b(), &second));
    ahead.request(a(), CCImage::kFmtPng);  // taken before: a new request decodes it again
    CCImage third;
    EXPECT_TRUE(ahead.take(a(), &third));
    EXPECT_EQ(gate.calls(), (std::vector<std::string>{a(), b(), a()}));
}

// The stop in the middle of a decode, by shutdown() or by the destructor: it waits for the
// decode under way, runs no queued one, frees the picture nobody took, and takes no request
// after it.
class DecodeAheadStop : public DecodeAheadGated, public ::testing::WithParamInterface<bool> {};

TEST_P(DecodeAheadStop, WaitsForTheDecodeUnderWayAndRunsNothingMore) {
    const bool byDestructor = GetParam();
    auto ahead = std::make_unique<ImageDecodeAhead>(gate.decoder());
    ahead->request(a(), CCImage::kFmtPng);
    ahead->request(b(), CCImage::kFmtPng);
    ahead->request(c(), CCImage::kFmtPng);
    gate.awaitCalls(1);
    EXPECT_TRUE(waitsForTheGate([&] {
        if (byDestructor) {
            ahead.reset();
        } else {
            ahead->shutdown();
        }
    }));
    EXPECT_EQ(gate.calls(), std::vector<std::string>{a()});
    if (byDestructor) return;
    EXPECT_EQ(ahead->pending(), 0u);
    CCImage image;
    EXPECT_FALSE(ahead->take(a(), &image));
    ahead->request(b(), CCImage::kFmtPng);
    EXPECT_FALSE(ahead->holds(b()));
    ahead->shutdown();  // a second stop does nothing
    EXPECT_EQ(gate.calls(), std::vector<std::string>{a()});
}

INSTANTIATE_TEST_SUITE_P(Ways, DecodeAheadStop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("destructor") : std::string("shutdown");
                         });

// A stop with nothing asked for ends at once; a take of a file never asked for is answered
// without touching the ones held.
TEST(DecodeAhead, AnIdleWorkerStopsAndAnotherFilesTakeTouchesNothing) {
    {
        ImageDecodeAhead idle;
        idle.shutdown();
        idle.shutdown();
    }
    enginetest::TempDir dir;
    ASSERT_TRUE(enginetest::writePngPixels(dir.file("a.png"), 5, 3, 4, translucentPixels()));
    ImageDecodeAhead ahead;
    ahead.request(dir.file("a.png"), CCImage::kFmtPng);
    CCImage image;
    EXPECT_FALSE(ahead.take(dir.file("other.png"), &image));
    EXPECT_TRUE(ahead.holds(dir.file("a.png")));
    EXPECT_EQ(ahead.pending(), 1u);
}

}  // namespace
