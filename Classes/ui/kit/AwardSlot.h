#pragma once
// One award shown in a row or a pop-up: its icon, its quality frame, its count and the
// fragment mark of a companion soul.  A screen binds the four nodes of each slot from its
// scene file and fills the slot from the award's display record (GameHelper::createAwardV).
#include <string>

class AwardV;
namespace engine {
class CCLabelTTF;
class CCNode;
class CCSprite;
}  // namespace engine

namespace screenkit {

struct AwardSlot {
    // A CCSprite, or a CCMenuItemImage whose normal and selected images show the icon.
    engine::CCNode* icon = nullptr;
    engine::CCSprite* quality = nullptr;
    engine::CCLabelTTF* count = nullptr;
    engine::CCNode* fragmentMark = nullptr;

    // Shows the award: the icon takes the award's frame (or keeps its image when the frame is
    // not loaded), the quality frame follows the award's quality (GameHelper::getQualityBg20),
    // the count reads countText and the fragment mark shows for a soul.  A null award (the
    // award text "0" or empty) hides every node of the slot.  Null nodes are left out.
    // Answers whether an award is shown.
    bool fill(const AwardV* award) const;

    // The count as the award slots write it: from 10000 up, text 455 with the whole
    // ten-thousands; below, text 488 with the count as given.  At most 49 bytes.  (The stage
    // details leave the count out of fill and write the bare count.)
    static std::string countText(const std::string& count);
};

}  // namespace screenkit
