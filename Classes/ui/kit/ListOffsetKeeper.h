#pragma once
// A list screen keeps its place across an action: before the action (a command whose reply
// rebuilds the list, or a sub-screen it leaves for) it remembers the list's offset under its
// panel type; the next rebuild of that list restores it once, clamped to the new list, and any
// other rebuild starts at the first row.  A place remembered by another panel type (a pop-up
// that kept its list's place and was closed without a rebuild) is forgotten by the first
// rebuild that reads it, which starts at its first row: an offset means nothing on another
// panel's list.  One keeper per panel; no other screen code touches the state record's
// remembered offset.  The host's own "keep offset" flag stays for reloads of the same host.
// Main thread only.
#include "engine/math/CCGeometry.h"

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
    // Reloads the host over `data` (borrowed, as the host takes it) as cells of `kind`; an
    // offset this panel type remembered is read (which clears the mark) and scrolled to,
    // clamped into the new list, and the answer is true.  Another panel type's offset is
    // forgotten and the list shows its first rows, as without one (false).  Nothing for a null
    // host (false).
    bool reload(CCTableViewLayer* host, engine::CCArray* data, int kind) const;
    // Scrolls the host (already filled) to the offset this panel type remembered, moved by
    // `shiftY` and clamped into its list, and clears the mark.  Answers false, moving nothing,
    // when no offset is remembered (or for a null host); another panel type's offset is then
    // forgotten.
    bool restore(CCTableViewLayer* host, float shiftY = 0) const;
    // Whether an offset is remembered now (for any panel).
    static bool isRemembered();
    // Forgets the remembered offset: the next list any screen rebuilds starts at its first row.
    static void forget();

    int panelType() const { return m_nPanelType; }

private:
    // The offset this panel type remembered, taken once (the mark cleared); false when none is
    // remembered, and when another panel type's is, which is forgotten (logged).
    bool take(engine::CCPoint& offset) const;

    int m_nPanelType;
};

}  // namespace screenkit
