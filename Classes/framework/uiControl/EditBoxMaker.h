#pragma once
// The game's edit-box factory, embedded by the screens that take typed input (login,
// registration, change-name, gift code).  It holds nothing: createEditBox makes a platform
// edit box with the game's fixed settings, and the caller sets font colour, input flag and,
// where needed, another anchor point.
#include "engine/math/CCGeometry.h"

namespace engine {
namespace extension {
class CCEditBox;
}  // namespace extension
}  // namespace engine

struct EditBoxMaker {
    static constexpr int kReturnType = 1;

    // An autoreleased box of `size` whose lower-left corner is at `position`, with an empty
    // nine-slice background, the placeholder and the maximum length; null when the box
    // cannot be made.
    engine::extension::CCEditBox* createEditBox(const char* placeholder, const engine::CCPoint& position,
                                                const engine::CCSize& size, int maxLength) const;
};
