/*
 * Helpers that companion screens call to fill pictures and texts and to compare what the player
 * holds with what a grade or a recipe asks for. The player's data and the tables are read through
 * the managers on each call, and nothing is cached here. Counts, grades and requirements are
 * stored as strings, so they pass through gear::number before any arithmetic. showCompanionInfo
 * differs from the rest: it leaves its arguments in PersonManager and then notifies whoever opens
 * the pop-up.
 */
#include "Classes/ui/panel/xianyou/CompanionRows.h"

#include <algorithm>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/NumberParse.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace companions {

namespace {

// Talent ids up to this one name talent-table rows; larger ones skill-table rows.
constexpr long kLastTalentId = 80000;

}  // namespace

bool showPortrait(engine::CCSprite* icon, const std::string& code, const char* fallback) {
    if (icon == nullptr) return false;
    std::vector<std::string> chain = gear::iconChain(code, {});
    // The fallback joins the end of the chain, so it is used only when no earlier frame name is
    // found.
    if (fallback != nullptr) chain.emplace_back(fallback);
    const bool found = screenkit::setFrameFirstOf(icon, chain);
    if (!found) CCLog("companion row: no portrait frame for code %s; the portrait is hidden", code.c_str());
    icon->setVisible(found);
    return found;
}

bool isTopGrade(const NPC& npc) {
    // With quality 3 the limit is min(3 + 2, 7) = 5, so potential 5 answers true and potential 4
    // false; from quality 5 upwards the limit stays at 7.
    return gear::number(npc.potential) >= GameHelper::getStarCount(npc.quality);
}

MaterialCount nextGradeMaterials(const NPC& npc) {
    MaterialCount count;
    engine::CCString* list = npc.getGradeNeedByGrade(npc.potential);
    // Without a list both counts stay 0, so a test of have >= need would hold; a caller that must
    // tell this case from a covered need has to look at need itself.
    if (list == nullptr) return count;
    engine::CCArray* entries = engine::CCArray::create();
    GameHelper::parseAwardList(entries, list->getCString());
    Person* person = PersonManager::getInstance()->getPerson();
    for (unsigned i = 0; i < entries->count(); ++i) {
        auto* entry = dynamic_cast<AwardData*>(entries->objectAtIndex(i));
        if (entry == nullptr) continue;
        const int needed = std::max(0, gear::number(entry->count));
        count.need += needed;
        sClient::Item* item = person != nullptr ? person->findItemByTemplateId(entry->id) : nullptr;
        // The cap keeps a surplus of one item from hiding a shortage of another: needing 10 and 5
        // while holding 30 and 2 gives have 10 + 2 = 12 against need 15, where uncapped counts
        // would give 32. A negative held count is taken as 0.
        if (item != nullptr) count.have += std::min(std::max(0, gear::number(item->count)), needed);
    }
    return count;
}

// An index out of range reads the nearest field: -1 gives requirement1 and 9 gives requirement8.
// The result refers into the recipe, so it must not outlive it.
const std::string& recipeRequirement(const CombineBuddaData& recipe, int k) {
    const std::string* fields[8] = {&recipe.requirement1, &recipe.requirement2, &recipe.requirement3,
                                    &recipe.requirement4, &recipe.requirement5, &recipe.requirement6,
                                    &recipe.requirement7, &recipe.requirement8};
    return *fields[std::clamp(k, 0, 7)];
}

int recipeNeed(const CombineBuddaData& recipe) {
    int need = 0;
    // Counts filled requirements and does not add up their values: a requirement of 512 adds 1,
    // one of 0 adds nothing.
    for (int k = 0; k < 8; ++k) need += gear::number(recipeRequirement(recipe, k)) > 0 ? 1 : 0;
    return need;
}

int recipeOwned(const CombineBuddaData& recipe, engine::CCArray* owned) {
    int have = 0;
    for (unsigned i = 0; owned != nullptr && i < owned->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(owned->objectAtIndex(i));
        if (npc == nullptr) continue;
        for (int k = 0; k < 8; ++k) {
            // The break leaves the inner loop only, so a companion adds 1 even if two requirements
            // name its template, and the next companion is still compared with all eight.
            if (npc->typeID == recipeRequirement(recipe, k)) {
                ++have;
                break;
            }
        }
    }
    return have;
}

}  // namespace companions

namespace companions {

void showCompanionInfo(int mode, const std::string& id) {
    // The mode and id are stored before the post, because the notification center calls its
    // observers during postNotification; in the other order they would find the values of the
    // previous request.
    PersonManager::getInstance()->setInfoMode(mode);
    PersonManager::getInstance()->setInfoNpcId(id);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
}

void showLevel(engine::CCLabelTTF* holder, const std::string& level) {
    screenkit::setDigits(holder, level, 1, false, -4);
}

}  // namespace companions

namespace companions {

std::string talentLine(const std::string& talentId, int talentText, int skillText) {
    LangMgr* lang = LangMgr::getInstance();
    const bool isTalent = engine::c_atol(talentId.c_str()) <= kLastTalentId;
    std::string name;
    if (isTalent) {
        if (Talent* row = TalentManager::getInstance()->getTalentData(talentId)) name = row->inbornName;
    } else if (Mifa* row = ItemManager::getInstance()->getSkillData(talentId)) {
        name = row->name;
    }
    if (name.empty()) CCLog("companion talent %s: no table row; the name stays empty", talentId.c_str());
    // The closing bracket is appended here, so the language text should not bring its own. An
    // unknown id still yields a line, just with nothing between the text and the bracket.
    return lang->getText(isTalent ? talentText : skillText) + name + "】";
}

bool showImageFile(engine::CCSprite* sprite, const std::string& path) {
    if (sprite == nullptr) return false;
    // The existence test comes first, so for a missing file initWithFile, which would set the
    // sprite up anew, is not called.
    if (!GameHelper::isFileExist(path) || !sprite->initWithFile(path.c_str())) {
        CCLog("companion picture %s: no such file; the picture stays", path.c_str());
        return false;
    }
    return true;
}

}  // namespace companions
