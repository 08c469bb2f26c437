// The demo "screens-trials": the trials hub of a seeded level-45 player over the real hub with
// the client's registrations, without servers.  Its commands are answered as the road's game
// server answers them (tools/account-server/TrialsHubReplies.h for the duel hall and the
// alchemy, LiudaoReplies.h for the level run), each answered word logged ("trials demo:
// answered WORD").  At the second frame the page asked for opens:
//
//   hub      (the first) the hub on its remembered page 1, the level run's start page
//   play     the hub, then the level run's play page with its three difficulty cells
//   rank     the hub, then the level run's ranking pop-up
//   worship  the hub on the duel hall's worship page (the duel closed, a countdown running)
//   alchemy  the hub on the first alchemy page
//   liudao16 the level run built by the hub for screen type 16 ("uiChangePanel" 16), the
//            centres of its start and rank buttons logged ("trials demo: start at X,Y",
//            "trials demo: rank at X,Y"); a tap that reaches either logs "trials demo: onStart"
//            or "trials demo: onRank"
#include <memory>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/lilan/LilianPanel.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/LiudaoReplies.h"
#include "tools/account-server/TrialsHubReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kTrialsHubTag = 14;
constexpr int kTrialsOpenFrame = 2;
constexpr int kTrialsPageFrame = 8;
const std::vector<const char*> kTrialsPages = {"hub", "play", "rank", "worship", "alchemy", "liudao16"};
enum TrialsPage { kHub, kPlay, kRank, kWorship, kAlchemy, kLevelRun16 };

// The level run of the shown panel: the hub's page of kind 1, or the type-16 screen itself.
LiudaoLayer* shownLevelRun(HelpPage* hub) {
    CCPanel* panel = hub != nullptr ? hub->getCurrentPanel() : nullptr;
    if (auto* run = dynamic_cast<LiudaoLayer*>(panel)) return run;
    if (auto* trials = dynamic_cast<LilianPanel*>(panel)) return dynamic_cast<LiudaoLayer*>(trials->getPanelByKind(1));
    return nullptr;
}

class TrialsDemo : public CCNode {
public:
    ~TrialsDemo() override {
        MessageBoxManager::setToastObserver(nullptr);
        TipManager::getInstance()->removeAllTips();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_nPage = static_cast<int>(pageIndex(context, "screens-trials", kTrialsPages));
        useClientData();
        addClientWhiteArea(this);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* sheet : {"image/element/character/renwuHead.plist", "image/element/character/renwuHead1.plist"}) {
            frames->addSpriteFramesWithFile(sheet);
        }
        GameInfo* info = GameInfo::getInstance();
        info->setGuideMode(false);
        info->setNewFunGuide(false);
        info->setLilianPage(m_nPage == kWorship ? 6 : m_nPage == kAlchemy ? 2 : 1);
        wireClientOnce();
        controllerprobe::ModelSeed seed;
        seed.player("10001", "玄机", "45").vip("3");
        seed.item("300001", "40005", "20").item("300002", "40007", "3");
        m_character.id = 10001;
        m_character.name = "玄机";
        m_character.level = 45;
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("trials demo: toast %s", text.c_str()); });
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("trials demo: no hub");
            return false;
        }
        addChild(hub, 0, kTrialsHubTag);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        answer(accountloop::trialsHubReplyHandlers());
        answer(accountloop::liudaoReplyHandlers());
    }

    void onExit() override {
        m_replies.reset();
        m_link.reset();
        CCNode::onExit();
    }

private:
    void answer(const std::vector<std::pair<std::string, accountloop::ReplyHandler>>& handlers) {
        for (const auto& entry : handlers) {
            const std::string word = entry.first;
            const accountloop::ReplyHandler handler = entry.second;
            m_replies->on(word, [this, word, handler](const std::string& command) -> screenreplies::Replies {
                const std::vector<accountloop::GameReply> frames = handler(m_character, commandArguments(command));
                CCLog("trials demo: answered %s", word.c_str());
                std::vector<screenreplies::Reply> replies;
                for (const accountloop::GameReply& frame : frames) replies.push_back({frame.name, frame.body});
                return screenreplies::Replies(std::move(replies));
            });
        }
    }

    void update(float) override {
        ++m_nFrames;
        if (m_nFrames == kTrialsOpenFrame) {
            const int type = m_nPage == kLevelRun16 ? PanelType_Liudao : PanelType_Lilian;
            CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel", CCInteger::create(type));
            return;
        }
        if (m_nFrames == kTrialsPageFrame) openPage();
        if (m_nPage == kLevelRun16 && m_nFrames > kTrialsPageFrame) watchLevelRun();
    }

    void openPage() {
        LiudaoLayer* run = shownLevelRun(dynamic_cast<HelpPage*>(getChildByTag(kTrialsHubTag)));
        if (run == nullptr) {
            CCLog("trials demo: no level run shown");
            return;
        }
        switch (m_nPage) {
            case kPlay:
                run->showLayer(LiudaoLayer::kPlayPage);
                CCLog("trials demo: play page shown");
                break;
            case kRank:
                run->onRank(nullptr);
                break;
            case kLevelRun16:
                logCentre("start", run->getStartNode());
                logCentre("rank", run->getRankNode());
                break;
            default:
                break;
        }
    }

    // The first menu item under `node`, depth first.
    static CCNode* firstItem(CCNode* node) {
        if (node == nullptr) return nullptr;
        if (dynamic_cast<CCMenuItem*>(node) != nullptr) return node;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (CCNode* found = firstItem(dynamic_cast<CCNode*>(children->objectAtIndex(i)))) return found;
        }
        return nullptr;
    }

    // The world centre of the button under `holder`, for the input script's taps.
    static void logCentre(const char* name, CCNode* holder) {
        CCNode* button = firstItem(holder);
        if (button == nullptr || button->getParent() == nullptr) return;
        const CCSize size = button->getContentSize();
        const CCPoint centre = button->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        CCLog("trials demo: %s at %.0f,%.0f", name, centre.x, centre.y);
    }

    // What a tap on the type-16 screen's buttons leaves behind: the start-buff page put up by
    // "onStart", the ranking pop-up opened by "onRank".
    void watchLevelRun() {
        LiudaoLayer* run = shownLevelRun(dynamic_cast<HelpPage*>(getChildByTag(kTrialsHubTag)));
        if (run == nullptr) return;
        if (!m_bStartSeen && run->getCurrentPage() != nullptr &&
            run->getCurrentPage() == dynamic_cast<CCNode*>(run->getStartBufPage())) {
            m_bStartSeen = true;
            CCLog("trials demo: onStart");
        }
        CCNode* tips = TipManager::getInstance()->getTipLayer();
        if (!m_bRankSeen && tips != nullptr && tips->getChildrenCount() > 0) {
            m_bRankSeen = true;
            CCLog("trials demo: onRank");
        }
    }

    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_nPage = 0;
    int m_nFrames = 0;
    bool m_bStartSeen = false;
    bool m_bRankSeen = false;
};

}  // namespace

CCScene* makeTrialsDemo(const DemoContext& context) { return sceneWith<TrialsDemo>(context); }

}  // namespace scenedemo
