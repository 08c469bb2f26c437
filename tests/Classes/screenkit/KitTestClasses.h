#pragma once
// The classes the flow suites read from the kit's test scenes, and the search paths that find
// those scenes: "KitPopup" (a pop-up in the common frame with two menus and a node for its
// list), "KitCell" (a button and a label) and "KitActions" (the player action pop-up's four
// buttons).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/PlayerActionPopup.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
}  // namespace engine
class CCTableViewLayer;
class CommonInfo;
namespace enginetest {
class CountingTextures;
class RunningScene;
}  // namespace enginetest

namespace kittest {

// A running scene without GL whose images become textures (so sheets give their frames), with
// the common sheet loaded and the kit's scenes found first.  The scene ends before the textures.
class KitStage {
public:
    KitStage();
    ~KitStage();
    KitStage(const KitStage&) = delete;
    KitStage& operator=(const KitStage&) = delete;

    engine::CCNode* scene();
    // One frame of 1/30 s: the scheduler, the drawing and the end-of-frame pool drain.
    void frame();

private:
    std::unique_ptr<enginetest::RunningScene> running_;
    std::unique_ptr<enginetest::CountingTextures> textures_;
};

// The kit's compiled test scenes (<build>/tests/generated/screenkit/ccb) found first and the
// game bundle last, for a scope; the previous search paths come back at its end.
class ScopedKitScenes {
public:
    ScopedKitScenes();
    ~ScopedKitScenes();
    ScopedKitScenes(const ScopedKitScenes&) = delete;
    ScopedKitScenes& operator=(const ScopedKitScenes&) = delete;

private:
    std::vector<std::string> previous_;
};

// "KitPopup": hands its priority to its frame (p - 1), its two menus (p - 3) and its list host
// (p - 4, once made).
class KitTestPopup : public TipLayer,
                     public engine::CCBMemberVariableAssigner,
                     public engine::CCBSelectorResolver,
                     public engine::CCNodeLoaderListener {
public:
    static KitTestPopup* create();
    ~KitTestPopup() override;
    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Makes the list host under the list node (once) and answers it.
    CCTableViewLayer* makeList();

    void onTop(engine::CCObject* sender);
    void onBottom(engine::CCObject* sender);

    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_pTopMenu = nullptr;
    engine::CCMenu* m_pBottomMenu = nullptr;
    engine::CCNode* m_pListNode = nullptr;
    CCTableViewLayer* m_pList = nullptr;  // a child of the list node
    // Whether the file finished loading when the pop-up was filled.
    bool loaded = false;
    std::vector<std::string> presses;
    screenkit::PriorityChain chain;
};

// "KitCell": a button whose press runs `onPress` with the cell, and a label.  Every destruction
// is counted.
class KitTestCell : public engine::CCLayer,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver {
public:
    static KitTestCell* create();
    ~KitTestCell() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onButton(engine::CCObject* sender);

    static int& destroyed();

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pButton = nullptr;
    engine::CCLabelTTF* m_pLabel = nullptr;
    std::function<void(KitTestCell*)> onPress;
    int written = 0;
};

// "KitActions" read as a player action pop-up that records each action.
class KitTestActions : public screenkit::PlayerActionPopup {
public:
    static KitTestActions* create();
    std::vector<int> actions;

protected:
    void onAction(int tag) override { actions.push_back(tag); }
};

// A model record that shows a player.
class KitPlayer : public engine::CCObject, public screenkit::PlayerActionSource {
public:
    static KitPlayer* create(const std::string& id, const std::string& name);
    std::string playerId() const override { return id_; }
    std::string playerName() const override { return name_; }

private:
    std::string id_;
    std::string name_;
};

class KitTestPopupLoader : public engine::CCNodeLoaderFor<KitTestPopupLoader, KitTestPopup> {};
class KitTestCellLoader : public engine::CCNodeLoaderFor<KitTestCellLoader, KitTestCell> {};
class KitTestActionsLoader : public engine::CCNodeLoaderFor<KitTestActionsLoader, KitTestActions> {};

// Reads "ccb/<name>" with `loader` under the name and the common frame's loader, no owner.
engine::CCNode* readKitScene(const char* name, engine::CCNodeLoader* loader);

}  // namespace kittest
