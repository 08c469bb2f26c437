// System-font text: Pango lays the text out, Cairo draws it, fontconfig finds the fonts.
//
// Text is always plain (never markup: peers' chat and names come through here), repaired to
// valid UTF-8 before layout, and bounded in length and bitmap size.  Fonts come from the
// system configuration and the read-only bundle's fonts/ folder only.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/platform/linux/TextStroke.h"

namespace engine {
namespace platform {
namespace {

constexpr size_t kMaxTextBytes = 64 * 1024;
constexpr int kMaxBitmapSide = 8192;
constexpr int64_t kMaxBitmapPixels = int64_t(16) << 20;
// No glyph of a larger size fits in the biggest bitmap.
constexpr int kMaxFontSize = kMaxBitmapSide;
constexpr const char kFallbackFamilies[] = "DejaVu Sans, WenQuanYi Micro Hei";
// The platform's default shadow: black at one third opacity.
constexpr double kShadowAlpha = 1.0 / 3.0;

// The process's one font map and context, made on first use (main thread) and kept.
struct TextSystem {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::unordered_map<std::string, bool> knownFamilies;
};

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_TEXT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_TEXT_LEAK_CHECKED 1
#endif
#endif

#ifdef ENGINE_TEXT_LEAK_CHECKED
// Under the leak checker the font map and its context are released at exit.  fontconfig keeps a
// pattern's values behind an offset from the pattern instead of a pointer, so every pattern the
// font map still holds at exit reads as a leak, and matching each against the suppression
// starts the symbolizer, the costliest part of such a process's exit.  Builds without the
// checker keep them to the end: the process needs nothing of them then.
TextSystem* g_releasedAtExit = nullptr;

void releaseTextSystem() {
    TextSystem* system = g_releasedAtExit;
    if (system == nullptr) return;
    g_releasedAtExit = nullptr;
    g_object_unref(system->context);
    g_object_unref(system->fontMap);
    system->context = nullptr;
    system->fontMap = nullptr;
}
#endif

void registerBundleFonts() {
    CCFileUtilsLinux* files = dynamic_cast<CCFileUtilsLinux*>(CCFileUtils::sharedFileUtils());
    if (files == nullptr || files->getBundleRoot().empty()) return;
    const std::string folder = files->getBundleRoot() + "/fonts";
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

TextSystem& textSystem() {
    static TextSystem* system = [] {
        registerBundleFonts();
        TextSystem* s = new TextSystem;
        s->fontMap = pango_cairo_font_map_new();
        s->context = pango_font_map_create_context(s->fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(s->context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(s->context, 72.0);
        pango_context_set_round_glyph_positions(s->context, FALSE);
#ifdef ENGINE_TEXT_LEAK_CHECKED
        g_releasedAtExit = s;
        std::atexit(releaseTextSystem);
#endif
        return s;
    }();
    return *system;
}

// Whether fontconfig has a font of this family.
bool familyKnown(TextSystem& system, const std::string& family) {
    if (family.empty() || family.find(',') != std::string::npos) return false;
    auto cached = system.knownFamilies.find(family);
    if (cached != system.knownFamilies.end()) return cached->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool known = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (system.knownFamilies.size() < 256) system.knownFamilies.emplace(family, known);
    return known;
}

// The last path component of the font name without its extension.
std::string familyOf(const char* fontName) {
    std::string name = fontName != nullptr ? fontName : "";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// In 64 bits: Pango's extents of a very long line come near INT_MAX units, and rounding up
// in int would overflow.
int64_t ceilUnits(int pangoUnits) { return (int64_t{pangoUnits} + PANGO_SCALE - 1) / PANGO_SCALE; }

PangoLayout* makeLayout(PangoContext* context, const PangoFontDescription* font, const char* text, int length,
                        int width) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, width > 0 ? width * PANGO_SCALE : -1);
    pango_layout_set_text(layout, text, length);
    return layout;
}

// Whether a line laid out without a width limit is certainly wider than the largest bitmap,
// judged on its start: a long text (a 64 KiB server message) that would be refused after
// its whole unbounded layout is refused after laying out a few hundred characters.  The
// start, cut at a character, holds four times as many bytes as the limit holds font sizes:
// at a quarter of the size per byte it reaches the limit, Latin letters (about half) twice
// over, CJK characters (three bytes, about a third per byte) a third over.  Glyph advances
// only add up, so the whole line is at least as wide as its start, less what shaping changes
// at the cut: a start wider than the limit by two font sizes answers yes.  A shorter line,
// or a start within that, is laid out whole as before.
bool startWiderThanAnyBitmap(PangoContext* context, const PangoFontDescription* font, const char* text,
                             int length, float fontSize) {
    const double startBytes = std::ceil(4.0 * kMaxBitmapSide / static_cast<double>(fontSize));
    if (static_cast<double>(length) <= startBytes) return false;
    int cut = static_cast<int>(startBytes);
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a character's start
    PangoLayout* start = makeLayout(context, font, text, cut, 0);
    PangoRectangle logical;
    pango_layout_get_extents(start, nullptr, &logical);
    g_object_unref(start);
    return static_cast<double>(ceilUnits(logical.width)) > kMaxBitmapSide + 2.0 * static_cast<double>(fontSize);
}

// The start of the character at or before byte `at` of valid UTF-8.
int characterStart(const char* text, int at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Lays out growing starts of the line [text, text + length) at `width` until `enough` says
// the part laid out settles the question, or the whole line is laid out (`*whole`).  Each try
// doubles the bytes, cut back to a character's start, so the work stays a small multiple of the
// last layout's: a wrapped line costs Pango about the square of its length, and a box shows a
// few dozen characters of a 64 KiB server text.
template <class Enough>
PangoLayout* layoutUntil(PangoContext* context, const PangoFontDescription* font, PangoAlignment alignment,
                         const char* text, int length, int width, int64_t firstBytes, Enough&& enough,
                         bool* whole) {
    int64_t bytes = firstBytes > 256 ? firstBytes : 256;
    for (;;) {
        const int cut = bytes >= length ? length : characterStart(text, static_cast<int>(bytes));
        PangoLayout* layout = makeLayout(context, font, text, cut, width);
        pango_layout_set_alignment(layout, alignment);
        if (cut == length || (cut > 0 && enough(layout))) {
            *whole = cut == length;
            return layout;
        }
        g_object_unref(layout);
        bytes *= 2;
    }
}

// About how many bytes fill `rows` points of a line wrapped at `width`: no glyph is narrower
// than a quarter of the font size but the invisible ones, and no byte is shown narrower.
int64_t bytesForRows(double rows, int width, float fontSize) {
    const double lines = rows / fontSize + 4.0;
    const double perLine = 4.0 * width / fontSize + 4.0;
    const double bytes = lines * perLine;
    return bytes < double(kMaxTextBytes) ? static_cast<int64_t>(bytes) : int64_t(kMaxTextBytes);
}

// Where a wrapped layout may be cut without changing what shows above `top` (Pango units from
// the layout's top): the start of the line after the first line that begins at or below `top`.
// That line ends at a break the rest of the text decided (two more lines follow it in the
// layout), and the lines above it keep their breaks, hyphens and glyphs in the shorter text.
// -1 while the layout has not enough lines after `top` to tell.
int cutBelow(PangoLayout* layout, int64_t top) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int index = 0;
    int first = -1;
    int cut = -1;
    do {
        if (first < 0) {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            if (logical.y >= top) first = index;
        } else if (index == first + 1) {
            cut = pango_layout_iter_get_line_readonly(iter)->start_index;
        }
        ++index;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return first >= 0 && index >= first + 3 ? cut : -1;
}

// Separable box blur of an A8 surface, radius r: each pass averages 2r + 1 samples.
void boxBlur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int window = 2 * radius + 1;
    std::vector<unsigned char> line(static_cast<size_t>(width > height ? width : height));
    auto pass = [&](int count, int length, int step, int lineStep) {
        for (int i = 0; i < count; ++i) {
            unsigned char* base = data + static_cast<ptrdiff_t>(i) * lineStep;
            for (int j = 0; j < length; ++j) line[static_cast<size_t>(j)] = base[static_cast<ptrdiff_t>(j) * step];
            int sum = 0;
            for (int j = -radius; j <= radius; ++j) {
                if (j >= 0 && j < length) sum += line[static_cast<size_t>(j)];
            }
            for (int j = 0; j < length; ++j) {
                base[static_cast<ptrdiff_t>(j) * step] = static_cast<unsigned char>((sum + window / 2) / window);
                const int out = j - radius;
                const int in = j + radius + 1;
                if (out >= 0) sum -= line[static_cast<size_t>(out)];
                if (in < length) sum += line[static_cast<size_t>(in)];
            }
        }
    };
    pass(height, width, 1, stride);  // rows
    pass(width, height, stride, 1);  // columns
    cairo_surface_mark_dirty(surface);
}

// The last bitmaps made, by everything a request says.  A label that changes back and forth
// between a few texts (a hit-point count, a round counter, a name shown on many cells) costs a
// copy instead of a layout.  The fonts are fixed once the first text is drawn (the bundle's
// folder is registered then), so a request always makes the same pixels.  The slots are made
// with their room once and then reused in turn: after the first text the memo allocates
// nothing that it keeps (a leak check sees no growth), and it never holds more than its room.
class BitmapMemo {
public:
    static constexpr size_t kSlots = 32;
    static constexpr size_t kMaxEntryBytes = size_t(32) << 10;
    static constexpr size_t kKeyRoom = 160;

    BitmapMemo() {
        for (Slot& slot : m_slots) {
            slot.key.reserve(kKeyRoom);
            slot.pixels.reserve(kMaxEntryBytes);
        }
    }

    static void keyOf(const TextRequest& r, size_t textBytes, std::string* key) {
        key->clear();
        auto put = [key](const void* data, size_t bytes) { key->append(static_cast<const char*>(data), bytes); };
        put(&r.boxWidth, sizeof r.boxWidth);
        put(&r.boxHeight, sizeof r.boxHeight);
        put(&r.alignment, sizeof r.alignment);
        put(&r.fontSize, sizeof r.fontSize);
        put(r.fill, sizeof r.fill);
        put(&r.shadow, sizeof r.shadow);
        put(&r.shadowOffsetX, sizeof r.shadowOffsetX);
        put(&r.shadowOffsetY, sizeof r.shadowOffsetY);
        put(&r.shadowBlur, sizeof r.shadowBlur);
        put(&r.stroke, sizeof r.stroke);
        put(r.strokeColor, sizeof r.strokeColor);
        put(&r.strokeSize, sizeof r.strokeSize);
        const size_t fontBytes = r.fontName != nullptr ? strlen(r.fontName) : 0;
        put(&fontBytes, sizeof fontBytes);
        put(r.fontName != nullptr ? r.fontName : "", fontBytes);
        put(r.text, textBytes);
    }

    bool find(const TextRequest& request, size_t textBytes, DecodedImage* out) {
        std::lock_guard<std::mutex> lock(m_mutex);
        keyOf(request, textBytes, &m_probe);
        for (const Slot& slot : m_slots) {
            if (!slot.used || slot.key != m_probe) continue;
            unsigned char* pixels = allocatePixels(slot.pixels.size());
            if (pixels == nullptr) return false;
            memcpy(pixels, slot.pixels.data(), slot.pixels.size());
            out->width = slot.width;
            out->height = slot.height;
            out->pixels = pixels;
            out->sourceHasAlpha = true;
            out->premultiplied = true;
            return true;
        }
        return false;
    }

    void keep(const TextRequest& request, size_t textBytes, const DecodedImage& image) {
        const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
        if (bytes > kMaxEntryBytes) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % kSlots;
        keyOf(request, textBytes, &slot.key);
        slot.width = image.width;
        slot.height = image.height;
        slot.pixels.assign(image.pixels, image.pixels + bytes);
        slot.used = true;
    }

private:
    struct Slot {
        bool used = false;
        std::string key;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;
    };
    std::mutex m_mutex;
    Slot m_slots[kSlots];
    size_t m_next = 0;  // the slot the next bitmap takes (the oldest once all are used)
    std::string m_probe = std::string(kKeyRoom, '\0');
};

BitmapMemo& bitmapMemo() {
    static BitmapMemo* memo = new BitmapMemo;  // kept to the end, as the font map is
    return *memo;
}

bool renderUncached(const TextRequest& request, size_t textBytes, DecodedImage* out);

// One row of Cairo ARGB32 words (A << 24 | R << 16 | G << 8 | B) as R, G, B, A bytes.
void argbRowToRgba(const unsigned char* from, unsigned char* to, int count) {
    int i = 0;
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // On little-endian machines the R, G, B, A bytes read as the word A << 24 | B << 16 |
    // G << 8 | R: R and B swap places.  Four pixels at a time.
    typedef uint32_t Words __attribute__((vector_size(16)));
    for (; i + 4 <= count; i += 4) {
        Words w;
        memcpy(&w, from + i * 4, sizeof w);
        w = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
        memcpy(to + i * 4, &w, sizeof w);
    }
#endif
    for (; i < count; ++i) {
        uint32_t word;
        memcpy(&word, from + i * 4, 4);
        to[i * 4] = static_cast<unsigned char>(word >> 16);
        to[i * 4 + 1] = static_cast<unsigned char>(word >> 8);
        to[i * 4 + 2] = static_cast<unsigned char>(word);
        to[i * 4 + 3] = static_cast<unsigned char>(word >> 24);
    }
}

}  // namespace

bool renderText(const TextRequest& request, DecodedImage* out) {
    if (request.text == nullptr || !(request.fontSize > 0) || request.fontSize > kMaxFontSize) return false;
    if (request.boxWidth < 0 || request.boxHeight < 0) return false;
    const size_t textBytes = strnlen(request.text, kMaxTextBytes + 1);
    if (textBytes > kMaxTextBytes) return false;
    BitmapMemo& memo = bitmapMemo();
    if (memo.find(request, textBytes, out)) return true;
    if (!renderUncached(request, textBytes, out)) return false;
    memo.keep(request, textBytes, *out);
    return true;
}

namespace {

// A request laid out as it is drawn: the bitmap's size, where the layout's top left corner
// sits in it, the box the text is clipped to, and the effects' figures.
struct PreparedText {
    PangoLayout* layout = nullptr;  // owned: release()
    bool textRepaired = false;      // the layout holds a repaired copy of an invalid text
    int width = 0;
    int height = 0;
    double rectX = 0;
    double rectY = 0;
    int64_t drawWidth = 0;
    int64_t drawHeight = 0;
    double strokeSize = 0;
    double shadowX = 0;
    double shadowY = 0;
    int blur = 0;

    PreparedText() = default;
    PreparedText(const PreparedText&) = delete;
    PreparedText& operator=(const PreparedText&) = delete;
    ~PreparedText() { release(); }
    void release() {
        if (layout != nullptr) g_object_unref(layout);
        layout = nullptr;
    }
};

bool prepareText(const TextRequest& request, size_t textBytes, PreparedText* prepared) {
    // Margins and offsets, checked in double before any conversion to int.
    const double strokeSize = request.stroke && request.strokeSize > 0 ? request.strokeSize : 0.0;
    const double shadowX = request.shadow ? request.shadowOffsetX : 0.0;
    const double shadowY = request.shadow ? request.shadowOffsetY : 0.0;
    if (!(strokeSize <= kMaxBitmapSide) || !(std::fabs(shadowX) <= kMaxBitmapSide) ||
        !(std::fabs(shadowY) <= kMaxBitmapSide)) {
        return false;
    }
    const double blurValue = request.shadow && request.shadowBlur > 0 ? request.shadowBlur : 0.0;
    const int blur = blurValue < kMaxBitmapSide ? static_cast<int>(blurValue + 0.5) : kMaxBitmapSide;

    // A box larger than any bitmap makes a bitmap larger than any: refused before any layout.
    if (request.boxWidth > kMaxBitmapSide || request.boxHeight > kMaxBitmapSide) return false;

    TextSystem& system = textSystem();
    const std::string family = familyOf(request.fontName);
    const std::string families =
        familyKnown(system, family) ? family + ", " + kFallbackFamilies : std::string(kFallbackFamilies);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, families.c_str());
    pango_font_description_set_absolute_size(font, static_cast<double>(request.fontSize) * PANGO_SCALE);
    PangoFont* loaded = pango_context_load_font(system.context, font);
    if (loaded == nullptr) {
        pango_font_description_free(font);
        return false;
    }
    g_object_unref(loaded);

    gchar* text = g_utf8_make_valid(request.text, static_cast<gssize>(textBytes));
    const int textLength = static_cast<int>(strlen(text));
    prepared->textRepaired = static_cast<size_t>(textLength) != textBytes || memcmp(text, request.text, textBytes) != 0;

    const int vertical = (request.alignment >> 4) & 0x0F;
    const int horizontal = request.alignment & 0x0F;
    const PangoAlignment alignment = horizontal == 2   ? PANGO_ALIGN_RIGHT
                                     : horizontal == 3 ? PANGO_ALIGN_CENTER
                                                       : PANGO_ALIGN_LEFT;

    // Measure every "\n"-separated line on its own.  A text of one line keeps its layout:
    // when the box is as wide as the text rectangle (or unlimited) it is exactly the layout
    // that draws, and laying the text out is most of the work.  The alignment moves a line
    // but does not change its size.  A wrapped line is measured only until it is as high as
    // the box (its height counts no more) or higher than any bitmap (refused in any case).
    struct Paragraph {
        int start;
        int end;
        bool whole;           // laid out to its end, so `height` is its own
        int64_t heightUnits;  // of what was laid out
    };
    std::vector<Paragraph> paragraphs;
    PangoLayout* singleLine = nullptr;
    int64_t textWidth = 0;
    int64_t textHeight = 0;
    auto refuse = [&]() {
        if (singleLine != nullptr) g_object_unref(singleLine);
        g_free(text);
        pango_font_description_free(font);
        return false;
    };
    for (int start = 0; start <= textLength;) {
        const char* newline = static_cast<const char*>(memchr(text + start, '\n', static_cast<size_t>(textLength - start)));
        const int end = newline != nullptr ? static_cast<int>(newline - text) : textLength;
        PangoLayout* layout = nullptr;
        bool whole = true;
        if (request.boxWidth <= 0) {
            if (startWiderThanAnyBitmap(system.context, font, text + start, end - start, request.fontSize)) {
                // Refused below in any case; laying out the whole line unbounded would only cost.
                return refuse();
            }
            layout = makeLayout(system.context, font, text + start, end - start, 0);
            pango_layout_set_alignment(layout, alignment);
        } else {
            const int64_t cap = request.boxHeight > 0 ? request.boxHeight : int64_t{kMaxBitmapSide} + 1;
            layout = layoutUntil(
                system.context, font, alignment, text + start, end - start, request.boxWidth,
                bytesForRows(static_cast<double>(cap), request.boxWidth, request.fontSize),
                [cap](PangoLayout* part) {
                    PangoRectangle logical;
                    pango_layout_get_extents(part, nullptr, &logical);
                    return ceilUnits(logical.height) >= cap;
                },
                &whole);
            if (!whole && request.boxHeight <= 0) {
                g_object_unref(layout);
                return refuse();  // higher than any bitmap
            }
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        paragraphs.push_back({start, end, whole, logical.height});
        if (start == 0 && end == textLength && whole) {
            singleLine = layout;
        } else {
            g_object_unref(layout);
        }
        const int64_t lineWidth = ceilUnits(logical.width);
        int64_t lineHeight = ceilUnits(logical.height);
        if (request.boxHeight > 0 && lineHeight > request.boxHeight) lineHeight = request.boxHeight;
        if (lineWidth > textWidth) textWidth = lineWidth;
        textHeight += lineHeight;
        // A text higher than any bitmap is refused below in any case.
        if (textHeight > kMaxBitmapSide) return refuse();
        start = end + 1;
    }

    int64_t offsetY = 0;
    if (request.boxHeight > textHeight && vertical != 1) {
        const int64_t spare = request.boxHeight - textHeight;
        offsetY = vertical == 3 ? spare / 2 : spare;
    }
    const int64_t drawWidth = request.boxWidth > textWidth ? request.boxWidth : textWidth;
    const int64_t drawHeight = request.boxHeight > textHeight ? request.boxHeight : textHeight;
    int64_t marginX = static_cast<int64_t>(std::ceil(strokeSize));
    int64_t marginY = marginX;
    if (request.shadow) {
        const int64_t sx = std::llabs(static_cast<long long>(shadowX));
        const int64_t sy = std::llabs(static_cast<long long>(shadowY));
        if (sx > marginX) marginX = sx;
        if (sy > marginY) marginY = sy;
    }
    const int64_t bitmapWidth = drawWidth + marginX;
    const int64_t bitmapHeight = drawHeight + marginY;
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || bitmapWidth > kMaxBitmapSide || bitmapHeight > kMaxBitmapSide ||
        bitmapWidth * bitmapHeight > kMaxBitmapPixels) {
        return refuse();
    }

    // In a fixed box the lines below it never show: the text drawn ends a line after the first
    // line that starts below the rectangle, its stroke and a font size more for ink reaching
    // above a line's top.  Lines above keep their breaks and glyphs (see cutBelow), so the
    // bitmap is the one the whole text would give.
    int drawLength = textLength;
    if (request.boxWidth > 0 && request.boxHeight > 0) {
        const double below =
            static_cast<double>(drawHeight) + std::ceil(strokeSize) + std::ceil(request.fontSize);
        const int64_t limit = static_cast<int64_t>(below) * PANGO_SCALE;
        int64_t top = 0;  // of the next line in the drawn layout
        for (const Paragraph& line : paragraphs) {
            if (top >= limit) {
                drawLength = line.start;
                break;
            }
            if (line.whole && drawWidth == request.boxWidth) {
                top += line.heightUnits;
                continue;
            }
            int cut = -1;
            bool whole = true;
            const int64_t room = limit - top;
            PangoLayout* part = layoutUntil(
                system.context, font, alignment, text + line.start, line.end - line.start,
                static_cast<int>(drawWidth),
                bytesForRows(static_cast<double>(room) / PANGO_SCALE, static_cast<int>(drawWidth),
                             request.fontSize),
                [&cut, room](PangoLayout* laid) { return (cut = cutBelow(laid, room)) >= 0; }, &whole);
            PangoRectangle logical;
            pango_layout_get_extents(part, nullptr, &logical);
            g_object_unref(part);
            if (!whole) {
                drawLength = line.start + cut;
                break;
            }
            top += logical.height;
        }
    }

    PangoLayout* layout = singleLine;
    if (layout == nullptr || (request.boxWidth > 0 && drawWidth != request.boxWidth)) {
        if (layout != nullptr) g_object_unref(layout);
        layout = makeLayout(system.context, font, text, drawLength,
                            request.boxWidth > 0 ? static_cast<int>(drawWidth) : 0);
        pango_layout_set_alignment(layout, alignment);
    }
    g_free(text);
    pango_font_description_free(font);

    prepared->layout = layout;
    prepared->width = static_cast<int>(bitmapWidth);
    prepared->height = static_cast<int>(bitmapHeight);
    // The text rectangle, in rows from the top: the margins sit where the shadow falls.
    prepared->rectX = shadowX < 0 ? static_cast<double>(marginX) : 0.0;
    prepared->rectY = shadowY > 0 ? static_cast<double>(marginY + offsetY) : static_cast<double>(offsetY);
    prepared->drawWidth = drawWidth;
    prepared->drawHeight = drawHeight;
    prepared->strokeSize = strokeSize;
    prepared->shadowX = shadowX;
    prepared->shadowY = shadowY;
    prepared->blur = blur;
    return true;
}

bool renderUncached(const TextRequest& request, size_t textBytes, DecodedImage* out) {
    PreparedText prepared;
    if (!prepareText(request, textBytes, &prepared)) return false;
    PangoLayout* const layout = prepared.layout;
    const int width = prepared.width;
    const int height = prepared.height;
    const double rectX = prepared.rectX;
    const double rectY = prepared.rectY;
    const int64_t drawWidth = prepared.drawWidth;
    const int64_t drawHeight = prepared.drawHeight;
    const double strokeSize = prepared.strokeSize;
    const double shadowX = prepared.shadowX;
    const double shadowY = prepared.shadowY;
    const int blur = prepared.blur;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* shadowMask = nullptr;
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok && request.shadow) {
        shadowMask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        ok = cairo_surface_status(shadowMask) == CAIRO_STATUS_SUCCESS;
    }
    if (ok) {
        // Lines past the rectangle are cut; the stroke keeps its half width outside it.
        const double grow = std::ceil(strokeSize);
        auto clipToRect = [&](cairo_t* cr) {
            cairo_rectangle(cr, rectX - grow, rectY - grow, static_cast<double>(drawWidth) + 2 * grow,
                            static_cast<double>(drawHeight) + 2 * grow);
            cairo_clip(cr);
            cairo_move_to(cr, rectX, rectY);
        };
        cairo_t* cr = cairo_create(surface);
        bool stroked = true;
        if (strokeSize > 0) {
            cairo_save(cr);
            clipToRect(cr);
            cairo_set_source_rgb(cr, request.strokeColor[0], request.strokeColor[1], request.strokeColor[2]);
            stroked = strokeLayoutOutline(cr, layout, rectX, rectY, strokeSize);
            cairo_restore(cr);
        }
        if (shadowMask != nullptr) {
            cairo_t* mask = cairo_create(shadowMask);
            clipToRect(mask);
            cairo_set_source_rgba(mask, 0, 0, 0, 1);
            pango_cairo_show_layout(mask, layout);
            cairo_destroy(mask);
            boxBlur(shadowMask, blur);
            // x to the right, y upwards.
            cairo_set_source_rgba(cr, 0, 0, 0, kShadowAlpha);
            cairo_mask_surface(cr, shadowMask, shadowX, -shadowY);
        }
        cairo_save(cr);
        clipToRect(cr);
        cairo_set_source_rgb(cr, request.fill[0], request.fill[1], request.fill[2]);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        ok = stroked && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
    }
    prepared.release();
    if (shadowMask != nullptr) cairo_surface_destroy(shadowMask);

    unsigned char* pixels = ok ? allocatePixels(static_cast<uint64_t>(width) * height * 4) : nullptr;
    if (pixels != nullptr) {
        // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
        cairo_surface_flush(surface);
        const unsigned char* source = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            argbRowToRgba(source + static_cast<ptrdiff_t>(y) * stride, pixels + static_cast<size_t>(y) * width * 4,
                          width);
        }
    }
    cairo_surface_destroy(surface);
    if (pixels == nullptr) return false;
    out->width = width;
    out->height = height;
    out->pixels = pixels;
    out->sourceHasAlpha = true;
    out->premultiplied = true;
    return true;
}

}  // namespace

bool layoutText(const TextRequest& request, TextLayout* out) {
    if (request.text == nullptr || !(request.fontSize > 0) || request.fontSize > kMaxFontSize) return false;
    if (request.boxWidth < 0 || request.boxHeight < 0) return false;
    const size_t textBytes = strnlen(request.text, kMaxTextBytes + 1);
    if (textBytes > kMaxTextBytes) return false;
    PreparedText prepared;
    if (!prepareText(request, textBytes, &prepared) || prepared.textRepaired) return false;
    PangoLayout* layout = prepared.layout;
    out->width = prepared.width;
    out->height = prepared.height;
    out->lines.clear();
    out->characters.clear();

    // Rows and columns of the bitmap: the layout's top left corner sits at (rectX, rectY).
    const int64_t rectTop = static_cast<int64_t>(std::lround(prepared.rectY));
    auto row = [&](int64_t rows) { return static_cast<int>(std::clamp<int64_t>(rectTop + rows, 0, prepared.height)); };
    auto column = [&](int64_t units) {
        const double c = prepared.rectX + static_cast<double>(units) / PANGO_SCALE;
        return static_cast<int>(std::clamp<double>(std::round(c), 0, prepared.width));
    };
    struct LineSpan {
        PangoLayoutLine* line;
        int start;   // bytes of the text
        int length;
        int left;    // the line's logical left edge, in layout units
    };
    std::vector<LineSpan> spans;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        // Whole rows: a line's last row is the one its extent ends in, as the renderer rounds
        // a text's height.
        TextLayout::Line rows;
        rows.top = row(top / PANGO_SCALE);
        rows.bottom = row(ceilUnits(bottom));
        out->lines.push_back(rows);
        spans.push_back({line, line->start_index, line->length, logical.x});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // Where each cluster's ink ends, by the cluster's first byte: a glyph may reach past its
    // box (the bar of a "T"), and a character is shown whole only up to its ink.
    std::vector<std::pair<int, int64_t>> inkEnds;
    iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle ink, logical;
        pango_layout_iter_get_cluster_extents(iter, &ink, &logical);
        inkEnds.emplace_back(pango_layout_iter_get_index(iter),
                             ink.width > 0 ? int64_t{ink.x} + ink.width : std::numeric_limits<int64_t>::min());
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    std::sort(inkEnds.begin(), inkEnds.end());

    // Each character by its bytes; one between two lines (a line break) belongs to the next.
    const char* text = pango_layout_get_text(layout);
    size_t line = 0;
    size_t cluster = 0;  // the last cluster starting at or before the character
    for (size_t at = 0; at < textBytes;) {
        const size_t end = static_cast<size_t>(g_utf8_next_char(text + at) - text);
        while (line + 1 < spans.size() && static_cast<int>(at) >= spans[line].start + spans[line].length) ++line;
        const LineSpan& span = spans[line];
        TextLayout::Character character;
        character.end = end;
        character.line = static_cast<int>(line);
        if (static_cast<int>(at) < span.start) {
            character.right = column(span.left);
        } else {
            int leading = 0, trailing = 0;
            pango_layout_line_index_to_x(span.line, static_cast<int>(at), FALSE, &leading);
            pango_layout_line_index_to_x(span.line, static_cast<int>(at), TRUE, &trailing);
            int64_t right = static_cast<int64_t>(span.left) + std::max(leading, trailing);
            while (cluster + 1 < inkEnds.size() && inkEnds[cluster + 1].first <= static_cast<int>(at)) ++cluster;
            if (cluster < inkEnds.size() && inkEnds[cluster].first <= static_cast<int>(at)) {
                right = std::max(right, inkEnds[cluster].second);
            }
            character.right = column(right);
        }
        out->characters.push_back(character);
        at = end;
    }
    return true;
}

}  // namespace platform
}  // namespace engine
