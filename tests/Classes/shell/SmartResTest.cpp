// The screen metrics as a pure function of the window's pixel size.
#include <gtest/gtest.h>

#include "Classes/SmartRes.h"

namespace {

TEST(SmartResMetrics, DesignSizeScaleAndEdgesFollowTheWindow) {
    struct Row {
        float pixelWidth, pixelHeight;
        float width, height, scale, offsetY;
    };
    const Row rows[] = {
        {640, 1136, 640, 1136, 1.0f, 176},
        // 853.33 points high is raised to 960: the show-all fit leaves bars at the sides.
        {768, 1024, 640, 960, 1.2f, 0},
        {640, 960, 640, 960, 1.0f, 0},
        {1280, 1920, 640, 960, 2.0f, 0},
        // Landscape: 640 on the short side, the long side in proportion.
        {1136, 640, 1136, 960, 1.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.pixelWidth) + "x" + std::to_string(row.pixelHeight));
        const SmartRes metrics = SmartRes::designSizeFor(engine::CCSize(row.pixelWidth, row.pixelHeight));
        EXPECT_FLOAT_EQ(metrics.getScreenSize().width, row.width);
        EXPECT_FLOAT_EQ(metrics.getScreenSize().height, row.height);
        EXPECT_FLOAT_EQ(metrics.getScale(), row.scale);
        EXPECT_FLOAT_EQ(metrics.positionOffsetY(), row.offsetY);
        EXPECT_FLOAT_EQ(metrics.getCenter().x, row.width / 2);
        EXPECT_FLOAT_EQ(metrics.getCenter().y, row.height / 2);
        EXPECT_FLOAT_EQ(metrics.getTop(), row.height - 1);
        EXPECT_FLOAT_EQ(metrics.getRight(), row.width - 1);
        EXPECT_FLOAT_EQ(metrics.getLeft(), 0);
        EXPECT_FLOAT_EQ(metrics.getBottom(), 0);
    }
}

TEST(SmartResMetrics, NothingIsSetUpBeforeTheResolution) {
    const SmartRes* metrics = SmartRes::getInstance();
    EXPECT_FLOAT_EQ(metrics->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(metrics->getScreenSize().width, 0);
    EXPECT_FLOAT_EQ(metrics->getCenter().x, 0);
    // designSizeFor is pure: the instance stays as it was.
    SmartRes::designSizeFor(engine::CCSize(640, 1136));
    EXPECT_FLOAT_EQ(metrics->getScreenSize().height, 0);
}

}  // namespace
