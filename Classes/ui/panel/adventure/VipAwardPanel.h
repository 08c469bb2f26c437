#pragma once
// The level award page of the adventure holder (page kind 20): one row (VipLingCell, cell kind
// 45) per award of "XRewardLevel.csv" not taken yet, each a VIP experience award or a
// companion, with the level it needs and a take button.  Read from "ccb/VipLingPanel.ccbi";
// the rows from "ccb/VipLingCell.ccbi".
//
// From its creation to its destruction the page answers "VIPLING_DATA_REQUEST" (the level-up
// award panel posts it when it closes) by asking for the award status, whichever page of the
// holder is shown.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/adventure/AdventurePage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class CCTableViewLayer;
class VipAwardV;

class VipLingPanel : public AdventurePage {
public:
    static constexpr int kPageKind = 20;
    static constexpr int kCellKind = 45;
    static constexpr const char* kStatusRequest = "VIPLING_DATA_REQUEST";

    static VipLingPanel* create();
    VipLingPanel();
    ~VipLingPanel() override;

    bool init() override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The shown awards again from the model: every award not taken, in table order; the list
    // reloads keeping its place when there is one, and stays as it was when there is none.
    void refreshList();

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }
    engine::CCArray* shownAwards() const { return m_awards; }

private:
    class StatusRequest;

    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    engine::CCArray* m_awards = nullptr;        // retained
    StatusRequest* m_request = nullptr;         // owned
};

class VipLingCell : public TableCell {
public:
    // The level awards after whose take the rating prompt shows.
    static bool asksForRating(int level);

    static VipLingCell* create();
    ~VipLingCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows a VipAwardV; another object leaves the row as it was.
    void updateCell(engine::CCObject* record) override;

    void onLingqu(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);

    VipAwardV* award() const { return m_award; }
    engine::CCNode* vipNode() const { return m_vipNode; }
    engine::CCNode* npcNode() const { return m_npcNode; }
    engine::CCNode* levelNode() const { return m_levelNode; }
    engine::CCNode* btnNode() const { return m_btnNode; }
    engine::CCMenuItemImage* takeButton() const;

private:
    bool isTapRejected();
    void showVipExp();
    void showCompanion();

    engine::CCNode* m_vipNode = nullptr;
    engine::CCNode* m_npcNode = nullptr;
    engine::CCNode* m_levelNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    VipAwardV* m_award = nullptr;  // retained
};

class VipLingPanelLoader : public PanelLoader<VipLingPanelLoader, VipLingPanel> {};
class VipLingCellLoader : public PanelLoader<VipLingCellLoader, VipLingCell> {};
