#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/utils/GameSheets.h"

#include "engine/base/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace uitoolkittest {

RecordingTouchDelegate* RecordingTouchDelegate::create(const std::string& name, int priority, bool swallow,
                                                       TouchJournal* journal) {
    auto* layer = new RecordingTouchDelegate();
    layer->name_ = name;
    layer->priority_ = priority;
    layer->swallow_ = swallow;
    layer->journal_ = journal;
    layer->init();
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
}

bool RecordingTouchDelegate::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    ++began;
    if (journal_ != nullptr) journal_->push_back(name_);
    return true;
}

void RecordingTouchDelegate::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority_,
                                                                                    swallow_);
}

PanelCell* makeTestPage(int kind) {
    auto* page = new PanelCell();
    page->init();
    page->setPageType(kind);
    page->autorelease();
    return page;
}

void loadCommonSheet() {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile("image/ui/common/commonUI.plist");
    cache->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        cache->removeSpriteFramesFromFile(sheet->plist);
    }
    loadGameSheets();
}

ScopedBarHeights::ScopedBarHeights(float top, float bottom) {
    ToolkitHooks hooks = toolkit::hooks();
    hooks.topBarHeight = [top] { return top; };
    hooks.bottomBarHeight = [bottom] { return bottom; };
    previous_ = toolkit::setHooks(hooks);
}

ScopedBarHeights::~ScopedBarHeights() { toolkit::setHooks(previous_); }

ScopedTestScenes::ScopedTestScenes()
    : previous_(engine::CCFileUtils::sharedFileUtils()->getSearchPaths()) {
    std::vector<std::string> paths = previous_;
    paths.insert(paths.begin(), enginetest::generatedPath("uitoolkit"));
    // The game bundle last, for the common frame and sheet under a test's own bundle root.
    paths.push_back(enginetest::gameBundleDir());
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
}

ScopedTestScenes::~ScopedTestScenes() {
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(previous_);
}

ScopedSoundHook::ScopedSoundHook() {
    ToolkitHooks hooks = toolkit::hooks();
    hooks.playSound = [this](int index) { sounds.push_back(index); };
    previous_ = toolkit::setHooks(hooks);
}

ScopedSoundHook::~ScopedSoundHook() { toolkit::setHooks(previous_); }

ScopedCommandHook::ScopedCommandHook() {
    ToolkitHooks hooks = toolkit::hooks();
    hooks.sendCommand = [this](const char* text) { commands.emplace_back(text != nullptr ? text : ""); };
    previous_ = toolkit::setHooks(hooks);
}

ScopedCommandHook::~ScopedCommandHook() { toolkit::setHooks(previous_); }

}  // namespace uitoolkittest
