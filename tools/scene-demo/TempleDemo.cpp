// The demo "screens-temple": the temple screen on the client's design size over the game
// bundle, without servers.  The real hub with the client's registrations (wireGameServices())
// shows the main screen; a level-30 player with a temple of level 3, 12000 believers, 4500
// merit and five god stamina is seeded, the current task is task 2 of the sample table (a shake
// task), and at the second frame the hub switches to the temple (type 17).  The manifest
// button's centre is logged ("temple demo: manifest at X,Y").
//
// Its page "slash" (scene-demo --page slash) makes the current task task 3 (a slash task) and,
// once the temple is shown, opens the slash game in the pop-up host and sweeps the blade along
// the bottom of the screen every frame, away from the target, so a full trail of 300 points is
// drawn over the screen each frame.
//
// Commands are answered in the demo as the game server would: "CompleteNormalTempleTask"
// with the task's outcome (an item award and the next task), "GetTempleRanks" with a ranking
// of five rows, "TempleAssistants" with one guardian (companion 3).  Each command is logged by its word and id ("temple demo: command WORD ID").
#include <memory>
#include <string>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/DrawLines.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "engine/touch/CCTouch.h"
#include "engine/sprites/CCSprite.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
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

constexpr int kTempleHubTag = 12;
constexpr int kTempleSwitchFrame = 2;
const char* const kTempleTask = "2";
const char* const kSlashTask = "3";
// The blade's sweep, in view coordinates of the design size: a line across the bottom, longer
// than the trail holds, so each frame's move refills it.
constexpr float kSweepLeft = 20.0f;
constexpr float kSweepRight = 620.0f;
constexpr float kSweepViewY = 810.0f;

std::string argumentOf(const std::string& command) {
    const size_t blank = command.find(' ');
    return blank == std::string::npos ? std::string() : command.substr(blank + 1);
}

class TempleDemo : public CCNode {
public:
    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_bSlash = pageIndex(context, "screens-temple", {"screen", "slash"}) == 1;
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
        seed.player("10002", "云中鹤", "30").vip("2");
        seed.companion("1", "10001", "1", "30", "0", true)
            .companion("2", "10002", "2", "20")
            .companion("3", "10003", "0", "15")
            .companion("4", "10004", "0", "12");
        Person* person = seed.person();
        person->templelevel = "3";
        person->believernumber = "12000";
        person->merit = "4500";
        person->godstamina = "5";
        person->coin = "200000";
        person->dollar = "500";
        TempleManager::getInstance()->setCurrentTaskId(m_bSlash ? kSlashTask : kTempleTask);
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("temple demo: no hub");
            return false;
        }
        addChild(hub, 0, kTempleHubTag);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        m_replies->on("CompleteNormalTempleTask", [](const std::string& command) -> screenreplies::Replies {
            CCLog("temple demo: command CompleteNormalTempleTask %s", argumentOf(command).c_str());
            Q7::Protocol::CompleteTempleTask done;
            done.set_merit(15);
            done.set_believer(30);
            done.set_nexttaskindex(3);
            Q7::Protocol::Award* award = done.add_awardlist();
            award->set_entitytype(Q7::Protocol::ENTITY_TYPE_ITEM);
            award->set_preview(false);
            award->set_satisfied(true);
            award->mutable_shadowentity()->set_typeid_(40002);
            award->mutable_shadowentity()->set_count(2);
            return screenreplies::reply("CompleteTempleTask", done);
        });
        m_replies->on("TempleAssistants", [](const std::string&) -> screenreplies::Replies {
            CCLog("temple demo: command TempleAssistants");
            Q7::Protocol::TempleAssistants guardians;
            guardians.add_list(3);
            return screenreplies::reply("UITempleAssistants", guardians);
        });
        m_replies->on("GetTempleRanks", [](const std::string&) -> screenreplies::Replies {
            CCLog("temple demo: command GetTempleRanks");
            Q7::Protocol::TempleRanks ranks;
            const char* names[] = {"林清瑶", "萧寒江", "苏小雨", "石破天", "云中鹤"};
            for (int i = 0; i < 5; ++i) {
                Q7::Protocol::TempleRankData* row = ranks.add_list();
                row->set_id(30001 + i);
                row->set_name(names[i]);
                row->set_believer(50000 - i * 6000);
                row->set_rank(i + 1);
                row->set_factor(3.0 - i * 0.4);
                row->set_templelevel(9 - i);
            }
            ranks.set_remainingseconds(90061);
            ranks.set_addbeliever(150);
            ranks.set_awardstr("7:40002:3");
            ranks.set_hastakenaward(false);
            ranks.set_awardbelievernum(120);
            ranks.set_yesterdaytemplerank(5);
            return screenreplies::reply("TempleRanks", ranks);
        });
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        if (m_pTouch != nullptr) {
            m_pTouch->release();
            m_pTouch = nullptr;
        }
        if (m_pSlash != nullptr) {
            // The pop-up host outlives the demo (the next hub takes it over): the game leaves
            // it with the demo, or the next screen would draw it with this demo's program.
            m_pSlash->removeFromParentAndCleanup(true);
            m_pSlash->release();
            m_pSlash = nullptr;
        }
        CCNode::onExit();
    }

private:
    void update(float) override {
        ++m_nFrames;
        if (m_nFrames == kTempleSwitchFrame) {
            CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               CCInteger::create(17));
        }
        if (m_nFrames == kTempleSwitchFrame + 1) {
            logManifest();
            if (m_bSlash) openSlash();
        }
        if (m_bSlash && m_nFrames > kTempleSwitchFrame + 1) sweepBlade();
    }
    void openSlash() {
        TempleRun_fruitNinja* game = TempleRun_fruitNinja::create();
        if (game == nullptr) {
            CCLog("temple demo: no slash game");
            return;
        }
        game->setPosition(CCPoint(templetag::kGameX, templetag::kGameY));
        TipManager::getInstance()->addTip(game);
        game->retain();
        m_pSlash = game;
        m_pTouch = new CCTouch();
        m_pTouch->setTouchInfo(0, kSweepLeft, kSweepViewY);
        if (DrawLines* blade = game->getBlade()) blade->ccTouchBegan(m_pTouch, nullptr);
    }
    // One stroke across the bottom each frame, alternately to the right and to the left.
    void sweepBlade() {
        DrawLines* blade = m_pSlash != nullptr && m_pSlash->getParent() != nullptr ? m_pSlash->getBlade() : nullptr;
        if (blade == nullptr || m_pTouch == nullptr) return;
        m_bRight = !m_bRight;
        m_pTouch->setTouchInfo(0, m_bRight ? kSweepRight : kSweepLeft, kSweepViewY);
        blade->ccTouchMoved(m_pTouch, nullptr);
    }
    void logManifest() {
        auto* hub = dynamic_cast<HelpPage*>(getChildByTag(kTempleHubTag));
        auto* temple = hub != nullptr ? dynamic_cast<TempleRun*>(hub->getCurrentPanel()) : nullptr;
        if (temple == nullptr || temple->getXianLing() == nullptr) {
            CCLog("temple demo: no temple screen");
            return;
        }
        temple->updateTempleInfo();
        const CCPoint at = temple->getXianLing()->getParent()->convertToWorldSpace(temple->getXianLing()->getPosition());
        CCLog("temple demo: manifest at %.0f,%.0f", at.x, at.y);
        if (temple->getRankButton() != nullptr) {
            const CCPoint rank =
                temple->getRankButton()->getParent()->convertToWorldSpace(temple->getRankButton()->getPosition());
            CCLog("temple demo: ranking at %.0f,%.0f", rank.x, rank.y);
            CCLog("temple demo: guardians at %.0f,%.0f", 2 * 320 - rank.x, rank.y);
        }
    }

    ConfigHelper m_reader;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_nFrames = 0;
    bool m_bSlash = false;
    bool m_bRight = false;
    TempleRun_fruitNinja* m_pSlash = nullptr;  // retained
    CCTouch* m_pTouch = nullptr;
};

}  // namespace

CCScene* makeTempleDemo(const DemoContext& context) { return sceneWith<TempleDemo>(context); }

}  // namespace scenedemo
