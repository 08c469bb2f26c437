#pragma once
// The magic weapon list (screen type 14), built in code by the hub's create(): the player's
// weapons (but those worn in slot 1 and the two default weapons "20001" and "20002") as rows of
// kind 2 (MagicCell) under four tabs (every weapon; affect scope 0, 1 and 2 — other scopes
// only under the first), best first, reversible with the list head's sort button.  A row's
// level button hands the weapon to the level-up screen (type 19), its icon opens the weapon's
// details, and the dismantle button of an unworn weapon asks (by quality) and then sends
// "DessembleMagic <id>".  The return button leads to the trials screen (page 3) from level 20.
//
// The dismantle question keeps the weapon's instance id, never the record: the answer resolves
// it in the player's list, so a weapon a reply removed meanwhile sends nothing.  Every row
// action remembers the list's offset; the rebuild after "UIUpdateMagic" and the next tab
// choice restore it once.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"

namespace engine {
class CCArray;
class CCString;
}  // namespace engine
class CCTableViewLayer;
class MagicWeapon;

class MagicPanel : public CCPanel {
public:
    static constexpr int kTabCount = 4;
    static constexpr int kCellKind = 2;
    static constexpr float kCellWidth = 624;
    static constexpr float kCellHeight = 178;
    static constexpr int kListPriority = -129;
    static constexpr int kReturnLevel = 20;
    static constexpr const char* kSheet = "image/ui/magic/magicRes.plist";
    static constexpr const char* kSheetTexture = "image/ui/magic/magicRes.png";

    MagicPanel();
    static MagicPanel* create();
    ~MagicPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A row: 0 the level button (the weapon handed over already), 2 the icon, 3 the dismantle
    // button, each with its weapon; every code remembers the list's offset first.
    void cellCallBack(int code, void* weapon) override;
    void msgBoxCallBackOK(engine::CCObject*) override;
    void sortCallBack(engine::CCObject* sender, engine::CCString* order) override;
    void callBackReturn(engine::CCObject* sender) override;
    void tabCallBack(engine::CCObject* item);
    // Refills the four lists from the player's weapons, in place.
    void refreshMagicList();

    CCTableViewLayer* getTableLayer() const { return m_pTableLayer; }
    engine::CCArray* getMagicList() const { return m_pMagicList; }
    engine::CCArray* getScopeList(int scope) const;
    engine::CCArray* getShowList() const { return m_pShowList; }
    int getSortOrder() const { return m_nSortOrder; }
    const std::string& getDessembleId() const { return m_dessembleId; }

private:
    void updateMagic(engine::CCObject*);
    void scrollStep();
    void askDessemble(MagicWeapon* weapon);

    engine::CCArray* m_pMagicList = nullptr;    // retained
    engine::CCArray* m_pScopeList[3] = {};      // retained
    engine::CCArray* m_pShowList = nullptr;     // one of the four
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    int m_nSortOrder = 1;
    std::string m_dessembleId;
    screenkit::ListOffsetKeeper m_keeper;
    bool m_bObserving = false;
};
