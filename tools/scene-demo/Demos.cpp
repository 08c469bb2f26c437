#include "tools/scene-demo/Demos.h"

#include <sys/stat.h>

#include <cstring>

#include "Classes/AppWiring.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/PathChecks.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"

namespace scenedemo {

engine::CCSize addClientWhiteArea(engine::CCNode* node) {
    // "edge.png" is in both bundles: the client's is wanted.
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({""});
    SmartRes* metrics = SmartRes::getInstance();
    metrics->initResolution();
    const engine::CCSize area = metrics->getScreenSize();
    node->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(255, 255, 255, 255), area.width, area.height));
    return area;
}

bool takePopupHost(engine::CCNode* parent, int zOrder, const char* demo) {
    TipManager* tips = TipManager::getInstance();
    if (tips->hasTipLayer()) {
        if (tips->getTipLayerParent() != nullptr) {
            CCLog("demo %s: a pop-up host exists already", demo);
            return false;
        }
        // Left by a screen measured or shown before this one in the same run.
        tips->releaseTipLayer();
    }
    parent->addChild(tips->getTipLayer(), zOrder);
    return true;
}

void useClientData() {
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({""});
    SmartRes::getInstance()->initResolution();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    static const bool loaded = [] {
        loadAllConfigTables(&reader);
        return true;
    }();
    (void)loaded;
}

void wireClientOnce() {
    static const bool wired = [] {
        wireGameServices();
        return true;
    }();
    (void)wired;
}

bool isPageName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

size_t pageIndex(const DemoContext& context, const char* demo, const std::vector<const char*>& pages) {
    if (context.page.empty()) return 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (context.page == pages[i]) return i;
    }
    CCLog("demo %s: no page %s", demo, context.page.c_str());
    return 0;
}

engine::CCScene* makeDemoScene(const Demo& demo, const DemoContext& context) {
    if (std::strncmp(demo.name, "screens-", 8) != 0) pageIndex(context, demo.name, {});
    return demo.make(context);
}

bool demoFileReadable(const std::string& path, const char* kind) {
    std::string problem = engine::platform::inputFileProblem(path);
    struct stat info;
    if (problem.empty() && ::stat(path.c_str(), &info) == 0 && info.st_size == 0) problem = "empty file";
    if (problem.empty()) return true;
    CCLog("scene-demo: cannot read the %s file \"%s\": %s", kind, path.c_str(), problem.c_str());
    return false;
}

const std::vector<Demo>& demos() {
    static const std::vector<Demo> table = {
#define SCENE_DEMO(name, factory, summary) {#name, summary, &factory},
#include "tools/scene-demo/DemoList.h"
#undef SCENE_DEMO
    };
    return table;
}

const Demo* findDemo(const std::string& name) {
    for (const Demo& demo : demos()) {
        if (name == demo.name) return &demo;
    }
    return nullptr;
}

std::string demoNames() {
    std::string names;
    for (const Demo& demo : demos()) {
        if (!names.empty()) names += ", ";
        names += demo.name;
    }
    return names;
}

}  // namespace scenedemo
