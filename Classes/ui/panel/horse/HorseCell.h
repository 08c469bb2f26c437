#pragma once
// HorseCell, a row of the mount list (cell kind 17, "ccb/HorseCell"): a mount's icon on its
// quality background, name, level, magic bonus and talents (filled / open slots), and either
// the companion who rides it (with the talent button) or, for a free mount, the release button
// (16 points lower).  Its buttons ask the hosting panel, which must be a HorseListHost (the mount
// list): release (askSellHorse), talents (GameInfo::setTalentHorseId, then cellCallBack(3,
// mount)) and details (showHorseInfo).  A row without a mount, a press that was a drag of the
// list, or a host of another kind (logged once) does nothing.
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class HorseListHost;
class HorseOne;

class HorseCell : public TableCell {
public:
    static constexpr int kMemberCount = 15;
    static constexpr float kFreeDrop = -16;

    static HorseCell* create();
    ~HorseCell() override;

    // No scroll view yet.
    bool init() override;
    void onEnter() override { TableCell::onEnter(); }
    void onExit() override { TableCell::onExit(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows a HorseOne; anything else keeps the row and forgets the mount.
    void updateCell(engine::CCObject* record) override;

    void onAbandon(engine::CCObject* sender);
    void onTalent(engine::CCObject* sender);
    void callBackHorseInfoBtn(engine::CCObject* sender);

    HorseOne* getHorse() const { return m_pHorse; }
    engine::CCLabelTTF* getNameLabel() const { return m_pHorseName; }
    engine::CCLabelTTF* getRiderLabel() const { return m_pEquipTo; }
    engine::CCLabelTTF* getRiderCaption() const { return equipToExplain; }
    engine::CCLabelTTF* getTalentLabel() const { return m_lTalentLabel; }
    engine::CCLabelTTF* getMagicLabel() const { return m_magicAdd; }
    engine::CCLabelTTF* getLevelLabel() const { return m_lv; }
    engine::CCLayer* getSubLayer() const { return m_pSubLayer; }
    engine::CCLayer* getAbandonNode() const { return m_abandonNode; }
    engine::CCLayer* getTalentNode() const { return m_talentNode; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenuItemImage* getIconButton() const { return m_pIconBtn; }
    engine::CCMenuItemImage* getReleaseButton() const { return m_pReleaseBtn; }

private:
    HorseCell() = default;
    void setEquipTo(const std::string& riderId);
    // The mount and its host for a press; null (the host's absence logged once) otherwise.
    HorseListHost* hostForPress();

    engine::CCSprite* m_pIcon = nullptr;
    engine::CCLabelTTF* m_pHorseName = nullptr;
    engine::CCSprite* m_pHorseClass = nullptr;
    engine::CCLabelTTF* m_lv = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCLayer* m_pSubLayer = nullptr;
    engine::CCLayer* m_abandonNode = nullptr;
    engine::CCLayer* m_talentNode = nullptr;
    engine::CCLabelTTF* m_pEquipTo = nullptr;
    engine::CCLabelTTF* m_magicAdd = nullptr;
    engine::CCLabelTTF* equipToExplain = nullptr;
    engine::CCLabelTTF* abandonFont = nullptr;
    engine::CCLabelTTF* talentFont = nullptr;
    engine::CCMenuItemImage* m_pReleaseBtn = nullptr;

    HorseOne* m_pHorse = nullptr;  // the host's array holds it while the row shows it
    bool m_bHostLogged = false;
};

class HorseCellLoader : public engine::CCNodeLoaderFor<HorseCellLoader, HorseCell> {};
