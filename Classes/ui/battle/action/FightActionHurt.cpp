/*
 * Plays a hurt in one call: it shows the number, reports the damage, then waits on the cell before
 * completing the record. A missing cell or hurt record skips all of that and completes at once, so
 * the queue is not held up.
 */
#include "Classes/ui/battle/action/FightActionHurt.h"

#include <algorithm>
#include <climits>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/actions/CCIntervalActions.h"

namespace {

// The order must match the indices from FightResManager::indexByMagic; index 3 is also the default
// for causes other than action 2.
const char* const kHurtBackgrounds[4] = {"eft_zhandou_huogong.png", "eft_zhandou_dugong.png", "eft_zhandou_leigong.png",
                                         "eft_zhandou_pugong.png"};

}  // namespace

std::string FightActionHurt::backgroundFor(DT_BattleActionResult* parent) {
    int index = 3;
    if (parent != nullptr && parent->getAction() == 2) {
        index = FightResManager::indexByMagic(ItemManager::getInstance()->getMagicData(std::to_string(parent->getValue())));
    }
    return std::string("image/battle/hurtBg/") + kHurtBackgrounds[index];
}

int FightActionHurt::amountOf(DT_BattleActionResult* hurt) {
    if (hurt == nullptr) return 0;
    // Clamped while still 64 bits wide, so the cast cannot wrap: -5 becomes 0 and 3000000000
    // becomes 2147483647.
    return static_cast<int>(std::clamp<int64_t>(hurt->getValue(), 0, INT_MAX));
}

void FightActionHurt::onStageDone(engine::CCObject*) { complete(); }

void FightActionHurt::hurtAction() {
    DT_UIBattleOPT* opt = getOpt();
    auto* hurt = opt != nullptr ? dynamic_cast<DT_BattleActionResult*>(opt->getData()) : nullptr;
    engine::CCNode* cell = getActNode();
    if (cell == nullptr || hurt == nullptr) {
        complete();
        return;
    }
    const int amount = amountOf(hurt);
    // A hurt without a causing action (a turn of its own) shows the normal background.
    engine::CCSprite* number = createHurtNumber(backgroundFor(opt->getParentData()), amount);
    // The number goes on the parent of the cell's side, so its position is converted from the cell
    // through world coordinates.
    engine::CCNode* stage = cell->getParent() != nullptr ? cell->getParent()->getParent() : nullptr;
    if (number != nullptr && stage != nullptr) {
        number->runAction(createPopAction(number));
        number->setPosition(stage->convertToNodeSpace(cell->convertToWorldSpace(engine::CCPoint(0, 0))));
        stage->addChild(number, 9);
    }
    notifyHurt(cell, amount);
    tagCompletion(cell);
    // The wait runs on the cell, so stopping the cell's actions within 0.6 s also cancels the
    // completion.
    cell->runAction(engine::CCSequence::createWithTwoActions(
        engine::CCDelayTime::create(0.6f),
        engine::CCCallFuncO::create(this, callfuncO_selector(FightActionHurt::onStageDone), nullptr)));
}
