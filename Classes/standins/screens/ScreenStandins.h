#pragma once
// Stand-ins for character creation and the opening story until they land.  Creation shows
// the project's own scene file, so a run shows the real layout and pictures; its buttons only
// log ("hero creation stand-in: <callback>").  Nothing of the finished screens' behaviour is
// imitated.
#include "Classes/RootScreens.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

// Character creation read from "ccb/HeroCreatePanel.ccbi".
class HeroCreateStandin : public engine::CCLayer,
                          public engine::CCBSelectorResolver,
                          public engine::CCBMemberVariableAssigner {
public:
    static HeroCreateStandin* create();
    void onEnter() override;

    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                         const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onSelectHero(engine::CCObject* sender);
    void callBackStart(engine::CCObject* sender);
    void callBackRandomName(engine::CCObject* sender);
    void callBackName(engine::CCObject* sender);

    static ScreenSource source();
    static bool isHeroCreate(engine::CCNode* node);

private:
    bool m_shown = false;
};

class HeroCreateStandinLoader : public engine::CCNodeLoaderFor<HeroCreateStandinLoader, HeroCreateStandin> {};

// The opening story: a labelled full-design-area colour layer.
class OpeningComicsStandin : public engine::CCLayerColor, public OpeningComicsPort {
public:
    static engine::CCNode* create();
    bool init() override;
    void onEnter() override;
    void showStep(int step) override;

    // Ends a page as the story does: posts "UIShowGameFroPreGuide" with a retained text `v`,
    // which the receiver releases.
    void standinFinish(const char* v);
    int standinStep() const { return m_step; }

    static ScreenSource source();

private:
    int m_step = -1;
    bool m_shown = false;
};
