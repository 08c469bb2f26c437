/*
 * Finds demos in a table built from the list header, runs their factories, and prepares or clears
 * the process-wide client state that their scenes draw on. A caller looks an entry up by name and
 * passes it to makeDemoScene, which calls its factory. The factory may first call the setup
 * helpers, which change the shared search paths and resolution for everything that follows.
 * useClientData and resetClientState share one flag, so the rules tables are read once and then
 * again only after a reset. The service registrations are made once and are not undone by a reset.
 */
#include "tools/scene-demo/Demos.h"

#include <sys/stat.h>

#include <cstring>

#include "Classes/AppWiring.h"
#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SectarianManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/PathChecks.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"

namespace scenedemo {

engine::CCSize addClientWhiteArea(engine::CCNode* node) {
    // "edge.png" is in both bundles: the client's is wanted.
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({""});
    SmartRes* metrics = SmartRes::getInstance();
    // Has to run before the size is read, since both the white layer and the returned area come
    // from it.
    metrics->initResolution();
    const engine::CCSize area = metrics->getScreenSize();
    node->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(255, 255, 255, 255), area.width, area.height));
    return area;
}

bool takePopupHost(engine::CCNode* parent, int zOrder, const char* demo) {
    TipManager* tips = TipManager::getInstance();
    if (tips->hasTipLayer()) {
        // A parent means that the host is still in a scene, and taking it would pull it from its
        // owner. A host without one is a leftover and can be dropped.
        if (tips->getTipLayerParent() != nullptr) {
            CCLog("demo %s: a pop-up host exists already", demo);
            return false;
        }
        // Left by a screen measured or shown before this one in the same run.
        tips->releaseTipLayer();
    }
    // No host exists at this point, so getTipLayer has to supply a new one, free to be added here.
    parent->addChild(tips->getTipLayer(), zOrder);
    return true;
}

namespace {

// Whether the rules tables were read since the process began or the state was last reset.
bool g_tablesRead = false;

}  // namespace

// The paths, resolution, sheets and language file are set up again on every call; only the tables
// are guarded by the flag. The paths come first because the loads after them look files up there.
void useClientData() {
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths({""});
    SmartRes::getInstance()->initResolution();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    if (!g_tablesRead) {
        loadAllConfigTables(&reader);
        g_tablesRead = true;
    }
}

// Call it once the old scene is gone: the pop-up host is released here without asking whether it
// still has a parent.
void resetClientState() {
    GameManager::resetForTesting();
    PersonManager* people = PersonManager::getInstance();
    // The pointer is fetched before the manager forgets it, and the reference is dropped only
    // after that, so nobody can reach a freed player through the manager.
    Person* player = people->getPerson();
    people->setPerson(nullptr);
    if (player != nullptr) player->release();
    people->resetForTesting();
    ActivityManager::getInstance()->resetForTesting();
    Singleton<AlchemyManager>::getInstance()->resetForTesting();
    ArenaManager::getInstance()->resetForTesting();
    HorseManager::getInstance()->resetForTesting();
    ItemManager::getInstance()->resetForTesting();
    LiudaoManager::getInstance()->resetForTesting();
    SectarianManager::getInstance()->resetForTesting();
    TalentManager::getInstance()->resetForTesting();
    TaskManager::getInstance()->resetForTesting();
    TempleManager::getInstance()->resetForTesting();
    GameInfo::getInstance()->resetData();
    // The effect files read before: the director's purge took their frames with the sprite
    // frame cache, and a file counted as read is not read again.  Their readers forget them
    // first.
    UIEffectsManager::getInstance()->unloadAllEffects();
    FightResManager::destroyInstance();
    engine::extension::resetArmatureDataForTesting();
    // The guide sheet's users of an earlier screen (the story counts itself once a run): the
    // purge took the sheet's frames, and the next user must load them again.
    guide::GuideSheet::resetForTests();
    TipManager* tips = TipManager::getInstance();
    if (tips->hasTipLayer()) tips->releaseTipLayer();
    // The managers were emptied above, so the next useClientData must fill them again.
    g_tablesRead = false;
}

void wireClientOnce() {
    // A static local is initialised on the first call only, which is what limits the registrations
    // to one run.
    static const bool wired = [] {
        wireGameServices();
        return true;
    }();
    (void)wired;
}

// Compares plain byte ranges, so the locale plays no part and capitals or non-ASCII bytes are
// refused: "page-2" passes, "Page-2" does not.
bool isPageName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

// The answer 0 covers both no request and an unknown name; only the log tells them apart. It is a
// usable index only if `pages` is not empty.
size_t pageIndex(const DemoContext& context, const char* demo, const std::vector<const char*>& pages) {
    if (context.page.empty()) return 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (context.page == pages[i]) return i;
    }
    CCLog("demo %s: no page %s", demo, context.page.c_str());
    return 0;
}

// Splits at every single blank and then drops the first word: "use 12 5" gives "12" and "5". Two
// blanks in a row give an empty argument between them, and an empty command gives no arguments.
std::vector<std::string> commandArguments(const std::string& command) {
    std::vector<std::string> words;
    size_t start = 0;
    // Equality is allowed so that a trailing blank counts: for "use " the second pass starts at 4,
    // the size, and adds an empty argument.
    while (start <= command.size()) {
        size_t blank = command.find(' ', start);
        if (blank == std::string::npos) blank = command.size();
        words.push_back(command.substr(start, blank - start));
        start = blank + 1;
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}

engine::CCScene* makeDemoScene(const Demo& demo, const DemoContext& context) {
    // The 8 is the length of the prefix "screens-". For other demos the empty page list makes any
    // requested page log as unknown, and the index is not needed.
    if (std::strncmp(demo.name, "screens-", 8) != 0) pageIndex(context, demo.name, {});
    return demo.make(context);
}

bool demoFileReadable(const std::string& path, const char* kind) {
    std::string problem = engine::platform::inputFileProblem(path);
    struct stat info;
    // An empty file is tested for separately, and only when no other problem was found, so the
    // first reason is the one logged.
    if (problem.empty() && ::stat(path.c_str(), &info) == 0 && info.st_size == 0) problem = "empty file";
    if (problem.empty()) return true;
    CCLog("scene-demo: cannot read the %s file \"%s\": %s", kind, path.c_str(), problem.c_str());
    return false;
}

const std::vector<Demo>& demos() {
    // Built on the first call and kept for the whole run. The name is turned into text by the
    // macro, which is why a list entry such as toolkit-lists may contain a hyphen.
    static const std::vector<Demo> table = {
#define SCENE_DEMO(name, factory, summary) {#name, summary, &factory},
#include "tools/scene-demo/DemoList.h"
#undef SCENE_DEMO
    };
    return table;
}

// The pointer leads into the static table, so it stays valid and the caller must not free it.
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
