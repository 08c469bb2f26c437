#pragma once
// The companion suites' world: a player with chosen companions (from the companion table, with
// their grade, line-up position and level), soul stones and items, and combination recipes put
// in the table's place for one test.
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace companionstest {

inline std::string langText(int id) { return LangMgr::getInstance()->getText(id); }
// The label's text; "<none>" for a node that is no label.
inline std::string labelText(engine::CCNode* node) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "<none>";
}

inline Person* player() { return PersonManager::getInstance()->getPerson(); }

// A companion of the table's template with these figures, owned by the player.
inline NPC* addCompanion(const std::string& id, const std::string& templateId, const std::string& position = "0",
                         const std::string& potential = "0", const std::string& level = "10") {
    auto* npc = dynamic_cast<NPC*>(PersonManager::getInstance()->createNpc(templateId, 1));
    if (npc == nullptr) return nullptr;
    npc->id = id;
    npc->position = position;
    npc->potential = potential;
    npc->level = level;
    npc->battlepower = "1000";
    player()->addNpc(npc);
    npc->release();
    return npc;
}

// The player's soul stones of a template.
inline SoulNPC* addSoul(const std::string& id, const std::string& templateId, const std::string& count) {
    auto* soul = dynamic_cast<SoulNPC*>(PersonManager::getInstance()->createNpc(templateId, 2));
    if (soul == nullptr) return nullptr;
    soul->id = id;
    soul->count = count;
    player()->addSpirit(soul);
    soul->release();
    return soul;
}

inline void addItem(const std::string& id, const std::string& templateId, const std::string& count) {
    controllerprobe::ModelSeed().item(id, templateId, count);
}

// Recipes in the table's place while the object lives; the table's own come back after.
class ScopedRecipes {
public:
    ScopedRecipes() {
        saved_ = engine::CCArray::create();
        saved_->retain();
        if (engine::CCArray* table = PersonManager::getInstance()->getCombineNpcList()) {
            saved_->addObjectsFromArray(table);
            table->removeAllObjects();
        }
    }
    ~ScopedRecipes() {
        if (engine::CCArray* table = PersonManager::getInstance()->getCombineNpcList()) {
            table->removeAllObjects();
            table->addObjectsFromArray(saved_);
        }
        saved_->release();
    }
    ScopedRecipes(const ScopedRecipes&) = delete;
    ScopedRecipes& operator=(const ScopedRecipes&) = delete;

    // A recipe with these requirements ("0" for none) and conditions.
    CombineBuddaData* add(const std::string& id, const std::string& target, std::vector<std::string> needs,
                          const std::string& openLevel = "0", const std::string& vip = "0",
                          const std::string& prerequisite = "0") {
        auto* recipe = new CombineBuddaData();
        recipe->id = id;
        recipe->targetId = target;
        needs.resize(8, "0");
        std::string* fields[8] = {&recipe->requirement1, &recipe->requirement2, &recipe->requirement3,
                                  &recipe->requirement4, &recipe->requirement5, &recipe->requirement6,
                                  &recipe->requirement7, &recipe->requirement8};
        for (int k = 0; k < 8; ++k) *fields[k] = needs[static_cast<size_t>(k)];
        recipe->openLevel = openLevel;
        recipe->vipRequirement = vip;
        recipe->prerequisite = prerequisite;
        recipe->drugCount = "2";
        PersonManager::getInstance()->getCombineNpcList()->addObject(recipe);
        recipe->release();
        return recipe;
    }

private:
    engine::CCArray* saved_ = nullptr;
};

// The ids of a list of records (companions by instance id, recipes by recipe id).
template <class Record>
std::vector<std::string> idsOf(engine::CCArray* list) {
    std::vector<std::string> ids;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        if (auto* record = dynamic_cast<Record*>(list->objectAtIndex(i))) ids.push_back(record->id);
    }
    return ids;
}

// The panel types posted with "uiChangePanel", in order.
inline std::vector<int> changedTo(const modeltest::NotificationRecorder& posts) {
    std::vector<int> types;
    for (const auto& entry : posts.entries()) {
        if (auto* type = dynamic_cast<engine::CCInteger*>(entry.object)) types.push_back(type->getValue());
    }
    return types;
}

class CompanionFixture : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        Person* person = player();
        person->clearNpcList();
        person->clearSpiritList();
        person->clearItemList();
        person->level = "30";
        person->vip = "0";
        GameInfo::getInstance()->setXianyouPage(0);
        GameInfo::getInstance()->setGuideMode(false);
        screenkit::ListOffsetKeeper::forget();
    }
    void TearDown() override {
        GameInfo::getInstance()->setGuideMode(false);
        ScreenFixture::TearDown();
    }
};

}  // namespace companionstest
