#pragma once
// Reading what the hub shows and touching it, for the screen tests of both fixtures.
//
//   auto* panel = screenstest::switchTo<EquipPanel>(PanelType_Equip);
//   auto* cell = screenstest::cellAt<EquipCell>(panel->host(), 2);
//   EXPECT_TRUE(screenstest::press(cell->button()));
//
// The hub is the one that holds the pop-up host (TipManager::getTipLayerParent), as the
// screens themselves find it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "engine/layers/CCMenu.h"

class HelpPage;

namespace screenstest {

// The hub holding the pop-up host, or null.
HelpPage* shownHub();
// The panel the hub shows, or null.
CCPanel* shownPanel();
// The hub's top pop-up: the host's child drawn last (highest z-order, then the one added
// last), or null when the host is empty or absent.
engine::CCNode* shownTopPopup();
// The host's child of that tag, or null.
engine::CCNode* shownPopupByTag(int tag);
// The list cell the host shows for row `index` (its TableCell child), or null when the row is
// not among the visible cells.
engine::CCNode* shownCell(CCTableViewLayer* host, unsigned int index);

// Posts "uiChangePanel" with `type` as a screen does; answers the panel the hub shows after
// the post (the old one when the hub refused) as a T, or null.
CCPanel* switchTo(int type);
template <class T = CCPanel>
T* switchTo(int type) {
    return dynamic_cast<T*>(switchTo(type));
}

template <class T = CCPanel>
T* currentPanel() {
    return dynamic_cast<T*>(shownPanel());
}
// The top pop-up when it is a T; null when it is of another class or there is none.
template <class T = engine::CCNode>
T* topPopup() {
    return dynamic_cast<T*>(shownTopPopup());
}
template <class T = engine::CCNode>
T* popupByTag(int tag) {
    return dynamic_cast<T*>(shownPopupByTag(tag));
}
// Read after the frame that laid the list out (the fixture's step).
template <class T>
T* cellAt(CCTableViewLayer* host, unsigned int index) {
    return dynamic_cast<T*>(shownCell(host, index));
}

// Whether the sprite (or a button's normal image) shows the sprite frame `name` of the cache.
bool showsFrame(engine::CCNode* spriteOrButton, const std::string& name);
// The number a node of digit sprites shows in `font` (one sprite per character, frames
// "ft_<digit>_<font>.png"), read from its frames; a sprite of another frame reads as '?'.
// Empty for a null node.
std::string digitsOf(engine::CCNode* digits, int font = 1);
// The number a holder filled by screenkit::setDigits shows (its digit node's digits), or "".
std::string shownDigits(engine::CCNode* holder, int font = 1);

// The world point of a node's centre (its position when it has no size).
engine::CCPoint worldCentre(engine::CCNode* node);

// Activates `item` through its menu as a finger would, without the touch dispatcher: the list
// cells and hub pages around the item (which watch every touch ahead of the menus, for their
// buttons' tap rule) and then the menu are offered a touch at the item's centre and its end, so a hidden or
// disabled item or menu, a hidden ancestor or another item over it keeps the item from being
// activated.  Fails with the reason when the item was not activated.  Pop-ups or panels that
// would swallow the touch first are not consulted: tapNode goes through the dispatcher.
// `whileHeld`, when given, runs after the menu took the touch and before it ends (a list moved
// under the finger, say).
::testing::AssertionResult press(engine::CCMenuItem* item, const std::function<void()>& whileHeld = nullptr);
// A tap at the node's world centre through the director's touch dispatcher (priorities and
// swallowing as for a finger); no frame between the touch's begin and end.
void tapNode(engine::CCNode* node);

// The box `node` covers on the screen (world space), from its content size: layout tests ask
// whether two of them meet.
engine::CCRect worldBox(engine::CCNode* node);
// The box a node's bounding box (in its parent's space: an armature's drawn extent, which its
// content size does not give) covers on the screen; an empty box for a node without a parent.
engine::CCRect worldBoundingBox(engine::CCNode* node);
// The child of `parent` that is an armature of the given name (an effect a screen plays on
// itself); null when none is.
engine::CCNode* childArmature(engine::CCNode* parent, const std::string& name);
// Drags the host's list by `dy` points (positive scrolls the rows up) in `steps` moves from
// the list's centre, `betweenMoves` running after each move; the touch ends one call later.
void dragList(CCTableViewLayer* host, float dy, int steps, const std::function<void()>& betweenMoves = nullptr);

}  // namespace screenstest
