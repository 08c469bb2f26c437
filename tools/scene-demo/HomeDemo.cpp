// The demo "home": the main screen of a seeded player, without servers.  The real hub with the
// registrations of wireGameServices() (the top bar, the bottom menu, the effect layer and the
// home panel, screen type 0, read from "ccb/MainInterface.ccbi") over the game bundle, for
// "凌云", level 30, VIP 2, with three companions in the line-up (his own figure first), the
// figures a player of that level has after the first days (stamina and qi 30, 18 000 coins,
// 260 ingots, battle power 4 820).  Nothing is sent: without a connection the buttons' commands
// go nowhere.  The demo logs "home demo: level 30, VIP 2, line-up of 3" once the hub is in.
#include "Classes/HelpPage.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// The line-up: companion type, place.  The first is the player's own figure.
struct Member {
    const char* type;
    const char* position;
};
constexpr Member kLineup[] = {{"10002", "1"}, {"10001", "2"}, {"10003", "3"}};

class HomeDemo : public CCNode {
public:
    ~HomeDemo() override {
        if (m_person == nullptr) return;
        // The manager's player before the demo (one an earlier demo of the process seeded, which
        // the manager owns) comes back: left unset, it would be lost.
        if (PersonManager::getInstance()->getPerson() == m_person) PersonManager::getInstance()->setPerson(m_before);
        m_person->release();
    }

    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        useClientData();
        wireClientOnce();
        // A player past the tutorial, nothing waiting: no guide, no red dot, no new function.
        GameInfo* info = GameInfo::getInstance();
        info->setGuideMode(false);
        info->setNewFunGuide(false);
        info->setRedDotDirty(false);
        RemindManager::getInstance()->setFlags(0);
        m_person = seededPlayer();
        m_before = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(m_person);
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) return false;
        addChild(hub, 0, 12);
        CCLog("home demo: level %s, VIP %s, line-up of %u", m_person->level.c_str(), m_person->vip.c_str(),
              m_person->getLineup(false, 0) != nullptr ? m_person->getLineup(false, 0)->count() : 0u);
        return true;
    }

private:
    static Person* seededPlayer() {
        auto* person = new Person();
        person->id = "73001";
        person->name = "凌云";
        person->level = "30";
        person->exp = "41200";
        person->nextlevelexp = "90000";
        person->vip = "2";
        person->vipexp = "300";
        person->stamina = "30";
        person->qi = "30";
        person->godstamina = "30";
        person->coin = "18000";
        person->dollar = "260";
        person->battlepower = "4820";
        // No free recruit draw waits (its dot would show).
        person->setnextrecruitlowtime(100000);
        person->setnextrecruitmiddletime(100000);
        person->setnextrecruithightime(100000);
        int id = 0;
        for (const Member& member : kLineup) {
            Character* made = PersonManager::getInstance()->createNpc(member.type, 1);
            auto* npc = dynamic_cast<NPC*>(made);
            if (npc != nullptr) {
                npc->id = std::to_string(73100 + ++id);
                npc->level = "30";
                npc->position = member.position;
                npc->ismain = id == 1;
                person->addNpc(npc);
            }
            if (made != nullptr) made->release();
        }
        person->updateLineup();
        return person;
    }

    Person* m_person = nullptr;
    Person* m_before = nullptr;
};

}  // namespace

CCScene* makeHomeDemo(const DemoContext& context) { return sceneWith<HomeDemo>(context); }

}  // namespace scenedemo
