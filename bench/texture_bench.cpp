// texture_bench: making textures and finding them again.
//  - initWithImage of a 1024 × 1024 RGBA8888 image against a bare glTexImage2D of the same
//    buffer (generate, bind, upload, delete on both sides);
//  - the same image as RGBA4444 (conversion plus upload) against a bare upload of the
//    already converted buffer;
//  - CCTextureCache::addImage of a cached name against fullPathForFilename of it;
//  - a uniform-cache hit (CCGLProgram::updateUniformLocation with unchanged bytes) against a
//    plain memcmp of the same 64 bytes.
// Ratios are printed as the "ratio" counter; nothing is asserted.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCConfiguration.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/textures/TexturePixelConversion.h"

namespace {

constexpr int kSide = 1024;

using benchgl::haveContext;

std::vector<uint8_t> gradient() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    return pixels;
}

engine::CCImage* newImage(const std::vector<uint8_t>& pixels) {
    engine::CCImage* image = new engine::CCImage();
    image->initWithRawData(pixels.data(), kSide, kSide, 8);
    return image;
}

void bareUpload(const void* data, GLenum format, GLenum type, GLint alignment) {
    const engine::gl::Api& gl = engine::gl::api();
    GLuint name = 0;
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), kSide, kSide, 0, format, type, data);
    gl.glDeleteTextures(1, &name);
    engine::ccGLInvalidateStateCache();  // the bind above went past the engine's cache
}

void textureFromImage(engine::CCImage* image) {
    engine::CCTexture2D* texture = new engine::CCTexture2D();
    texture->initWithImage(image);
    texture->release();
}

void BM_InitWithImageRGBA8888(benchmark::State& state) {
    if (!haveContext(state)) return;
    const std::vector<uint8_t> pixels = gradient();
    engine::CCImage* image = newImage(pixels);
    engine::CCTexture2D::setDefaultAlphaPixelFormat(engine::ccPixelFormat::RGBA8888);
    runAgainstBaseline(
        state, [&]() { textureFromImage(image); },
        [&]() { bareUpload(image->getData(), GL_RGBA, GL_UNSIGNED_BYTE, 8); });
    image->release();
}
BENCHMARK(BM_InitWithImageRGBA8888)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_InitWithImageRGBA4444(benchmark::State& state) {
    if (!haveContext(state)) return;
    const std::vector<uint8_t> pixels = gradient();
    engine::CCImage* image = newImage(pixels);
    std::vector<uint8_t> packed(static_cast<size_t>(kSide) * kSide * 2);
    engine::convertImagePixels(pixels.data(), static_cast<size_t>(kSide) * kSide, true,
                               engine::ccPixelFormat::RGBA4444, packed.data());
    engine::CCTexture2D::setDefaultAlphaPixelFormat(engine::ccPixelFormat::RGBA4444);
    runAgainstBaseline(
        state, [&]() { textureFromImage(image); },
        [&]() { bareUpload(packed.data(), GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 8); });
    engine::CCTexture2D::setDefaultAlphaPixelFormat(engine::ccPixelFormat::RGBA8888);
    image->release();
}
BENCHMARK(BM_InitWithImageRGBA4444)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A folder with one small PNG, removed at exit.
class PngFolder {
public:
    PngFolder() {
        char pattern[] = "/tmp/texture_bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::vector<uint8_t> pixels(16 * 16 * 4, 200);
        engine::CCImage* image = new engine::CCImage();
        if (image->initWithRawData(pixels.data(), 16, 16, 8)) ok_ = image->saveToFile(file().c_str(), false);
        image->release();
    }
    ~PngFolder() {
        if (folder_.empty()) return;
        unlink(file().c_str());
        rmdir(folder_.c_str());
    }
    bool ok() const { return ok_; }
    const std::string& folder() const { return folder_; }
    std::string file() const { return folder_ + "/sprite.png"; }

private:
    std::string folder_;
    bool ok_ = false;
};

void BM_CacheHitAgainstFullPath(benchmark::State& state) {
    if (!haveContext(state)) return;
    PngFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot write the PNG fixture");
        return;
    }
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    files->addSearchPath(folder.folder().c_str());
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();
    if (cache->addImage("sprite.png") == nullptr) {
        state.SkipWithError("the fixture does not load");
        files->removeSearchPath(folder.folder().c_str());
        files->purgeCachedEntries();
        return;
    }
    constexpr int kBatch = 1000;
    runAgainstBaseline(
        state,
        [&]() {
            for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(cache->addImage("sprite.png"));
        },
        [&]() {
            for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(files->fullPathForFilename("sprite.png"));
        });
    // The benchmark runs this function more than once, each time with a new folder.
    engine::CCTextureCache::purgeSharedTextureCache();
    files->removeSearchPath(folder.folder().c_str());
    files->purgeCachedEntries();
}
BENCHMARK(BM_CacheHitAgainstFullPath)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UniformCacheHitAgainstMemcmp(benchmark::State& state) {
    // The value cache needs no GL: a program that was never built keeps values all the same.
    engine::CCGLProgram* program = new engine::CCGLProgram();
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i) * 0.5f;
    float previous[16];
    memcpy(previous, matrix, sizeof matrix);
    program->updateUniformLocation(3, matrix, sizeof matrix);
    constexpr int kBatch = 1000;
    runAgainstBaseline(
        state,
        [&]() {
            for (int i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(matrix);
                benchmark::DoNotOptimize(program->updateUniformLocation(3, matrix, sizeof matrix));
            }
        },
        [&]() {
            for (int i = 0; i < kBatch; ++i) {
                benchmark::DoNotOptimize(matrix);
                benchmark::DoNotOptimize(previous);
                benchmark::DoNotOptimize(memcmp(previous, matrix, sizeof matrix));
            }
        });
    program->release();
}
BENCHMARK(BM_UniformCacheHitAgainstMemcmp)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
