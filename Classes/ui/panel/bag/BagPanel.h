#pragma once
// The bag, screen type 7: the items the player holds under five tabs (0 everything, 1 pills,
// 2 materials and gems, 3 packs, 4 fragments and scrolls, told apart by the item's subType
// being exactly the language text of the tab), one BagCell per item.  Its rows open the
// details or award lists, jump to an item's screen, and open, use or rename through it; it
// answers the money shortage of the purchases it opens (the gold prompt leads to the top-up
// screens).  It redraws on "uiUpdataBag" at the place the list had, moved by the rows the last
// award list added.
//
// Made by the hub for type 7 (HubRegistry).  It holds the shop sheet while it exists.
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"

namespace engine {
class CCArray;
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient
class CCTableViewLayer;

class BagPanel : public CCPanel, public shopui::ShortagePrompt {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kCellKind = 3;
    static constexpr int kListPriority = -129;
    // The offset moves this far per bag entry the last award list added.
    static constexpr float kEntryShift = 206;

    BagPanel() = default;
    ~BagPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 0 the purchase pop-up, 1 the jump to the item's screen, 2 its details or award list.
    void cellCallBack(int mode, void* object) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;
    virtual void refreshBag();

    void onTabClick(engine::CCObject* node);
    void selectTab(int tab);
    void onBagUpdate(engine::CCObject* object);
    void showLackOfMoney(int currency) override;
    void showAwardList(sClient::Item* item);

    // The tab an item of `subType` goes to besides tab 0 (1 to 4), or 0 for none.
    static int tabOf(const std::string& subType);

    int getCurrentTab() const { return m_nCurrentTab; }
    CCTableViewLayer* getHost() const { return m_pHost; }
    engine::CCArray* tabItems(int tab) const;

private:
    void fillTabLists();

    CCTableViewLayer* m_pHost = nullptr;  // a child
    engine::CCArray* m_pTabs[kTabCount] = {};  // retained
    int m_nCurrentTab = -1;
    bool m_bSheetHeld = false;
    screenkit::QuestionMap m_questions{this};
    screenkit::ListOffsetKeeper m_offsets{PanelType_Package};
};
