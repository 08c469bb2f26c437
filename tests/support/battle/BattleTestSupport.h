#pragma once
// What the battle's tests share.
//
// BattleFixture: the sample tables and language file loaded, a recording AudioPort, a seeded
// random source, the notification and box recorders, and a running scene; effect exports are
// written into the case's own bundle (writeEffect), so a case can make one non-looping or
// leave one out.
//
// StageAnswerer: records the five stage notifications and completes each stage's callback at
// once or after k frames (by notification name), as the screen and the action objects would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/battle/action/ActionFramework.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCConfiguration.h"
#include "tests/support/CountingTextures.h"
#include "tests/support/RunningScene.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/model/SampleDataFixture.h"
#include "tools/armature/ExportWriter.h"

namespace battletest {

// An effect export: armature `name`, one bone, movement 0 of `frames` frames, looping or not.
armaturewriters::ExportValue effectTree(const std::string& name, int frames, bool loop);
// Writes it at image/battle/<name>/<name>.ExportJson under `root`.
void writeEffect(const std::string& root, const std::string& name, int frames, bool loop = true);

// Record builders.
DT_BuffEffect* buffOf(int64_t leader, int64_t actor, int64_t mifaTypeId, bool activated = false, bool hasFlag = false);
DT_BattleActionResult* actionOf(int64_t leader, int64_t actor, int kind, int64_t value,
                              std::vector<DT_BattleActionResult*> consequences = {},
                              std::vector<DT_BuffEffect*> pre = {}, std::vector<DT_BuffEffect*> post = {});
DT_BattleRoundResult* roundOf(std::vector<DT_BattleActionResult*> turns, std::vector<DT_BuffEffect*> pre = {});
DT_BattleActor* actorOf(int64_t id, int64_t typeId, int maxHp, int quality = 3);
DT_BattleResult* battleOf(std::vector<DT_BattleRoundResult*> rounds, std::vector<DT_BattleActor*> attackers = {},
                        std::vector<DT_BattleActor*> defenders = {}, int64_t attackerLeader = 100,
                        int64_t defenderLeader = -1);

class BattleFixture : public modeltest::SampleDataFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain RGBA picture of the size at `relative` in the case's bundle.
    void putImage(const std::string& relative, int width, int height);
    // Sprite frames of those names on one texture, each of its own size (so a sprite tells
    // which it shows); the cell's plates and frames and the sample icons by default.
    void addFrames(const std::vector<std::string>& names);
    void addBattleFrames();
    // The battle frames and those the battle screen takes from the common sheet.
    void addScreenFrames();
    // The settlement's scene files and the sheets they name, copied from the game bundle.
    void addSettlementFiles();
    // The case's file of music `index`, each its own (the game's music 1 to 3 are one file).
    static std::string musicFile(int index);
    // The audio call that starts music `index` looping.
    static std::string musicCall(int index);
    // Steps `frames` frames of `seconds` each.
    void frames(int count, double seconds = 1.0 / 30);
    // The scene's root for the case's nodes.
    engine::CCNode* stage() { return running->scene(); }

    std::unique_ptr<enginetest::RunningScene> running;
    std::unique_ptr<gametest::RecordingAudioPort> audio;
    uint32_t randomState = 7;
    std::unique_ptr<enginetest::CountingTextures> textures;
};

// The receiver of a battle's finish callback, as the root layer's handler: records each value.
class FinishRecorder : public engine::CCObject {
public:
    static FinishRecorder* create();
    // A call to onFinish with no object (the settlement sets one before each execution).
    engine::CCCallFuncO* callback();
    void onFinish(engine::CCObject* value);
    const std::vector<int>& values() const { return values_; }

private:
    std::vector<int> values_;
};

class StageAnswerer {
public:
    struct Stage {
        std::string name;
        FightActionFramework* action;  // not retained; valid while its queue holds it
        std::string detail;            // "leader=L actor=A kind=K value=V" or "effects=N"
    };

    StageAnswerer();
    ~StageAnswerer();
    StageAnswerer(const StageAnswerer&) = delete;
    StageAnswerer& operator=(const StageAnswerer&) = delete;

    // Frames before a stage of that notification completes (0: inside the post; -1: never);
    // delayOf, when set, decides instead.  "UI_Fight_RefreshRoundCount" and "UI_Fight_Finish"
    // are recorded too (with the count), never answered.
    std::map<std::string, int> delays;
    std::function<int(const Stage&)> delayOf;
    // Called for each stage before it is answered (a case may act on the action).
    std::function<void(const Stage&)> onStage;

    // One frame passed: completes the stages now due, in the order they were posted.
    void frame();
    const std::vector<Stage>& stages() const { return stages_; }
    std::vector<std::string> names() const;
    std::vector<std::string> lines() const;

private:
    class Listener;
    struct Due {
        int frames;
        engine::CCCallFuncO* cbk;  // retained
    };
    void onPost(const std::string& name, engine::CCObject* object);

    std::vector<Listener*> listeners_;
    std::vector<Stage> stages_;
    std::vector<Due> due_;
};

}  // namespace battletest
