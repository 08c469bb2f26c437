#pragma once
// The details that unfold under an open stage row (read from "ccb/TaskInfo"): the stage's
// description, its cost, today's attacks against the daily limit and its enemies, the fixed
// awards of a win, the clearance and rare award icons (each opening its information), and
// the sweep button.  A sweep finishes several attacks of a won stage in one request; after one
// the button waits out the cool-down, counted down here second by second, which a player of
// VIP level 2 or more may pay to end.
//
// The sweep button never disables: every press runs its checks in order (stamina, cool-down,
// VIP level, the price of ending the cool-down) and answers with the stamina purchase, the
// "SweepLevel" command, a toast or the cool-down purchase prompt.
#include <cstdint>
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
}
class AwardV;
class TaskLevel;

class TaskInfo : public TableCell {
public:
    static TaskInfo* create();
    ~TaskInfo() override;

    bool init() override { return TableCell::init(); }
    void onEnter() override { TableCell::onEnter(); }
    // Stops the countdown, then the base's exit.
    void onExit() override;
    // "useNode", "awardNode", "btnNode" and "titleLabel"; false for any other name or target.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    // "callBakcBtn" and "onIcon".
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    // The countdown starts hidden.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows the stage (a TaskLevel; anything else is ignored).
    void updateCell(engine::CCObject* record) override;

    virtual float getCoolDownTime() { return m_coolDownTime; }
    virtual void setCoolDownTime(float seconds) { m_coolDownTime = seconds; }
    virtual TaskLevel* getLevelData() { return m_levelData; }
    // Retains the stage and releases the one held before.
    virtual void setLevelData(TaskLevel* stage);

    // The sweep button and an award icon (tag 1 the clearance award, 2 the rare award).
    void callBakcBtn(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);

    // The steps of a filling.
    void showAwards();
    void refreshSweepBtn();
    // Sweeps one press may make: the attempts left today, the stamina and the VIP cap (5 below
    // VIP 4, 10 from it), whichever is least.
    int64_t getSweepCount();
    // The cool-down left by the game clock, into m_coolDownTime.
    void updateCoolDown();
    // The countdown's tick, every second while the cool-down runs.
    void countDown(float dt);

    // The remaining seconds as the countdown shows them ("00:04:59" for 299.6; a day or more
    // wraps).
    static std::string formatTime(float seconds);
    // The gold asked to end a cool-down: a third of its minute field, rounded up (whole hours
    // do not count); at least 1 when that is 0 but seconds are left (3600 s costs 0).
    static int coolDownPrice(float seconds);

    engine::CCNode* getUseNode() const { return m_useNode; }
    engine::CCNode* getAwardNode() const { return m_awardNode; }
    engine::CCNode* getBtnNode() const { return m_btnNode; }
    engine::CCLabelTTF* getTitleLabel() const { return m_titleLabel; }
    // Whether the sweep button shows its waiting look.
    bool isGreyed() const { return m_greyMark; }
    bool isCounting() const { return m_counting; }

private:
    TaskInfo() = default;
    void showAwardSlot(engine::CCNode* slot, AwardV* award);
    void releaseAwards();

    float m_coolDownTime = 0;
    TaskLevel* m_levelData = nullptr;  // retained
    engine::CCNode* m_useNode = nullptr;
    engine::CCNode* m_awardNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    engine::CCLabelTTF* m_titleLabel = nullptr;
    AwardV* m_clearanceAward = nullptr;  // owned
    AwardV* m_rareAward = nullptr;       // owned
    bool m_greyMark = false;
    bool m_counting = false;
};

class TaskInfoLoader : public engine::CCNodeLoaderFor<TaskInfoLoader, TaskInfo> {};
