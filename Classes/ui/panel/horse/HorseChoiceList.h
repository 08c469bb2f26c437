#pragma once
// The mount choice screen (screen type 28): every owned mount but the one the companion rides
// now (mounts other companions ride included; best first) as rows of kind 29
// (HorseChoiceCell); confirm sends "EquipHorse <companion id> <mount id>".  The panel takes
// every touch that reaches it and its buttons are served at -712; the list head's sort
// reverses the player's shared candidate list.  See ChoicePanel.h.
#include "Classes/PanelType.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/panel/equip/ChoicePanel.h"

struct HorseChoicePolicy {
    using Record = HorseOne;
    static constexpr int kPanelType = PanelType_HorseChoice;
    static constexpr int kCellKind = 29;
    static constexpr const char* kTitle = "ft_zhenrong_003.png";
    static constexpr int kMenuPriority = -712;
    static constexpr bool kClaimsTouches = true;
    static constexpr const char* kGuideNotification = nullptr;
    static constexpr bool kReversible = true;
    static constexpr const char* kName = "HorseChoiceList";
};

class HorseChoiceList : public gear::ChoicePanel<HorseChoicePolicy> {
public:
    static HorseChoiceList* create();
    ~HorseChoiceList() override = default;

    // The companion (instance id) and the mount it rides now ("" for none): rebuilds the list.
    void setTarget(const std::string& npcId, const std::string& currentHorseId);
    void refreshList();
    const std::string& getCurrentHorseId() const { return m_curHorseId; }

protected:
    void confirm(const std::string& selectId) override;

private:
    std::string m_curHorseId;
};
