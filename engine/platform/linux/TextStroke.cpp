#include "engine/platform/linux/TextStroke.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace platform {
namespace {

// Bounds of the mask cache; past either it starts again empty.
constexpr size_t kMaxCachedMasks = 4096;
size_t g_maxCachedMasks = kMaxCachedMasks;
constexpr size_t kMaxCachedBytes = size_t(16) << 20;
// A glyph outline larger than this (a huge font size) is stroked directly, never cached.
constexpr int64_t kMaxMaskPixels = int64_t(1) << 20;

struct MaskKey {
    PangoFont* font;
    PangoGlyph glyph;
    uint32_t lineWidthBits;
    bool operator==(const MaskKey& other) const {
        return font == other.font && glyph == other.glyph && lineWidthBits == other.lineWidthBits;
    }
};

struct MaskKeyHash {
    size_t operator()(const MaskKey& key) const {
        size_t h = std::hash<const void*>()(key.font);
        h ^= std::hash<uint64_t>()((uint64_t(key.glyph) << 32) | key.lineWidthBits) + 0x9e3779b97f4a7c15ull + (h << 6) +
             (h >> 2);
        return h;
    }
};

// The stroked outline of one glyph whose origin is at (0, 0): an A8 surface whose top left
// pixel is at (left, top), or no surface when the glyph has no outline (a space).
struct Mask {
    cairo_surface_t* surface = nullptr;
    int left = 0;
    int top = 0;
};

struct MaskCache {
    std::unordered_map<MaskKey, Mask, MaskKeyHash> masks;
    size_t bytes = 0;
    // A context on a 1 x 1 surface for measuring outlines.
    cairo_t* measure = nullptr;

    void clear() {
        for (auto& entry : masks) {
            if (entry.second.surface != nullptr) cairo_surface_destroy(entry.second.surface);
            // Each key holds a reference, so a font's address is never reused while cached.
            g_object_unref(entry.first.font);
        }
        masks.clear();
        bytes = 0;
    }
};

MaskCache& maskCache() {
    static MaskCache* cache = [] {
        MaskCache* c = new MaskCache;
        cairo_surface_t* pixel = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        c->measure = cairo_create(pixel);
        cairo_surface_destroy(pixel);
        return c;
    }();
    return *cache;
}

// Adds the outline of one glyph at the current point (plus the glyph's own offsets).
void appendGlyphPath(cairo_t* cr, PangoFont* font, const PangoGlyphInfo& glyph) {
    PangoGlyphString* single = pango_glyph_string_new();
    pango_glyph_string_set_size(single, 1);
    single->glyphs[0] = glyph;
    single->log_clusters[0] = 0;
    pango_cairo_glyph_string_path(cr, font, single);
    pango_glyph_string_free(single);
}

void setStrokeStyle(cairo_t* cr, double lineWidth) {
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Strokes the glyph's outline straight onto `cr` at (x, y): for glyphs that are not cached.
void strokeDirect(cairo_t* cr, PangoFont* font, const PangoGlyphInfo& glyph, double x, double y, double lineWidth) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    appendGlyphPath(cr, font, glyph);
    setStrokeStyle(cr, lineWidth);
    cairo_stroke(cr);
}

// The cached mask of the glyph, made on first use; null when it cannot be cached.
const Mask* maskFor(PangoFont* font, PangoGlyph glyph, double lineWidth) {
    MaskCache& cache = maskCache();
    const float width = static_cast<float>(lineWidth);
    uint32_t widthBits = 0;
    memcpy(&widthBits, &width, sizeof widthBits);
    const MaskKey key{font, glyph, widthBits};
    auto found = cache.masks.find(key);
    if (found != cache.masks.end()) return &found->second;

    PangoGlyphInfo info;
    memset(&info, 0, sizeof info);
    info.glyph = glyph;
    info.attr.is_cluster_start = 1;
    cairo_t* measure = cache.measure;
    cairo_new_path(measure);
    cairo_move_to(measure, 0, 0);
    appendGlyphPath(measure, font, info);
    setStrokeStyle(measure, lineWidth);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_stroke_extents(measure, &x1, &y1, &x2, &y2);
    cairo_new_path(measure);

    Mask mask;
    if (x2 > x1 && y2 > y1) {
        // One spare pixel on each side for the antialiased edge.
        const double left = std::floor(x1) - 1;
        const double top = std::floor(y1) - 1;
        const double w = std::ceil(x2) + 1 - left;
        const double h = std::ceil(y2) + 1 - top;
        if (!(w * h <= static_cast<double>(kMaxMaskPixels))) return nullptr;
        mask.left = static_cast<int>(left);
        mask.top = static_cast<int>(top);
        mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
        if (cairo_surface_status(mask.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(mask.surface);
            return nullptr;
        }
        cairo_t* draw = cairo_create(mask.surface);
        cairo_move_to(draw, -left, -top);
        appendGlyphPath(draw, font, info);
        setStrokeStyle(draw, lineWidth);
        cairo_stroke(draw);
        const bool ok = cairo_status(draw) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(draw);
        if (!ok) {
            cairo_surface_destroy(mask.surface);
            return nullptr;
        }
        cairo_surface_flush(mask.surface);
    }

    const size_t bytes = mask.surface != nullptr ? static_cast<size_t>(cairo_image_surface_get_stride(mask.surface)) *
                                                       static_cast<size_t>(cairo_image_surface_get_height(mask.surface))
                                                 : 0;
    if (cache.masks.size() >= g_maxCachedMasks || cache.bytes + bytes > kMaxCachedBytes) cache.clear();
    g_object_ref(font);
    cache.bytes += bytes;
    return &cache.masks.emplace(key, mask).first->second;
}

// Where the glyph outlines of one render gather before they reach the picture: an A8 layer
// of the picture's size, so that the picture is masked once rather than once per glyph.
struct OutlineLayer {
    cairo_surface_t* surface;
    unsigned char* data;
    int width;
    int height;
    int stride;
    cairo_t* direct;  // for outlines stroked straight onto the layer; made on first need
};

// layer = mask OVER layer, the mask's top left pixel at (x, y).
void addMask(OutlineLayer& layer, const Mask& mask, int64_t x, int64_t y) {
    const unsigned char* source = cairo_image_surface_get_data(mask.surface);
    const int sourceStride = cairo_image_surface_get_stride(mask.surface);
    const int64_t w = cairo_image_surface_get_width(mask.surface);
    const int64_t h = cairo_image_surface_get_height(mask.surface);
    const int64_t x0 = x < 0 ? 0 : x;
    const int64_t y0 = y < 0 ? 0 : y;
    const int64_t x1 = x + w < layer.width ? x + w : layer.width;
    const int64_t y1 = y + h < layer.height ? y + h : layer.height;
    for (int64_t row = y0; row < y1; ++row) {
        const unsigned char* from = source + (row - y) * sourceStride + (x0 - x);
        unsigned char* to = layer.data + row * layer.stride + x0;
        for (int64_t i = 0; i < x1 - x0; ++i) {
            const unsigned s = from[i];
            const unsigned d = to[i];
            // Glyphs seldom overlap: most pixels are uncovered on one side.
            if (s == 0) continue;
            to[i] = d == 0 ? static_cast<unsigned char>(s) : static_cast<unsigned char>(s + ((255 - s) * d + 127) / 255);
        }
    }
}

// One line of the layout, its logical left edge at x and its baseline at y (pixels).  Runs
// and glyphs are placed as Pango's renderer places them.
void strokeLine(OutlineLayer& layer, PangoLayoutLine* line, double x, double y, double lineWidth) {
    int runStart = 0;  // Pango units from the line's left edge
    for (GSList* link = line->runs; link != nullptr; link = link->next) {
        PangoGlyphItem* run = static_cast<PangoGlyphItem*>(link->data);
        PangoFont* font = run->item->analysis.font;
        PangoGlyphString* glyphs = run->glyphs;
        runStart += run->start_x_offset;
        const double runY = y - static_cast<double>(run->y_offset) / PANGO_SCALE;
        int pen = runStart;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            const double gx = x + static_cast<double>(pen + glyph.geometry.x_offset) / PANGO_SCALE;
            const double gy = runY + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE;
            pen += glyph.geometry.width;
            if (font == nullptr || glyph.glyph == PANGO_GLYPH_EMPTY) continue;
            // Missing glyphs are drawn as boxes by Pango itself: stroke those directly.
            const Mask* mask = (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 ? nullptr
                                                                             : maskFor(font, glyph.glyph, lineWidth);
            if (mask == nullptr) {
                if (layer.direct == nullptr) layer.direct = cairo_create(layer.surface);
                PangoGlyphInfo placed = glyph;
                placed.geometry.x_offset = 0;
                placed.geometry.y_offset = 0;
                cairo_surface_mark_dirty(layer.surface);
                strokeDirect(layer.direct, font, placed, gx, gy, lineWidth);
                cairo_surface_flush(layer.surface);
            } else if (mask->surface != nullptr) {
                addMask(layer, *mask, static_cast<int64_t>(std::floor(gx + 0.5)) + mask->left,
                        static_cast<int64_t>(std::floor(gy + 0.5)) + mask->top);
            }
        }
        runStart = pen + run->end_x_offset;
    }
}

}  // namespace

bool strokeLayoutOutline(cairo_t* cr, PangoLayout* layout, double x, double y, double lineWidth) {
    cairo_surface_t* target = cairo_get_target(cr);
    OutlineLayer layer;
    layer.width = cairo_image_surface_get_width(target);
    layer.height = cairo_image_surface_get_height(target);
    layer.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, layer.width, layer.height);
    if (cairo_surface_status(layer.surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(layer.surface);
        return false;
    }
    cairo_surface_flush(layer.surface);
    layer.data = cairo_image_surface_get_data(layer.surface);
    layer.stride = cairo_image_surface_get_stride(layer.surface);
    layer.direct = nullptr;

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double lineTop = y + static_cast<double>(logical.y) / PANGO_SCALE;
        const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
        // Lines run downwards: past the bottom (with room for ink above a line's own top),
        // nothing more can show.
        if (lineTop > layer.height + lineWidth + lineHeight) break;
        const double baseline = y + static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        strokeLine(layer, pango_layout_iter_get_line_readonly(iter), x + static_cast<double>(logical.x) / PANGO_SCALE,
                   baseline, lineWidth);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    if (layer.direct != nullptr) cairo_destroy(layer.direct);
    cairo_surface_mark_dirty(layer.surface);
    cairo_mask_surface(cr, layer.surface, 0, 0);
    cairo_surface_destroy(layer.surface);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

void clearTextStrokeCache() { maskCache().clear(); }

size_t setTextStrokeCacheCapacity(size_t masks) {
    const size_t previous = g_maxCachedMasks;
    g_maxCachedMasks = masks == 0 ? kMaxCachedMasks : masks;
    maskCache().clear();
    return previous;
}

}  // namespace platform
}  // namespace engine
