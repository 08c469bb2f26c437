/*
 * Turns a sound index into a file name, resolves it to a full path and hands it to the current
 * audio port. Play requests first check the index against its table, then the music or effect
 * switch; stopping, preloading and unloading a single sound ignore the switches. The switches are
 * read from the user defaults when the instance is built and written back at each toggle. A list
 * of preloaded music indexes keeps the same index from being preloaded twice.
 */
#include "Classes/main/manager/SoundManager.h"

#include "Classes/main/manager/AudioPort.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/support/CCAssert.h"

namespace {

// Each name whole, as it is opened, so the bundle check sees it.
constexpr std::array<const char*, SoundManager::kMusicCount> kSoundMusicFiles = {
    "music/music_temporary/bg/default.mp3",
    "music/music_temporary/bg/pvee.mp3",
    "music/music_temporary/bg/pvee.mp3",
    "music/music_temporary/bg/pvee.mp3",
};

// The position in the table is the index callers pass, so playEffect(1) plays fight_win.mp3.
// Inserting or reordering entries changes the sound of every index behind them. The length is tied
// to kEffectCount: too many names do not compile, but too few leave null pointers at the end.
constexpr std::array<const char*, SoundManager::kEffectCount> kSoundEffectFiles = {
    "music/music_temporary/ui/gacha_turn.mp3",
    "music/music_temporary/fight/fight_win.mp3",
    "music/music_temporary/fight/fight_fail.mp3",
    "music/music_temporary/fight/fight_begin.mp3",
    "music/music_temporary/fight/fight_end_win.mp3",
    "music/music_temporary/fight/fight_end_fail.mp3",
    "music/music_temporary/ui/evolution.mp3",
    "music/music_temporary/ui/se_scoutrush_lose.mp3",
    "music/music_temporary/ui/get_result_r.mp3",
    "music/music_temporary/ui/get_result_ssr.mp3",
    "music/music_temporary/ui/upgrade_greatsuccess.mp3",
    "music/music_temporary/ui/get_result_sr.mp3",
    "music/music_temporary/templeRun/se_fevnir_env.mp3",
    "music/music_temporary/templeRun/guard_ef.mp3",
    "music/music_temporary/templeRun/se_fevnir_dragonhit.mp3",
    "music/music_temporary/templeRun/temple_pingan.mp3",
    "music/music_temporary/templeRun/resurrection.mp3",
    "music/music_temporary/templeRun/regen.mp3",
    "music/music_temporary/templeRun/revival.mp3",
    "music/music_temporary/templeRun/chain_plus.mp3",
    "music/music_temporary/templeRun/se_loginbonus.mp3",
    "music/music_temporary/templeRun/devote_shield.mp3",
};

// Addressed as [row][column]: row 1, column 2 is du_2.mp3. The last row repeats one file, so every
// column there sounds the same and callers need no special case for it.
constexpr std::array<std::array<const char*, SoundManager::kHitColumns>, SoundManager::kHitRows> kSoundHitFiles = {{
    {"music/music_temporary/fight/single/huo_0.mp3", "music/music_temporary/fight/single/huo_1.mp3",
     "music/music_temporary/fight/single/huo_2.mp3", "music/music_temporary/fight/single/huo_3.mp3"},
    {"music/music_temporary/fight/single/du_0.mp3", "music/music_temporary/fight/single/du_1.mp3",
     "music/music_temporary/fight/single/du_2.mp3", "music/music_temporary/fight/single/du_3.mp3"},
    {"music/music_temporary/fight/single/lei_0.mp3", "music/music_temporary/fight/single/lei_1.mp3",
     "music/music_temporary/fight/single/lei_2.mp3", "music/music_temporary/fight/single/lei_3.mp3"},
    {"music/music_temporary/fight/single/normal_beat.mp3", "music/music_temporary/fight/single/normal_beat.mp3",
     "music/music_temporary/fight/single/normal_beat.mp3", "music/music_temporary/fight/single/normal_beat.mp3"},
}};

std::string soundPath(const char* file) {
    return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
}

// Valid indexes run from 0 to count - 1: with four music entries, 3 passes while 4 and -1 do not.
bool outside(int index, int count) {
    return index < 0 || index >= count;
}

}  // namespace

const std::array<const char*, SoundManager::kMusicCount>& musicFiles() {
    return kSoundMusicFiles;
}

const std::array<const char*, SoundManager::kEffectCount>& effectFiles() {
    return kSoundEffectFiles;
}

const std::array<std::array<const char*, SoundManager::kHitColumns>, SoundManager::kHitRows>& hitFiles() {
    return kSoundHitFiles;
}

SoundManager* SoundManager::getInstance() {
    // The constructor already reads the user defaults and calls the audio port, so both must be
    // usable by the time of the first call.
    static SoundManager* const instance = new SoundManager();
    return instance;
}

SoundManager::SoundManager() {
    construct();
}

void SoundManager::construct() {
    // The lists are emptied before the preloads at the end. Leftover names would replace the
    // table's music, and leftover indexes would make preloadMusic return without asking the port.
    m_musicFilesForTesting.clear();
    m_preloadedMusic.clear();
    m_effectNameCache.clear();
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    m_musicOn = defaults->getBoolForKey("musicCtrl");
    m_effectOn = defaults->getBoolForKey("effectCtrl");
    preloadMusic(0);
    // Music 2 and 3 name the same file as music 1, so these two calls cover every file in the
    // music table.
    preloadMusic(1);
}

void SoundManager::resetForTesting() {
    construct();
}

void SoundManager::setMusicFilesForTesting(const std::vector<std::string>& files) {
    // An empty list is accepted and brings the table's names back. Any other size is refused,
    // because musicFile indexes the list without a check.
    CC_REFUSE_IF(!files.empty() && files.size() != kMusicCount, "setMusicFilesForTesting: one name per music");
    m_musicFilesForTesting = files;
}

std::string SoundManager::musicFile(int index) const {
    // Expects an index that is already checked; preloadMusic and playMusic both do so before they
    // call it.
    return m_musicFilesForTesting.empty() ? kSoundMusicFiles[index] : m_musicFilesForTesting[index];
}

bool SoundManager::toggleMusic() {
    // The flip comes first because playMusic below returns at once while the switch is off.
    m_musicOn = !m_musicOn;
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("musicCtrl", m_musicOn);
    defaults->flush();
    if (m_musicOn) {
        playMusic(0);
    } else {
        AudioPort::current()->stopBackgroundMusic(false);
    }
    // Runs after the stop request, so the music is stopped before the engine may be ended.
    endEngineIfMuted();
    return m_musicOn;
}

bool SoundManager::toggleEffect() {
    m_effectOn = !m_effectOn;
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("effectCtrl", m_effectOn);
    defaults->flush();
    endEngineIfMuted();
    return m_effectOn;
}

void SoundManager::endEngineIfMuted() {
    // One switch still on keeps the engine alive: with music off and effects on, nothing is ended.
    if (!m_musicOn && !m_effectOn) AudioPort::current()->end();
}

void SoundManager::preloadMusic(int index) {
    CC_REFUSE_IF(outside(index, kMusicCount), "preloadMusic: no such music");
    // Indexes are compared, not file names, so preloading music 2 after music 1 asks the port for
    // the same file again.
    for (int held : m_preloadedMusic) {
        if (held == index) return;
    }
    // The path is a temporary that lives until the end of this statement; the pointer given to the
    // port is valid only during the call.
    AudioPort::current()->preloadBackgroundMusic(soundPath(musicFile(index).c_str()).c_str());
    m_preloadedMusic.push_back(index);
}

void SoundManager::playMusic(int index) {
    CC_REFUSE_IF(outside(index, kMusicCount), "playMusic: no such music");
    if (!m_musicOn) return;
    AudioPort::current()->playBackgroundMusic(soundPath(musicFile(index).c_str()).c_str(), true);
}

unsigned int SoundManager::playEffect(int index) {
    // The range test comes before the switch, so a wrong index is reported even while effects are
    // muted. Both cases answer 0, which leaves the caller unable to tell them apart by the result.
    CC_REFUSE_IF_RET(outside(index, kEffectCount), "playEffect: no such effect", 0u);
    if (!m_effectOn) return 0;
    return AudioPort::current()->playEffect(soundPath(kSoundEffectFiles[index]).c_str(), false);
}

void SoundManager::stopEffect(unsigned int soundId) {
    AudioPort::current()->stopEffect(soundId);
}

void SoundManager::stopAllEffects() {
    AudioPort::current()->stopAllEffects();
}

void SoundManager::unloadEffect(int index) {
    CC_REFUSE_IF(outside(index, kEffectCount), "unloadEffect: no such effect");
    // The path is built exactly as in playEffect, so the port gets the same name for unloading as
    // for playing.
    AudioPort::current()->unloadEffect(soundPath(kSoundEffectFiles[index]).c_str());
}

void SoundManager::playHitSound(int row, int column) {
    // Row and column are both tested before the table is touched, since the array access itself
    // checks neither.
    CC_REFUSE_IF(outside(row, kHitRows) || outside(column, kHitColumns), "playHitSound: no such hit sound");
    if (!m_effectOn) return;
    AudioPort::current()->playEffect(soundPath(kSoundHitFiles[row][column]).c_str(), false);
}

void SoundManager::unloadCachedEffects() {
    if (!m_effectOn) return;
    // Cached names go to the port as they are, without soundPath. While effects are off the cache
    // is kept, so a later call with effects on still unloads its names.
    for (const std::string& name : m_effectNameCache) AudioPort::current()->unloadEffect(name.c_str());
    m_effectNameCache.clear();
}
