// The main screen's work on the build's bundle, with the registrations of wireGameServices();
// GL calls go to the counting recorder (no context needed), labels are still rendered.
//   refresh: one "UIUpdatePersonData" post to the hub's home panel and the top bar (stamina,
//   qi, temple and top-bar labels, the battle-power and VIP digit nodes, the red dots), against
//   setting the same texts on twin labels and building the same digit nodes directly (ratio
//   = refresh / direct; aim at most 1.5).  The player's figures alternate between two sets,
//   so every label draws again on both sides.
//   hub switch home: the hub switching from a plain panel back to screen type 0, which reads
//   "ccb/MainInterface.ccbi" and loads "image/ui/homepage/homePage.plist" again (the home
//   panel unloads the sheet when it goes).  Reported with its parts, each timed from the same
//   state the switch starts in: sheet_load_us (the sheet and its texture) and scene_read_us
//   (the scene file read into a panel with the sheet loaded); the switch less the two is what
//   the hub adds (bars' refresh, layout, entering), within the noise of the sheet's decode.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "bench/BenchApp.h"
#include "bench/GameBenchStage.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "engine/textures/CCTextureCache.h"

namespace {

using engine::CCLabelTTF;
using engine::CCNode;

const char* const kHomeSheet = "image/ui/homepage/homePage.plist";
const char* const kHomeTexture = "image/ui/homepage/homePage.png";

// A panel of nothing, for the hub to switch away to.
class PlainPanel : public CCPanel {
public:
    static int type;
    static CCPanel* create() { return panelCreate<PlainPanel>(); }
    bool init() override {
        if (!CCLayer::init()) return false;
        setPanelType(type);
        return true;
    }
};
int PlainPanel::type = -1;

// The player's figures, in two sets the cases alternate.
struct Figures {
    const char* name;
    const char* stamina;
    const char* qi;
    const char* power;
    const char* vip;
    const char* coin;
    const char* dollar;
};
const Figures kFigures[2] = {
    {"云中君", "30", "30", "1200", "2", "10000", "100"},
    {"云中子", "29", "28", "1350", "3", "12500", "95"},
};

void drain() {
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// The bundle, a 640 x 960 view without a surface, the language file, the tables, the common
// sheet, the registrations, a player and a running hub on the home panel: made once.
struct Stage {
    Stage() {
        bench::setUpGameOnBundle(HOME_BENCH_BUNDLE);
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        // The first type the hub makes by create() that nothing registered: the plain panel.
        for (int type = 1; type <= 28 && PlainPanel::type < 0; ++type) {
            if (HubRegistry::buildRow(type).kind != PanelBuild::Create || HubRegistry::hasPanel(type)) continue;
            PanelMaker maker;
            maker.create = &PlainPanel::create;
            if (HubRegistry::registerPanel(type, maker)) PlainPanel::type = type;
        }
        GameInfo::getInstance()->setGuideMode(false);
        GameInfo::getInstance()->setNewFunGuide(false);
        person = new Person();
        person->level = "12";
        setFigures(0);
        PersonManager::getInstance()->setPerson(person);
        scene = engine::CCScene::create();
        director->runWithScene(scene);
        frame();
        hub = HelpPage::create();
        scene->addChild(hub, 0, 12);
        frame();
        drain();
    }
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    void setFigures(int set) {
        const Figures& f = kFigures[set];
        person->name = f.name;
        person->stamina = f.stamina;
        person->qi = f.qi;
        person->battlepower = f.power;
        person->vip = f.vip;
        person->coin = f.coin;
        person->dollar = f.dollar;
    }
    bench::HeadlessApp app;
    engine::gl::ScopedRecorder gl{engine::gl::ScopedRecorder::Mode::Count};
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
    engine::CCScene* scene = nullptr;
    HelpPage* hub = nullptr;
    Person* person = nullptr;
};

Stage* theStage() {
    static Stage* stage = new Stage();
    return stage;
}

// A label made like `model` (font, size, box, alignment), kept by `owner`.
CCLabelTTF* twinOf(CCLabelTTF* model, CCNode* owner) {
    CCLabelTTF* twin = CCLabelTTF::createWithAlignments(model->getString(), model->getFontName(), model->getFontSize(),
                                                       model->getDimensions(), model->getHorizontalAlignment(),
                                                       model->getVerticalAlignment());
    owner->addChild(twin);
    return twin;
}

// Replaces the digit node under `holder` with a new one of `number` in `font`.
void digitsInto(CCNode* holder, const std::string& number, int font, int spacing) {
    holder->removeAllChildren();
    if (CCNode* digits = GameHelper::createNumberNode(number, font, 0, false, spacing)) {
        GameHelper::placeLeftMiddle(holder, digits);
        holder->addChild(digits);
    }
}

void BM_MainInterfaceRefresh(benchmark::State& state) {
    Stage* stage = theStage();
    auto* home = dynamic_cast<MainInterface*>(stage->hub->getCurrentPanel());
    TopMenuLayer* bar = TopMenu::getInstance()->getLayer();
    if (home == nullptr || bar == nullptr) {
        state.SkipWithError("the hub shows no home panel");
        return;
    }
    // The direct build's nodes: twins of the labels the refresh writes, two digit holders,
    // the hero picture and the three red dots.
    CCNode* direct = CCNode::create();
    direct->retain();
    CCLabelTTF* stamina = twinOf(home->getStaminaLabel(), direct);
    CCLabelTTF* qi = twinOf(home->getEnergyLabel(), direct);
    CCLabelTTF* temple = twinOf(home->getTempleName(), direct);
    CCLabelTTF* level = twinOf(bar->getLevelLabel(), direct);
    CCLabelTTF* name = twinOf(bar->getNameLabel(), direct);
    CCLabelTTF* coin = twinOf(bar->getLevelLabel(), direct);
    CCLabelTTF* dollar = twinOf(bar->getLevelLabel(), direct);
    CCNode* power = CCNode::create();
    CCNode* vip = CCNode::create();
    direct->addChild(power);
    direct->addChild(vip);
    engine::CCSprite* hero = engine::CCSprite::createWithSpriteFrameName("bg_zhujiemian_011.png");
    if (hero == nullptr) hero = engine::CCSprite::createEmpty();
    direct->addChild(hero);
    std::vector<CCNode*> dots;
    for (int i = 0; i < 3; ++i) {
        engine::CCSprite* dot = engine::CCSprite::createWithSpriteFrameName("bg_072.png");
        if (dot == nullptr) dot = engine::CCSprite::createEmpty();
        direct->addChild(dot);
        dots.push_back(dot);
    }
    engine::CCSpriteFrame* heroFrame =
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_zhujiemian_011.png");
    // The texts as the refresh makes them, read once.
    std::string templeText[2];
    for (int set = 0; set < 2; ++set) {
        templeText[set] = LangMgr::getInstance()->formatText(522, "s", 100, kFigures[set].name);
    }
    int set = 1;
    stage->setFigures(set);
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    runAgainstBaselineBetween(
        state, [&] { centre->postNotification("UIUpdatePersonData"); }, [] {},
        [&] {
            const Figures& f = kFigures[set];
            if (heroFrame != nullptr) hero->setDisplayFrame(heroFrame);
            stamina->setString((std::string(f.stamina) + "/30").c_str());
            qi->setString((std::string(f.qi) + "/30").c_str());
            digitsInto(power, f.power, 3, 0);
            temple->setString(templeText[set].c_str());
            for (CCNode* dot : dots) dot->setVisible(false);
            level->setString(stage->person->level.c_str());
            name->setString(f.name);
            digitsInto(vip, f.vip, 1, -7);
            coin->setString(f.coin);
            dollar->setString(f.dollar);
        },
        [&] {
            set = 1 - set;
            stage->setFigures(set);
            drain();
        });
    direct->release();
    drain();
}
BENCHMARK(BM_MainInterfaceRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HubSwitchHome(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stage* stage = theStage();
    if (PlainPanel::type < 0) {
        state.SkipWithError("no screen type left for the plain panel");
        return;
    }
    HelpPage* hub = stage->hub;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    double sheetSeconds = 0;
    double sceneSeconds = 0;
    for (auto _ : state) {
        // Away from the home panel: its sheet is unloaded.
        hub->buildPanel(PlainPanel::type);
        drain();
        // The sheet alone, then unloaded again.
        Clock::time_point t0 = Clock::now();
        frames->addSpriteFramesWithFile(kHomeSheet);
        Clock::time_point t1 = Clock::now();
        sheetSeconds += std::chrono::duration<double>(t1 - t0).count();
        frames->removeSpriteFramesFromFile(kHomeSheet);
        textures->removeTextureForKey(kHomeTexture);
        // The scene file read into a panel with the sheet loaded; the panel unloads the
        // sheet when it goes.
        frames->addSpriteFramesWithFile(kHomeSheet);
        t0 = Clock::now();
        CCPanel* read = HubRegistry::makePanel(0, hub);
        t1 = Clock::now();
        benchmark::DoNotOptimize(read);
        sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
        drain();
        // The switch itself.
        t0 = Clock::now();
        hub->buildPanel(0);
        t1 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        drain();
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["sheet_load_us"] = benchmark::Counter(sheetSeconds * 1e6 / n);
        state.counters["scene_read_us"] = benchmark::Counter(sceneSeconds * 1e6 / n);
    }
}
BENCHMARK(BM_HubSwitchHome)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
