// The demo "screens-social": the mail, friend and chat screens on the client's design size
// over the game bundle, without servers.  The real hub with the client's registrations
// (wireGameServices()) shows the main screen; a level-45, VIP-2 player is seeded with the
// mails, friends and chat lines of the screens' road ("talker": three mails, two players
// followed and a fan, five chat lines; the lists count as received).  At the second frame the
// hub switches to the page asked for: "mail" (type 8, the first), "friends" (9) or "chat" (10).
//
// The screens' commands are answered as the road's game server answers them, by the same
// handlers (tools/account-server/SocialReplies.h) over the same kind of character, through an
// offline link and a reply script (the real controllers apply the replies).  Each answered
// command is logged by its word ("social demo: answered WORD"), never with its text.
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/SocialReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kHubTag = 12;
constexpr int kSwitchFrame = 2;
const char* const kPages[] = {"mail", "friends", "chat"};
const int kPageTypes[] = {8, 9, 10};

// The road's player, "talker" of the screens' accounts file, as the game server keeps it.
accountloop::GameCharacter talker() {
    accountloop::GameCharacter character;
    character.id = 10002;
    character.name = "云中鹤";
    character.sex = 1;
    character.level = 45;
    character.vip = 2;
    character.guideStep = 11;
    auto mail = [](int64_t id, int kind, int64_t sender, const char* name, bool attached, const char* subject) {
        accountloop::GameMail m;
        m.id = id;
        m.kind = kind;
        m.senderId = sender;
        m.senderName = name;
        m.attached = attached;
        m.subject = subject;
        return m;
    };
    character.mails = {mail(9001, 0, 30001, "林清瑶", false, "师兄近来可好"),
                       mail(9002, 3, 30009, "石破天", false, "愿与道友结伴同行"),
                       mail(9003, 6, 1, "天机阁", true, "开服贺礼请查收")};
    character.friends = {{0, 30001, "林清瑶", 46, 3}, {0, 30002, "萧寒江", 52, 1}, {1, 30003, "苏小雨", 38, 0}};
    character.speaks = {{4, 1, "天机阁", "仙门大比将于今晚戌时开启，诸位道友早做准备。"},
                        {1, 30002, "萧寒江", "可有道友同去闯一闯秘境？"},
                        {1, 0, "云中鹤", "算我一个！"},
                        {2, 30003, "苏小雨", "今日灵石掉落翻倍，莫要错过。"},
                        {1, 30001, "林清瑶", "刚从秘境得了一件紫色法宝。"}};
    return character;
}

// The player of `character`, seeded through the model's own API as its login would leave it.
void seedPlayer(const accountloop::GameCharacter& character) {
    const std::string self = std::to_string(character.id);
    controllerprobe::ModelSeed seed;
    seed.player(self, character.name, std::to_string(character.level)).vip(std::to_string(character.vip));
    Person* person = seed.person();
    person->clearMailList();
    person->clearFriendList();
    person->clearSpeakList();
    int sendTime = 1700000000;
    for (const accountloop::GameMail& m : character.mails) {
        controllerprobe::ModelSeed::Letter letter;
        letter.id = std::to_string(m.id);
        letter.kind = m.kind;
        letter.senderId = std::to_string(m.senderId);
        letter.senderName = m.senderName;
        letter.subject = m.subject;
        letter.content = m.subject;
        letter.attached = m.attached;
        letter.sendTime = std::to_string(sendTime);
        sendTime -= 86400;
        seed.mail(letter);
    }
    for (const accountloop::GameFriend& f : character.friends) {
        seed.friendEntry(std::to_string(f.id), f.name, std::to_string(f.level), f.kind);
    }
    for (const accountloop::GameSpeak& s : character.speaks) {
        const bool own = s.speakerId == 0;
        int vip = own ? character.vip : 0;
        for (const accountloop::GameFriend& f : character.friends) {
            if (f.id == s.speakerId) vip = f.vip;
        }
        seed.speak(s.channel, own ? self : std::to_string(s.speakerId), own ? character.name : s.name, s.text,
                   std::to_string(vip), own ? "10901" : "10934");
    }
    seed.friendsLoaded(true).fansLoaded(true);
}

class SocialDemo : public CCNode {
public:
    ~SocialDemo() override {
        MessageBoxManager::setToastObserver(nullptr);
        // The pop-up host the hub adopted goes with it, so a demo built after this one (a
        // screen measured after it) makes its own.
        if (m_ownsHost) TipManager::getInstance()->releaseTipLayer();
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_nPage = static_cast<int>(pageIndex(context, "screens-social", {kPages[0], kPages[1], kPages[2]}));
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
        m_character = talker();
        seedPlayer(m_character);
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("social demo: toast %s", text.c_str()); });
        m_ownsHost = !TipManager::getInstance()->hasTipLayer();
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) {
            CCLog("social demo: no hub");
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
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const auto& entry : accountloop::socialReplyHandlers()) {
            const std::string word = entry.first;
            const accountloop::ReplyHandler handler = entry.second;
            m_replies->on(word, [this, word, handler](const std::string& command) -> screenreplies::Replies {
                const std::vector<accountloop::GameReply> frames = handler(m_character, commandArguments(command));
                CCLog("social demo: answered %s", word.c_str());
                if (frames.empty()) return screenreplies::Replies();
                // Every social command is answered with one frame at most.
                return screenreplies::Reply{frames.front().name, frames.front().body};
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
    bool m_ownsHost = false;
};

}  // namespace

CCScene* makeSocialDemo(const DemoContext& context) { return sceneWith<SocialDemo>(context); }

}  // namespace scenedemo
