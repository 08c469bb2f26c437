// The director's GL side: the view, the GL defaults, the projections, view-to-GL conversion
// and the statistics display.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMath.h"
#include "engine/platform/CCEGLViewProtocol.h"
#include "engine/platform/CCFPSImages.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GL.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/support/CCAssert.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {

// Swaps the view in a fixed order. The early return keeps the current view from being deleted and
// then used again. The new pointer and the window size are stored before the rest, because
// createStatsLabel reads the view and setGLDefaultValues builds the projection from the size. A
// null view is allowed: the old one is deleted, the size becomes zero and only the GL defaults and
// touch wiring are skipped.
void CCDirector::setOpenGLView(CCEGLViewProtocol* openGLView) {
    if (m_pobOpenGLView == openGLView) return;
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    delete m_pobOpenGLView;
    m_pobOpenGLView = openGLView;
    m_obWinSizeInPoints = openGLView != nullptr ? openGLView->getDesignResolutionSize() : CCSizeZero;
    createStatsLabel();
    if (openGLView != nullptr) {
        setGLDefaultValues();
        openGLView->setTouchDelegate(m_pTouchDispatcher);
        if (m_pTouchDispatcher != nullptr) m_pTouchDispatcher->setDispatchEvents(true);
    }
}

// Needs a current window size, since it reapplies the projection kind already in force. A kind
// chosen before the view was attached therefore survives and is rebuilt for the new size.
void CCDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    gl::api().glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setAlphaBlending(bool on) {
    if (on) {
        // The source factor is 1, so colours must already be multiplied by their alpha;
        // straight-alpha colours would come out too bright at soft edges.
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        // The source simply replaces what is in the frame buffer, and alpha has no effect.
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void CCDirector::setDepthTest(bool on) {
    const gl::Api& gl = gl::api();
    if (on) {
        gl.glClearDepthf(1.0f);
        gl.glEnable(GL_DEPTH_TEST);
        // With less-or-equal, a fragment at the same depth as an earlier one still passes, so
        // nodes on one plane keep painting in draw order.
        gl.glDepthFunc(GL_LEQUAL);
    } else {
        gl.glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setViewport() {
    if (m_pobOpenGLView != nullptr) {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    }
}

float CCDirector::getZEye() const {
    // Eye distance at which a 60-degree view spans about the design height on the depth-0 plane.
    // For height 320 it is 276.67, and 2 × 276.67 × tan 30° shows 319.5 points, slightly less than
    // the full height.
    return m_obWinSizeInPoints.height / 1.1566f;
}

// Sets the viewport, then replaces both matrices for the 2D and 3D kinds, leaving the modelview
// stack selected. The custom kind leaves the matrices to the delegate; without a delegate, or for
// an unknown value, they stay as they were. The kind is recorded in every case, but only at the
// end, so a delegate that asks getProjection during updateProjection still sees the previous one.
void CCDirector::setProjection(ccDirectorProjection projection) {
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    switch (projection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 ortho;
            kmMat4Identity(&ortho);
            // One unit is one design point with the origin at the bottom left, and depths from
            // -1024 to 1024 are kept.
            kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&ortho);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            const float zeye = getZEye();
            // Degenerate sizes leave the builders' output alone: start from identity.
            kmMat4 perspective;
            kmMat4 lookAt;
            kmMat4Identity(&perspective);
            kmMat4Identity(&lookAt);
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            // The far plane is twice the eye distance, so the depth-0 plane lies halfway to it. At
            // 480 × 320 the aspect is 1.5 and the far plane about 553; nodes moved back by more
            // than about 277 are clipped.
            kmMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
            kmGLMultMatrix(&perspective);

            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye;
            kmVec3 center;
            kmVec3 up;
            // Eye and target share x and y, so the camera looks straight down the z axis at the
            // middle of the design area. Every point of the depth-0 plane is then equally far
            // along the view axis, which convertToGL relies on.
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4LookAt(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        case kCCDirectorProjectionCustom:
            if (m_pProjectionDelegate != nullptr) m_pProjectionDelegate->updateProjection();
            break;
        default:
            break;
    }
    m_eProjection = projection;
}

namespace {

// Inverts the 4 × 4 column-major matrix `m` by Gauss-Jordan elimination with partial
// pivoting; false when it is singular.
bool invert4(const double m[16], double inverse[16]) {
    // The left half holds the matrix by rows and the right half starts as identity. The row
    // operations that turn the left half into identity turn the right half into the inverse.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = m[col * 4 + row];
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        // Only an exact zero or a non-finite pivot counts as singular; a nearly singular matrix is
        // still inverted. On this return the output array has not been written.
        if (a[pivot][col] == 0.0 || !std::isfinite(a[pivot][col])) return false;
        if (pivot != col) std::swap(a[pivot], a[col]);
        const double scale = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k) a[col][k] *= scale;
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // afterwards.
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Copied first, because the loop below overwrites this very element with zero while it
            // still needs the factor.
            const double factor = a[row][col];
            if (factor == 0.0) continue;
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[col][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) inverse[col * 4 + row] = a[row][col + 4];
    }
    return true;
}

}  // namespace

// Runs the drawing transform backwards: the point becomes clip coordinates on the depth-0 plane,
// goes through the inverse of projection × modelview, and is divided by w. It uses whatever
// matrices are on top of the stacks at the time of the call, so calling it while a node's own
// transform is pushed gives that node's space instead.
CCPoint CCDirector::convertToGL(const CCPoint& point) {
    CC_REFUSE_IF_RET(m_pobOpenGLView == nullptr, "convertToGL needs a GL view", point);
    kmMat4 projection;
    kmMat4 modelview;
    kmMat4Identity(&projection);
    kmMat4Identity(&modelview);
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // The product and its inverse are taken in double precision.  In float, the 3D
    // projection's near plane (0.1 against a far plane hundreds of points away) makes the
    // inverse lose about a tenth of a point, which moves a touch lying exactly on a node's
    // edge off it.  The matrices themselves stay the float ones the frame is drawn with.
    double transform[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<double>(projection.mat[k * 4 + row]) * static_cast<double>(modelview.mat[col * 4 + k]);
            }
            transform[col * 4 + row] = sum;
        }
    }
    double inverse[16];
    if (!invert4(transform, inverse)) return point;

    // Elements 14 and 15 are the clip z and w of the point (0, 0, 0), so their ratio is the depth
    // of the plane z = 0. With the straight-on camera, one value serves the whole plane.
    const double zClip = transform[14] / transform[15];
    if (!std::isfinite(zClip)) return point;
    const CCSize glSize = m_pobOpenGLView->getDesignResolutionSize();
    // Maps x from 0..width to -1..1 and flips y, since view points count down from the top. In a
    // 480 × 320 design, (480, 0) becomes (1, 1), which the 2D projection turns into (480, 320).
    const double clip[3] = {2.0 * point.x / glSize.width - 1.0, 1.0 - 2.0 * point.y / glSize.height, zClip};
    double out[4];
    for (int row = 0; row < 4; ++row) {
        // The clip point's w is taken as 1, so the last column is added unscaled.
        out[row] = inverse[row] * clip[0] + inverse[4 + row] * clip[1] + inverse[8 + row] * clip[2] + inverse[12 + row];
    }
    if (out[3] == 0.0 || !std::isfinite(out[3])) return point;
    return CCPoint(static_cast<float>(out[0] / out[3]), static_cast<float>(out[1] / out[3]));
}

namespace {

// Caching and removal must use the same key, or the old strip texture would stay in the cache.
constexpr const char* kFPSImagesKey = "cc_fps_images";

// Returns a label the caller owns and must release, or null when it cannot be initialised. The
// strip is cut into 12 × 32 cells starting at '.', so '0', two codes later, is the third cell.
CCLabelAtlas* newStatsLabel(const char* text, CCTexture2D* texture, float scale) {
    CCLabelAtlas* label = new CCLabelAtlas();
    // The strip's cells are pixels whatever the content scale.
    label->setIgnoreContentScaleFactor(true);
    if (!label->initWithStringAndTexture(text, texture, 12, 32, '.')) {
        label->release();
        return nullptr;
    }
    label->setScale(scale);
    return label;
}


}  // namespace

// Afterwards either all three labels exist or none does, because a partial set is released again.
// That is why testing two of them is enough to detect an earlier set.
void CCDirector::createStatsLabel() {
    if (m_pFPSLabel != nullptr && m_pSPFLabel != nullptr) {
        releaseStatsLabels();
        // Removed before the strip is added again under the same key, so the new labels get a
        // newly made texture and not one from before the view change.
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kFPSImagesKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // The default pixel format is shared by all texture creation, so it is changed only for the
    // strip and must be put back on every way out, including the early return.
    const ccPixelFormat savedFormat = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(ccPixelFormat::RGBA4444);

    CCImage* image = new CCImage();
    const bool decoded = image->initWithImageData(cc_fps_images_png(), static_cast<long>(cc_fps_images_len()),
                                                  CCImage::kFmtUnKnown, 0, 0, 8);
    CCTexture2D* texture = decoded ? CCTextureCache::sharedTextureCache()->addUIImage(image, kFPSImagesKey) : nullptr;
    image->release();
    // Without a texture (the image did not decode, or there is no context to make one)
    // there are no labels: the statistics only count.
    if (texture == nullptr) {
        CCTexture2D::setDefaultAlphaPixelFormat(savedFormat);
        return;
    }

    const float designHeight =
        m_pobOpenGLView != nullptr ? m_pobOpenGLView->getDesignResolutionSize().height : 320.0f;
    // Label sizes are laid out for a design height of 320. At 640 the scale is 2, and the rows sit
    // 0, 34 and 68 points above the visible origin.
    const float scale = designHeight / 320.0f;
    m_pFPSLabel = newStatsLabel("00.0", texture, scale);
    m_pSPFLabel = newStatsLabel("0.000", texture, scale);
    m_pDrawsLabel = newStatsLabel("000", texture, scale);
    CCTexture2D::setDefaultAlphaPixelFormat(savedFormat);
    if (m_pFPSLabel == nullptr || m_pSPFLabel == nullptr || m_pDrawsLabel == nullptr) {
        releaseStatsLabels();
        return;
    }
    const CCPoint origin = m_pobOpenGLView != nullptr ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
    m_pDrawsLabel->setPosition(CCPoint(origin.x, origin.y + 34 * scale));
    m_pSPFLabel->setPosition(CCPoint(origin.x, origin.y + 17 * scale));
    m_pFPSLabel->setPosition(origin);
}

void CCDirector::releaseStatsLabels() {
    // Iterates over the addresses of the members so that each can be nulled after its release; a
    // second call, or a partly filled set, does no harm.
    for (CCLabelAtlas** label : {&m_pFPSLabel, &m_pSPFLabel, &m_pDrawsLabel}) {
        if (*label != nullptr) (*label)->release();
        *label = nullptr;
    }
}

// Meant to run once per frame. Frames and time accumulate even while the display is off and
// restart only on a refresh, so the first rate after switching it on averages the whole hidden
// period.
void CCDirector::showStats() {
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;
    if (m_bDisplayStats && m_pFPSLabel != nullptr && m_pSPFLabel != nullptr && m_pDrawsLabel != nullptr) {
        if (m_fAccumDt > 0.5f) {
            char text[32];
            std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(m_fSecondsPerFrame));
            m_pSPFLabel->setString(text);
            // Average over the interval just ended: 31 frames in 0.52 s show as 59.6. Both
            // counters restart together, or the next rate would mix two intervals.
            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;
            std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(m_fFrameRate));
            m_pFPSLabel->setString(text);
            std::snprintf(text, sizeof(text), "%4" PRIu32, drawCallCount());
            m_pDrawsLabel->setString(text);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    // The count is read before the labels are visited and cleared after, so the labels' own draw
    // calls never show up in the figure. Clearing on each call makes it a per-frame number even
    // though the text changes only about twice a second.
    drawCallCount() = 0;
}

// Works out how many tiles cover each bar, then adds them as children of the given node in drawing
// units of u per frame pixel. Example: a 1200 × 640 frame, a 480 × 320 design in a box 960 wide at
// x = 120, and upright 60 × 80 tiles give t = 2, four tiles per side, u = 0.4 and a drawing scale
// of 2.5.
void CCDirector::setLetterboxBorder(CCSpriteBatchNode* border, int mirrorMode, bool tilesForTopAndBottom) {
    CC_REFUSE_IF(border == nullptr || m_pobOpenGLView == nullptr, "setLetterboxBorder: no node or no view");
    const CCSize frame = m_pobOpenGLView->getFrameSize();
    const CCSize design = m_pobOpenGLView->getDesignResolutionSize();
    // The design area's pixels as its viewport truncates them: the bars cover every column
    // (or row) outside, so the far bar may be a pixel wider than the near one.
    const std::array<int, 4> viewport = m_pobOpenGLView->pixelBoxInPoints(0, 0, design.width, design.height);
    const int ox = viewport[0];
    const int oy = viewport[1];
    if (ox == 0 && oy == 0) return;

    // This sprite only supplies the tile size and is never added to the node.
    CCSprite* probe = CCSprite::createWithTexture(border->getTexture());
    const int tw = probe != nullptr ? static_cast<int>(probe->getContentSize().width) : 0;
    const int th = probe != nullptr ? static_cast<int>(probe->getContentSize().height) : 0;
    // A tile below one pixel would give an empty or endless row of tiles.
    if (tw < 1 || th < 1) {
        CCLog("setLetterboxBorder: the tile is empty; no border");
        return;
    }
    // Side bars take precedence: if the box is inset on both axes, only the left and right bars
    // are filled.
    const bool sides = ox != 0;
    // The flag names the bars where the image stands upright, so tiles are turned when the bars
    // present are the other kind: side bars with true, top and bottom bars with false.
    const bool turned = sides == tilesForTopAndBottom;
    const float along = sides ? frame.height : frame.width;
    const float across = static_cast<float>(sides ? (turned ? th : tw) : (turned ? tw : th));
    const float x0 = static_cast<float>(ox);
    const float x1 = static_cast<float>(ox + viewport[2]);
    const float y0 = static_cast<float>(oy);
    const float y1 = static_cast<float>(oy + viewport[3]);
    // Pixels per tile unit that make one tile exactly span the near bar: 120 / 60 = 2 in the
    // example. The same factor sets the tile length along the bar, which keeps the image's
    // proportions there.
    const float t = (sides ? x0 : y0) / across;
    const float farBar = sides ? frame.width - x1 : frame.height - y1;
    const float tileAlong = static_cast<float>(sides ? (turned ? tw : th) : (turned ? th : tw));
    // Rounded up so that the last tile reaches or overruns the end of the bar: 640 / (80 × 2)
    // gives 4.
    const double count = std::ceil(static_cast<double>(along) / (static_cast<double>(tileAlong) * t));
    // Written as a negation so that NaN is refused too. The test comes before the conversion to
    // int, which is undefined for values out of range. The doubling counts both bars.
    if (!(count >= 0) || count * 2 > 16384) {
        CCLog("setLetterboxBorder: %g tiles; no border", count * 2);
        return;
    }
    const int n = static_cast<int>(count);

    if (m_pBorderNode != nullptr) m_pBorderNode->release();
    border->retain();
    m_pBorderNode = border;
    m_obBorderFrameSize = frame;
    m_obBorderDesignSize = design;
    const float u = std::min(design.width / frame.width, design.height / frame.height);
    const float d = std::max(frame.width / design.width, frame.height / design.height);
    m_fBorderScaleX = m_fBorderScaleY = d;

    const float c = u * t;
    const float ftw = static_cast<float>(tw);
    const float fth = static_cast<float>(th);
    // Along the bar both sides step alike, so the mirrored tiles face each other; across, each
    // side's tiles fill its own bar.
    const bool acrossIsX = sides != turned;
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left or bottom bar, side 1 the right or top one. Only the scale across
        // differs: a far bar of 121 pixels gives 0.4 × 121 / 60 = 0.807 against 0.8.
        const float cAcross = side == 0 ? c : u * farBar / across;
        for (int k = 0; k < n; ++k) {
            const float fk = static_cast<float>(k);
            CCSprite* tile = CCSprite::createWithTexture(border->getTexture());
            CCPoint anchor;
            CCPoint position;
            float rotation = 0;
            bool flipX = false;
            bool flipY = false;
            // In all four layouts tile k covers step k to k + 1 along the bar, with one edge on
            // the design area's boundary. Turned tiles swing about their anchor, so some need k +
            // 1 or the bar's thickness in the position to land there. Modes 1 and 2 act only when
            // tilesForTopAndBottom is true, 3 and 4 only when it is false, each flipping one side;
            // other values flip nothing.
            if (sides && turned) {
                rotation = -90;
                anchor = side == 0 ? CCPoint(1, 0) : CCPoint(0, 0);
                position = side == 0 ? CCPoint(u * x0, c * (fk + 1) * ftw)
                                     : CCPoint(cAcross * fth + u * x1, c * fk * ftw);
                flipY = mirrorMode == (side == 0 ? 1 : 2);
            } else if (sides) {
                anchor = side == 0 ? CCPoint(1, 0) : CCPoint(0, 0);
                position = side == 0 ? CCPoint(u * x0, c * fk * fth) : CCPoint(u * x1, c * fk * fth);
                flipX = mirrorMode == (side == 0 ? 3 : 4);
            } else if (turned) {
                rotation = 90;
                anchor = side == 0 ? CCPoint(0, 1) : CCPoint(0, 0);
                position = side == 0 ? CCPoint(c * (fk + 1) * fth, u * y0)
                                     : CCPoint(c * fk * fth, cAcross * ftw + u * y1);
                flipX = mirrorMode == (side == 0 ? 4 : 3);
            } else {
                anchor = side == 0 ? CCPoint(0, 1) : CCPoint(0, 0);
                position = side == 0 ? CCPoint(c * fk * ftw, u * y0) : CCPoint(c * fk * ftw, u * y1);
                flipY = mirrorMode == (side == 0 ? 2 : 1);
            }
            tile->setAnchorPoint(anchor);
            tile->setRotation(rotation);
            tile->setPosition(position);
            tile->setFlipX(flipX);
            tile->setFlipY(flipY);
            tile->setScaleX(acrossIsX ? cAcross : c);
            tile->setScaleY(acrossIsX ? c : cAcross);
            border->addChild(tile);
        }
    }
}

// Uses the sizes recorded when the border was set, so a later change of frame or design size needs
// another setLetterboxBorder call. Both matrix stacks and the design viewport are restored for
// whatever is drawn next.
void CCDirector::drawLetterboxBorder() {
    if (m_pBorderNode == nullptr || m_pobOpenGLView == nullptr) return;
    // Rounded, not truncated: on the axis the scale comes from, design × scale is the frame's
    // size give or take a float step, and 999.99994 truncated would lose the frame's last row.
    const GLsizei width = static_cast<GLsizei>(std::lround(m_obBorderDesignSize.width * m_fBorderScaleX));
    const GLsizei height = static_cast<GLsizei>(std::lround(m_obBorderDesignSize.height * m_fBorderScaleY));
    // The viewport may be larger than the frame: the example gives 1200 × 800 on a frame 640 high,
    // and the excess falls outside the top.
    gl::api().glViewport(0, 0, width, height);
    // The tiles' edges sit on the design viewport's pixel boundaries (drawing units are frame
    // pixels × u), so they are drawn with exactly that flat mapping, whatever the scene's
    // projection: the 3D one shows its depth-0 plane about 0.16 % enlarged about the centre,
    // which pulled each bar's inner edge half a pixel off the design area.
    const float u = std::min(m_obBorderDesignSize.width / m_obBorderFrameSize.width,
                             m_obBorderDesignSize.height / m_obBorderFrameSize.height);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmMat4 ortho;
    // The extents are the rounded viewport size times u, so one pixel is exactly u units: 1200
    // pixels span 480 units, and the left bar's edge at 48 units lands on pixel 120.
    kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(width) * u, 0, static_cast<float>(height) * u,
                                 -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    m_pBorderNode->visit();
    kmGLPopMatrix();
    // Push and pop act on the selected stack, so each pop needs its own mode set first; the
    // modelview stack is left selected, as setProjection leaves it.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    m_pobOpenGLView->setViewPortInPoints(0, 0, m_obBorderDesignSize.width, m_obBorderDesignSize.height);
}

}  // namespace engine
