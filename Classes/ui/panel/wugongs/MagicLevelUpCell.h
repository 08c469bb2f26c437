#pragma once
// MagicLevelUpCell, a row of the level-up screen's materials (cell kind 37,
// "ccb/MagicLevelUpCell"): up to four magic weapons side by side, each slot ("m_pCell0" to
// "m_pCell3") with its icon background (child tag 1), icon (2), quality frame (5), selection mark
// (6), name (7), level "Lv.N" (8) and a button tagged 100 + slot.  A press toggles the weapon's
// selection flag (SelectObjectData, shared with the screen), shows or hides its mark and asks
// the screen to recount (MagicLevelUpHost::refreshSelection).  A press that was a drag of the
// list does nothing.
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
}  // namespace engine
class MagicWeapon;

class MagicLevelUpCell : public TableCell {
public:
    static constexpr int kMemberCount = 4;
    static constexpr int kSlots = 4;
    static constexpr int kFirstButtonTag = 100;

    static MagicLevelUpCell* create();
    ~MagicLevelUpCell() override;

    bool init() override { return true; }
    void onEnter() override { TableCell::onEnter(); }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // A row (an array of weapons): the first four show, the other slots hide; anything else
    // hides every slot.
    void updateCell(engine::CCObject* record) override;

    void callBackBtn(engine::CCObject* sender);

    engine::CCArray* getRow() const { return m_pRow; }
    engine::CCNode* getSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_pCells[slot] : nullptr; }

private:
    MagicLevelUpCell() = default;
    void fillSlot(int slot, MagicWeapon* weapon);

    engine::CCNode* m_pCells[kSlots] = {};
    engine::CCArray* m_pRow = nullptr;  // the screen's row list holds it while the row shows it
};

class MagicLevelUpCellLoader : public engine::CCNodeLoaderFor<MagicLevelUpCellLoader, MagicLevelUpCell> {};
