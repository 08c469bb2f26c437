#pragma once
// The mount list (screen type 15), built in code by the hub's create(): the player's mounts,
// best first, as rows of kind 17 (HorseCell), reversible with the list head's sort button.  A
// row opens the mount's details (HorseInfo, tag 10087, replacing one open already), the talent
// pop-up (HorseTalentInfo, stacked) or, for a mount nobody rides, the release question; OK
// sends "SellHorse <id>" after remembering the list's offset.  "UIUpdateHorseList" (the
// release reply's controller, with the mount's id, or an activation's, without) drops that
// mount from the panel's own list and reloads it in its current order.  The return button sends
// "GetCurrentTempleTask" (the hub opens the temple on the reply).
//
// The question keeps the mount's id as text.  The question code starts at 0, where OK means
// the top-up screen ("UIChangeToRecharge"); the first release question sets it to 1 for good.
// The "UIUpdateHorseList" observer is registered in init and removed when the panel leaves the
// scene, so a panel that enters again hears nothing (the hub builds a new one each time).
// Main thread only.
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/ListOffsetKeeper.h"
#include "Classes/ui/panel/equip/GearHosts.h"
#include "engine/math/CCGeometry.h"

namespace engine {
class CCArray;
class CCString;
}  // namespace engine
class CCTableViewLayer;
class HorseOne;

class HorsePanel : public CCPanel, public HorseListHost {
public:
    static constexpr int kCellKind = 17;
    static constexpr float kCellWidth = 618;
    static constexpr float kCellHeight = 180;
    static constexpr int kSellQuestion = 1;
    // The release question's buffer as the screen has always sized it (cut on a character).
    static constexpr size_t kQuestionBytes = 100;

    HorsePanel();
    static HorsePanel* create();
    ~HorsePanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The row's talent button (kind 3) and the details' buttons (kinds 0 and 1): the talent
    // pop-up for the mount handed over with GameInfo::setTalentHorseId.
    void cellCallBack(int kind, void* record) override;
    void msgBoxCallBackOK(engine::CCObject*) override;
    void sortCallBack(engine::CCObject* sender, engine::CCString* order) override;
    void callBackReturn(engine::CCObject* sender) override;

    void askSellHorse(HorseOne* horse) override;
    void showHorseInfo(HorseOne* horse) override;
    void saveListOffset() override;
    // A CCString mount id drops that mount (the first with that id read as a number); any
    // object reloads.
    void refreshList(engine::CCObject* object);

    CCTableViewLayer* getTableLayer() const { return m_tableLayer; }
    engine::CCArray* getHorseArray() const { return m_horseArray; }
    const std::string& getSellHorseId() const { return m_sellHorseId; }
    bool isObserving() const { return m_bObserving; }

private:
    engine::CCArray* m_horseArray = nullptr;  // retained
    CCTableViewLayer* m_tableLayer = nullptr;  // a child
    engine::CCSize m_cellSize;
    std::string m_sellHorseId;
    screenkit::ListOffsetKeeper m_keeper;
    bool m_bObserving = false;
};
