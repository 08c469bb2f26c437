/*
 * Computes the nine-slice cuts and layout from plain sizes and rectangles, keeping no state
 * between calls. On the texture side, pieceRects resolves the insets with effectiveInsets, turns
 * them into columns and rows with cutsFor, and moves the grid to its place in the texture. On the
 * drawing side, placePieces takes the resulting piece sizes and a content size and gives positions
 * and scales. Texture rows count from the top, placement from the bottom.
 */
#include "extensions/controls/Scale9Geometry.h"

#include "engine/math/CCAffineTransform.h"

namespace engine {
namespace extension {
namespace scale9 {

engine::CCRect effectiveInsets(const engine::CCSize& size, const engine::CCRect& capInsets) {
    // Only the zero rectangle selects thirds. Insets such as (0, 0, 30, 30) are used as given,
    // with a left column and top row of zero.
    if (capInsets.equals(engine::CCRectZero)) {
        return engine::CCRect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    }
    return capInsets;
}

Cuts cutsFor(const engine::CCSize& size, const engine::CCRect& insets) {
    Cuts cuts;
    cuts.left = insets.origin.x;
    cuts.centreWidth = insets.size.width;
    // The right column and bottom row are what remains: 90 wide with insets x 10 and width 60
    // leaves 20. Nothing is clamped, so x 50 and width 50 would leave -10.
    cuts.right = size.width - (cuts.left + cuts.centreWidth);
    cuts.top = insets.origin.y;
    cuts.centreHeight = insets.size.height;
    cuts.bottom = size.height - (cuts.top + cuts.centreHeight);
    return cuts;
}

std::array<engine::CCRect, kPieceCount> pieceRects(const engine::CCRect& rect, bool rotated,
                                                    const engine::CCRect& capInsets) {
    const Cuts c = cutsFor(rect.size, effectiveInsets(rect.size, capInsets));
    const float x0 = 0, x1 = c.left, x2 = c.left + c.centreWidth;
    const float y0 = 0, y1 = c.top, y2 = c.top + c.centreHeight;
    std::array<engine::CCRect, kPieceCount> pieces;
    pieces[kCentre] = engine::CCRect(x1, y1, c.centreWidth, c.centreHeight);
    pieces[kTop] = engine::CCRect(x1, y0, c.centreWidth, c.top);
    pieces[kBottom] = engine::CCRect(x1, y2, c.centreWidth, c.bottom);
    pieces[kLeft] = engine::CCRect(x0, y1, c.left, c.centreHeight);
    pieces[kRight] = engine::CCRect(x2, y1, c.right, c.centreHeight);
    pieces[kTopLeft] = engine::CCRect(x0, y0, c.left, c.top);
    pieces[kTopRight] = engine::CCRect(x2, y0, c.right, c.top);
    pieces[kBottomLeft] = engine::CCRect(x0, y2, c.left, c.bottom);
    pieces[kBottomRight] = engine::CCRect(x2, y2, c.right, c.bottom);

    engine::CCAffineTransform t = engine::CCAffineTransformMakeIdentity();
    if (!rotated) {
        t = engine::CCAffineTransformTranslate(t, rect.origin.x, rect.origin.y);
        for (engine::CCRect& piece : pieces) piece = engine::CCRectApplyAffineTransform(piece, t);
        return pieces;
    }
    // The rotation acts first and the shift second. A quarter turn sends y to negative x, and
    // adding the rectangle's height brings the grid back to start at rect x.
    t = engine::CCAffineTransformTranslate(t, rect.origin.x + rect.size.height, rect.origin.y);
    t = engine::CCAffineTransformRotate(t, kQuarterTurn);
    for (engine::CCRect& piece : pieces) {
        const engine::CCRect turned = engine::CCRectApplyAffineTransform(piece, t);
        // Only the origin is taken; the turned size would have width and height swapped. For a
        // rectangle at (100, 50) of 30 x 20 with insets (10, 5, 10, 10), the 10 x 5 top-left piece
        // lands at (115, 50) and is still 10 x 5.
        piece.origin = turned.origin;
    }
    return pieces;
}

engine::CCRect capInsetsFromEdges(float left, float top, float right, float bottom, const engine::CCSize& size,
                                  bool rotated) {
    // Without this case four zero edges would give a centre covering the whole rectangle instead
    // of thirds.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) return engine::CCRectZero;
    if (rotated) return engine::CCRect(bottom, left, size.width - right - left, size.height - top - bottom);
    // Edges 10, 4, 6, 8 (left, top, right, bottom) on 60 x 40 give (10, 4, 44, 28), from which
    // cutsFor gets right 6 and bottom 8 back.
    return engine::CCRect(left, top, size.width - left - right, size.height - top - bottom);
}

Placement placePieces(const engine::CCSize& contentSize, const std::array<engine::CCSize, kPieceCount>& pieceSize) {
    const engine::CCSize& centre = pieceSize[kCentre];
    // Reading one corner per side is enough because pieceRects gives corners in the same column
    // one width and corners in the same row one height.
    const float sizableWidth = contentSize.width - pieceSize[kTopLeft].width - pieceSize[kTopRight].width;
    const float sizableHeight = contentSize.height - pieceSize[kTopLeft].height - pieceSize[kBottomRight].height;
    // A centre without extent on an axis cannot be stretched: it stays invisible there and
    // the edges take the whole sizable extent.
    const float horizontalScale = centre.width != 0 ? sizableWidth / centre.width : 0.0f;
    const float verticalScale = centre.height != 0 ? sizableHeight / centre.height : 0.0f;
    // For 200 x 100 and nine pieces of 30 x 20, the sizable extent is 140 x 60 and the scales are
    // about 4.67 and 3. The rescaled centre is 140 x 60 again, which puts the top-right corner at
    // (170, 80).
    const float rescaledWidth = centre.width != 0 ? centre.width * horizontalScale : sizableWidth;
    const float rescaledHeight = centre.height != 0 ? centre.height * verticalScale : sizableHeight;
    const float leftWidth = pieceSize[kBottomLeft].width;
    const float bottomHeight = pieceSize[kBottomLeft].height;

    Placement p;
    // Corners keep 1 on both axes. Below, the left and right edges change only y, the top and
    // bottom edges only x, and the centre both.
    p.scaleX.fill(1.0f);
    p.scaleY.fill(1.0f);
    p.position[kBottomLeft] = engine::CCPoint(0, 0);
    p.position[kBottomRight] = engine::CCPoint(leftWidth + rescaledWidth, 0);
    p.position[kTopLeft] = engine::CCPoint(0, bottomHeight + rescaledHeight);
    p.position[kTopRight] = engine::CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight);
    p.position[kLeft] = engine::CCPoint(0, bottomHeight);
    p.scaleY[kLeft] = verticalScale;
    p.position[kRight] = engine::CCPoint(leftWidth + rescaledWidth, bottomHeight);
    p.scaleY[kRight] = verticalScale;
    p.position[kBottom] = engine::CCPoint(leftWidth, 0);
    p.scaleX[kBottom] = horizontalScale;
    p.position[kTop] = engine::CCPoint(leftWidth, bottomHeight + rescaledHeight);
    p.scaleX[kTop] = horizontalScale;
    p.position[kCentre] = engine::CCPoint(leftWidth, bottomHeight);
    p.scaleX[kCentre] = horizontalScale;
    p.scaleY[kCentre] = verticalScale;
    return p;
}

}  // namespace scale9
}  // namespace extension
}  // namespace engine
