#pragma once
// Shared pieces of the toolkit's tests and of the screens built on it.
#include <functional>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"

class PanelCell;

namespace uitoolkittest {

// The order in which delegates saw a touch: each writes its name.
using TouchJournal = std::vector<std::string>;

// A layer that, once it entered the scene, is one targeted touch delegate at `priority`,
// claiming every touch and swallowing it when `swallow` is set.  Each touch it is offered is
// written to the journal by name.
class RecordingTouchDelegate : public engine::CCLayer {
public:
    // Autoreleased.
    static RecordingTouchDelegate* create(const std::string& name, int priority, bool swallow,
                                          TouchJournal* journal);
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    int began = 0;

private:
    std::string name_;
    int priority_ = 0;
    bool swallow_ = true;
    TouchJournal* journal_ = nullptr;
};

// A box callback that writes its answers in order ("ok", "cancel", "close").
class RecordingBoxCallback : public MessageBoxCallBack {
public:
    void msgBoxCallBackOK(engine::CCObject*) override { record("ok"); }
    void msgBoxCallBackCancel(engine::CCObject*) override { record("cancel"); }
    void msgBoxCallBackClose(engine::CCObject*) override { record("close"); }

    std::vector<std::string> answers;
    // Runs after each answer was written (a test may open a box from inside one).
    std::function<void(const std::string&)> onAnswer;

private:
    void record(const std::string& answer) {
        answers.push_back(answer);
        if (onAnswer) onAnswer(answer);
    }
};

// The bar-height hooks answering fixed heights for a scope; the previous hooks come back at
// its end.
class ScopedBarHeights {
public:
    ScopedBarHeights(float top, float bottom);
    ~ScopedBarHeights();
    ScopedBarHeights(const ScopedBarHeights&) = delete;
    ScopedBarHeights& operator=(const ScopedBarHeights&) = delete;

private:
    ToolkitHooks previous_;
};

// Loads the common sheet into the frame cache as start-up does, also when an earlier director
// of the process loaded it and its frames have since been purged.
void loadCommonSheet();

// A page panel of page kind `kind`, as the paged hubs add them (autoreleased).
PanelCell* makeTestPage(int kind);

// The screen metrics of a 640-point-wide window of `height` points for a scope (the GL-free
// suites run without the resolution set-up); the previous metrics come back at its end.
class ScopedScreen {
public:
    explicit ScopedScreen(float height) : previous_(*SmartRes::getInstance()) {
        *SmartRes::getInstance() = SmartRes::designSizeFor(engine::CCSize(640, height));
    }
    ~ScopedScreen() { *SmartRes::getInstance() = previous_; }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    SmartRes previous_;
};

// An empty toolkit registry (no cell kinds, no pop-ups, no build counts, no once-logged
// lines) for a scope; what was registered before comes back at its end.
class ScopedToolkitRegistry {
public:
    ScopedToolkitRegistry() : saved_(ToolkitRegistry::snapshot()) { ToolkitRegistry::clearAll(); }
    ~ScopedToolkitRegistry() { ToolkitRegistry::restore(saved_); }
    ScopedToolkitRegistry(const ScopedToolkitRegistry&) = delete;
    ScopedToolkitRegistry& operator=(const ScopedToolkitRegistry&) = delete;

private:
    ToolkitRegistry::State* saved_;
};

// The toolkit's test scenes (<build>/tests/generated/uitoolkit/ccb: a test cell under every
// cell kind's file name, a test pop-up under every shared pop-up's) found before the bundle's
// for a scope, and the game bundle after the bundle root (for the common frame and sheet when
// a test has a bundle of its own); the previous search paths come back at its end.
class ScopedTestScenes {
public:
    ScopedTestScenes();
    ~ScopedTestScenes();
    ScopedTestScenes(const ScopedTestScenes&) = delete;
    ScopedTestScenes& operator=(const ScopedTestScenes&) = delete;

private:
    std::vector<std::string> previous_;
};

// The effects' sound hook recording every index it is given, for a scope; the previous hooks
// come back at its end.
class ScopedSoundHook {
public:
    ScopedSoundHook();
    ~ScopedSoundHook();
    ScopedSoundHook(const ScopedSoundHook&) = delete;
    ScopedSoundHook& operator=(const ScopedSoundHook&) = delete;

    std::vector<int> sounds;

private:
    ToolkitHooks previous_;
};

// The command hook recording every command it is given, for a scope; the previous hooks come
// back at its end.
class ScopedCommandHook {
public:
    ScopedCommandHook();
    ~ScopedCommandHook();
    ScopedCommandHook(const ScopedCommandHook&) = delete;
    ScopedCommandHook& operator=(const ScopedCommandHook&) = delete;

    std::vector<std::string> commands;

private:
    ToolkitHooks previous_;
};

}  // namespace uitoolkittest
