#pragma once
// What an arena row asks of the panel that lists it, beside CCPanel::cellCallBack: the arena
// screen implements it.  A row finds it on its panel; a panel without it gets neither call.
class ArenaListOwner {
public:
    // The next arena list keeps the shown tab (the own row's reload asks for it).
    virtual void setRefreshOnArenaData(bool on) = 0;
    // Remembers the list's offset, put back once by the reload the row's command brings.
    virtual void saveTableOffset() = 0;

protected:
    ~ArenaListOwner() = default;
};
