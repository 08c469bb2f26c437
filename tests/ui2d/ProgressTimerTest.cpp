// The progress timer's geometry, built without a GL context from a 100 × 50 sprite.
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

using Points = std::vector<std::pair<float, float>>;

// Checks the vertex lists a progress timer builds from a 100 × 50 sprite, for bar and radial
// types, and when those lists are built, kept or dropped. SetUp makes the sprite, each test puts
// one or more timers on it, and positions() copies a timer's vertices into plain pairs that
// expectPoints() compares in order. The vertices are in points with y upwards, so y = 50 is the
// top edge. Since setPercentage() is the call that builds geometry, tests set type, pivot and
// growth before it.
class ProgressTimerTest : public ui2dtest::Ui2dTest {
protected:
    void SetUp() override {
        ui2dtest::Ui2dTest::SetUp();
        texture_ = RefPtr<CCTexture2D>::adopt(new CCTexture2D());
        sprite_ = CCSprite::createWithTextureRect(texture_.get(), CCRect(0, 0, 100, 50));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null sprite_.
        ASSERT_NE(sprite_, nullptr);
    }
    static Points positions(CCProgressTimer* timer) {
        Points out;
        for (int i = 0; i < timer->getVertexCount(); ++i) {
            const auto& v = timer->getVertexData()[i].vertices;
            out.emplace_back(v.x, v.y);
        }
        return out;
    }

    // Declared before texture_, so it is constructed earlier and destroyed later: the recorder is
    // still in place when the texture is released.
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
    RefPtr<CCTexture2D> texture_;
    CCSprite* sprite_ = nullptr;
};

void expectPoints(const Points& actual, const Points& expected) {
    // A size mismatch returns from this helper at once, which keeps the loop from indexing past
    // the shorter list. The calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-3) << "vertex " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-3) << "vertex " << i;
    }
}

TEST_F(ProgressTimerTest, GeometryTable) {
    struct Case {
        const char* name;
        int type;
        CCPoint pivot, growth;
        float percentage;
        Points expected;
    };
    // Bar points run top-left, bottom-left, top-right, bottom-right. At 30 % the bar is 30 wide;
    // centred on pivot x = 1 it would span 85 to 115, so it is moved to 70..100. Radial points are
    // the centre, the top middle, the corners passed clockwise and the point reached: 25 % passes
    // one corner and ends at (100, 25).
    const std::vector<Case> cases = {
        {"bar from the left edge", kCCProgressTimerTypeBar, CCPoint(0, 0.5f), CCPoint(1, 0), 50,
         {{0, 50}, {0, 0}, {50, 50}, {50, 0}}},
        {"bar from the centre", kCCProgressTimerTypeBar, CCPoint(0.5f, 0.5f), CCPoint(1, 0), 50,
         {{25, 50}, {25, 0}, {75, 50}, {75, 0}}},
        {"bar pushed back inside", kCCProgressTimerTypeBar, CCPoint(1, 0.5f), CCPoint(1, 0), 30,
         {{70, 50}, {70, 0}, {100, 50}, {100, 0}}},
        {"bar growing on both axes", kCCProgressTimerTypeBar, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 50,
         {{25, 37.5f}, {25, 12.5f}, {75, 37.5f}, {75, 12.5f}}},
        {"radial quarter", kCCProgressTimerTypeRadial, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 25,
         {{50, 25}, {50, 50}, {100, 50}, {100, 25}}},
        {"radial full", kCCProgressTimerTypeRadial, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 100,
         {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 50}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new timer per case starts without vertices, so no point of an earlier case can survive
        // into this one.
        CCProgressTimer* timer = CCProgressTimer::create(sprite_);
        timer->setType(c.type);
        timer->setPivot(c.pivot);
        timer->setBarGrowth(c.growth);
        timer->setPercentage(c.percentage);
        expectPoints(positions(timer), c.expected);
    }
}

TEST_F(ProgressTimerTest, RadialAtZeroHasThreeVerticesAtTheTop) {
    CCProgressTimer* timer = CCProgressTimer::create(sprite_);
    timer->setPercentage(10);
    // The step through 10 matters: a timer starts at 0, and setting the value it already has
    // builds nothing. The third vertex, the point reached, then falls on the top middle.
    timer->setPercentage(0);
    expectPoints(positions(timer), {{50, 25}, {50, 50}, {50, 50}});
}

TEST_F(ProgressTimerTest, ClampingAndWhenGeometryExists) {
    CCProgressTimer* timer = CCProgressTimer::create(sprite_);
    EXPECT_EQ(timer->getContentSize().width, 100);
    EXPECT_EQ(timer->getVertexCount(), 0);  // a new timer draws nothing
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    // A full turn has the centre, the top middle, four corners and the top middle again.
    EXPECT_EQ(timer->getVertexCount(), 7);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setType(kCCProgressTimerTypeBar);
    EXPECT_EQ(timer->getVertexCount(), 0);  // again nothing until the next change
    // The percentage is already 0 after the clamp of -5, so this is no change and the list dropped
    // by setType() stays empty.
    timer->setPercentage(0);
    EXPECT_EQ(timer->getVertexCount(), 0);
    timer->setPercentage(40);
    EXPECT_EQ(timer->getVertexCount(), 4);
    // Pivot and growth do not rebuild; the pivot is clamped and the growth is not.
    timer->setMidpoint(CCPoint(2, -1));
    EXPECT_EQ(timer->getMidpoint().x, 1);
    EXPECT_EQ(timer->getMidpoint().y, 0);
    timer->setBarChangeRate(CCPoint(3, 0));
    EXPECT_EQ(timer->getBarChangeRate().x, 3);
    // Growth (1, 1) at 40 %: 0.3..0.7 on both axes.
    expectPoints(positions(timer), {{30, 35}, {30, 15}, {70, 35}, {70, 15}});
}

TEST_F(ProgressTimerTest, RadialRebuildWithTheSameCountKeepsEarlierVertices) {
    CCProgressTimer* timer = CCProgressTimer::create(sprite_);
    timer->setPercentage(20);  // index 1: 4 vertices
    timer->setPivot(CCPoint(0.4f, 0.5f));
    // Both values pass just the top-right corner, so the count stays 4. A full rebuild would move
    // vertex 0 to x = 0.4 * 100 = 40.
    timer->setPercentage(21);  // still the right edge: 4 vertices
    ASSERT_EQ(timer->getVertexCount(), 4);
    EXPECT_NEAR(timer->getVertexData()[0].vertices.x, 50, 1e-3);  // the earlier pivot stays
}

TEST_F(ProgressTimerTest, ColoursFollowTheSpriteAndNoSpriteDrawsNothing) {
    CCProgressTimer* timer = CCProgressTimer::create(sprite_);
    // Without vertices the colour loop below would pass without checking anything.
    timer->setPercentage(50);
    timer->setColor(ccColor3B{10, 20, 30});
    timer->setOpacity(40);
    EXPECT_EQ(timer->getSpriteColor().g, 20);
    EXPECT_EQ(timer->getSpriteOpacity(), 40);
    for (int i = 0; i < timer->getVertexCount(); ++i) {
        // Red stays 10 although the opacity is 40, so the colour is not multiplied by alpha here.
        EXPECT_EQ(timer->getVertexData()[i].colors.r, 10);
        EXPECT_EQ(timer->getVertexData()[i].colors.a, 40);
    }
    CCProgressTimer* empty = CCProgressTimer::create(nullptr);
    empty->setPercentage(50);
    empty->setColor(ccColor3B{1, 2, 3});
    EXPECT_EQ(empty->getVertexCount(), 0);
    // Drops the calls recorded so far, so the count covers draw() alone.
    gl_.clear();
    empty->draw();
    EXPECT_EQ(gl_.count(), 0u);
    timer->setProgressSprite(nullptr);
    EXPECT_EQ(timer->getVertexCount(), 0);
    EXPECT_EQ(timer->getSprite(), nullptr);
}

}  // namespace
