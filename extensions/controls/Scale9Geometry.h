#pragma once
// The arithmetic of the nine-slice sprite as plain functions: how an image rectangle is cut
// into a 3 x 3 grid, where each piece lies in the texture (also for rectangles stored
// rotated), the cap insets made from four edge widths, and where the pieces go for a given
// size.  No node and no GL here.
#include <array>

#include "engine/math/CCGeometry.h"

namespace engine {
namespace extension {
namespace scale9 {

// Piece order: the order in which the pieces are made and added to the batch node.
enum Piece {
    kCentre = 0,
    kTop,
    kBottom,
    kLeft,
    kRight,
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kPieceCount
};

// z order and tag of each piece inside the batch node, in piece order.
constexpr std::array<int, kPieceCount> kPieceZOrder = {0, 1, 1, 1, 1, 2, 2, 2, 2};
constexpr std::array<int, kPieceCount> kPieceTag = {0, 1, 4, 2, 3, 6, 5, 8, 7};

// A quarter turn rounded to single precision: the angle a rotated rectangle is turned by.
constexpr float kQuarterTurn = 1.5707964f;

// Column widths and row heights (rows from the top).
struct Cuts {
    float left, centreWidth, right;
    float top, centreHeight, bottom;
};

// The insets actually cut by: the given ones, or thirds of the size when they are the zero
// rectangle.  Insets read x = left column, y = top row, width/height = centre column/row.
engine::CCRect effectiveInsets(const engine::CCSize& size, const engine::CCRect& capInsets);
Cuts cutsFor(const engine::CCSize& size, const engine::CCRect& insets);

// The nine piece rectangles in texture coordinates, in piece order.  Not rotated: the grid
// shifted by the rectangle's origin.  Rotated: each piece's origin where the quarter turn
// puts it (rect x + rect height - py - ph, rect y + px, up to float rounding), its size kept
// unrotated.  `capInsets` are the insets as given (zero = thirds).
std::array<engine::CCRect, kPieceCount> pieceRects(const engine::CCRect& rect, bool rotated,
                                                    const engine::CCRect& capInsets);

// Cap insets from four edge widths of a rectangle of `size`: the zero rectangle when all
// four are 0 (so thirds apply), the rotated arrangement for a rotated rectangle.
engine::CCRect capInsetsFromEdges(float left, float top, float right, float bottom, const engine::CCSize& size,
                                  bool rotated);

// Where each piece goes (anchor (0, 0), in the sprite's space, y up) and its scales.
struct Placement {
    std::array<engine::CCPoint, kPieceCount> position;
    std::array<float, kPieceCount> scaleX;
    std::array<float, kPieceCount> scaleY;
};
// `pieceSize` are the pieces' own sizes in piece order.  A centre of zero width (height)
// gets scale 0 on that axis and the edges are placed as if it filled the sizable extent, so
// corners stay at the node's edges and nothing is NaN or infinite.  Scales are not clamped:
// a size below the corners gives a negative centre scale.
Placement placePieces(const engine::CCSize& contentSize, const std::array<engine::CCSize, kPieceCount>& pieceSize);

}  // namespace scale9
}  // namespace extension
}  // namespace engine
