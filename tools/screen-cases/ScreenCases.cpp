#include "tools/screen-cases/ScreenCases.h"

#include <cstdint>
#include <random>

#include "engine/base/CCDirector.h"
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
        {"mail", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "mail"); }},
        {"friends", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "friends"); }},
        {"chat", [](ScreenStage& s) { return showDemo(s, "screens-social", 30, "chat"); }},
        {"temple", [](ScreenStage& s) { return showDemo(s, "screens-temple", 30); }},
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
    director->runWithScene(scene);
    director->startAnimation();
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

// --- builders -------------------------------------------------------------------------------

bool showDemo(ScreenStage& stage, const char* name, int frames, const char* page) {
    const scenedemo::Demo* demo = scenedemo::findDemo(name);
    if (demo == nullptr) return false;
    scenedemo::DemoContext context;
    context.design = stage.design();
    if (page != nullptr) context.page = page;
    if (!stage.show(scenedemo::makeDemoScene(*demo, context))) return false;
    stage.steps(frames);
    return true;
}

bool showSceneFile(ScreenStage& stage, const char* file, const char* cls, CCPoint at, int frames) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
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
