#pragma once
// The settings pop-up, in the common frame: the background-music and sound-effect switches
// (each an on or off image; the switches themselves are SoundManager's), and the buttons of
// the notice board and the gift-code panel.  Rows 2 and 3 (those two buttons) show only while
// the notice board is open for the player.  Read from "ccb/SystemSetting" by the player-info
// pop-up's right button.
//
// The notice board and the gift-code panel belong to later screens: they are read with the
// loaders HomeLoaders holds under "GongGao" and "CDKeyPanel"; without one, nothing opens (one
// log line).
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class CommonInfo;

class SystemSetting : public TipLayer,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCBSelectorResolver,
                      public engine::CCNodeLoaderListener,
                      public MessageBoxCallBack {
public:
    static constexpr const char* kOnFrame = "ft_normal_081.png";
    static constexpr const char* kOffFrame = "ft_normal_132.png";

    static SystemSetting* create();
    ~SystemSetting() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    // Its own touch at p and the frame at p itself (its menu p - 1).
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The switch image of a state.
    void showSwitch(engine::CCSprite* status, bool on);
    void onMusic(engine::CCObject* sender);
    void onEffect(engine::CCObject* sender);
    void onAnnounce(engine::CCObject* sender);
    void onCDKey(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCSprite* getMusicStatus() const { return musicStatus; }
    engine::CCSprite* getEffectStatus() const { return effectStatus; }
    // The menu of row `row` (its child tagged 2), or null.
    engine::CCLayer* getRowMenu(int row) const;

private:
    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* music_lable = nullptr;
    engine::CCLabelTTF* effect_lable = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    engine::CCSprite* musicStatus = nullptr;
    engine::CCSprite* effectStatus = nullptr;
};

class SystemSettingLoader : public engine::CCNodeLoaderFor<SystemSettingLoader, SystemSetting> {};
