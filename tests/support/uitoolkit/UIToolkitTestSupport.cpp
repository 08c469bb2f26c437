#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

#include <map>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/utils/GameSheets.h"

#include "engine/base/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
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

namespace {

// The sheets' pictures decoded once a process.  A case's texture cache is new (the director of
// the case before took it along), but decoding every sheet again, a 2048-square one among
// them, was most of a screen case's set-up; the texture is made again from the kept pixels,
// as the cache makes it from a file.  Kept by the file's resolved path, so a case whose own
// bundle holds another picture of that name gets its own.
struct DecodedSheets {
    ~DecodedSheets() {
        for (auto& kept : images) kept.second->release();
    }
    std::map<std::string, engine::CCImage*> images;
};

void primeSheetTexture(const char* picture) {
    static DecodedSheets sheets;  // for the whole process
    std::map<std::string, engine::CCImage*>& decoded = sheets.images;
    const std::string path = engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(picture);
    if (path.empty()) return;
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    if (textures->textureForKey(path.c_str()) != nullptr) return;
    engine::CCImage*& image = decoded[path];
    if (image == nullptr) {
        auto* read = new engine::CCImage();
        if (!read->initWithImageFile(path.c_str())) {
            read->release();
            decoded.erase(path);
            return;  // the cache reads it, and says why it cannot
        }
        image = read;
    }
    textures->addUIImage(image, path.c_str());
}

}  // namespace

void loadCommonSheet() {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile("image/ui/common/commonUI.plist");
    primeSheetTexture("image/ui/common/commonUI.png");
    cache->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        cache->removeSpriteFramesFromFile(sheet->plist);
        primeSheetTexture(sheet->picture);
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
