#pragma once
// A list screen keeps its place across an action: before the action (a command whose reply
// rebuilds the list, or a sub-screen it leaves for) it remembers the list's offset under its
// panel type; the next rebuild of that list restores it once, clamped to the new list, and any
// other rebuild starts at the first row.  One keeper per panel; no other screen code touches the
// state record's remembered offset.  The host's own "keep offset" flag stays for reloads of the
// same host.  Main thread only.
namespace engine {
class CCArray;
}  // namespace engine
class CCTableViewLayer;

namespace screenkit {

class ListOffsetKeeper {
public:
    explicit ListOffsetKeeper(int panelType) : m_nPanelType(panelType) {}

    // Stores the host's content offset under the panel type and marks it remembered.  Nothing
    // for a null host.
    void remember(CCTableViewLayer* host) const;
    // Reloads the host over `data` (borrowed, as the host takes it) as cells of `kind`; when an
    // offset is remembered it is read (which clears the mark, also for another panel type's
    // offset, which reads as (0, 0)) and scrolled to, clamped into the new list.  Nothing for a
    // null host.
    void reload(CCTableViewLayer* host, engine::CCArray* data, int kind) const;
    // Scrolls the host (already filled) to the remembered offset moved by `shiftY`, clamped
    // into its list, and clears the mark; answers false, changing nothing, when no offset is
    // remembered (or for a null host).  Another panel type's offset reads as (0, 0).
    bool restore(CCTableViewLayer* host, float shiftY = 0) const;
    // Whether an offset is remembered now (for any panel).
    static bool isRemembered();
    // Forgets the remembered offset: the next list any screen rebuilds starts at its first row.
    static void forget();

    int panelType() const { return m_nPanelType; }

private:
    int m_nPanelType;
};

}  // namespace screenkit
