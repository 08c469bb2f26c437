#pragma once
// The sweep result pop-up the hub opens on "UISweepLevel": the common frame with its title
// and one button, and the list of the sweep's rounds (TaskAwardTable).  Closing it, by the
// middle button or the close button, tells the hub to run its after-battle checks
// ("UIUpdateFightResult") and the stage screen to refresh its rows ("UI_Task_RefreshLevel").
#include "Classes/HubPorts.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/base/CCArray.h"

class CommonInfo;
class TaskAwardTable;

class TaskAttackInfo : public TipLayer, public SweepResultPort {
public:
    static constexpr float kPopupWidth = 610;
    static constexpr float kPopupHeight = 820;

    // Null when the frame's scene file cannot be read (logged).
    static TaskAttackInfo* create();
    ~TaskAttackInfo() override;

    bool init() override;
    using TipLayer::init;
    // The frame one in front of `priority` (its menu two), the list two.
    void setLayerPriority(int priority) override;

    // The rounds: the array's sweep records (anything else in it is left out).
    void setAwardList(engine::CCArray* list) override;
    void closeInfo(engine::CCObject* sender);

    CommonInfo* getCommonInfo() const { return m_commonInfo; }
    TaskAwardTable* getAwardTable() const { return m_awardTable; }

private:
    TaskAttackInfo() = default;

    CommonInfo* m_commonInfo = nullptr;      // a child
    TaskAwardTable* m_awardTable = nullptr;  // a child, retained
};
