// The grey routine without a GL context: screens' GL-free tests read a grey sprite by its
// program.
#include <gtest/gtest.h>

#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"

using engine::CCSprite;

namespace {

class SpriteGreyTest : public ::testing::Test {
protected:
    static engine::CCGLProgram* program(const char* key) {
        return engine::CCShaderCache::sharedShaderCache()->programForKey(key);
    }

    enginetest::RunningScene running;
};

// Without a GL context the sprite still holds the grey program, so screens' GL-free tests can
// read that a caption is grey; greying again, or another sprite, uses the same program.
TEST_F(SpriteGreyTest, ASpriteGreyedWithoutAContextHoldsTheCachedGreyProgram) {
    CCSprite* sprite = CCSprite::createEmpty();
    CCSprite* other = CCSprite::createEmpty();
    engine::CCGLProgram* ordinary = sprite->getShaderProgram();
    greySprite(sprite);
    engine::CCGLProgram* grey = program(kShaderSpriteGrey);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, ordinary);
    EXPECT_EQ(sprite->getShaderProgram(), grey);
    EXPECT_EQ(grey->getProgram(), 0u) << "unbuilt without a context";
    greySprite(sprite);
    greySprite(other);
    EXPECT_EQ(sprite->getShaderProgram(), grey);
    EXPECT_EQ(other->getShaderProgram(), grey);

    enginetest::LogCapture log;
    greySprite(nullptr);
    greySprite(nullptr);
    EXPECT_LE(log.count("greySprite: no sprite to grey"), 1u);
}

}  // namespace
