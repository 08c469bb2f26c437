#pragma once
// The advancement's result pop-up ("ccb/XianyouAdvanceSuccess"), opened by the advancement
// screen on a successful reply: two celebration effects, the companion's full figure, its four
// figures now with what the step just taken added ("+" and the XNpcStrengthen step of its
// quality), and the talent of the grade reached (text 62 for a talent, 432 for a skill).  The
// left button returns to the companion screen ("uiBackPanel"); the right one sends the
// advancement screen on to the next grade ("UI_AdvancePanelRefresh") while the companion is below
// its top grade, and returns like the left one at it.  Either closes the pop-up.
//
// The pop-up keeps its companion while it lives.  It takes every touch its buttons leave
// (-2048, swallowing; its menu one in front of the priority the host gives).
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class NPC;

class XianyouAdvanceSuccess : public TipLayer,
                              public engine::CCBMemberVariableAssigner,
                              public engine::CCBSelectorResolver,
                              public engine::CCNodeLoaderListener {
public:
    static constexpr int kTouchPriority = -2048;
    static constexpr int kDimOpacity = 200;

    static XianyouAdvanceSuccess* create();
    ~XianyouAdvanceSuccess() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool onAssignCCBCustomProperty(engine::CCObject*, const char*, engine::CCBValue*) override { return false; }
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Fills the pop-up from an NPC (kept while the pop-up lives); anything else changes nothing.
    void setNpc(engine::CCObject* npc);
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);
    void onEffectMovement(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                          const char* movement);

    NPC* getNpc() const { return m_npc; }
    engine::CCSprite* getPicture() const { return pic; }
    engine::CCLabelTTF* getInbornLabel() const { return inbornLabel; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    // Figure 0 … 3 (HP, attack, defence, magic): the value now, and what the step added.
    engine::CCLabelTTF* getValue(int figure) const;
    engine::CCLabelTTF* getGain(int figure) const;

private:
    XianyouAdvanceSuccess() = default;
    friend XianyouAdvanceSuccess* panelCreate<XianyouAdvanceSuccess>();
    void close(const char* notification);

    engine::CCNode* m_sBg = nullptr;
    engine::CCSprite* pic = nullptr;
    engine::CCLabelTTF* inbornLabel = nullptr;
    engine::CCLabelTTF* m_pValues[4] = {};
    engine::CCLabelTTF* m_pGains[4] = {};
    engine::CCMenu* m_pMenu = nullptr;
    NPC* m_npc = nullptr;  // retained
    screenkit::PriorityChain m_chain;
};

class XianyouAdvanceSuccessLoader
    : public engine::CCNodeLoaderFor<XianyouAdvanceSuccessLoader, XianyouAdvanceSuccess> {};
