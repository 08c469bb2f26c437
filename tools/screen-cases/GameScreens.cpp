// The game's own screens of the list, built as the client builds each: its slot or scene file
// and its class, over the game bundle (the common sheet, the language file and the tables the
// client's load reads) with the registrations of wireGameServices(), in a running scene as
// the root layer's, and driven to the frame measured by frames and taps as a player would.
#include <cstdlib>
#include <string>

#include "Classes/RootScreens.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/screen-cases/ScreenCases.h"

namespace screens {

using namespace engine;

namespace {

// The root layer's tags of the screens it shows.
constexpr int kHeroCreateTag = 11;
constexpr int kStoryTag = 13;
constexpr int kBattleTag = 15;
// The battle's frame measured, counted from its first: the first with both sides up, a hurt
// number and a skill's effect on screen.
constexpr int kBattleFrame = 148;

// The player who has just made a character: his name, his own figure (male) and, as the root
// layer adds it before the story, the tutorial's companion at place 2.  A new one for each screen
// that reads it, which hands it to the player manager (the manager owns the player it holds).
Person* newPlayer() {
    auto* made = new Person();
    made->name = "凌云";
    auto* own = new NPC();
    own->id = "73001";
    own->gender = "男";
    own->ismain = true;
    own->position = "1";
    made->addNpc(own);
    own->release();
    PersonManager::getInstance()->addStoryCompanion(made, "10001");
    made->updateLineup();
    return made;
}

// An empty running scene on the client's data, as the root layer's scene is when a screen of
// its slots comes.
bool showClientScene(ScreenStage& stage) {
    scenedemo::useClientData();
    scenedemo::wireClientOnce();
    return stage.show(CCScene::create());
}

CCScene* runningScene() {
    return CCDirector::sharedDirector()->getRunningScene();
}

}  // namespace

bool showCreation(ScreenStage& stage) {
    if (!showClientScene(stage)) return false;
    // The random name draws from the C library's generator.
    std::srand(73);
    auto* panel = dynamic_cast<HeroCreatePanel*>(RootScreens::make(RootScreens::HeroCreate, nullptr));
    if (panel == nullptr) return false;
    panel->setPosition(SmartRes::getInstance()->getCenter());
    runningScene()->addChild(panel, 0, kHeroCreateTag);
    stage.steps(2);
    // The female hero: her picture fades out and in again (1 s) with a new random name.
    CCMenuItemImage* lady = panel->getHeroLady();
    if (lady == nullptr) return false;
    const CCSize size = lady->getContentSize();
    stage.tap(lady->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2)));
    stage.steps(40);
    return panel->getSex() == 2;
}

bool showStory(ScreenStage& stage) {
    if (!showClientScene(stage)) return false;
    // The manager owns the player it holds: one seeded before goes with its replacement, as it
    // would be lost otherwise.
    PersonManager* people = PersonManager::getInstance();
    if (people->getPerson() != nullptr) people->getPerson()->release();
    people->setPerson(newPlayer());
    auto* story = dynamic_cast<OpeningComicsStep*>(RootScreens::make(RootScreens::OpeningComics, nullptr));
    if (story == nullptr) return false;
    story->setAnchorPoint(CCPoint(0, 0));
    story->setPosition(CCPoint(0, 0));
    runningScene()->addChild(story, 0, kStoryTag);
    story->showStep(0);
    // The prologue, then the dialogue: the frame after this one types the first line on
    // (about 10.1 s in).
    for (int frame = 0; frame < 600; ++frame) {
        if (story->isTyping()) return true;
        stage.skip(1);
    }
    CCLog("screens: the story never typed");
    return false;
}

bool showBattle(ScreenStage& stage, bool settled) {
    scenedemo::DemoContext context;
    context.seed = 7;
    if (!showDemo(stage, "battle", context, 0)) return false;
    if (!settled) {
        stage.skip(kBattleFrame - 1);
        return true;
    }
    // The result tip comes when the replay ends; a tap anywhere then opens the settlement
    // (before it the battle screen swallows taps and does nothing).
    for (int frame = 0; frame < 900; ++frame) {
        if (frame >= 200 && frame % 15 == 0) stage.tap(SmartRes::getInstance()->getCenter());
        stage.skip(1);
        if (dynamic_cast<FightSettlementLayer*>(runningScene()->getChildByTag(kBattleTag)) != nullptr) {
            stage.steps(30);
            return true;
        }
    }
    CCLog("screens: the battle never settled");
    return false;
}

bool showGuideStep(ScreenStage& stage) {
    scenedemo::DemoContext context;
    context.step = 6;
    return showDemo(stage, "guide", context, 20);
}

bool showNewFunction(ScreenStage& stage) {
    if (!showDemo(stage, "home", 30)) return false;
    // As a level-up that opens the temple: the unlock rules post "uiNewFun" with the kind in
    // GameInfo, and the hub shows the pop-up on the "UIShowNewFunAfterLvUp" that follows.
    GameInfo::getInstance()->newFunctionId = 0;
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->postNotification("uiNewFun");
    centre->postNotification("UIShowNewFunAfterLvUp");
    stage.steps(20);
    return true;
}

}  // namespace screens
