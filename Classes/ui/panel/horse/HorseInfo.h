#pragma once
// The mount detail pop-up, read from "ccb/HorseInfo" with the common frame bound as "m_pInfo":
// name, quality frame, level, magic bonus, description, portrait and the five talent slots of
// an owned mount (setHorseOne) or a template (setHorseData, the pop-up host's
// "UIShowTemplateHorseInfo").  Show type 1 (the start value) has one middle button that closes;
// show type 0 has a left and a right button that hand the mount back to the owner panel
// (TableCellInPanel::setPanel) with cellCallBack(0, mount) or, after
// GameInfo::setTalentHorseId, cellCallBack(1, mount), then close.  A template always closes only.
//
// The pop-up holds a reference to the record it shows and to its owner panel while it is open;
// it calls the owner only while the hub still shows that panel (otherwise the buttons close and
// one line is logged).  It sends no command.
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class CommonInfo;
class HorseData;
class HorseOne;

class HorseInfo : public TipLayer,
                  public TableCellInPanel,
                  public engine::CCBMemberVariableAssigner,
                  public engine::CCBSelectorResolver,
                  public engine::CCNodeLoaderListener,
                  public HorseInfoPort {
public:
    static constexpr int kMemberCount = 13;
    // The tag the mount list and the choice rows give it, replacing an open one.
    static constexpr int kTag = 10087;

    static HorseInfo* create();
    ~HorseInfo() override;

    bool init() override;
    using TipLayer::init;
    // The plain layer's enter: the pop-up itself takes no touch, its frame does.
    void onEnter() override;
    // Its own touch at p, the frame at p - 1 (its menu at p - 2).
    void setLayerPriority(int priority) override;

    virtual int getShowType() const { return m_showType; }
    // 1 close only, 0 the two action buttons; read by the next fill.
    void setShowType(int type) override { m_showType = type; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // The frame: 590 x 760, title "ft_051.png", the three captions.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The owner panel the action buttons call (retained while the pop-up lives).
    void setPanel(CCPanel* panel) override;

    void setHorseOne(HorseOne* horse);
    void setHorseData(HorseData* horse) override;

    void callBackCloseAllBtn(engine::CCObject* sender);
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);

    HorseOne* getHorse() const { return m_horse; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return m_pHorseName; }
    engine::CCLabelTTF* getMagicLabel() const { return m_pMPValueLabel; }
    engine::CCLabelTTF* getDescription() const { return des; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevelLabel; }
    engine::CCLabelTTF* getTalentLabel(int slot) const { return slot >= 0 && slot < 5 ? m_lTalentDes[slot] : nullptr; }
    engine::CCSprite* getQuality() const { return m_sQuality; }
    engine::CCSprite* getIconBg() const { return m_sIconBg; }
    engine::CCSprite* getIcon() const { return m_sIcon; }

private:
    HorseInfo() = default;
    void fill(HorseData* horse, const std::string& level, const std::string& magic);
    void setupButtons(int showType);
    void showTalentSlot(const std::string& talentId, int slot, int openSlots, engine::CCLabelTTF* label);
    void keep(HorseData* record);
    void close();

    engine::CCLabelTTF* m_pHorseName = nullptr;
    engine::CCLabelTTF* m_pMPValueLabel = nullptr;
    engine::CCLabelTTF* des = nullptr;
    engine::CCLabelTTF* m_pLevelLabel = nullptr;
    engine::CCLabelTTF* m_lTalentDes[5] = {};
    engine::CCSprite* m_sQuality = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCSprite* m_sIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;

    HorseOne* m_horse = nullptr;     // the owned mount shown, or null; held through m_pRecord
    HorseData* m_pRecord = nullptr;  // retained: the mount or template shown
    int m_showType = 1;
    gear::PanelLink m_owner{"HorseInfo"};
};

class HorseInfoLoader : public engine::CCNodeLoaderFor<HorseInfoLoader, HorseInfo> {};
