#pragma once
// The line-up arrangement screen (screen type 24), built in code by the hub's create():
// - mode 0, replace: the reserve companions (best battle power first) as rows of kind 11
//   (TeamCell); confirm sends "ChangeNpcPosition <id> <index + 1>" for the line-up index handed
//   by setChangeIndex;
// - mode 1, add: the same list; confirm sends the position after the last line-up member;
// - mode 2, rearrange: one TeamChangeCell per line-up member (tag 100 + position) over a touch
//   sprite (tag = position); tapping a position frames it, a swap button of another position
//   swaps the two on screen, and confirm sends "RearrangeNpc" with eight entries, the instance
//   ids in the order shown and "0" for empty positions.
// An empty reserve list shows a notice (text 185 in mode 0, 423 in mode 1) and confirm then
// opens the market (screen type 6).  The panel changes nothing in the model and stays until
// the reply's "uiBackPanel"; cancel goes back at once.
//
// The opener posts the switch (screenkit::changePanel) and then calls setChangeIndex (mode 0)
// and setMode on the panel it answers.  setMode builds once; a second call is logged and
// ignored.  A row's select button names its index in the list the panel shows (the copy taken
// when it was built): that row's companion is marked and its instance id kept.  Confirm looks
// the kept id up in the player's reserve list at that moment, so a reply that reorders or
// changes the reserve while the panel is open never moves the choice to another companion; a
// companion the reply took off the bench is not found, and confirm then sends nothing and
// stays; so does confirm when the target index is outside the eight positions (a full line-up
// in mode 1).  Main thread only.
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "engine/math/CCGeometry.h"

namespace engine {
class CCArray;
class CCMenu;
class CCMenuItemSprite;
class CCLabelTTF;
}  // namespace engine
class CCTableViewLayer;
class NPC;

class TeamPanel : public CCPanel {
public:
    static constexpr int kPanelPriority = -512;
    static constexpr int kButtonPriority = -712;
    static constexpr int kListPriority = -563;
    static constexpr int kSlotPriority = -2098;
    static constexpr int kCellKind = 11;
    static constexpr int kCellTagBase = 100;
    static constexpr int kMaxPositions = 8;
    static constexpr float kListWidth = 650;
    static constexpr float kCellHeight = 183;
    static constexpr float kButtonY = -435;
    // The notice's z-orders (plate, text).
    static constexpr int kNoticeZ = 100;

    TeamPanel() = default;
    static TeamPanel* create();
    ~TeamPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Mode 0: the 0-based line-up index the chosen companion goes to (-1: after the last).
    void setChangeIndex(int index) { m_nChangeIndex = index; }
    void setMode(int mode);

    // Mode 2: a position cell's swap button with the cell's tag as decimal text (a CCString*).
    void cellCallBack(int code, void* data) override;
    // Modes 0 and 1: the row at `index` of the list shown becomes the only chosen one; the list
    // reloads where it was.  An index outside the list shown chooses nothing.
    void selectCandidate(int index);
    // Mode 2: the touch sprite of a position.
    void callBackSlot(engine::CCObject* sprite);
    void callBackOK(engine::CCObject* sender);
    void callBackCancel(engine::CCObject* sender);

    // The companion of row `index` of the list shown, or null.
    NPC* shownAt(int index) const;
    // The reserve companion of that instance id in the player's current reserve list, or null.
    static NPC* reserveById(const std::string& id);

    int getMode() const { return m_nMode; }
    bool isModeSet() const { return m_bModeSet; }
    int getChangeIndex() const { return m_nChangeIndex; }
    int getSelectSlot() const { return m_nSelectSlot; }
    int getSelectedIndex() const { return getTouchIndex(); }
    // The instance id of the chosen companion ("" for none).
    const std::string& getChosenId() const { return m_strChosenId; }
    bool hasNoCandidate() const { return m_bNoCandidate; }
    int getPositionCount() const { return m_nPositionCount; }
    CCTableViewLayer* getTableLayer() const { return m_pTableLayer; }
    engine::CCMenuItemSprite* getOkButton() const { return m_pOkButton; }
    engine::CCMenuItemSprite* getCancelButton() const { return m_pCancelButton; }
    engine::CCMenu* getButtonMenu() const { return m_pButtonMenu; }
    // The empty notice's text, null unless shown.
    engine::CCLabelTTF* getNoticeLabel() const { return m_pNoticeLabel; }

private:
    void buildPositions();
    void buildReserveList(float listHeight);
    void buildButtons();
    void showEmptyNotice(bool replacing);
    void reloadInPlace();
    void sendRearrange();
    void leave();
    static void setBarVisible(bool top, bool visible);

    int m_nMode = 0;
    bool m_bModeSet = false;
    int m_nChangeIndex = -1;
    int m_nSelectSlot = 0;
    int m_nPositionCount = 0;
    bool m_bNoCandidate = false;
    std::string m_strChosenId;
    engine::CCSize m_cellSize;
    // What the list shows: a copy of the reserve list made at setMode, retained, so the rows'
    // records outlive a reply that rebuilds the player's lists.
    engine::CCArray* m_pShown = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    engine::CCMenu* m_pButtonMenu = nullptr;    // a child
    engine::CCMenuItemSprite* m_pOkButton = nullptr;
    engine::CCMenuItemSprite* m_pCancelButton = nullptr;
    engine::CCLabelTTF* m_pNoticeLabel = nullptr;  // a child
};
