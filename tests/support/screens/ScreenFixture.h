#pragma once
// The screens' GL-free fixture: gametest::ControllerFixture's running scene, language texts
// and six controllers, with ScreenWorld's tables, player, connection, recorders, clock and
// real hub (see ScreenWorld.h), textures under the counting recorder and the screen metrics of
// a 640 x 960 window.
//
//   TEST_F(ScreenFixture, TheEquipButtonSendsTheCommand) {
//       auto* panel = screenstest::switchTo<EquipPanel>(PanelType_Equip);
//       ASSERT_NE(panel, nullptr);
//       step();
//       EXPECT_TRUE(screenstest::press(panel->equipButton()));
//       commands().expectSent({"Equip 1 31"});
//   }
#include <memory>

#include "tests/support/CountingTextures.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/screens/ScreenWorld.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace screenstest {

class ScreenFixture : public ScreenWorldFixture<gametest::ControllerFixture> {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        textures_ = std::make_unique<enginetest::CountingTextures>();
        screen_ = std::make_unique<uitoolkittest::ScopedScreen>(960.0f);
        world().setUp(running.scene());
        if (HasFatalFailure()) return;
        step();
    }
    void TearDown() override {
        world().tearDown();
        // The textures' scope ends after the scene is gone.
        running.finish();
        screen_.reset();
        textures_.reset();
        ControllerFixture::TearDown();
    }

    // `frames` frames of 1/30 s on the manual clock.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) running.step(1.0 / 30);
    }
    void oneFrame() override { step(); }

private:
    std::unique_ptr<enginetest::CountingTextures> textures_;
    std::unique_ptr<uitoolkittest::ScopedScreen> screen_;
};

}  // namespace screenstest
