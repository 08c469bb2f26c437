// The demo "screens-topup": the top-up screen and the notice board on the client's design size
// over the game bundle, without servers.  The real hub with the client's registrations
// (wireGameServices(), which installs this platform's top-up that buys nothing) shows the main
// screen; a level-30, VIP-2 player is seeded who topped up once and has not taken the first
// award, with three notices.  At the second frame the page asked for opens: "topup" (the first)
// posts "UIShowRechargeInActivity", "notice_board" opens the board as the settings do.
//
// The screens' commands are answered as the road's game server answers them, by the same
// handlers (tools/account-server/TopupReplies.h), through an offline link and a reply script
// (the real controllers apply the replies).  Each answered command is logged by its word
// ("topup demo: answered WORD"), never with a body.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/TopupReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kTopupHubTag = 12;
constexpr int kOpenFrame = 2;
constexpr int64_t kDemoPlayerId = 10001;
const char* const kTopupPages[] = {"topup", "notice_board"};

struct DemoNotice {
    const char* subject;
    int goType;
    int page;
};
const DemoNotice kNotices[] = {{"开服庆典七日好礼", 6, 1}, {"今晚零点停服维护", -1, 0}, {"新伙伴限时登场", 12, 2}};

void seedPlayer() {
    controllerprobe::ModelSeed seed;
    seed.player(std::to_string(kDemoPlayerId), "青鸾", "30").vip("2");
    Person* person = seed.person();
    person->vipexp = "450";
    person->hastoppedup = true;
    person->hastakenfirsttopupaward = false;
    person->announcementList->removeAllObjects();
    for (const DemoNotice& entry : kNotices) {
        auto* notice = new Announce();
        notice->subject = entry.subject;
        notice->content = {std::string("诸位道友：") + entry.subject + "。", "详情请见活动页面，祝游戏愉快。"};
        notice->gotopanel = entry.goType;
        notice->seq = entry.page;
        person->announcementList->addObject(notice);
        notice->release();
    }
}

class TopupDemo : public CCNode {
public:
    ~TopupDemo() override {
        MessageBoxManager::setToastObserver(nullptr);
        // The pop-up host outlives the demo: its pop-ups go with the demo's hub.
        TipManager::getInstance()->removeAllTips();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_nPage = static_cast<int>(pageIndex(context, "screens-topup", {kTopupPages[0], kTopupPages[1]}));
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
        seedPlayer();
        // The server's record of the seeded player: its updates name the same player.
        m_character.id = kDemoPlayerId;
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("topup demo: toast %s", text.c_str()); });
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("topup demo: no hub");
            return false;
        }
        addChild(hub, 0, kTopupHubTag);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const auto& entry : accountloop::topupReplyHandlers()) {
            const std::string word = entry.first;
            const accountloop::ReplyHandler handler = entry.second;
            m_replies->on(word, [this, word, handler](const std::string& command) -> screenreplies::Replies {
                const std::vector<accountloop::GameReply> frames =
                    accountloop::answerHonestly(handler, m_character, commandArguments(command), 0);
                CCLog("topup demo: answered %s", word.c_str());
                std::vector<screenreplies::Reply> replies;
                for (const accountloop::GameReply& frame : frames) replies.push_back({frame.name, frame.body});
                return screenreplies::Replies(std::move(replies));
            });
        }
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    void update(float) override {
        if (++m_nFrames != kOpenFrame) return;
        if (m_nPage == 0) {
            CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowRechargeInActivity");
        } else {
            HomeLoaders::openTip("CommonInfo", "GongGao", false);
        }
    }

    ConfigHelper m_reader;
    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_nPage = 0;
    int m_nFrames = 0;
};

}  // namespace

CCScene* makeTopupDemo(const DemoContext& context) { return sceneWith<TopupDemo>(context); }

}  // namespace scenedemo
