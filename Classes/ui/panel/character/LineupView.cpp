/*
 * Finds the nodes of a companion's slots by tag and writes the companion's figures into them. A
 * caller gathers the parts of a slot with slotParts, clears the hint with resetSlotHint and then
 * draws the slot as worn or empty. Looking up a child accepts a null parent, so a gap in the scene
 * file travels on as null parts. No state is kept between calls.
 */
#include "Classes/ui/panel/character/LineupView.h"

#include <cstdlib>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

namespace lineup {

namespace {

CCNode* child(CCNode* parent, int tag) { return parent != nullptr ? parent->getChildByTag(tag) : nullptr; }

// Fades in for a second and out for a second without end. Each call adds another action, so the
// earlier one has to be stopped first, as resetSlotHint does.
void blinkNode(CCNode* node) {
    node->runAction(CCRepeatForever::create(
        static_cast<CCActionInterval*>(CCSequence::create(CCFadeIn::create(1), CCFadeOut::create(1), nullptr))));
}

}  // namespace

// The button hangs in the holder's menu while the other parts hang in the slot group, hence the
// two starting nodes. A node of another type than expected comes back as null through the cast.
SlotParts slotParts(CCNode* holder, int menuItemTag, CCNode* slot) {
    SlotParts parts;
    parts.button = dynamic_cast<CCMenuItemImage*>(child(child(holder, 0), menuItemTag));
    parts.icon = dynamic_cast<CCSprite*>(child(slot, 0));
    parts.level = dynamic_cast<CCLabelTTF*>(child(slot, 1));
    parts.hint = dynamic_cast<CCSprite*>(child(slot, 2));
    parts.further = child(slot, 3);
    return parts;
}

void resetSlotHint(CCSprite* hint) {
    if (hint == nullptr) return;
    gear::setFrame(hint, "bg_085.png");
    hint->stopAllActions();
    hint->setVisible(false);
}

void showWornSlot(const SlotParts& parts, const std::string& code, const char* lastResort, const std::string& quality,
                  const std::string& level) {
    screenkit::setFrameFirstOf(parts.icon, gear::iconChain(code, {lastResort}));
    screenkit::setNormalFrameFirstOf(parts.button, {GameHelper::getQualityBgFromString(quality)});
    gear::setText(parts.level, "Lv." + level);
}

void showEmptySlot(const SlotParts& parts, const char* picture, bool hinted) {
    screenkit::setFrameFirstOf(parts.icon, {std::string(picture)});
    screenkit::setNormalFrameFirstOf(parts.button, {std::string("bg_054.png")});
    if (hinted && parts.hint != nullptr) {
        parts.hint->setVisible(true);
        blinkNode(parts.hint);
    }
}

bool slotGlows(bool satisfied, const std::string& quality) { return satisfied || gear::number(quality) >= 5; }

void showBaseInfo(const BaseLabels& labels, const NPC& member) {
    screenkit::setDigits(labels.level, member.level, 1, false, -4);
    GameHelper::setStatLabels(labels.name, labels.potential, member.name, member.potential);
    gear::setFrame(labels.badge, GameHelper::getQualityBg27(member.quality));
    const std::string* const values[4] = {&member.attack, &member.defense, &member.maxhp, &member.magic};
    for (int i = 0; i < 4; ++i) gear::setText(labels.stats[i], *values[i]);

    // Old digits go before new ones are added, otherwise the numbers of two companions would lie
    // over each other.
    if (labels.power == nullptr) return;
    labels.power->removeAllChildren();
    CCNode* digits = GameHelper::createNumberNode(member.battlepower, 9, 0, false, -3);
    if (digits != nullptr) labels.power->addChild(digits);
    if (CCNode* title = child(labels.powerGroup, 0)) {
        // The width is title plus digits plus a gap of 10, and the group moves left by half of it.
        // A title of 100 and digits of 80 give 190, so x becomes -95.
        const int w = static_cast<int>(title->getContentSize().width +
                                       (digits != nullptr ? digits->getContentSize().width : 0) + 10);
        const int h = static_cast<int>(title->getContentSize().height);
        labels.powerGroup->setContentSize(CCSize(static_cast<float>(w), static_cast<float>(h)));
        labels.powerGroup->setPosition(CCPoint(static_cast<float>(-w / 2), 0));
    }
}

void showRelations(CCNode* infoNode, const NPC& member) {
    CCNode* marks = child(infoNode, 0);
    CCNode* labels = child(infoNode, 1);
    CCNode* thirds = child(infoNode, 2);
    const std::string* const names[6] = {&member.relationName1, &member.relationName2, &member.relationName3,
                                         &member.relationName4, &member.relationName5, &member.relationName6};
    // The mark is first shown with its line and then hidden again when the relation's bit is
    // clear, so an inactive relation keeps its label and third node only. For i = 2 the name is
    // relationName3 and the bit is bit 2.
    for (int i = 0; i < 6; ++i) {
        const std::string& relation = *names[i];
        const bool present = !relation.empty() && relation != "0";
        CCNode* mark = child(marks, i);
        auto* label = dynamic_cast<CCLabelTTF*>(child(labels, i));
        gear::setVisible(mark, present);
        gear::setVisible(label, present);
        gear::setVisible(child(thirds, i), present);
        if (!present) continue;
        gear::setText(label, relation);
        const bool active = GameHelper::isBitSet(member.relation, i);
        if (label != nullptr) label->setColor(active ? ccc3(255, 227, 38) : ccc3(68, 27, 2));
        gear::setVisible(mark, active);
    }
}

// Exp "50" of "200" gives "25%", and "5" of "0" gives "500%" because the divisor is raised to 1
// and the result is not capped.
std::string expPercentText(const std::string& exp, const std::string& next) {
    const double e = std::atof(exp.c_str());
    double x = std::atof(next.c_str());
    if (x < 1) x = 1;
    return std::to_string(gear::truncated(e / x * 100)) + "%";
}

// Unlike the percent text this is held within 0 and 1: "5" of "0" is 5 / 1 and answers 1, a
// negative exp answers 0.
float expRatio(const std::string& exp, const std::string& next) {
    int divisor = gear::number(next);
    if (divisor < 1) divisor = 1;
    float ratio = static_cast<float>(gear::number(exp)) / static_cast<float>(divisor);
    CCLog("经验条百分比＝＝%f", ratio);
    if (ratio < 0) ratio = 0;
    if (ratio > 1) ratio = 1;
    return ratio;
}

// The position and anchor are copied from the bar, so the caller has to add the timer to the bar's
// own parent for it to land in the same place. The change rate (1, 0) lets only the width grow.
CCProgressTimer* makeExpTimer(CCSprite* bar, float midY) {
    if (bar == nullptr) return nullptr;
    bar->setVisible(false);
    CCSpriteFrame* shown = bar->displayFrame();
    // A bar without a display frame still has its texture and rectangle to copy the image from.
    CCSprite* fill = shown != nullptr ? CCSprite::createWithSpriteFrame(shown)
                                      : CCSprite::createWithTextureRect(bar->getTexture(), bar->getTextureRect());
    CCProgressTimer* timer = fill != nullptr ? CCProgressTimer::create(fill) : nullptr;
    if (timer == nullptr) return nullptr;
    timer->setType(kCCProgressTimerTypeBar);
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setMidpoint(CCPoint(0, midY));
    timer->setPosition(bar->getPosition());
    timer->setAnchorPoint(bar->getAnchorPoint());
    return timer;
}

}  // namespace lineup
