// ui2d_bench: a system-font label's setString against the renderer and one upload alone, and
// the bitmap-font label's layout with wrapping and centring at 200 and 2000 characters.
//
// BM_LabelTTFSetString: 20 Chinese characters with a stroke, a new string every iteration;
// its ratio counter compares it with BM_TextRenderBaseline's work (CCImage's rendering plus
// one glTexImage2D of the bitmap) done in the same iteration.  Target: ratio ≤ 1.3.
// BM_BitmapFontLayout/N: a new N-character string with wrap on and centre alignment.
// Target: time(2000) / time(200) ≤ 15 (linear growth gives 10).
//
// Fonts are the pinned ones the tests use.  It makes its own surfaceless context.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCShaderCache.h"

namespace {

const bool g_pinnedFonts = setenv("FONTCONFIG_FILE", ENGINE_BENCH_FONTS_CONF, 1) == 0;

// The process's context, made with the pool the labels autorelease into, and the director.
bool haveContext(benchmark::State& state) {
    if (!benchgl::haveContext(state, [] { engine::CCPoolManager::sharedPoolManager()->push(); })) return false;
    engine::CCDirector::sharedDirector();
    return true;
}

// Two 20-character texts, so that every iteration sets a new string.
const char* const kTexts[2] = {"欢迎来到奇幻世界，勇敢的冒险者请即刻出发", "欢迎来到奇幻世界，勇敢的冒险者请立刻出发"};
constexpr int kFontSize = 24;
constexpr float kStroke = 2.0f;

void BM_LabelTTFSetString(benchmark::State& state) {
    if (!g_pinnedFonts || !haveContext(state)) return;
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(kTexts[1], "", kFontSize);
    label->retain();
    label->enableStroke(engine::ccColor3B{0, 0, 0}, kStroke);
    unsigned next = 0;
    GLuint name = 0;
    engine::gl::api().glGenTextures(1, &name);
    runAgainstBaseline(
        state, [&]() { label->setString(kTexts[next++ & 1]); },
        [&]() {
            engine::CCImage image;
            image.initWithStringShadowStroke(kTexts[next & 1], 0, 0, engine::CCImage::kAlignTop, "", kFontSize, 1,
                                             1, 1, false, 0, 0, 0, 0, true, 0, 0, 0, kStroke);
            const engine::gl::Api& gl = engine::gl::api();
            gl.glBindTexture(GL_TEXTURE_2D, name);
            gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA,
                            GL_UNSIGNED_BYTE, image.getData());
        });
    engine::gl::api().glDeleteTextures(1, &name);
    label->release();
}
BENCHMARK(BM_LabelTTFSetString)->UseManualTime()->Unit(benchmark::kMicrosecond);

const std::string& fontFile() {
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/ui2d_bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr) return path;
        path = std::string(dir) + "/bench.fnt";
        FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) return path;
        std::fputs(
            "common lineHeight=10\n"
            "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8\n"
            "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8\n"
            "char id=32 x=16 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4\n"
            "kerning first=65 second=66 amount=-1\n",
            f);
        std::fclose(f);
    }
    return path;
}

void BM_BitmapFontLayout(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int n = static_cast<int>(state.range(0));
    std::string texts[2];
    for (int i = 0; i < n; ++i) {
        texts[0] += "AB A"[i % 4];
        texts[1] += "BA B"[i % 4];
    }
    auto* label = new engine::CCLabelBMFont();
    if (!label->initWithString("", fontFile().c_str(), 200, 1, engine::CCPoint())) {
        state.SkipWithError("the font did not load");
        label->release();
        return;
    }
    unsigned next = 0;
    for (auto _ : state) label->setString(texts[next++ & 1].c_str());
    label->release();
}
BENCHMARK(BM_BitmapFontLayout)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
