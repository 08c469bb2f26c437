// The demo "screens-shop": the shop and the bag on the client's design size over the game
// bundle, without servers.  The real hub with the client's registrations (wireGameServices())
// shows the main screen; a level-30, VIP-2 player is seeded with 3,000 gold and 1,000 coins, a
// chest stack of 25 with 12 of its keys and one free low draw left.  At the second frame the
// hub switches to the page asked for: "shop" (type 6, the first, on its recruiting tab) or
// "bag" (type 7, tab 0).
//
// The screens' commands are answered as the road's game server answers them, by the same
// handlers (tools/account-server/ShopReplies.h) over the same kind of character, through an
// offline link and a reply script (the real controllers apply the replies): the ten-draw's
// 2,700 gold buys its reveal.  Each answered command is logged by its word ("shop demo:
// answered WORD"), never with its text.
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/ShopReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/controller-replay/ProbeSupport.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
// Its own names: the demos share compiler runs in unity builds.
namespace shopdemo {
namespace {

constexpr int kHubTag = 12;
constexpr int kSwitchFrame = 2;
const char* const kPages[] = {"shop", "bag"};
const int kPageTypes[] = {6, 7};

// The demo's player as the game server keeps it: one free low draw left today.
accountloop::GameCharacter buyer() {
    accountloop::GameCharacter character;
    character.id = 5001;
    character.name = "青鸾";
    character.sex = 2;
    character.level = 30;
    character.vip = 2;
    character.guideStep = 11;
    character.coin = 1000;
    character.dollar = 3000;
    character.items = {{200001, 40011, 25}, {200002, 40012, 12}};
    character.lowDrawsToday = accountloop::kFreeLowDraws - 1;
    return character;
}

// The player of `character`, seeded as its login would leave it (the items from the tables).
void seedPlayer(const accountloop::GameCharacter& character) {
    controllerprobe::ModelSeed seed;
    seed.player(std::to_string(character.id), character.name, std::to_string(character.level))
        .vip(std::to_string(character.vip));
    Person* person = seed.person();
    person->dollar = std::to_string(character.dollar);
    person->coin = std::to_string(character.coin);
    person->clearItemList();
    for (const accountloop::GameItem& held : character.items) {
        sClient::Item* item = ItemManager::getInstance()->createItem(std::to_string(held.templateId));
        if (item == nullptr) {
            CCLog("shop demo: no item template %lld", static_cast<long long>(held.templateId));
            continue;
        }
        item->id = std::to_string(held.id);
        item->count = std::to_string(held.count);
        person->addItem(item);
        item->release();
    }
}

class ShopDemo : public CCNode {
public:
    ~ShopDemo() override {
        MessageBoxManager::setToastObserver(nullptr);
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_nPage = static_cast<int>(pageIndex(context, "screens-shop", {kPages[0], kPages[1]}));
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
        info->setShopPage(0);
        info->setBagPage(0);
        wireGameServices();
        m_character = buyer();
        seedPlayer(m_character);
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("shop demo: toast %s", text.c_str()); });
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("shop demo: no hub");
            return false;
        }
        addChild(hub, 0, kHubTag);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        // The replies are applied by the game manager's controllers, which the client makes at
        // start-up and a demo makes here.
        GameManager* manager = GameManager::getInstance();
        if (manager->getUserController() == nullptr) manager->createControllers();
        // The recruiting state the login leaves.
        for (const accountloop::GameReply& frame : accountloop::shopLoginFrames(m_character)) {
            controllerprobe::dispatch(frame.name.c_str(), frame.body.data(), frame.body.size());
        }
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const auto& entry : accountloop::shopReplyHandlers()) {
            const std::string word = entry.first;
            const accountloop::ReplyHandler handler = entry.second;
            m_replies->on(word, [this, word, handler](const std::string& command) -> screenreplies::Replies {
                const std::vector<accountloop::GameReply> frames =
                    accountloop::answerHonestly(handler, m_character, commandArguments(command), 0);
                CCLog("shop demo: answered %s", word.c_str());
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
        if (++m_nFrames != kSwitchFrame) return;
        CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                           CCInteger::create(kPageTypes[m_nPage]));
    }

    ConfigHelper m_reader;
    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_nPage = 0;
    int m_nFrames = 0;
};

}  // namespace
}  // namespace shopdemo

CCScene* makeShopDemo(const DemoContext& context) { return sceneWith<shopdemo::ShopDemo>(context); }

}  // namespace scenedemo
