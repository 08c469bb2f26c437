// The sound manager on a recording audio port: the switches, the tables and the refused
// indexes; and once on the real facade over the null device.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/main/manager/AudioPort.h"
#include "Classes/main/manager/SoundManager.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCAssert.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"

namespace {

// Resolves a path of the sound tables the way the engine does, since the recorder's entries hold
// full paths.
std::string full(const char* file) {
    return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
}

// Builds the text the recorder is expected to hold, such as playEffect(path,once). Without rest
// there is no comma, as in unloadEffect(path).
std::string call(const char* operation, const char* file, const char* rest = nullptr) {
    return std::string(operation) + "(" + full(file) + (rest != nullptr ? std::string(",") + rest : "") + ")";
}

const char* const kDefaultMusic = "music/music_temporary/bg/default.mp3";
const char* const kBattleMusic = "music/music_temporary/bg/pvee.mp3";

// Runs the shared SoundManager against a recorder instead of a device. The manager outlives each
// case, so cases must call resetForTesting() before relying on its state.
class SoundManagerTest : public ::testing::Test {
protected:
    // A settings store of the case's own, empty at its start: what an earlier case of the
    // process stored is written to that case's folder and unloaded first.
    void SetUp() override {
        // Some refusals are logged just once per process, so the flags are cleared to let this
        // case see its own.
        engine::resetRefusalOnceFlags();
        engine::CCUserDefault::purgeSharedUserDefault();
        // The variables are wrapped in optional so that they change only now, after the purge
        // above has finished with the old folder.
        config.emplace("XDG_CONFIG_HOME", settings.file("config"));
        cache.emplace("XDG_CACHE_HOME", settings.file("cache"));
    }
    // Runs before the members are destroyed, so the store is unloaded while the variables still
    // point to this case's folder.
    void TearDown() override { engine::CCUserDefault::purgeSharedUserDefault(); }

    // A fresh manager over these stored switches; the recorder then starts empty.
    SoundManager* withSwitches(bool music, bool effects) {
        // The switches must be stored before resetForTesting(), which reads them again.
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", music);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", effects);
        SoundManager* manager = SoundManager::getInstance();
        manager->resetForTesting();
        // The reset itself preloads music 0 and 1. Clearing afterwards leaves the recorder with
        // only what the case does.
        port.clear();
        return manager;
    }

    // Members are destroyed in reverse order: the two variables are restored before the folder
    // they point to goes away.
    enginetest::TempDir settings;
    std::optional<enginetest::ScopedEnv> config;
    std::optional<enginetest::ScopedEnv> cache;
    gametest::RecordingAudioPort port;
};

TEST_F(SoundManagerTest, BothSwitchesOffPlayNothingButMusicZeroAndOneArePreloaded) {
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", false);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", false);
    SoundManager* manager = SoundManager::getInstance();
    // Unlike withSwitches(), this clears before the reset, because the preloads made by the reset
    // are what is checked next.
    port.clear();
    manager->resetForTesting();
    EXPECT_EQ(port.calls(), (std::vector<std::string>{call("preloadBackgroundMusic", kDefaultMusic),
                                                      call("preloadBackgroundMusic", kBattleMusic)}));
    EXPECT_EQ(manager->preloadedMusic(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(manager->isMusicOn());
    EXPECT_FALSE(manager->isEffectOn());
    port.clear();
    manager->playMusic(0);
    manager->playDefaultMusic();
    // An effect id of 0 means that nothing was played.
    EXPECT_EQ(manager->playEffect(3), 0u);
    manager->playHitSound(3, 0);
    manager->unloadCachedEffects();
    EXPECT_TRUE(port.calls().empty());
}

TEST_F(SoundManagerTest, MissingSwitchesReadAsOff) {
    // The store starts empty and neither key is written, so this shows the value read for a
    // missing key.
    SoundManager* manager = SoundManager::getInstance();
    manager->resetForTesting();
    EXPECT_FALSE(manager->isMusicOn());
    EXPECT_FALSE(manager->isEffectOn());
}

TEST_F(SoundManagerTest, MusicSwitchedOnIsStoredAndStartsTheDefaultMusicLooping) {
    // Effects stay on here. That is why switching music off only stops it; with both switches off
    // the whole engine is ended, as the next case shows.
    SoundManager* manager = withSwitches(false, true);
    // The toggle returns the new state, which must also be in the settings.
    EXPECT_TRUE(manager->toggleMusic());
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("musicCtrl"));
    EXPECT_EQ(port.calls(), std::vector<std::string>{call("playBackgroundMusic", kDefaultMusic, "loop")});
    port.clear();
    EXPECT_FALSE(manager->toggleMusic());
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("musicCtrl"));
    EXPECT_EQ(port.calls(), std::vector<std::string>{"stopBackgroundMusic(keep)"});
}

TEST_F(SoundManagerTest, BothSwitchesOffEndTheEngineAndMusicOnStartsAgain) {
    SoundManager* manager = withSwitches(false, true);
    // Music is already off, so this turns off the last switch and the engine is ended.
    EXPECT_FALSE(manager->toggleEffect());
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("effectCtrl"));
    EXPECT_EQ(port.calls(), std::vector<std::string>{"end()"});
    port.clear();
    EXPECT_TRUE(manager->toggleMusic());
    EXPECT_EQ(port.calls(), std::vector<std::string>{call("playBackgroundMusic", kDefaultMusic, "loop")});
    // The preloaded list outlives the end: nothing is preloaded twice.
    port.clear();
    // The reset had preloaded 0 and 1, and ending the engine does not empty that list, so both
    // requests are ignored.
    manager->preloadMusic(0);
    manager->preloadMusic(1);
    EXPECT_TRUE(port.calls().empty());
    // Effects switched back on with music on: no end.
    EXPECT_TRUE(manager->toggleEffect());
    EXPECT_TRUE(port.calls().empty());
}

TEST_F(SoundManagerTest, AMusicIsPreloadedOnceWhateverTheSwitch) {
    SoundManager* manager = withSwitches(false, false);
    // Index 1 was preloaded by the reset, so nothing is recorded even though the recorder was
    // cleared since.
    manager->preloadMusic(1);
    EXPECT_TRUE(port.calls().empty());
    // Index 3 names the same file as index 1 but is still preloaded, because the list goes by
    // index and not by file. The second request for 3 then does nothing.
    manager->preloadMusic(3);
    manager->preloadMusic(3);
    EXPECT_EQ(port.calls(), std::vector<std::string>{call("preloadBackgroundMusic", kBattleMusic)});
    EXPECT_EQ(manager->preloadedMusic(), (std::vector<int>{0, 1, 3}));
}

TEST_F(SoundManagerTest, EveryIndexPlaysItsFile) {
    SoundManager* manager = withSwitches(true, true);
    struct Row {
        int index;
        const char* file;
    };
    // All four music indexes are covered; 1, 2 and 3 share the battle file.
    const Row music[] = {{0, "music/music_temporary/bg/default.mp3"},
                         {1, "music/music_temporary/bg/pvee.mp3"},
                         {2, "music/music_temporary/bg/pvee.mp3"},
                         {3, "music/music_temporary/bg/pvee.mp3"}};
    for (const Row& row : music) {
        port.clear();
        manager->playMusic(row.index);
        EXPECT_EQ(port.calls(), std::vector<std::string>{call("playBackgroundMusic", row.file, "loop")}) << row.index;
    }
    // A sample of the effect table with both ends, 0 and 21.
    const Row effects[] = {{0, "music/music_temporary/ui/gacha_turn.mp3"},
                           {1, "music/music_temporary/fight/fight_win.mp3"},
                           {5, "music/music_temporary/fight/fight_end_fail.mp3"},
                           {6, "music/music_temporary/ui/evolution.mp3"},
                           {10, "music/music_temporary/ui/upgrade_greatsuccess.mp3"},
                           {11, "music/music_temporary/ui/get_result_sr.mp3"},
                           {12, "music/music_temporary/templeRun/se_fevnir_env.mp3"},
                           {21, "music/music_temporary/templeRun/devote_shield.mp3"}};
    unsigned int lastId = 0;
    for (const Row& row : effects) {
        port.clear();
        const unsigned int id = manager->playEffect(row.index);
        // Each id must be larger than the one before. Starting from 0, this also proves that the
        // first id is not the "nothing played" value.
        EXPECT_GT(id, lastId);
        lastId = id;
        EXPECT_EQ(port.calls(), std::vector<std::string>{call("playEffect", row.file, "once")}) << row.index;
        port.clear();
        manager->unloadEffect(row.index);
        EXPECT_EQ(port.calls(), std::vector<std::string>{call("unloadEffect", row.file)}) << row.index;
    }
    struct Hit {
        int row;
        int column;
        const char* file;
    };
    // The row picks the kind of hit and the column the variant, so row 1, column 3 is du_3. Row 3
    // gives the same normal_beat file for columns 0 and 3.
    const Hit hits[] = {{0, 0, "music/music_temporary/fight/single/huo_0.mp3"},
                        {1, 3, "music/music_temporary/fight/single/du_3.mp3"},
                        {2, 1, "music/music_temporary/fight/single/lei_1.mp3"},
                        {3, 0, "music/music_temporary/fight/single/normal_beat.mp3"},
                        {3, 3, "music/music_temporary/fight/single/normal_beat.mp3"}};
    for (const Hit& hit : hits) {
        port.clear();
        manager->playHitSound(hit.row, hit.column);
        EXPECT_EQ(port.calls(), std::vector<std::string>{call("playEffect", hit.file, "once")});
    }
    // Making one side a std::string compares the text of the paths, not their addresses.
    EXPECT_EQ(std::string(musicFiles()[1]), musicFiles()[2]);
    EXPECT_EQ(std::string(musicFiles()[1]), musicFiles()[3]);
}

TEST_F(SoundManagerTest, StoppingAndUnloadingIgnoreTheSwitches) {
    SoundManager* manager = withSwitches(false, false);
    manager->stopEffect(7);
    manager->stopAllEffects();
    manager->unloadEffect(2);
    // No effect has been played, so nothing is cached and this adds no entry: four calls leave
    // three records.
    manager->unloadCachedEffects();
    EXPECT_EQ(port.calls(), (std::vector<std::string>{"stopEffect(7)", "stopAllEffects()",
                                                      call("unloadEffect", "music/music_temporary/fight/fight_fail.mp3")}));
}

TEST_F(SoundManagerTest, IndexesOutsideTheTablesAreRefused) {
    SoundManager* manager = withSwitches(true, true);
    struct Row {
        const char* label;
        std::function<void()> request;
    };
    // The rows sit just outside the tables: music ends at 3, effects at 21, hit rows and columns
    // at 3. Effects, music and hit rows are also tried with -1.
    const Row rows[] = {
        {"music -1", [&] { manager->playMusic(-1); }},
        {"music 4", [&] { manager->playMusic(4); }},
        {"preload 4", [&] { manager->preloadMusic(4); }},
        {"effect 22", [&] { EXPECT_EQ(manager->playEffect(22), 0u); }},
        {"effect -1", [&] { EXPECT_EQ(manager->playEffect(-1), 0u); }},
        {"unload 22", [&] { manager->unloadEffect(22); }},
        {"hit row 4", [&] { manager->playHitSound(4, 0); }},
        {"hit column 4", [&] { manager->playHitSound(0, 4); }},
        {"hit row -1", [&] { manager->playHitSound(-1, 0); }},
    };
    for (const Row& row : rows) {
        // Without this, a refusal already logged by an earlier row could stay silent and the count
        // of 1 would fail.
        engine::resetRefusalOnceFlags();
        enginetest::LogCapture log;
        row.request();
        EXPECT_EQ(log.count("refused:"), 1u) << row.label;
    }
    // A refused index must neither reach the audio port nor enter the preloaded list, which still
    // holds just the two entries from the reset.
    EXPECT_TRUE(port.calls().empty());
    EXPECT_EQ(manager->preloadedMusic(), (std::vector<int>{0, 1}));
}

TEST(SoundTables, EveryFileIsInTheGameBundle) {
    std::vector<std::string> files(musicFiles().begin(), musicFiles().end());
    files.insert(files.end(), effectFiles().begin(), effectFiles().end());
    // Hit files are a table of rows, so each row is appended to get one flat list.
    for (const auto& row : hitFiles()) files.insert(files.end(), row.begin(), row.end());
    for (const std::string& file : files) {
        // rfind with position 0 can match only at the start, so this tests the prefix without
        // searching the whole path.
        EXPECT_EQ(file.rfind("music/music_temporary/", 0), 0u) << file;
        EXPECT_TRUE(std::filesystem::is_regular_file(enginetest::gameBundleDir() + "/" + file)) << file;
    }
}

// The real facade over the null device (ALSOFT_DRIVERS=null): music 0 plays.
TEST(SoundManagerFacade, TheDefaultMusicPlays) {
    // This case has no fixture and no recorder, so it stores the switches itself and must do so
    // before the reset reads them.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", true);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", true);
    SoundManager* manager = SoundManager::getInstance();
    manager->resetForTesting();
    manager->playDefaultMusic();
    EXPECT_TRUE(audio::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
    // Shuts the real engine down so that the looping music does not run on after the case.
    audio::SimpleAudioEngine::end();
}

}  // namespace
