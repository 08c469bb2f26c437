#pragma once
// The outline pass of system-font text.
//
// Stroking a whole layout's outline path with Cairo costs milliseconds for a short Chinese
// label (every curve of every glyph goes through the stroker on every render), while the
// fill pass draws glyphs from Cairo's glyph cache.  Outlines are therefore stroked one glyph
// at a time, once per font, glyph and line width, into an alpha mask that later renders
// reuse, and the masks of one render gather in an alpha layer that masks the picture once.
// Each glyph's outline is the same path, stroked the same way (the given line width,
// round joins), as stroking the layout's path; the masks are placed at whole pixels, where
// Cairo's image surfaces put the fill's glyphs, so the outline sits exactly around them.
#include <cairo.h>
#include <cstddef>
#include <pango/pangocairo.h>

namespace engine {
namespace platform {

// Strokes the outline of every glyph of `layout`, whose top left corner is at (x, y), in the
// current source of `cr`, which draws on an image surface (its clip applies).  False when
// memory runs out.  Main thread only (the mask cache is the process's).
bool strokeLayoutOutline(cairo_t* cr, PangoLayout* layout, double x, double y, double lineWidth);

// Empties the mask cache (tests compare a cold render with a warm one).
void clearTextStrokeCache();
// Sets how many masks the cache keeps (0: the default of 4096), empties it and answers the
// previous capacity.  For tests, which overflow a small cache.
size_t setTextStrokeCacheCapacity(size_t masks);

}  // namespace platform
}  // namespace engine
