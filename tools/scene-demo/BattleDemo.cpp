// The demo "battle": the tutorial battle (or a recorded BattleResult body, --battle-body) replayed
// on the battle screen over the game bundle, as the root layer shows it: under the hub's effect
// layer, with a finish handler that does what the root layer does at a battle's end (logs
// "battle finished: N", clears the in-battle flag, posts "UIUpdateFightResult" unless it is a
// switch to a screen), so with --power-change BEFORE,AFTER the battle-power pop-up follows the
// close.  The shake draws from the demo's seed.  The centres of the skip button and of the
// result tip's tap area are logged ("battle demo: skip at x,y", "battle demo: result at x,y"),
// and the settlement's close button's when it shows ("battle demo: close at x,y"), so a script
// can tap them; so is the battle-power pop-up ("battle demo: battle power rose 150").
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/BattlePowerChangeLayer.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// At most kMaxBodyBytes of a regular file, parsed; false otherwise (logged).
bool readBattle(const std::string& path, Q7::Protocol::BattleResult* message) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > q7proto::kMaxBodyBytes) {
        CCLog("scene-demo: cannot read the battle body \"%s\"", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (q7proto::parse(bytes.data(), bytes.size(), message) != q7proto::ParseResult::Ok) {
        CCLog("scene-demo: \"%s\" is not a battle result", path.c_str());
        return false;
    }
    return true;
}

// The root layer's part: the player whose battle power the pop-up compares, and the battle
// screen's finish handler.
class BattleDemoRoot : public CCNode {
public:
    static BattleDemoRoot* create(const DemoContext& context) {
        auto* root = new BattleDemoRoot();
        root->init();
        root->autorelease();
        if (PersonManager::getInstance()->getPerson() == nullptr) {
            root->m_person = new Person();
            PersonManager::getInstance()->setPerson(root->m_person);
        }
        if (!context.powerBefore.empty()) {
            Person* person = PersonManager::getInstance()->getPerson();
            person->battlePowerBefore = context.powerBefore;
            person->battlePowerAfter = context.powerAfter;
        }
        return root;
    }
    ~BattleDemoRoot() override {
        if (m_person == nullptr) return;
        if (PersonManager::getInstance()->getPerson() == m_person) PersonManager::getInstance()->setPerson(nullptr);
        m_person->release();
    }

    // Watches what takes the battle's place and what comes over it: the settlement and the
    // battle-power pop-up of the effect layer.
    void watch(AllEffectLayer* effects) {
        m_effects = effects;
        scheduleUpdate();
    }
    void update(float) override {
        // The settlement in the battle's place: where its close button is, once a settlement.
        auto* settlement = getParent() != nullptr ? dynamic_cast<FightSettlementLayer*>(getParent()->getChildByTag(15))
                                                  : nullptr;
        if (settlement != nullptr && settlement != m_settlement) {
            DT_BattleResult* record = settlement->getBattleResult();
            CCMenu* menu = record != nullptr && record->getWin() ? settlement->getMenu() : settlement->getFailMenu();
            auto* close = menu != nullptr && menu->getChildrenCount() > 0
                              ? dynamic_cast<CCNode*>(menu->getChildren()->objectAtIndex(0))
                              : nullptr;
            if (close != nullptr) {
                const CCSize size = close->getContentSize();
                const CCPoint centre = close->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
                CCLog("battle demo: close at %.0f,%.0f", centre.x, centre.y);
            }
        }
        m_settlement = settlement;
        auto* popup = m_effects != nullptr ? dynamic_cast<BattlePowerChangeLayer*>(
                                                 m_effects->getChildByTag(AllEffectLayer::kPopupTag))
                                           : nullptr;
        if (popup != nullptr && popup != m_popup) {
            CCLog("battle demo: battle power %s %d", popup->isUp() ? "rose" : "fell", popup->getChange());
        }
        m_popup = popup;
    }

    void onFightFinish(CCObject* object) {
        auto* code = dynamic_cast<CCInteger*>(object);
        const int value = code != nullptr ? code->getValue() : 0;
        CCLog("battle finished: %d", value);
        GameInfo::getInstance()->setInBattle(false);
        if (value != 1 && value != 2 && value != 6) {
            CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateFightResult");
        }
    }

private:
    Person* m_person = nullptr;          // made here when no player was there
    AllEffectLayer* m_effects = nullptr;  // a sibling in the scene
    // The ones last seen (compared, never used).
    FightSettlementLayer* m_settlement = nullptr;
    BattlePowerChangeLayer* m_popup = nullptr;
};

}  // namespace

CCScene* makeBattleDemo(const DemoContext& context) {
    useClientData();
    static unsigned int state = 0;
    state = context.seed;
    engine::setRandomSource([] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 1) & 0x7fffffff);
    });

    Q7::Protocol::BattleResult message =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e");
    if (!context.battleBody.empty() && !readBattle(context.battleBody, &message)) return nullptr;

    CCScene* scene = CCScene::create();
    BattleDemoRoot* root = BattleDemoRoot::create(context);
    scene->addChild(root);
    FightLayer* layer = FightLayer::create();
    if (layer == nullptr) return nullptr;
    // As the battle controller and the root layer: the flag is set while the battle shows.
    GameInfo::getInstance()->setInBattle(true);
    layer->setBattleData(DT_BattleResult::fromProto(message));
    layer->setFinishCallback(CCCallFuncO::create(root, callfuncO_selector(BattleDemoRoot::onFightFinish), nullptr));
    scene->addChild(layer, 0, 15);
    // The pop-up the effect layer shows, registered as wireGameServices() registers it.
    if (!ToolkitRegistry::hasBattlePowerPopup()) {
        ToolkitRegistry::registerBattlePowerPopup([]() -> CCNode* { return BattlePowerChangeLayer::create(); },
                                                  toolkit::isA<BattlePowerChangeLayer>);
    }
    AllEffectLayer* effects = AllEffectLayer::create();
    if (effects == nullptr) return nullptr;
    scene->addChild(effects, 1);
    root->watch(effects);
    const CCPoint skip = layer->convertToWorldSpace(layer->getSkipMenu()->getPosition());
    CCLog("battle demo: skip at %.0f,%.0f", skip.x, skip.y);
    // Once the result tip shows, a touch anywhere on the screen goes on.
    const CCSize size = layer->getContentSize();
    const CCPoint result = layer->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    CCLog("battle demo: result at %.0f,%.0f", result.x, result.y);
    return scene;
}

}  // namespace scenedemo
