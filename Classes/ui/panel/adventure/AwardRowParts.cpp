/*
 * Lays out and restyles nodes that already exist under a row, finding them by child tag and
 * keeping no state between calls. One function fits a run of digit sprites between two texts. The
 * other switches a row between its take button and its taken mark, in both directions, so a row
 * can be filled again with another record.
 */
#include "Classes/ui/panel/adventure/AwardRowParts.h"

#include <cmath>

#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/activitys/EventPage.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

namespace adventurerows {

namespace {

constexpr int kDigitFont = 1;
constexpr float kDigitSpacing = -4;
constexpr float kGap = 5;

float widthOf(engine::CCNode* node) { return node != nullptr ? node->getContentSize().width : 0; }

}  // namespace

void layoutNumberLine(engine::CCNode* line, const std::string& number) {
    if (line == nullptr) return;
    auto* holder = dynamic_cast<engine::CCLabelTTF*>(line->getChildByTag(0));
    engine::CCNode* before = line->getChildByTag(1);
    engine::CCNode* after = line->getChildByTag(2);
    // The width of the digits is known only after setDigits has built them, so text 2 is moved and
    // the line sized after this call. A null result counts as width 0.
    engine::CCNode* digits = screenkit::setDigits(holder, number, kDigitFont, false, kDigitSpacing);
    const float digitsWidth = widthOf(digits);
    if (after != nullptr && holder != nullptr)
        after->setPositionX(holder->getPositionX() + digitsWidth + kGap);
    const float height = before != nullptr ? before->getContentSize().height : 0;
    line->setContentSize(engine::CCSize(std::trunc(widthOf(before) + digitsWidth + widthOf(after)), std::trunc(height)));
}

engine::CCMenuItemImage* takeButton(engine::CCNode* btnNode) {
    auto* menu = btnNode != nullptr ? dynamic_cast<engine::CCMenu*>(btnNode->getChildByTag(0)) : nullptr;
    engine::CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    // An empty menu has no item 0, so the count is checked before the first item is read.
    if (items == nullptr || items->count() == 0) return nullptr;
    return dynamic_cast<engine::CCMenuItemImage*>(items->objectAtIndex(0));
}

void showTakeState(engine::CCNode* row, engine::CCNode* btnNode, bool taken, bool canTake) {
    if (row == nullptr || btnNode == nullptr) return;
    btnNode->setVisible(!taken);
    engine::CCNode* mark = row->getChildByTag(kTakenMarkTag);
    if (!taken) {
        // A row that showed a taken award before still carries the mark, which has to go when the
        // row now shows an untaken one.
        if (mark != nullptr) row->removeChild(mark, true);
        // The caption is a label: its colour says whether the button can act.
        screenkit::setActionable(takeButton(btnNode), nullptr, canTake, screenkit::ButtonLook::numbered("005"));
        if (auto* caption = dynamic_cast<engine::CCLabelTTF*>(btnNode->getChildByTag(1)))
            caption->setColor(canTake ? eventlook::kCaptionOn : eventlook::kCaptionOff);
        return;
    }
    // The tag lookup keeps repeated calls for a taken award from stacking a second mark on the
    // row.
    if (mark == nullptr) {
        engine::CCSprite* made = engine::CCSprite::createWithSpriteFrameName("bg_006.png");
        if (made == nullptr) return;
        made->setPosition(btnNode->getPosition());
        row->addChild(made, 0, kTakenMarkTag);
        mark = made;
    }
    mark->setVisible(true);
}

}  // namespace adventurerows
