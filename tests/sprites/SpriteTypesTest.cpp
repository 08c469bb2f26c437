// The vertex and quad records are uploaded to GL as they are: their layout is the contract
// the attribute pointers (stride 24; colour at 12, texture coordinates at 16) rely on.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/base/CCProtocols.h"
#include "engine/base/ccTypes.h"

using namespace engine;

// Pins down the memory layout of the vertex types and the arithmetic of the colour helpers. A
// vertex is three floats of position, four colour bytes and two floats of texture coordinates, 12
// + 4 + 8 = 24 bytes. A quad is four of these without padding, 96 bytes, in the order top left,
// bottom left, top right, bottom right.
TEST(SpriteTypes, VertexAndQuadLayout) {
    EXPECT_EQ(sizeof(ccSpriteVertex), 24u);
    EXPECT_EQ(offsetof(ccSpriteVertex, vertices), 0u);
    EXPECT_EQ(offsetof(ccSpriteVertex, colors), 12u);
    EXPECT_EQ(offsetof(ccSpriteVertex, texCoords), 16u);
    EXPECT_EQ(sizeof(ccSpriteQuad), 96u);
    EXPECT_EQ(offsetof(ccSpriteQuad, tl), 0u);
    EXPECT_EQ(offsetof(ccSpriteQuad, bl), 24u);
    EXPECT_EQ(offsetof(ccSpriteQuad, tr), 48u);
    EXPECT_EQ(offsetof(ccSpriteQuad, br), 72u);
    EXPECT_EQ(sizeof(ccColor4B), 4u);
    EXPECT_EQ(sizeof(ccColor4F), 16u);
    EXPECT_EQ(sizeof(ccTex2F), 8u);
}

TEST(SpriteTypes, ColourConversionsAndBlendPairs) {
    // Bytes are divided by 255, so 51 becomes 0.2 and 102 becomes 0.4.
    const ccColor4F fromBytes = ccc4FFromccc4B(ccc4(255, 0, 51, 102));
    EXPECT_TRUE(ccc4FEqual(fromBytes, ccc4f(1.0f, 0.0f, 0.2f, 0.4f)));
    // A three-channel colour has no alpha to convert, so the result must be opaque.
    const ccColor4F fromRgb = ccc4FFromccc3B(ccc3(0, 255, 0));
    EXPECT_TRUE(ccc4FEqual(fromRgb, ccc4f(0.0f, 1.0f, 0.0f, 1.0f)));
    // The two differ in alpha alone, so a comparison of only the RGB channels would fail here.
    EXPECT_FALSE(ccc4BEqual(ccc4(1, 2, 3, 4), ccc4(1, 2, 3, 5)));

    EXPECT_EQ(kCCBlendFuncPremultiplied.src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(kCCBlendFuncPremultiplied.dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(kCCBlendFuncAlphaNonPremultiplied.src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_TRUE(ccBlendFuncEqual(kCCBlendFuncDisable, _ccBlendFunc{GL_ONE, GL_ZERO}));
    EXPECT_FALSE(ccBlendFuncEqual(kCCBlendFuncPremultiplied, kCCBlendFuncAlphaNonPremultiplied));
}
