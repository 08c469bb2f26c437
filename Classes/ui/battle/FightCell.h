#pragma once
// The figure of one fighter on the battle screen: a sprite that draws nothing itself and holds
// one content node with the quality background, the portrait (mirrored on the defender's
// side), the quality frame, the plate with the first buff's icon and the hit-point label.
//
// The cell keeps its hit points as a number (the label only shows them) and a pointer to its
// content node, so a sprite an action puts on the cell never hides the content from it.
#include <cstdint>

#include "Classes/main/helper/nodes/SpriteGrey.h"  // greySprite, for the cell's callers
#include "engine/sprites/CCSprite.h"

class DT_BattleActor;
namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine

class FightCell : public engine::CCSprite {
public:
    static constexpr int kContentTag = 250;
    static constexpr int kBuffPlateTag = 251;
    static constexpr int kHpLabelTag = 252;

    static FightCell* create();
    bool init() override;

    // Rebuilds the cell for the actor (a DT_BattleActor); flip mirrors the portrait.
    void setData(engine::CCObject* actor, bool flip);
    // Lowers the hit points by the amount (below 0 counts as 0) and greys the cell at 0.
    void reduceHp(int amount);
    // Rebuilds the cell showing one hit point, mirrored as before.
    void revive();
    engine::CCNode* getBuffNode();
    void setBuffIcon(engine::CCNode* plate, engine::CCArray* buffTypes);

    DT_BattleActor* getActor() const { return m_actor; }
    int64_t getActorId() const;
    engine::CCNode* getContentNode() const { return m_content; }
    // The hit points shown: never below 0.
    int64_t getHp() const { return m_hp > 0 ? m_hp : 0; }
    bool isGrey() const { return m_grey; }
    bool isMirrored() const { return m_flip; }

private:
    void showHp();
    void greyAll();

    DT_BattleActor* m_actor = nullptr;  // not retained: the battle's record outlives the cell
    engine::CCNode* m_content = nullptr;  // a child, so held by the cell
    engine::CCLabelTTF* m_hpLabel = nullptr;
    int64_t m_hp = 0;
    bool m_flip = false;
    bool m_grey = false;
};
