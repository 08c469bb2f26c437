#pragma once
// The equipment screen (screen type 13), built in code by the hub's create(): every piece the
// player owns as rows of kind 1 (EquipCell) under four tabs (every piece; types 1, 2 and 3 —
// pieces of other types are listed under the first tab only), best first, reversible with the
// list head's sort button.  A row's icon opens the piece's details (the cell does that), its
// strengthen button posts "uiQiHuaEquip" and the screen opens the strengthening pop-up with
// itself as the source, and the dismantle button of an unworn piece asks first (by quality)
// and then sends "DessembleEquip <id>".  The return button leads to the trials screen (page 2)
// from level 20.
//
// The dismantle question keeps the piece's instance id, never the record: the answer resolves
// it in the player's list, so a piece a reply removed meanwhile sends nothing.  The list comes
// back where it was after a strengthen or dismantle reply (the offset is remembered at each
// row action).  Main thread only.
#include <array>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/equip/GearHosts.h"

namespace engine {
class CCArray;
class CCString;
}  // namespace engine
class CCTableViewLayer;
class Equipe;

class EquipPanels : public CCPanel, public EquipListHost {
public:
    static constexpr int kTabCount = 4;
    static constexpr int kCellKind = 1;
    static constexpr float kCellWidth = 618;
    static constexpr float kCellHeight = 180;
    static constexpr int kListPriority = -129;
    static constexpr int kReturnLevel = 20;
    static constexpr const char* kSheet = "image/ui/equip/equipUI.plist";
    static constexpr const char* kSheetTexture = "image/ui/equip/equipUI.png";

    EquipPanels();
    static EquipPanels* create();
    ~EquipPanels() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A row's button: kind 2 the dismantle button with its piece; every kind remembers the
    // list's offset first.
    void cellCallBack(int kind, void* piece) override;
    void msgBoxCallBackOK(engine::CCObject*) override;
    // The list head's sort button: "0" worst first, "1" best first; sorts the current tab.
    void sortCallBack(engine::CCObject* sender, engine::CCString* order) override;
    void callBackReturn(engine::CCObject* sender) override;
    // The list head's tab items (tag = tab).
    void onTabClick(engine::CCObject* item);

    CCTableViewLayer* getTableLayer() override { return m_pTableLayer; }
    int getCurrentTab() const { return m_nCurrentTab; }
    int getSortOrder() const { return m_nSortOrder; }
    engine::CCArray* getList(int tab) const;
    // The instance id the open dismantle question is about ("" none).
    const std::string& getDessembleId() const { return m_dessembleId; }

private:
    void onQiHuaEquip(engine::CCObject* piece);
    void onUpdateEquipPanelList(engine::CCObject*);
    void onUpdateEquip(engine::CCObject*);
    void showTab(int index);
    void buildLists(bool sorted);
    void releaseLists();
    void scrollStep();
    void askDessemble(Equipe* piece);

    std::array<engine::CCArray*, kTabCount> m_lists{};  // retained
    CCTableViewLayer* m_pTableLayer = nullptr;           // a child
    int m_nCurrentTab = -1;
    int m_nSortOrder = 1;
    std::string m_dessembleId;
    screenkit::ListOffsetKeeper m_keeper;
    bool m_bObserving = false;
};
