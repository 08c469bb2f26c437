#pragma once
// The parts the level award row and the newcomer day row share: the number line (a text, the
// number in digit sprites, a text) and the take button with the taken mark in its place.
#include <string>

namespace engine {
class CCMenuItemImage;
class CCNode;
}  // namespace engine

namespace adventurerows {

// The tag of the taken mark a row adds under itself in the button's place.
inline constexpr int kTakenMarkTag = 11;

// Line children 1 (text before), 0 (the digits' holder) and 2 (text after): the holder shows
// `number` in digit font 1 at spacing -4, text 2 moves to its right (5 points apart) and the
// line takes the whole width of the three and the height of text 1.
void layoutNumberLine(engine::CCNode* line, const std::string& number);

// The take button of btnNode (child 0, a menu whose first item it is).
engine::CCMenuItemImage* takeButton(engine::CCNode* btnNode);

// An untaken award: btnNode shown, the mark (if any) gone, the button in the "005" look that
// can act or cannot and its caption (btnNode child 1) coloured to match.  A taken one: btnNode
// hidden and the mark "bg_006.png" shown at btnNode's place (made once).
void showTakeState(engine::CCNode* row, engine::CCNode* btnNode, bool taken, bool canTake);

}  // namespace adventurerows
