#pragma once
// The keeper of a battle's effect files and of the rules that name them: which charge, launch
// and hit effect belongs to a magic weapon (by its element and quality), which effect to a
// secret-art buff, the glow and the three banners.  Loading and playing ask the same rules,
// so a name that is played was loaded.
//
// A weapon or buff outside the tables (an element other than 4, 6 or 7, a quality not starting
// with '0' to '5', a buff whose secret art is missing, has no '0' in its code, or numbers
// outside 1..15) takes the thunder names, quality index 0 and "eft_zhandou_lianji"; each such
// name is logged once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"

namespace engine {
class CCArray;
}
class WuGong;
class Mifa;
class DT_BuffEffect;

class FightResManager : public engine::CCObject {
public:
    // The keeper, made on first use (one reference, not autoreleased).
    static FightResManager* getInstance();
    // Releases the magic-weapon effects and ends the keeper; nothing without one.
    static void destroyInstance();
    // True while a keeper exists (tests and the screen's exit check).
    static bool hasInstance();

    // Loads every magic-weapon and buff effect the rounds (DT_BattleRoundResult) need.
    void preloadBattle(engine::CCArray* rounds);
    void preloadBuffs(engine::CCArray* buffs);
    // Adds the effect's file to the armature-data manager, every time.
    void loadEffect(const std::string& name);
    // Removes the effect files of the magic weapons preloaded so far.
    void releaseAll();
    const std::vector<int64_t>& magicIds() const { return m_magicIds; }

    static std::string getEffectPath(const std::string& name);
    // kind 0 charge, 1 launch, 2 hit; another kind gives "".
    static std::string getMagicEffect(WuGong* magic, int kind, bool withPath = false);
    static std::string getChargeEffect(WuGong* magic);
    static std::string getLaunchEffect(WuGong* magic);
    static std::string getHitEffect(WuGong* magic);
    // 0 fire, 1 poison, 2 thunder.
    static int indexByMagic(WuGong* magic);
    // 0 ... 3, higher for a better weapon.
    static int indexByQuality(WuGong* magic);
    static std::string getBuffEffect(DT_BuffEffect* buff, bool withPath = false);
    static std::string getMifaEffect(Mifa* mifa, bool withPath = false);
    static std::string getMifaEffectByIndex(int index);
    static std::string getMifaGlowEffect();
    static bool isBuquEffect(const std::string& name);
    static std::string getStartBanner();
    static std::string getWinBanner();
    static std::string getFailBanner();

    // The secret art's number n (1..15), or 0 when it has none (no template, no '0', out of
    // range).
    static int mifaNumber(Mifa* mifa);

    ~FightResManager() override = default;

private:
    FightResManager() = default;
    void loadMagic(int64_t id);

    std::vector<int64_t> m_magicIds;
};
