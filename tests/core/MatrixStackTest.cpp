/*
 * These tests cover a growable stack of 4x4 matrices and the OpenGL-style matrix state built on
 * three such stacks. The stack tests follow capacity, count and top through growth, popping and
 * release. The fixture tests drive the global state through its mode, push, pop and multiply
 * calls, then read the result back by mode. They also separate misuse that stops the process from
 * misuse that is refused with a log line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMatrixStack.h"
#include "engine/support/CCAssert.h"
#include "tests/support/TestSupport.h"

using engine::kmMat4;
using enginetest::LogCapture;

namespace {

kmMat4 filled(float value) {
    kmMat4 m;
    for (float& v : m.mat) v = value;
    return m;
}

kmMat4 identity() {
    kmMat4 m;
    engine::kmMat4Identity(&m);
    return m;
}

kmMat4 translation(float x, float y, float z) {
    kmMat4 m;
    engine::kmMat4Translation(&m, x, y, z);
    return m;
}

// The comparison is bit for bit, without tolerance, so even 0.0 and -0.0 differ. Expected matrices
// should therefore be exactly representable or come from the same engine calls.
bool same(const kmMat4& a, const kmMat4& b) {
    return memcmp(a.mat, b.mat, sizeof(a.mat)) == 0;
}

// The output starts as all -1, so a read that writes nothing is recognisable: it returns
// filled(-1.0f). Several tests use that as the sign of a missing top or a bad mode.
kmMat4 get(engine::kmGLEnum mode) {
    kmMat4 m = filled(-1.0f);
    engine::kmGLGetMatrix(mode, &m);
    return m;
}

}  // namespace

TEST(km_mat4_stack, GrowsByFiftyWhenAPushFillsIt) {
    engine::km_mat4_stack stack;
    engine::km_mat4_stack_initialize(&stack);
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    for (int i = 1; i <= 30; ++i) {
        const kmMat4 m = filled(static_cast<float>(i));
        engine::km_mat4_stack_push(&stack, &m);
        EXPECT_EQ(stack.item_count, i);
        // Growth happens on the push that uses the last slot, not on the one after it. Push 29
        // leaves the capacity at 30 and push 30 raises it to 30 + 50 = 80, so a push always leaves
        // a free slot.
        EXPECT_EQ(stack.capacity, i < 30 ? 30 : 80) << "after push " << i;
        ASSERT_NE(stack.top, nullptr);
        EXPECT_TRUE(same(*stack.top, m));
    }
    // Growth kept every matrix.
    for (int i = 30; i >= 1; --i) {
        ASSERT_NE(stack.top, nullptr);
        EXPECT_TRUE(same(*stack.top, filled(static_cast<float>(i)))) << i;
        engine::km_mat4_stack_pop(&stack);
    }
    // An empty stack is marked by a null top, both after initialising and after the last pop.
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.item_count, 0);

    engine::km_mat4_stack_release(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
}

TEST(km_mat4_stack, PushOfTheTopSurvivesGrowth) {
    engine::km_mat4_stack stack;
    engine::km_mat4_stack_initialize(&stack);
    const kmMat4 first = filled(5.0f);
    engine::km_mat4_stack_push(&stack, &first);
    // The source of each push is the stack's own top. With the first push these 29 make 30, and
    // the last one also grows the stack, so the matrix must be copied correctly even if its
    // storage moves during the call.
    for (int i = 1; i < 30; ++i) engine::km_mat4_stack_push(&stack, stack.top);
    EXPECT_EQ(stack.capacity, 80);
    EXPECT_TRUE(same(*stack.top, first));
    engine::km_mat4_stack_release(&stack);
}

TEST(km_mat4_stack, PopOfEmptyStackStops) {
    engine::km_mat4_stack stack;
    engine::km_mat4_stack_initialize(&stack);
    // The death check runs the pop in a child process, so the stack in this process is unchanged
    // and still has to be released.
    EXPECT_DEATH(engine::km_mat4_stack_pop(&stack), "Cannot pop an empty stack");
    engine::km_mat4_stack_release(&stack);
}

// The GL matrix state is process-wide: every test starts and ends without it.
class kmGLMatrixTest : public ::testing::Test {
protected:
    // Freeing first removes state left by earlier tests, and clearing the once flags keeps the
    // refusal counts below independent of which tests ran before.
    void SetUp() override {
        engine::kmGLFreeAll();
        engine::resetRefusalOnceFlags();
    }
    void TearDown() override { engine::kmGLFreeAll(); }
};

TEST_F(kmGLMatrixTest, FirstCallPutsOneIdentityOnEveryStack) {
    for (engine::kmGLEnum mode :
         {engine::KM_GL_MODELVIEW, engine::KM_GL_PROJECTION, engine::KM_GL_TEXTURE}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(same(get(mode), identity()));
        // Exactly one: after one pop the stack has no top.
        engine::kmGLMatrixMode(mode);
        engine::kmGLPopMatrix();
        LogCapture capture;
        // With no top to copy, the read leaves the -1 fill in place. It also logs a refusal, which
        // the capture above collects.
        EXPECT_TRUE(same(get(mode), filled(-1.0f)));
    }
    // These are the values OpenGL gives to GL_MODELVIEW, GL_PROJECTION and GL_TEXTURE.
    EXPECT_EQ(engine::KM_GL_MODELVIEW, 5888u);
    EXPECT_EQ(engine::KM_GL_PROJECTION, 5889u);
    EXPECT_EQ(engine::KM_GL_TEXTURE, 5890u);
}

TEST_F(kmGLMatrixTest, ModelViewIsSelectedFirstAndPushPopRestoresTop) {
    const kmMat4 move = translation(1, 2, 3);
    engine::kmGLMultMatrix(&move);  // the first call selects the model-view stack
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), move));
    EXPECT_TRUE(same(get(engine::KM_GL_PROJECTION), identity()));

    engine::kmGLPushMatrix();
    // Push duplicates the top, so the translation adds to the move already there: x becomes 1 + 10
    // = 11. The pop later drops that copy and uncovers the original.
    engine::kmGLTranslatef(10, 0, 0);
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), translation(11, 2, 3)));
    engine::kmGLLoadIdentity();
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), identity()));
    engine::kmGLPopMatrix();
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), move));

    engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
    const kmMat4 scale = filled(2.0f);
    // The top here is identity, so the product is the operand itself and can be compared exactly.
    engine::kmGLMultMatrix(&scale);
    EXPECT_TRUE(same(get(engine::KM_GL_PROJECTION), scale));
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), move));
}

TEST_F(kmGLMatrixTest, MultiplyAppliesTheNewMatrixFirst) {
    kmMat4 scale = identity();
    scale.mat[0] = 2;
    const kmMat4 move = translation(5, 0, 0);
    engine::kmGLMultMatrix(&move);
    engine::kmGLMultMatrix(&scale);
    kmMat4 expected;
    engine::kmMat4Multiply(&expected, &move, &scale);
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), expected));
    // Element 12 holds the x translation. Scaling first and then moving leaves it at 5, while the
    // opposite order would double it to 10.
    EXPECT_EQ(get(engine::KM_GL_MODELVIEW).mat[12], 5);
}

TEST_F(kmGLMatrixTest, GetWithInvalidModeLeavesOutputUntouched) {
    EXPECT_TRUE(same(get(1234), filled(-1.0f)));
    EXPECT_TRUE(same(get(0), filled(-1.0f)));
}

// Selecting an unknown mode stops the process, while reading with one, as above, merely leaves the
// output alone.
TEST_F(kmGLMatrixTest, InvalidModeStops) {
    EXPECT_DEATH(engine::kmGLMatrixMode(1234), "Invalid matrix mode specified");
}

TEST_F(kmGLMatrixTest, PopBeforeFirstUseStops) {
    EXPECT_DEATH(engine::kmGLPopMatrix(), "Cannot Pop empty matrix stack");
}

TEST_F(kmGLMatrixTest, PopPastTheLastMatrixStops) {
    // This call creates the state with one identity per stack. The first pop removes that identity
    // and the second finds the stack empty, which gives a different message from popping before
    // any state exists.
    engine::kmGLLoadIdentity();
    engine::kmGLPopMatrix();
    EXPECT_DEATH(engine::kmGLPopMatrix(), "Cannot pop an empty stack");
}

TEST_F(kmGLMatrixTest, CallsThatNeedAMissingTopAreRefused) {
    engine::kmGLMatrixMode(engine::KM_GL_PROJECTION);
    engine::kmGLPopMatrix();  // the projection stack now has no top

    LogCapture capture;
    const kmMat4 m = filled(3.0f);
    engine::kmGLLoadIdentity();
    engine::kmGLMultMatrix(&m);
    engine::kmGLTranslatef(1, 2, 3);
    engine::kmGLPushMatrix();
    EXPECT_TRUE(same(get(engine::KM_GL_PROJECTION), filled(-1.0f)));
    // Load, multiply, translate, push and the read inside get each log one refusal, which makes
    // five.
    EXPECT_EQ(capture.count("refused: Matrix stack is empty"), 5u);

    // The other stacks are unharmed, and the refused push added nothing.
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), identity()));
    // The projection stack is still selected, because reading by mode does not change the
    // selection. Had the refused push stored anything, this pop would succeed.
    EXPECT_DEATH(engine::kmGLPopMatrix(), "Cannot pop an empty stack");
}

// Unlike loading identity or multiplying, translating does not set up the state on first use; it
// is refused instead.
TEST_F(kmGLMatrixTest, TranslateBeforeFirstUseIsRefused) {
    LogCapture capture;
    engine::kmGLTranslatef(1, 2, 3);
    EXPECT_EQ(capture.count("refused: Matrix stack is empty"), 1u);
    // It did not create the state: popping still finds none.
    EXPECT_DEATH(engine::kmGLPopMatrix(), "Cannot Pop empty matrix stack");
}

TEST_F(kmGLMatrixTest, FreeAllStartsAfresh) {
    const kmMat4 move = translation(1, 2, 3);
    engine::kmGLMatrixMode(engine::KM_GL_TEXTURE);
    engine::kmGLMultMatrix(&move);
    engine::kmGLFreeAll();
    // The texture stack held the move before the release. Reading identity now shows that the
    // contents were dropped and built anew by this read.
    EXPECT_TRUE(same(get(engine::KM_GL_TEXTURE), identity()));
    // The fresh state selects the model-view stack again.
    engine::kmGLMultMatrix(&move);
    EXPECT_TRUE(same(get(engine::KM_GL_MODELVIEW), move));
    EXPECT_TRUE(same(get(engine::KM_GL_TEXTURE), identity()));
}
