// The audio manager and long-audio sources against a scripted player and audio session.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/NotificationHub.h"
#include "tests/audio/support/AudioTestSupport.h"

using audio::platform::CDAudioManager;
using audio::platform::CDAudioManagerServices;
using audio::platform::CDLongAudioSource;
using Calls = std::vector<std::string>;

namespace {

// Drives an audio manager through scripted scenarios and compares the player calls, session
// categories and flags it produces with exact expectations. Most scenarios are rows of a table
// that a single test runs, each on a fresh context whose fake player appends its calls to one
// shared script, so the order of calls across channels is checked too. The interruption tests work
// on a real OpenAL context instead, since they watch which context is current. The last test
// covers the process-wide shared manager and has to put the global services back when it finishes.
const std::string kA = "/music/a.mp3";
const std::string kB = "/music/b.mp3";

// Holds one manager with the fakes it talks to. After make() the manager's callbacks hold this
// object's address and the player factory holds the address of script, so a Ctx must stay where it
// is and must not be copied or moved.
struct Ctx {
    audiotest::PlayerScript script;
    std::shared_ptr<audiotest::FakeAudioSession> session = std::make_shared<audiotest::FakeAudioSession>();
    std::vector<double> sleeps;
    int completions = 0;
    // Declared last so that it is destroyed first, while the script, session and counters its
    // callbacks point to still exist.
    std::unique_ptr<CDAudioManager> manager;

    // The table runs without a device (the fake player needs none); interruptions need one.
    void make(int mode, bool device = true) {
        CDAudioManagerServices services;
        if (!device) {
            // The failing device goes in through the services, so the constructor meets it; with
            // device true, services.alc keeps its default and OpenAL is really opened.
            auto alc = std::make_shared<audiotest::CountingAlc>();
            alc->failDevice = true;
            services.alc = alc;
        }
        services.session = session;
        services.musicPlayerFactory = audiotest::fakePlayerFactory(&script);
        // Records each requested wait instead of sleeping; the ten retries of 0.5 s checked below
        // would otherwise add five seconds to the run.
        services.sleeper = [this](double s) { sleeps.push_back(s); };
        manager = std::make_unique<CDAudioManager>(mode, services);
        // Default listener that only counts. A row that installs its own replaces this one and has
        // to count for itself.
        manager->setBackgroundMusicCompletionListener([this] { ++completions; });
    }
    CDLongAudioSource* music() { return manager->backgroundMusic(); }
    CDLongAudioSource* channel1() { return manager->audioSourceForChannel(1); }
};

// One scenario: the manager is built with mode and otherAudio, steps drive it, the recorded calls
// must equal calls in content and order, and then check looks at the final state.
struct Row {
    // Used only in the failure trace. The mode rows share one name, so the trace adds the mode
    // number and the other-audio flag.
    const char* name;
    int mode;
    bool otherAudio;
    std::function<void(Ctx&)> steps;  // may clear the recorded calls part-way
    Calls calls;                      // the player calls recorded at the end
    // Runs after the call list has been compared and before the manager is destroyed, so it may
    // still query the manager and its sources.
    std::function<void(Ctx&)> check;  // flags at the end
};

// Stands in where the call list says everything; the runner calls check unconditionally, and an
// empty std::function would throw.
void noCheck(Ctx&) {}

std::vector<Row> rows() {
    using M = CDAudioManager;
    std::vector<Row> r;
    // The basic pattern the other rows vary: loading sends the volume and the source's remembered
    // loop count (0 at first), then play sends its own loop count (-1 for true, 0 for false) and
    // starts. That is why "loops" appears twice.
    r.push_back({"play loads, loops and plays", 2, false, [](Ctx& c) { c.manager->playBackgroundMusic(kA, true); },
                 {"volume 1", "loops 0", "loops -1", "play"}, [](Ctx& c) {
                     EXPECT_EQ(c.script.opened, Calls{kA});
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_EQ(c.music()->state(), audio::platform::kLAS_Loaded);
                 }});
    // clearCalls drops the calls but not the list of opened paths, so the single kA in opened
    // covers both plays.
    r.push_back({"the loaded file restarts through pause and rewind", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, false);
                     c.script.clearCalls();
                     c.manager->playBackgroundMusic(kA, false);
                 },
                 {"pause", "time0", "volume 1", "loops 0", "loops 0", "play"},
                 [](Ctx& c) { EXPECT_EQ(c.script.opened, Calls{kA}) << "not reopened"; }});
    // The calls are not cleared here, so the list is two full load-and-play sequences. No pause or
    // rewind stands between them: those belong to reloading the same file.
    r.push_back({"another file replaces the player", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, false);
                     c.manager->playBackgroundMusic(kB, false);
                 },
                 {"volume 1", "loops 0", "loops 0", "play", "volume 1", "loops 0", "loops 0", "play"},
                 [](Ctx& c) {
                     EXPECT_EQ(c.script.opened, (Calls{kA, kB}));
                     // Counts live players, so the one for kA must be gone once kB has been
                     // opened.
                     EXPECT_EQ(c.script.players, 1);
                 }});
    // Exactly one "play" is expected after the clear, and it comes from the final
    // playBackgroundMusic; a resume that acted would add another. The first "loops -1" is the
    // count remembered from the earlier looping play, sent again by the reload.
    r.push_back({"resume after stop does nothing; play starts again", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, true);
                     c.manager->stopBackgroundMusic();
                     c.script.clearCalls();
                     c.manager->resumeBackgroundMusic();
                     // Checked inside the steps because the next play would hide the stopped
                     // state.
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_EQ(c.music()->state(), audio::platform::kLAS_Loaded) << "stop leaves it loaded";
                     c.manager->playBackgroundMusic(kA, true);
                 },
                 {"pause", "time0", "volume 1", "loops -1", "loops -1", "play"},
                 [](Ctx& c) { EXPECT_TRUE(c.manager->isBackgroundMusicPlaying()); }});
    // A lone "play" shows that the track goes on from where it was: no rewind, and no volume or
    // loop count sent again.
    r.push_back({"resume after pause continues", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, true);
                     c.manager->pauseBackgroundMusic();
                     EXPECT_TRUE(c.music()->paused());
                     c.script.clearCalls();
                     c.manager->resumeBackgroundMusic();
                 },
                 {"play"}, [](Ctx& c) {
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_FALSE(c.music()->paused());
                 }});
    // Muting before a player exists records nothing but makes the load send volume 0. The loop
    // count is still passed on, while both the play and the resume are held back. Unmuting then
    // sends only "volume 1".
    r.push_back({"muted manager only loads, silently; unmuting does not start", 2, false,
                 [](Ctx& c) {
                     c.manager->setMute(true);
                     c.manager->playBackgroundMusic(kA, true);
                     c.manager->resumeBackgroundMusic();
                     c.manager->setMute(false);
                 },
                 {"volume 0", "loops 0", "loops -1", "volume 1"},
                 [](Ctx& c) { EXPECT_FALSE(c.manager->isBackgroundMusicPlaying()); }});
    r.push_back({"muted manager leaves a paused track paused", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, true);
                     c.manager->pauseBackgroundMusic();
                     c.manager->setMute(true);
                     // Cleared after muting, so the volume change does not count and the empty
                     // list speaks for the resume alone.
                     c.script.clearCalls();
                     c.manager->resumeBackgroundMusic();
                 },
                 {}, [](Ctx& c) {
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_TRUE(c.music()->paused());
                 }});
    // Preloading the loaded file pauses, rewinds and sends the volume again, which must be 0 and
    // not the unmuted level. "loops" comes once because no play follows.
    r.push_back({"reloading while muted stays silent", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, false);
                     c.manager->setMute(true);
                     c.script.clearCalls();
                     c.manager->preloadBackgroundMusic(kA);
                 },
                 {"pause", "time0", "volume 0", "loops 0"}, noCheck});
    r.push_back({"a track that failed to open is tried again", 2, false,
                 [](Ctx& c) {
                     c.script.failPaths = {kA};
                     c.manager->playBackgroundMusic(kA, true);
                     // The source counts as loaded even though opening failed and it has no
                     // player, so the state alone does not tell whether there is something to
                     // play.
                     EXPECT_EQ(c.music()->state(), audio::platform::kLAS_Loaded);
                     EXPECT_EQ(c.music()->audioSourcePlayer(), nullptr);
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     c.manager->pauseBackgroundMusic();  // requests on no player do nothing
                     // The source keeps the volume without a player and hands it to the next one,
                     // hence "volume 0.5" below; the loop count of the failed play is kept in the
                     // same way.
                     c.music()->setVolume(0.5f);
                     c.script.failPaths.clear();
                     c.manager->playBackgroundMusic(kA, true);
                 },
                 {"volume 0.5", "loops -1", "loops -1", "play"}, [](Ctx& c) {
                     // Failed attempts are listed too. The second kA shows that the same file is
                     // opened again when the player is missing, instead of taking the rewind path.
                     EXPECT_EQ(c.script.opened, (Calls{kA, kA}));
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                 }});
    // The mode table: category and music permission.
    struct ModeRow {
        // Modes 0, 1, 3 and 4 each have one fixed outcome here. Mode 2 depends on other audio:
        // without it SoloAmbient and music allowed, with it Ambient and music refused. The
        // out-of-range values 9 and -1 are expected to behave like mode 2.
        int mode;
        bool other;
        const char* category;
        bool music;
    } modes[] = {
        {0, false, "AVAudioSessionCategoryAmbient", false},
        {1, true, "AVAudioSessionCategorySoloAmbient", true},
        {2, false, "AVAudioSessionCategorySoloAmbient", true},
        {2, true, "AVAudioSessionCategoryAmbient", false},
        {3, true, "AVAudioSessionCategoryPlayback", true},
        {4, false, "AVAudioSessionCategoryPlayAndRecord", true},
        {9, false, "AVAudioSessionCategorySoloAmbient", true},
        {9, true, "AVAudioSessionCategoryAmbient", false},
        {-1, true, "AVAudioSessionCategoryAmbient", false},
    };
    for (const ModeRow& m : modes) {
        // Loading and the loop count happen whether or not music is permitted; permission decides
        // only about the final "play".
        Calls calls = {"volume 1", "loops 0", "loops -1"};
        if (m.music) calls.push_back("play");
        // The check runs after rows() has returned and its local table is gone, so it captures
        // copies and not the reference m.
        std::string category = m.category;
        bool music = m.music;
        r.push_back({"mode", m.mode, m.other, [](Ctx& c) { c.manager->playBackgroundMusic(kA, true); }, calls,
                     [category, music](Ctx& c) {
                         EXPECT_EQ(c.manager->audioSessionCategory(), category);
                         EXPECT_EQ(c.session->categories.back(), category);
                         EXPECT_EQ(c.manager->willPlayBackgroundMusic(), music);
                         EXPECT_EQ(c.manager->isBackgroundMusicPlaying(), music);
                     }});
    }
    r.push_back({"resign 0: category only", 2, false,
                 [](Ctx& c) {
                     // With false as the second argument the row calls the two application methods
                     // itself; the notification row further down passes true and posts through the
                     // hub.
                     c.manager->setResignBehavior(audio::platform::ResignNoAction, false);
                     c.manager->playBackgroundMusic(kA, true);
                     c.script.clearCalls();
                     c.manager->applicationWillResignActive();
                     // Looked at between the two calls, since becoming active sets SoloAmbient
                     // again.
                     EXPECT_EQ(c.session->categories.back(), "AVAudioSessionCategoryAmbient");
                     c.manager->applicationDidBecomeActive();
                 },
                 {}, [](Ctx& c) {
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_EQ(c.session->categories.back(), "AVAudioSessionCategorySoloAmbient");
                 }});
    r.push_back({"resign 1 over two channels: the playing one resumes", 2, false,
                 [](Ctx& c) {
                     c.manager->setResignBehavior(audio::platform::ResignStopAndResume, false);
                     c.manager->playBackgroundMusic(kA, true);
                     // Loaded but not started, so there is a second player that must not begin to
                     // play on return.
                     c.manager->audioSourceLoad(kB, 1);
                     c.script.clearCalls();
                     c.manager->applicationWillResignActive();
                     // Both players receive "stop", but only the source that was playing is
                     // marked, and the mark selects what resumes. Hence two stops and a single
                     // "play".
                     EXPECT_TRUE(c.music()->systemPaused());
                     EXPECT_FALSE(c.channel1()->systemPaused());
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     c.manager->applicationDidBecomeActive();
                     c.manager->applicationDidBecomeActive();  // not resigned any more: nothing
                 },
                 {"stop", "stop", "play"}, [](Ctx& c) {
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_FALSE(c.music()->systemPaused());
                     EXPECT_FALSE(c.channel1()->isPlaying());
                 }});
    r.push_back({"resign 1: no resume while another application plays audio", 2, false,
                 [](Ctx& c) {
                     c.manager->setResignBehavior(audio::platform::ResignStopAndResume, false);
                     c.manager->playBackgroundMusic(kA, true);
                     c.script.clearCalls();
                     c.manager->applicationWillResignActive();
                     // Set while resigned, so the manager has to ask about other audio again on
                     // return; the answer it had at the start would have let the music resume.
                     c.session->otherAudio = true;
                     c.manager->applicationDidBecomeActive();
                 },
                 {"stop"}, [](Ctx& c) {
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_FALSE(c.manager->willPlayBackgroundMusic());
                     EXPECT_EQ(c.session->categories.back(), "AVAudioSessionCategoryAmbient");
                 }});
    r.push_back({"resign 2 over two channels: everything stops for good", 2, false,
                 [](Ctx& c) {
                     c.manager->setResignBehavior(audio::platform::ResignStopAll, false);
                     c.manager->playBackgroundMusic(kA, true);
                     // Both sources are playing here, unlike in the row for resign 1, so the
                     // missing "play" at the end means that neither comes back.
                     c.manager->audioSourceLoad(kB, 1)->play();
                     c.script.clearCalls();
                     c.manager->applicationWillResignActive();
                     c.manager->applicationDidBecomeActive();
                 },
                 {"stop", "stop"}, [](Ctx& c) {
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_FALSE(c.channel1()->isPlaying());
                 }});
    r.push_back({"resign through the application notifications", 2, false,
                 [](Ctx& c) {
                     c.manager->setResignBehavior(audio::platform::ResignStopAndResume, true);
                     c.manager->playBackgroundMusic(kA, true);
                     c.script.clearCalls();
                     auto& hub = audio::platform::NotificationHub::shared();
                     // The three posts match the three expected calls in order: resigning stops,
                     // becoming active plays and terminating stops again.
                     hub.post(M::kWillResignActiveNotification);
                     hub.post(M::kDidBecomeActiveNotification);
                     hub.post(M::kWillTerminateNotification);
                 },
                 {"stop", "play", "stop"}, noCheck});  // channel 1 holds no player
    r.push_back({"completion listener: once, after poll", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, false);
                     c.script.last->finish();
                     // Finishing only leaves the completion pending. Until poll() runs the
                     // listener is not called and the music still counts as playing; the second
                     // poll finds nothing left to deliver.
                     EXPECT_EQ(c.completions, 0);
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                     c.manager->poll();
                     c.manager->poll();
                 },
                 {"volume 1", "loops 0", "loops 0", "play"}, [](Ctx& c) {
                     EXPECT_EQ(c.completions, 1);
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                 }});
    r.push_back({"listener may start the next track", 2, false,
                 [](Ctx& c) {
                     // The listener replaces the player whose completion is just being delivered,
                     // so poll() has to cope with being re-entered through playBackgroundMusic.
                     c.manager->setBackgroundMusicCompletionListener([&c] {
                         ++c.completions;
                         c.manager->playBackgroundMusic(kB, false);
                     });
                     c.manager->playBackgroundMusic(kA, false);
                     c.script.clearCalls();
                     c.script.last->finish();
                     c.manager->poll();
                 },
                 {"volume 1", "loops 0", "loops 0", "play"}, [](Ctx& c) {
                     EXPECT_EQ(c.completions, 1);
                     EXPECT_EQ(c.script.opened, (Calls{kA, kB}));
                     // The new play must survive the rest of poll(); clearing the playing state
                     // after the listener had run would fail here.
                     EXPECT_TRUE(c.manager->isBackgroundMusicPlaying());
                 }});
    // The first "pause" and "time0" come from disabling. The rest is the refused play, which still
    // reloads and sets the loop count but never reaches "play".
    r.push_back({"disabling pauses and rewinds and refuses play", 2, false,
                 [](Ctx& c) {
                     c.manager->playBackgroundMusic(kA, true);
                     c.script.clearCalls();
                     c.manager->setEnabled(false);
                     c.manager->playBackgroundMusic(kA, true);
                 },
                 {"pause", "time0", "pause", "time0", "volume 1", "loops -1", "loops -1"}, [](Ctx& c) {
                     EXPECT_FALSE(c.manager->isBackgroundMusicPlaying());
                     EXPECT_FALSE(c.manager->soundEngine()->enabled());
                 }});
    return r;
}

}  // namespace

TEST(AudioManagerTable, CallSequences) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(std::string(row.name) + " mode " + std::to_string(row.mode) +
                     (row.otherAudio ? " with other audio" : ""));
        Ctx c;
        // Set before the manager is built, so that construction already sees it.
        c.session->otherAudio = row.otherAudio;
        c.make(row.mode, false);
        row.steps(c);
        EXPECT_EQ(c.script.calls, row.calls);
        row.check(c);
        // Destroyed early, while the script is still there to be asked: no player may outlive the
        // manager.
        c.manager.reset();
        EXPECT_EQ(c.script.players, 0);
    }
}

TEST(AudioManagerInterruption, BeginTwiceIsOneBeginAndEndRestoresTheContext) {
    Ctx c;
    c.make(2);
    ALCcontext* ctx = c.manager->soundEngine()->openALContext();
    // Fatal, because the checks below compare the current context with this one and would mean
    // nothing without it.
    ASSERT_NE(ctx, nullptr);
    c.manager->endInterruption();  // without a begin: nothing
    EXPECT_TRUE(c.session->activations.empty());
    ASSERT_NE(c.session->listener, nullptr);
    c.session->listener->beginInterruption();
    // The repeated begin must not deactivate the session again, so a single false is recorded and
    // a single end is enough to undo both.
    c.session->listener->beginInterruption();
    EXPECT_EQ(c.session->activations, std::vector<bool>{false});
    EXPECT_TRUE(c.manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    c.session->listener->endInterruption();
    EXPECT_EQ(c.session->activations, (std::vector<bool>{false, true}));
    EXPECT_FALSE(c.manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), ctx);
    // The first activation succeeds, so the retry wait is never entered.
    EXPECT_TRUE(c.sleeps.empty());
}

TEST(AudioManagerInterruption, FailedActivationsRetryTenTimes) {
    Ctx c;
    c.make(2);
    c.manager->beginInterruption();
    // More failures than the manager has attempts, so it gives up by itself.
    c.session->failActivations = 100;
    c.manager->endInterruption();
    EXPECT_EQ(c.sleeps, std::vector<double>(10, 0.5));
    // Twelve session calls: the deactivation at begin, the first attempt to activate, and ten
    // retries with one wait for each.
    EXPECT_EQ(c.session->activations.size(), 1u + 1u + 10u);
    EXPECT_FALSE(c.manager->audioSessionActive());
    EXPECT_NE(alcGetCurrentContext(), nullptr) << "the context comes back anyway";

    // The waits add up over the test, so the ten from above have to go before the next count.
    c.sleeps.clear();
    c.manager->beginInterruption();
    c.session->failActivations = 3;
    c.manager->endInterruption();
    // Three failures cost three waits and the fourth attempt succeeds, which ends the retries
    // early.
    EXPECT_EQ(c.sleeps, std::vector<double>(3, 0.5));
    EXPECT_TRUE(c.manager->audioSessionActive());
}

TEST(AudioManagerInterruption, BadAlContextResumesOnlyDuringAnInterruption) {
    Ctx c;
    c.make(2);
    auto& hub = audio::platform::NotificationHub::shared();
    // Outside an interruption the notification must be ignored, so no activation is recorded.
    hub.post(audio::platform::kCDN_BadAlContext);
    EXPECT_TRUE(c.session->activations.empty());
    c.manager->beginInterruption();
    // A play while no context is current posts the notification; the manager recovers.
    std::vector<unsigned char> pcm = audiotest::tonePcm(AL_FORMAT_MONO16, 22050, 50);
    auto engine = c.manager->soundEngine();
    // The interruption has left no context current, but loading a buffer needs one. It is made
    // current just for the load and then taken away again to set up the failing play.
    alcMakeContextCurrent(engine->openALContext());
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, static_cast<ALsizei>(pcm.size()), 22050));
    alcMakeContextCurrent(nullptr);
    // The manager recovers within this call, yet the call still reports no source: the sound that
    // triggered the recovery is not played.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), audio::platform::kCDSoundNoSource);
    EXPECT_FALSE(c.manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());
}

TEST(AudioManagerMisc, DeviceMutedAndChannels) {
    Ctx c;
    c.make(2);
    EXPECT_FALSE(c.manager->isDeviceMuted());
    c.session->route = "";
    EXPECT_TRUE(c.manager->isDeviceMuted());
    EXPECT_TRUE(c.music()->backgroundMusic());
    EXPECT_FALSE(c.channel1()->backgroundMusic());
    EXPECT_EQ(c.music()->delegate(), c.manager.get());
    EXPECT_EQ(c.manager->audioSourceForChannel(2), nullptr);
    // Loading on a channel that does not exist gives null, so chaining a call onto the result, as
    // the resign 2 row does for channel 1, is fine only for existing channels.
    EXPECT_EQ(c.manager->audioSourceLoad(kA, 5), nullptr);
    c.manager->setMute(true);
    // Muting the manager has to reach the sound engine and the long-audio channels as well as the
    // music.
    EXPECT_TRUE(c.manager->soundEngine()->mute());
    EXPECT_TRUE(c.channel1()->mute());
}

TEST(AudioManagerShared, CreatedOnceInMode2AndPostsInitialised) {
    audiotest::PlayerScript script;
    CDAudioManagerServices services;
    services.musicPlayerFactory = audiotest::fakePlayerFactory(&script);
    // Has to come before the first sharedManager() call, which creates the manager from these
    // services.
    CDAudioManager::setServices(services);
    int posts = 0;
    auto& hub = audio::platform::NotificationHub::shared();
    // Registered before the manager is created, or the one post would be missed. The address of
    // posts is the key for removing the observer later.
    hub.addObserver(&posts, audio::platform::kCDN_AudioManagerInitialised, [&] { ++posts; });
    auto a = CDAudioManager::sharedManager();
    auto b = CDAudioManager::sharedManager();
    EXPECT_EQ(a, b);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(a->mode(), 2);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2);
    // Both handles are dropped before end(), so that the test itself does not keep the shared
    // manager alive beyond it.
    a.reset();
    b.reset();
    CDAudioManager::end();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2) << "end leaves the creation state";
    // The callback refers to the local counter, so it must not stay in the process-wide hub after
    // the test returns.
    hub.removeObserver(&posts);
    // The stored factory points to the local script; clearing the services keeps a later creation
    // from using it.
    CDAudioManager::setServices({});
}
