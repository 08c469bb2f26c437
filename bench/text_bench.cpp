// text_bench: a 20-character Chinese label with a stroke rendered through CCImage, warm,
// against laying out the same text once with Pango and showing it into a Cairo surface of
// the same size.  The engine measures each line with a layout of its own and strokes the
// outline before filling: that is the difference the ratio shows.  And a 65,000-character text
// in a fixed box against what the box shows of it.
//
// Fonts are the pinned ones the tests use (the fonts.conf generated at configure time), so
// the numbers do not depend on the fonts a machine happens to have.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <string>

#include "bench/BenchRatio.h"
#include "engine/platform/CCImage.h"

namespace {

// Set before anything reads fontconfig's configuration (that happens at the first text).
const bool g_pinnedFonts = setenv("FONTCONFIG_FILE", ENGINE_BENCH_FONTS_CONF, 1) == 0;

// 20 characters, the full-width comma included.
constexpr char kLabel[] = "欢迎来到奇幻世界，勇敢的冒险者请即刻出发";
constexpr int kFontSize = 24;
constexpr float kStrokeSize = 2.0f;

// What the engine gives the layout: the fallback families, an absolute size, grey
// antialiasing without hinting, 72 dots per inch, unrounded glyph positions.
PangoContext* makeContext() {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72.0);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

void BM_ChineseLabelWithStroke(benchmark::State& state) {
    if (!g_pinnedFonts) {
        state.SkipWithError("FONTCONFIG_FILE could not be set");
        return;
    }
    auto renderLabel = [](engine::CCImage& image) {
        return image.initWithStringShadowStroke(kLabel, 0, 0, engine::CCImage::kAlignCenter, nullptr, kFontSize,
                                                1, 1, 1, false, 0, 0, 0, 0, true, 0, 0, 0, kStrokeSize);
    };
    int width = 0;
    int height = 0;
    {
        // Warms the engine's font map and the glyph caches, and gives the bitmap's size.
        engine::CCImage first;
        if (!renderLabel(first)) {
            state.SkipWithError("the engine did not render the label");
            return;
        }
        width = first.getWidth();
        height = first.getHeight();
    }

    PangoContext* context = makeContext();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans, WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(font, kFontSize * PANGO_SCALE);
    auto showLabel = [&]() {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_text(layout, kLabel, -1);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
        g_object_unref(layout);
    };
    showLabel();  // warms the baseline's own font map

    runAgainstBaseline(
        state,
        [&]() {
            engine::CCImage image;
            bool ok = renderLabel(image);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(image.getData());
        },
        showLabel);
    state.counters["bitmap_w"] = benchmark::Counter(width);
    state.counters["bitmap_h"] = benchmark::Counter(height);
    pango_font_description_free(font);
    g_object_unref(context);
}
BENCHMARK(BM_ChineseLabelWithStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A server text of 65,000 characters (words, as a long mail subject) in a fixed 400 x 60 box at
// size 20, against the same box given only the text's first 240 characters, about what the box
// shows.  Without the stop at a full box the whole text is laid out (tens of seconds); with it
// the ratio stays near 1, whatever the text's length.
void BM_LongTextInFixedBox(benchmark::State& state) {
    if (!g_pinnedFonts) {
        state.SkipWithError("FONTCONFIG_FILE could not be set");
        return;
    }
    std::string text;
    while (text.size() < 65000) text += "lorem ipsum dolor sit amet, ";
    text.resize(65000);
    const std::string shown = text.substr(0, 240);
    // Each run draws anew: the renderer keeps the last bitmaps of the texts it drew.
    int run = 0;
    auto renderInBox = [&run](std::string body) {
        body.back() = static_cast<char>('a' + run++ % 26);
        engine::CCImage image;
        const bool ok =
            image.initWithStringShadowStroke(body.c_str(), 400, 60, engine::CCImage::kAlignTopLeft, nullptr,
                                             20, 1, 1, 1, false, 0, 0, 0, 0, false, 0, 0, 0, 0);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.getData());
    };
    renderInBox(shown);  // warms the font map and the glyph caches
    runAgainstBaseline(
        state, [&]() { renderInBox(text); }, [&]() { renderInBox(shown); });
    state.counters["characters"] = benchmark::Counter(static_cast<double>(text.size()));
}
BENCHMARK(BM_LongTextInFixedBox)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
