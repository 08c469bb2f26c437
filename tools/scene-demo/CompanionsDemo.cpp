// The demo "screens-companions": the companion screen in the real hub over the game bundle,
// without a server.  The client's services are wired as at start-up (wireGameServices()); the
// player is a level-30, VIP-2 character with five companions (one in the line-up at its top
// grade, one a grade below its next advancement with its materials), soul stones of two
// templates and pills.  At frame 2 the hub switches to the companion screen on tab 0; the first
// row's advance button centre is logged ("companions demo: advance at X,Y") and every command
// ("companions demo: command TEXT").  A "view" button over the hub sends "ViewTeam" with another
// player's 64-bit id as a friend row would (its centre logged: "companions demo: view at X,Y");
// the reply script answers with that player's team, the character controller posts
// "UIViewTeam" (logged) and the hub opens the viewed line-up pop-up.
#include <memory>
#include <string>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/account-server/GameScript.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kCompanionsSwitchFrame = 2;
constexpr int kHubTag = 12;
// The viewed player a friend row would name: an id beyond 32 bits.
constexpr const char* kViewedPlayer = "123456789012";
// The view button sits over the hub, ahead of every screen and pop-up.
constexpr int kViewPriority = -30000;

// Another player's team: three companions, the first with a quality-5 armour and a mount.
Q7::Protocol::TeamInfo viewedTeam() {
    Q7::Protocol::TeamInfo team;
    Q7::Protocol::AllInfo* info = team.mutable_info();
    info->set_exp(3400);
    info->set_nextlevelexp(5000);
    const int64_t typeIds[] = {10006, 10117, 10003};
    for (int i = 0; i < 3; ++i) {
        Q7::Protocol::Npc* npc = info->add_npclist();
        npc->set_id(9100 + i);
        npc->set_typeid_(typeIds[i]);
        npc->set_position(i + 1);
        npc->set_level(42 - 3 * i);
        npc->set_attack(860 - 40 * i);
        npc->set_defense(610 - 30 * i);
        npc->set_maxhp(9200 - 400 * i);
        npc->set_magic(540 - 20 * i);
        npc->set_ismain(false);
        npc->set_relation(1);
        npc->set_battlepower(4800 - 600 * i);
        npc->set_potential(i == 0 ? 3 : 0);
        npc->set_evolvelevel(0);
        npc->set_inxiulian(false);
        npc->set_inhufa(false);
        npc->set_activatedmifaindex(0);
    }
    Q7::Protocol::Equip* armour = info->add_equiplist();
    armour->set_id(9200);
    armour->set_typeid_(30067);
    armour->set_equiptorid(9100);
    armour->set_level(12);
    armour->set_battlepower(300);
    armour->set_satisfied(false);
    Q7::Protocol::Horse* mount = info->add_horselist();
    mount->set_id(9300);
    mount->set_typeid_(60001);
    mount->set_equiptorid(9100);
    mount->set_todaytrainingtimes(0);
    mount->set_level(5);
    mount->set_battlepower(120);
    mount->set_exp(0);
    mount->set_nextlevelexp(100);
    mount->set_satisfied(true);
    return team;
}

struct DemoCompanion {
    const char* typeId;
    const char* position;
    const char* grade;
    const char* level;
};

const DemoCompanion kCompanions[] = {
    {"10902", "1", "0", "30"},   // the main character
    {"10004", "2", "5", "28"},   // quality 3 at its top grade
    {"10005", "3", "2", "26"},   // a grade below its next advancement
    {"10003", "0", "1", "18"},
    {"10002", "0", "0", "12"},
};

class CompanionsDemo : public CCNode {
public:
    ~CompanionsDemo() override {
        CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        pageIndex(context, "screens-companions", {"companions"});
        addClientWhiteArea(this);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        LangMgr::getInstance()->loadLangFile();
        static ConfigHelper reader;
        loadAllConfigTables(&reader);
        wireGameServices();
        GameManager* game = GameManager::getInstance();
        if (game->getUserController() == nullptr) game->createControllers();

        const int64_t first = accountloop::kFirstPossessionId;
        controllerprobe::ModelSeed seed;
        seed.player("1001", "青鸾", "30").figures("2", "30");
        Person* person = seed.person();
        person->clearNpcList();
        person->clearSpiritList();
        person->clearItemList();
        int64_t next = first;
        for (const DemoCompanion& c : kCompanions) {
            auto* npc = dynamic_cast<NPC*>(PersonManager::getInstance()->createNpc(c.typeId, 1));
            if (npc == nullptr) continue;
            npc->id = std::to_string(next++);
            npc->position = c.position;
            npc->potential = c.grade;
            npc->level = c.level;
            npc->ismain = npc->id == std::to_string(first);
            if (npc->ismain) npc->name = "青鸾";
            const int step = static_cast<int>(next - first);
            npc->attack = std::to_string(300 + 25 * step);
            npc->defense = std::to_string(220 + 18 * step);
            npc->maxhp = std::to_string(3200 + 160 * step);
            npc->magic = std::to_string(200 + 12 * step);
            npc->battlepower = std::to_string(2400 - 150 * step);
            person->addNpc(npc);
            npc->release();
        }
        seed.item(std::to_string(next++), "40001", "2");
        seed.item(std::to_string(next++), "40019", "13");
        seed.item(std::to_string(next++), "40020", "4");
        for (const auto& soul : {std::make_pair("10006", "60"), std::make_pair("10934", "12")}) {
            auto* stone = dynamic_cast<SoulNPC*>(PersonManager::getInstance()->createNpc(soul.first, 2));
            if (stone == nullptr) continue;
            stone->id = std::to_string(next++);
            stone->count = soul.second;
            person->addSpirit(stone);
            stone->release();
        }
        seed.lineup();
        GameInfo::getInstance()->setXianyouPage(0);

        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) return false;
        addChild(hub, 0, kHubTag);
        addViewButton();
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(CompanionsDemo::onViewTeam), "UIViewTeam", nullptr);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        m_replies->on("ViewTeam", [](const std::string& command) {
            CCLog("companions demo: command %s", command.c_str());
            return screenreplies::reply("DataViewTeam", viewedTeam());
        });
        for (const char* word : {"upgradeActorRank", "ReduceActorRank", "RecruitBySpirit", "CombineBudda"}) {
            m_replies->on(word, [](const std::string& command) {
                CCLog("companions demo: command %s", command.c_str());
                return screenreplies::Replies{};
            });
        }
    }
    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

    void onView(CCObject*) { screenkit::Command("ViewTeam").id(kViewedPlayer).send(); }
    void onViewTeam(CCObject*) { CCLog("companions demo: UIViewTeam"); }

private:
    HelpPage* hub() { return dynamic_cast<HelpPage*>(getChildByTag(kHubTag)); }

    // The "view" button at the right, under the top bar, its centre logged.
    void addViewButton() {
        CCSpriteFrame* look = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bt_normal_005.png");
        CCMenuItemImage* view = CCMenuItemImage::create();
        if (view == nullptr) return;
        if (look != nullptr) view->setNormalSpriteFrame(look);
        view->setTarget(this, menu_selector(CompanionsDemo::onView));
        view->setPosition(CCPoint(560, 780));
        CCLabelTTF* caption = CCLabelTTF::create("查看阵容", "Heltical-Bold", 22);
        caption->setPosition(CCPoint(view->getContentSize().width / 2, view->getContentSize().height / 2));
        view->addChild(caption);
        CCMenu* menu = CCMenu::createWithItem(view);
        menu->setPosition(CCPoint(0, 0));
        menu->setTouchPriority(kViewPriority);
        addChild(menu, 10);
        CCLog("companions demo: view at %d,%d", 560, 780);
    }

    void update(float) override {
        if (++m_frames == kCompanionsSwitchFrame) {
            CCLog("companions demo: uiChangePanel %d", PanelType_Xianyou);
            CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               CCInteger::create(PanelType_Xianyou));
            return;
        }
        HelpPage* shown = hub();
        auto* panel = shown != nullptr ? dynamic_cast<XianyouPanel*>(shown->getCurrentPanel()) : nullptr;
        if (panel == nullptr || m_logged || panel->getTableLayer() == nullptr) return;
        extension::CCTableView* table = panel->getTableLayer()->getTableView();
        extension::CCTableViewCell* holder = table != nullptr ? table->cellAtIndex(0) : nullptr;
        auto* row = holder != nullptr ? dynamic_cast<XianyouCell*>(holder->getChildByTag(CCTableViewLayer::kListCellTag))
                                      : nullptr;
        if (row == nullptr || row->getMainButton() == nullptr) return;
        CCNode* button = row->getMainButton();
        const CCPoint centre =
            button->convertToWorldSpace(CCPoint(button->getContentSize().width / 2, button->getContentSize().height / 2));
        CCLog("companions demo: advance at %d,%d", static_cast<int>(centre.x), static_cast<int>(centre.y));
        m_logged = true;
    }

    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_frames = 0;
    bool m_logged = false;
};

}  // namespace

CCScene* makeCompanionsDemo(const DemoContext& context) { return sceneWith<CompanionsDemo>(context); }

}  // namespace scenedemo
