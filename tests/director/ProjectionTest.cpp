// The director's projections, GL defaults, depth test, blending and view-to-GL conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/kmGLMatrix.h"
#include "engine/shaders/ccGLStateCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using directortest::DirectorTest;

namespace {

// Checks the director's projection setup by reading back the matrix stacks and the recorded GL
// calls. Tests attach a view, choose a projection, then compare matrix entries or convert points;
// the GL state tests record calls instead. The matrix stacks, the director and the GL state cache
// are shared between tests, so the fixture empties the cache before and after each one. The
// drawing helper repeats the vertex transform in double precision, which gives the point
// conversion an independent check.
class Projection : public DirectorTest {
protected:
    // A cache still holding an earlier test's state would swallow calls that the recorder tests
    // expect to see.
    void SetUp() override { ccGLInvalidateStateCache(); }
    void TearDown() override {
        DirectorTest::TearDown();
        // Invalidated after the base teardown, so that whatever state the teardown itself sets is
        // forgotten too.
        ccGLInvalidateStateCache();
    }
    static kmMat4 top(kmGLEnum mode) {
        kmMat4 m;
        // Starting from identity keeps the result defined even if the getter were to write
        // nothing.
        kmMat4Identity(&m);
        kmGLGetMatrix(mode, &m);
        return m;
    }
};

TEST_F(Projection, TwoDimensionalIsAnOrthographicWindow) {
    attachView(640, 960);
    director()->setProjection(kCCDirectorProjection2D);
    const kmMat4 p = top(KM_GL_PROJECTION);
    EXPECT_FLOAT_EQ(p.mat[0], 2.0f / 640);
    EXPECT_FLOAT_EQ(p.mat[5], 2.0f / 960);
    // Entry 10 is -2 / (far - near) and entry 14 is 0, so the depth range is 2048 long and centred
    // on z 0. Across, x = 640 gives 640 * 2 / 640 - 1 = 1, the right clip edge.
    EXPECT_FLOAT_EQ(p.mat[10], -2.0f / 2048);
    EXPECT_FLOAT_EQ(p.mat[12], -1.0f);
    EXPECT_FLOAT_EQ(p.mat[13], -1.0f);
    EXPECT_FLOAT_EQ(p.mat[14], 0.0f);
    EXPECT_FLOAT_EQ(p.mat[15], 1.0f);
    kmMat4 identity;
    kmMat4Identity(&identity);
    const kmMat4 mv = top(KM_GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mv.mat[i], identity.mat[i]) << i;
    EXPECT_EQ(director()->getProjection(), kCCDirectorProjection2D);
}

TEST_F(Projection, ThreeDimensionalPutsTheEyeAtHeightOver1Point1566) {
    attachView(640, 960);
    director()->setProjection(kCCDirectorProjection3D);
    const float zEye = 960.0f / 1.1566f;
    EXPECT_FLOAT_EQ(director()->getZEye(), zEye);
    const kmMat4 mv = top(KM_GL_MODELVIEW);
    // The view matrix moves the centre of the window, (320, 480), onto the eye's axis and pushes
    // the z 0 plane back by 960 / 1.1566, about 830.
    EXPECT_NEAR(mv.mat[12], -320.0f, 1e-3);
    EXPECT_NEAR(mv.mat[13], -480.0f, 1e-3);
    EXPECT_NEAR(mv.mat[14], -zEye, 1e-3);
    // Near 0.1, far twice the eye distance.
    const kmMat4 p = top(KM_GL_PROJECTION);
    const float nearPlane = 0.1f;
    const float farPlane = 2 * zEye;
    EXPECT_NEAR(p.mat[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-6);
    EXPECT_NEAR(p.mat[14], 2 * farPlane * nearPlane / (nearPlane - farPlane), 1e-4);
    // Entry 5 is the cotangent of half the vertical field of view, so 30 degrees here means a 60
    // degree field.
    EXPECT_NEAR(p.mat[5], 1.0f / std::tan(kmDegreesToRadians(30.0f)), 1e-5);
}

TEST_F(Projection, CustomWithoutADelegateStoresTheKindAndKeepsTheMatrices) {
    attachView(640, 960);
    director()->setProjection(kCCDirectorProjection2D);
    const kmMat4 before = top(KM_GL_PROJECTION);
    director()->setProjection(kCCDirectorProjectionCustom);
    const kmMat4 after = top(KM_GL_PROJECTION);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.mat[i], before.mat[i]) << i;
    EXPECT_EQ(director()->getProjection(), kCCDirectorProjectionCustom);
}

class CountingDelegate : public CCDirectorDelegate {
public:
    void updateProjection() override { ++calls; }
    int calls = 0;
};

TEST_F(Projection, CustomWithADelegateAsksIt) {
    attachView(640, 960);
    CountingDelegate delegate;
    director()->setDelegate(&delegate);
    director()->setProjection(kCCDirectorProjectionCustom);
    EXPECT_EQ(delegate.calls, 1);
    // The delegate lives on this stack frame, so the director must let go of it before the scope
    // ends.
    director()->setDelegate(nullptr);
}

// Where the GL point `gl` (z 0) is drawn in a view of `size` points (origin top left), through
// the current matrices, computed in double precision.
CCPoint drawnAt(const CCPoint& gl, const CCSize& size) {
    // Column-major matrices, so the entry for a row and column k is mat[k * 4 + row]. In the 2D
    // projection of a 640 x 960 view, GL (100, 760) gives clip (-0.6875, 0.5833), which is view
    // point (100, 200).
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    const double point[4] = {gl.x, gl.y, 0, 1};
    double eye[4], clip[4];
    for (int row = 0; row < 4; ++row) {
        eye[row] = 0;
        for (int k = 0; k < 4; ++k) eye[row] += static_cast<double>(modelview.mat[k * 4 + row]) * point[k];
    }
    for (int row = 0; row < 4; ++row) {
        clip[row] = 0;
        for (int k = 0; k < 4; ++k) clip[row] += static_cast<double>(projection.mat[k * 4 + row]) * eye[k];
    }
    // Dividing by clip[3] is what gives 3D its perspective; in 2D it is 1. The y term is
    // subtracted because clip space points up and view points count down.
    return CCPoint(static_cast<float>((clip[0] / clip[3] + 1) / 2 * size.width),
                   static_cast<float>((1 - clip[1] / clip[3]) / 2 * size.height));
}

TEST_F(Projection, ConvertToGLIsExactIn2DAndTheInverseOfTheDrawingIn3D) {
    attachView(640, 960);
    const CCPoint points[] = {CCPoint(0, 0), CCPoint(100, 200), CCPoint(639, 959), CCPoint(320, 480)};
    director()->setProjection(kCCDirectorProjection2D);
    for (const CCPoint& p : points) {
        const CCPoint gl = director()->convertToGL(p);
        // Exact up to the float rounding of the clip-space round trip.
        EXPECT_NEAR(gl.x, p.x, 1e-3);
        // The y axis turns over: view point (100, 200) becomes GL (100, 760).
        EXPECT_NEAR(gl.y, 960 - p.y, 1e-3);
    }
    // In 3D the window's edges lie a little inside the design area (the eye distance is
    // height / 1.1566, not the exact height / (2 tan 30°)), so the mapping is near the 2D one;
    // but it is the drawing's exact inverse: what is drawn at a view point converts back to
    // it (a float inverse strays by a tenth of a point, and a touch on an item's edge misses).
    director()->setProjection(kCCDirectorProjection3D);
    for (const CCPoint& p : points) {
        const CCPoint gl = director()->convertToGL(p);
        // The tolerance of one point covers the eye distance: half the visible height is 830.02 *
        // tan 30°, about 479.2 instead of 480, so an edge point moves by about 0.8. The centre
        // does not move.
        EXPECT_NEAR(gl.x, p.x, 1.0f);
        EXPECT_NEAR(gl.y, 960 - p.y, 1.0f);
        const CCPoint back = drawnAt(gl, CCSize(640, 960));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST_F(Projection, ConvertToGLAnswersItsInputForASingularTransformOrWithoutAView) {
    enginetest::LogCapture capture;
    EXPECT_EQ(director()->convertToGL(CCPoint(5, 6)).y, 6.0f);  // no view: refused
    EXPECT_EQ(capture.count("refused"), 1u);

    attachView(640, 960);
    director()->setProjection(kCCDirectorProjection2D);
    // The stack is switched to the projection because the multiplication acts on the current mode.
    // Identity with its diagonal cleared is all zeros, so the product is zero as well and has no
    // inverse.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmMat4 zero;
    kmMat4Identity(&zero);
    zero.mat[0] = zero.mat[5] = zero.mat[10] = zero.mat[15] = 0.0f;
    kmGLMultMatrix(&zero);
    // Back to the modelview stack, so that later matrix calls do not land on the projection.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    const CCPoint same = director()->convertToGL(CCPoint(12, 34));
    EXPECT_EQ(same.x, 12.0f);
    // The input comes back as given, without the flip that would have made 34 into 926.
    EXPECT_EQ(same.y, 34.0f);
}

TEST_F(Projection, GLDefaultValuesMakeTheseCalls) {
    attachView(640, 960);
    director()->setProjection(kCCDirectorProjection2D);
    // The projection is set before this line, so its state may already be cached; forgetting it
    // makes the defaults below issue their calls in full.
    ccGLInvalidateStateCache();
    gl::ScopedRecorder recorder;
    director()->setGLDefaultValues();
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{
                                    "glEnable(3042)", "glBlendFunc(1, 771)", "glDisable(2929)",
                                    "glViewport(0, 0, 640, 960)", "glClearColor(0, 0, 0, 1)"}));
}

TEST_F(Projection, DepthTestOnClearsToOneWithLessOrEqual) {
    gl::ScopedRecorder recorder;
    director()->setDepthTest(true);
    director()->setDepthTest(false);
    // Switching on sends the clear depth and the comparison along with the enable; switching off
    // sends just the disable.
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"glClearDepthf(1)", "glEnable(2929)", "glDepthFunc(515)",
                                                          "glDisable(2929)"}));
}

TEST_F(Projection, BlendPairsAreCachedAndOneZeroTurnsBlendingOff) {
    gl::ScopedRecorder recorder;
    // The cache is empty after SetUp, so this first call must reach GL even if blending is already
    // off.
    director()->setAlphaBlending(false);
    director()->setAlphaBlending(false);  // cached: nothing
    director()->setAlphaBlending(true);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // cached
    // After the cache is emptied the same pair goes out again, the enable included, which accounts
    // for the last two recorded calls.
    ccGLInvalidateStateCache();
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"glDisable(3042)", "glEnable(3042)", "glBlendFunc(1, 771)",
                                                          "glEnable(3042)", "glBlendFunc(1, 771)"}));
}

}  // namespace
