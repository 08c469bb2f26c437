#pragma once
// Immediate drawing of points, outlines and filled shapes with the "ShaderPosition_uColor"
// program, from client memory (one draw call each).  The program and its uniform locations
// are looked up once, at the first primitive, and kept until ccDrawFree (the director's
// purge); the first lookup registers that purge.  Main (GL) thread only.
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"

namespace engine {

// Loads the program and the locations of "u_color" and "u_pointSize" unless loaded.
void ccDrawEnsureProgram();
// Releases the program; the next primitive loads it again.
void ccDrawFree();
// Whether the program is loaded (for tests of the purge).
bool ccDrawIsInitialised();

// The colour of points and outlines, components 0..255 (stored as component / 255).
void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void ccDrawColor4F(float r, float g, float b, float a);
// Point size in points; stored in pixels (× the director's content scale factor).
void ccPointSize(float pointSize);
float ccPointSizeInPixels();

void ccDrawPoint(const CCPoint& point);
// A line loop when closed, else a line strip.  Fewer than 2 points draw nothing.
void ccDrawPoly(const CCPoint* points, unsigned int count, bool closed);
// A triangle fan in `color`.  Fewer than 3 points draw nothing.
void ccDrawFilledPoly(const CCPoint* points, unsigned int count, ccColor4F color);
// The rectangle origin, (destination.x, origin.y), destination, (origin.x, destination.y).
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);

}  // namespace engine
