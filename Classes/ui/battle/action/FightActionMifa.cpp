/*
 * Plays a list of buff effects in parallel and completes once none is outstanding. m_pending
 * starts at the length of the list and drops by one for an entry that cannot be shown, or later
 * when its armature has looped. m_counted ties the armatures to their list through m_serial, which
 * grows with each list, so callbacks from an earlier list can be told apart. If some armatures
 * never report, the deadline clears the count and completes in their place.
 */
#include "Classes/ui/battle/action/FightActionMifa.h"

#include "Classes/ui/battle/FightCell.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/RefPtr.h"
#include "engine/support/CCLog.h"

using engine::CCNode;
using engine::extension::CCArmature;

// Searches only the action's target nodes, so a fighter missing there has its effect counted
// without being shown.
FightCell* FightActionMifa::cellOf(int64_t actorId) {
    engine::CCArray* cells = getTargetNodes();
    for (unsigned i = 0; cells != nullptr && i < cells->count(); ++i) {
        auto* cell = dynamic_cast<FightCell*>(cells->objectAtIndex(i));
        if (cell != nullptr && cell->getActor() != nullptr && cell->getActorId() == actorId) return cell;
    }
    return nullptr;
}

void FightActionMifa::mifaAction() {
    auto* list = getOpt() != nullptr ? dynamic_cast<engine::CCArray*>(getOpt()->getData()) : nullptr;
    // Done before the check for an empty list, so even an empty list cuts off the armatures and
    // the deadline of the one before.
    ++m_serial;
    m_counted.clear();
    if (list == nullptr || list->count() == 0) {
        m_pending = 0;
        complete();
        return;
    }
    engine::RefPtr<FightActionMifa> self(this);
    m_pending = static_cast<int>(list->count());
    // Holds back completion while entries are being started. With two entries that cannot be
    // shown, m_pending goes 2, 1, 0 inside the loop; without the flag countDown would complete
    // there and the check below would complete a second time.
    m_starting = true;
    for (unsigned i = 0; i < list->count(); ++i) optMifaAction(list->objectAtIndex(i));
    m_starting = false;
    if (m_pending == 0) {
        complete();
        return;
    }
    // The deadline runs on the side container of the first cell shown; without one nothing
    // was shown and the list has completed above.
    CCNode* side = nullptr;
    for (const auto& entry : m_counted) {
        if (entry.first->getParent() != nullptr) side = entry.first->getParent();
    }
    if (side != nullptr) {
        // The serial travels with the timer, so a deadline that fires during a later list is
        // recognised and ignored.
        side->runAction(engine::CCSequence::createWithTwoActions(
            engine::CCDelayTime::create(kDeadlineSeconds),
            engine::CCCallFuncO::create(this, callfuncO_selector(FightActionMifa::onDeadline),
                                        engine::CCInteger::create(m_serial))));
    }
}

void FightActionMifa::countDown() {
    if (m_pending > 0) --m_pending;
    if (m_pending == 0 && !m_starting) complete();
}

// Takes exactly one off m_pending, either at once or when the armature loops, so m_pending must be
// set beforehand. The glow is not part of the count.
void FightActionMifa::optMifaAction(engine::CCObject* object) {
    auto* effect = dynamic_cast<DT_BuffEffect*>(object);
    FightCell* cell = effect != nullptr ? cellOf(effect->getActorId()) : nullptr;
    if (cell == nullptr || cell->getParent() == nullptr) {
        // Nothing to show it on: counted at once.
        countDown();
        return;
    }
    CCNode* side = cell->getParent();
    const std::string name = FightResManager::getBuffEffect(effect);
    const bool unyielding = FightResManager::isBuquEffect(name);
    CCArmature* armature = createArmature(name.c_str(), true);
    if (armature == nullptr) {
        countDown();
        return;
    }
    // The unyielding effect gets a tag of its own per cell: a cell with tag 3 gives 104, while the
    // other effects share 100.
    armature->setTag(unyielding ? 101 + cell->getTag() : 100);
    m_counted[armature] = Counted{m_serial, effect->getActorId(), unyielding};

    if (CCArmature* glow = createArmature(FightResManager::getMifaGlowEffect().c_str(), true)) {
        CCNode* plate = cell->getBuffNode();
        if (plate != nullptr && plate->getParent() != nullptr) {
            // The plate sits deeper in the tree than the side container, so its position is
            // converted through world space. The cell is a direct child of the side container, and
            // its position serves unchanged as the fallback.
            glow->setPosition(side->convertToNodeSpace(plate->getParent()->convertToWorldSpace(plate->getPosition())));
        } else {
            glow->setPosition(cell->getPosition());
        }
        side->addChild(glow, 0, 11);
    }
    armature->setPosition(cell->getPosition());
    side->addChild(armature, 0);
}

void FightActionMifa::onArmatureOver(CCArmature* armature, engine::extension::MovementEventType type, const char*) {
    if (type != engine::extension::MovementLoopComplete || armature == nullptr) return;
    engine::RefPtr<FightActionMifa> self(this);
    engine::RefPtr<CCArmature> hold(armature);
    // An armature without an entry, such as a glow or one dropped by the deadline, skips the
    // counting and is only removed.
    const auto found = m_counted.find(armature);
    if (found != m_counted.end()) {
        // Copied because erasing the entry invalidates the iterator.
        const Counted counted = found->second;
        m_counted.erase(found);
        if (counted.serial == m_serial) {
            if (counted.unyielding) {
                // The fighter comes back in the same side container, found by its id.
                CCNode* side = armature->getParent();
                engine::CCArray* children = side != nullptr ? side->getChildren() : nullptr;
                for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                    auto* cell = dynamic_cast<FightCell*>(children->objectAtIndex(i));
                    if (cell != nullptr && cell->getActor() != nullptr && cell->getActorId() == counted.actorId) {
                        cell->revive();
                        break;
                    }
                }
            }
            countDown();
        }
    }
    armature->removeFromParentAndCleanup(true);
}

void FightActionMifa::onDeadline(engine::CCObject* serial) {
    auto* value = dynamic_cast<engine::CCInteger*>(serial);
    if (value == nullptr || value->getValue() != m_serial || m_pending == 0) return;
    std::string names;
    for (const auto& entry : m_counted) {
        if (entry.second.serial != m_serial) continue;
        if (!names.empty()) names += ", ";
        names += entry.first->getName();
    }
    CCLog("battle: effect %s did not finish in %g s, going on", names.c_str(), kDeadlineSeconds);
    // Cleared before completing, so that an armature looping later finds no entry and cannot count
    // toward the next list.
    m_pending = 0;
    m_counted.clear();
    complete();
}
