#pragma once
// The ghost-lord page of the trials hub (read from "ccb/ZhumoHeadLayer" with
// ZhumoHeadLayerLoader): the ghost lords the player and the player's friends found (one
// ZhumoCell each, cell kind 47), the summons left today, the summon cooldown counted down each
// second, and the summon button: free without a cooldown, paid in dollar while it runs (the
// cooldown's minute field plus one, asked first).
//
// The page asks for the list ("GetLordList", unsequenced) on every entry and listens for it
// ("UIGetGhostLordList") from entering to leaving.  It keeps the cooldown in GameInfo's
// zhumoTime, which the cells read, and clears it when its countdown reaches 0.
#include <cstdint>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
}  // namespace engine
class CCTableViewLayer;

class ZhumoHeadLayer : public PanelCell, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr int kPageType = 5;
    static constexpr int kCellKind = 47;

    static ZhumoHeadLayer* create();
    ~ZhumoHeadLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // The paid summon's question answered OK.
    void msgBoxCallBackOK(engine::CCObject* sender) override;

    // "UIGetGhostLordList".
    void onLordList(engine::CCObject* object);
    // The summon button.
    void zhaohuan(engine::CCObject* sender);

    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    engine::CCLabelTTF* getSummonsLabel() const { return time; }
    engine::CCLabelTTF* getCooldownLabel() const { return cooldown; }
    int64_t getCoolDown() const { return m_nCoolDown; }
    bool isCountingDown() const { return m_bCountdown; }

private:
    void refreshHead(int64_t coolDown);
    void tick(float dt);

    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    bool m_bCountdown = false;
    engine::CCLabelTTF* time = nullptr;
    engine::CCLabelTTF* cooldown = nullptr;
    int64_t m_nCoolDown = 0;
    engine::CCMenu* m_menu = nullptr;
};

class ZhumoHeadLayerLoader : public PanelLoader<ZhumoHeadLayerLoader, ZhumoHeadLayer> {};
