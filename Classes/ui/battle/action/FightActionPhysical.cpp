/*
 * Moves an attacker through wind-up, strike and return, with PositionTool supplying the points.
 * The preparation stores attacker, first target and home position in the tool, and the later
 * stages read them from there. A stage ends through onStageDone, placed in the attacker's action
 * sequence where the queue may go on; in a strike that is right after the dash, before the flight
 * home. The wind-up sprite is a child of the attacker and is found again by its tag.
 */
#include "Classes/ui/battle/action/FightActionPhysical.h"

#include <cmath>

#include "Classes/main/manager/SoundManager.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/sprites/CCSpriteFrameCache.h"

using engine::CCNode;
using engine::CCPoint;

PositionTool::~PositionTool() {
    if (m_atkNode != nullptr) m_atkNode->release();
    if (m_defNode != nullptr) m_defNode->release();
}

void PositionTool::setAtkNode(CCNode* node) {
    // The same node returns early without touching the home position, which is why prepareAction
    // sets home itself.
    if (node == m_atkNode) return;
    // Retained before the old node is released; the destructor gives back the last reference.
    if (node != nullptr) node->retain();
    if (m_atkNode != nullptr) m_atkNode->release();
    m_atkNode = node;
    if (node != nullptr) m_home = node->getPosition();
}

void PositionTool::setDefNode(CCNode* node) {
    if (node == m_defNode) return;
    if (node != nullptr) node->retain();
    if (m_defNode != nullptr) m_defNode->release();
    m_defNode = node;
}

// Goes through world space because the two fighters may have different parents. Without a defender
// the result is (0, 0); without a parent on the attacker's side the world position is returned.
CCPoint PositionTool::getDefPosition() {
    if (m_defNode == nullptr) return CCPoint();
    CCPoint world = m_defNode->getParent() != nullptr ? m_defNode->getParent()->convertToWorldSpace(m_defNode->getPosition())
                                                       : m_defNode->getPosition();
    if (m_atkNode != nullptr && m_atkNode->getParent() != nullptr) return m_atkNode->getParent()->convertToNodeSpace(world);
    return world;
}

// 1 when the defender is to the right, otherwise -1, also at equal x.
float PositionTool::dir() {
    const float ax = m_atkNode != nullptr ? m_atkNode->getPositionX() : 0;
    return getDefPosition().x > ax ? 1.0f : -1.0f;
}

// Only x follows the direction: facing right gives (-10, -10) and a step of (5, 5), facing left
// (10, -10) and (-5, 5).
CCPoint PositionTool::getBackOffset() { return CCPoint(-10 * dir(), -10); }

CCPoint PositionTool::getStepOffset() { return CCPoint(5 * dir(), 5); }

CCPoint PositionTool::getAttackPosition() {
    const CCPoint a = m_atkNode != nullptr ? m_atkNode->getPosition() : CCPoint();
    const CCPoint t = getDefPosition();
    const float d = std::fabs(t.x - a.x);
    if (d < 0.001f) return CCPoint(t.x, t.y + (a.y > t.y ? 60.0f : -60.0f));
    // The 60 points are measured along x. From (100, 100) to a defender at (300, 200) d is 200 and
    // x is -140, which gives (240, 170). An attacker closer than 60 gets a positive x and moves
    // away from the defender.
    return getLinePoint(a, t, 60 - d);
}

// Returns the point on the line through a and b whose x lies the given distance from a: negative
// values lead toward b, positive ones away from it. The two x must differ, as the slope divides by
// their difference; getAttackPosition handles equal x before calling.
CCPoint PositionTool::getLinePoint(const CCPoint& a, const CCPoint& b, float x) {
    if (b.x > a.x) x = -x;
    return CCPoint(a.x + x, a.y + x * (b.y - a.y) / (b.x - a.x));
}

void FightActionPhysical::onStageDone(engine::CCObject*) { complete(); }

// Builds a new action on every call for one sequence to run. The scale to 1 undoes the growth to
// 1.2 from the wind-up.
engine::CCFiniteTimeAction* FightActionPhysical::createReturn() {
    return engine::CCSpawn::createWithTwoActions(
        engine::CCEaseExponentialOut::create(engine::CCMoveTo::create(0.4f, m_tool.getHomePosition())),
        engine::CCScaleTo::create(0.4f, 1.0f));
}

void FightActionPhysical::snapWindUpBack() {
    CCNode* attacker = m_tool.getAtkNode();
    CCNode* windUp = attacker != nullptr ? attacker->getChildByTag(kWindUpTag) : nullptr;
    if (windUp == nullptr) return;
    // (0, 0) is the attacker's own origin, since the sprite is its child, so it is pulled in while
    // the attacker itself is moving.
    windUp->runAction(engine::CCSequence::createWithTwoActions(
        engine::CCEaseExponentialOut::create(engine::CCMoveTo::create(0.4f, CCPoint(0, 0))), createRemoveAction(windUp)));
}

void FightActionPhysical::prepareAction() {
    CCNode* attacker = getActNode();
    if (attacker == nullptr) {
        complete();
        return;
    }
    m_tool.setAtkNode(attacker);
    // Needed when the tool already holds this attacker, because setAtkNode then leaves the old
    // home in place.
    m_tool.setHomePosition(attacker->getPosition());
    m_tool.setDefNode(firstTarget());
    // Without a target the offsets are those of an attacker facing right.
    const CCPoint step = m_tool.getDefNode() != nullptr ? m_tool.getStepOffset() : CCPoint(5, 5);
    const CCPoint back = m_tool.getDefNode() != nullptr ? m_tool.getBackOffset() : CCPoint(-10, -10);

    // If the frame is not loaded the sprite is left out, and the stage keeps its timing of 0.17 s.
    if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_zhandou_051.png") != nullptr) {
        engine::CCSprite* windUp = engine::CCSprite::createWithSpriteFrameName("bg_zhandou_051.png");
        windUp->runAction(engine::CCMoveTo::create(0.17f, back));
        attacker->addChild(windUp, -2, kWindUpTag);
    }
    engine::CCFiniteTimeAction* windUp = engine::CCSpawn::createWithTwoActions(
        engine::CCMoveTo::create(0.17f, attacker->getPosition() + step), engine::CCScaleTo::create(0.17f, 1.2f));
    SoundManager::getInstance()->playHitSound(3, 0);
    attacker->runAction(engine::CCSequence::createWithTwoActions(
        windUp, engine::CCCallFuncO::create(this, callfuncO_selector(FightActionPhysical::onStageDone), nullptr)));
}

void FightActionPhysical::attackAction() {
    CCNode* attacker = m_tool.getAtkNode();
    if (attacker == nullptr) {
        complete();
        return;
    }
    engine::CCCallFuncO* done = engine::CCCallFuncO::create(this, callfuncO_selector(FightActionPhysical::onStageDone), nullptr);
    if (m_tool.getDefNode() == nullptr) {
        // No target: the wind-up ends as moveBackAction's return.
        snapWindUpBack();
        attacker->runAction(engine::CCSequence::create(createReturn(), engine::CCDelayTime::create(0.2f), done, nullptr));
        return;
    }
    // Worked out from where the attacker stands now, after the wind-up step, not from home.
    engine::CCFiniteTimeAction* dash =
        engine::CCEaseExponentialIn::create(engine::CCMoveTo::create(0.1f, m_tool.getAttackPosition()));
    tagCompletion(m_tool.getDefNode());
    snapWindUpBack();
    // The stage completes 0.1 s in, when the dash lands, and the 0.4 s flight home overlaps with
    // what the queue does next.
    attacker->runAction(engine::CCSequence::create(dash, done, createReturn(), nullptr));
}

void FightActionPhysical::moveBackAction() {
    // Posted by hand without a preparation, the acting cell returns to where it stands.
    if (m_tool.getAtkNode() == nullptr) m_tool.setAtkNode(getActNode());
    CCNode* attacker = m_tool.getAtkNode();
    if (attacker == nullptr) {
        complete();
        return;
    }
    snapWindUpBack();
    engine::CCFiniteTimeAction* back = createReturn();
    tagCompletion(m_tool.getDefNode());
    // Here completion waits for the whole return and a pause, 0.4 + 0.2 = 0.6 s.
    attacker->runAction(engine::CCSequence::create(
        back, engine::CCDelayTime::create(0.2f),
        engine::CCCallFuncO::create(this, callfuncO_selector(FightActionPhysical::onStageDone), nullptr), nullptr));
}
