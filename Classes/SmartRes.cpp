/*
 * Turns the window's pixel size into design-space metrics and applies them. designSizeFor does the
 * arithmetic on a fresh object; initResolution feeds it the window size, configures the view and
 * the director, and last copies the result over the object it was called on.
 */
#include "Classes/SmartRes.h"

#include "engine/base/CCDirector.h"
#include "engine/platform/CCEGLView.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/support/CCLog.h"

using engine::CCPoint;
using engine::CCSize;

SmartRes* SmartRes::getInstance() {
    static SmartRes* const instance = new SmartRes();
    return instance;
}

// Both sides must be above zero, as the scale is a divisor. A 1080 x 1920 window gives scale
// 1.6875 and a design of 640 x 1137.8.
SmartRes SmartRes::designSizeFor(const CCSize& pixels) {
    SmartRes metrics;
    CCSize design;
    if (pixels.width <= pixels.height) {
        metrics.m_scale = pixels.width / 640.0f;
        design.width = 640.0f;
        design.height = pixels.height / metrics.m_scale;
    } else {
        metrics.m_scale = pixels.height / 640.0f;
        design.height = 640.0f;
        design.width = pixels.width / metrics.m_scale;
    }
    // A 768 x 1024 window gives 853.3 here and is raised to 960, which keeps positionOffsetY from
    // going negative.
    if (design.height < 960.0f) design.height = 960.0f;
    metrics.m_center = CCPoint(design.width / 2, design.height / 2);
    metrics.m_left = 0.0f;
    // The edges lie one point inside the size: a width of 640 gives 639, while the centre stays at
    // 320.
    metrics.m_right = design.width - 1;
    metrics.m_top = design.height - 1;
    metrics.m_bottom = 0.0f;
    metrics.m_screenSize = design;
    return metrics;
}

bool SmartRes::initResolution() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const CCSize pixels = director->getWinSizeInPixels();
    CCLog("winSize width : %0.2f, winSize height: %0.2f", pixels.width, pixels.height);
    const SmartRes metrics = designSizeFor(pixels);
    const CCSize& design = metrics.m_screenSize;
    engine::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(design.width, design.height,
                                                                  engine::kResolutionShowAll);
    CCLog("Virtual width: %0.2f, Virtual height: %0.2f, scale: %0.2f", design.width, design.height, metrics.m_scale);
    director->setLetterboxBorder(engine::CCSpriteBatchNode::create("edge.png", 1), 2, true);
    *this = metrics;
    return true;
}
