#pragma once
// The top-up gift page of the event hub: one of three gifts the server grants for paying (the
// first top-up, the second top-up, today's top-up), its figure, title and awards, and one
// button that claims the gift once its payment is made, or else opens the top-up window.  The
// page takes its kind once, when it is made: 8 until the first gift is taken, then 9 until the
// second one is, then 10.  Read from "ccb/RechargeActivityPanel.ccbi".
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardData;
class RechargeAwardData;

class RechargeActivityPanel : public EventPage {
public:
    // The gift's title inside the awards node (beside the slots of GiftSlots.h).
    static constexpr int kTitleTag = 5;

    static RechargeActivityPanel* create();
    RechargeActivityPanel();
    ~RechargeActivityPanel() override;
    bool init() override;
    void onEnter() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;

    // 8, 9 or 10 from the player's gift flags.
    static int choosePageKind();
    // 0 for kind 8, 1 for 9, 2 for 10 (0 for any other kind).
    int awardIndex();
    // The gift's payment is made; the gift is taken.
    bool canTakeAward();
    bool isAwardTaken();

    void refresh();
    void onAwardTaken(engine::CCObject* object = nullptr);
    void callBackBtn(engine::CCObject* sender);
    void callBackAwardIcon(engine::CCObject* sender);

    engine::CCMenuItemImage* button() const { return m_pBtn; }
    engine::CCSprite* caption() const { return m_sBtnFont; }
    engine::CCNode* awardsNode() const { return m_awardsNode; }
    engine::CCLabelTTF* figureLabel() const { return m_awardNumLabel; }
    engine::CCNode* topVariants() const { return m_topDefNode; }
    engine::CCNode* middleVariants() const { return m_middleDefNode; }
    engine::CCArray* awards() const { return m_pAwards; }

protected:
    void queryOnEnter() override { refresh(); }
    void addObservers() override;

private:
    void showVariant(engine::CCNode* holder);
    void buildAwards(RechargeAwardData* row);

    engine::CCMenuItemImage* m_pBtn = nullptr;
    engine::CCSprite* m_sBtnFont = nullptr;
    engine::CCNode* m_awardsNode = nullptr;
    engine::CCNode* m_topDefNode = nullptr;
    engine::CCNode* m_middleDefNode = nullptr;
    engine::CCLabelTTF* m_awardNumLabel = nullptr;
    engine::CCArray* m_pAwards = nullptr;  // retained; its records are the page's
};
