#pragma once
// What the line-up screen and the player line-up pop-up draw alike for one companion: the base
// figures (level and battle-power digits, name and potential, quality badge, four attributes),
// the six relation lines, the experience text and bar ratio, and the look of an equipment,
// magic weapon or mount slot.  Both screens read their scene files' same node layout: a slot
// holder has tag 0 the menu of the slot buttons and tag 1 the slot groups (0 icon, 1 level,
// 2 hint, 3 the filled mark); the relation holder tags 0 marks, 1 labels, 2 further nodes.
// Main thread only.
#include <string>

namespace engine {
class CCLabelTTF;
class CCProgressTimer;
class CCMenuItemImage;
class CCNode;
class CCSprite;
}  // namespace engine
class NPC;

namespace lineup {

// The parts of one slot.
struct SlotParts {
    engine::CCMenuItemImage* button = nullptr;
    engine::CCSprite* icon = nullptr;
    engine::CCLabelTTF* level = nullptr;
    engine::CCSprite* hint = nullptr;
    engine::CCNode* further = nullptr;
};

// The parts of the slot group `slot` whose button is item `menuItemTag` of `holder`'s menu.
SlotParts slotParts(engine::CCNode* holder, int menuItemTag, engine::CCNode* slot);
// The hint goes back to its plain frame, still and hidden.
void resetSlotHint(engine::CCSprite* hint);
// A slot holding an item of `code`: its icon (the code's frame, "friend001_b.png", then
// `lastResort`), the button on the quality's frame, "Lv." and the level.
void showWornSlot(const SlotParts& parts, const std::string& code, const char* lastResort, const std::string& quality,
                  const std::string& level);
// An empty slot: `picture` on the empty button; `hinted` makes the hint blink.
void showEmptySlot(const SlotParts& parts, const char* picture, bool hinted);
// A held item glows when its owner satisfies it or its quality is 5 or more.
bool slotGlows(bool satisfied, const std::string& quality);

// The labels and holders of the base figures.
struct BaseLabels {
    engine::CCLabelTTF* level = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* potential = nullptr;
    engine::CCSprite* badge = nullptr;
    engine::CCLabelTTF* stats[4] = {nullptr, nullptr, nullptr, nullptr};  // attack, defence, HP, magic
    engine::CCLabelTTF* power = nullptr;
    engine::CCNode* powerGroup = nullptr;  // tag 0 its title; kept centred on the digits
};
void showBaseInfo(const BaseLabels& labels, const NPC& member);

// Relation line i shows when relation name i + 1 is neither empty nor "0"; an active one
// (bit i of the member's relations) is yellow with its mark, another brown without.
void showRelations(engine::CCNode* infoNode, const NPC& member);

// The experience as a percent text: the integer part of exp / next x 100 and "%" (a next
// value below 1 counts as 1; more than 100 shows as it is).
std::string expPercentText(const std::string& exp, const std::string& next);
// The bar's fill, 0 to 1, from the two figures read as integers (next below 1 counts as 1).
float expRatio(const std::string& exp, const std::string& next);

// A bar timer over `bar`'s image at its place, filling from the left (midpoint `midY` high);
// the bar itself is hidden.  Null when the bar shows nothing.
engine::CCProgressTimer* makeExpTimer(engine::CCSprite* bar, float midY);

}  // namespace lineup
