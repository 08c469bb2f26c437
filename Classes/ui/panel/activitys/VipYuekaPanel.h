#pragma once
// The monthly card page of the event hub (page kind 11): the card's terms, how far the
// player's top-up is from activating it or the days the active card still runs, the items of
// its daily award ("DRward.csv" row "4178"), and one button that leads to the top-up window,
// takes today's award, or gives way to the taken mark.  The card's status is asked once when
// the scene file is read and again after every top-up.  Read from "ccb/VipYuekaPanel.ccbi".
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine

class VipYuekaPanel : public EventPage {
public:
    static VipYuekaPanel* create();
    VipYuekaPanel();
    ~VipYuekaPanel() override;
    // The page kind and its touch priority; no base initialisation.
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "UIMonthVipStatus": the card's state, the button and the daily award.
    virtual void refreshStatus(engine::CCObject* object = nullptr);
    void callBackBtn(engine::CCObject* sender);
    void callBackAwardIcon(engine::CCObject* sender);

    engine::CCNode* termsLine() const { return m_roleNode; }
    engine::CCNode* progressLine() const { return m_statusNode; }
    engine::CCMenuItemImage* button() const { return m_pBtn; }
    engine::CCSprite* caption() const { return m_sBtnFont; }
    engine::CCNode* awardsNode() const { return m_awardsNode; }
    engine::CCLabelTTF* daysLabel() const { return m_lAlreadyGet; }
    engine::CCArray* awards() const { return m_pAwards; }
    int awardRowIndex() const { return m_nAwardRow; }

    // The two lines laid out from their children's widths.
    void layoutRoleNode();
    void layoutStatusNode();

protected:
    void queryOnTopUp() override;
    void addObservers() override;

private:
    void showStatus();
    void showAwards();

    engine::CCNode* m_roleNode = nullptr;
    engine::CCNode* m_statusNode = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCSprite* m_sBtnFont = nullptr;
    engine::CCNode* m_awardsNode = nullptr;
    engine::CCLabelTTF* m_lAlreadyGet = nullptr;
    engine::CCArray* m_pAwards = nullptr;  // retained; its records are the page's
    int m_nAwardRow = 0;
};
