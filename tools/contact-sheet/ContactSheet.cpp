/*
 * Loads every picture with its shrunk size, works out where each row starts from the tallest
 * picture in it, then paints pictures and labels onto one Cairo surface and writes that as a PNG.
 * A picture that cannot be read goes on as an entry without a surface, so it keeps its place in
 * the grid. The surfaces that load returns belong to writeSheet, which has to free them on each
 * way out after loading.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace contactsheet {
namespace {

// The surface keeps the picture at its own size; only width and height are scaled, so drawing
// still has to apply scale. Nothing is freed by the struct itself.
struct Picture {
    cairo_surface_t* surface = nullptr;  // null when unreadable
    int width = 0;                       // scaled size
    int height = 0;
    double scale = 1;
};

// The smallest of three factors wins. With thumbWidth 240, a 1280 x 720 picture gets min(1,
// 0.1875, 0.667) and becomes 240 x 135.
Picture load(const std::string& path, int thumbWidth) {
    Picture p;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure Cairo answers an error surface, not null, so the status is what tells. The
    // placeholder has the proportions 2 to 3, such as 240 x 360.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        p.width = thumbWidth;
        p.height = thumbWidth * 3 / 2;
        return p;
    }
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    p.scale = std::min({1.0, static_cast<double>(thumbWidth) / w, 2.0 * thumbWidth / h});
    // A very flat picture would round to no height at all: 5000 x 2 at scale 0.048 gives 0.096,
    // raised to 1.
    p.width = std::max(1, static_cast<int>(std::lround(w * p.scale)));
    p.height = std::max(1, static_cast<int>(std::lround(h * p.scale)));
    p.surface = surface;
    return p;
}

int labelHeight() {
    return kLabelSize + kLabelSize / 2;
}

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, int width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans, WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(font, kLabelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, width * PANGO_SCALE);
    // Cutting in the middle keeps both ends of a long name; it takes effect only because a layout
    // width is set.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

}  // namespace

bool writeSheet(const std::vector<Entry>& entries, int columns, int thumbWidth, const std::string& out,
                Result* result, std::string* error) {
    if (entries.empty()) {
        *error = "no pictures";
        return false;
    }
    if (entries.size() > static_cast<size_t>(kMaxPictures)) {
        *error = "more than " + std::to_string(kMaxPictures) + " pictures";
        return false;
    }
    if (columns < 1 || columns > 64 || thumbWidth < 16 || thumbWidth > 1024) {
        *error = "columns must be 1 to 64 and the width 16 to 1024";
        return false;
    }
    std::vector<Picture> pictures;
    for (const Entry& entry : entries) {
        pictures.push_back(load(entry.path, thumbWidth));
        if (pictures.back().surface == nullptr) result->unreadable.push_back(entry.path);
    }
    const int cellWidth = thumbWidth + 2 * kMargin;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    // Row r spans rowTop[r] to rowTop[r + 1], so the extra last entry is the height of the sheet.
    std::vector<int> rowTop(static_cast<size_t>(rows) + 1, 0);
    for (int r = 0; r < rows; ++r) {
        int tallest = 0;
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r * columns + c);
            if (i < pictures.size()) tallest = std::max(tallest, pictures[i].height);
        }
        // With a tallest picture of 135 the row takes 8 + 135 + 21 + 8 = 172 pixels.
        rowTop[static_cast<size_t>(r) + 1] = rowTop[static_cast<size_t>(r)] + kMargin + tallest + labelHeight() + kMargin;
    }
    // Three pictures at six columns make a sheet three cells wide, not six.
    const int used = std::min(columns, static_cast<int>(pictures.size()));
    const int width = used * cellWidth;
    const int height = rowTop.back();
    auto release = [&pictures] {
        for (Picture& p : pictures) {
            if (p.surface != nullptr) cairo_surface_destroy(p.surface);
        }
    };
    if (width > kMaxSide || height > kMaxSide) {
        release();
        *error = "the sheet would be " + std::to_string(width) + " x " + std::to_string(height) + ", past " +
                 std::to_string(kMaxSide);
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 46 / 255.0);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const double left = column * cellWidth + kMargin + (thumbWidth - p.width) / 2.0;
        const double top = rowTop[static_cast<size_t>(row)] + kMargin;
        // Clip, offset and scale hold for this picture only; the label after the restore is placed
        // in sheet pixels again.
        cairo_save(cr);
        cairo_rectangle(cr, std::floor(left), top, p.width, p.height);
        cairo_clip(cr);
        if (p.surface != nullptr) {
            // The offset comes before the scale, otherwise it would be shrunk too.
            cairo_translate(cr, std::floor(left), top);
            cairo_scale(cr, p.scale, p.scale);
            cairo_set_source_surface(cr, p.surface, 0, 0);
            // The filter belongs to the current source pattern, so it is set after the source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
        } else {
            cairo_set_source_rgb(cr, 120 / 255.0, 30 / 255.0, 30 / 255.0);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        // Undoes the sum that built rowTop, so all labels of a row stand at one height, whatever
        // their own picture's height.
        int tallest = rowTop[static_cast<size_t>(row) + 1] - rowTop[static_cast<size_t>(row)] - 2 * kMargin - labelHeight();
        drawLabel(cr, entries[i].label, column * cellWidth + kMargin, top + tallest + 2, thumbWidth);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    release();
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = "cannot write " + out + ": " + cairo_status_to_string(status);
        return false;
    }
    result->width = width;
    result->height = height;
    return true;
}

}  // namespace contactsheet
