#pragma once
// The companion collection page of the event hub (page kind 15): the collection achievements
// of "XRewardCollection.csv" with the server's progress, claimable rows first, each with its
// award and how many of it the player owns, and a button that takes the award once the count
// is reached or else leads where the count can be raised (the market or the top-up window);
// a live "time left" until the event closes.  Its first status is the hub's query.  Rows are
// CollectHeroAwardCell, cell kind 43.  Read from "ccb/CollectHeroPanel.ccbi".
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/activitys/EventPage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
namespace engine::extension {
class CCScale9Sprite;
}  // namespace engine::extension
class AwardV;
class CCTableViewLayer;
class CollectHeroAward;

class CollectHeroPanel : public EventPage {
public:
    static CollectHeroPanel* create();
    CollectHeroPanel();
    ~CollectHeroPanel() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "UICollectionAchievementStatus": the countdown, the order and the rows.
    void onStatus(engine::CCObject* object = nullptr);
    // Claimable rows first, then those in progress, then the taken ones; each group keeps its
    // order.  In place: the controllers find rows by id.
    static void sortRows(engine::CCArray* rows);

    CCTableViewLayer* tableLayer() const { return m_pTableLayer; }
    engine::CCLabelTTF* timeLabel() const { return m_timeLabel; }

protected:
    void queryOnTopUp() override;
    void addObservers() override;

private:
    engine::CCLabelTTF* m_timeLabel = nullptr;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
};

class CollectHeroAwardCell : public TableCell {
public:
    static CollectHeroAwardCell* create();
    ~CollectHeroAwardCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a CollectHeroAward; anything else empties the row.
    void updateCell(engine::CCObject* record) override;

    void onInfo(engine::CCObject* sender);
    void onLingqu(engine::CCObject* sender);

    CollectHeroAward* row() const { return m_pData; }
    bool canTake() const { return m_bCanTake; }
    // The award the row shows, or null when its text names no known template.
    AwardV* award() const { return m_pAwardV; }
    engine::CCNode* conditionLine() const { return m_desNode; }
    engine::CCLabelTTF* progressLabel() const { return m_progress; }
    engine::CCLabelTTF* awardLabel() const { return m_its; }
    engine::CCLabelTTF* ownedLabel() const { return m_numLabel; }
    engine::CCMenuItemImage* button() const { return m_1; }
    engine::CCMenuItemImage* awardButton() const { return m_itemBg; }
    engine::CCSprite* awardIcon() const { return m_item; }
    engine::CCLabelTTF* caption() const { return m_s1; }
    engine::CCSprite* takenMark() const { return m_s2; }
    engine::CCSprite* fragmentMark() const { return m_fragmentSprite; }

private:
    void buildCondition(const std::string& description);
    void showAward();
    // How many of the award the player owns, as decimal text ("0" for none).
    std::string ownedCount() const;

    engine::CCSprite* m_item = nullptr;
    engine::CCMenuItemImage* m_1 = nullptr;
    engine::CCMenuItemImage* m_itemBg = nullptr;
    engine::CCNode* m_desNode = nullptr;
    engine::CCLabelTTF* m_progress = nullptr;
    engine::CCLabelTTF* m_its = nullptr;
    engine::CCLabelTTF* m_s1 = nullptr;
    engine::CCSprite* m_s2 = nullptr;
    engine::CCLabelTTF* m_numLabel = nullptr;
    engine::CCSprite* m_fragmentSprite = nullptr;
    engine::extension::CCScale9Sprite* m_NumLableBack = nullptr;
    CollectHeroAward* m_pData = nullptr;  // retained
    AwardV* m_pAwardV = nullptr;          // the row's own
    bool m_bCanTake = false;
};
