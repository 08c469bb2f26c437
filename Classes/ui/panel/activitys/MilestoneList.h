#pragma once
// The milestone lists of the event hub: an event total, a live "time left", and one row per
// milestone with the amount to reach, up to three awards and a claim button; a top-up button
// opens the top-up window.  One template serves the top-up award list (ChongzhiAwardPanel with
// ChongzhiAwardCell) and the consumption award list (LeijiPayLayer with LeijiPayCell); each
// kind says which event's data it shows, what it asks and what its claim sends.
//
// A row keeps a reference to the record it shows: a list reply that replaces the records while
// the page is away (no reload follows until the page's next reply) leaves the row on its own
// record, whose claim names that record's index.
#include <cstdint>
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardV;
class CCTableViewLayer;
class TopUpAwardData;

class MilestonePage : public EventPage {
public:
    ~MilestonePage() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The list notification: the countdown, the total and the rows.
    void onListChanged(engine::CCObject* object = nullptr);
    void refreshList();
    // The top-up button.
    void callBackRecharge(engine::CCObject* sender);

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }
    engine::CCLabelTTF* totalLabel() const { return m_lCurrentRecharge; }
    engine::CCLabelTTF* timeLabel() const { return m_timeLabel; }
    engine::CCMenu* rechargeMenu() const { return m_rechargeMenu; }
    // Whether the countdown ticks.
    bool isCountingDown() const;

protected:
    MilestonePage(int pageKind, int cellKind);

    // The event's request, its list notification, its rows and figures in the model.
    virtual const char* listCommand() const = 0;
    virtual const char* listNotification() const = 0;
    virtual engine::CCArray* rows() const = 0;
    virtual int64_t remainingSeconds() const = 0;
    virtual void storeRemainingSeconds(int64_t seconds) = 0;
    // The total line: the event's caption followed by the player's total.
    virtual std::string totalLine() const = 0;

    void queryOnEnter() override;
    void addObservers() override;

private:
    int m_nCellKind;
    engine::CCLabelTTF* m_lCurrentRecharge = nullptr;
    engine::CCSprite* m_sDollar = nullptr;
    engine::CCLabelTTF* m_timeLabel = nullptr;
    engine::CCMenu* m_rechargeMenu = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
};

class MilestoneCell : public TableCell {
public:
    static constexpr int kAwardSlots = 3;

    ~MilestoneCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a TopUpAwardData; anything else (or nothing) empties the row and hides its parts.
    void updateCell(engine::CCObject* record) override;

    void onInfo(engine::CCObject* sender);
    void onLingqu(engine::CCObject* sender);

    TopUpAwardData* row() const { return m_pData; }
    bool canTake() const { return m_bCanTake; }
    engine::CCMenuItemImage* claimButton() const { return m_1; }
    engine::CCLabelTTF* claimCaption() const { return m_s1; }
    engine::CCSprite* takenMark() const { return m_s2; }
    engine::CCNode* milestoneLine() const { return m_des; }
    engine::CCMenuItemImage* awardButton(int slot) const;
    engine::CCSprite* awardBackground(int slot) const;
    engine::CCLabelTTF* awardCount(int slot) const;
    engine::CCSprite* awardFrame(int slot) const;
    engine::CCSprite* fragmentMark(int slot) const;
    AwardV* awardView(int slot) const;

protected:
    MilestoneCell() = default;
    // The claim command's word.
    virtual const char* claimWord() const = 0;

private:
    void showAward(int slot);
    void layoutDes();

    engine::CCMenuItemImage* m_item = nullptr;
    engine::CCMenuItemImage* m_1 = nullptr;
    engine::CCSprite* m_itemBg = nullptr;
    engine::CCNode* m_des = nullptr;
    engine::CCLabelTTF* m_its = nullptr;
    engine::CCLabelTTF* m_s1 = nullptr;
    engine::CCSprite* m_s2 = nullptr;
    engine::CCMenuItemImage* m_item1 = nullptr;
    engine::CCMenuItemImage* m_item2 = nullptr;
    engine::CCSprite* m_itemBg1 = nullptr;
    engine::CCSprite* m_itemBg2 = nullptr;
    engine::CCLabelTTF* m_its1 = nullptr;
    engine::CCLabelTTF* m_its2 = nullptr;
    engine::CCSprite* m_iconFrame[kAwardSlots] = {nullptr, nullptr, nullptr};
    engine::CCSprite* m_fragmentSprite[kAwardSlots] = {nullptr, nullptr, nullptr};
    bool m_bCanTake = false;
    TopUpAwardData* m_pData = nullptr;                             // retained
    AwardV* m_pAwardV[kAwardSlots] = {nullptr, nullptr, nullptr};  // the row's own
};

// ---- the top-up award list (page kind 16, cell kind 41) ----

class ChongzhiAwardPanel : public MilestonePage {
public:
    static ChongzhiAwardPanel* create();
    ChongzhiAwardPanel();
    ~ChongzhiAwardPanel() override;

protected:
    const char* listCommand() const override { return "GetTopUpAwardList"; }
    const char* listNotification() const override { return "UITopUpAwardList"; }
    engine::CCArray* rows() const override;
    int64_t remainingSeconds() const override;
    void storeRemainingSeconds(int64_t seconds) override;
    std::string totalLine() const override;
};

class ChongzhiAwardCell : public MilestoneCell {
public:
    static ChongzhiAwardCell* create();
    ~ChongzhiAwardCell() override;

protected:
    const char* claimWord() const override { return "TakeTopUpAward"; }
};

// ---- the consumption award list (page kind 17, cell kind 42) ----

class LeijiPayLayer : public MilestonePage {
public:
    static LeijiPayLayer* create();
    LeijiPayLayer();
    ~LeijiPayLayer() override;

protected:
    const char* listCommand() const override { return "GetConsumptionAwardList"; }
    const char* listNotification() const override { return "UICostAwardList"; }
    engine::CCArray* rows() const override;
    int64_t remainingSeconds() const override;
    void storeRemainingSeconds(int64_t seconds) override;
    std::string totalLine() const override;
    // Spending changes the total: every dollar change asks again.
    void addObservers() override;

private:
    void onDollarChange(engine::CCObject* object);
};

class LeijiPayCell : public MilestoneCell {
public:
    static LeijiPayCell* create();
    ~LeijiPayCell() override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

protected:
    const char* claimWord() const override { return "TakeConsumptionAward"; }
};
