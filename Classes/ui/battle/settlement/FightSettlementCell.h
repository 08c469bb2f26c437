#pragma once
// One fighter row of the settlement screen, read from "FightSettlementCell": the quality
// background and portrait of the fighter, the round it fell in (or that it held out) and the
// total damage it dealt.  The row binds its four members to itself only; it has no buttons.
#include <string>

#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/sprites/CCSprite.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

class DT_BattleActor;
class DT_FailStat;

class FightSettlementCell : public engine::CCLayer,
                            public engine::CCBMemberVariableAssigner,
                            public engine::CCBSelectorResolver,
                            public engine::CCNodeLoaderListener {
public:
    // Autoreleased; null when init fails.
    static FightSettlementCell* create();
    ~FightSettlementCell() override;
    // Nothing to set up: the scene file gives the row everything.
    bool init() override { return true; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Shows the fighter.  Without statistics (the record holds none for the fighter) both
    // lines are left empty; the pictures still show.  A null fighter changes nothing.
    void setData(DT_BattleActor* actor, DT_FailStat* stat);

    engine::CCLabelTTF* getIntroLabel() const { return m_introLabel; }
    engine::CCLabelTTF* getOutputLabel() const { return m_outputLabel; }
    engine::CCSprite* getIconBg() const { return m_iconBg; }
    engine::CCSprite* getIconImg() const { return m_iconImg; }
    // The frames the two pictures were last given (for tests and tools).
    const std::string& getIconBgFrame() const { return m_iconBgFrame; }
    const std::string& getIconImgFrame() const { return m_iconImgFrame; }

private:
    FightSettlementCell() = default;

    engine::CCLabelTTF* m_introLabel = nullptr;
    engine::CCLabelTTF* m_outputLabel = nullptr;
    engine::CCSprite* m_iconBg = nullptr;
    engine::CCSprite* m_iconImg = nullptr;
    std::string m_iconBgFrame;
    std::string m_iconImgFrame;
};

class FightSettlementCellLoader : public engine::CCNodeLoaderFor<FightSettlementCellLoader, FightSettlementCell> {};
