#pragma once
// The player-info pop-up, in the common frame: portrait in its quality frame, name, id,
// level, experience, VIP level, line-up size, merit, stamina, qi and god stamina with their
// refill texts, the temple's believers and a clock that changes every second.  Read from
// "ccb/BaseInfo" by the main interface's and the top bar's base-info buttons; its right
// button opens the settings pop-up above it, its rename button asks the pop-up host for the
// rename pop-up.  Every field but the clock is read again on "UIUpdateChangeName".
//
// Refill texts are language texts with one number (the hours to full, as d / 2); a text whose
// conversion does not match is shown as it stands.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class CommonInfo;

// The label routine of the player-info pop-up: with `digits`, the label's children become the
// digit node of the value (a fraction "value/maximum" when the maximum reads non-zero); without
// it the label's text is "value/maximum", or the value alone for a zero maximum.
void showLabelFont(engine::CCLabelTTF* pLabel, const std::string& value, int font, const std::string& maximum,
                   bool digits);

class BaseInfo : public TipLayer,
                 public engine::CCBMemberVariableAssigner,
                 public engine::CCBSelectorResolver,
                 public engine::CCNodeLoaderListener {
public:
    static constexpr const char* kSheet = "image/ui/system/system.plist";
    static constexpr const char* kTexture = "image/ui/system/system.png";

    static BaseInfo* create();
    BaseInfo();
    ~BaseInfo() override;

    // The per-second step: the clock.
    void update(float delta) override;
    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    // Its own touch at p, the frame at p - 1 (its menu p - 2), its menu at p - 3.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Every field but the clock, from the player model (also the "UIUpdateChangeName" observer).
    void refreshInfo(engine::CCObject* object = nullptr);
    // The clock: local hour, minute and second of the game clock, "hh:mm:ss".
    void refreshTime();
    // "onTurnName": asks the pop-up host for the rename pop-up.
    void onTurnName(engine::CCObject* sender);
    // The frame's right button: the settings pop-up, above this one.
    void onSetting(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    // "hh:mm:ss" of the local time at `seconds` since the epoch.
    static std::string clockText(int64_t seconds);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenu* getMenu() const { return m_menu; }
    engine::CCLabelTTF* label(const std::string& editorName) const;
    engine::CCSprite* getIconBG() const { return m_pIconBG; }
    engine::CCSprite* getIcon() const { return m_pIcon; }

private:
    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_menu = nullptr;
    engine::CCLabelTTF* m_teamTTF = nullptr;
    engine::CCLabelTTF* m_levelTTF = nullptr;
    engine::CCLabelTTF* m_expTTF = nullptr;
    engine::CCLabelTTF* m_vipTTF = nullptr;
    engine::CCLabelTTF* m_meritTTF = nullptr;
    engine::CCLabelTTF* m_staminaTTF = nullptr;
    engine::CCLabelTTF* m_magicTTF = nullptr;
    engine::CCLabelTTF* m_energyTTF = nullptr;
    engine::CCLabelTTF* m_nameTTF = nullptr;
    engine::CCLabelTTF* m_timeTTF = nullptr;
    engine::CCLabelTTF* m_staminaDes = nullptr;
    engine::CCLabelTTF* m_magicDes = nullptr;
    engine::CCLabelTTF* m_energyDes = nullptr;
    engine::CCLabelTTF* idTTF = nullptr;
    engine::CCLabelTTF* believerTTF = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
};

class BaseInfoLoader : public engine::CCNodeLoaderFor<BaseInfoLoader, BaseInfo> {};
