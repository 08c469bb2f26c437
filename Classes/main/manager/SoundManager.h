#pragma once
// What the game plays: the music and sound-effect switches (kept in the user defaults
// "musicCtrl" and "effectCtrl"), and every sound file by table index.  Screens and battle
// actions ask for a sound by index; nothing else names a sound file.  Each request goes to
// the audio port (AudioPort.h).
//
// Indexes outside the tables are refused with one log line: nothing plays and playEffect
// answers 0.
//
// Main thread only.
#include <array>
#include <string>
#include <vector>

class SoundManager {
public:
    static constexpr int kMusicCount = 4;
    static constexpr int kEffectCount = 22;
    static constexpr int kHitRows = 4;
    static constexpr int kHitColumns = 4;

    // Made on first use (switches from the user defaults, music 0 and 1 preloaded), never freed.
    static SoundManager* getInstance();

    bool isMusicOn() const { return m_musicOn; }
    bool isEffectOn() const { return m_effectOn; }
    // Flips, stores and flushes the music switch, then starts music 0 or stops the music;
    // ends the audio engine when both switches are off.  Answers the new state.
    bool toggleMusic();
    // Flips, stores and flushes the effect switch (playing effects go on); ends the audio
    // engine when both switches are off.  Answers the new state.
    bool toggleEffect();

    // Preloads music `index` once per run, whatever the music switch.
    void preloadMusic(int index);
    // Plays music `index` looping, when the music switch is on.
    void playMusic(int index);
    void playDefaultMusic() { playMusic(0); }
    // Plays effect `index` once when the effect switch is on; its sound id, else 0.
    unsigned int playEffect(int index);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    // Unloads effect `index`, whatever the switches.
    void unloadEffect(int index);
    // Plays hit sound [row][column] once when the effect switch is on.
    void playHitSound(int row, int column);
    // Unloads and forgets the effect-name cache, when the effect switch is on.  Nothing fills
    // the cache, so this changes nothing.
    void unloadCachedEffects();
    // Ends the audio engine when both switches are off.
    void endEngineIfMuted();

    // The music indexes preloaded so far, in order.
    const std::vector<int>& preloadedMusic() const { return m_preloadedMusic; }

    // Tests only: builds the instance again, as at its first use (the table's music again).
    void resetForTesting();
    // Tests only: music `index` is files[index] (names as in the table) in place of the
    // table's, so a case tells apart music that the table gives one file.
    void setMusicFilesForTesting(const std::vector<std::string>& files);
    // Tests only: a name in the effect-name cache, which nothing in the game fills.
    void addCachedEffectForTesting(const std::string& name) { m_effectNameCache.push_back(name); }

private:
    SoundManager();
    void construct();
    std::string musicFile(int index) const;

    bool m_musicOn = false;
    bool m_effectOn = false;
    std::vector<int> m_preloadedMusic;
    std::vector<std::string> m_effectNameCache;
    std::vector<std::string> m_musicFilesForTesting;
};

// The sound tables: every file below "music/music_temporary/", by index (hits by row, then
// column).  Music 1 to 3 are one file.
const std::array<const char*, SoundManager::kMusicCount>& musicFiles();
const std::array<const char*, SoundManager::kEffectCount>& effectFiles();
const std::array<std::array<const char*, SoundManager::kHitColumns>, SoundManager::kHitRows>& hitFiles();
