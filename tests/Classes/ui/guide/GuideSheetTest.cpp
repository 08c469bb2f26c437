// The guide sheet counted among its users: the frames stay while anyone holds the sheet, go with
// the last release, and a stray release never drives the count below zero.  The delivery hooks:
// a missing hook delivers nothing; installed ones receive the message and command as given.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/framework/net/Msg.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/RunningScene.h"

namespace {

using guide::GuideSheet;

// One named frame stands for the whole sheet: a null lookup in the shared cache counts as not
// loaded.
bool frameLoaded() {
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_xinshou_001.png") != nullptr;
}

class GuideSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        running = std::make_unique<enginetest::RunningScene>();
        textures = std::make_unique<enginetest::CountingTextures>();
        GuideSheet::resetForTests();
    }
    void TearDown() override {
        // The count is reached through static calls and outlives a test, so it is reset at both
        // ends. An ASSERT that stops a test early skips its remaining releases.
        GuideSheet::resetForTests();
        running.reset();
        textures.reset();
    }
    std::unique_ptr<enginetest::RunningScene> running;
    std::unique_ptr<enginetest::CountingTextures> textures;
};

TEST_F(GuideSheetTest, TheFramesStayUntilTheLastUserReleases) {
    // Without this check, a frame left in the cache would make the later expectation pass without
    // any load.
    ASSERT_FALSE(frameLoaded());
    GuideSheet::acquire();
    ASSERT_TRUE(frameLoaded());
    GuideSheet::acquire();
    EXPECT_EQ(GuideSheet::users(), 2);

    GuideSheet::release();
    EXPECT_TRUE(frameLoaded()) << "one user still draws from the sheet";
    EXPECT_NE(engine::CCTextureCache::sharedTextureCache()->textureForKey(GuideSheet::kTexture), nullptr);

    GuideSheet::release();
    EXPECT_EQ(GuideSheet::users(), 0);
    EXPECT_FALSE(frameLoaded());
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(GuideSheet::kTexture), nullptr);

    // The count is already 0. If it fell to -1 here, the acquire below would bring it only to 0.
    GuideSheet::release();
    EXPECT_EQ(GuideSheet::users(), 0) << "a stray release is ignored";
    GuideSheet::acquire();
    EXPECT_TRUE(frameLoaded()) << "the next user loads the sheet again";
    GuideSheet::release();
}

TEST(GuideDeliveryTest, MissingHooksDeliverNothingAndInstalledOnesGetWhatIsGiven) {
    guide::installDelivery(GuideDelivery{});
    // The test keeps its own reference until the last line, so one message can serve every call.
    Msg* msg = new Msg();
    EXPECT_FALSE(guide::deliverToCharacter("getNpcData", msg));
    EXPECT_FALSE(guide::deliverToBattle(msg));
    EXPECT_FALSE(guide::sendCommand("FinishUserGuide 11", true));

    std::string handler;
    std::string sent;
    Msg* received = nullptr;
    GuideDelivery d;
    d.toCharacter = [&](const char* name, Msg* m) {
        handler = name;
        received = m;
        // Comparing with a std::string compares the text, not the pointers. Only one name gets
        // true, so both answers can be checked.
        return name == std::string("getNpcData");
    };
    d.toBattle = [&](Msg* m) {
        received = m;
        // Returning false after storing the message separates a hook that declines from a missing
        // hook, which stores nothing.
        return false;
    };
    // This lambda returns nothing, so the true expected from sendCommand is not its answer.
    d.send = [&](const char* text, bool unsequenced) { sent = std::string(text) + (unsequenced ? " (unsequenced)" : ""); };
    guide::installDelivery(d);

    EXPECT_TRUE(guide::deliverToCharacter("getNpcData", msg));
    EXPECT_EQ(handler, "getNpcData");
    EXPECT_EQ(received, msg);
    EXPECT_FALSE(guide::deliverToCharacter("getEvolveData", msg)) << "the hook's answer is passed on";
    // Cleared so that the pointer left by toCharacter cannot satisfy the battle check.
    received = nullptr;
    EXPECT_FALSE(guide::deliverToBattle(msg));
    EXPECT_EQ(received, msg);
    EXPECT_TRUE(guide::sendCommand("FinishUserGuide 11", true));
    EXPECT_EQ(sent, "FinishUserGuide 11 (unsequenced)");

    // The hooks capture this function's locals by reference, so they must be replaced before those
    // locals go out of scope.
    guide::installDelivery(GuideDelivery{});
    msg->release();
}

}  // namespace
