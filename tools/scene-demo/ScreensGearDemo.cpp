// The demo "screens-gear": the gear screens on the client's design size over the game bundle,
// with no server.  A seeded player (controllerprobe::ModelSeed: a level-30 hero, two
// companions, ten pieces of equipment of type 1, the mount 70001 with two talents in its three
// open slots) is shown on the equipment choice screen for companion 2 (rows of kind 30), with
// the mount talent pop-up on top (the mount's 2/3, two filled slots, the activate button of
// slot 2 and two locked rows).
//
// The centres a script taps are logged: "gear demo: slot N at X,Y" for the talent rows' select
// buttons, "gear demo: free refresh at X,Y" and "gear demo: paid refresh at X,Y".  The game
// manager's commands go to an offline link; the demo's reply script logs each as "gear demo:
// command TEXT" and answers a refresh with "DataRefreshHorseGenius" (the talent 70002 in the
// refreshed slot), which the real controller applies; when the pop-up has redrawn the slot it
// logs "gear demo: talent N redrawn".
#include <memory>
#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/TempleController.h"
#include "Classes/main/manager/UserController.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kGearHostZOrder = 800;
const char* const kMountId = "70001";
// The talent a refresh brings.
constexpr int64_t kNewTalent = 70002;
// The talent pop-up's size and place in the demo: 586 x 850 at 0.6 is 352 x 510, moved from the
// window's centre to its lower right corner.
constexpr float kTalentScale = 0.6f;
const engine::CCPoint kTalentShift(8, -407);

void logGearCentre(const std::string& name, CCNode* item) {
    if (item == nullptr || !item->isVisible()) return;
    const CCSize size = item->getContentSize();
    const CCPoint centre = item->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    CCLog("gear demo: %s at %d,%d", name.c_str(), static_cast<int>(centre.x), static_cast<int>(centre.y));
}

// The slot number a refresh command names ("RefreshHorseGenius <mount> <slot> <paid>"), or 0.
int refreshedSlot(const std::string& command) {
    const size_t first = command.find(' ');
    const size_t second = first == std::string::npos ? first : command.find(' ', first + 1);
    if (second == std::string::npos) return 0;
    return std::atoi(command.c_str() + second + 1);
}

class ScreensGearDemo : public CCNode {
public:
    ~ScreensGearDemo() override {
        if (m_pTalents != nullptr) m_pTalents->release();
        if (m_ownsHost) TipManager::getInstance()->releaseTipLayer();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        pageIndex(context, "screens-gear", {"equip"});
        addClientWhiteArea(this);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        LangMgr::getInstance()->loadLangFile();
        if (ItemManager::getInstance()->getEquipDict() == nullptr ||
            ItemManager::getInstance()->getEquipDict()->count() == 0) {
            static ConfigHelper reader;
            loadAllConfigTables(&reader);
        }
        // The rows are read by kind: the gear's classes registered once per run.
        static const bool registered = registerGearScreens();
        if (!registered) CCLog("gear demo: a registration was refused");

        // A host left by a screen shown before this one in the same run is taken over; one still
        // shown refuses the demo.
        if (!takePopupHost(this, kGearHostZOrder, "screens-gear")) return false;
        m_ownsHost = true;
        seedPlayer();
        m_pChoice = EquipChoicePanel::create();
        if (m_pChoice == nullptr) return false;
        addChild(m_pChoice, 1);
        m_pChoice->setEquipType(1, "2");
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        // The replies are applied by the game manager's controllers, which the demo makes (or
        // has observe again) on the running director's notification centre.
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) {
            manager->createControllers();
        } else {
            CCNode* const controllers[] = {manager->getUserController(),   manager->getCharacterController(),
                                           manager->getItemController(),   manager->getBattleController(),
                                           manager->getTempleController(), manager->getActivityController()};
            for (CCNode* controller : controllers) controller->init();
        }
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        m_replies->on("RefreshHorseGenius", [this](const std::string& command) {
            CCLog("gear demo: command %s", command.c_str());
            m_nRefreshedSlot = refreshedSlot(command);
            Q7::Protocol::RefreshHorseGenius answer;
            answer.set_horseid(std::atoll(kMountId));
            answer.set_index(m_nRefreshedSlot);
            answer.set_geniusid(kNewTalent);
            return screenreplies::reply("DataRefreshHorseGenius", answer);
        });
        m_replies->on("ActivateHorseGenius", [](const std::string& command) {
            CCLog("gear demo: command %s", command.c_str());
            return screenreplies::Replies();
        });
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(ScreensGearDemo::onTalentsUpdated), "UIUpdateActiveHorseGenius", nullptr);
        // The host hands its priorities on only to pop-ups in the running scene.
        scheduleOnce(schedule_selector(ScreensGearDemo::openTalents), 0.0f);
    }

    void onExit() override {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateActiveHorseGenius");
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    // The hero, two companions, ten pieces of type 1 and the mount, made from the sample
    // templates so their rows show their names and icons.
    void seedPlayer() {
        controllerprobe::ModelSeed seed;
        seed.player("1001", "青岚", "30")
            .companion("1", "10001", "1", "30", "0", true)
            .companion("2", "10002", "2", "22")
            .horse(kMountId, "60001", "1", "12");
        const char* const templates[] = {"30001", "30004", "30006"};
        for (int i = 0; i < 10; ++i) {
            seed.equip(std::to_string(2001 + i), templates[i % 3], i % 4 == 0 ? "1" : "0", std::to_string(3 + i * 2));
        }
        seed.lineup();
        Person* person = seed.person();
        person->coin = "250000";
        person->dollar = "300";
        person->settodayrefreshhorsegeniuscount(3);
        for (unsigned i = 0; i < person->getNpcList()->count(); ++i) {
            auto* npc = static_cast<NPC*>(person->getNpcList()->objectAtIndex(i));
            npc->name = npc->ismain ? "青岚" : "墨尘";
        }
        for (unsigned i = 0; i < person->getEquipList()->count(); ++i) {
            auto* piece = static_cast<Equipe*>(person->getEquipList()->objectAtIndex(i));
            if (Equipe* source = ItemManager::getInstance()->getEquipData(piece->typeID)) {
                piece->name = source->name;
                piece->code = source->code;
                piece->quality = source->quality;
                piece->talentTypeId = source->talentTypeId;
            }
            piece->mainAttrValue = std::to_string(80 + 12 * static_cast<int>(i));
        }
        if (HorseOne* mount = person->findHorseById(kMountId)) {
            mount->name = "踏雪";
            mount->code = "horse60001";
            mount->geniusMaxNumber = "3";
            mount->magic = "120";
            mount->geniusids = {"70001", "70003", "-1", "-1", "-1"};
        }
        GameInfo::getInstance()->setTalentHorseId(kMountId);
    }

    void openTalents(float) {
        m_pTalents = screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                                           [](HorseTalentInfo&) {});
        if (m_pTalents == nullptr) return;
        m_pTalents->retain();
        // The pop-up (586 x 850) would hide the whole list: it sits smaller in the lower right,
        // so the rows' icons and names stay in view beside it.
        m_pTalents->setScale(kTalentScale);
        m_pTalents->setPosition(m_pTalents->getPosition() + kTalentShift);
        for (int row = 0; row < 4; ++row) logGearCentre("slot " + std::to_string(row + 1), m_pTalents->getSelectButton(row));
        logGearCentre("free refresh", m_pTalents->getLeftButton());
        logGearCentre("paid refresh", m_pTalents->getRightButton());
    }

    // The pop-up redraws on the same notification (it observes after the demo): the redrawn slot
    // is looked at once the notification has been delivered.
    void onTalentsUpdated(CCObject*) { scheduleOnce(schedule_selector(ScreensGearDemo::checkRedrawn), 0.0f); }

    void checkRedrawn(float) {
        if (m_pTalents == nullptr || m_nRefreshedSlot < 1 || m_nRefreshedSlot > 4) return;
        Talent* talent = TalentManager::getInstance()->getTalentData(std::to_string(kNewTalent));
        CCLabelTTF* text = m_pTalents->getTalentText(m_nRefreshedSlot);
        if (talent == nullptr || text == nullptr) return;
        if (std::string(text->getString()).find(talent->description) != std::string::npos) {
            CCLog("gear demo: talent %d redrawn", m_nRefreshedSlot);
        }
    }

    EquipChoicePanel* m_pChoice = nullptr;  // a child
    HorseTalentInfo* m_pTalents = nullptr;  // retained
    int m_nRefreshedSlot = 0;
    bool m_ownsHost = false;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
};

}  // namespace

CCScene* makeScreensGearDemo(const DemoContext& context) { return sceneWith<ScreensGearDemo>(context); }

}  // namespace scenedemo
