#pragma once
// What the line-up screens read of the player: the line-up in position order, the reserve
// companions best battle power first, and the player's level.  Each answers null (0 for the
// level) when there is no player.  Main thread only.
namespace engine {
class CCArray;
}  // namespace engine
class Person;

namespace lineup {

Person* player();
// The line-up members in position order (the player's own list, unsorted).
engine::CCArray* members();
// The reserve companions sorted by battle power, highest first; equal values keep the
// companion-list order.  The same array is answered, and sorted again, at every call.
engine::CCArray* reserve();
int playerLevel();

}  // namespace lineup
