#pragma once
// The level run's award page ("ccb/LiudaoAward"): the award the run has just paid, the range of
// layers it was paid for (text 223 with the five layers before the current one), the stars it
// counted, and its coin and merit.  Its button returns to the run locally: to the buff page when
// the same reply offered a buff choice, else to the play page.  Refilled on every showing.
#include <string>

#include "Classes/ui/panel/liudao/LiudaoAutoNode.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

class LiudaoAward : public LiudaoAutoNode,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver {
public:
    static constexpr int kSureButtonHolder = 2;

    static LiudaoAward* create();
    ~LiudaoAward() override;

    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                         const char* name) override;

    // The confirm button: "uiLiudaoPlayBuf" when a buff choice waits (cleared), else
    // "uiLiudaoPlay".  Nothing is sent.
    void onSure(engine::CCObject* sender, int event);

    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getStartNode() const { return m_startNode; }
    engine::CCNode* getAwardNode() const { return m_awardNode; }

private:
    void showInfo();
    void showRange();
    void showItems();
    void fillItem(int box, const std::string& itemTemplate, int amount);

    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_startNode = nullptr;
    engine::CCNode* m_awardNode = nullptr;
};

class LiudaoAwardLoader : public engine::CCNodeLoaderFor<LiudaoAwardLoader, LiudaoAward, engine::CCNodeLoader> {};
