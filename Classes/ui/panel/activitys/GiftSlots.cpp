/*
 * Shows up to four award records in the fixed slots of a scene node and leads a pressed button
 * back to its record. Both functions go through recordAt and the same tag constants, so slot,
 * button and record stay in step. Nothing is kept between calls: awardOfButton needs the same list
 * that fill was given.
 */
#include "Classes/ui/panel/activitys/GiftSlots.h"

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"

namespace giftslots {

namespace {

const char* const kIconFolder = "image/element/character/renwu/";

AwardData* recordAt(engine::CCArray* awards, int position) {
    if (awards == nullptr || position < 0 || static_cast<unsigned>(position) >= awards->count())
        return nullptr;
    return dynamic_cast<AwardData*>(awards->objectAtIndex(static_cast<unsigned>(position)));
}

}  // namespace

void fill(engine::CCNode* awardsNode, const char* member, engine::CCArray* awards,
          const std::function<std::string(const AwardData&)>& caption) {
    if (awardsNode == nullptr) return;
    auto* menu = screenkit::childByTag<engine::CCNode>(awardsNode, kButtonMenuTag, member);
    // Each slot is visited even when the list is shorter, so two awards after an earlier four hide
    // the third and fourth slots again.
    for (int i = 0; i < kSlotCount; ++i) {
        engine::CCNode* slot = screenkit::childByTag<engine::CCNode>(awardsNode, kFirstSlotTag + i, member);
        engine::CCNode* button = menu != nullptr ? menu->getChildByTag(kFirstButtonTag + i) : nullptr;
        AwardData* award = recordAt(awards, i);
        if (slot != nullptr) slot->setVisible(award != nullptr);
        if (button != nullptr) button->setVisible(award != nullptr);
        // Visibility is already settled here; a hidden slot keeps its old text and pictures until
        // a later fill gives it a record.
        if (award == nullptr || slot == nullptr) continue;
        if (auto* frame = dynamic_cast<engine::CCSprite*>(slot->getChildByTag(0))) {
            screenkit::setFrameFirstOf(frame, {GameHelper::getQualityBgFromString(award->quality)});
        }
        // Names and counts are data: shown as text, never used as a format.
        if (auto* text = dynamic_cast<engine::CCLabelTTF*>(slot->getChildByTag(1))) {
            text->setString(caption(*award).c_str());
        }
        if (auto* icon = dynamic_cast<engine::CCSprite*>(slot->getChildByTag(2))) {
            screenkit::setFrameFirstOf(icon, {GameHelper::getCharacterImage(1, award->code, kIconFolder)});
        }
    }
}

AwardData* awardOfButton(engine::CCArray* awards, engine::CCObject* sender) {
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // Tag 13 gives position 2, the third record; a tag below 11 gives a negative position, which
    // recordAt answers with null.
    return button != nullptr ? recordAt(awards, button->getTag() - kFirstButtonTag) : nullptr;
}

}  // namespace giftslots
