#pragma once
// What the pop-up tests share: a written data set (the case's tables and the texts below),
// the bundle's scene files and sheets of the pop-ups, a running scene without GL, a fresh
// player whose own character is `own`, the pop-up host on the scene, and the recorders of
// commands, boxes, posts and sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/RunningScene.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/net/NetTestSupport.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/model/ScopedGameClock.h"

namespace hometest {

class PopupFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the case's tables and texts, copies the pop-ups' files and starts the scene.
    void start();
    // A node read from "ccb/<name>" with its loader and, when asked, the common frame's.
    engine::CCNode* read(const std::string& name, engine::CCNodeLoader* loader, bool withFrame);
    // Adds `node` to the running scene and runs one frame.
    void show(engine::CCNode* node);
    void frames(int count, double seconds = 1.0 / 30);
    // A companion of the player's line-up at `position` (1 up), the player's own one when `own`.
    NPC* addNpc(const std::string& position, bool own = false);
    static std::string langText(int id);
    // The names of the notifications of `names` posted since the recorder started.
    std::vector<std::string> posted() const;

    Person* person = nullptr;
    NPC* own = nullptr;
    std::unique_ptr<enginetest::RunningScene> running;
    std::unique_ptr<nettest::NetEnvironment> net;
    std::unique_ptr<gametest::CommandRecorder> commands;
    std::unique_ptr<gametest::BoxRecorder> boxes;
    std::unique_ptr<gametest::PostRecorder> posts;
    std::unique_ptr<gametest::RecordingAudioPort> audio;
    std::unique_ptr<modeltest::ScopedGameClock> clock;
    std::unique_ptr<enginetest::CountingTextures> textures;
};

}  // namespace hometest
