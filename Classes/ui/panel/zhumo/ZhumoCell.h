#pragma once
// One ghost lord of the ghost-lord page (list-cell kind 47, read from "ccb/ZhumoCell"): its
// level, remaining hit points, finder's name and portrait, and its own countdown.  The fight
// button sends "FightGhostLord <finder> <lord> false"; while the summon cooldown runs it asks
// first whether to pay (text 450 with the price), whose OK sends "... true" when the dollar
// suffices and otherwise asks to top up (text 270), whose OK posts "UIChangeToRecharge".
//
// The cell copies the lord's two ids when it is filled, and stays alive while one of its
// questions is open, so a question left open while a new list replaces the units (and the
// rows) still names the lord it was asked for.
#include <cstdint>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class ZhumoUnit;

namespace zhumo {
// The price in dollar of a fight or summon during a cooldown of `seconds`: the minute field of
// its UTC time of day, plus one.
int cooldownPrice(int64_t seconds);
}  // namespace zhumo

class ZhumoCell : public TableCell, public MessageBoxCallBack {
public:
    static constexpr int kPayMode = 0;
    static constexpr int kTopUpMode = 1;

    static ZhumoCell* create();
    ~ZhumoCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows `record` when it is a ZhumoUnit; anything else leaves nothing to fight.
    void updateCell(engine::CCObject* record) override;

    virtual int getMsgMode() { return m_nMsgMode; }
    virtual void setMsgMode(int mode) { m_nMsgMode = mode; }
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override { releaseForBox(); }
    void msgBoxCallBackClose(engine::CCObject*) override { releaseForBox(); }

    // The fight button.
    void callBackZhandou(engine::CCObject* sender);

    int64_t getTimeLeft() const { return m_nTime; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTime; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::CCLabelTTF* getHealthLabel() const { return m_pHealth; }
    bool hasUnit() const { return m_bHasUnit; }

private:
    void updateTime(float dt);
    // A question of the cell is open: the cell stays until it is answered, whatever the list
    // does with its rows meanwhile.
    void holdForBox();
    void releaseForBox();

    int m_nMsgMode = kPayMode;
    engine::CCLabelTTF* m_pLevel = nullptr;   // "lv"
    engine::CCLabelTTF* m_pHealth = nullptr;  // "health"
    engine::CCLabelTTF* m_pTime = nullptr;    // "time"
    engine::CCLabelTTF* m_pName = nullptr;    // "name"
    engine::CCSprite* m_pHead = nullptr;      // "head"
    engine::CCSprite* m_pBg = nullptr;        // "m_sBg"
    int64_t m_nTime = 0;
    bool m_bHasUnit = false;
    bool m_bTicking = false;
    bool m_bHeldByBox = false;
    // Copied from the unit shown.
    std::string m_sNumberRemaining;
    std::string m_sFinderId;
    std::string m_sLordId;
};

class ZhumoCellLoader : public PanelLoader<ZhumoCellLoader, ZhumoCell> {};
