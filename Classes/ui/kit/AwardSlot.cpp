/*
 * Fills one award slot from its display record, or hides it when there is none. fill settles the
 * visibility of all four nodes first and then sets icon, quality frame and count, with the count
 * worded by countText. Null nodes are skipped, so a screen may bind only some of them.
 */
#include "Classes/ui/kit/AwardSlot.h"

#include <cstdint>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

namespace screenkit {

namespace {

void show(engine::CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// The icon takes the frame when it is loaded; otherwise it keeps the image it has.
void showIcon(engine::CCNode* icon, const std::string& image) {
    engine::CCSpriteFrame* frame = firstFrameOf({image});
    if (frame == nullptr) return;
    if (auto* button = dynamic_cast<engine::CCMenuItemImage*>(icon)) {
        // Both states get the frame, or the old picture would reappear while the item is pressed.
        button->setNormalSpriteFrame(frame);
        button->setSelectedSpriteFrame(frame);
    } else if (auto* sprite = dynamic_cast<engine::CCSprite*>(icon)) {
        sprite->setDisplayFrame(frame);
    }
}

}  // namespace

std::string AwardSlot::countText(const std::string& count) {
    // Whole division drops the rest: 25999 gives 2, and 9999 gives 0 and is written as it came.
    const int64_t tenThousands = engine::c_atol(count.c_str()) / 10000;
    if (tenThousands >= 1) {
        // The text takes an int, so a larger value is clamped instead of wrapping.
        const int shown = engine::clampToInt(tenThousands);
        return LangMgr::getInstance()->formatText(455, "d", 50, shown);
    }
    return LangMgr::getInstance()->formatText(488, "s", 50, count.c_str());
}

bool AwardSlot::fill(const AwardV* award) const {
    const bool shown = award != nullptr;
    show(icon, shown);
    show(quality, shown);
    show(count, shown);
    show(fragmentMark, shown && award->isSoul);
    // A hidden slot keeps its old contents until the next award.
    if (!shown) return false;
    showIcon(icon, award->image);
    if (quality != nullptr) setFrameFirstOf(quality, {GameHelper::getQualityBg20(award->quality)});
    if (count != nullptr) count->setString(countText(award->count).c_str());
    return true;
}

}  // namespace screenkit
