#pragma once
// What the cells and pop-ups of the gear screens ask of the list panels that host them, beyond
// CCPanel::cellCallBack.  The list panels (the mount list, the magic weapon level-up screen,
// the equipment list) implement these beside CCPanel; a cell or pop-up reaches them with
// dynamic_cast on the panel it was given, so a panel of another kind is simply not asked.
// Main thread only.
class CCTableViewLayer;
class HorseOne;

// The mount list panel (screen type 15), as its cells (HorseCell) and the talent pop-up
// (HorseTalentInfo) use it.  The cell also calls the panel's cellCallBack(3, mount) for the
// talent button, after GameInfo::setTalentHorseId with the mount's id.
class HorseListHost {
public:
    // The release button of a free mount: the panel asks whether to sell it ("SellHorse").
    virtual void askSellHorse(HorseOne* horse) = 0;
    // The mount's icon: the panel opens the mount detail pop-up (tag 10087, replacing one).
    virtual void showHorseInfo(HorseOne* horse) = 0;
    // Before a talent command whose answer rebuilds the list: the panel remembers its list's
    // offset so the rebuild scrolls back to it.
    virtual void saveListOffset() = 0;

protected:
    ~HorseListHost() = default;
};

// The magic weapon level-up screen (screen type 19), as its material rows (MagicLevelUpCell)
// use it: a row toggled a weapon's selection flag (SelectObjectData) and the screen recounts
// what the selected materials give.
class MagicLevelUpHost {
public:
    virtual void refreshSelection() = 0;

protected:
    ~MagicLevelUpHost() = default;
};

// The equipment list panel (screen type 13), as the strengthening pop-up uses it: the list
// whose offset is remembered before a strengthen command, so its rebuild after the answer
// scrolls back.  The pop-up stores the offset under the panel's own type.
class EquipListHost {
public:
    virtual CCTableViewLayer* getTableLayer() = 0;

protected:
    ~EquipListHost() = default;
};
