#pragma once
// The top-level screens the root layer switches between come from subsystems above it (login,
// character creation, the hub, the opening story, battles, the notice board).  The root layer
// reaches them only through these slots, which the application's wiring fills at start-up.
//
// A slot holds either a scene file (read from "ccb/" with its loader, `isA` checking the root)
// or a factory (`create`).  An empty slot makes no screen, with one log line.
//
// Main thread only.
#include "engine/base/CCObject.h"

namespace engine {
class CCNode;
class CCNodeLoader;
class CCCallFuncO;
}  // namespace engine

struct ScreenSource {
    const char* sceneFile = nullptr;             // bare name under "ccb/", or null for a factory
    engine::CCNodeLoader* (*loader)() = nullptr;  // the loader registered under sceneFile
    engine::CCNode* (*create)() = nullptr;        // a factory source: an autoreleased screen
    bool (*isA)(engine::CCNode*) = nullptr;       // whether a read root is this screen
    bool (*acceptsData)(engine::CCObject*) = nullptr;  // the data a screen takes (battles)
};

// The opening story's pages.
class OpeningComicsPort {
public:
    virtual ~OpeningComicsPort() = default;
    virtual void showStep(int step) = 0;
};

// The battle screen: the result to play and what to call when it is over.
class BattleScreenPort {
public:
    virtual ~BattleScreenPort() = default;
    virtual void setBattleData(engine::CCObject* data) = 0;
    virtual void setFinishCallback(engine::CCCallFuncO* callback) = 0;
};

class RootScreens {
public:
    // The slots, numbered by the tag the screen carries.
    enum Slot { Login = 10, HeroCreate = 11, Hub = 12, OpeningComics = 13, Battle = 15, NoticeBoard = 10086 };

    // Fills `slot`; a second registration replaces the first (logged).
    static void registerSource(Slot slot, const ScreenSource& source);
    // Empties `slot` (tests).
    static void clear(Slot slot);
    static void clearAll();
    static bool has(Slot slot);

    // A new screen of `slot`, autoreleased, or null: the slot is empty (logged), the file
    // cannot be read, or its root fails `isA`.  A scene file is read with `owner` receiving
    // its members and callbacks (may be null).
    static engine::CCNode* make(Slot slot, engine::CCObject* owner);
    // Whether the slot's screen takes `data`: false for an empty slot or a slot without the
    // test.
    static bool acceptsData(Slot slot, engine::CCObject* data);
    // Whether `node` is the slot's screen: its `isA` when it has one; a slot without the test
    // takes any node; an empty slot or a null node, false.
    static bool isA(Slot slot, engine::CCNode* node);

    static const char* name(Slot slot);
};
