#pragma once
// The layout of one guide step: where the highlighted button, the hole in the dimmed mask, the
// finger and the text box stand.  The tutorial's step layer fills fourteen of these from its
// table, the new-function guide one; the record itself has no behaviour.
#include <string>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

class GuideData : public engine::CCObject {
public:
    GuideData() = default;
    ~GuideData() override = default;

    // The single character "0" hides the text box; an empty text shows an empty line.
    std::string text;
    // Relative to the screen centre (the step layers sit there).
    engine::CCPoint buttonPos{0, 0};
    engine::CCPoint fingerPos{0, 0};
    // Added to the screen centre: the mask's origin is the screen's bottom-left corner, so a hole
    // at buttonPos lies exactly under the button.
    engine::CCPoint holePos{0, 0};
    float scale = 0.f;
    float holeScale = 0.f;
    engine::CCPoint textPos{0, 0};
    // Degrees: 0 points down, 180 up.
    float fingerRotation = 0.f;
};
