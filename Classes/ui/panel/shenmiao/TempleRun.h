#pragma once
// The temple screen (screen type 17, read from "ccb/TempleRun"): the temple's level, believers
// against the next level's requirement and merit, the current task's figure and the manifest
// button that starts the task (the dialogue, then a battle or a mini-game).  It observes the
// server's answers: "NextTempleTask" moves to another task; "CompleteTempleTask" shows the
// outcome (a won battle's award a second later, a lost battle none, an ordinary task's
// gratitude effect first), the award pop-up, a horse capture offer behind it and the next
// task's figure, and the manifest button works again once the figure has changed.
//
// Bodies it parses itself go through the bounded parser: a body that does not parse changes
// nothing (the parser logs it), except that the manifest button works again.  The hub shows
// the screen for type 17 and for every "CurrentTempleTask" (TempleScreenPort).  In tutorial
// mode the bars go behind and the tutorial's steps ("UINewPlayerTemple", codes 0-6) press the
// pop-ups' buttons.
//
// The ranking button opens the believer ranking and asks for it ("GetTempleRanks"); every
// "uiUpdataTemple" without a ghost on screen shows the next waiting ghost; the outcome of the
// player's ghost raids asks (text 139) whether to open the robbery list; the guardians button
// opens the guardians screen and asks for them ("TempleAssistants").
#include <cstdint>
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCLayerColor;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
namespace google {
namespace protobuf {
template <class T>
class RepeatedPtrField;
}  // namespace protobuf
}  // namespace google
namespace Q7 {
namespace Protocol {
class Award;
}  // namespace Protocol
}  // namespace Q7
class MessageCenter;

class TempleRun : public CCPanel,
                  public engine::CCBSelectorResolver,
                  public engine::CCNodeLoaderListener,
                  public TempleScreenPort {
public:
    static constexpr int kMenuPriority = -150;
    static constexpr int kAllButtonsPriority = -151;
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kBattleAwardDelay = 1.0f;

    static TempleRun* create();
    ~TempleRun() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool onAssignCCBCustomProperty(engine::CCObject*, const char*, engine::CCBValue*) override { return false; }
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    // TempleScreenPort.
    void updateTempleInfo() override;
    void showCatchHorse(int64_t horseTemplateId, int count) override;

    // The buttons.
    void onXianLingClick(engine::CCObject* sender);
    void paihang(engine::CCObject* sender);
    void hufa(engine::CCObject* sender);

    // Observers.
    void onNextTempleTask(engine::CCObject* msg);
    void onCompleteTempleTask(engine::CCObject* msg);
    void onUpdateTemple(engine::CCObject* unused);
    void onShowTempleResult(engine::CCObject* unused);
    void onUpdatePersonData(engine::CCObject*) { updateTempleInfo(); }
    void onIgnored(engine::CCObject*) {}
    void onShowCatchHorseAward(engine::CCObject* horseId);
    void onUpdatePanelPoint(engine::CCObject*) { updateRankRedPoint(); }
    void showUINewPlayerTemple(engine::CCObject* code);

    void showTaskFigure();
    void changeTaskFigure(engine::CCNode* node, void* data);
    void resetXianLing(engine::CCNode* node, void* data);
    void updateRankRedPoint();
    void showTaskAward(engine::CCNode* node, void* msg);
    void showAwardList(const google::protobuf::RepeatedPtrField<Q7::Protocol::Award>& awards);
    void checkCatchHorse();

    // "%d%s": the number, shortened to tens of thousands (text 377) above 99999.
    static std::string shortNumber(int64_t value);

    bool canXianLing() const { return m_bCanXianLing; }
    int getBelieverAdd() const { return m_nBelieverAdd; }
    int getMeritAdd() const { return m_nMeritAdd; }
    int getCatchHorseId() const { return m_nCatchHorseId; }
    const std::string& getLastTaskId() const { return m_strLastTaskId; }
    engine::CCLabelTTF* getBelieverLabel() const { return m_believerLabel; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getLevelLabel() const { return templeLevel; }
    engine::CCLabelTTF* getMeritLabel() const { return gongdeLabel; }
    engine::CCSprite* getFigure() const { return man; }
    engine::CCSprite* getXianLing() const { return xianLing; }
    engine::CCMenu* getAllButtonMenu() const { return m_pAllBtnMenu; }
    engine::CCMenuItemImage* getRankButton() const { return m_pTempleRankBtn; }
    engine::CCNode* getFireEffect() const { return m_fireEffect; }
    engine::CCLayerColor* getGuideLayer() const { return newPlayerGuideLayer; }

private:
    void startFigureChange();

    engine::CCLabelTTF* m_believerLabel = nullptr;
    engine::CCSprite* background = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* man = nullptr;
    engine::CCSprite* xianLing = nullptr;
    engine::CCLabelTTF* templeLevel = nullptr;
    engine::CCLabelTTF* gongdeLabel = nullptr;
    engine::CCMenu* m1 = nullptr;
    engine::CCMenu* m_pAllBtnMenu = nullptr;
    engine::CCLayerColor* newPlayerGuideLayer = nullptr;
    engine::CCMenuItemImage* m_pTempleRankBtn = nullptr;
    engine::CCNode* m_fireEffect = nullptr;

    bool m_bCanXianLing = false;
    int m_nBelieverAdd = 0;
    int m_nMeritAdd = 0;
    bool m_bFirstUpdate = true;
    bool m_bHasCatchHorse = false;
    int m_nCatchHorseId = 0;
    std::string m_strLastTaskId = "-1";
    MessageCenter* m_pMessageCenter = nullptr;
    // The completed tasks' messages waiting for their award step (retained here, so a step
    // that never comes leaks nothing).
    engine::CCArray* m_pAwardMsgs = nullptr;
};

class TempleRunLoader : public PanelLoader<TempleRunLoader, TempleRun> {};
