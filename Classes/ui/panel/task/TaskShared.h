#pragma once
// What the stage screen's classes share: the player's figures as numbers, the decimal texts
// of the stage records as numbers, the screen's sheet and the frame-style backgrounds.
#include <cstdint>
#include <string>

namespace engine {
class CCNode;
}

namespace tasks {

// The stage screen's sprite sheet, loaded while the screen exists.
inline constexpr const char* kTaskSheet = "image/ui/task/taskRes.plist";

// The parts of a row's task node, and of its icon holder.
inline constexpr int kIconHolderTag = 0;
inline constexpr int kStagePartTag = 1;
inline constexpr int kAwardPartTag = 2;
inline constexpr int kIconFrameTag = 0;
inline constexpr int kIconHeadTag = 1;
inline constexpr int kIconMenuTag = 2;

// Shows or hides a node that may be missing.
void setVisible(engine::CCNode* node, bool visible);

// A decimal text as a number (empty or no number reads 0).
int64_t number(const std::string& text);
// The current player's stamina and VIP level (0 without a player).
int64_t playerStamina();
int64_t playerVip();
// Posts `name` on the shared centre with no object.
void post(const char* name);

}  // namespace tasks
