#pragma once
// The magic weapon detail pop-up, read from "ccb/MagicInfoPanel" with the common frame bound as
// "m_pInfo": the weapon's name, description, level, quality frame, icon, scope label and up to
// three attribute rows.  Its info mode picks the buttons: 0 close only, 1 change (to the magic
// weapon choice screen, for the companion and slot of setChangeTarget) and level-up (to the
// level-up screen), 2 close and level-up.  A template view (the pop-up host's
// "UIShowTemplateMagicInfo") shows level 1 and closes only.
//
//   auto* info = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
//                                                     [&](MagicInfoPanel& p) { p.setMagicWeapon(weapon); });
//
// The pop-up holds a reference to the weapon it shows until it is refilled or destroyed, so a
// caller may release the weapon right after the fill.  Its buttons remove it; it observes
// nothing and sends no command.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class CommonInfo;
class MagicWeapon;

class MagicInfoPanel : public TipLayer,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver,
                       public engine::CCNodeLoaderListener,
                       public MagicInfoPort {
public:
    static constexpr int kMemberCount = 18;

    static MagicInfoPanel* create();
    ~MagicInfoPanel() override;

    // No dim layer of its own (the frame has one); info mode 0.
    bool init() override;
    using TipLayer::init;
    // Its own touch at p, the frame at p (its menu at p - 1).
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // The frame: 590 x 650, title "ft_053.png", the buttons' callbacks and captions.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // 0 close only, 1 change and level-up, 2 close and level-up; read by the next fill.
    void setInfoMode(int mode) { m_nInfoMode = mode; }
    int getInfoMode() const { return m_nInfoMode; }
    // The companion who wears the weapon and its slot (1-based), for the change button.
    void setChangeTarget(const std::string& npcId, int slot);
    // Lays the buttons out by the info mode and shows an owned weapon.
    void setMagicWeapon(MagicWeapon* weapon);
    // Shows a weapon made from a template: level 1, the template's base values, close only.
    void setMagicTemplate(MagicWeapon* weapon);
    // The pop-up host's port.
    void showTemplate(MagicWeapon* magic) override { setMagicTemplate(magic); }

    void callBackClose(engine::CCObject* sender);
    // Mode 1: switches the hub to the magic weapon choice screen and hands it the target.
    void callBackChange(engine::CCObject* sender);
    // Hands the weapon's id to the level-up screen and switches the hub to it.
    void callBackLevelUp(engine::CCObject* sender);

    MagicWeapon* getWeapon() const { return m_pWeapon; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getDescription() const { return des; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCSprite* getQuality() const { return m_sQuality; }
    engine::CCSprite* getIconBg() const { return m_sIconBg; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCSprite* getScope() const { return attType; }
    engine::CCNode* getRowNode(int row) const { return row >= 0 && row < 3 ? m_pNodes[row] : nullptr; }
    engine::CCSprite* getRowKind(int row) const { return row >= 0 && row < 3 ? m_pKinds[row] : nullptr; }
    engine::CCLabelTTF* getRowValue(int row) const { return row >= 0 && row < 3 ? m_pValues[row] : nullptr; }

private:
    MagicInfoPanel() = default;
    void keep(MagicWeapon* weapon);
    void fill(MagicWeapon* weapon, bool fromTemplate);
    void close();

    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* middleNode = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* des = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* m_sIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCSprite* attType = nullptr;
    engine::CCNode* m_pNodes[3] = {};
    engine::CCSprite* m_pKinds[3] = {};
    engine::CCLabelTTF* m_pValues[3] = {};

    int m_nInfoMode = 0;
    std::string m_npcId;
    int m_nSlot = 0;
    MagicWeapon* m_pWeapon = nullptr;  // retained
};

class MagicInfoPanelLoader : public engine::CCNodeLoaderFor<MagicInfoPanelLoader, MagicInfoPanel> {};
