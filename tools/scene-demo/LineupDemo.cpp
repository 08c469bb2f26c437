// The demo "screens-lineup": the line-up screen in the real hub over the game bundle, without a
// server.  The client's services are wired as at start-up (wireGameServices()); the player is a
// level-20 character with two companions beside her in the line-up, two in reserve, a weapon,
// a magic weapon on the second member and a mount.  The game server's answer to the
// arrangement comes from the same builder as the scripted game server's
// (tools/account-server/LineupReplies.h), dispatched at the next frame through the real
// character controller, which moves the companion and posts "uiBackPanel".
//
// At frame 2 the hub switches to the line-up screen.  The demo logs the centres a script taps
// ("lineup demo: plus at X,Y", "lineup demo: row at X,Y", "lineup demo: confirm at X,Y"), each
// command ("lineup demo: command TEXT") and each "uiBackPanel".  The strip's view holds five
// positions: at level 20 the locked item (the sixth) lies beyond its right edge until the strip
// is dragged; the page "strip-end" shows the strip moved to its end ("lineup demo: locked item
// at X,Y").
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/character/DiziListLayer.h"
#include "Classes/ui/panel/character/RenPanel.h"
#include "Classes/ui/panel/zhenrong/TeamCell.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "extensions/scrollview/CCTableView.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/account-server/LineupReplies.h"
#include "tools/controller-replay/ModelSeed.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-replies/OfflineLink.h"
#include "tools/screen-replies/ReplyScript.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kLineupSwitchFrame = 2;

std::vector<std::string> wordsOf(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

CCPoint centreOf(CCNode* node) {
    return node->convertToWorldSpace(CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
}

class LineupDemo : public CCNode {
public:
    ~LineupDemo() override {
        CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        m_bStripEnd = pageIndex(context, "screens-lineup", {"lineup", "strip-end"}) == 1;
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

        // The player and her line-up, and the same line-up as the game server keeps it.
        const int64_t first = accountloop::kFirstPossessionId;
        controllerprobe::ModelSeed seed;
        seed.player("1001", "青鸾", "20").figures("2", "30");
        seed.companion(std::to_string(first), "10902", "1", "20", "0", true);
        m_character.id = first;
        struct Member {
            const char* typeId;
            int position;
        };
        const Member members[] = {{"10002", 2}, {"10003", 3}, {"10004", 0}, {"10005", 0}};
        for (int i = 0; i < 4; ++i) {
            const std::string id = std::to_string(first + 1 + i);
            seed.companion(id, members[i].typeId, std::to_string(members[i].position), "18");
            m_character.companions.push_back(
                {first + 1 + i, std::atoll(members[i].typeId), 18, members[i].position});
        }
        seed.equip(std::to_string(first + 10), "30001", std::to_string(first), "12", "1");
        seed.magic(std::to_string(first + 11), "20003", std::to_string(first + 1), "1", "8");
        seed.horse(std::to_string(first + 12), "60001", std::to_string(first), "10");
        seed.lineup();
        // The figures and pictures the server's records carry (the seed makes bare records).
        Person* person = seed.person();
        for (int i = 0; i < 5; ++i) {
            if (NPC* npc = person->findNpcById(std::to_string(first + i))) {
                if (Character* row = PersonManager::getInstance()->getNpcData(npc->typeID)) {
                    npc->name = row->name;
                    npc->code = row->code;
                }
                if (i == 0) npc->name = "青鸾";
                npc->attack = std::to_string(300 + 20 * i);
                npc->defense = std::to_string(220 + 15 * i);
                npc->maxhp = std::to_string(3200 + 150 * i);
                npc->magic = std::to_string(200 + 10 * i);
                npc->battlepower = std::to_string(1200 - 40 * i);
            }
        }
        if (Equipe* piece = person->findEquipById(std::to_string(first + 10))) piece->code = "equip30001";
        if (MagicWeapon* weapon = person->findMagicById(std::to_string(first + 11))) weapon->code = "magic20003";
        if (HorseOne* mount = person->findHorseById(std::to_string(first + 12))) mount->code = "horse60001";
        GameInfo::getInstance()->setRenwuSubPage("0");

        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) return false;
        addChild(hub, 0, 12);
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(LineupDemo::onBackPanel), "uiBackPanel", nullptr);
        scheduleUpdate();
        return true;
    }

    void onEnter() override {
        CCNode::onEnter();
        m_link = std::make_unique<screenreplies::OfflineLink>();
        m_replies = std::make_unique<screenreplies::ReplyScript>();
        for (const char* word : {"ChangeNpcPosition", "RearrangeNpc"}) {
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
        CCLog("lineup demo: command %s", command.c_str());
        std::vector<std::string> words = wordsOf(command);
        if (words.empty()) return {};
        const std::string word = words.front();
        words.erase(words.begin());
        const accountloop::LineupLog log = [](const std::string& line) { CCLog("lineup demo: %s", line.c_str()); };
        const std::vector<accountloop::GameReply> frames =
            word == "ChangeNpcPosition" ? accountloop::changeNpcPositionReplies(m_character, words, log)
                                        : accountloop::rearrangeNpcReplies(m_character, words, log);
        if (frames.empty()) return {};
        return screenreplies::replyBytes(frames.front().name, frames.front().body);
    }

    void onBackPanel(CCObject*) { CCLog("lineup demo: uiBackPanel"); }

    HelpPage* hub() { return dynamic_cast<HelpPage*>(getChildByTag(12)); }

    void update(float) override {
        if (++m_frames == kLineupSwitchFrame) {
            CCLog("lineup demo: uiChangePanel %d", PanelType_RenWu);
            CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               CCInteger::create(PanelType_RenWu));
            return;
        }
        HelpPage* shown = hub();
        CCPanel* panel = shown != nullptr ? shown->getCurrentPanel() : nullptr;
        if (auto* screen = dynamic_cast<RenwuPanel*>(panel); screen != nullptr && m_bStripEnd && !m_stripMoved) {
            // The page "strip-end": the strip as a drag to its end leaves it, the locked item in view.
            DiziListLayer* strip = screen->getDiziList();
            if (strip != nullptr && strip->getOpenCount() < 8 && strip->getScrollView() != nullptr) {
                engine::extension::CCScrollView* view = strip->getScrollView();
                view->setContentOffset(CCPoint(view->minContainerOffset().x, view->getContentOffset().y));
                const CCPoint locked = centreOf(strip->itemAt(strip->getItemCount() - 2));
                CCLog("lineup demo: locked item at %d,%d", static_cast<int>(locked.x), static_cast<int>(locked.y));
                m_stripMoved = true;
            }
        }
        if (auto* screen = dynamic_cast<RenwuPanel*>(panel); screen != nullptr && !m_plusLogged) {
            DiziListLayer* strip = screen->getDiziList();
            if (strip != nullptr && strip->getMemberCount() < strip->getOpenCount()) {
                const CCPoint plus = centreOf(strip->itemAt(strip->getMemberCount()));
                CCLog("lineup demo: plus at %d,%d", static_cast<int>(plus.x), static_cast<int>(plus.y));
                m_plusLogged = true;
            }
        }
        if (auto* team = dynamic_cast<TeamPanel*>(panel); team != nullptr && !m_rowLogged) {
            CCTableViewLayer* list = team->getTableLayer();
            CCNode* cell = list != nullptr && list->getTableView() != nullptr && list->getTableView()->cellAtIndex(0)
                               ? list->getTableView()->cellAtIndex(0)->getChildByTag(CCTableViewLayer::kListCellTag)
                               : nullptr;
            if (auto* row = dynamic_cast<TeamCell*>(cell)) {
                const CCPoint box = centreOf(row->getSelectIcon());
                const CCPoint ok = centreOf(team->getOkButton());
                CCLog("lineup demo: row at %d,%d", static_cast<int>(box.x), static_cast<int>(box.y));
                CCLog("lineup demo: confirm at %d,%d", static_cast<int>(ok.x), static_cast<int>(ok.y));
                m_rowLogged = true;
            }
        }
    }

    accountloop::GameCharacter m_character;
    std::unique_ptr<screenreplies::OfflineLink> m_link;
    std::unique_ptr<screenreplies::ReplyScript> m_replies;
    int m_frames = 0;
    bool m_plusLogged = false;
    bool m_rowLogged = false;
    bool m_bStripEnd = false;
    bool m_stripMoved = false;
};

}  // namespace

CCScene* makeLineupDemo(const DemoContext& context) { return sceneWith<LineupDemo>(context); }

}  // namespace scenedemo
