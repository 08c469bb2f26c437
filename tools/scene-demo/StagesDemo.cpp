// The demo "screens-stages": the stage screen in the real hub over the game bundle, without a
// server.  The client's services are wired as at start-up (wireGameServices()), the player is a
// level-20, VIP-2 character with 30 stamina whose stage records are still to be fetched, and
// the game server's answers to the stage commands come from the same builders as the scripted
// game server's (tools/account-server/StageReplies.h), dispatched at the next frame through the
// real controllers: "GetLevelRecords" gives scene 1 cleared but its last ordinary stage (one
// attempt used), "AttackLevel N" three stars on N, "SweepLevel N" three rounds, 5 attacks today
// and a 300-second cool-down, "EatPeach N" the scene's award.
//
// At frame 2 the hub switches to the stage screen.  Each answered command is logged by its word
// ("stages demo: answered WORD"), never its text.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/PanelType.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameClock.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/StageReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

// The frame at which the hub switches to the stage screen.
constexpr int kStagesSwitchFrame = 2;

// A stage command's word and arguments, as the game server splits it.
std::vector<std::string> wordsOf(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

class StagesDemo : public CCNode {
public:
    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        pageIndex(context, "screens-stages", {"map"});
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

        // The player (made by the seed when there is none).
        controllerprobe::ModelSeed().player("1001", "青鸾", "20").figures("2", "30");
        TaskManager::getInstance()->setLevelRecordsDirty(true);

        m_catalogue = accountloop::StageCatalogue::fromTables();
        m_character.stamina = 30;
        m_character.stages = accountloop::sceneClearedButLast(m_catalogue, 1);

        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) return false;
        addChild(hub, 0, 12);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const char* word : {"GetLevelRecords", "AttackLevel", "SweepLevel", "EatPeach"}) {
            m_replies->on(word, [this](const std::string& command) { return answer(command); });
        }
    }
    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    screenreplies::Replies answer(const std::string& command) {
        std::vector<std::string> words = wordsOf(command);
        if (words.empty()) return {};
        const std::string word = words.front();
        words.erase(words.begin());
        const accountloop::StageLog log = [](const std::string& line) { CCLog("stages demo: %s", line.c_str()); };
        const accountloop::StageClock now = [] { return gameclock::now(); };
        std::vector<accountloop::GameReply> frames;
        if (word == "GetLevelRecords") {
            frames = accountloop::levelRecordsReplies(m_catalogue, m_character, now);
        } else if (word == "AttackLevel") {
            frames = accountloop::attackLevelReplies(m_catalogue, m_character, words, log);
        } else if (word == "SweepLevel") {
            frames = accountloop::sweepLevelReplies(m_catalogue, m_character, words, now, log);
        } else if (word == "EatPeach") {
            frames = accountloop::eatPeachReplies(m_catalogue, m_character, words, log);
        }
        if (frames.empty()) return {};
        CCLog("stages demo: answered %s", word.c_str());
        // Each stage word's last reply is the stage screen's (an attack's battle before it is
        // the battle screen's, which this demo does not show).
        return screenreplies::replyBytes(frames.back().name, frames.back().body);
    }

    void update(float) override {
        if (++m_frames != kStagesSwitchFrame) return;
        CCLog("stages demo: uiChangePanel %d", PanelType_Task);
        CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                           CCInteger::create(PanelType_Task));
    }

    accountloop::StageCatalogue m_catalogue;
    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_frames = 0;
};

}  // namespace

CCScene* makeStagesDemo(const DemoContext& context) { return sceneWith<StagesDemo>(context); }

}  // namespace scenedemo
