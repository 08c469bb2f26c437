// Collider bodies: one per contour, calculated vertices at the origin until the first active
// update, the identity and a rotation applied point by point, inactive detectors untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/physics/CCColliderDetector.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::CCAffineTransform;
using engine::CCPoint;
using namespace engine::extension;

// Turns short point lists into contours, hands them to a detector and reads back the vertices it
// calculates for each body. The fixture's array keeps the contours alive, so a test passes raw
// pointers and releases nothing. Transforms reach the vertices only after setActive(true), so a
// test that expects moved points activates the detector first. Results are compared with the
// contour's own points or with values worked out by hand.
class ColliderDetectorTest : public testing::Test {
protected:
    void SetUp() override { enginetest::ensurePool(); }
    void TearDown() override { enginetest::drainPool(); }

    // A contour of the points, owned by the test's list.
    CCContourData* contour(const std::vector<CCPoint>& points) {
        // The new object starts with the test's own reference. The list takes a second one, and
        // the release below drops the first, leaving the list as owner, so the returned pointer
        // stays valid for the whole test.
        auto* data = new CCContourData();
        data->init();
        for (const CCPoint& p : points) data->addVertex(p);
        contours_.addObject(data);
        data->release();
        return data;
    }

    // The arrays are untyped, so the cast is unchecked, and the index must be below the body's
    // vertex count.
    static CCContourVertex2* vertex(ColliderBody* body, unsigned int i) {
        return static_cast<CCContourVertex2*>(body->getCalculatedVertexList()->objectAtIndex(i));
    }
    static ColliderBody* body(CCColliderDetector* detector, unsigned int i) {
        return static_cast<ColliderBody*>(detector->getColliderBodyList()->objectAtIndex(i));
    }

    // A member is destroyed after TearDown, so the contours outlive the draining of the pool.
    engine::CCArray contours_;
};

// The sides differ, 2 wide and 3 high, so swapped x and y values would show.
const std::vector<CCPoint> kSquare = {CCPoint(0, 0), CCPoint(2, 0), CCPoint(2, 3), CCPoint(0, 3)};

TEST_F(ColliderDetectorTest, BodiesStartAtTheOrigin) {
    CCColliderDetector* detector = CCColliderDetector::create(nullptr);
    ASSERT_NE(detector, nullptr);
    EXPECT_FALSE(detector->getActive());
    CCContourData* square = contour(kSquare);
    detector->addContourData(square);
    ASSERT_EQ(detector->getColliderBodyList()->count(), 1u);
    ColliderBody* first = body(detector, 0);
    EXPECT_EQ(first->getContourData(), square);
    ASSERT_EQ(first->getCalculatedVertexList()->count(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(vertex(first, i)->x, 0.0f);
        EXPECT_EQ(vertex(first, i)->y, 0.0f);
    }
    // The body holds the contour.
    EXPECT_EQ(square->retainCount(), 2u);
}

TEST_F(ColliderDetectorTest, ContourListsInOrder) {
    CCColliderDetector* detector = CCColliderDetector::create(nullptr);
    // A null list and an empty one are both accepted and add no body.
    detector->addContourDataList(nullptr);
    engine::CCArray empty;
    detector->addContourDataList(&empty);
    EXPECT_EQ(detector->getColliderBodyList()->count(), 0u);

    // The contours have 1, 4 and 2 points, so the vertex count checked at the end can only come
    // from the third body's own contour.
    engine::CCArray three;
    three.addObject(contour({CCPoint(1, 1)}));
    three.addObject(contour(kSquare));
    three.addObject(contour({CCPoint(1, 1), CCPoint(2, 2)}));
    detector->addContourDataList(&three);
    ASSERT_EQ(detector->getColliderBodyList()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(body(detector, i)->getContourData(), three.objectAtIndex(i));
    }
    EXPECT_EQ(body(detector, 2)->getCalculatedVertexList()->count(), 2u);
}

TEST_F(ColliderDetectorTest, UpdatesOnlyWhileActive) {
    CCColliderDetector* detector = CCColliderDetector::create(nullptr);
    detector->addContourData(contour(kSquare));
    // The arguments are a, b, c, d, tx, ty: no turn or scale, only a move by (5, 7).
    const CCAffineTransform shift(1, 0, 0, 1, 5, 7);

    detector->updateTransform(shift);  // inactive: untouched
    EXPECT_EQ(vertex(body(detector, 0), 1)->x, 0.0f);

    detector->setActive(true);
    detector->setActive(true);  // the value already held changes nothing
    EXPECT_TRUE(detector->getActive());
    detector->updateTransform(engine::CCAffineTransformIdentity);
    for (unsigned int i = 0; i < kSquare.size(); ++i) {
        EXPECT_EQ(vertex(body(detector, 0), i)->x, kSquare[i].x);
        EXPECT_EQ(vertex(body(detector, 0), i)->y, kSquare[i].y);
    }

    detector->updateTransform(shift);
    detector->setActive(false);
    detector->updateTransform(engine::CCAffineTransformIdentity);  // keeps the last values
    // Corner 2 is (2, 3), and the shift made it (7, 10). Had the identity been applied while
    // inactive, it would read (2, 3) again.
    EXPECT_EQ(vertex(body(detector, 0), 2)->x, 7.0f);
    EXPECT_EQ(vertex(body(detector, 0), 2)->y, 10.0f);
}

TEST_F(ColliderDetectorTest, RotationPointByPoint) {
    CCColliderDetector* detector = CCColliderDetector::create(nullptr);
    detector->addContourData(contour(kSquare));
    detector->addContourData(contour({CCPoint(-1, 4)}));
    detector->setActive(true);
    // A quarter turn anticlockwise, then a move by (10, 20).
    const CCAffineTransform turn(0, 1, -1, 0, 10, 20);
    // Here x' = 10 - y and y' = 20 + x, so corner (2, 3) lands on (7, 22), and the second
    // contour's point (-1, 4) on (6, 19).
    detector->updateTransform(turn);
    const CCPoint expected[] = {CCPoint(10, 20), CCPoint(10, 22), CCPoint(7, 22), CCPoint(7, 20)};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(vertex(body(detector, 0), i)->x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(vertex(body(detector, 0), i)->y, expected[i].y) << i;
    }
    EXPECT_FLOAT_EQ(vertex(body(detector, 1), 0)->x, 6.0f);
    EXPECT_FLOAT_EQ(vertex(body(detector, 1), 0)->y, 19.0f);
    // The contours themselves stay in sprite space.
    auto* source = static_cast<CCContourVertex2*>(
        body(detector, 0)->getContourData()->vertexList.objectAtIndex(2));
    // Results go to the body's separate vertices. Writing them into the contour would make each
    // later update start from points already moved.
    EXPECT_EQ(source->x, 2.0f);
    EXPECT_EQ(source->y, 3.0f);
}

TEST_F(ColliderDetectorTest, BoneIsAPlainPointer) {
    // No bone lives at this address, so create, getBone and setBone may only store and return the
    // pointer; retaining or reading through it would touch invalid memory.
    auto* fakeBone = reinterpret_cast<CCBone*>(0x10);
    CCColliderDetector* detector = CCColliderDetector::create(fakeBone);
    EXPECT_EQ(detector->getBone(), fakeBone);
    // Clearing it also means that the made-up address is gone before the pool is drained.
    detector->setBone(nullptr);
    EXPECT_EQ(detector->getBone(), nullptr);
}

}  // namespace
