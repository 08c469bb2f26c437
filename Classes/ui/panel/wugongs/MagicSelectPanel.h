#pragma once
// The magic weapon choice screen (screen type 27): the weapons the player may put in one slot
// of a companion (every owned weapon but the one in that slot, those of equip part 1 and the
// default templates "20001" and "20002"; best first) as rows of kind 28 (MagicTeamCell).
// Confirm refuses a weapon whose template the companion already wears in another slot (toast
// "身上已经有同类法宝") and otherwise sends "EquipMagic <companion id> <weapon id> <slot>".  The
// list head's sort reverses the player's shared candidate list.  See ChoicePanel.h.
#include "Classes/PanelType.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/panel/equip/ChoicePanel.h"

struct MagicChoicePolicy {
    using Record = MagicWeapon;
    static constexpr int kPanelType = PanelType_MagicChoice;
    static constexpr int kCellKind = 28;
    static constexpr const char* kTitle = "ft_zhenrong_006.png";
    static constexpr int kMenuPriority = -329;
    static constexpr bool kClaimsTouches = false;
    static constexpr const char* kGuideNotification = "UINewPlayerMagic";
    static constexpr bool kReversible = true;
    static constexpr const char* kName = "MagicSelectPanel";
};

class MagicSelectPanel : public gear::ChoicePanel<MagicChoicePolicy> {
public:
    static MagicSelectPanel* create();
    ~MagicSelectPanel() override = default;

    // The companion (instance id) and the weapon slot (1-based) chosen for: builds the list.
    void setTarget(const std::string& npcId, int slot);
    int getSlot() const { return m_slot; }

protected:
    void confirm(const std::string& selectId) override;

private:
    int m_slot = 0;
};
