// The guest recovery picture read back from its file, and the Linux alert modal: typing
// through the edit box's scripted input, a press of its second button, and the touches it
// swallows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Classes/PlatformBridge.h"
#include "Classes/UIAlertViewManage.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/platform/GL.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "tests/Classes/shell/gl/ShellGLFixture.h"
#include "tests/support/PngReader.h"
#include "tests/support/game/GameTestSupport.h"
#include "tools/gen_game_assets/Art.h"

namespace {

using namespace engine;

class BridgesGLTest : public shelltest::ShellGLTest {
protected:
    void SetUp() override {
        ShellGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gametest::resetSharedState();
    }
    static std::string writable() { return CCFileUtils::sharedFileUtils()->getWritablePath(); }
    static unsigned modeOf(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 0777;
    }
};

struct Pixel {
    int r, g, b;
};

Pixel at(const enginetest::PngImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                     static_cast<size_t>(image.channels);
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

// Whether some pixel of rows [top, bottom) within the middle half is dark.
bool darkIn(const enginetest::PngImage& image, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y) {
        for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
            const Pixel p = at(image, x, y);
            if (p.r < 90 && p.g < 90 && p.b < 90) return true;
        }
    }
    return false;
}

TEST_F(BridgesGLTest, TheRecoveryPictureShowsTheLogoAndEveryLabelBand) {
    // With `clipped`, asked for while the frame has the scissor test on with an empty box (a
    // frame a test run does not read): the picture is whole all the same, the test still on.
    struct Case {
        const char* password;
        bool clipped;
    };
    const engine::gl::Api& gl = engine::gl::api();
    for (const Case& c : {Case{"pw-123", false}, Case{"", false}, Case{"pw-123", true}}) {
        const char* password = c.password;
        SCOPED_TRACE(std::string(password) + (c.clipped ? ", clipped" : ""));
        std::filesystem::remove_all(writable() + "album");
        if (c.clipped) {
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glScissor(0, 0, 0, 0);
        }
        CCUserDefault::sharedUserDefault()->setStringForKey("GuestA", "guest8812");
        CCUserDefault::sharedUserDefault()->setStringForKey("GuestP", password);
        gametest::BoxRecorder boxes;
        PlatformBridge::saveGuestRecoveryPicture();
        EXPECT_EQ(gl.glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE, c.clipped);
        gl.glDisable(GL_SCISSOR_TEST);
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{"随机生成的账号已截屏保存至相册"});

        const std::string picture = writable() + "MyCurScene3.png";
        enginetest::PngImage image;
        std::string error;
        ASSERT_TRUE(enginetest::readPng(picture, &image, &error)) << error;
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 960);
        EXPECT_EQ(modeOf(picture), 0600u);
        const Pixel corner = at(image, 5, 5);
        EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255) << "a white field";
        // The logo: 256 × 256, its top centre 30 below the top.
        const assetgen::Rgba logo = assetgen::assetColor("logo.png");
        const Pixel quarter = at(image, 320 - 128 + 64, 30 + 64);
        EXPECT_NEAR(quarter.r, logo.r, 3);
        EXPECT_NEAR(quarter.g, logo.g, 3);
        EXPECT_NEAR(quarter.b, logo.b, 3);
        // The bands from the top: the two captions, the two values, the note.
        EXPECT_TRUE(darkIn(image, 430 - 16, 430 + 16)) << "临时账号";
        EXPECT_TRUE(darkIn(image, 470 - 14, 470 + 14)) << "GuestA";
        EXPECT_TRUE(darkIn(image, 570 - 16, 570 + 16)) << "恢复码, drawn whatever the password";
        EXPECT_EQ(darkIn(image, 610 - 14, 610 + 14), password[0] != '\0') << "GuestP";
        EXPECT_TRUE(darkIn(image, 800 - 16, 800 + 16)) << "the note";

        EXPECT_EQ(modeOf(writable() + "album"), 0700u);
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(writable() + "album")) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("guest-recovery-", 0), 0u) << name;
            EXPECT_EQ(modeOf(entry.path().string()), 0600u);
            ++copies;
        }
        EXPECT_EQ(copies, 1);
    }
}

TEST_F(BridgesGLTest, TheModalTakesTypedTextAndItsSecondButtonPostsIt) {
    platform::TextInputBridge::install();
    gametest::PostRecorder posts({"Data_FromUIAlertView"});
    PlatformBridge::showChatInputAlert(0);
    harness.step(1.0 / 30);
    EXPECT_EQ(tap(), 0) << "the modal swallows touches below it";
    const std::string typed = "hello 你好";
    platform::TextInputBridge::typeText(typed.data(), typed.size());
    harness.step(1.0 / 30);
    EXPECT_TRUE(posts.posts().empty());
    // Button 1 sits at 72 % of the panel's width and 16 % of its height (design 640 × 960,
    // frame scale 0.5, touches from the top).
    int id = 1;
    float x = (64.0f + 512.0f * 0.72f) * 0.5f;
    float y = 480.0f - (316.8f + 326.4f * 0.16f) * 0.5f;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(posts.posts(), (std::vector<gametest::PostRecorder::Post>{{"Data_FromUIAlertView", "CCString", typed}}));
    harness.step(1.0 / 30);
    EXPECT_EQ(tap(), 1) << "the modal is gone";
    platform::TextInputBridge::uninstall();
}

TEST_F(BridgesGLTest, ReturnConfirmsAndTheFieldKeepsToTheLimit) {
    platform::TextInputBridge::install();
    gametest::PostRecorder posts({"Data_FromUIAlertView"});
    PlatformBridge::showChatInputAlert(0);
    harness.step(1.0 / 30);
    // 76 units fit; the 77th is refused, and so is a paste over the limit, whole.
    const std::string fits(76, 'x');
    platform::TextInputBridge::typeText(fits.data(), fits.size());
    platform::TextInputBridge::typeText("y", 1);
    platform::TextInputBridge::typeText("\n", 1);
    harness.step(1.0 / 30);
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(posts.posts()[0].text, fits);

    PlatformBridge::showChatInputAlert(0);
    harness.step(1.0 / 30);
    const std::string pasted = std::string(77, 'p') + "\n";
    platform::TextInputBridge::typeText(pasted.data(), pasted.size());
    harness.step(1.0 / 30);
    ASSERT_EQ(posts.posts().size(), 2u);
    EXPECT_EQ(posts.posts()[1].text, "");
    platform::TextInputBridge::uninstall();
}

}  // namespace
