/*
 * Turns magic weapons and buff effects into the names of their armatures and loads the armature
 * files before a battle. Weapon names are put together from an element index and a quality index,
 * buff names come from a table by secret art number, and values outside either scheme fall back to
 * a default with one log line. Preloading uses the same name getters as the fight actions, so what
 * is loaded matches what is played. The keeper remembers the weapon ids it loaded, and
 * destroyInstance uses them to remove those files.
 */
#include "Classes/ui/battle/action/FightResManager.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

namespace {

// Created by the first getInstance, which leaves one reference here until destroyInstance releases
// it; a later getInstance starts a new keeper.
FightResManager* s_keeper = nullptr;

// Both tables are indexed by indexByMagic, so their order must stay in step with its results 0 to
// 2.
const char* const kCharge[3] = {"eft_zhandou_xuqihuo", "eft_zhandou_xuqidu", "eft_zhandou_xuqilei"};
const char* const kElementWord[3] = {"huo", "du", "lei"};

// Indexed by secret art number minus one. Entry 11, for number 12, is the one isBuquEffect
// compares with, so moving it changes which effect revives a fighter.
const char* const kMifaEffects[15] = {
    "eft_zhandou_lianji",       "eft_zhandou_buffjiagong", "eft_zhandou_buffjiafang", "eft_zhandou_baoji",
    "eft_zhandou_poji",         "eft_zhandou_buffjiangong", "eft_zhandou_buffjianfang", "eft_zhandou_buffjiagong",
    "eft_zhandou_buffjiafang",  "eft_zhandou_buffjiagong", "eft_zhandou_buffjiafang", "eft_zhandou_buqu",
    "eft_zhandou_lianji",       "eft_zhandou_buffjiagong", "eft_zhandou_buffjiagong"};

// One line per value outside the tables, for the whole run.
void logOnce(const std::string& what) {
    static std::set<std::string> logged;
    // The insertion succeeds only for a text not seen before, which keeps repeated lookups of the
    // same value out of the log.
    if (logged.insert(what).second) CCLog("battle: %s outside the effect tables, using the default", what.c_str());
}

std::string withPathIf(const std::string& name, bool withPath) {
    return withPath ? FightResManager::getEffectPath(name) : name;
}

WuGong* magicOf(int64_t id) { return ItemManager::getInstance()->getMagicData(std::to_string(id)); }

}  // namespace

FightResManager* FightResManager::getInstance() {
    if (s_keeper == nullptr) s_keeper = new FightResManager();
    return s_keeper;
}

void FightResManager::destroyInstance() {
    if (s_keeper == nullptr) return;
    FightResManager* keeper = s_keeper;
    // Runs while the keeper still holds its ids, as they are what tells which files to remove.
    keeper->releaseAll();
    s_keeper = nullptr;
    keeper->release();
}

bool FightResManager::hasInstance() { return s_keeper != nullptr; }

void FightResManager::loadEffect(const std::string& name) {
    engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        getEffectPath(name).c_str());
}

void FightResManager::loadMagic(int64_t id) {
    // An id already listed has its three effects loaded, so a weapon used in many turns is loaded
    // once.
    if (std::find(m_magicIds.begin(), m_magicIds.end(), id) != m_magicIds.end()) return;
    m_magicIds.push_back(id);
    WuGong* magic = magicOf(id);
    for (int kind = 0; kind < 3; ++kind) loadEffect(getMagicEffect(magic, kind));
}

void FightResManager::preloadBuffs(engine::CCArray* buffs) {
    if (buffs == nullptr || buffs->count() == 0) return;
    loadEffect(getMifaGlowEffect());
    for (unsigned i = 0; i < buffs->count(); ++i) {
        auto* buff = dynamic_cast<DT_BuffEffect*>(buffs->objectAtIndex(i));
        // An entry of another type ends the preloading of this list; entries after it are not
        // looked at.
        if (buff == nullptr) break;
        engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            getBuffEffect(buff, true).c_str());
    }
}

// Walks all rounds and their turns, loading the buffs before a round and those before and after a
// turn. For action 2 the turn's value is the weapon id, the same value FightActionMagic uses for
// its lookup.
void FightResManager::preloadBattle(engine::CCArray* rounds) {
    if (rounds == nullptr) return;
    for (unsigned r = 0; r < rounds->count(); ++r) {
        auto* round = dynamic_cast<DT_BattleRoundResult*>(rounds->objectAtIndex(r));
        if (round == nullptr) break;
        preloadBuffs(round->getPreBuffEffect());
        engine::CCArray* turns = round->getTurns();
        for (unsigned t = 0; turns != nullptr && t < turns->count(); ++t) {
            auto* turn = dynamic_cast<DT_BattleActionResult*>(turns->objectAtIndex(t));
            if (turn == nullptr) break;
            preloadBuffs(turn->getPreBuffEffect());
            preloadBuffs(turn->getPostBuffEffect());
            if (turn->getAction() == 2) loadMagic(turn->getValue());
        }
    }
}

// Builds the names again from the ids, so the item data must still give the same type and quality
// as at loading for the paths to match. Buff, glow and banner files are not in m_magicIds and stay
// loaded.
void FightResManager::releaseAll() {
    auto* manager = engine::extension::CCArmatureDataManager::sharedArmatureDataManager();
    for (int64_t id : m_magicIds) {
        WuGong* magic = magicOf(id);
        for (int kind = 0; kind < 3; ++kind) manager->removeArmatureFileInfo(getMagicEffect(magic, kind, true).c_str());
    }
    m_magicIds.clear();
}

// Folder and file share the name: "eft_zhandou_buqu" gives
// "image/battle/eft_zhandou_buqu/eft_zhandou_buqu.ExportJson".
std::string FightResManager::getEffectPath(const std::string& name) {
    return "image/battle/" + name + "/" + name + ".ExportJson";
}

// Always returns 0 to 2, so the results can index the tables directly. A null weapon or an unknown
// type is logged and gets 2.
int FightResManager::indexByMagic(WuGong* magic) {
    const std::string type = magic != nullptr ? magic->magicPowerType : "";
    if (type == "4") return 0;
    if (type == "6") return 1;
    if (type == "7") return 2;
    logOnce("magicPowerType \"" + type + "\"");
    return 2;
}

int FightResManager::indexByQuality(WuGong* magic) {
    // Only the first character decides, so "35" counts as "3". A null weapon or an empty quality
    // falls to the default case and gives 0.
    const char first = magic != nullptr && !magic->quality.empty() ? magic->quality[0] : '\0';
    switch (first) {
        case '0':
        case '1':
        case '2':
            return 0;
        case '3':
            return 1;
        case '4':
            return 2;
        case '5':
            return 3;
        default:
            logOnce("quality \"" + (magic != nullptr ? magic->quality : std::string()) + "\"");
            return 0;
    }
}

std::string FightResManager::getChargeEffect(WuGong* magic) { return kCharge[indexByMagic(magic)]; }

// The number at the end falls as quality rises: indices 0 to 3 give 04 to 01. Type "4" with
// quality "3" has the indices 0 and 1 and gives "eft_zhandou_fadonghuo03".
std::string FightResManager::getLaunchEffect(WuGong* magic) {
    return std::string("eft_zhandou_fadong") + kElementWord[indexByMagic(magic)] + "0" +
           std::to_string(4 - indexByQuality(magic));
}

// Follows the numbering of the launch: type "7" with quality "5" gives "eft_zhandou_shoujilei01".
std::string FightResManager::getHitEffect(WuGong* magic) {
    return std::string("eft_zhandou_shouji") + kElementWord[indexByMagic(magic)] + "0" +
           std::to_string(4 - indexByQuality(magic));
}

std::string FightResManager::getMagicEffect(WuGong* magic, int kind, bool withPath) {
    switch (kind) {
        case 0:
            return withPathIf(getChargeEffect(magic), withPath);
        case 1:
            return withPathIf(getLaunchEffect(magic), withPath);
        case 2:
            return withPathIf(getHitEffect(magic), withPath);
        default:
            // An unknown kind gives an empty name even when a path was asked for.
            return "";
    }
}

// Reads the number from the first '0' to the end of the code, so it must be padded with a zero:
// "x012" gives 12, but "x12" has no zero and gives 0. "x10" also gives 0, because only its last
// digit is read. 0 means no usable number.
int FightResManager::mifaNumber(Mifa* mifa) {
    if (mifa == nullptr) return 0;
    const size_t zero = mifa->code.find('0');
    if (zero == std::string::npos) return 0;
    const std::string digits = mifa->code.substr(zero);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    // Leading zeros are allowed; what is left must be a small number.
    const size_t first = digits.find_first_not_of('0');
    // At most two digits may remain after the zeros, which keeps atoi within range; "0016" passes
    // here but fails the limit of 15 below.
    if (first == std::string::npos || digits.size() - first > 2) return 0;
    const int n = std::atoi(digits.c_str() + first);
    return n >= 1 && n <= 15 ? n : 0;
}

std::string FightResManager::getMifaEffectByIndex(int index) {
    // Number 0 arrives from getMifaEffect as index -1 and lands here on the first entry.
    if (index < 0 || index >= 15) return kMifaEffects[0];
    return kMifaEffects[index];
}

std::string FightResManager::getMifaEffect(Mifa* mifa, bool withPath) {
    const int n = mifaNumber(mifa);
    if (n == 0) logOnce("secret art code \"" + (mifa != nullptr ? mifa->code : std::string("<none>")) + "\"");
    return withPathIf(getMifaEffectByIndex(n - 1), withPath);
}

std::string FightResManager::getBuffEffect(DT_BuffEffect* buff, bool withPath) {
    if (buff == nullptr) return withPathIf(kMifaEffects[0], withPath);
    Mifa* mifa = ItemManager::getInstance()->getSkillData(std::to_string(buff->getMifaTypeId()));
    if (mifa == nullptr) {
        logOnce("secret art " + std::to_string(buff->getMifaTypeId()));
        return withPathIf(kMifaEffects[0], withPath);
    }
    const int n = mifaNumber(mifa);
    // While the icon flag is set, numbers 6 and 7 use other effects than their table entries;
    // without it they go through the table like the rest.
    if (buff->getIconActiviated() && n == 6) return withPathIf("eft_zhandou_buffjiagong", withPath);
    if (buff->getIconActiviated() && n == 7) return withPathIf("eft_zhandou_buffjiafang", withPath);
    return getMifaEffect(mifa, withPath);
}

std::string FightResManager::getMifaGlowEffect() { return "eft_zhandou_mifaguang"; }

// Compares bare names, so a name fetched with its path never matches.
bool FightResManager::isBuquEffect(const std::string& name) { return name == kMifaEffects[11]; }

// Loads the file before handing out the name, so the caller can create the armature right away.
// This also creates the keeper if there is none yet.
std::string FightResManager::getStartBanner() {
    getInstance()->loadEffect("eft_jiemian_zhangdoukaishi");
    return "eft_jiemian_zhangdoukaishi";
}

std::string FightResManager::getWinBanner() {
    getInstance()->loadEffect("eft_jiemian_zhandoushenli");
    return "eft_jiemian_zhandoushenli";
}

std::string FightResManager::getFailBanner() {
    getInstance()->loadEffect("eft_jiemian_zhandoushibai");
    return "eft_jiemian_zhandoushibai";
}
