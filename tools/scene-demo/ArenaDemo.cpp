// The demo "screens-arena": the arena screen, and the ranked fights' and ghost lords' pages, on
// the client's design size over the game bundle, without servers.  The real hub with the
// client's registrations shows the main screen of a seeded level-30 player.  At the second
// frame the page asked for opens: "arena" (the first) switches the hub to the arena (screen
// type 5), whose "GetRanks" is answered as the road's game server answers it
// (tools/account-server/ArenaReplies.h) with ten rivals, one of them computer-made;
// "pages" puts the ranked fights' page and the ghost lords' page side by side, each at half
// size, over a seeded status (a top player, two held positions, a countdown) and a seeded lord
// list (one own lord, one friend's, a summon cooldown).
//
// Each answered command is logged by its word ("arena demo: answered WORD"), never with a body.
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/PanelType.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightCell.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightPanel.h"
#include "Classes/ui/panel/zhumo/ZhumoCell.h"
#include "Classes/ui/panel/zhumo/ZhumoLayer.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/ArenaReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

namespace pb = Q7::Protocol;

constexpr int kArenaHubTag = 12;
constexpr int kArenaPagesTag = 13;
constexpr int kArenaOpenFrame = 2;
const char* const kArenaPages[] = {"arena", "pages"};

void arenaPlayer(pb::OtherPlayer* other, int64_t id, const char* name, int level) {
    other->set_actortypeid(10002);
    other->set_name(name);
    other->set_battlepower(8800);
    other->set_level(level);
    other->set_actorid(id);
}

// The ranked fights' status: a top player, positions 0 and 2 held, an hour and a half left.
void seedRankedStatus() {
    pb::LundaoStatus status;
    status.set_canfight(true);
    status.set_endtime(5400);
    status.set_canadmire(false);
    pb::LundaoFightStatus* fight = status.mutable_fightstatus();
    fight->set_ganwutoday(120);
    fight->set_jinxianlingcount(3);
    arenaPlayer(fight->mutable_topplayer(), 4294967297LL, "玄霄真人", 42);
    fight->set_topplayerganwu(960);
    for (int position = 0; position < 4; ++position) {
        pb::LundaoPositionStatus* entry = fight->add_positions();
        entry->set_position(position);
        if (position % 2 == 0) {
            arenaPlayer(entry->mutable_player(), 300 + position, position == 0 ? "紫阳散人" : "碧落仙子", 35 - position);
            entry->set_occupiedminutes(25 + position);
            entry->set_debuffvalue(position + 1);
            entry->set_ganwu(120 - position * 10);
        }
    }
    const std::string body = status.SerializeAsString();
    controllerprobe::dispatch("DataLundaoStatus", body.data(), body.size());
}

pb::GetGhostLordList lordList() {
    pb::GetGhostLordList message;
    auto lord = [](google::protobuf::RepeatedPtrField<pb::GhostLord>* list, int64_t id, int64_t finder,
                   const char* finderName, int seconds, int level) {
        pb::GhostLord* entry = list->Add();
        entry->set_lordid(id);
        entry->set_timeremaining(seconds);
        entry->set_numberremaining(2);
        entry->set_finderid(finder);
        entry->set_findername(finderName);
        entry->set_findertypeid(10002);
        entry->set_totalremaininghp(1800);
        entry->set_totalhp(3000);
        entry->set_level(level);
        entry->set_lordtypeid(10901);
        entry->set_lordnumber(1);
    };
    lord(message.mutable_mylordlist(), 5001, 10001, "青鸾", 3600, 30);
    lord(message.mutable_friendlordlist(), 5002, 88, "赤霞道友", 1500, 28);
    message.set_todaysummonlordremainingcount(2);
    message.set_cooldowntime(95);
    return message;
}

class ArenaDemo : public CCNode {
public:
    ~ArenaDemo() override {
        MessageBoxManager::setToastObserver(nullptr);
        TipManager::getInstance()->removeAllTips();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_nPage = static_cast<int>(pageIndex(context, "screens-arena", {kArenaPages[0], kArenaPages[1]}));
        addClientWhiteArea(this);
        LangMgr::getInstance()->loadLangFile();
        loadAllConfigTables(&m_reader);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* sheet : {"image/ui/common/commonUI.plist", "image/element/character/renwuHead.plist",
                                  "image/element/character/renwuHead1.plist"}) {
            frames->addSpriteFramesWithFile(sheet);
        }
        loadGameSheets();
        GameInfo* info = GameInfo::getInstance();
        info->setGuideMode(false);
        info->setNewFunGuide(false);
        wireGameServices();
        controllerprobe::ModelSeed seed;
        seed.player("10001", "青鸾", "30").vip("2");
        seed.person()->qi = "10";
        seed.person()->dollar = "50";
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("arena demo: toast %s", text.c_str()); });
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("arena demo: no hub");
            return false;
        }
        addChild(hub, 0, kArenaHubTag);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const auto& entry : accountloop::arenaReplyHandlers()) {
            const std::string word = entry.first;
            const accountloop::ReplyHandler handler = entry.second;
            m_replies->on(word, [this, word, handler](const std::string& command) -> screenreplies::Replies {
                const std::vector<accountloop::GameReply> frames =
                    accountloop::answerHonestly(handler, m_character, commandArguments(command), 0);
                CCLog("arena demo: answered %s", word.c_str());
                if (frames.empty()) return screenreplies::Replies();
                return screenreplies::Reply{frames.front().name, frames.front().body};
            });
        }
        m_replies->on("GetLordList", [](const std::string&) -> screenreplies::Replies {
            CCLog("arena demo: answered GetLordList");
            return screenreplies::reply("GetGhostLordList", lordList());
        });
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    void update(float) override {
        if (++m_nFrames != kArenaOpenFrame) return;
        if (m_nPage == 0) {
            CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               CCInteger::create(PanelType_PK));
            return;
        }
        showPages();
    }

    // The two pages side by side at half size over a plain backdrop, as the trials hub would
    // show them one at a time.
    void showPages() {
        seedRankedStatus();
        CCLayerColor* backdrop = CCLayerColor::create(ccc4(36, 30, 44, 255));
        if (backdrop == nullptr) return;
        addChild(backdrop, 5, kArenaPagesTag);
        CCNode* fights = GameHelper::createNodeFromCCB("ccb/", "PVPFightPanel", PVPFightPanelLoader::loader(), nullptr,
                                                       "PVPFightCell", PVPFightCellLoader::loader());
        CCNode* lords = GameHelper::createNodeFromCCB("ccb/", "ZhumoHeadLayer", ZhumoHeadLayerLoader::loader(), nullptr,
                                                      "ZhumoCell", ZhumoCellLoader::loader());
        if (fights != nullptr) {
            // Scaled about the middle of its 640 x 960 area: this puts its centre at (160, 480).
            fights->setScale(0.5f);
            fights->setPosition(CCPoint(0, 240));
            backdrop->addChild(fights);
        }
        if (lords != nullptr) {
            lords->setScale(0.5f);
            lords->setPosition(CCPoint(320, 240));
            backdrop->addChild(lords);
        }
        CCLog("arena demo: pages %s, %s", fights != nullptr ? "PVPFightPanel" : "-", lords != nullptr ? "ZhumoHeadLayer" : "-");
    }

    ConfigHelper m_reader;
    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_nPage = 0;
    int m_nFrames = 0;
};

}  // namespace

CCScene* makeArenaDemo(const DemoContext& context) { return sceneWith<ArenaDemo>(context); }

}  // namespace scenedemo
