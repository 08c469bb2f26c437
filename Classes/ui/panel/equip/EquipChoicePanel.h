#pragma once
// The equipment choice screen (screen type 26): the pieces of one equipment type the player
// may put on a companion (free pieces and those other companions wear, best first) as rows of
// kind 30 (EquipTeamCell); confirm sends "Equip <companion id> <piece id>".  See ChoicePanel.h.
#include "Classes/PanelType.h"
#include "Classes/main/model/Item.h"
#include "Classes/ui/panel/equip/ChoicePanel.h"

struct EquipChoicePolicy {
    using Record = Equipe;
    static constexpr int kPanelType = PanelType_EquipChoice;
    static constexpr int kCellKind = 30;
    static constexpr const char* kTitle = "ft_zhenrong_005.png";
    static constexpr int kMenuPriority = -329;
    static constexpr bool kClaimsTouches = false;
    static constexpr const char* kGuideNotification = "UINewPlayerEquip";
    static constexpr bool kReversible = false;
    static constexpr const char* kName = "EquipChoicePanel";
};

class EquipChoicePanel : public gear::ChoicePanel<EquipChoicePolicy> {
public:
    static EquipChoicePanel* create();
    ~EquipChoicePanel() override = default;

    // The companion (instance id) and the equipment type (its position, 1-based) chosen for:
    // builds the list.
    void setEquipType(int type, const std::string& npcId);

protected:
    void confirm(const std::string& selectId) override;
};
