#pragma once
// A physical attack: the attacker winds up (a small step forward, growing to 1.2), dashes to a
// point 60 points short of its first target and flies back home while the queue goes on with
// the hurts.  A wind-up sprite drifts out behind the attacker and snaps back at the strike.
#include "Classes/ui/battle/action/ActionFramework.h"

// The geometry of one attack: the attacker, the defender and the attacker's home position.
class PositionTool {
public:
    PositionTool() = default;
    virtual ~PositionTool();
    PositionTool(const PositionTool&) = delete;
    PositionTool& operator=(const PositionTool&) = delete;

    virtual engine::CCNode* getAtkNode() { return m_atkNode; }
    // Also records the node's current position as home.
    virtual void setAtkNode(engine::CCNode* node);
    virtual engine::CCNode* getDefNode() { return m_defNode; }
    virtual void setDefNode(engine::CCNode* node);
    virtual const engine::CCPoint& getHomePosition() { return m_home; }
    virtual void setHomePosition(const engine::CCPoint& point) { m_home = point; }

    // The defender's position in the attacker's parent space.
    engine::CCPoint getDefPosition();
    engine::CCPoint getBackOffset();
    engine::CCPoint getStepOffset();
    // 60 points short of the defender on the attacker-defender line; cells at the same x
    // strike 60 points from the defender vertically toward the attacker (below when level).
    engine::CCPoint getAttackPosition();
    static engine::CCPoint getLinePoint(const engine::CCPoint& a, const engine::CCPoint& b, float x);

private:
    float dir();

    engine::CCNode* m_atkNode = nullptr;
    engine::CCNode* m_defNode = nullptr;
    engine::CCPoint m_home;
};

class FightActionPhysical : public FightActionFramework {
public:
    // The wind-up sprite's tag on the attacker (the content node keeps 250).
    static constexpr int kWindUpTag = 249;

    static FightActionPhysical* create() { return createAction<FightActionPhysical>(); }
    bool init() override { return FightActionFramework::init(); }
    void prepareAction() override;
    void attackAction() override;
    void moveBackAction() override;

    PositionTool& positionTool() { return m_tool; }

private:
    void onStageDone(engine::CCObject* unused);
    engine::CCFiniteTimeAction* createReturn();
    void snapWindUpBack();

    PositionTool m_tool;
};
