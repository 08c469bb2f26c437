// The uniform value cache on its own: no GL call is made.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/shaders/CCGLProgram.h"

using engine::CCGLProgram;

namespace {

TEST(GLProgramValues, UpdateUniformLocationComparesLengthAndBytes) {
    CCGLProgram program;
    const unsigned char a[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned char b[32] = {};
    memcpy(b, a, sizeof b);
    EXPECT_FALSE(program.updateUniformLocation(-1, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(0, a, 16));
    EXPECT_FALSE(program.updateUniformLocation(0, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(0, a, 32));  // longer: changed
    EXPECT_FALSE(program.updateUniformLocation(0, b, 32));
    b[31] = 1;
    EXPECT_TRUE(program.updateUniformLocation(0, b, 32));
    EXPECT_TRUE(program.updateUniformLocation(0, b, 16));  // shorter: changed
    EXPECT_FALSE(program.updateUniformLocation(0, a, 16));
    EXPECT_TRUE(program.updateUniformLocation(7, a, 16));  // locations are apart
}

}  // namespace
