#include "tools/screen-cases/ScreenCases.h"

#include <cstdint>
#include <random>

#include "Classes/framework/utils/GameSheets.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tools/scene-demo/Demos.h"

namespace screens {

using namespace engine;

const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"login", [](ScreenStage& s) { return showSceneFile(s, "ccb/LoginPanel.ccbi", "LoginPanel", CCPoint(0, 0), 10); }},
        {"common_frame", [](ScreenStage& s) { return showSceneFile(s, "ccb/CommonInfo.ccbi", "CommonInfo", CCPoint(320, 480), 10); }},
        {"message_box", [](ScreenStage& s) { return showSceneFile(s, "ccb/MessageBox.ccbi", "MessageBox", CCPoint(0, 0), 10); }},
        {"sprites", [](ScreenStage& s) { return showDemo(s, "sprites", 30); }},
        {"ui2d", [](ScreenStage& s) { return showDemo(s, "ui2d", 30); }},
        {"controls", [](ScreenStage& s) { return showDemo(s, "controls", 10); }},
        {"particles", [](ScreenStage& s) { return showDemo(s, "particles", 60); }},
        {"tilemap", [](ScreenStage& s) { return showDemo(s, "tilemap", 10); }},
        {"armature", [](ScreenStage& s) { return showDemo(s, "armature", 30); }},
        {"widgets", [](ScreenStage& s) { return showDemo(s, "widgets", 10); }},
        {"screens_kit", [](ScreenStage& s) { return showDemo(s, "screens-kit", 30); }},
        {"events_gift", [](ScreenStage& s) { return showDemo(s, "screens-events", 30); }},
        // The bowl's page takes four more draws three frames after its roll settles, and holds
        // from then on: the measured frame is the first of those.
        {"events_bowl", [](ScreenStage& s) { return showDemo(s, "screens-events", 33, "14"); }},
        // The stage screen as the road's first screenshot shows it: the records answered, the
        // list at its end on the last ordinary stage, the extra stage's greyed mark.
        {"stages", [](ScreenStage& s) { return showDemo(s, "screens-stages", 30); }},
        {"gear", [](ScreenStage& s) { return showDemo(s, "screens-gear", 30); }},
        {"lineup", [](ScreenStage& s) { return showDemo(s, "screens-lineup", 30); }},
        {"mail", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "mail"); }},
        {"friends", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "friends"); }},
        {"chat", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "chat"); }},
        {"shop", [](ScreenStage& s) { return showDemo(s, "screens-shop", 30, "shop"); }},
        {"bag", [](ScreenStage& s) { return showDemo(s, "screens-shop", 30, "bag"); }},
        // The game's own screens, each built as the client builds it.
        {"home", [](ScreenStage& s) { return showDemo(s, "home", 30); }},
        {"servers", [](ScreenStage& s) { return showDemo(s, "login-servers", 10); }},
        {"create", &showCreation},
        // The first typed line lasts about 9 frames, the hurt number with the effect 6.
        {"story", &showStory, 6},
        {"battle", [](ScreenStage& s) { return showBattle(s, false); }, 6},
        {"settlement", [](ScreenStage& s) { return showBattle(s, true); }},
        {"guide", &showGuideStep},
        {"newfun", &showNewFunction},
        {"topup", [](ScreenStage& s) { return showDemo(s, "screens-topup", 30, "topup"); }},
        {"notice_board", [](ScreenStage& s) { return showDemo(s, "screens-topup", 30, "notice_board"); }},
        {"temple", [](ScreenStage& s) { return showDemo(s, "screens-temple", 30); }},
        // The fate collection with ten sets and the entry panel open under the second row, and
        // the adventure holder on its peach garden page.
        {"fate", [](ScreenStage& s) { return showDemo(s, "screens-adventure", 30, "fate"); }},
        {"adventure", [](ScreenStage& s) { return showDemo(s, "screens-adventure", 30); }},
        // The arena on tab 0 with its rows and the rank digits; the ranked fights' and ghost
        // lords' pages side by side.
        {"arena", [](ScreenStage& s) { return showDemo(s, "screens-arena", 30); }},
        {"arena_pages", [](ScreenStage& s) { return showDemo(s, "screens-arena", 30, "pages"); }},
        // The trials hub of a level-45 player on the level run's start page, and the level run's
        // play page with its three difficulty cells.
        {"trials", [](ScreenStage& s) { return showDemo(s, "screens-trials", 30); }},
        {"liudao_play", [](ScreenStage& s) { return showDemo(s, "screens-trials", 30, "play"); }},
        {"temple_slash", [](ScreenStage& s) { return showDemo(s, "screens-temple", 30, "slash"); }},
        // The hub on the companion screen, tab 0: the tab bar over the companion rows.
        {"companions", [](ScreenStage& s) { return showDemo(s, "screens-companions", 30); }},
    };
    return cases;
}

// --- the stage ------------------------------------------------------------------------------

namespace {

// The build's bundle: where the client and the demos find their files.
const char* const kBundle = SCREEN_BUNDLE_DIR;
constexpr double kFrameSeconds = 1.0 / 30;

std::mt19937& generator() {
    static std::mt19937 g;
    return g;
}

}  // namespace

// The director reaches the application during its frame and its purge.
class ScreenStage::Application : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

ScreenStage::ScreenStage(platform::GLSurface& surface) {
    // Every screen starts from the client's state of a new process, whatever was built before
    // it in this one: its frame is the one it draws alone.
    scenedemo::resetClientState();
    if (!CCApplication::hasSharedApplication()) application_ = new Application();
    if (!surface.resize(kWidth, kHeight)) return;
    generator().seed(1);
    setRandomSource([]() { return static_cast<int>(generator()() & 0x7FFFFFFFu); });
    CCFileUtilsLinux::setBundleRoot(kBundle);
    CCFileUtils::purgeFileUtils();
    EAGLView::createOverSurface(&surface);
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    director->setAnimationInterval(kFrameSeconds);
    director->setDepthTest(false);
    director->setDisplayStats(false);
    CCFileUtils::sharedFileUtils()->setSearchPaths({"demo/", ""});
    ok_ = true;
}

ScreenStage::~ScreenStage() {
    if (CCDirector* director = CCDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    CCDirectorCaller::destroy();
    CCEGLView::purgeSharedOpenGLView();
    EAGLView::destroySharedView();
    CCFileUtils::purgeFileUtils();
    CCFileUtilsLinux::setBundleRoot("");
    setRandomSource(nullptr);
    delete application_;
}

CCSize ScreenStage::design() const {
    return CCSize(kWidth, kHeight);
}

bool ScreenStage::show(CCScene* scene) {
    if (!ok_ || scene == nullptr) return false;
    CCDirector* director = CCDirector::sharedDirector();
    if (CCScene* running = director->getRunningScene()) {
        // The director has no scene switch: the running scene stays and holds the new one in
        // place of all it held.
        running->removeAllChildrenWithCleanup(true);
        running->addChild(scene);
    } else {
        director->runWithScene(scene);
        director->startAnimation();
    }
    step();
    return true;
}

void ScreenStage::step() {
    clock_.advance(kFrameSeconds);
    CCDirector::sharedDirector()->mainLoop();
}

void ScreenStage::steps(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void ScreenStage::skip(int frames) {
    CCDirector* director = CCDirector::sharedDirector();
    for (int i = 0; i < frames; ++i) {
        director->getScheduler()->update(static_cast<float>(kFrameSeconds));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void ScreenStage::tap(const CCPoint& design) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCRect& viewport = view->getViewPortRect();
    // Design points to the window's pixels, rows from the top.
    int id = 1;
    float x = viewport.origin.x + design.x * view->getScaleX();
    float y = static_cast<float>(kHeight) - (viewport.origin.y + design.y * view->getScaleY());
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

// --- builders -------------------------------------------------------------------------------

bool showDemo(ScreenStage& stage, const char* name, int frames, const char* page) {
    scenedemo::DemoContext context;
    if (page != nullptr) context.page = page;
    return showDemo(stage, name, context, frames);
}

bool showDemo(ScreenStage& stage, const char* name, scenedemo::DemoContext context, int frames) {
    const scenedemo::Demo* demo = scenedemo::findDemo(name);
    if (demo == nullptr) return false;
    context.design = stage.design();
    if (!stage.show(scenedemo::makeDemoScene(*demo, context))) return false;
    stage.steps(frames);
    return true;
}

bool showSceneFile(ScreenStage& stage, const char* file, const char* cls, CCPoint at, int frames) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    library->registerCCNodeLoader(cls, CCLayerLoader::loader());
    CCBReader* reader = new CCBReader(library);
    CCNode* root = reader->readNodeGraphFromFile(file, nullptr);
    reader->release();
    if (root == nullptr) {
        CCLog("screens: cannot read %s", file);
        return false;
    }
    root->setPosition(at);
    CCScene* scene = CCScene::create();
    scene->addChild(root);
    if (!stage.show(scene)) return false;
    stage.steps(frames);
    return true;
}

}  // namespace screens
