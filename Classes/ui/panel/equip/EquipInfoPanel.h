#pragma once
// The equipment detail pop-up, read from "ccb/EquipInfoPanel" with the common frame bound as
// "m_pInfo": a piece's name, quality frame, icon, level, main attribute, type label,
// description and talent.  Show type 1 has one middle button that closes; any other show type
// (0 after init) has a change button (to the equipment choice screen, for the slot type and
// companion of setEquip) and a strengthen button (the strengthening pop-up), which looks
// disabled and explains itself (text 408) while the piece is not below the player's level.  A
// template view (the pop-up host's "UIShowTemplateEquipeInfo") shows level 1 and the first
// positive base value, and closes only.
//
// The pop-up holds a reference to the piece it shows until it is refilled or destroyed.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class CommonInfo;
class Equipe;

class EquipInfoPanel : public TipLayer,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver,
                       public engine::CCNodeLoaderListener,
                       public EquipInfoPort {
public:
    static constexpr int kMemberCount = 13;

    static EquipInfoPanel* create();
    ~EquipInfoPanel() override;

    // No dim layer of its own; show type 0.
    bool init() override;
    using TipLayer::init;
    // Its own touch at p, the frame at p (its menu at p - 1).
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // The frame: 590 x 650, title "ft_052.png", the buttons' callbacks and captions.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // 1: close only; read by the next showEquipe.
    void setShowType(int type) { m_nShowType = type; }
    int getShowType() const { return m_nShowType; }
    // The slot type (1-based) and the companion (instance id) the change button hands over.
    void setEquip(int slotType, const std::string& npcId);
    void showEquipe(Equipe* piece);
    void showEquipTemplate(Equipe* piece);
    // The pop-up host's port.
    void showTemplate(Equipe* equipe) override { showEquipTemplate(equipe); }

    void closePanel(engine::CCObject* sender = nullptr);
    // Opens the strengthening pop-up on the piece and closes, or explains the refusal (408).
    void callBackStrengthen(engine::CCObject* sender);
    // Switches the hub to the equipment choice screen for the slot type and companion.
    void callBackChange(engine::CCObject* sender);

    Equipe* getPiece() const { return m_pPiece; }
    bool isStrengthenAllowed() const { return m_bStrengthenAllowed; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCLabelTTF* getValueLabel() const { return value; }
    engine::CCLabelTTF* getDescription() const { return des; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCSprite* getTypeImage() const { return aType; }

private:
    EquipInfoPanel() = default;
    void keep(Equipe* piece);
    void fillCommon(Equipe* piece);

    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* middleNode = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* aType = nullptr;
    engine::CCLabelTTF* value = nullptr;
    engine::CCLabelTTF* des = nullptr;
    engine::extension::CCScale9Sprite* m_sTalentBg = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_sTalentSprite = nullptr;
    engine::CCSprite* m_sIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;

    Equipe* m_pPiece = nullptr;  // retained
    int m_nShowType = 0;
    int m_nSlotType = 0;
    std::string m_npcId;
    bool m_bStrengthenAllowed = false;
};

class EquipInfoPanelLoader : public engine::CCNodeLoaderFor<EquipInfoPanelLoader, EquipInfoPanel> {};
