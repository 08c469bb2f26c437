#pragma once
// The newcomer welfare page of the adventure holder (page kind 21): one row
// (NoviceWelfareCell, cell kind 44) per login day whose award is not taken yet, with the day,
// up to three awards and a take button.  Read from "ccb/NoviceWelfarePanel.ccbi"; the rows
// from "ccb/NoviceWelfareCell.ccbi".
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/adventure/AdventurePage.h"

class CCTableViewLayer;
class NoviceWelfareData;
namespace engine {
class CCMenuItemImage;
}  // namespace engine

class NoviceWelfarePanel : public AdventurePage {
public:
    static constexpr int kPageKind = 21;
    static constexpr int kCellKind = 44;

    static NoviceWelfarePanel* create();
    NoviceWelfarePanel();
    ~NoviceWelfarePanel() override = default;

    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The list again from the model's newcomer days, keeping its place; a missing or empty
    // list leaves it as it was.
    void refreshList();

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }

private:
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
};

class NoviceWelfareCell : public TableCell {
public:
    static constexpr int kSlots = 3;

    static NoviceWelfareCell* create();
    ~NoviceWelfareCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows a NoviceWelfareData; another object leaves the row as it was.
    void updateCell(engine::CCObject* record) override;

    void onLingqu(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);

    NoviceWelfareData* day() const { return m_day; }
    engine::CCNode* desNode() const { return m_desNode; }
    engine::CCNode* awardNode() const { return m_awardNode; }
    engine::CCNode* btnNode() const { return m_btnNode; }
    engine::CCMenuItemImage* takeButton() const;

private:
    bool isTapRejected();

    engine::CCNode* m_desNode = nullptr;
    engine::CCNode* m_awardNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    NoviceWelfareData* m_day = nullptr;  // retained
};

class NoviceWelfarePanelLoader : public PanelLoader<NoviceWelfarePanelLoader, NoviceWelfarePanel> {};
class NoviceWelfareCellLoader : public PanelLoader<NoviceWelfareCellLoader, NoviceWelfareCell> {};
