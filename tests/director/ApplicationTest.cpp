// The application object: language, device facts, the one-instance rule.
#include <gtest/gtest.h>

#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDevice.h"
#include "tests/director/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using enginetest::ScopedEnv;

namespace {

// Checks how the application object reads its surroundings: the language from the locale
// variables, the DPI and platform from the device facts. Both tables change process-wide state row
// by row and ask the same objects again, so an answer must not be cached between calls. Each test
// holds its TestApp as a local, because a second live one aborts the program and the next test
// needs the place free.
TEST(Application, LanguageComesFromTheFirstLocaleVariableSet) {
    struct Row {
        const char* language;
        const char* lcAll;
        const char* lang;
        int expected;
    };
    // LANGUAGE goes before LC_ALL and LC_ALL before LANG: ja wins over ko_KR and it_IT and gives
    // 9. An empty LANGUAGE is passed over, so ru_RU gives 7, and a language without a code of its
    // own, such as sv_SE, gives 0.
    const Row rows[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", 1}, {"zh_TW:en", nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "pt_BR.UTF-8", 11}, {nullptr, nullptr, "sv_SE", 0},
        {nullptr, nullptr, "C", 0},           {nullptr, nullptr, nullptr, 0},
        {nullptr, nullptr, "ar", 12},          {nullptr, "de_DE.UTF-8", "fr_FR", 4},
        {"", nullptr, "ru_RU", 7},             {"ja", "ko_KR", "it_IT", 9},
    };
    directortest::TestApp app;
    for (const Row& row : rows) {
        ScopedEnv language = row.language ? ScopedEnv("LANGUAGE", row.language) : ScopedEnv::unset("LANGUAGE");
        ScopedEnv all = row.lcAll ? ScopedEnv("LC_ALL", row.lcAll) : ScopedEnv::unset("LC_ALL");
        ScopedEnv messages = ScopedEnv::unset("LC_MESSAGES");
        ScopedEnv lang = row.lang ? ScopedEnv("LANG", row.lang) : ScopedEnv::unset("LANG");
        EXPECT_EQ(static_cast<int>(app.getCurrentLanguage()), row.expected)
            << (row.language ? row.language : "-") << " " << (row.lcAll ? row.lcAll : "-") << " "
            << (row.lang ? row.lang : "-");
    }
}

TEST(Application, DpiAndPlatformFollowTheDeviceFacts) {
    struct Row {
        float scale;
        DeviceInfo::Idiom idiom;
        int dpi;
        int platform;
    };
    // Only the pad idiom gives platform 5; an unknown idiom gets a phone's 163, while Other gets
    // 160.
    const Row rows[] = {
        {1.0f, DeviceInfo::Phone, 163, 4}, {2.0f, DeviceInfo::Phone, 326, 4},  {2.0f, DeviceInfo::Pad, 264, 5},
        {1.0f, DeviceInfo::Unknown, 163, 4}, {1.0f, DeviceInfo::Other, 160, 4},
    };
    const DeviceInfo saved = deviceInfo();
    directortest::TestApp app;
    for (const Row& row : rows) {
        DeviceInfo info;
        info.screenScale = row.scale;
        info.idiom = row.idiom;
        setDeviceInfo(info);
        EXPECT_EQ(CCDevice::getDPI(), row.dpi);
        EXPECT_EQ(static_cast<int>(app.getTargetPlatform()), row.platform);
    }
    setDeviceInfo(saved);
    EXPECT_EQ(CCDevice::getDPI(), 163);  // the Linux default
}

TEST(ApplicationDeathTest, ASecondApplicationStopsTheProgram) {
    directortest::TestApp first;
    EXPECT_EQ(CCApplication::sharedApplication(), &first);
    // The statement runs in a child process, so the abort leaves this test and first alive.
    EXPECT_DEATH({ directortest::TestApp second; }, "! sm_pSharedApplication");
}

TEST(ApplicationDeathTest, AskingBeforeOneExistsStopsTheProgram) {
    EXPECT_DEATH({ CCApplication::sharedApplication(); }, "sm_pSharedApplication");
}

}  // namespace
