#pragma once
// The fixture of the controller tests: a running scene for the overlays (GL-free), the
// message-box record cleared, and what earlier cases of the process left put back
// (resetSharedState: the language texts of the game bundle, no loaded tables, an empty
// dispatcher queue, and the game manager's six controllers, created once per process,
// observing the case's notification centre).
//
// A case that connects installs its own NetConfig; this fixture starts no connection.
#include <gtest/gtest.h>

#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace gametest {

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::ensurePool();
        resetSharedState();
        boxes.clear();
    }

    // The language text of `id`, as the handlers show it.
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }

    enginetest::RunningScene running;
    BoxRecorder boxes;
};

}  // namespace gametest
