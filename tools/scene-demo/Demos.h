#pragma once
// The demos of scene-demo.  A demo is a function that builds the scene to run (it may also
// set director state such as the letterbox border); the list itself is DemoList.h.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCScene.h"
#include "engine/math/CCGeometry.h"

namespace scenedemo {

// What a demo may look at when it builds its scene (the view is attached, the design size
// set, the search paths in place).
struct DemoContext {
    unsigned int seed = 1;        // --seed: every pseudo-random draw of the demo follows it
    bool stats = false;           // --stats
    engine::CCSize design;        // the design size in points
    std::string typeText;         // --type (ui2d): typed into the text field, "\n" as Return
    std::string file;             // --file (scenefile, armature): the file, an absolute path
    std::vector<std::pair<std::string, std::string>> classes;  // --class NAME=BASE (scenefile)
    std::string armature;         // --armature NAME (armature): the armature of --file to show
    std::string movement;         // --movement NAME|INDEX (armature)
    float speed = 1;              // --speed S (armature): the playback speed scale
    std::string battleBody;       // --battle-body FILE (battle): a recorded body, an absolute path
    // --power-change BEFORE,AFTER (battle): the player's battle power last shown and latest, as
    // the player model keeps them (decimal texts); both empty when not given.
    std::string powerBefore;
    std::string powerAfter;
    int step = 0;                 // --step N (guide): the tutorial step shown, 0-14
    std::string page;             // --page NAME (screens-*): the page to start on; "" the first
};

using DemoFactory = engine::CCScene* (*)(const DemoContext&);

struct Demo {
    const char* name;
    const char* summary;
    DemoFactory make;
};

// Every demo, in the order of DemoList.h.
const std::vector<Demo>& demos();
// The demo called `name`, or null.
const Demo* findDemo(const std::string& name);
// "sprites, ui2d, ..." for messages.
std::string demoNames();

// Whether `name` can name a page: 1 to 32 bytes of a-z, 0-9, '_' and '-'.
bool isPageName(const std::string& name);
// The place of `context.page` among a demo's `pages` (0 when no page was asked for).  A page
// the demo does not have logs "demo DEMO: no page NAME" and answers 0: the first is shown.
size_t pageIndex(const DemoContext& context, const char* demo, const std::vector<const char*>& pages);
// The blank-separated arguments of a command line after its word, as the road's game server
// reads them (the screens-* demos hand them to its reply handlers).
std::vector<std::string> commandArguments(const std::string& command);
// The demo's scene.  Only the screens-* demos have pages: any other demo asked for one logs
// that it has no such page and shows its only one.
engine::CCScene* makeDemoScene(const Demo& demo, const DemoContext& context);

// Whether the file a demo was given (--file) can be read; when not, logs "scene-demo: cannot
// read the KIND file "PATH": REASON" (no such file, not a regular file, empty file, ...).
bool demoFileReadable(const std::string& path, const char* kind);

// For the demos of the client's own screens: the client's pictures (the game bundle, not the
// demo assets), the client's design size and letterbox border (SmartRes::initResolution), and a
// white layer over the whole design area added to `node`.  Answers the design area's size.
engine::CCSize addClientWhiteArea(engine::CCNode* node);

// Puts the pop-up host (TipManager's tip layer) under `parent` at `zOrder` for a demo that owns
// it (and releases it when it goes).  A host left by a screen shown before, whose scene is gone,
// is released first; one still in a scene is not taken: logs "demo DEMO: a pop-up host exists
// already" and answers false.
bool takePopupHost(engine::CCNode* parent, int zOrder, const char* demo);

// For the demos of the client's own screens that read the rules and the player: the client's
// pictures, design size and letterbox border as above, the common sheet, the language file and
// every rules table as the client's load reads them (the tables once a process, or once after
// resetClientState: a second read would add their list rows again).
void useClientData();
// Puts the client's process-wide state back to what a new process starts with: no player, the
// managers' tables, lists and figures released (the next demo reads the tables again), the run
// marks at their start, no effect file counted as read, no user of the guide sheet, no
// controllers, no connection, no pop-up host.  A screen built after
// others then draws what it draws alone: the screen cases call it before every screen.
void resetClientState();
// The registrations of wireGameServices() (slots, the hub's frame and panels, pop-ups), made
// once a process: the registries refuse a second maker.
void wireClientOnce();

// A scene holding one new T (a node with `bool build(const DemoContext&)`), or null when
// build answers false.
template <class T>
engine::CCScene* sceneWith(const DemoContext& context) {
    T* content = new T();
    if (!content->build(context)) {
        delete content;
        return nullptr;
    }
    content->autorelease();
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(content);
    return scene;
}

// The factories (one line each in DemoList.h).
#define SCENE_DEMO(name, factory, summary) engine::CCScene* factory(const DemoContext& context);
#include "tools/scene-demo/DemoList.h"
#undef SCENE_DEMO

}  // namespace scenedemo
